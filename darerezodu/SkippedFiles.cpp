/*
 * Words the reason and log text of skipped files and folds repeats into one record through an
 * index from path and reason to a place in the record list.
 */
#include "darerezodu/SkippedFiles.h"

#include "darerezodu/LogText.h"

#include <cctype>
#include <cerrno>
#include <system_error>
#include <utility>

std::string SkippedFile::LogLine() const { return "# Could not load " + Described({}); }

std::string SkippedFile::Described(const std::filesystem::path& base) const {
  std::string text = LogText::ShownPath(*File, base) + " (" + Reason + ")";
  if (Times > 1) text += " (named " + LogText::Grouped(Times) + " times)";
  return text;
}

std::string SkippedFile::ReasonFor(int64_t errorNumber) {
  switch (errorNumber) {
  case ENOENT:
  case ENOTDIR: return "missing";
  case EACCES:
  case EPERM: return "permission denied";
  default: {
    std::string text = std::generic_category().message(int(errorNumber));
    if (!text.empty()) text[0] = char(std::tolower(static_cast<unsigned char>(text[0])));
    return text;
  }
  }
}

void SkippedFiles::Add(SkippedFile file) {
  // The stored number is the place the record is about to take; records are only appended until
  // Take, so it stays right.
  const auto [place, first] = mIndex.try_emplace(file.File->NativePath() + '\0' + file.Reason, mRecords.size());
  if (!first) {
    mRecords[place->second].Times += file.Times;
    return;
  }
  try {
    mRecords.push_back(std::move(file));
  } catch (...) {
    // Without this the index would point at a record that was never stored.
    mIndex.erase(place);
    throw;
  }
}

void SkippedFiles::Add(std::vector<SkippedFile> files) {
  for (SkippedFile& file : files) Add(std::move(file));
}

std::vector<SkippedFile> SkippedFiles::Take() {
  mIndex.clear();
  return std::exchange(mRecords, {});
}
