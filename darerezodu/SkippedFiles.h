#pragma once
// The files that brought nothing into a model, and why: each as the user's
// log names it, gathered so that a file named again and again for the same
// reason is one record with a count.
#include "framework/FolderItem.h"
#include "framework/Ref.h"

#include <cstdint>
#include <filesystem>
#include <string>
#include <unordered_map>
#include <vector>

// A file that brought nothing into the model, and why.
struct SkippedFile {
  fw::Ref<fw::FolderItem> File;
  // As the user reads it: "missing", "permission denied", "not XML: …".
  std::string Reason;
  // How often it was named for this reason: its repeats are this one record.
  size_t Times = 1;

  // Its line in the user's log, without a line end: "# Could not load
  // /a/b.xml (missing)".
  std::string LogLine() const;
  // "b.xml (missing)", its path told relative to `base` (whole when `base`
  // is empty), shown as LogText shows names; a repeated one ends in
  // " (named 3 times)".
  std::string Described(const std::filesystem::path& base) const;
  // An error number of a failed open, read or listing as a reason.
  static std::string ReasonFor(int64_t errorNumber);
  // The reason of a file that memory did not suffice for.
  static constexpr const char* kNotEnoughMemory = "not enough memory to load it";
};

// Skipped files in the order they were first named, one record for each
// file and reason: a file named again for a reason it has a record of is
// counted there; named for another reason, it has a record for each.
class SkippedFiles {
public:
  void Add(SkippedFile file);
  void Add(std::vector<SkippedFile> files);
  const std::vector<SkippedFile>& Records() const { return mRecords; }
  // The records, in order; this starts afresh.
  std::vector<SkippedFile> Take();

private:
  std::vector<SkippedFile> mRecords;
  // Where each file has its record, by path and reason (NUL between: no
  // path holds one).
  std::unordered_map<std::string, size_t> mIndex;
};
