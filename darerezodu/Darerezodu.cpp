// Loading content and collection files and filing their elements.
#include "darerezodu/Darerezodu.h"

#include "darerezodu/FileReads.h"
#include "darerezodu/Helpers.h"
#include "darerezodu/LogText.h"
#include "darerezodu/TimeFunction.h"
#include "darerezodu/ZoXMLExtensions.h"
#include "framework/Exceptions.h"
#include "framework/Text.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>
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

std::string SkippedFile::LogLine() const { return (LeftOut ? "# Skipped " : "# Could not load ") + Described({}); }

std::string SkippedFile::Described(const std::filesystem::path& base) const {
  std::filesystem::path path(File->NativePath());
  if (!base.empty()) {
    const std::filesystem::path relative = path.lexically_relative(base);
    path = relative.empty() || relative == "." ? std::filesystem::path(File->Name()) : relative;
  }
  std::string text = LogText::Shown(path.string()) + " (" + Reason + ")";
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

void Darerezodu::ForgetNamings() {
  mLoadedBefore.clear();
  mSkippedIndex.clear();
}

void Darerezodu::LoadCollections(const std::vector<fw::Ref<fw::FolderItem>>& files, const LoadedFile& loaded) {
  ForgetNamings();
  FileReads reads(LoadThreads, mFileSizeLimit, mLoadedFiles, Preparation());
  FileReads::Queue queue(reads, files);
  for (const fw::Ref<fw::FolderItem>& file : files) {
    const bool done = LoadCollectionFile(reads, queue.Next());
    if (loaded) loaded(file, done);
  }
  ForgetNamings();
}

bool Darerezodu::LoadCollectionFile(FileReads& reads, const FileRead& read) {
  if (!read.File) return false;
  // Missing, unreadable or not a file: nothing is logged or timed.
  if (!read.Failure.empty() && read.ParseError.empty()) {
    Skip(read.File, read.Failure);
    return false;
  }
  if (AlreadyLoaded(reads, read)) {
    FollowEntriesLeftOut(reads, *read.Version);
    return true;
  }
  TimeFunction timer("LoadCollection( " + read.File->Name() + " )");
  if (!read.ParseError.empty()) {
    Helpers::Log("Error loading " + read.File->Name() + " :: " + read.ParseError, 0);
    Skip(read.File, read.Failure);
    return false;
  }
  Accept(reads, read);
  std::vector<fw::Ref<fw::FolderItem>> entries;
  for (const fw::XmlNode& node : *read.Elements) {
    if (IsEntry(node)) entries.push_back(EntryFile(*read.File, node.GetAttribute("href")));
  }
  FileReads::Queue entryReads(reads, std::move(entries));
  for (const fw::XmlNode& node : *read.Elements) {
    if (IsEntry(node)) {
      LoadEntry(reads, entryReads.Next());
    } else {
      File(node);
    }
  }
  return true;
}

void Darerezodu::LoadEntry(FileReads& reads, const FileRead& read) {
  if (!read.File) return;
  // Missing, unreadable or not a file: there is nothing to hand on.
  if (!read.Failure.empty() && read.ParseError.empty()) {
    Skip(read.File, read.Failure);
    return;
  }
  EntryRead entry{&reads, &read};
  EntryRead* const outer = std::exchange(mEntry, &entry);
  try {
    LoadXMLFile(read.File);
  } catch (...) {
    mEntry = outer;
    throw;
  }
  mEntry = outer;
}

// During a collection's load, an override's call for the entry takes the
// read made ahead, and any other file is read through the same load, so
// that it too is read once and its own entries are not followed.
bool Darerezodu::LoadXMLFile(const fw::Ref<fw::FolderItem>& file) {
  if (mEntry && !mEntry->taken && file == mEntry->read->File) {
    mEntry->taken = true;
    return LoadContentFile(*mEntry->reads, *mEntry->read, true);
  }
  if (mEntry) return LoadContentFile(*mEntry->reads, FileReads::Queue(*mEntry->reads, {file}).Next(), true);
  ForgetNamings();
  FileReads reads(1, mFileSizeLimit, mLoadedFiles, Preparation());
  return LoadContentFile(reads, FileReads::Queue(reads, {file}).Next(), false);
}

// An entry that is a collection itself brings its own content; its entries
// are not followed, each is named as left out, and kept in case the file is
// loaded as a collection later.
bool Darerezodu::LoadContentFile(FileReads& reads, const FileRead& read, bool asEntry) {
  if (!read.File) return false;
  if (!read.Failure.empty()) {
    Skip(read.File, read.Failure);
    return false;
  }
  if (AlreadyLoaded(reads, read)) return true;
  Accept(reads, read);
  for (const fw::XmlNode& node : *read.Elements) {
    if (asEntry && IsEntry(node)) {
      const fw::Ref<fw::FolderItem> entry = EntryFile(*read.File, node.GetAttribute("href"));
      Skip(entry, "an entry of a collection inside a collection is not followed", true);
      mEntriesLeftOut[*read.Version].push_back(entry);
    } else {
      File(node);
    }
  }
  return true;
}

// A collection first loaded as another's entry has brought its own content
// already: loaded itself, it brings its entries.
void Darerezodu::FollowEntriesLeftOut(FileReads& reads, const fw::FileVersion& collection) {
  const auto found = mEntriesLeftOut.find(collection);
  if (found == mEntriesLeftOut.end()) return;
  std::vector<fw::Ref<fw::FolderItem>> entries = std::move(found->second);
  mEntriesLeftOut.erase(found);
  const size_t count = entries.size();
  FileReads::Queue queue(reads, std::move(entries));
  for (size_t i = 0; i < count; ++i) LoadEntry(reads, queue.Next());
}

// A file one load names again and again (a collection may name one a
// million times) stays one record with a count, one for each reason: an
// entry left out may be followed later in the load and fail.
void Darerezodu::Skip(const fw::Ref<fw::FolderItem>& file, std::string reason, bool leftOut) {
  const auto [place, first] =
      mSkippedIndex.try_emplace(file->NativePath() + '\0' + reason, mSkippedEntries.size());
  if (first) mSkippedEntries.push_back({file, std::move(reason), leftOut});
  else ++mSkippedEntries[place->second].Times;
}

std::vector<SkippedFile> Darerezodu::TakeSkippedEntries() {
  mSkippedIndex.clear();
  return std::exchange(mSkippedEntries, {});
}

size_t Darerezodu::TakeLoadedBeforeCount() { return std::exchange(mLoadedBeforeCount, 0); }

bool Darerezodu::AlreadyLoaded(const FileReads& reads, const FileRead& read) {
  if (!reads.IsLoaded(*read.Version)) return false;
  Helpers::Log("Skipped " + read.File->Name() + " :: already loaded", 0);
  if (mLoadedBefore.insert(*read.Version).second) ++mLoadedBeforeCount;
  return true;
}

void Darerezodu::Accept(FileReads& reads, const FileRead& read) {
  reads.Accept(*read.Version);
  ++mLoadedFileCount;
  if (const size_t replaced = read.Document ? read.Document->ReplacedCharacters() : 0) {
    Helpers::Log("Read " + read.File->Name() + " with " + std::to_string(replaced) +
                     " unreadable characters replaced by U+FFFD",
                 0);
  }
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
    MergeSpells(node);
  } else if (is("class")) {
    MergeClasses(node);
  } else {
    if (!is("#comment")) Helpers::Log("Darerezodu.Append " + name + " :: Failed", 0);
    return;
  }
  ++mElementsFiled;
}
