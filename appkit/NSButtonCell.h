#pragma once
// Cocoa::NSButtonCell: a native button cell.
#include "appkit/NSCell.h"

namespace Cocoa {

class NSButtonCell : public NSCell {
public:
  using NSCell::NSCell;
};

} // namespace Cocoa
