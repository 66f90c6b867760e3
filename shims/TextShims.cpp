// NSAttributedString: the link at a position as a URL; NSText: the base
// writing direction. GNUstep lacks both. NSParagraphStyle: equality that
// counts the writing direction.
#include "bridge/ClassLookup.h"
#include "bridge/Messaging.h"
#include "bridge/Structures.h"
#include "shims/ShimTables.h"

namespace Cocoa::Shims {

namespace {

// A link held as a URL is answered as it is; one held as text becomes a URL.
id URLAtIndex(id self, SEL, uint64_t index, NSRange* effectiveRange) {
  return Guarded<id>([&]() -> id {
    id link = Send<id>(self, "attribute:atIndex:effectiveRange:", ExportedString("NSLinkAttributeName"), index,
                       effectiveRange);
    if (!link) return nullptr;
    if (InheritsFromClass(link, "NSURL")) return link;
    if (!InheritsFromClass(link, "NSString")) return nullptr;
    return Send<id>(NSClassFromString("NSURL"), "URLWithString:", link);
  });
}

// GNUstep's equality of paragraph styles ignores the writing direction, so
// a text storage, which keeps one of equal attribute sets, never takes a new
// direction; equal styles here also agree on it.
IMP gStyleIsEqual = nullptr;

unsigned char StyleIsEqual(id self, SEL selector, id other) {
  if (!AsFunction<unsigned char(id, SEL, id)>(gStyleIsEqual)(self, selector, other)) return 0;
  return Send<int64_t>(self, "baseWritingDirection") == Send<int64_t>(other, "baseWritingDirection");
}

id ParagraphStyleKey() { return ExportedString("NSParagraphStyleAttributeName"); }

// A copy of the style (the default one for nil) with the direction.
id StyleWithDirection(id style, int64_t direction) {
  if (!style) style = Send<id>(NSClassFromString("NSParagraphStyle"), "defaultParagraphStyle");
  id changed = Send<id>(Send<id>(style, "mutableCopy"), "autorelease");
  Send<void>(changed, "setBaseWritingDirection:", direction);
  return changed;
}

// What new text gets: the direction of the typing attributes' paragraph
// style (0, natural, without one).
int64_t BaseWritingDirection(id self, SEL) {
  id style = Send<id>(SendIfResponds<id>(self, "typingAttributes"), "objectForKey:", ParagraphStyleKey());
  return Send<int64_t>(style, "baseWritingDirection");
}

// The whole text takes the direction through the text view's ranged
// setter, and so does new text through the typing attributes, which the
// getter reads.
void SetBaseWritingDirection(id self, SEL, int64_t direction) {
  const NSRange whole{0, Send<int64_t>(Send<id>(self, "string"), "length")};
  SendIfResponds<void>(self, "setBaseWritingDirection:range:", direction, whole);
  id typing = Send<id>(Send<id>(SendIfResponds<id>(self, "typingAttributes"), "mutableCopy"), "autorelease");
  id style = Send<id>(typing, "objectForKey:", ParagraphStyleKey());
  Send<void>(typing, "setObject:forKey:", StyleWithDirection(style, direction), ParagraphStyleKey());
  SendIfResponds<void>(self, "setTypingAttributes:", typing);
}

} // namespace

std::span<const Shim> TextShims() {
  static const Shim shims[] = {
      {"NSAttributedString", "URLAtIndex:effectiveRange:", "@@:Q^{_NSRange=QQ}", AsIMP(&URLAtIndex)},
      {"NSParagraphStyle", "isEqual:", "C@:@", GuardedIMP<&StyleIsEqual>(), false, true, &gStyleIsEqual},
      {"NSText", "baseWritingDirection", "q@:", GuardedIMP<&BaseWritingDirection>()},
      {"NSText", "setBaseWritingDirection:", "v@:q", GuardedIMP<&SetBaseWritingDirection>()},
  };
  return shims;
}

} // namespace Cocoa::Shims
