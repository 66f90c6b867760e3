#pragma once
// Cocoa::NSTextTable and Cocoa::NSTextTableBlock: the text block of a whole
// table (columns, layout algorithm, borders, empty cells; the frame, content
// rectangle and background of each cell) and the text block of one cell (its
// table, starting row and column, and spans).
#include <cstdint>

#include "appkit/NSTextBlock.h"

namespace Cocoa {

class NSTextTableBlock;

class NSTextTable : public NSTextBlock {
public:
  // The platform's values.
  enum class NSTextTableLayoutAlgorithm : uint32_t { Automatic = 0, Fixed = 1 };

  using NSTextBlock::NSTextBlock;
  // A new native text table.
  NSTextTable();

  // Absent cells, containers and layout managers are sent as nil; rectangles
  // are zeros for a wrapper without a table.
  virtual NSRect BlockBounds(const fw::Ref<NSTextTableBlock>& cell, const NSRect& contentRect, const NSRect& rect,
                             const fw::Ref<NSTextContainer>& container, const NSRange& characterRange) const;
  virtual NSRect BlockRect(const fw::Ref<NSTextTableBlock>& cell, const NSPoint& point, const NSRect& rect,
                           const fw::Ref<NSTextContainer>& container, const NSRange& characterRange) const;
  virtual void DrawBlockBackground(const fw::Ref<NSTextTableBlock>& cell, const NSRect& frame, id view,
                                   const NSRange& characterRange,
                                   const fw::Ref<NSLayoutManager>& layoutManager) const;

  bool CollapsesBorders() const;
  void SetCollapsesBorders(bool value) const;
  bool HidesEmptyCells() const;
  void SetHidesEmptyCells(bool value) const;
  NSTextTableLayoutAlgorithm LayoutAlgorithm() const;
  void SetLayoutAlgorithm(NSTextTableLayoutAlgorithm algorithm) const;
  uint32_t NumberOfColumns() const;
  void SetNumberOfColumns(uint32_t columns) const;
};

class NSTextTableBlock : public NSTextBlock {
public:
  using NSTextBlock::NSTextBlock;
  // A new native table cell, without a table.
  NSTextTableBlock();
  // An absent table is sent as nil; the numbers go unchanged.
  NSTextTableBlock(const fw::Ref<NSTextTable>& table, int64_t startingRow, int64_t rowSpan, int64_t startingColumn,
                   int64_t columnSpan);

  int64_t ColumnSpan() const;
  int64_t RowSpan() const;
  int64_t StartingColumn() const;
  int64_t StartingRow() const;
  // A new wrapper on every read; Nil for a nil answer.
  fw::Ref<NSTextTable> Table() const;
};

} // namespace Cocoa
