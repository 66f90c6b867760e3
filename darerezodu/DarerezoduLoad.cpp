#include "darerezodu/DarerezoduLoad.h"

#include <utility>

DarerezoduLoad::DarerezoduLoad(unsigned threads, uint64_t sizeLimit, const std::set<fw::FileVersion>& loadedBefore,
                               FileReads::Preparation prepare,
                               std::initializer_list<std::vector<fw::XmlNode>*> lists)
    : Reads(threads, sizeLimit, loadedBefore, std::move(prepare)), mShortage{nullptr, SkippedFile::kNotEnoughMemory} {
  for (std::vector<fw::XmlNode>* list : lists) mMarks.push_back({list, list->size()});
}

SkippedFile DarerezoduLoad::TakeShortage() noexcept {
  mShortage.File = Given;
  return std::move(mShortage);
}

void DarerezoduLoad::FoundLoaded(const fw::FileVersion& version) {
  if (Reads.LoadedBefore(version)) mFoundLoadedBefore.insert(version);
}

DarerezoduLoad::HandedEntry::HandedEntry(DarerezoduLoad& load, const FileRead& read)
    : mLoad(load), mRead(read), mOuter(std::exchange(load.mEntry, this)) {}

DarerezoduLoad::HandedEntry::~HandedEntry() { mLoad.mEntry = mOuter; }

FileRead DarerezoduLoad::Read(const fw::Ref<fw::FolderItem>& file) {
  if (mEntry && !mEntry->mTaken && file == mEntry->mRead.File) {
    mEntry->mTaken = true;
    return mEntry->mRead;
  }
  return FileReads::Queue(Reads, {file}).Next();
}

const DarerezoduLoad::Entries& DarerezoduLoad::Follow(EntriesLeftOutMap& earlier,
                                                      EntriesLeftOutMap::iterator collection) {
  mFollowed.reserve(mFollowed.size() + 1);
  mFollowed.push_back(earlier.extract(collection));
  return mFollowed.back().mapped();
}

bool DarerezoduLoad::HeldBefore(const std::vector<fw::XmlNode>& list, size_t position) const {
  for (const Mark& mark : mMarks) {
    if (mark.list == &list) return position < mark.size && !mReplaced.contains({&list, position});
  }
  return false;
}

void DarerezoduLoad::Replacing(std::vector<fw::XmlNode>& list, size_t position) {
  if (HeldBefore(list, position)) mReplaced.emplace(std::pair{&list, position}, list[position]);
}

fw::XmlNode DarerezoduLoad::Copy(const fw::XmlNode& element) { return mCopies.Put(element); }

void DarerezoduLoad::Undo(EntriesLeftOutMap& earlier) noexcept {
  for (const auto& [place, element] : mReplaced) {
    for (const Mark& mark : mMarks) {
      if (mark.list == place.first) (*mark.list)[place.second] = element;
    }
  }
  for (const Mark& mark : mMarks) {
    mark.list->erase(mark.list->begin() + std::ptrdiff_t(mark.size), mark.list->end());
  }
  for (EntriesLeftOutMap::node_type& entries : mFollowed) earlier.insert(std::move(entries));
  mFollowed.clear();
}
