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
      mChosenName(chosen.Name()), mEntriesBefore(model.EntryCount()), mFilesBefore(model.LoadedFileCount()),
      mElementsBefore(model.ElementsFiled()) {}

void LoadReport::Add(std::vector<SkippedFile> skipped) {
  for (SkippedFile& file : skipped) {
    const auto [place, first] = mSkippedIndex.try_emplace(file.File->NativePath(), mSkipped.size());
    if (first) mSkipped.push_back(std::move(file));
    else mSkipped[place->second].Times += file.Times;
  }
}

void LoadReport::Take(Darerezodu& model) {
  Add(model.TakeSkippedEntries());
  mLoadedBefore += model.TakeLoadedBeforeCount();
  const size_t entries = model.EntryCount();
  mEntries = entries > mEntriesBefore ? entries - mEntriesBefore : 0;
  mFiles = model.LoadedFileCount() - mFilesBefore;
  mElements = model.ElementsFiled() - mElementsBefore;
}

std::string LoadReport::Lines() const {
  const std::string eol(fw::EndOfLine);
  std::string lines;
  if (mLoadedBefore > 0)
    lines += Counted(mLoadedBefore, "file was loaded before and was not added again.",
                     "files were loaded before and were not added again.") + eol;
  for (const bool leftOut : {false, true}) {
    const auto count = size_t(std::count_if(mSkipped.begin(), mSkipped.end(),
                                            [&](const SkippedFile& file) { return file.LeftOut == leftOut; }));
    if (count == 0) continue;
    lines += leftOut ? Counted(count, "file was left out:", "files were left out:")
                     : Counted(count, "file could not be loaded:", "files could not be loaded:");
    lines += eol;
    for (const SkippedFile& file : mSkipped)
      if (file.LeftOut == leftOut) lines += file.Described(mBase) + eol;
  }
  if (!Arrived())
    return lines + "Nothing was loaded from " + LogText::Shown(mChosenName) + "; the darerezodu is unchanged." + eol;
  lines += "Loaded " + Counted(mFiles, "file", "files") + ": " + Counted(mEntries, "entry", "entries");
  if (!mSkipped.empty()) lines += " (" + LogText::Grouped(mSkipped.size()) + " skipped)";
  return lines + "." + eol;
}
