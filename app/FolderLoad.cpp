#include "app/FolderLoad.h"

#include "app/XMLFileSearch.h"
#include "darerezodu/LogText.h"
#include "darerezodu/StringExtension.h"
#include "darerezodu/TimeFunction.h"
#include "framework/Text.h"

#include <optional>
#include <utility>
#include <vector>

namespace FolderLoad {

LoadReport Run(Darerezodu& model, const fw::Ref<fw::FolderItem>& folder, Which which,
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
  // A file is named when the model took it in (one loaded before is not
  // taken again, and neither are the entries of a collection that was), but
  // only once content has arrived: a load of empty files alone names none.
  size_t loadedFiles = model.LoadedFileCount();
  const size_t elements = model.ElementsFiled();
  std::string names;
  model.LoadCollections(files, [&](const fw::Ref<fw::FolderItem>& file, bool) {
    if (model.LoadedFileCount() > loadedFiles) names += LogText::Shown(file->Name()) + std::string(fw::EndOfLine);
    loadedFiles = model.LoadedFileCount();
    if (!names.empty() && model.ElementsFiled() > elements) append(std::exchange(names, {}));
  });
  report.Take(model);
  return report;
}

} // namespace FolderLoad
