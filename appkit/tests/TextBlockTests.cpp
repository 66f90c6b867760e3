/*
 * Checks the wrappers for text blocks, tables, lists and paragraph styles by setting values
 * through them, reading the values back and comparing layout rectangles with ones worked out by
 * hand. Each test builds its own objects, so no state passes from one to the next. Native identity
 * is compared through Id(), because two wrappers can stand for one native object. Later tests
 * cover wrappers that hold no native object and numbers too large for the native type.
 */
#include <gtest/gtest.h>

#include "appkit/NSColor.h"
#include "appkit/NSParagraphStyle.h"
#include "appkit/NSTextBlock.h"
#include "appkit/NSTextList.h"
#include "appkit/NSTextTable.h"
#include "bridge/testing/PooledTest.h"
#include "framework/Exceptions.h"

namespace Cocoa {
namespace {

using TextBlockTest = PooledTest;
using ValueType = NSTextBlock::NSTextBlockValueType;
using Layer = NSTextBlock::NSTextBlockLayer;

// The assigning members send their value first, as the native selectors take it.
TEST_F(TextBlockTest, WidthsAndColoursLandOnTheirEdges) {
  NSTextBlock block;
  // The form without an edge sets the whole layer, and the next call then overrides MaxX alone.
  // MinY must still read 2 percent, and the untouched margin 0.
  block.SetWidth(ValueType::Percentage, Layer::Padding, 2);
  block.SetWidth(ValueType::Absolute, Layer::Padding, NSRectEdge::MaxX, 4.5);
  EXPECT_DOUBLE_EQ(block.Width(Layer::Padding, NSRectEdge::MaxX), 4.5);
  EXPECT_EQ(block.WidthValueType(Layer::Padding, NSRectEdge::MaxX), ValueType::Absolute);
  EXPECT_DOUBLE_EQ(block.Width(Layer::Padding, NSRectEdge::MinY), 2);
  EXPECT_EQ(block.WidthValueType(Layer::Padding, NSRectEdge::MinY), ValueType::Percentage);
  EXPECT_DOUBLE_EQ(block.Width(Layer::Margin, NSRectEdge::MinY), 0);

  auto red = NSColor::ColorWithRGBACalibrated(1, 0, 0, 1);
  auto blue = NSColor::ColorWithRGBACalibrated(0, 0, 1, 1);
  block.SetBorderColor(red);
  block.SetBorderColor(NSRectEdge::MinY, blue);
  EXPECT_EQ(block.BorderColor(NSRectEdge::MinY)->Id(), blue->Id());
  EXPECT_EQ(block.BorderColor(NSRectEdge::MaxX)->Id(), red->Id());

  block.SetContentWidth(ValueType::Percentage, 50);
  EXPECT_DOUBLE_EQ(block.ContentWidth(), 50);
  EXPECT_EQ(block.ContentWidthValueType(), ValueType::Percentage);
  // Height stays 0 below, which shows that the dimension reaches the native call and that
  // MinimumHeight is stored apart from it.
  block.SetValue(ValueType::Absolute, NSTextBlock::NSTextBlockDimension::MinimumHeight, 12);
  EXPECT_DOUBLE_EQ(block.Value(NSTextBlock::NSTextBlockDimension::MinimumHeight), 12);
  EXPECT_DOUBLE_EQ(block.Value(NSTextBlock::NSTextBlockDimension::Height), 0);
  block.SetBackgroundColor(red);
  EXPECT_EQ(block.BackgroundColor()->Id(), red->Id());
  block.SetBackgroundColor(nullptr);
  EXPECT_EQ(block.BackgroundColor(), nullptr);
  block.SetVerticalAlignment(NSTextBlock::NSTextBlockVerticalAlignment::Bottom);
  EXPECT_EQ(block.VerticalAlignment(), NSTextBlock::NSTextBlockVerticalAlignment::Bottom);
}

TEST_F(TextBlockTest, TableCellsKeepTheirPlaceAndTable) {
  auto table = fw::New<NSTextTable>();
  EXPECT_TRUE(InheritsFromClass(table->Id(), "NSTextTable"));
  table->SetNumberOfColumns(3);
  table->SetCollapsesBorders(true);
  table->SetLayoutAlgorithm(NSTextTable::NSTextTableLayoutAlgorithm::Fixed);
  EXPECT_EQ(table->NumberOfColumns(), 3u);
  EXPECT_TRUE(table->CollapsesBorders());
  EXPECT_FALSE(table->HidesEmptyCells());
  EXPECT_EQ(table->LayoutAlgorithm(), NSTextTable::NSTextTableLayoutAlgorithm::Fixed);

  // The native rows, columns and spans are int: the values must arrive intact.
  NSTextTableBlock cell(table, -2, 3, 1, 4);
  // The four numbers differ, so swapped arguments would show. The negative row also catches a sign
  // lost on the way.
  EXPECT_EQ(cell.StartingRow(), -2);
  EXPECT_EQ(cell.RowSpan(), 3);
  EXPECT_EQ(cell.StartingColumn(), 1);
  EXPECT_EQ(cell.ColumnSpan(), 4);
  EXPECT_EQ(cell.Table()->Id(), table->Id());
  // Each call to Table() makes a new wrapper around the same native table, so callers must compare
  // Id() and not the pointers.
  EXPECT_NE(cell.Table(), cell.Table());
  EXPECT_TRUE(InheritsFromClass(NSTextTableBlock().Id(), "NSTextTableBlock"));
  EXPECT_EQ(NSTextTableBlock(nullptr, 0, 1, 0, 1).Table(), nullptr);
}

// A block lays out inside its padding, border and margin (a percentage is of
// the enclosing width), as wide as set or as the rest of the line; its
// bounds give back the point it started from.
TEST_F(TextBlockTest, ABlocksLayoutRectangleLiesInsideItsInsets) {
  NSTextBlock block;
  block.SetWidth(ValueType::Absolute, Layer::Padding, 2);
  block.SetWidth(ValueType::Absolute, Layer::Border, 1);
  block.SetWidth(ValueType::Absolute, Layer::Margin, 3);
  block.SetWidth(ValueType::Percentage, Layer::Margin, NSRectEdge::MinX, 5);
  const NSRect line{{0, 0}, {200, 100}};
  // The left inset is 5% of 200 plus border 1 plus padding 2, so 13; the other edges take 3 + 1 +
  // 2 = 6. From (10, 20) that gives x 23, y 26, width 200 - 10 - 13 - 6 = 171 and height 100 - 20
  // - 12 = 68.
  const NSRect rest = block.Rect({10, 20}, line, nullptr, {0, 1});
  EXPECT_EQ(rest, (NSRect{{23, 26}, {171, 68}}));
  EXPECT_EQ(block.Bounds(rest, line, nullptr, {0, 1}), (NSRect{{10, 20}, {190, 80}}));
  // A set content width measures the content alone, with the insets outside it. 40 percent is
  // taken of the line's 200, giving 80, and not of the 171 left between the insets.
  struct Case {
    ValueType type;
    double width, laidOut;
  } const cases[] = {{ValueType::Absolute, 100, 100}, {ValueType::Percentage, 40, 80}};
  for (const Case& c : cases) {
    block.SetContentWidth(c.type, c.width);
    EXPECT_EQ(block.Rect({10, 20}, line, nullptr, {0, 1}), (NSRect{{23, 26}, {c.laidOut, 68}})) << c.width;
  }
}

// A table's columns share its content width; a cell spans its columns, and
// lays out inside its own insets.
TEST_F(TextBlockTest, ATableCellSpansItsColumnsOfTheTablesContent) {
  auto table = fw::New<NSTextTable>();
  table->SetNumberOfColumns(3);
  table->SetWidth(ValueType::Absolute, Layer::Padding, 6);
  auto cell = fw::New<NSTextTableBlock>(table, 0, 1, 1, 2);
  cell->SetWidth(ValueType::Absolute, Layer::Padding, 4);
  const NSRect area{{0, 0}, {300, 500}};
  // Table padding leaves 300 - 12 = 288, or 96 a column. The cell starts at column 1, so at 6 + 96
  // = 102, and spans 192; its own padding of 4 makes that 106 and 184. Vertically only the cell's
  // padding counts: 40 + 4 = 44 and 500 - 40 - 8 = 452.
  const NSRect content{{106, 44}, {184, 452}};
  EXPECT_EQ(table->BlockRect(cell, {0, 40}, area, nullptr, {0, 1}), content);
  EXPECT_EQ(cell->Rect({0, 40}, area, nullptr, {0, 1}), content);
  const NSRect frame{{102, 40}, {192, 28}};
  EXPECT_EQ(table->BlockBounds(cell, {{106, 44}, {184, 20}}, area, nullptr, {0, 1}), frame);
  EXPECT_EQ(cell->Bounds({{106, 44}, {184, 20}}, area, nullptr, {0, 1}), frame);
  EXPECT_EQ(table->BlockRect(nullptr, {0, 40}, area, nullptr, {0, 1}), NSRect{});
}

TEST_F(TextBlockTest, WrappersWithoutABlockAnswerZeros) {
  const NSRect frame{{1, 2}, {30, 40}};
  // The null is typed as id so that it reaches the constructor that takes a native object.
  auto block = fw::New<NSTextBlock>(static_cast<id>(nullptr), false);
  EXPECT_EQ(block->Rect({1, 1}, frame, nullptr, {0, 1}), NSRect{});
  EXPECT_EQ(block->Bounds(frame, frame, nullptr, {0, 1}), NSRect{});
  auto table = fw::New<NSTextTable>(static_cast<id>(nullptr), false);
  EXPECT_EQ(table->BlockBounds(nullptr, frame, frame, nullptr, {0, 1}), NSRect{});
  EXPECT_EQ(table->BlockRect(nullptr, {1, 1}, frame, nullptr, {0, 1}), NSRect{});
  EXPECT_EQ(table->NumberOfColumns(), 0u);
  EXPECT_EQ(fw::New<NSTextTableBlock>(static_cast<id>(nullptr), false)->Table(), nullptr);
}

TEST_F(TextBlockTest, ListsMakeMarkersFromTheirFormat) {
  NSTextList list("{decimal}.", 0x80000001u);
  EXPECT_EQ(list.Marker(3), "3.");
  EXPECT_EQ(list.MarkerFormat(), "{decimal}.");
  // Widened without sign: a large option word stays positive.
  EXPECT_EQ(Cocoa::Send<uint64_t>(list.Id(), "listOptions"), 0x80000001u);
  EXPECT_EQ(list.ListOptions(), 0x80000001u);
  // The starting number is stored but does not shift markers: item 3 still reads "3." afterwards.
  list.SetStartingItemNumber(-4);
  EXPECT_EQ(list.StartingItemNumber(), -4);
  EXPECT_EQ(list.Marker(3), "3.");
  try {
    // Cut to 32 bits, this number would become 3 and quietly yield "3.", so the wrapper has to
    // throw before sending. The message must name the selector.
    list.Marker((int64_t(1) << 32) + 3);
    FAIL() << "an item number beyond the native int was taken";
  } catch (const fw::OutOfBoundsException& e) {
    EXPECT_NE(e.Message().find("markerForItemNumber:"), std::string::npos) << e.Message();
  }
}

TEST_F(TextBlockTest, ParagraphStylesPassTheLineBreakModeUnchanged) {
  auto first = NSParagraphStyle::Default();
  auto second = NSParagraphStyle::Default();
  ASSERT_TRUE(IsValid(first));
  EXPECT_NE(first, second);
  // Two calls give separate wrappers over one shared native style, which is why the test edits a
  // mutable copy and not the default.
  EXPECT_EQ(first->Id(), second->Id());
  NSMutableParagraphStyle style(first->MutableCopy(), true);
  // The setter below still takes effect with this flag set, and 4 comes back as the same number.
  style.NoLongerMutable = true;
  style.SetLineBreakMode(4);
  EXPECT_EQ(style.LineBreakMode(), 4);
}

} // namespace
} // namespace Cocoa
