#include "app/FolderLoad.h"

#include "app/XMLFileSearch.h"
#include "darerezodu/LogText.h"
#include "darerezodu/StringExtension.h"
#include "darerezodu/TimeFunction.h"
#include "framework/AddressSpace.h"
#include "framework/Text.h"

#include <chrono>
#include <new>
#include <optional>
#include <utility>
#include <vector>

namespace FolderLoad {

namespace {

// Ends the load as out of memory once the address space left falls below
// what is kept. Reading it takes microseconds: it is read as the first file
// comes in and then every few milliseconds at most, so a load of thousands
// of small files reads it a few hundred times a second, one of big files at
// each file.
class KeptAddressSpace {
public:
  explicit KeptAddressSpace(size_t kept) : mKept(kept) {}
  void Check() {
    if (mKept == 0) return;
    const auto now = std::chrono::steady_clock::now();
    if (mChecked && now - *mChecked < kInterval) return;
    mChecked = now;
    if (fw::AddressSpace::Left().value_or(mKept) < mKept) throw std::bad_alloc();
  }

private:
  static constexpr std::chrono::milliseconds kInterval{5};
  size_t mKept;
  std::optional<std::chrono::steady_clock::time_point> mChecked;
};

} // namespace

LoadReport Run(Darerezodu& model, const fw::Ref<fw::FolderItem>& folder, Which which, size_t kept,
               const std::function<void(const std::string& text)>& append) {
  const bool classes = which == Which::ClassFilesTimed;
  LoadReport report(model, *folder);
  std::vector<fw::Ref<fw::FolderItem>> files;
  std::vector<SkippedFile> unlisted;
  {
    std::optional<TimeFunction> finding;
    if (classes) finding.emplace("Finding XML Files");
    XMLFileSearch::FindXMLFiles(folder, files, &unlisted);
  }
  std::optional<TimeFunction> loading;
  if (classes) loading.emplace("Loading Classes");
  report.Add(std::move(unlisted));
  if (classes)
    std::erase_if(files, [](const auto& file) { return !StringExtension::StartsWith(file->Name(), "class"); });
  // A file is named when its content is in the model by this load: taken
  // in as the search met it, or before, as the entry of a collection the
  // load took in. One loaded before is counted in the report instead. Names
  // go out only once content has arrived: a load of empty files alone
  // names none.
  const size_t elements = model.ElementsFiled();
  std::string names;
  KeptAddressSpace room(kept);
  model.LoadCollections(files, [&](const fw::Ref<fw::FolderItem>& file, Darerezodu::FileLoaded loaded) {
    room.Check();
    if (loaded == Darerezodu::FileLoaded::ByThisLoad)
      names += LogText::Shown(file->Name()) + std::string(fw::EndOfLine);
    if (!names.empty() && model.ElementsFiled() > elements) append(std::exchange(names, {}));
  });
  report.Take(model);
  return report;
}

} // namespace FolderLoad
