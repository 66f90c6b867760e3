#include "app/LoadReport.h"

#include "darerezodu/LogText.h"
#include "framework/Text.h"

#include <algorithm>
#include <utility>

namespace {

// "1 file was", "3 files were".
std::string Counted(size_t count, const std::string& one, const std::string& many) {
  return LogText::Grouped(count) + " " + (count == 1 ? one : many);
}

} // namespace

LoadReport::LoadReport(const Darerezodu& model, const fw::FolderItem& chosen)
    : mBase(chosen.IsFolder() ? std::filesystem::path(chosen.NativePath())
                              : std::filesystem::path(chosen.NativePath()).parent_path()),
      mChosenName(chosen.Name()), mElementsBefore(model.ElementsFiled()) {}

void LoadReport::Add(std::vector<SkippedFile> skipped) { mSkipped.Add(std::move(skipped)); }

void LoadReport::Take(Darerezodu& model) {
  Add(model.TakeSkippedEntries());
  mLoadedBefore += model.TakeLoadedBeforeCount();
  mElements = model.ElementsFiled() - mElementsBefore;
}

std::string LoadReport::Lines() const {
  const std::string eol(fw::EndOfLine);
  std::string lines;
  if (mLoadedBefore > 0)
    lines += Counted(mLoadedBefore, "file was loaded before and was not added again.",
                     "files were loaded before and were not added again.") + eol;
  const std::vector<SkippedFile>& skipped = mSkipped.Records();
  for (const bool leftOut : {false, true}) {
    const auto count = size_t(std::count_if(skipped.begin(), skipped.end(),
                                            [&](const SkippedFile& file) { return file.LeftOut == leftOut; }));
    if (count == 0) continue;
    lines += leftOut ? Counted(count, "file was left out:", "files were left out:")
                     : Counted(count, "file could not be loaded:", "files could not be loaded:");
    lines += eol;
    for (const SkippedFile& file : skipped)
      if (file.LeftOut == leftOut) lines += file.Described(mBase) + eol;
  }
  if (!Arrived())
    lines += "Nothing was loaded from " + LogText::Shown(mChosenName) + "; the darerezodu is unchanged." + eol;
  return lines;
}
