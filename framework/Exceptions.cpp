#include "framework/Exceptions.h"

#include "framework/TypeNames.h"

#include <typeinfo>

namespace fw {

// Only the return addresses are taken here: naming them reads the debug
// information, which would make every throw cost milliseconds.
RuntimeException::RuntimeException(std::string message, int64_t errorNumber)
    : mMessage(std::move(message)), mErrorNumber(errorNumber), mStack(CapturedStack::Capture()) {}

std::string RuntimeException::TypeName() const { return DottedTypeName(typeid(*this)); }

} // namespace fw
