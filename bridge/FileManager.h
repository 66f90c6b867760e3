#pragma once
// Files as the operating system names them: the POSIX path Foundation takes,
// the opaque 80-byte FSRef record and the classic FSSpec record.
#include <cstdint>
#include <string>

#include "framework/FolderItem.h"
#include "framework/MemoryBlock.h"
#include "framework/Ref.h"

namespace FileManager {

#pragma pack(push, 1)
// A length byte and up to 63 characters.
struct Str63 {
  uint8_t length = 0;
  char text[63] = {};
};

struct FSSpec {
  int16_t volume = 0;
  int32_t parentDirectory = 0;
  Str63 name;
};
#pragma pack(pop)
static_assert(sizeof(Str63) == 64 && sizeof(FSSpec) == 70);

// Holder of one FSRef record.
class FSRef {
public:
  static constexpr int64_t RecordSize = 80;

  // A new zeroed record, ready for a native function to fill.
  FSRef();
  // That very block (no copy, no size check); Nil is accepted.
  explicit FSRef(fw::Ref<fw::MemoryBlock> data);
  virtual ~FSRef() = default;

  // The file a record written by our font service names; Nil for any other.
  virtual fw::Ref<fw::FolderItem> FolderItem() const;
  virtual bool IsValid() const { return mData != nullptr; }
  // The record's block itself, for native functions to read or write.
  virtual fw::Ref<fw::MemoryBlock> Data() const { return mData; }

private:
  fw::Ref<fw::MemoryBlock> mData;
};

// The item's POSIX path; fw::NilObjectException for Nil.
std::string POSIXPath(const fw::Ref<fw::FolderItem>& item);

// The file of a record that names a path (as our font service writes them);
// Nil for every other record.
fw::Ref<fw::FolderItem> GetFolderItemFromFSRef(const FSRef& ref);

// The file the record names, built by walking up its parents with
// FSMakeFSSpec (resolved in "Carbon.framework" at each call). A failure, and
// the root of the walk (parent directory 1), give Nil.
fw::Ref<fw::FolderItem> GetFolderItemFromFSSpec(const FSSpec& spec);

} // namespace FileManager
