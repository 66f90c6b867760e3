// Loading content and collection files and filing their elements.
#include "darerezodu/Darerezodu.h"

#include "darerezodu/Helpers.h"
#include "darerezodu/TimeFunction.h"
#include "darerezodu/ZoXMLExtensions.h"
#include "framework/Exceptions.h"
#include "framework/Text.h"

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

namespace {

// The file's bytes; none when it is absent, missing, a folder, anything but
// a regular file (a FIFO would block, a device never ends), or cannot be
// read.
std::optional<std::string> ReadLoadable(const fw::Ref<fw::FolderItem>& file) {
  if (!file) return std::nullopt;
  try {
    return file->ReadAllText();
  } catch (const fw::IOException&) {
    return std::nullopt;
  }
}

// Parsed in place from the file's bytes, decoded from its encoding.
// Whitespace between elements is dropped while parsing; the layout adds its
// own and the spell merge counts child nodes. What could not be read is
// logged.
fw::Ref<fw::XmlDocument> Parse(std::string contents, const fw::FolderItem& file) {
  const fw::Ref<fw::XmlDocument> document = fw::New<fw::XmlDocument>();
  document->LoadFileContents(std::move(contents));
  document->SetPreserveWhitespace(true);
  if (const size_t replaced = document->ReplacedCharacters()) {
    Helpers::Log("Read " + file.Name() + " with " + std::to_string(replaced) +
                     " unreadable characters replaced by U+FFFD",
                 0);
  }
  return document;
}

// Strips " [2024]" from the name (first tag only), classes and spells fields
// (every tag) in one pass over the children, as filing does it for every
// node. A field reads like ZoXMLExtensions::ValueOfNodeWithName (its first
// filled occurrence) and is written like SetValueOfNodeWithName (into every
// filled occurrence).
void RemoveYearTags(const fw::XmlNode& node) {
  struct Field {
    std::string_view name;
    bool everyTag;
    std::optional<std::string> untagged; // from the first filled occurrence
  };
  Field fields[] = {{"name", false, {}}, {"classes", true, {}}, {"spells", true, {}}};
  for (fw::XmlNode child = node.FirstChild(); child; child = child.NextSibling()) {
    fw::XmlNode content = child.FirstChild();
    if (!content) continue;
    const std::string childName = child.Name();
    for (Field& field : fields) {
      if (!fw::Equals(childName, field.name)) continue;
      const std::string current = content.Value();
      if (!field.untagged) {
        field.untagged = fw::Trim(field.everyTag ? fw::ReplaceAll(current, " [2024]", "")
                                                 : fw::Replace(current, " [2024]", ""));
      }
      if (current != *field.untagged) content.SetValue(*field.untagged);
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

} // namespace

bool Darerezodu::LoadCollection(const fw::Ref<fw::FolderItem>& file) {
  std::optional<std::string> contents = ReadLoadable(file);
  if (!contents) return false;
  if (AlreadyLoaded(*file)) return true;
  TimeFunction timer("LoadCollection( " + file->Name() + " )");

  fw::Ref<fw::XmlDocument> document;
  try {
    document = Parse(std::move(*contents), *file);
  } catch (const fw::XmlException& error) {
    Helpers::Log("Error loading " + file->Name() + " :: " + error.Message(), 0);
    return false;
  }
  mLoadedFiles.insert(file->Identity());
  const std::optional<std::vector<fw::XmlNode>> nodes = GetXMLDocChildren(document);
  if (!nodes) return true;

  for (const fw::XmlNode& node : *nodes) {
    const bool isEntry =
        ZoXMLExtensions::IsNamed(node, "doc") && !node.GetAttribute("href").empty();
    if (!isEntry) {
      Append(node);
      continue;
    }
    const fw::Ref<fw::FolderItem> entry = EntryFile(*file, node.GetAttribute("href"));
    if (!LoadXMLFile(entry)) mSkippedEntries.push_back(entry);
  }
  return true;
}

bool Darerezodu::LoadXMLFile(const fw::Ref<fw::FolderItem>& file) {
  std::optional<std::string> contents = ReadLoadable(file);
  if (!contents) return false;
  if (AlreadyLoaded(*file)) return true;
  fw::Ref<fw::XmlDocument> document;
  try {
    document = Parse(std::move(*contents), *file);
  } catch (const fw::XmlEncodingException& error) {
    Helpers::Log("Skipped " + file->Name() + " :: " + error.Message(), 0);
    return false;
  } catch (const fw::XmlException&) {
    // A collection entry that does not parse is skipped without a message.
    return false;
  }
  mLoadedFiles.insert(file->Identity());
  if (const auto nodes = GetXMLDocChildren(document)) {
    for (const fw::XmlNode& node : *nodes) Append(node);
  }
  return true;
}

std::vector<fw::Ref<fw::FolderItem>> Darerezodu::TakeSkippedEntries() { return std::exchange(mSkippedEntries, {}); }

bool Darerezodu::AlreadyLoaded(const fw::FolderItem& file) const {
  if (!mLoadedFiles.contains(file.Identity())) return false;
  Helpers::Log("Skipped " + file.Name() + " :: already loaded", 0);
  return true;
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
  if (node.IsNil()) {
    Helpers::Log("Darerezodu.Append :: xNode = Nil", 0);
    return;
  }
  if (Remove2024Tags) RemoveYearTags(node);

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
  } else if (!is("#comment")) {
    Helpers::Log("Darerezodu.Append " + name + " :: Failed", 0);
  }
}
