// How long GNUstep's open panel takes to show a folder of many files: the
// seconds its browser takes to fill the folder's column, a few times over,
// as the Load panel is set (XML files only). Needs a display and a sandboxed
// home, as the display tests do:
//
//   source scripts/isolated-env; start_sandbox_daemons
//   xvfb-run -a build/bench/panel_folder_bench [files] [fills]
//
// The first argument is the number of files (20,000), the second the number
// of fills (5).
#include "app/Startup.h"
#include "bridge/AutoreleasePool.h"
#include "bridge/ClassLookup.h"
#include "bridge/Messaging.h"
#include "bridge/NSObject.h"
#include "gui/Application.h"

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>

#include <stdlib.h>

namespace fs = std::filesystem;

int main(int argc, char** argv) {
  const int files = argc > 1 ? std::atoi(argv[1]) : 20000;
  const int fills = argc > 2 ? std::atoi(argv[2]) : 5;
  Cocoa::AutoreleasePool pool;
  Startup::EarlyStartup();
  fw::Application::Current()->Initialize([] {});
  std::string pattern = (fs::temp_directory_path() / "panel-bench.XXXXXX").string();
  const fs::path root = mkdtemp(pattern.data()), folder = root / "crowded";
  fs::create_directories(folder);
  for (int file = 0; file < files; ++file)
    std::ofstream(folder / ("homebrew file " + std::to_string(file) + ".xml")) << "<compendium/>\n";
  id panel = Cocoa::NSObject::Initialize(Cocoa::NSObject::Allocate("NSOpenPanel"));
  Cocoa::Send<void>(panel, "setAllowedFileTypes:",
                    Cocoa::Send<id>(Cocoa::CachedClass<"NSArray">(), "arrayWithObject:", std::string("xml")));
  std::cout << "files: " << files << "\n";
  for (int fill = 1; fill <= fills; ++fill) {
    Cocoa::AutoreleasePool turn;
    Cocoa::Send<void>(panel, "setDirectory:", root.string());
    const auto start = std::chrono::steady_clock::now();
    Cocoa::Send<void>(panel, "setDirectory:", folder.string());
    std::cout << "fill " << fill << ": " << std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count()
              << " s\n";
  }
  Cocoa::Send<void>(panel, "release");
  fs::remove_all(root);
  return 0;
}
