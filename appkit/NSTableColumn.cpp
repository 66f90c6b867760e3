/*
 * Creates table columns and header views as owned native objects and sets a column's title,
 * through its header cell, and width.
 */
#include "appkit/NSTableColumn.h"

namespace Cocoa {

NSTableColumn::NSTableColumn(const std::string& identifier)
    : NSObject(Cocoa::Send<id>(Allocate("NSTableColumn"), "initWithIdentifier:", identifier), true) {}

void NSTableColumn::SetTitle(const std::string& title) {
  if (id headerCell = Send<id>("headerCell")) Cocoa::Send<void>(headerCell, "setStringValue:", title);
}

// 100.1 is sent as about 100.0999985, so compare Width with a tolerance.
void NSTableColumn::SetWidth(double width) { Send<void>("setWidth:", double(float(width))); }

NSTableHeaderView::NSTableHeaderView() : NSObject(Initialize(Allocate("NSTableHeaderView")), true) {}

} // namespace Cocoa
