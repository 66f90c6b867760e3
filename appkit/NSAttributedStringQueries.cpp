// NSAttributedString: attributes and text positions, measuring and drawing.
#include "appkit/NSAttributedString.h"

#include "appkit/NSTextBlock.h"
#include "appkit/NSTextList.h"
#include "appkit/NSTextTable.h"
#include "bridge/NativeNumbers.h"
#include "foundation/NSDictionary.h"
#include "foundation/NSURL.h"

namespace Cocoa {

// The native method writes the range straight into the caller's variable. It is a range around the
// index over which the attributes are the same, but not necessarily the longest one.
fw::Ref<NSDictionary> NSAttributedString::StringAttributes(uint32_t index, NSRange& effectiveRange) const {
  return WrapBorrowed<NSDictionary>(Send<id>("attributesAtIndex:effectiveRange:", index, &effectiveRange));
}

// Searches for the longest run, but only inside rangeLimit. If the same attributes cover units 0
// to 4 and the limit starts at 2, the answer is location 2, length 3. A narrow limit also keeps
// the search short.
fw::Ref<NSDictionary> NSAttributedString::StringAttributes(uint32_t index, NSRange& longestEffectiveRange,
                                                           const NSRange& rangeLimit) const {
  return WrapBorrowed<NSDictionary>(
      Send<id>("attributesAtIndex:longestEffectiveRange:inRange:", index, &longestEffectiveRange, rangeLimit));
}

fw::Ref<NSDictionary> NSAttributedString::AttributesAtIndex_LongestEffectiveRange(int64_t index,
                                                                                  NSRange& longestEffectiveRange,
                                                                                  const NSRange& rangeLimit) const {
  // Kept in a variable so that the message sent and the name given to NativeInteger with the
  // 64-bit index cannot drift apart.
  const char* selector = "attributesAtIndex:longestEffectiveRange:inRange:";
  return WrapAlways<NSDictionary>(
      Send<id>(selector, NativeInteger<uint32_t>(index, selector), &longestEffectiveRange, rangeLimit));
}

// Answers a bare id because the class of the value depends on the attribute asked for, such as a
// font or a color. Nothing here retains it, so a caller that keeps it must do so itself.
id NSAttributedString::StringAttribute(std::string_view name, uint32_t index, NSRange& effectiveRange) const {
  return Send<id>("attribute:atIndex:effectiveRange:", name, index, &effectiveRange);
}

id NSAttributedString::StringAttribute(std::string_view name, uint32_t index, NSRange& longestEffectiveRange,
                                       const NSRange& rangeLimit) const {
  return Send<id>("attribute:atIndex:longestEffectiveRange:inRange:", name, index, &longestEffectiveRange,
                  rangeLimit);
}

fw::Ref<NSDictionary> NSAttributedString::FontAttributes(const NSRange& range) const {
  return WrapBorrowed<NSDictionary>(Send<id>("fontAttributesInRange:", range));
}

fw::Ref<NSDictionary> NSAttributedString::RulerAttributes(const NSRange& range) const {
  return WrapBorrowed<NSDictionary>(Send<id>("rulerAttributesInRange:", range));
}

fw::Ref<NSURL> NSAttributedString::GetURL(uint32_t index, NSRange& effectiveRange) const {
  return WrapBorrowed<NSURL>(Send<id>("URLAtIndex:effectiveRange:", index, &effectiveRange));
}

bool NSAttributedString::ContainsAttachments() const { return Send<bool>("containsAttachments"); }

NSRange NSAttributedString::DoubleClickRange(uint32_t index) const {
  return Send<NSRange>("doubleClickAtIndex:", index);
}

uint32_t NSAttributedString::NextWord(uint32_t index, bool forward) const {
  return uint32_t(Send<uint64_t>("nextWordFromIndex:forward:", index, forward));
}

// The native index is 64 bits wide and is cut to 32. NSNotFound, the largest signed 64-bit number,
// therefore arrives as 4294967295, and that is the value to compare with when there is no break in
// the range.
uint32_t NSAttributedString::PreviousLineBreak(uint32_t index, const NSRange& within) const {
  return uint32_t(Send<uint64_t>("lineBreakBeforeIndex:withinRange:", index, within));
}

uint32_t NSAttributedString::PreviousHyphenation(uint32_t index, const NSRange& within) const {
  return uint32_t(Send<uint64_t>("lineBreakByHyphenatingBeforeIndex:withinRange:", index, within));
}

NSRange NSAttributedString::BlockRange(const fw::Ref<NSTextBlock>& block, uint32_t index) const {
  return Send<NSRange>("rangeOfTextBlock:atIndex:", IdOf(block), index);
}

NSRange NSAttributedString::TableRange(const fw::Ref<NSTextTable>& table, uint32_t index) const {
  return Send<NSRange>("rangeOfTextTable:atIndex:", IdOf(table), index);
}

int64_t NSAttributedString::ListIndex(const fw::Ref<NSTextList>& list, uint32_t index) const {
  return Send<int64_t>("itemNumberInTextList:atIndex:", IdOf(list), index);
}

NSSize NSAttributedString::Size() const { return Send<NSSize>("size"); }

// The options are a bit mask that changes how the text is laid out. To measure what Draw with
// options will paint, pass the same bits to both.
NSRect NSAttributedString::BoundingRect(const NSSize& size, int64_t options) const {
  return Send<NSRect>("boundingRectWithSize:options:", size, options);
}

// Drawing goes to the current graphics context, so these calls belong inside a view's drawing or
// another place where a context is set.
void NSAttributedString::Draw(const NSPoint& point) const { Send<void>("drawAtPoint:", point); }
void NSAttributedString::Draw(const NSRect& rect) const { Send<void>("drawInRect:", rect); }
void NSAttributedString::Draw(const NSRect& rect, int64_t options) const {
  Send<void>("drawWithRect:options:", rect, options);
}

} // namespace Cocoa
