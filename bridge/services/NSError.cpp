/*
 * Wraps the native NSError: two ways of making one, readers that message the object on every call,
 * and the names of the standard error keys and domains. The constructor allocates an object and
 * owns it, while Create and the object-valued readers wrap borrowed ones. Nothing read from the
 * error is cached here.
 */
#include "bridge/services/NSError.h"

#include "bridge/ClassLookup.h"
#include "bridge/NativeNumbers.h"
#include "bridge/VersionGates.h"
#include "corefoundation/Frameworks.h"
#include "foundation/NSArray.h"
#include "foundation/NSDictionary.h"
#include "framework/Exceptions.h"

namespace Cocoa {

namespace {

// GNUstep keeps the code in an int: a wider code is refused before anything
// is allocated instead of coming back cut.
id NewError(const std::string& domain, int64_t code, const fw::Ref<NSDictionary>& userInfo) {
  NativeInteger<int32_t>(code, "NSError");
  // IdOf turns the dictionary wrapper into the native object the message takes.
  return Cocoa::Send<id>(NSObject::Allocate("NSError"), "initWithDomain:code:userInfo:", domain, code, IdOf(userInfo));
}

} // namespace

// The `true` hands over the ownership that came with allocating the object, so it must not be
// retained a second time.
NSError::NSError(const std::string& domain, int64_t code, const fw::Ref<NSDictionary>& userInfo)
    : NSObject(NewError(domain, code, userInfo), true) {}

fw::Ref<NSError> NSError::Create(const std::string& domain, int64_t code, const fw::Ref<NSDictionary>& userInfo) {
  // This path does not go through NewError, so it needs its own range check: 2147483648, one above
  // the int32_t maximum, is refused here too.
  NativeInteger<int32_t>(code, "NSError::Create");
  return WrapBorrowed<NSError>(
      Cocoa::Send<id>(NSClassFromString("NSError"), "errorWithDomain:code:userInfo:", domain, code, IdOf(userInfo)));
}

// A nil error leaves `variable` untouched, so a value it held before the call stays. Callers that
// tell failure by it should start with an empty one.
void HandBackError(id error, fw::Ref<NSError>& variable) {
  if (error) variable = WrapBorrowed<NSError>(error);
}

int64_t NSError::Code() const { return Send<int64_t>("code"); }
std::string NSError::Domain() const { return Send<std::string>("domain"); }

std::string NSError::HelpAnchor() const {
  // Below 10.6 the object is not asked at all and the answer is empty; from there on it is asked
  // only if it responds to the selector.
  return Carbon::IsSnowLeopard() ? SendIfResponds<std::string>("helpAnchor") : std::string();
}

std::string NSError::LocalizedDescription() const { return Send<std::string>("localizedDescription"); }
std::string NSError::LocalizedFailureReason() const { return Send<std::string>("localizedFailureReason"); }

fw::Ref<NSArray> NSError::LocalizedRecoveryOptions() const {
  return WrapBorrowed<NSArray>(Send<id>("localizedRecoveryOptions"));
}

std::string NSError::LocalizedRecoverySuggestion() const { return Send<std::string>("localizedRecoverySuggestion"); }
id NSError::RecoveryAttempter() const { return Send<id>("recoveryAttempter"); }
fw::Ref<NSDictionary> NSError::UserInfo() const { return WrapBorrowed<NSDictionary>(Send<id>("userInfo")); }

MacOSError NSError::ToMacOSError() const {
  // Checked first, so that a wrapper without a native object raises instead of being turned into a
  // MacOSError.
  if (!Id()) throw fw::NilObjectException();
  // The text comes from Description(), not from LocalizedDescription().
  return MacOSError::FromNativeError(Code(), Domain(), Description());
}

// This and the functions below ask StringConstant for the constant of their own name on each call,
// so a dictionary key is the framework's value and not a copy spelled out here.
std::string NSError::NSErrorFailingURLStringKey() { return StringConstant("NSErrorFailingURLStringKey"); }
std::string NSError::NSFilePathErrorKey() { return StringConstant("NSFilePathErrorKey"); }
std::string NSError::NSHelpAnchorErrorKey() { return StringConstant("NSHelpAnchorErrorKey"); }
std::string NSError::NSLocalizedDescriptionKey() { return StringConstant("NSLocalizedDescriptionKey"); }
std::string NSError::NSLocalizedFailureReasonErrorKey() { return StringConstant("NSLocalizedFailureReasonErrorKey"); }
std::string NSError::NSLocalizedRecoveryOptionsErrorKey() { return StringConstant("NSLocalizedRecoveryOptionsErrorKey"); }
std::string NSError::NSLocalizedRecoverySuggestionErrorKey() {
  return StringConstant("NSLocalizedRecoverySuggestionErrorKey");
}
std::string NSError::NSMachErrorDomain() { return StringConstant("NSMachErrorDomain"); }
std::string NSError::NSOSStatusErrorDomain() { return StringConstant("NSOSStatusErrorDomain"); }
std::string NSError::NSPOSIXErrorDomain() { return StringConstant("NSPOSIXErrorDomain"); }
std::string NSError::NSRecoveryAttempterErrorKey() { return StringConstant("NSRecoveryAttempterErrorKey"); }
std::string NSError::NSStringEncodingErrorKey() { return StringConstant("NSStringEncodingErrorKey"); }
std::string NSError::NSUnderlyingErrorKey() { return StringConstant("NSUnderlyingErrorKey"); }
std::string NSError::NSURLErrorFailingURLErrorKey() { return StringConstant("NSURLErrorFailingURLErrorKey"); }
std::string NSError::NSURLErrorFailingURLPeerTrustErrorKey() {
  return StringConstant("NSURLErrorFailingURLPeerTrustErrorKey");
}
std::string NSError::NSURLErrorFailingURLStringErrorKey() { return StringConstant("NSURLErrorFailingURLStringErrorKey"); }
std::string NSError::NSURLErrorKey() { return StringConstant("NSURLErrorKey"); }

} // namespace Cocoa
