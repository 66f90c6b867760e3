// The memory the main window holds after loading the same big folder again
// and again, each Load Folder replacing the model: the resident size after
// the first load against after the eighth, through the window's own road
// (its button, the busy work on a worker thread, the folder load on the
// loader's pool, the log text). Needs a display and a sandboxed home, as
// the display tests do:
//
//   source scripts/isolated-env; start_sandbox_daemons
//   xvfb-run -a build/bench/reload_memory_bench [files] [loads]
//
// The folder is made as a homebrew author's: small content files with
// varied names, spaces and sub-folders ten deep, copies of one another,
// one in fifty not XML, and a link back up the tree. The first argument is
// the number of files (20,000), the second the number of loads (8).
#include "app/Startup.h"
#include "app/wndMain.h"
#include "bridge/AutoreleasePool.h"
#include "framework/Dialogs.h"
#include "framework/System.h"
#include "gui/Application.h"

#include <chrono>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>

#include <malloc.h>
#include <stdlib.h>

namespace {

namespace fs = std::filesystem;

fs::path MakeFolder(int files, int entries) {
  std::string pattern = (fs::temp_directory_path() / "reload-bench.XXXXXX").string();
  const fs::path root = mkdtemp(pattern.data());
  const char* kinds[] = {"item", "spell", "monster", "feat", "background"};
  for (int file = 0; file < files; ++file) {
    fs::path folder = root;
    for (int depth = 0; depth < file % 11; ++depth) folder /= "level " + std::to_string(depth);
    fs::create_directories(folder);
    const std::string name = "homebrew file " + std::to_string(file) + (file % 7 ? ".xml" : " (copy).XML");
    std::ofstream out(folder / name, std::ios::binary);
    if (file % 50 == 49) {
      out << "Notes for the next session, not XML.\n";
      continue;
    }
    const char* kind = kinds[file % 5];
    out << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<compendium>\n";
    // Copies: every third file repeats the content of the one before it.
    const int content = file % 3 == 2 ? file - 1 : file;
    for (int entry = 0; entry < entries; ++entry) {
      const std::string name = std::to_string(content) + (entry ? "." + std::to_string(entry) : "");
      out << "  <" << kind << "><name>Entry " << name << "</name><text>A short text that a homebrew author wrote "
          << "for entry " << name << ", long enough to be read.</text></" << kind << ">\n";
    }
    out << "</compendium>\n";
  }
  fs::create_directory_symlink(root, root / "level 0" / "back to the top");
  return root;
}

// Answers every folder panel with the same folder.
class SameFolder : public fw::DialogResponder {
public:
  explicit SameFolder(fw::Ref<fw::FolderItem> folder) : mFolder(std::move(folder)) {}
  fw::Ref<fw::FolderItem> OpenFile(const fw::OpenFileDialog&, const fw::Window*) override { return nullptr; }
  fw::Ref<fw::FolderItem> SelectFolder(const fw::SelectFolderDialog&, const fw::Window*) override { return mFolder; }
  fw::Ref<fw::FolderItem> SaveFile(const fw::SaveFileDialog&, const fw::Window*) override { return nullptr; }
  int ShowMessage(const fw::MessageDialog&, const fw::Window*) override { return -1; }

private:
  fw::Ref<fw::FolderItem> mFolder;
};

// A line of /proc/self/status in MB: "VmRSS" (resident now), "VmHWM" (its
// peak), "VmSize" (address space now), "VmPeak" (its peak).
double StatusMB(const std::string& field) {
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line))
    if (line.starts_with(field + ":")) return std::stod(line.substr(field.size() + 1)) / 1024;
  return 0;
}

double ResidentMB() { return StatusMB("VmRSS"); }

} // namespace

int main(int argc, char** argv) {
  const int files = argc > 1 ? std::atoi(argv[1]) : 20000;
  const int loads = argc > 2 ? std::atoi(argv[2]) : 8;
  const int entries = argc > 3 ? std::atoi(argv[3]) : 1;
  fw::System::SetLogSink([](const std::string&) {}); // the loader's lines would go to the system log
  Cocoa::AutoreleasePool pool;
  Startup::EarlyStartup();
  fw::Application::Current()->Initialize([] {});
  const fs::path folder = MakeFolder(files, entries);
  fw::ScopedDialogResponder dialogs(fw::New<SameFolder>(fw::FolderItem::FromNativePath(folder.string())));
  const auto window = fw::Window::Create<wndMain>();
  double first = 0;
  std::cout << "files: " << files << "\n";
  for (int load = 1; load <= loads; ++load) {
    const auto start = std::chrono::steady_clock::now();
    {
      Cocoa::AutoreleasePool turn;
      window->btnLoadFolder()->Press();
    }
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    const double resident = ResidentMB();
    const struct mallinfo2 heap = mallinfo2();
    if (load == 1) first = resident;
    std::cout << "load " << load << " (" << seconds << " s): resident " << resident << " MB, allocated "
              << double(heap.uordblks + heap.hblkhd) / (1 << 20) << " MB, free in the heap "
              << double(heap.fordblks) / (1 << 20) << " MB, peak resident " << StatusMB("VmHWM")
              << " MB, address space " << StatusMB("VmSize") << " MB (peak " << StatusMB("VmPeak")
              << " MB), entries " << window->CompiledDarerezodu->EntryCount() << "\n";
  }
  std::cout << "resident after load " << loads << " / after load 1: " << ResidentMB() / first << "\n";
  std::cout << "peak address space / peak resident: " << StatusMB("VmPeak") / StatusMB("VmHWM") << "\n";
  window->Close();
  fs::remove_all(folder);
  return 0;
}
