/*
 * Looks up a variable or instance method by name in the Objective-C runtime and compares its type
 * encoding, as text, with the expected one.
 */
#include "shims/PrivateDetails.h"

#include <cctype>

#include "bridge/ObjCRuntime.h"

namespace Cocoa::Shims {

namespace {

// A method's encoding without the sizes and offsets GNUstep's compiler puts in.
std::string WithoutOffsets(const char* encoding) {
  std::string bare;
  // Every digit goes: "v32@0:8@16@24" becomes "v@:@@", so an expected method encoding must hold
  // none.
  for (const char* c = encoding; *c; ++c)
    if (!std::isdigit(static_cast<unsigned char>(*c))) bare += *c;
  return bare;
}

} // namespace

DetailCheck Check(const PrivateDetail& detail, std::string* found) {
  Class cls = objc_getClass(detail.className);
  // Returns before found is written, so the caller's string keeps its old value.
  if (!cls) return DetailCheck::NotLoaded;
  // Stays when the lookup below finds nothing, which then compares as Differs.
  std::string encoding = "none";
  if (detail.kind == PrivateDetail::Variable) {
    // A variable's encoding keeps its digits, unlike a method's.
    if (Ivar variable = class_getInstanceVariable(cls, detail.name)) encoding = ivar_getTypeEncoding(variable);
  } else if (Method method = class_getInstanceMethod(cls, sel_registerName(detail.name))) {
    encoding = WithoutOffsets(method_getTypeEncoding(method));
  }
  if (found) *found = encoding;
  return encoding == detail.encoding ? DetailCheck::Matches : DetailCheck::Differs;
}

std::string NameOf(const PrivateDetail& detail) {
  if (detail.kind == PrivateDetail::Variable) return std::string(detail.className) + "." + detail.name;
  return std::string("-[") + detail.className + " " + detail.name + "]";
}

} // namespace Cocoa::Shims
