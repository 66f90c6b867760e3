#pragma once
// A native (Objective-C) exception caught at the send layer, carried on as a
// C++ exception: the exception's name and reason, and the native object.
#include <memory>
#include <string>

#include "bridge/ObjCRuntime.h"
#include "framework/Exceptions.h"
#include "framework/Ref.h"

namespace Cocoa {

class NSObject;

class NativeException : public fw::RuntimeException {
public:
  // Reads name and reason from the native exception and keeps it retained.
  explicit NativeException(id exception);

  // The native name, e.g. "NSInvalidArgumentException"; also the Reason.
  const std::string& Name() const { return mName; }
  // The native exception object (nil when made without one).
  id NativeObject() const;

protected:
  NativeException(std::string name, std::string message, int64_t errorNumber = 0);

private:
  std::string mName;
  fw::Ref<NSObject> mObject;
};

// Made from a native error: ErrorNumber its code, Message its localized
// description ("" for nil), Domain its domain (also the Reason).
class NSException : public NativeException {
public:
  explicit NSException(id error);

  const std::string& Domain() const { return Name(); }
};

} // namespace Cocoa
