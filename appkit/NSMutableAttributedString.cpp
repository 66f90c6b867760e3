#include "appkit/NSMutableAttributedString.h"

#include "appkit/NSFont.h"
#include "appkit/NSFontManager.h"
#include "foundation/NSDictionary.h"
#include "foundation/NSMutableString.h"
#include "foundation/NSString.h"
#include "foundation/ObjectFactory.h"
#include "framework/Exceptions.h"
#include "framework/Text.h"

namespace Cocoa {

namespace {

constexpr const char* kFontAttribute = "NSFontAttributeName";

// The font-trait bit a pseudo-name stands for; 0 for any other name.
int64_t PseudoTrait(std::string_view name) {
  if (fw::Equals(name, "quenblat_Bold")) return NSFontManager::BoldTrait;
  if (fw::Equals(name, "quenblat_Italic")) return NSFontManager::ItalicTrait;
  return 0;
}

} // namespace

NSMutableAttributedString::NSMutableAttributedString()
    : NSAttributedString(NSObject::Initialize(NSObject::Allocate("NSMutableAttributedString")), true) {}

NSRange NSMutableAttributedString::WholeStringDefault(NSRange range) const {
  return range.length == 0 ? NSRange{0, int64_t(Length())} : range;
}

fw::Ref<NSObject> NSMutableAttributedString::FontWithTrait(const NSRange& range, int64_t trait) const {
  NSRange scratch;
  fw::Ref<fw::Object> value = AttributeAtIndex(kFontAttribute, range.location, scratch).ObjectValue();
  auto font = std::dynamic_pointer_cast<NSFont>(value);
  if (value && !font) throw fw::IllegalCastException("The font attribute holds no font");
  if (!IsValid(font)) return nullptr;
  fw::Ref<NSFontManager> manager = NSFontManager::SharedManager();
  if (!manager) throw fw::NilObjectException("There is no shared font manager");
  fw::Ref<NSFont> converted = manager->ConvertFontToHaveTrait(font, trait);
  return IsValid(converted) ? converted : nullptr;
}

bool NSMutableAttributedString::AddAttribute(std::string_view name, const fw::Variant& value, NSRange range) {
  range = WholeStringDefault(range);
  const fw::Ref<NSObject> object = NSObjectFromVariant(value);
  if (IsAttributeConstantName(name)) {
    Send<void>("addAttribute:value:range:", AttributeKey(name), IdOf(object), range);
    return true;
  }
  if (const int64_t trait = PseudoTrait(name)) {
    fw::Ref<NSObject> font = FontWithTrait(range, trait);
    if (!font) return false;
    Send<void>("addAttribute:value:range:", AttributeKey(kFontAttribute), font->Id(), range);
    return true;
  }
  Send<void>("addAttribute:value:range:", name, IdOf(object), range);
  return true;
}

fw::Ref<NSAttributedString> NSMutableAttributedString::Unshared(const fw::Ref<NSAttributedString>& s) const {
  // Handed itself, GNUstep raised half-way and left attribute runs past its text.
  if (!s || !Id() || s->Id() != Id()) return s;
  return fw::New<NSAttributedString>(Copy_(), true);
}

void NSMutableAttributedString::AppendAttributedString(const fw::Ref<NSAttributedString>& s) {
  Send<void>("appendAttributedString:", Unshared(s));
}

void NSMutableAttributedString::BeginEditing() {
  if (mIsEditing) return;
  Send<void>("beginEditing");
  mIsEditing = true;
}

void NSMutableAttributedString::DeleteCharactersInRange(const NSRange& range) {
  Send<void>("deleteCharactersInRange:", range);
}

void NSMutableAttributedString::EndEditing() {
  Send<void>("endEditing");
  mIsEditing = false;
}

void NSMutableAttributedString::FixAttributes(NSRange range) {
  range = WholeStringDefault(range);
  if (mIsEditing) {
    Send<void>("fixAttributesInRange:", range);
    return;
  }
  BeginEditing();
  Send<void>("fixAttributesInRange:", range);
  EndEditing();
}

void NSMutableAttributedString::InsertAttributedString(const fw::Ref<NSAttributedString>& s, int64_t index) {
  Send<void>("insertAttributedString:atIndex:", Unshared(s), index);
}

bool NSMutableAttributedString::RemoveAttribute(std::string_view name, NSRange range) {
  range = WholeStringDefault(range);
  Send<void>("removeAttribute:range:", AttributeKey(name), range);
  return true;
}

void NSMutableAttributedString::ReplaceCharactersInRange(const NSRange& range,
                                                         const fw::Ref<NSAttributedString>& s) {
  Send<void>("replaceCharactersInRange:withAttributedString:", range, Unshared(s));
}

void NSMutableAttributedString::ReplaceCharactersInRange(const NSRange& range, const fw::Ref<NSString>& s) {
  Send<void>("replaceCharactersInRange:withString:", range, s);
}

void NSMutableAttributedString::SetAttributedString(const fw::Ref<NSAttributedString>& s) {
  Send<void>("setAttributedString:", Unshared(s));
}

void NSMutableAttributedString::SetAttributes(const fw::Ref<NSDictionary>& attributes, const NSRange& range) {
  Send<void>("setAttributes:range:", attributes, range);
}

void NSMutableAttributedString::ApplyScript(const char* selector, NSRange range) {
  range = WholeStringDefault(range);
  const bool opened = !mIsEditing;
  if (opened) BeginEditing();
  Send<void>(selector, range);
  FixAttributes(range);
  if (opened) EndEditing();
}

void NSMutableAttributedString::Subscript(NSRange range) { ApplyScript("subscriptRange:", range); }
void NSMutableAttributedString::Superscript(NSRange range) { ApplyScript("superscriptRange:", range); }
void NSMutableAttributedString::Unscript(NSRange range) { ApplyScript("unscriptRange:", range); }

fw::Ref<NSMutableString> NSMutableAttributedString::MutableString() const {
  return WrapBorrowed<NSMutableString>(Send<id>("mutableString"));
}

fw::Ref<NSAttributedString> NSAttributedString::Operator_Add(const fw::Ref<NSAttributedString>& other) const {
  auto sum = fw::New<NSMutableAttributedString>(MutableCopy(), true);
  sum->BeginEditing();
  sum->AppendAttributedString(other);
  sum->FixAttributes({0, 0});
  sum->EndEditing();
  return sum;
}

} // namespace Cocoa
