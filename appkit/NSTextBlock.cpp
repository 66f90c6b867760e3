/*
 * Describes a block of text, such as a table cell, by its colours, dimensions and layer widths,
 * and asks the kit for its layout rectangles and drawing. Measures come in pairs, a number and a
 * value type that says how to read it, so each getter of a number has a matching getter of its
 * type. The native block holds all of it.
 */
#include "appkit/NSTextBlock.h"

#include "appkit/NSColor.h"
#include "appkit/NSLayoutManager.h"
#include "appkit/NSTextContainer.h"

namespace Cocoa {

NSTextBlock::NSTextBlock() : NSObject(NSObject::Initialize(NSObject::Allocate("NSTextBlock")), true) {}

void NSTextBlock::SetBorderColor(const fw::Ref<NSColor>& color) { Send<void>("setBorderColor:", IdOf(color)); }

fw::Ref<NSColor> NSTextBlock::BorderColor(NSRectEdge edge) const {
  return WrapBorrowed<NSColor>(Send<id>("borderColorForEdge:", edge));
}

// The edge comes first here but second in the selector, so the arguments change places.
// BorderColor reads one edge at a time, also after the overload that sets the whole border.
void NSTextBlock::SetBorderColor(NSRectEdge edge, const fw::Ref<NSColor>& color) {
  Send<void>("setBorderColor:forEdge:", IdOf(color), edge);
}

// Takes the rectangle the content occupies and answers the one for the block around it, whereas
// Rect answers where the content may be laid out, before its size is known.
NSRect NSTextBlock::Bounds(const NSRect& contentRect, const NSRect& rect, const fw::Ref<NSTextContainer>& container,
                           const NSRange& characterRange) const {
  return Send<NSRect>("boundsRectForContentRect:inRect:textContainer:characterRange:", contentRect, rect,
                      IdOf(container), characterRange);
}

double NSTextBlock::ContentWidth() const { return Send<double>("contentWidth"); }

// The type comes first here and the number first in the selector. A width of 50 is 50 points or 50
// percent depending on the type, so read ContentWidth together with ContentWidthValueType.
void NSTextBlock::SetContentWidth(NSTextBlockValueType type, double width) {
  Send<void>("setContentWidth:type:", width, type);
}

NSTextBlock::NSTextBlockValueType NSTextBlock::ContentWidthValueType() const {
  return Send<NSTextBlockValueType>("contentWidthValueType");
}

// The view is a bare native object, passed on without a wrapper.
void NSTextBlock::DrawBackground(const NSRect& frame, id view, const NSRange& characterRange,
                                 const fw::Ref<NSLayoutManager>& layoutManager) const {
  Send<void>("drawBackgroundWithFrame:inView:characterRange:layoutManager:", frame, view, characterRange,
             IdOf(layoutManager));
}

NSRect NSTextBlock::Rect(const NSPoint& point, const NSRect& rect, const fw::Ref<NSTextContainer>& container,
                         const NSRange& characterRange) const {
  return Send<NSRect>("rectForLayoutAtPoint:inRect:textContainer:characterRange:", point, rect, IdOf(container),
                      characterRange);
}

double NSTextBlock::Value(NSTextBlockDimension dimension) const {
  return Send<double>("valueForDimension:", dimension);
}

// The native order is value, type, dimension; swapping type and dimension in the message would put
// each in the other's place.
void NSTextBlock::SetValue(NSTextBlockValueType type, NSTextBlockDimension dimension, double value) {
  Send<void>("setValue:type:forDimension:", value, type, dimension);
}

NSTextBlock::NSTextBlockValueType NSTextBlock::ValueType(NSTextBlockDimension dimension) const {
  return Send<NSTextBlockValueType>("valueTypeForDimension:", dimension);
}

double NSTextBlock::Width(NSTextBlockLayer layer, NSRectEdge edge) const {
  return Send<double>("widthForLayer:edge:", layer, edge);
}

// Sets one edge of one layer and leaves the other edges as they are.
void NSTextBlock::SetWidth(NSTextBlockValueType type, NSTextBlockLayer layer, NSRectEdge edge, double width) {
  Send<void>("setWidth:type:forLayer:edge:", width, type, layer, edge);
}

// Without an edge the width goes to all four: after a width of 4 for a layer, Width answers 4 for
// each of its edges.
void NSTextBlock::SetWidth(NSTextBlockValueType type, NSTextBlockLayer layer, double width) {
  Send<void>("setWidth:type:forLayer:", width, type, layer);
}

NSTextBlock::NSTextBlockValueType NSTextBlock::WidthValueType(NSTextBlockLayer layer, NSRectEdge edge) const {
  return Send<NSTextBlockValueType>("widthValueTypeForLayer:edge:", layer, edge);
}

fw::Ref<NSColor> NSTextBlock::BackgroundColor() const {
  return WrapBorrowed<NSColor>(Send<id>("backgroundColor"));
}

void NSTextBlock::SetBackgroundColor(const fw::Ref<NSColor>& color) const {
  Send<void>("setBackgroundColor:", IdOf(color));
}

NSTextBlock::NSTextBlockVerticalAlignment NSTextBlock::VerticalAlignment() const {
  return Send<NSTextBlockVerticalAlignment>("verticalAlignment");
}

// Const as the wrapper stays the same; the native block is what changes.
void NSTextBlock::SetVerticalAlignment(NSTextBlockVerticalAlignment alignment) const {
  Send<void>("setVerticalAlignment:", alignment);
}

} // namespace Cocoa
