/*
 * Makes one load reversible and decides which files it counts as already loaded. The constructor
 * notes each list's length, so elements the load appends lie past that mark, while Replacing saves
 * an earlier element before its slot is overwritten. Undo relies on both records. Accept remembers
 * the name a file version came by, and FoundLoaded compares later paths with it.
 */
#include "darerezodu/DarerezoduLoad.h"

#include <utility>

DarerezoduLoad::DarerezoduLoad(unsigned threads, uint64_t sizeLimit, const LoadedFiles& loadedBefore,
                               FileReads::Preparation prepare,
                               std::initializer_list<std::vector<fw::XmlNode>*> lists)
    : Reads(threads, sizeLimit, loadedBefore, std::move(prepare)) {
  for (std::vector<fw::XmlNode>* list : lists) mMarks.push_back({list, list->size()});
}

void DarerezoduLoad::Accept(const FileRead& read, bool namesEntries) {
  Reads.Accept(read, namesEntries);
  // An emplace leaves an existing key alone, so the first name stays when the same version is
  // accepted again.
  mAcceptedAs.emplace(*read.Version, read.File);
}

bool DarerezoduLoad::FoundLoaded(const FileRead& read, ContentHeld held) {
  const std::string path = read.File->NativePath();
  const auto accepted = mAcceptedAs.find(*read.Version);
  const bool anotherName = accepted != mAcceptedAs.end() && accepted->second->NativePath() != path;
  if (held != ContentHeld::ItsBytes && !Reads.LoadedBefore(read) && !anotherName) return false;
  mFoundLoadedBefore.insert(path);
  return true;
}

DarerezoduLoad::HandedEntry::HandedEntry(DarerezoduLoad& load, const FileRead& read)
    : mLoad(load), mRead(read), mOuter(std::exchange(load.mEntry, this)) {}

// Entries nest like a stack: each destructor restores the one its constructor displaced, so they
// must end in reverse order of creation.
DarerezoduLoad::HandedEntry::~HandedEntry() { mLoad.mEntry = mOuter; }

FileRead DarerezoduLoad::Read(const fw::Ref<fw::FolderItem>& file) {
  if (mEntry && !mEntry->mTaken && file == mEntry->mRead.File) {
    mEntry->mTaken = true;
    return mEntry->mRead;
  }
  return FileReads::Queue(Reads, {file}).Next();
}

bool DarerezoduLoad::HeldBefore(const std::vector<fw::XmlNode>& list, size_t position) const {
  for (const Mark& mark : mMarks) {
    if (mark.list == &list) return position < mark.size && !mReplaced.contains({&list, position});
  }
  return false;
}

void DarerezoduLoad::Replacing(std::vector<fw::XmlNode>& list, size_t position) {
  // Call this while the slot still holds the old element. A second call for the same slot saves
  // nothing, because HeldBefore is false by then.
  if (HeldBefore(list, position)) mReplaced.emplace(std::pair{&list, position}, list[position]);
}

fw::XmlNode DarerezoduLoad::Copy(const fw::XmlNode& element) { return mCopies.Put(element); }

void DarerezoduLoad::Undo() noexcept {
  for (const auto& [place, element] : mReplaced) {
    // The saved key points to a const list, so the writable pointer is looked up among the marks.
    for (const Mark& mark : mMarks) {
      if (mark.list == place.first) (*mark.list)[place.second] = element;
    }
  }
  for (const Mark& mark : mMarks) {
    mark.list->erase(mark.list->begin() + std::ptrdiff_t(mark.size), mark.list->end());
  }
}
