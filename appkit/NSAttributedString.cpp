/*
 * Makes native attributed strings, reads their text and attributes, and resolves the names of
 * AppKit's exported constants. Constructors either share an existing CoreFoundation object or
 * allocate a new native one, and the ownership flag given to NSObject differs accordingly. Two
 * kinds of lookup must be kept apart: the key getters answer the address of an exported variable,
 * while AttributeKey answers the text to use as a key. AttributeAtIndex passes its name through
 * AttributeKey before asking the kit.
 */
#include "appkit/NSAttributedString.h"

#include "appkit/AppKitWrappers.h"
#include "appkit/NSTextAttachment.h"
#include "bridge/NativeNumbers.h"
#include "bridge/VersionGates.h"
#include "bridge/WrapperRegistry.h"
#include "corefoundation/CFAttributedString.h"
#include "corefoundation/CFBundle.h"
#include "corefoundation/Frameworks.h"
#include "foundation/NSDictionary.h"
#include "framework/Exceptions.h"
#include "framework/Text.h"

namespace Cocoa {

namespace {

// The CoreFoundation attributed string is the native attributed string.
id ObjectOf(const fw::Ref<CoreFoundation::CFAttributedString>& string) {
  // Runs while the base class argument is being computed, so a Nil string throws before any
  // wrapper exists.
  if (!string) throw fw::NilObjectException("The CoreFoundation attributed string is Nil");
  return static_cast<id>(const_cast<void*>(string->Reference()));
}

// Allocation and initialiser go together, as the initialiser may answer another object than the
// one allocated. The result is owned, so the constructors pass true with it.
template <class... A> id NewAttributedString(const char* initializer, const A&... args) {
  return Cocoa::Send<id>(NSObject::Allocate("NSAttributedString"), initializer, args...);
}

// Tested before allocating: a refusal after "alloc" would leak the object.
const fw::Ref<NSDictionary>& RequiredAttributes(const fw::Ref<NSDictionary>& attributes) {
  if (!attributes) throw fw::NilObjectException("The attributes dictionary is Nil");
  return attributes;
}

} // namespace

NSAttributedString::NSAttributedString(const fw::Ref<CoreFoundation::CFAttributedString>& string)
    : NSObject(ObjectOf(string), false) {}

NSAttributedString::NSAttributedString(const fw::Ref<NSAttributedString>& other)
    : NSObject(NewAttributedString("initWithAttributedString:", IdOf(other)), true) {}

NSAttributedString::NSAttributedString(std::string_view text)
    : NSObject(NewAttributedString("initWithString:", text), true) {}

NSAttributedString::NSAttributedString(std::string_view text, const fw::Ref<NSDictionary>& attributes)
    : NSObject(NewAttributedString("initWithString:attributes:", text, RequiredAttributes(attributes)->Id()), true) {}

Class NSAttributedString::ClassRef() { return CachedClass<"NSAttributedString">(); }

fw::Ref<NSAttributedString> NSAttributedString::CreateFromString_NoAttributes(std::string_view text) {
  return fw::New<NSAttributedString>(text);
}

fw::Ref<NSAttributedString> NSAttributedString::CreateFromString_WithAttributes(
    std::string_view text, const fw::Ref<NSDictionary>& attributes) {
  return fw::New<NSAttributedString>(text, attributes);
}

fw::Ref<NSAttributedString> NSAttributedString::CreateFromAttachment(const fw::Ref<NSTextAttachment>& attachment) {
  // A class method's answer is not owned by the caller, unlike that of an initialiser, so it is
  // wrapped as borrowed.
  return WrapBorrowed<NSAttributedString>(
      Cocoa::Send<id>(ClassRef(), "attributedStringWithAttachment:", IdOf(attachment)));
}

uint32_t NSAttributedString::Length() const { return uint32_t(Send<uint64_t>("length")); }
std::string NSAttributedString::StringValue() const { return Send<std::string>("string"); }

fw::Ref<NSAttributedString> NSAttributedString::AttributedSubstringFromRange(const NSRange& range) const {
  return WrapAlways<NSAttributedString>(Send<id>("attributedSubstringFromRange:", range));
}

fw::Ref<NSAttributedString> NSAttributedString::Substring(const NSRange& range) const {
  if (!Carbon::IsLeopard()) return nullptr;
  // Same message as AttributedSubstringFromRange, but a nil answer becomes Nil here instead of an
  // empty wrapper.
  return WrapBorrowed<NSAttributedString>(Send<id>("attributedSubstringFromRange:", range));
}

bool NSAttributedString::IsEqual(const fw::Ref<NSAttributedString>& other) const {
  return Send<bool>("isEqualToAttributedString:", IdOf(other));
}

// Attribute keys and names.

void* NSAttributedString::ResolveSymbol(const std::string& symbolName) {
  fw::Ref<CoreFoundation::CFBundle> cocoa = CoreFoundation::CFBundle::NewCFBundleFromID("com.apple.Cocoa");
  if (!cocoa) throw fw::NilObjectException("No bundle com.apple.Cocoa is loaded");
  // This is the variable's address, not its value: for a string constant the caller must read
  // through the pointer once to reach the string object.
  return cocoa->DataPointerNotRetained(symbolName);
}

// Each name in the list becomes one getter, with #name giving the symbol to look up. Declarations
// come from the same list, so a new key is added there alone.
#define LOREWRIGHT_DEFINE_KEY(name) \
  void* NSAttributedString::name() { return ResolveSymbol(#name); }
LOREWRIGHT_ATTRIBUTED_STRING_KEYS(LOREWRIGHT_DEFINE_KEY)
#undef LOREWRIGHT_DEFINE_KEY

bool NSAttributedString::IsAttributeConstantName(std::string_view name) {
  constexpr std::string_view suffix = "AttributeName";
  // "NSFontAttributeName" passes: it starts with "NS" and its last 13 characters are the suffix.
  // "NSFont" fails on the suffix.
  return fw::Equals(fw::Left(name, 2), "NS") && fw::Equals(fw::Right(name, int64_t(suffix.size())), suffix);
}

// A constant the kit does not export leaves the name as the key: under "" all
// such attributes would share one value.
std::string NSAttributedString::AttributeKey(std::string_view name) {
  // "NSFontAttributeName" becomes the constant's value, "NSFont", while "NSFont" itself is
  // returned unchanged, so both spellings reach the same attribute.
  if (!IsAttributeConstantName(name)) return std::string(name);
  std::string constant = StringConstant(std::string(name));
  return constant.empty() ? std::string(name) : constant;
}

fw::Variant NSAttributedString::AttributeAtIndex(std::string_view name, int64_t index,
                                                 NSRange& effectiveRange) const {
  id value = Send<id>("attribute:atIndex:effectiveRange:", AttributeKey(name),
                      NativeInteger<uint32_t>(index, "attribute:atIndex:effectiveRange:"), &effectiveRange);
  if (!value) return nullptr;
  // Values are often AppKit objects such as fonts and colours; their wrappers are registered
  // before the factory has to choose one for the object.
  RegisterAppKitWrappers();
  return NSObjectFromNSPtr(value, false, false);
}

} // namespace Cocoa
