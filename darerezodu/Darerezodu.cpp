// Loading content and collection files and filing their elements.
#include "darerezodu/Darerezodu.h"

#include "darerezodu/DarerezoduLoad.h"
#include "darerezodu/FileReads.h"
#include "darerezodu/Helpers.h"
#include "darerezodu/TimeFunction.h"
#include "darerezodu/ZoXMLExtensions.h"
#include "framework/ProgramEnd.h"
#include "framework/Text.h"

#include <algorithm>
#include <filesystem>
#include <iterator>
#include <new>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <utility>

namespace {

// Strips " [2024]" from the name (first tag only), classes and spells fields
// (every tag) in one pass over the children, as filing does it for every
// node. A field is read whole (ZoXMLExtensions::TextOfField): each takes the
// tagless form of the first one that holds text, written into every one
// that holds text; one that holds an element, or no text, is left as it
// stands.
void RemoveYearTags(const fw::XmlNode& node) {
  struct Field {
    std::string_view name;
    bool everyTag;
    std::optional<std::string> untagged; // from the first field holding text
  };
  Field fields[] = {{"name", false, {}}, {"classes", true, {}}, {"spells", true, {}}};
  for (fw::XmlNode child = node.FirstChild(); child; child = child.NextSibling()) {
    if (!child.FirstChild()) continue;
    const std::string childName = child.Name();
    for (Field& field : fields) {
      if (!fw::Equals(childName, field.name)) continue;
      const std::optional<std::string> current = ZoXMLExtensions::TextOfField(child);
      if (!current || current->empty()) break;
      if (!field.untagged) {
        field.untagged = fw::Trim(field.everyTag ? fw::ReplaceAll(*current, " [2024]", "")
                                                 : fw::Replace(*current, " [2024]", ""));
      }
      if (*current != *field.untagged) ZoXMLExtensions::SetTextOfField(child, *field.untagged);
      break;
    }
  }
}

// An entry's file: a relative href is resolved against the collection's own
// folder, whatever the working folder, and its "." and ".." steps are taken
// in the path as written ("../c/d.xml" from /a/b names /a/c/d.xml). (An href
// cannot hold a NUL: the parser refuses a document with a reference to one.)
fw::Ref<fw::FolderItem> EntryFile(const fw::FolderItem& collection, const std::string& href) {
  std::filesystem::path path(href);
  if (path.is_relative()) path = std::filesystem::path(collection.NativePath()).parent_path() / path;
  return fw::FolderItem::FromNativePath(path.lexically_normal().string());
}

// A document entry of a collection: a "doc" element with an href.
bool IsEntry(const fw::XmlNode& node) {
  return ZoXMLExtensions::IsNamed(node, "doc") && !node.GetAttribute("href").empty();
}

bool NamesEntries(const std::vector<fw::XmlNode>& elements) {
  return std::any_of(elements.begin(), elements.end(), IsEntry);
}

// Walks of a file's elements stop at the program's end every few thousand
// of them: a collection of a million entries takes seconds to walk.
void StopPointAt(size_t element) {
  constexpr size_t kElementsBetweenStopPoints = 4096;
  if (element % kElementsBetweenStopPoints == kElementsBetweenStopPoints - 1) fw::ProgramEnd::StopPoint();
}

} // namespace

unsigned Darerezodu::DefaultLoadThreads() { return std::max(std::thread::hardware_concurrency(), 1u); }

uint64_t Darerezodu::DefaultFileSizeLimit() { return uint64_t{LOREWRIGHT_CONTENT_FILE_LIMIT_MB} << 20; }

bool Darerezodu::LoadCollection(const fw::Ref<fw::FolderItem>& file) {
  FileLoaded result = FileLoaded::No;
  LoadCollections({file}, [&result](const fw::Ref<fw::FolderItem>&, FileLoaded loaded) { result = loaded; });
  return result != FileLoaded::No;
}

std::function<std::vector<fw::XmlNode>(const fw::Ref<fw::XmlDocument>&)> Darerezodu::Preparation() const {
  return [removeYearTags = Remove2024Tags](const fw::Ref<fw::XmlDocument>& document) {
    return GetXMLDocChildren(document, removeYearTags);
  };
}

// Only when not even a load's own bookkeeping fits does the shortage reach
// the caller, the model untouched.
template <class Body> void Darerezodu::WithLoad(Body&& body) {
  if (mLoad) {
    body(*mLoad, true);
    return;
  }
  mUndoneLoads.reserve(mUndoneLoads.size() + 1); // room for the shortage's record
  DarerezoduLoad load(LoadThreads, mFileSizeLimit, mLoadedFiles, Preparation(),
                      {&Items, &Feats, &Backgrounds, &Species, &Classes, &Creatures, &Spells});
  const size_t files = mLoadedFileCount, elements = mElementsFiled;
  mLoad = &load;
  try {
    body(load, false);
    load.Reads.Finish();
    mSkippedEntries.reserve(mSkippedEntries.size() + load.Skipped.Records().size());
  } catch (const std::bad_alloc&) {
    mLoad = nullptr;
    mLoadedFileCount = files;
    mElementsFiled = elements;
    UndoLoad(load);
    return;
  } catch (...) {
    mLoad = nullptr;
    KeepLoad(load);
    throw;
  }
  mLoad = nullptr;
  KeepLoad(load);
}

