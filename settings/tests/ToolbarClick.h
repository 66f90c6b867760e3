#pragma once
// What the kit does when the user clicks a toolbar item: the item's action
// sent to its target.
#include "app/WindowPro.h"
#include "bridge/Messaging.h"

#include <gtest/gtest.h>

#include <string>

namespace settings_testing {

inline void ClickToolbarItem(const WindowPro& window, const std::string& identifier) {
  for (const auto& item : window.Toolbar->Items()) {
    if (item->ItemIdentifier() != identifier) continue;
    id native = item->Id();
    Cocoa::Send<void>(Cocoa::Send<id>(native, "target"), sel_getName(Cocoa::Send<SEL>(native, "action")), native);
    return;
  }
  ADD_FAILURE() << "no toolbar item " << identifier;
}

} // namespace settings_testing
