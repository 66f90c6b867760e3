/*
 * Makes a free-standing tile and converts the badge number to and from the text label the native
 * tile keeps.
 */
#include "appkit/NSDockTile.h"

#include "framework/Text.h"
#include "framework/Variant.h"

namespace Cocoa {

NSDockTile::NSDockTile() : NSObject(Initialize(Allocate(NSClassFromString("NSDockTile"))), true) {}

int64_t NSDockTile::BadgeValue() const { return fw::Variant(fw::Val(BadgeLabel())).Int64Value(); }

void NSDockTile::SetBadgeValue(int64_t value) { SetBadgeLabel(fw::Str(value)); }

} // namespace Cocoa
