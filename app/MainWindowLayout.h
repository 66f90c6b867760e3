#pragma once
// The main window's look: its settings, its controls in creation order
// (kind, name, caption, place, anchors, tab index, shown), its default
// button and the text its log starts with.
#include <functional>
#include <map>
#include <string>

#include "gui/Window.h"

namespace MainWindowLayout {

// Title, size, limits, buttons, the shared menu bar; visible.
void Apply(fw::WindowSettings& settings);
// Adds the controls to `window` in creation order, gives an action control
// the handler of its name, makes "Load Collection" the default button and
// writes the first text into the log.
void CreateControls(fw::Window& window, const std::map<std::string, std::function<void()>>& handlers);

} // namespace MainWindowLayout
