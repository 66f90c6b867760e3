#pragma once
// Run-time class names in the dotted module form of the stack's routine
// names (implemented beside them, in StackTrace.cpp).
#include <string>
#include <typeinfo>

namespace fw {

// "Cocoa.NSException" for Cocoa::NSException. The framework's own classes
// stand for the language's built-in ones and have no module:
// fw::NilObjectException gives "NilObjectException".
std::string DottedTypeName(const std::type_info& type);

} // namespace fw
