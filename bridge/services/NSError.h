#pragma once
// Cocoa::NSError: a native error (domain, code, user information), its
// constants and its conversion to MacOSError. Cocoa::NSException, the
// exception a wrapper raises from the error a native method reported, is in
// NativeException.h.
#include <cstdint>
#include <string>

#include "bridge/Exceptions.h"
#include "bridge/NSObject.h"
#include "bridge/NativeException.h"
#include "framework/Ref.h"

namespace Cocoa {

class NSArray;
class NSDictionary;

class NSError : public NSObject {
public:
  using NSObject::NSObject;
  // A new error; Nil user information passes nil. A code beyond 32 bits
  // raises OutOfBoundsException: GNUstep would keep only its low bits.
  NSError(const std::string& domain, int64_t code, const fw::Ref<NSDictionary>& userInfo);
  // The class factory; Nil when it answers nil.
  static fw::Ref<NSError> Create(const std::string& domain, int64_t code, const fw::Ref<NSDictionary>& userInfo);

  // Nil strings read as "".
  int64_t Code() const;
  std::string Domain() const;
  // "" before 10.6 and where the kit lacks it; nothing is sent then.
  std::string HelpAnchor() const;
  std::string LocalizedDescription() const;
  std::string LocalizedFailureReason() const;
  // Nil when the native answer is nil.
  fw::Ref<NSArray> LocalizedRecoveryOptions() const;
  std::string LocalizedRecoverySuggestion() const;
  id RecoveryAttempter() const;
  fw::Ref<NSDictionary> UserInfo() const;

  // The code, and the trimmed domain and description (the object's own
  // description) joined by ": "; NilObjectException for a wrapper without an object.
  virtual MacOSError ToMacOSError() const;

  // The system's exported constants; "" where the system exports none.
  static std::string NSErrorFailingURLStringKey();
  static std::string NSFilePathErrorKey();
  static std::string NSHelpAnchorErrorKey();
  static std::string NSLocalizedDescriptionKey();
  static std::string NSLocalizedFailureReasonErrorKey();
  static std::string NSLocalizedRecoveryOptionsErrorKey();
  static std::string NSLocalizedRecoverySuggestionErrorKey();
  static std::string NSMachErrorDomain();
  static std::string NSOSStatusErrorDomain();
  static std::string NSPOSIXErrorDomain();
  static std::string NSRecoveryAttempterErrorKey();
  static std::string NSStringEncodingErrorKey();
  static std::string NSUnderlyingErrorKey();
  static std::string NSURLErrorFailingURLErrorKey();
  static std::string NSURLErrorFailingURLPeerTrustErrorKey();
  static std::string NSURLErrorFailingURLStringErrorKey();
  static std::string NSURLErrorKey();
};

// An error out-argument: a native error the method handed back replaces the
// caller's variable (borrowed); nil leaves the variable as it was.
void HandBackError(id error, fw::Ref<NSError>& variable);

} // namespace Cocoa
