#pragma once
// What one load or add of the main window did, as its log tells it at the
// end: the files named again that were loaded before, as a count; the files
// that brought nothing, gathered with their reasons; and a summary of what
// arrived ("Loaded 376 files: 6,718 entries (1 skipped).") or, when nothing
// did, that the darerezodu is unchanged.
#include "darerezodu/Darerezodu.h"
#include "framework/FolderItem.h"

#include <filesystem>
#include <string>
#include <unordered_map>
#include <vector>

class LoadReport {
public:
  // Made before the load starts, from the model it goes into and the file
  // or folder the user chose: paths are told relative to the folder chosen,
  // or to the folder of the file chosen.
  LoadReport(const Darerezodu& model, const fw::FolderItem& chosen);

  // Files or folders that brought nothing; one named again is counted in
  // its first record.
  void Add(std::vector<SkippedFile> skipped);
  // Takes from the model what its loads recorded since the report began.
  void Take(Darerezodu& model);

  // Whether content arrived (entries, or elements merged into those held):
  // a load that brings none leaves the model held as it was.
  bool Arrived() const { return mElements > 0; }
  // The closing lines, each with its line end: the count of files loaded
  // before, the files that could not be loaded and those left out, each
  // group under its count, then the summary, or, when nothing arrived,
  // "Nothing was loaded from NAME; the darerezodu is unchanged.".
  std::string Lines() const;

private:
  std::filesystem::path mBase;
  std::string mChosenName;
  size_t mEntriesBefore, mFilesBefore, mElementsBefore;
  size_t mEntries = 0, mFiles = 0, mElements = 0, mLoadedBefore = 0;
  std::vector<SkippedFile> mSkipped;
  std::unordered_map<std::string, size_t> mSkippedIndex; // by path
};
