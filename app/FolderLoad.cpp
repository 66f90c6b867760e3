#include "app/FolderLoad.h"

#include "app/XMLFileSearch.h"
#include "darerezodu/StringExtension.h"
#include "darerezodu/TimeFunction.h"
#include "framework/Text.h"

#include <optional>

namespace FolderLoad {

std::string SkippedLines(const std::vector<SkippedFile>& skipped) {
  std::string lines;
  for (const SkippedFile& file : skipped) {
    lines += file.LogLine();
    lines += fw::EndOfLine;
  }
  return lines;
}

void Run(Darerezodu& model, const fw::Ref<fw::FolderItem>& folder, Which which,
         const std::function<void(const std::string& text)>& append) {
  const bool classes = which == Which::ClassFilesTimed;
  std::vector<fw::Ref<fw::FolderItem>> files;
  std::vector<SkippedFile> unlisted;
  {
    std::optional<TimeFunction> finding;
    if (classes) finding.emplace("Finding XML Files");
    XMLFileSearch::FindXMLFiles(folder, files, &unlisted);
  }
  std::optional<TimeFunction> loading;
  if (classes) loading.emplace("Loading Classes");
  append(SkippedLines(unlisted));
  if (classes)
    std::erase_if(files, [](const auto& file) { return !StringExtension::StartsWith(file->Name(), "class"); });
  model.LoadCollections(files, [&](const fw::Ref<fw::FolderItem>& file, bool loaded) {
    append((loaded ? file->Name() + std::string(fw::EndOfLine) : std::string()) +
           SkippedLines(model.TakeSkippedEntries()));
  });
}

} // namespace FolderLoad
