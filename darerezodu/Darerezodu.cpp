// Loading content and collection files and filing their elements.
#include "darerezodu/Darerezodu.h"

#include "darerezodu/DarerezoduLoad.h"
#include "darerezodu/FileReads.h"
#include "darerezodu/Helpers.h"
#include "darerezodu/TimeFunction.h"
#include "darerezodu/ZoXMLExtensions.h"
#include "framework/Text.h"

#include <algorithm>
#include <filesystem>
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

} // namespace

unsigned Darerezodu::DefaultLoadThreads() { return std::max(std::thread::hardware_concurrency(), 1u); }

uint64_t Darerezodu::DefaultFileSizeLimit() { return uint64_t{LOREWRIGHT_CONTENT_FILE_LIMIT_MB} << 20; }

bool Darerezodu::LoadCollection(const fw::Ref<fw::FolderItem>& file) {
  bool result = false;
  LoadCollections({file}, [&result](const fw::Ref<fw::FolderItem>&, bool loaded) { result = loaded; });
  return result;
}

std::function<std::vector<fw::XmlNode>(const fw::Ref<fw::XmlDocument>&)> Darerezodu::Preparation() const {
  return [removeYearTags = Remove2024Tags](const fw::Ref<fw::XmlDocument>& document) {
    std::vector<fw::XmlNode> elements = GetXMLDocChildren(document).value_or(std::vector<fw::XmlNode>{});
    if (removeYearTags) std::for_each(elements.begin(), elements.end(), RemoveYearTags);
    return elements;
  };
}

// Only when not even a load's own bookkeeping fits does the shortage reach
// the caller, the model untouched.
template <class Body> void Darerezodu::WithLoad(Body&& body) {
  if (mLoad) {
    body(*mLoad, true);
    return;
  }
  mSkippedEntries.reserve(mSkippedEntries.size() + 1); // room for the shortage's record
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
  mLoadedFiles.merge(load.Reads.TakeLoaded());
  mEntriesLeftOut.merge(load.EntriesLeftOut);
  for (const fw::Ref<fw::XmlDocument>& replaced : load.MergedReplaced) mMergedClassDocuments.erase(replaced);
  mMergedClassDocuments.merge(load.Merged);
  mLoadedBeforeCount += load.LoadedBeforeCount();
  try {
    for (SkippedFile& skipped : load.Skipped.Take()) mSkippedEntries.push_back(std::move(skipped));
  } catch (const std::bad_alloc&) {
    // Only after another failure is there no room made: what does not fit
    // is not told.
  }
}

// The lists as they were, and the shortage's record in the room made for it.
void Darerezodu::UndoLoad(DarerezoduLoad& load) noexcept {
  load.Undo(mEntriesLeftOut);
  // Positions the indexes answered may hold other elements now.
  mNameIndexes.clear();
  if (load.Given) mSkippedEntries.push_back(load.TakeShortage());
}

void Darerezodu::LoadCollections(const std::vector<fw::Ref<fw::FolderItem>>& files, const LoadedFile& loaded) {
  WithLoad([&](DarerezoduLoad& load, bool nested) {
    FileReads::Queue queue(load.Reads, files);
    for (const fw::Ref<fw::FolderItem>& file : files) {
      if (!nested) load.Given = file;
      const bool done = LoadCollectionFile(load, queue.Next());
      if (loaded) loaded(file, done);
    }
  });
}

