/*
 * Translates between type identifiers, MIME types and file names with a fixed table and the shared
 * MIME database in the XDG data folders. The database is read on first use and shared by all
 * lookups until Reload drops it. A file name is matched against the globs to get a MIME type,
 * which then becomes an identifier; questions about an identifier go the other way, to its MIME
 * type and from there to the parents, globs or XML descriptions.
 */
#include "native/workspace/TypeIdentifiers.h"

#include <fnmatch.h>
#include <pugixml.hpp>

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <cctype>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <sstream>
#include <vector>

namespace native::workspace {

namespace {

// Carries the MIME types the table lacks: "image/webp" becomes "org.freedesktop.mime.image.webp"
// and can be turned back.
constexpr std::string_view kFreedesktopPrefix = "org.freedesktop.mime.";

struct PublicType {
  const char* identifier;
  const char* mimeType;
};

// Searched in both directions. Each identifier and each MIME type stands here once, so a pair
// translates back to itself; a second entry for either would be hidden by the first.
const PublicType kPublicTypes[] = {
    {"public.data", "application/octet-stream"},
    {"public.folder", "inode/directory"},
    {"public.plain-text", "text/plain"},
    {"public.xml", "application/xml"},
    {"public.html", "text/html"},
    {"public.json", "application/json"},
    {"public.rtf", "text/rtf"},
    {"public.comma-separated-values-text", "text/csv"},
    {"public.png", "image/png"},
    {"public.jpeg", "image/jpeg"},
    {"public.tiff", "image/tiff"},
    {"com.compuserve.gif", "image/gif"},
    {"com.microsoft.bmp", "image/bmp"},
    {"public.svg-image", "image/svg+xml"},
    {"com.adobe.pdf", "application/pdf"},
    {"public.zip-archive", "application/zip"},
    {"org.gnu.gnu-zip-archive", "application/gzip"},
    {"public.mp3", "audio/mpeg"},
    {"public.mpeg-4", "video/mp4"},
};

struct Glob {
  int weight;
  std::string mimeType;
  std::string pattern;
  bool caseSensitive;
};

struct Database {
  std::vector<std::string> folders; // the mime/ folders, most important first
  std::vector<Glob> globs;          // by falling weight, then falling pattern length
  std::map<std::string, std::string> aliases;
  // A type can have several parents, hence the multimap.
  std::multimap<std::string, std::string> parents;
};

// The order matters: the user's own folder comes first, and the readers below let earlier folders
// win.
std::vector<std::string> MimeFolders() {
  std::vector<std::string> folders;
  const char* dataHome = std::getenv("XDG_DATA_HOME");
  const char* home = std::getenv("HOME");
  if (dataHome && *dataHome) folders.push_back(std::string(dataHome) + "/mime");
  else if (home) folders.push_back(std::string(home) + "/.local/share/mime");
  const char* dataDirs = std::getenv("XDG_DATA_DIRS");
  // A variable that is set but empty counts as unset and gives the default folders.
  std::istringstream dirs(dataDirs && *dataDirs ? dataDirs : "/usr/local/share:/usr/share");
  for (std::string dir; std::getline(dirs, dir, ':');)
    if (!dir.empty()) folders.push_back(dir + "/mime");
  return folders;
}

void ReadGlobs(const std::string& folder, Database& database, std::set<std::string>& typesSeen) {
  std::ifstream file(folder + "/globs2");
  std::vector<Glob> found;
  for (std::string line; std::getline(file, line);) {
    if (line.empty() || line[0] == '#') continue;
    std::istringstream fields(line);
    std::string weight, mimeType, pattern, flags;
    // A line reads weight:type:pattern[:flags]; "50:text/x-c++src:*.C:cs" is weight 50, pattern
    // "*.C", case-sensitive.
    std::getline(fields, weight, ':');
    std::getline(fields, mimeType, ':');
    std::getline(fields, pattern, ':');
    std::getline(fields, flags);
    // A type a more important folder defines keeps that folder's globs.
    if (pattern.empty() || typesSeen.count(mimeType)) continue;
    found.push_back({std::atoi(weight.c_str()), mimeType, pattern, flags.find("cs") != std::string::npos});
  }
  // Marked only once the whole file is read: marking inside the loop would drop the second glob of
  // a type, such as "*.jpg" after "*.jpeg".
  for (const Glob& glob : found) typesSeen.insert(glob.mimeType);
  database.globs.insert(database.globs.end(), found.begin(), found.end());
}

void ReadPairs(const std::string& path, const std::function<void(const std::string&, const std::string&)>& take) {
  std::ifstream file(path);
  std::string first, second;
  while (file >> first >> second) take(first, second);
}

Database Load() {
  Database database;
  database.folders = MimeFolders();
  std::set<std::string> typesSeen;
  for (const std::string& folder : database.folders) {
    ReadGlobs(folder, database, typesSeen);
    ReadPairs(folder + "/aliases", [&](const std::string& alias, const std::string& type) {
      // emplace keeps an existing key, so the alias from the more important folder stays.
      database.aliases.emplace(alias, type);
    });
    ReadPairs(folder + "/subclasses", [&](const std::string& type, const std::string& parent) {
      // Parents from all folders add up; a pair listed twice does no harm, as IsSubclass visits a
      // type once.
      database.parents.emplace(type, parent);
    });
  }
  // Longer patterns go first so that "*.tar.gz" is tried before "*.gz" at equal weight. The sort
  // must be stable: full ties keep the folder order.
  std::stable_sort(database.globs.begin(), database.globs.end(), [](const Glob& a, const Glob& b) {
    return a.weight != b.weight ? a.weight > b.weight : a.pattern.size() > b.pattern.size();
  });
  return database;
}

// A null pointer means not loaded yet.
std::unique_ptr<Database>& Loaded() {
  static std::unique_ptr<Database> database;
  return database;
}

// The reference holds only until the next Reload.
const Database& Current() {
  if (!Loaded()) Loaded() = std::make_unique<Database>(Load());
  return *Loaded();
}

// Follows one alias step; a type without an alias, or an empty text, comes back unchanged.
std::string Canonical(const std::string& mimeType) {
  const auto alias = Current().aliases.find(mimeType);
  return alias == Current().aliases.end() ? mimeType : alias->second;
}

std::string MediaOf(const std::string& mimeType) { return mimeType.substr(0, mimeType.find('/')); }

// Walks up the parents from the type, which counts as a subclass of itself. Types are made
// canonical on the way but `parent` is not, so the caller must pass it in canonical form.
bool IsSubclass(const std::string& mimeType, const std::string& parent) {
  std::vector<std::string> pending{Canonical(mimeType)};
  std::set<std::string> seen;
  while (!pending.empty()) {
    const std::string type = pending.back();
    pending.pop_back();
    if (type == parent) return true;
    // Skipping types already seen ends the walk even when the parents form a circle.
    if (!seen.insert(type).second) continue;
    auto [from, to] = Current().parents.equal_range(type);
    for (auto it = from; it != to; ++it) pending.push_back(Canonical(it->second));
    // Every text type is also plain text.
    if (MediaOf(type) == "text" && type != "text/plain") pending.push_back("text/plain");
  }
  return false;
}

bool SameIgnoringCase(const std::string& a, const std::string& b) {
  // Giving both ends makes texts of different lengths unequal instead of reading past the shorter
  // one.
  return std::equal(a.begin(), a.end(), b.begin(), b.end(),
                    [](char x, char y) { return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y)); });
}

