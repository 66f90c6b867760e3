// libFuzzer target for the loader: each input is loaded as a content (or
// collection) file and through a collection that names it twice (two files,
// read together), so its classes and spells merge with their own copies;
// the model is then compiled with text formatting and saved to memory, and
// what was saved must be XML to a strict, namespace-aware reader (character
// references included: one to a character XML cannot hold must not come
// out again).
#include "darerezodu/Darerezodu.h"
#include "darerezodu/tests/StrictXml.h"
#include "framework/FolderItem.h"
#include "framework/System.h"
#include "framework/Xml.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

#include <stdlib.h>

namespace {

// A folder of our own for the input's files, removed at exit.
class Workspace {
public:
  Workspace() {
    std::string pattern = (std::filesystem::temp_directory_path() / "dz-fuzz.XXXXXX").string();
    mFolder = fw::FolderItem::FromNativePath(mkdtemp(pattern.data()));
    Write("collection.xml", R"(<collection><doc href="a.xml"/><doc href="b.xml"/></collection>)");
    // The model's timer and merge lines would flood the system log.
    fw::System::SetLogSink([](const std::string&) {});
  }
  ~Workspace() { std::filesystem::remove_all(mFolder->NativePath()); }
  Workspace(const Workspace&) = delete;
  Workspace& operator=(const Workspace&) = delete;

  fw::Ref<fw::FolderItem> Item(std::string_view name) const { return mFolder->Child(name); }
  // Plainly, without the atomic writer's fsync: thousands of inputs a second.
  void Write(std::string_view name, std::string_view contents) const {
    std::ofstream(Item(name)->NativePath(), std::ios::binary | std::ios::trunc)
        .write(contents.data(), std::streamsize(contents.size()));
  }

private:
  fw::Ref<fw::FolderItem> mFolder;
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const Workspace workspace;
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  workspace.Write("a.xml", input);
  workspace.Write("b.xml", input);

  Darerezodu model;
  // The collection's two entries are then read as one run, their elements
  // copied together into one document.
  model.LoadThreads = 1;
  model.LoadCollection(workspace.Item("a.xml"));
  model.LoadCollection(workspace.Item("collection.xml"));
  model.Formatting = true;
  // What is written reads again, in any XML reader.
  const std::string saved = model.Compile()->ToString();
  if (const std::string error = StrictXmlError(saved); !error.empty()) {
    std::fprintf(stderr, "The saved darerezodu is not XML: %s\n%s\n", error.c_str(), saved.c_str());
    std::abort();
  }
  return 0;
}