void Darerezodu::KeepLoad(DarerezoduLoad& load) noexcept {
  try {
    load.Reads.Finish(); // done already, unless another failure ended the load
  } catch (const std::bad_alloc&) {
    // The files accepted last stay unrecorded: a later load reads them again.
  }
  mLoadedFiles.Merge(load.Reads.TakeLoaded());
  for (const fw::Ref<fw::XmlDocument>& replaced : load.MergedReplaced) mMergedClassDocuments.erase(replaced);
  mMergedClassDocuments.merge(load.Merged);
  mLoadedBeforeCount += load.LoadedBeforeCount();
  KeepSkipped(load);
}

// The lists as they were, the shortage's record in the room made for it,
// and the files that brought nothing before it.
void Darerezodu::UndoLoad(DarerezoduLoad& load) noexcept {
  load.Undo();
  // Positions the indexes answered may hold other elements now.
  mNameIndexes.clear();
  mUndoneLoads.push_back(load.Given);
  KeepSkipped(load);
}

// A load kept has made room for its records. Only after another failure, or
// when one undone has found more than fits, is there none: what does not fit
// is not told.
void Darerezodu::KeepSkipped(DarerezoduLoad& load) noexcept {
  try {
    std::vector<SkippedFile> records = load.Skipped.Take();
    if (mSkippedEntries.empty()) {
      mSkippedEntries = std::move(records);
    } else {
      mSkippedEntries.insert(mSkippedEntries.end(), std::make_move_iterator(records.begin()),
                             std::make_move_iterator(records.end()));
    }
  } catch (const std::bad_alloc&) {
  }
}

void Darerezodu::LoadCollections(const std::vector<fw::Ref<fw::FolderItem>>& files, const LoadedFile& loaded) {
  WithLoad([&](DarerezoduLoad& load, bool nested) {
    FileReads::Queue queue(load.Reads, files, FileReads::Purpose::Collections);
    for (const fw::Ref<fw::FolderItem>& file : files) {
      if (!nested) load.Given = file;
      const FileLoaded done = LoadCollectionFile(load, queue.Next());
      if (loaded) loaded(file, done);
    }
  });
}

Darerezodu::FileLoaded Darerezodu::LoadCollectionFile(DarerezoduLoad& load, const FileRead& read) {
  if (!read.File) return FileLoaded::No;
  // Missing, unreadable or not a file: nothing is logged or timed.
  if (!read.Failure.empty() && read.ParseError.empty()) {
    load.Skipped.Add({read.File, read.Failure});
    return FileLoaded::No;
  }
  // Its entries are tried again: what failed before or changed since
  // arrives.
  if (const ContentHeld held = HoldsContentOf(load, read); held != ContentHeld::None) {
    const size_t files = mLoadedFileCount;
    LoadEntries(load, read, true);
    return mLoadedFileCount == files ? PassOver(load, read, held) : FileLoaded::ByThisLoad;
  }
  TimeFunction timer("LoadCollection( " + read.File->Name() + " )");
  if (!read.ParseError.empty()) {
    Helpers::Log("Error loading " + read.File->Name() + " :: " + read.ParseError, 0);
    load.Skipped.Add({read.File, read.Failure});
    return FileLoaded::No;
  }
  Accept(load, read);
  LoadEntries(load, read, false);
  return FileLoaded::ByThisLoad;
}

void Darerezodu::LoadEntries(DarerezoduLoad& load, const FileRead& read, bool again) {
  const std::vector<fw::XmlNode>& elements = *read.Elements;
  std::vector<fw::Ref<fw::FolderItem>> entries;
  for (size_t i = 0; i < elements.size(); ++i) {
    StopPointAt(i);
    if (IsEntry(elements[i])) entries.push_back(EntryFile(*read.File, elements[i].GetAttribute("href")));
  }
  FileReads::Queue entryReads(load.Reads, std::move(entries));
  for (size_t i = 0; i < elements.size(); ++i) {
    StopPointAt(i);
    if (!IsEntry(elements[i])) {
      if (!again) File(elements[i]);
      continue;
    }
    const FileRead entry = entryReads.Next();
    if (!again || !entry.Version || HoldsContentOf(load, entry) == ContentHeld::None) LoadEntry(load, entry);
  }
}

void Darerezodu::LoadEntry(DarerezoduLoad& load, const FileRead& read) {
  if (!read.File) return;
  // Missing, unreadable or not a file: there is nothing to hand on.
  if (!read.Failure.empty() && read.ParseError.empty()) {
    load.Skipped.Add({read.File, read.Failure});
    return;
  }
  const DarerezoduLoad::HandedEntry entry(load, read);
  LoadXMLFile(read.File);
}