// No file's name is longer than NAME_MAX bytes: a longer one is of no type,
// and matching it against every glob would take seconds.
std::string MimeTypeForFileName(const std::string& fileName) {
  if (fileName.size() > NAME_MAX) return "";
  // The globs are sorted by Load, so the first match is the best one.
  for (const Glob& glob : Current().globs) {
    if (fnmatch(glob.pattern.c_str(), fileName.c_str(), glob.caseSensitive ? 0 : FNM_CASEFOLD) == 0)
      return glob.mimeType;
  }
  return "";
}

} // namespace

std::string IdentifierForMimeType(const std::string& mimeType) {
  const std::string type = Canonical(mimeType);
  for (const PublicType& known : kPublicTypes)
    if (type == known.mimeType) return known.identifier;
  const size_t slash = type.find('/');
  if (slash == std::string::npos) return "";
  return std::string(kFreedesktopPrefix) + type.substr(0, slash) + "." + type.substr(slash + 1);
}

std::string MimeTypeForIdentifier(const std::string& identifier) {
  for (const PublicType& known : kPublicTypes)
    if (SameIgnoringCase(identifier, known.identifier)) return known.mimeType;
  if (identifier.size() <= kFreedesktopPrefix.size() || !identifier.starts_with(kFreedesktopPrefix)) return "";
  const std::string rest = identifier.substr(kFreedesktopPrefix.size());
  // The first dot separates the halves, since a subtype may hold dots itself:
  // "application.vnd.ms-excel" becomes "application/vnd.ms-excel".
  const size_t dot = rest.find('.');
  if (dot == std::string::npos || dot == 0 || dot + 1 == rest.size()) return "";
  return rest.substr(0, dot) + "/" + rest.substr(dot + 1);
}

