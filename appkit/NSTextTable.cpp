/*
 * Creates native text tables and table cells and passes geometry, drawing and settings through to
 * them. A cell can be given its table at construction, while the table takes the cell as an
 * argument whenever it computes a rectangle or draws a background. Both classes reuse the text
 * block base, handing it an already initialised native object together with its ownership.
 */
#include "appkit/NSTextTable.h"

#include "appkit/NSLayoutManager.h"
#include "appkit/NSTextContainer.h"

namespace Cocoa {

// The base is given the new table directly; its default constructor would create a plain text
// block instead. The true hands over the reference gained from Allocate.
NSTextTable::NSTextTable() : NSTextBlock(NSObject::Initialize(NSObject::Allocate("NSTextTable")), true) {}

// Works outwards from the content rectangle to the area the cell takes up, with padding, borders
// and margins. BlockRect is the earlier step in layout: it says where the content may go.
NSRect NSTextTable::BlockBounds(const fw::Ref<NSTextTableBlock>& cell, const NSRect& contentRect, const NSRect& rect,
                                const fw::Ref<NSTextContainer>& container, const NSRange& characterRange) const {
  return Send<NSRect>("boundsRectForBlock:contentRect:inRect:textContainer:characterRange:", IdOf(cell),
                      contentRect, rect, IdOf(container), characterRange);
}

NSRect NSTextTable::BlockRect(const fw::Ref<NSTextTableBlock>& cell, const NSPoint& point, const NSRect& rect,
                              const fw::Ref<NSTextContainer>& container, const NSRange& characterRange) const {
  return Send<NSRect>("rectForBlock:layoutAtPoint:inRect:textContainer:characterRange:", IdOf(cell), point, rect,
                      IdOf(container), characterRange);
}

void NSTextTable::DrawBlockBackground(const fw::Ref<NSTextTableBlock>& cell, const NSRect& frame, id view,
                                      const NSRange& characterRange,
                                      const fw::Ref<NSLayoutManager>& layoutManager) const {
  Send<void>("drawBackgroundForBlock:withFrame:inView:characterRange:layoutManager:", IdOf(cell), frame, view,
             characterRange, IdOf(layoutManager));
}

bool NSTextTable::CollapsesBorders() const { return Send<bool>("collapsesBorders"); }
void NSTextTable::SetCollapsesBorders(bool value) const { Send<void>("setCollapsesBorders:", value); }
bool NSTextTable::HidesEmptyCells() const { return Send<bool>("hidesEmptyCells"); }
void NSTextTable::SetHidesEmptyCells(bool value) const { Send<void>("setHidesEmptyCells:", value); }

NSTextTable::NSTextTableLayoutAlgorithm NSTextTable::LayoutAlgorithm() const {
  return Send<NSTextTableLayoutAlgorithm>("layoutAlgorithm");
}
void NSTextTable::SetLayoutAlgorithm(NSTextTableLayoutAlgorithm algorithm) const {
  Send<void>("setLayoutAlgorithm:", algorithm);
}

// The native count is 64 bits wide; the low 32 bits are kept, and the setter widens again to match
// the message's argument.
uint32_t NSTextTable::NumberOfColumns() const { return uint32_t(Send<uint64_t>("numberOfColumns")); }
void NSTextTable::SetNumberOfColumns(uint32_t columns) const {
  Send<void>("setNumberOfColumns:", uint64_t(columns));
}

NSTextTableBlock::NSTextTableBlock()
    : NSTextBlock(NSObject::Initialize(NSObject::Allocate("NSTextTableBlock")), true) {}

// This initialiser takes the place of plain init, so Initialize is not called first. Rows and
// columns count from zero: startingRow 1 with rowSpan 2 covers rows 1 and 2.
NSTextTableBlock::NSTextTableBlock(const fw::Ref<NSTextTable>& table, int64_t startingRow, int64_t rowSpan,
                                   int64_t startingColumn, int64_t columnSpan)
    : NSTextBlock(Cocoa::Send<id>(NSObject::Allocate("NSTextTableBlock"),
                                  "initWithTable:startingRow:rowSpan:startingColumn:columnSpan:", IdOf(table),
                                  startingRow, rowSpan, startingColumn, columnSpan),
                  true) {}

int64_t NSTextTableBlock::ColumnSpan() const { return Send<int64_t>("columnSpan"); }
int64_t NSTextTableBlock::RowSpan() const { return Send<int64_t>("rowSpan"); }
int64_t NSTextTableBlock::StartingColumn() const { return Send<int64_t>("startingColumn"); }
int64_t NSTextTableBlock::StartingRow() const { return Send<int64_t>("startingRow"); }

fw::Ref<NSTextTable> NSTextTableBlock::Table() const { return WrapBorrowed<NSTextTable>(Send<id>("table")); }

} // namespace Cocoa
