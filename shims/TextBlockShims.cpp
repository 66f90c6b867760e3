// Text blocks and tables: GNUstep keeps their widths and values but lays out
// nothing. A block's layout rectangle is only the point it is given (no
// insets, no size), its bounds take a percentage as a share of the whole
// width rather than of a hundred, a table answers a zero rectangle for each of its cells
// and draws none of them, and a block draws its background around the frame
// it is given, as though the frame were its content. Here the layout
// rectangle is the content area the insets leave (or the width and height
// set), a table's columns share its content width equally, a cell spans its
// columns, and a frame is the block's whole frame: the background and
// borders stay inside its margins. The border colour of an edge that is
// none of the four raises, as the block's other edge members do.

#include <string>

#include "bridge/Messaging.h"
#include "bridge/Structures.h"
#include "shims/ShimObjects.h"
#include "shims/ShimTables.h"

namespace Cocoa::Shims {

namespace {

enum Edge : uint64_t { MinX = 0, MinY = 1, MaxX = 2, MaxY = 3 };
constexpr uint32_t kLayers[] = {0, 1, 2}; // padding, border, margin
constexpr uint32_t kPercentage = 1;
constexpr uint32_t kWidth = 0, kHeight = 3;

IMP gDrawBackground = nullptr, gBorderColorForEdge = nullptr;

// GNUstep keeps a border colour for each of the four edges and read past
// them for any other edge, where its other edge members raise: so does this
// one.
id BorderColorForEdge(id self, SEL selector, uint64_t edge) {
  if (edge > MaxY) RaiseNatively("NSInvalidArgumentException", "invalid edge " + std::to_string(edge));
  return AsFunction<id(id, SEL, uint64_t)>(gBorderColorForEdge)(self, selector, edge);
}

// A width or value in points: a percentage is of `base`.
double Points(double value, uint32_t type, double base) { return type == kPercentage ? value * base / 100 : value; }

// What padding, border and margin take together at one edge.
double Inset(id block, Edge edge, double base) {
  double inset = 0;
  for (uint32_t layer : kLayers)
    inset += Points(Send<double>(block, "widthForLayer:edge:", layer, uint64_t(edge)),
                    Send<uint32_t>(block, "widthValueTypeForLayer:edge:", layer, uint64_t(edge)), base);
  return inset;
}

// The block's width or height as set; 0 when not set.
double Dimension(id block, uint32_t dimension, double base) {
  return Points(Send<double>(block, "valueForDimension:", dimension),
                Send<uint32_t>(block, "valueTypeForDimension:", dimension), base);
}

NSRect Inside(id block, NSRect frame, double base) {
  const double left = Inset(block, MinX, base), top = Inset(block, MinY, base);
  return {{frame.origin.x + left, frame.origin.y + top},
          {frame.size.width - left - Inset(block, MaxX, base), frame.size.height - top - Inset(block, MaxY, base)}};
}

// The content rectangle of a block whose frame spans `left` to `right` and
// starts at `top`, within `rect`.
NSRect LayoutRect(id block, double left, double right, double top, NSRect rect, double base) {
  NSRect content{{left + Inset(block, MinX, base), top + Inset(block, MinY, base)}, {}};
  const double width = Dimension(block, kWidth, base), height = Dimension(block, kHeight, base);
  content.size.width = width > 0 ? width : right - content.origin.x - Inset(block, MaxX, base);
  content.size.height =
      height > 0 ? height : rect.origin.y + rect.size.height - content.origin.y - Inset(block, MaxY, base);
  if (content.size.width < 0) content.size.width = 0;
  if (content.size.height < 0) content.size.height = 0;
  return content;
}

NSRect RectForLayout(id self, SEL, NSPoint point, NSRect rect, id, NSRange) {
  return LayoutRect(self, point.x, rect.origin.x + rect.size.width, point.y, rect, rect.size.width);
}

NSRect BoundsRect(id self, SEL, NSRect content, NSRect rect, id, NSRange) {
  const double base = rect.size.width, left = Inset(self, MinX, base), top = Inset(self, MinY, base);
  return {{content.origin.x - left, content.origin.y - top},
          {content.size.width + left + Inset(self, MaxX, base), content.size.height + top + Inset(self, MaxY, base)}};
}

// GNUstep's drawing takes the content rectangle.
void DrawBlockBackground(id block, NSRect frame, id view, NSRange range, id layoutManager) {
  AsFunction<void(id, SEL, NSRect, id, NSRange, id)>(gDrawBackground)(
      block, sel_registerName("drawBackgroundWithFrame:inView:characterRange:layoutManager:"),
      Inside(block, frame, frame.size.width), view, range, layoutManager);
}

void DrawBackground(id self, SEL, NSRect frame, id view, NSRange range, id layoutManager) {
  DrawBlockBackground(self, frame, view, range, layoutManager);
}

// A cell's columns within the table's content: left and right edges, and
// the table's content width (the base of the cell's percentages).
struct Columns {
  double left, right, base;
};

Columns ColumnsOf(id table, id cell, NSRect rect) {
  const double base = rect.size.width;
  const double left = rect.origin.x + Inset(table, MinX, base);
  const double set = Dimension(table, kWidth, base);
  const double width = set > 0 ? set : rect.origin.x + rect.size.width - Inset(table, MaxX, base) - left;
  const auto count = Send<uint64_t>(table, "numberOfColumns");
  const double column = count ? width / double(count) : width;
  const double start = left + column * Send<int32_t>(cell, "startingColumn");
  return {start, start + column * Send<int32_t>(cell, "columnSpan"), width};
}

NSRect RectForBlock(id self, SEL, id cell, NSPoint point, NSRect rect, id, NSRange) {
  if (!cell) return {};
  const Columns columns = ColumnsOf(self, cell, rect);
  return LayoutRect(cell, columns.left, columns.right, point.y, rect, columns.base);
}

NSRect BoundsRectForBlock(id self, SEL, id cell, NSRect content, NSRect rect, id, NSRange) {
  if (!cell) return {};
  const Columns columns = ColumnsOf(self, cell, rect);
  const double top = Inset(cell, MinY, columns.base);
  return {{columns.left, content.origin.y - top},
          {columns.right - columns.left, content.size.height + top + Inset(cell, MaxY, columns.base)}};
}

void DrawBackgroundForBlock(id, SEL, id cell, NSRect frame, id view, NSRange range, id layoutManager) {
  if (cell) DrawBlockBackground(cell, frame, view, range, layoutManager);
}

// A cell draws through its table, as the table decides how its cells look.
void DrawCellBackground(id self, SEL, NSRect frame, id view, NSRange range, id layoutManager) {
  Send<void>(Send<id>(self, "table"), "drawBackgroundForBlock:withFrame:inView:characterRange:layoutManager:", self,
             frame, view, range, layoutManager);
}

const Shim kTextBlockShims[] = {
    {"NSTextBlock", "borderColorForEdge:", "@@:Q", AsIMP(&BorderColorForEdge), false, true, &gBorderColorForEdge},
    {"NSTextBlock", "rectForLayoutAtPoint:inRect:textContainer:characterRange:", LW_RECT "@:" LW_POINT LW_RECT "@" LW_RANGE,
     GuardedIMP<&RectForLayout>(), false, true},
    {"NSTextBlock", "boundsRectForContentRect:inRect:textContainer:characterRange:",
     LW_RECT "@:" LW_RECT LW_RECT "@" LW_RANGE, GuardedIMP<&BoundsRect>(), false, true},
    {"NSTextBlock", "drawBackgroundWithFrame:inView:characterRange:layoutManager:", "v@:" LW_RECT "@" LW_RANGE "@",
     DrawingIMP<&DrawBackground>(), false, true, &gDrawBackground},
    {"NSTextTable", "rectForBlock:layoutAtPoint:inRect:textContainer:characterRange:",
     LW_RECT "@:@" LW_POINT LW_RECT "@" LW_RANGE, GuardedIMP<&RectForBlock>(), false, true},
    {"NSTextTable", "boundsRectForBlock:contentRect:inRect:textContainer:characterRange:",
     LW_RECT "@:@" LW_RECT LW_RECT "@" LW_RANGE, GuardedIMP<&BoundsRectForBlock>(), false, true},
    {"NSTextTable", "drawBackgroundForBlock:withFrame:inView:characterRange:layoutManager:",
     "v@:@" LW_RECT "@" LW_RANGE "@", DrawingIMP<&DrawBackgroundForBlock>(), false, true},
    {"NSTextTableBlock", "drawBackgroundWithFrame:inView:characterRange:layoutManager:", "v@:" LW_RECT "@" LW_RANGE "@",
     DrawingIMP<&DrawCellBackground>(), false, true},
};

} // namespace

std::span<const Shim> TextBlockShims() { return kTextBlockShims; }

} // namespace Cocoa::Shims
