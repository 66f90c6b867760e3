// How long a toolbar takes to hold a configuration of many entries: the
// seconds SetConfigurationFromDictionary takes with each kind of entry, and
// the seconds a toolbar whose configuration the settings keep takes to be
// made and shown, as a window's is at the start. The toolbar is set up as
// the main window sets up its own (customisable, autosaving, spaces,
// separators and the customisation item allowed). Needs a display and a
// sandboxed home, as the display tests do:
//
//   source scripts/isolated-env; start_sandbox_daemons
//   xvfb-run -a build/bench/toolbar_configuration_bench [entries]
//
// The argument is the number of entries of each configuration (10,000).
#include "app/Startup.h"
#include "appkit/NSToolbar.h"
#include "bridge/AutoreleasePool.h"
#include "bridge/ClassLookup.h"
#include "bridge/Messaging.h"
#include "foundation/NSArray.h"
#include "foundation/NSDictionary.h"
#include "gui/Application.h"
#include "gui/Window.h"

#include <chrono>
#include <cstdlib>
#include <functional>
#include <iostream>
#include <string>
#include <vector>

namespace {

class BenchWindow : public fw::Window {
protected:
  void Layout(fw::WindowSettings& settings) override {
    settings.Title = "Toolbar configuration";
    settings.Width = 640;
    settings.Height = 120;
  }
};

fw::Ref<CocoaToolbar::NSToolbar> MainWindowLikeToolbar(const std::string& identifier) {
  using CocoaToolbar::NSToolbar;
  auto toolbar = fw::New<NSToolbar>(identifier, nullptr);
  toolbar->SetAllowsUserCustomization(true);
  toolbar->SetAutosavesConfiguration(true);
  toolbar->SetDisplayMode(NSToolbar::NSToolbarDisplayMode::IconOnly);
  toolbar->SetAllowedItems({CocoaToolbar::NSToolbarSpaceItemIdentifier(),
                            CocoaToolbar::NSToolbarFlexibleSpaceItemIdentifier(),
                            CocoaToolbar::NSToolbarCustomizeToolbarItemIdentifier(),
                            CocoaToolbar::NSToolbarSeparatorItemIdentifier()});
  return toolbar;
}

// A configuration naming `entries` identifiers, the next of `kinds` each time.
id Configuration(int entries, const std::vector<std::string>& kinds) {
  std::vector<std::string> items;
  for (int entry = 0; entry < entries; ++entry) items.push_back(kinds[size_t(entry) % kinds.size()]);
  id configuration = Cocoa::Send<id>(Cocoa::CachedClass<"NSMutableDictionary">(), "dictionary");
  Cocoa::Send<void>(configuration, "setObject:forKey:", Cocoa::NSArray::CreateFromArrayOfStrings(items)->Id(),
                    std::string("items"));
  return configuration;
}

double Seconds(const std::function<void()>& work) {
  const auto start = std::chrono::steady_clock::now();
  work();
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

} // namespace

int main(int argc, char** argv) {
  const int entries = argc > 1 ? std::atoi(argv[1]) : 10000;
  Cocoa::AutoreleasePool pool;
  Startup::EarlyStartup();
  fw::Application::Current()->Initialize([] {});
  const std::string space = CocoaToolbar::NSToolbarSpaceItemIdentifier(),
                    flexible = CocoaToolbar::NSToolbarFlexibleSpaceItemIdentifier(),
                    separator = CocoaToolbar::NSToolbarSeparatorItemIdentifier(),
                    customize = CocoaToolbar::NSToolbarCustomizeToolbarItemIdentifier();
  const struct {
    const char* kind;
    std::vector<std::string> identifiers;
  } rows[] = {
      {"spaces", {space}},
      {"separators", {separator}},
      {"flexible spaces", {flexible}},
      {"the allowed items in turn", {space, flexible, customize, separator}},
      {"identifiers no item has", {"LWNoSuchItem"}},
  };
  std::cout << "entries: " << entries << "\n";
  int made = 0;
  for (const auto& row : rows) {
    Cocoa::AutoreleasePool turn;
    auto window = fw::Window::Create<BenchWindow>();
    auto toolbar = MainWindowLikeToolbar("LWBenchToolbar" + std::to_string(++made));
    CocoaToolbar::SetToolbar(*window, toolbar);
    id configuration = Configuration(entries, row.identifiers);
    const double seconds = Seconds([&] { Cocoa::Send<void>(toolbar->Id(), "setConfigurationFromDictionary:", configuration); });
    std::cout << row.kind << ": " << seconds << " s, " << toolbar->Items().size() << " items held\n";
    window->Close();
  }
  // The start: the settings keep a configuration of spaces and separators in turn.
  {
    Cocoa::AutoreleasePool turn;
    const std::string identifier = "LWBenchSavedToolbar";
    id defaults = Cocoa::Send<id>(Cocoa::CachedClass<"NSUserDefaults">(), "standardUserDefaults");
    Cocoa::Send<void>(defaults, "setObject:forKey:", Configuration(entries, {space, separator}),
                      "NSToolbar Config " + identifier);
    fw::Ref<BenchWindow> window;
    fw::Ref<CocoaToolbar::NSToolbar> toolbar;
    const double seconds = Seconds([&] {
      window = fw::Window::Create<BenchWindow>();
      toolbar = MainWindowLikeToolbar(identifier);
      CocoaToolbar::SetToolbar(*window, toolbar);
    });
    std::cout << "a saved configuration at the start: " << seconds << " s, " << toolbar->Items().size()
              << " items held\n";
    window->Close();
    Cocoa::Send<void>(defaults, "removeObjectForKey:", "NSToolbar Config " + identifier);
  }
  return 0;
}