// Within a load (a collection's entry, through an override or not) the file
// is read through that load, so that it too is read once and its own
// entries are not followed; else it is a load of its own.
bool Darerezodu::LoadXMLFile(const fw::Ref<fw::FolderItem>& file) {
  bool loaded = false;
  WithLoad([&](DarerezoduLoad& load, bool nested) {
    if (!nested) load.Given = file;
    loaded = LoadContentFile(load, load.Read(file));
  });
  return loaded;
}

// An entry that is a collection itself brings its own content; its entries
// are not followed, and each is logged as failed. Loaded as a collection
// later, it brings them.
bool Darerezodu::LoadContentFile(DarerezoduLoad& load, const FileRead& read) {
  if (!read.File) return false;
  if (!read.Failure.empty()) {
    load.Skipped.Add({read.File, read.Failure});
    return false;
  }
  if (const ContentHeld held = HoldsContentOf(load, read); held != ContentHeld::None) {
    PassOver(load, read, held);
    return true;
  }
  Accept(load, read);
  const std::vector<fw::XmlNode>& elements = *read.Elements;
  for (size_t i = 0; i < elements.size(); ++i) {
    StopPointAt(i);
    File(elements[i]);
  }
  return true;
}

std::vector<SkippedFile> Darerezodu::TakeSkippedEntries() { return std::exchange(mSkippedEntries, {}); }

std::vector<fw::Ref<fw::FolderItem>> Darerezodu::TakeUndoneLoads() { return std::exchange(mUndoneLoads, {}); }

size_t Darerezodu::TakeLoadedBeforeCount() { return std::exchange(mLoadedBeforeCount, 0); }

ContentHeld Darerezodu::HoldsContentOf(DarerezoduLoad& load, const FileRead& read) {
  const ContentHeld held = load.Reads.Holds(read);
  if (held != ContentHeld::None && read.Digest) load.Accept(read, NamesEntries(*read.Elements));
  return held;
}

Darerezodu::FileLoaded Darerezodu::PassOver(DarerezoduLoad& load, const FileRead& read, ContentHeld held) {
  Helpers::Log("Skipped " + read.File->Name() + " :: already loaded", 0);
  return load.FoundLoaded(read, held) ? FileLoaded::Before : FileLoaded::ByThisLoad;
}

void Darerezodu::Accept(DarerezoduLoad& load, const FileRead& read) {
  load.Accept(read, NamesEntries(*read.Elements));
  ++mLoadedFileCount;
  if (const size_t replaced = read.ReplacedCharacters) {
    Helpers::Log("Read " + read.File->Name() + " with " + std::to_string(replaced) +
                     " unreadable characters replaced by U+FFFD",
                 0);
  }
}

void Darerezodu::Replace(std::vector<fw::XmlNode>& list, size_t position, const fw::XmlNode& element) {
  if (mLoad) mLoad->Replacing(list, position);
  list[position] = element;
}

fw::XmlNode Darerezodu::Changeable(std::vector<fw::XmlNode>& list, size_t position) {
  if (!mLoad || !mLoad->HeldBefore(list, position)) return list[position];
  const fw::XmlNode copy = mLoad->Copy(list[position]);
  Replace(list, position, copy);
  return copy;
}

std::vector<fw::XmlNode> Darerezodu::GetXMLDocChildren(const fw::Ref<fw::XmlDocument>& document, bool removeYearTags) {
  std::vector<fw::XmlNode> children;
  if (!document || document->ChildCount() == 0) return children;
  // The root element, also when a comment or processing instruction
  // stands in front of it.
  const fw::XmlNode root = document->DocumentElement();
  if (root.IsNil()) return children;
  for (fw::XmlNode child = root.FirstChild(); child; child = child.NextSibling()) {
    StopPointAt(children.size());
    if (removeYearTags) RemoveYearTags(child);
    children.push_back(child);
  }
  return children;
}

void Darerezodu::Append(const fw::XmlNode& node) {
  if (!node.IsNil() && Remove2024Tags) RemoveYearTags(node);
  File(node);
}

void Darerezodu::File(const fw::XmlNode& node) {
  if (node.IsNil()) {
    Helpers::Log("Darerezodu.Append :: xNode = Nil", 0);
    return;
  }

  const std::string name = node.Name();
  const auto is = [&](std::string_view kind) { return fw::Equals(name, kind); };
  if (is("item")) {
    Items.push_back(node);
  } else if (is("feat")) {
    Feats.push_back(node);
  } else if (is("monster")) {
    Creatures.push_back(node);
  } else if (is("background")) {
    Backgrounds.push_back(node);
  } else if (is("race") || is("species")) {
    Species.push_back(node);
  } else if (is("spell")) {
    // A merge changes only the element the index answered with.
    const NodeNameIndex::OwnChange change(mNameIndexes[&Spells]);
    MergeSpells(node);
  } else if (is("class")) {
    const NodeNameIndex::OwnChange change(mNameIndexes[&Classes]);
    MergeClasses(node);
  } else {
    if (!is("#comment")) Helpers::Log("Darerezodu.Append " + name + " :: Failed", 0);
    return;
  }
  ++mElementsFiled;
}
