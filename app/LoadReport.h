#pragma once
// What one load or add of the main window did, as its log tells it at the
// end: the files named again that earlier loads had brought, as a count;
// the files that brought nothing, gathered with their reasons; a load
// undone for want of memory; and, when nothing arrived, that the
// darerezodu is unchanged.
#include "darerezodu/Darerezodu.h"
#include "darerezodu/SkippedFiles.h"
#include "framework/FolderItem.h"

#include <filesystem>
#include <string>
#include <vector>

class LoadReport {
public:
  // Made before the load starts, from the model it goes into and the file
  // or folder the user chose: paths are told relative to the folder chosen,
  // or to the folder of the file chosen.
  LoadReport(const Darerezodu& model, const fw::FolderItem& chosen);

  // Files or folders that brought nothing; one named again for the same
  // reason is counted in its first record.
  void Add(std::vector<SkippedFile> skipped);
  // Takes from the model what its loads recorded since the report began.
  void Take(Darerezodu& model);

  // Whether content arrived (entries, or elements merged into those held):
  // a load that brings none leaves the model held as it was.
  bool Arrived() const { return mElements > 0; }
  // The closing lines, each with its line end: the count of files loaded
  // before, the files that could not be loaded under their count, "The
  // load ran out of memory at NAME and was undone." for a load undone, and,
  // when nothing arrived, "Nothing was loaded from NAME; the darerezodu is
  // unchanged.". None when all went well.
  std::string Lines() const;

private:
  std::filesystem::path mBase;
  std::string mChosenName;
  size_t mElementsBefore;
  size_t mElements = 0, mLoadedBefore = 0;
  SkippedFiles mSkipped;
  std::vector<fw::Ref<fw::FolderItem>> mUndoneAt;
};
