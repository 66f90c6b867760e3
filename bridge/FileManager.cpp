/*
 * Keeps FSRef records in memory blocks, hands out a folder item's POSIX path, and walks an FSSpec
 * record up its parent folders. The walk is recursive: each level has FSMakeFSSpec fill a record
 * for the parent folder and passes it on, and Nil from one level makes the level that called it
 * answer Nil too.
 */
#include "bridge/FileManager.h"

#include <algorithm>

#include "bridge/SoftFunctions.h"
#include "framework/Exceptions.h"

namespace FileManager {

FSRef::FSRef() : mData(fw::New<fw::MemoryBlock>(RecordSize)) {}

FSRef::FSRef(fw::Ref<fw::MemoryBlock> data) : mData(std::move(data)) {}

fw::Ref<fw::FolderItem> FSRef::FolderItem() const { return GetFolderItemFromFSRef(*this); }

std::string POSIXPath(const fw::Ref<fw::FolderItem>& item) {
  if (!item) throw fw::NilObjectException("POSIXPath of a Nil folder item");
  return item->NativePath();
}

fw::Ref<fw::FolderItem> GetFolderItemFromFSRef(const FSRef&) { return nullptr; }

fw::Ref<fw::FolderItem> GetFolderItemFromFSSpec(const FSSpec& spec) {
  constexpr int32_t RootParent = 1;
  if (spec.parentDirectory == RootParent) return nullptr;
  FSSpec parent;
  const unsigned char noName[1] = {0};
  // Copies: the packed record's fields may be misaligned for a reference.
  const int16_t volume = spec.volume;
  const int32_t parentDirectory = spec.parentDirectory;
  int16_t error = Cocoa::SoftCall<int16_t(int16_t, int32_t, const unsigned char*, FSSpec*)>(
      "FSMakeFSSpec", "Carbon.framework", volume, parentDirectory, noName, &parent);
  if (error != 0) return nullptr;
  fw::Ref<fw::FolderItem> folder = GetFolderItemFromFSSpec(parent);
  if (!folder) return nullptr;
  // The length byte can claim up to 255 characters but text holds 63, so a length of 200 is cut to
  // 63.
  size_t length = std::min<size_t>(spec.name.length, sizeof(spec.name.text));
  return folder->Child(std::string(spec.name.text, length));
}

} // namespace FileManager