bool Darerezodu::LoadCollectionFile(DarerezoduLoad& load, const FileRead& read) {
  if (!read.File) return false;
  // Missing, unreadable or not a file: nothing is logged or timed.
  if (!read.Failure.empty() && read.ParseError.empty()) {
    load.Skipped.Add({read.File, read.Failure});
    return false;
  }
  if (AlreadyLoaded(load, read)) {
    FollowEntriesLeftOut(load, *read.Version);
    return true;
  }
  TimeFunction timer("LoadCollection( " + read.File->Name() + " )");
  if (!read.ParseError.empty()) {
    Helpers::Log("Error loading " + read.File->Name() + " :: " + read.ParseError, 0);
    load.Skipped.Add({read.File, read.Failure});
    return false;
  }
  Accept(load, read);
  std::vector<fw::Ref<fw::FolderItem>> entries;
  for (const fw::XmlNode& node : *read.Elements) {
    if (IsEntry(node)) entries.push_back(EntryFile(*read.File, node.GetAttribute("href")));
  }
  FileReads::Queue entryReads(load.Reads, std::move(entries));
  for (const fw::XmlNode& node : *read.Elements) {
    if (IsEntry(node)) {
      LoadEntry(load, entryReads.Next());
    } else {
      File(node);
    }
  }
  return true;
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
    loaded = LoadContentFile(load, load.Read(file), nested);
  });
  return loaded;
}

// An entry that is a collection itself brings its own content; its entries
// are not followed, each is named as left out, and kept in case the file is
// loaded as a collection later.
bool Darerezodu::LoadContentFile(DarerezoduLoad& load, const FileRead& read, bool asEntry) {
  if (!read.File) return false;
  if (!read.Failure.empty()) {
    load.Skipped.Add({read.File, read.Failure});
    return false;
  }
  if (AlreadyLoaded(load, read)) return true;
  Accept(load, read);
  for (const fw::XmlNode& node : *read.Elements) {
    if (asEntry && IsEntry(node)) {
      const fw::Ref<fw::FolderItem> entry = EntryFile(*read.File, node.GetAttribute("href"));
      load.Skipped.Add({entry, "an entry of a collection inside a collection is not followed", true});
      load.EntriesLeftOut[*read.Version].push_back(entry);
    } else {
      File(node);
    }
  }
  return true;
}

// A collection first loaded as another's entry, by this load or an earlier
// one, has brought its own content already: loaded itself, it brings its
// entries.
void Darerezodu::FollowEntriesLeftOut(DarerezoduLoad& load, const fw::FileVersion& collection) {
  std::vector<fw::Ref<fw::FolderItem>> entries;
  if (const auto own = load.EntriesLeftOut.find(collection); own != load.EntriesLeftOut.end()) {
    entries = std::move(own->second);
    load.EntriesLeftOut.erase(own);
  } else if (const auto earlier = mEntriesLeftOut.find(collection); earlier != mEntriesLeftOut.end()) {
    entries = load.Follow(mEntriesLeftOut, earlier);
  } else {
    return;
  }
  const size_t count = entries.size();
  FileReads::Queue queue(load.Reads, std::move(entries));
  for (size_t i = 0; i < count; ++i) LoadEntry(load, queue.Next());
}

std::vector<SkippedFile> Darerezodu::TakeSkippedEntries() { return std::exchange(mSkippedEntries, {}); }

size_t Darerezodu::TakeLoadedBeforeCount() { return std::exchange(mLoadedBeforeCount, 0); }

bool Darerezodu::AlreadyLoaded(DarerezoduLoad& load, const FileRead& read) {
  if (!load.Reads.IsLoaded(*read.Version)) return false;
  Helpers::Log("Skipped " + read.File->Name() + " :: already loaded", 0);
  load.FoundLoaded(*read.Version);
  return true;
}

void Darerezodu::Accept(DarerezoduLoad& load, const FileRead& read) {
  load.Reads.Accept(*read.Version);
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

std::optional<std::vector<fw::XmlNode>>
Darerezodu::GetXMLDocChildren(const fw::Ref<fw::XmlDocument>& document) {
  if (!document || document->ChildCount() == 0) return std::nullopt;
  // The root element, also when a comment or processing instruction
  // stands in front of it.
  const fw::XmlNode root = document->DocumentElement();
  if (root.IsNil() || root.FirstChild().IsNil()) return std::nullopt;
  return ZoXMLExtensions::Children(root);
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