// A name that no glob matches is plain data, so the answer is never empty for it.
std::string IdentifierForFileName(const std::string& fileName) {
  const std::string mimeType = MimeTypeForFileName(fileName);
  return mimeType.empty() ? "public.data" : IdentifierForMimeType(mimeType);
}

bool ConformsTo(const std::string& identifier, const std::string& parent) {
  if (identifier.empty() || parent.empty()) return false;
  // Everything conforms to itself and to public.item, even an identifier with no MIME type; such a
  // one conforms to nothing else.
  if (SameIgnoringCase(identifier, parent) || SameIgnoringCase(parent, "public.item")) return true;
  const std::string type = MimeTypeForIdentifier(identifier);
  if (type.empty()) return false;
  // The "inode" types, such as folders, are not data. This parent and the next two are answered by
  // media type, before the parents are walked.
  if (SameIgnoringCase(parent, "public.data")) return MediaOf(Canonical(type)) != "inode";
  if (SameIgnoringCase(parent, "public.text")) return MediaOf(Canonical(type)) == "text" || IsSubclass(type, "text/plain");
  if (SameIgnoringCase(parent, "public.image")) return MediaOf(Canonical(type)) == "image";
  const std::string parentType = MimeTypeForIdentifier(parent);
  // IsSubclass compares with canonical names, so an alias as parent has to be resolved first.
  return !parentType.empty() && IsSubclass(type, Canonical(parentType));
}

std::string Description(const std::string& identifier, const std::string& language) {
  const std::string type = Canonical(MimeTypeForIdentifier(identifier));
  if (type.empty()) return "";
  // "de_AT" gives "de"; without an underscore the base is the whole language.
  const std::string base = language.substr(0, language.find('_'));
  for (const std::string& folder : Current().folders) {
    pugi::xml_document document;
    // The first folder with a readable XML file decides, even if it has no text in the wanted
    // language.
    if (!document.load_file((folder + "/" + type + ".xml").c_str())) continue;
    std::string plain, regional, general;
    for (pugi::xml_node comment : document.document_element().children("comment")) {
      const std::string lang = comment.attribute("xml:lang").value();
      if (lang.empty()) plain = comment.text().get();
      else if (!language.empty() && lang == language) regional = comment.text().get();
      else if (!base.empty() && lang == base) general = comment.text().get();
    }
    // For "de_AT" the order is "de_AT", then "de", then the comment without a language.
    return !regional.empty() ? regional : !general.empty() ? general : plain;
  }
  return "";
}

std::string PreferredExtension(const std::string& identifier) {
  const std::string type = Canonical(MimeTypeForIdentifier(identifier));
  for (const Glob& glob : Current().globs) {
    // Only a literal ending can serve as an extension: "*.jpeg" gives "jpeg", while "*.[ch]" is
    // passed over. By the sort order the heaviest glob wins, then the longest.
    if (glob.mimeType == type && glob.pattern.starts_with("*.") &&
        glob.pattern.find_first_of("*?[", 2) == std::string::npos)
      return glob.pattern.substr(2);
  }
  return "";
}

bool ExtensionIsValidFor(const std::string& extension, const std::string& identifier) {
  if (extension.empty() || extension.find('/') != std::string::npos) return false;
  const std::string mimeType = MimeTypeForFileName("x." + extension);
  return !mimeType.empty() && ConformsTo(IdentifierForMimeType(mimeType), identifier);
}

// The next lookup reads the environment variables and the files again.
void Reload() { Loaded().reset(); }

extern "C" char* LWTypeIdentifierForFileName(const char* fileName) {
  // The text is allocated with malloc, and the caller must free it.
  return strdup(IdentifierForFileName(fileName ? fileName : "").c_str());
}

} // namespace native::workspace
