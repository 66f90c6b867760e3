/*
 * Measures a load as the difference between two readings of the model and renders the outcome as
 * log lines. The constructor notes the element count, Take drains the model's records and computes
 * the growth, and Lines formats the result without changing it. Take therefore has to run after
 * the load and before Lines.
 */
#include "app/LoadReport.h"

#include "darerezodu/LogText.h"
#include "framework/Text.h"

#include <utility>

namespace {

// "1 file was", "3 files were".
std::string Counted(size_t count, const std::string& one, const std::string& many) {
  return LogText::Grouped(count) + " " + (count == 1 ? one : many);
}

} // namespace

// Choosing the file /a/b/c.xml makes /a/b the base of the paths shown; choosing the folder /a/b
// makes it the base itself.
LoadReport::LoadReport(const Darerezodu& model, const fw::FolderItem& chosen)
    : mBase(chosen.IsFolder() ? std::filesystem::path(chosen.NativePath())
                              : std::filesystem::path(chosen.NativePath()).parent_path()),
      mChosenName(chosen.Name()), mElementsBefore(model.ElementsFiled()) {}

void LoadReport::Add(std::vector<SkippedFile> skipped) { mSkipped.Add(std::move(skipped)); }

void LoadReport::Take(Darerezodu& model) {
  Add(model.TakeSkippedEntries());
  for (fw::Ref<fw::FolderItem>& file : model.TakeUndoneLoads()) mUndoneAt.push_back(std::move(file));
  mLoadedBefore += model.TakeLoadedBeforeCount();
  // This is the whole growth since construction, so a second Take replaces the figure, while the
  // skipped, undone and loaded-before records add up.
  mElements = model.ElementsFiled() - mElementsBefore;
}

std::string LoadReport::Lines() const {
  const std::string eol(fw::EndOfLine);
  std::string lines;
  if (mLoadedBefore > 0)
    lines += Counted(mLoadedBefore, "file was loaded before and was not added again.",
                     "files were loaded before and were not added again.") + eol;
  const std::vector<SkippedFile>& skipped = mSkipped.Records();
  if (!skipped.empty()) {
    lines += Counted(skipped.size(), "file could not be loaded:", "files could not be loaded:") + eol;
    for (const SkippedFile& file : skipped) lines += file.Described(mBase) + eol;
  }
  // An undone load may come without a file; its line then leaves out the name.
  for (const fw::Ref<fw::FolderItem>& file : mUndoneAt) {
    lines += "The load ran out of memory" + (file ? " at " + LogText::ShownPath(*file, mBase) : std::string()) +
             " and was undone." + eol;
  }
  // Until Take has run the growth is 0, and this line would appear even after a successful load.
  if (!Arrived())
    lines += "Nothing was loaded from " + LogText::Shown(mChosenName) + "; the darerezodu is unchanged." + eol;
  return lines;
}
