// GNUstep's open panel and a typed path; the file panels' reading of a folder;
// the page layout panel's title.
//
// The open panel's Name field follows a typed path only as far as its
// folders: the browser opens them, but the last name selects nothing, OK
// stays off and Return does nothing, so a keyboard user could choose only
// by arrowing through the browser. Typed whole, an existing item the panel
// may choose (absolute, from the home folder with "~", or within the folder
// shown) now turns OK on, and OK (Return) selects it in the browser, as a
// click would, before the panel goes on as it does after a click.
//
// GNUstep sent the panel to the folder named by every keystroke of an
// absolute path, read afresh each time with a look at every entry (its icon,
// a realpath each): typing the path of "big.xml" beside a folder "big" of
// thousands of files held the panel for seconds at the key that completed
// "big". A keystroke now looks once at what the text names: the browser goes
// to the folder the text names up to its last "/", as that folder changes.
// The browser's own way to a path reads every folder on it afresh, so OK
// finds an item of the folder shown among that folder's items, once.
//
// GNUstep filled a folder's column an entry at a time: a row inserted into
// the column (each insertion walks every row before it), the entry's icon
// looked up afresh (a realpath and a stat of its own) and its cell measured
// by laying out its name, to size that icon to the row. A folder of 20,000
// files held the panel, and a quit asked meanwhile, for seconds. The column
// is now filled with what GNUstep fills it with (the same entries in the
// same order, each with its name, icon and leaf) at a cost that grows with
// the folder no faster than the listing: the rows made at once, one stat for
// each entry (and another for a link), the kit's icon looked up for each
// folder and link but once for each kind of file, and one cell measured for
// all the names of one line of the cells' font. A panel with a delegate,
// which may choose and order the entries itself, is filled by GNUstep.
//
// GNUstep offered a file only where its extension matched one of the
// panel's types letter for letter: a panel for "xml" hid "Spells.XML". It
// offers it whatever the case of either.
//
// GNUstep's page layout panel has no window title: a window manager shows
// "Unnamed Window". It gets one that says what it asks for.

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <system_error>
#include <utility>

#include "bridge/AutoreleasePool.h"
#include "bridge/ClassLookup.h"
#include "bridge/FileRoad.h"
#include "bridge/Messaging.h"
#include "framework/Text.h"
#include "shims/FolderWalk.h"
#include "shims/ShimObjects.h"
#include "shims/ShimTables.h"

namespace Cocoa::Shims {

namespace {

using BOOL = unsigned char;

IMP gOpenTextDidChange = nullptr, gOpenOK = nullptr, gCreateRows = nullptr, gPageLayoutRunModal = nullptr,
    gSaveShouldShowExtension = nullptr, gOpenShouldShowExtension = nullptr;

// The first of the view and its descendants that is of the class.
id FirstViewOfClass(id view, Class cls) {
  if (!view) return nullptr;
  if (Send<bool>(view, "isKindOfClass:", cls)) return view;
  id views = Send<id>(view, "subviews");
  for (uint64_t index = 0; index < Send<uint64_t>(views, "count"); ++index)
    if (id found = FirstViewOfClass(Send<id>(views, "objectAtIndex:", index), cls)) return found;
  return nullptr;
}

// The panel's type written as `extension` is, whatever the case of either;
// the extension itself when the panel has no such type.
std::string AllowedTypeAs(id panel, const std::string& extension) {
  id types = Send<id>(panel, "allowedFileTypes");
  for (uint64_t index = 0, count = types ? Send<uint64_t>(types, "count") : 0; index < count; ++index) {
    const std::string type = Send<std::string>(Send<id>(types, "objectAtIndex:", index), "description");
    if (fw::Equals(type, extension)) return type;
  }
  return extension;
}

bool AllowsType(id panel, const std::filesystem::path& file) {
  id types = Send<id>(panel, "allowedFileTypes");
  if (!types || Send<uint64_t>(types, "count") == 0) return true;
  const std::string extension = file.extension().string();
  return extension.size() > 1 && Send<bool>(types, "containsObject:", AllowedTypeAs(panel, extension.substr(1)));
}

// GNUstep's own test of each panel class, which every listing of the panel
// passes through, asked of the panel's type as it writes it.
template <IMP* Original> BOOL ShouldShowExtension(id self, SEL selector, id extension) {
  id asTyped = Guarded<id>([&] {
    return extension ? AutoreleasedString(AllowedTypeAs(self, Send<std::string>(extension, "description")))
                     : nullptr;
  });
  return AsFunction<BOOL(id, SEL, id)>(*Original)(self, selector, asTyped ? asTyped : extension);
}

// What `typed` names: from the home folder with "~", or within the folder
// the panel shows; "a/b/" names a/b.
std::filesystem::path TypedPath(id panel, const std::string& typed) {
  std::filesystem::path path(Send<std::string>(AutoreleasedString(typed), "stringByExpandingTildeInPath"));
  if (path.is_relative()) path = std::filesystem::path(Send<std::string>(panel, "directory")) / path;
  path = path.lexically_normal();
  if (path.has_relative_path() && !path.has_filename()) path = path.parent_path();
  return path;
}

// The existing item the Name field names whole, when the panel may choose
// it; "" otherwise.
std::string TypedChoice(id panel) {
  const std::string typed = Send<std::string>(panel, "nameFieldStringValue");
  if (typed.empty()) return "";
  const std::filesystem::path path = TypedPath(panel, typed);
  std::error_code error;
  const auto status = std::filesystem::status(path, error);
  if (error) return "";
  const bool chosen = std::filesystem::is_directory(status)
                          ? Send<bool>(panel, "canChooseDirectories")
                          : std::filesystem::is_regular_file(status) && Send<bool>(panel, "canChooseFiles") &&
                                AllowsType(panel, path);
  return chosen ? path.string() : "";
}

// A path typed from the root or the home folder: the browser goes to the
// folder it names up to its last "/" when that is another folder, and OK
// follows the whole text. A name within the folder shown is GNUstep's to
// match among the browser's names.
bool FollowTypedPath(id panel) {
  const std::string typed = Send<std::string>(panel, "nameFieldStringValue");
  if (!typed.starts_with('/') && !typed.starts_with('~')) return false;
  const auto slash = typed.rfind('/');
  if (slash != std::string::npos) {
    const std::filesystem::path folder = TypedPath(panel, typed.substr(0, slash + 1));
    std::error_code error;
    if (std::filesystem::is_directory(folder, error) &&
        folder != std::filesystem::path(Send<std::string>(panel, "directory")).lexically_normal())
      Send<void>(panel, "setDirectory:", folder.string());
  }
  Send<void>(Send<id>(Send<id>(panel, "defaultButtonCell"), "controlView"), "setEnabled:", !TypedChoice(panel).empty());
  return true;
}

void OpenTextDidChange(id self, SEL selector, id notification) {
  if (Guarded<bool>([&] { return FollowTypedPath(self); })) return;
  AsFunction<void(id, SEL, id)>(gOpenTextDidChange)(self, selector, notification);
  Guarded<bool>([&] {
    if (TypedChoice(self).empty()) return false;
    Send<void>(Send<id>(Send<id>(self, "defaultButtonCell"), "controlView"), "setEnabled:", true);
    return true;
  });
}

// Selects the item named `name` in the browser's last column, which shows
// the folder `folder`; false when it shows another folder or no such item.
bool SelectInLastColumn(id browser, const std::filesystem::path& folder, const std::string& name) {
  const auto column = Send<int64_t>(browser, "lastColumn");
  const std::filesystem::path shown = "/" + Send<std::string>(browser, "pathToColumn:", column);
  if (shown.lexically_normal() != folder) return false;
  id cells = Send<id>(Send<id>(browser, "matrixInColumn:", column), "cells");
  const auto count = Send<uint64_t>(cells, "count");
  for (uint64_t row = 0; row < count; ++row)
    if (Send<std::string>(Send<id>(cells, "objectAtIndex:", row), "stringValue") == name) {
      Send<void>(browser, "selectRow:inColumn:", int64_t(row), column);
      return true;
    }
  return false;
}

void OpenOK(id self, SEL selector, id sender) {
  Guarded<bool>([&] {
    const std::filesystem::path choice = TypedChoice(self);
    if (choice.empty()) return false;
    id browser = FirstViewOfClass(Send<id>(self, "contentView"), CachedClass<"NSBrowser">());
    if (!browser) return false;
    if (!SelectInLastColumn(browser, choice.parent_path(), choice.filename().string()))
      Send<void>(browser, "setPath:", choice.string());
    return true;
  });
  AsFunction<void(id, SEL, id)>(gOpenOK)(self, selector, sender);
}

// The names a folder's ".hidden" file lists, a line each.
std::set<std::string, std::less<>> ListedAsHidden(const std::string& folder) {
  std::set<std::string, std::less<>> names;
  const auto contents = FileRoad::Contents(folder + "/.hidden");
  if (!contents) return names;
  const std::string_view text(static_cast<const char*>(Send<const void*>(contents->Id(), "bytes")),
                              Send<uint64_t>(contents->Id(), "length"));
  for (const auto& line : fw::Split(std::string(text), "\n")) names.insert(line);
  return names;
}

// What a column shows of a folder: GNUstep's listing of it, hidden entries
// left out unless the panel shows them (names beginning with "." and those
// the folder's ".hidden" lists), in the panel's order.
id ShownNames(id panel, const std::string& folder) {
  id listed = Send<id>(Send<id>(CachedClass<"NSFileManager">(), "defaultManager"), "directoryContentsAtPath:", folder);
  id names = Send<id>(CachedClass<"NSMutableArray">(), "array");
  const bool showsHidden = Send<bool>(panel, "showsHiddenFiles");
  const auto hidden = showsHidden ? std::set<std::string, std::less<>>() : ListedAsHidden(folder);
  for (uint64_t index = 0, count = Send<uint64_t>(listed, "count"); index < count; ++index) {
    id name = Send<id>(listed, "objectAtIndex:", index);
    const std::string text = Send<std::string>(name, "fileSystemRepresentation");
    if (showsHidden || (!text.starts_with('.') && !hidden.contains(text))) Send<void>(names, "addObject:", name);
  }
  return Send<id>(names, "sortedArrayUsingSelector:", sel_registerName("_gsSavePanelCompare:"));
}

// The kit's icons for a column's entries, each looked up once: a file's
// icon follows its extension and whether it may be run (unless the kit
// shows thumbnails of files), a folder's or a link's its own path. Each is
// sized once for each size of the cells.
class ColumnIcons {
public:
  explicit ColumnIcons(int folder)
      : mFolder(folder),
        mThumbnails(Send<bool>(Send<id>(CachedClass<"NSUserDefaults">(), "standardUserDefaults"), "boolForKey:",
                               std::string("GSUseFreedesktopThumbnails"))) {}
  ~ColumnIcons() {
    for (const auto& [icon, sized] : mSized) Send<void>(sized, "release");
  }
  ColumnIcons(const ColumnIcons&) = delete;
  ColumnIcons& operator=(const ColumnIcons&) = delete;

  // `status`: of the entry itself, a link not followed; `side`: the icon's.
  id For(const std::string& path, const std::string& name, const std::string& extension, const struct stat& status,
         double side) {
    if (mThumbnails || !S_ISREG(status.st_mode)) return Sized(Lookup(path), side);
    const bool runs = (status.st_mode & 0111) && faccessat(mFolder, name.c_str(), X_OK, 0) == 0;
    auto [kind, added] = mByKind.try_emplace({extension, runs}, nullptr);
    if (added) kind->second = Lookup(path);
    return Sized(kind->second, side);
  }

private:
  static id Lookup(const std::string& path) {
    return Send<id>(Send<id>(CachedClass<"NSWorkspace">(), "sharedWorkspace"), "iconForFile:", path);
  }
  // A copy of the icon at that size, as GNUstep gives each cell one.
  id Sized(id icon, double side) {
    if (!icon) return nullptr;
    auto [known, added] = mSized.try_emplace({icon, side}, nullptr);
    if (added) {
      known->second = Send<id>(icon, "copy");
      Send<void>(known->second, "setSize:", NSSize{side, side});
    }
    return known->second;
  }

  int mFolder;
  bool mThumbnails;
  std::map<std::pair<std::string, bool>, id> mByKind;
  std::map<std::pair<id, double>, id> mSized;
};

// Whether the path lies on the way to the folder the panel shows, or is
// that folder: a package there is a folder to the browser.
bool OnTheWay(const std::string& path, const std::string& directory) {
  return directory == path || directory.starts_with(path + "/");
}

// Fills the column of the browser with the folder's entries, as GNUstep does.
void FillColumn(id panel, id browser, int64_t column, id matrix) {
  AutoreleasePool pool;
  const std::string folder = Send<std::string>(browser, "pathToColumn:", column);
  FolderWalk walk(folder);
  if (!walk.IsOpen()) return;
  id names = ShownNames(panel, folder);
  const std::string directory = Send<std::string>(panel, "directory");
  const bool packagesAreFolders = Send<bool>(panel, "treatsFilePackagesAsDirectories");
  id types = Send<id>(panel, "allowedFileTypes");
  id workspace = Send<id>(CachedClass<"NSWorkspace">(), "sharedWorkspace");
  std::map<std::string, bool> shownExtensions;
  struct Row {
    id name = nullptr;
    std::string path, text, extension;
    struct stat status = {};
    bool leaf = false;
  };
  std::vector<Row> rows;
  for (uint64_t index = 0, count = Send<uint64_t>(names, "count"); index < count; ++index) {
    Row row;
    row.name = Send<id>(names, "objectAtIndex:", index);
    row.text = Send<std::string>(row.name, "fileSystemRepresentation");
    if (fstatat(walk.Descriptor(), row.text.c_str(), &row.status, AT_SYMLINK_NOFOLLOW) != 0) continue;
    struct stat target = row.status;
    if (S_ISLNK(row.status.st_mode) && fstatat(walk.Descriptor(), row.text.c_str(), &target, 0) != 0)
      continue; // a link that leads nowhere
    row.path = folder.ends_with('/') ? folder + row.text : folder + "/" + row.text;
    row.extension = Send<std::string>(row.name, "pathExtension");
    // A package, and a folder of a type the panel opens, is chosen as a
    // file, unless the panel's folder lies in it.
    row.leaf = !S_ISDIR(target.st_mode) ||
               (!packagesAreFolders && !OnTheWay(row.path, directory) &&
                (Send<bool>(workspace, "isFilePackageAtPath:", row.path) ||
                 Send<bool>(types, "containsObject:", row.extension)));
    if (row.leaf) {
      auto [shown, added] = shownExtensions.try_emplace(row.extension, false);
      if (added) shown->second = Send<bool>(panel, "_shouldShowExtension:", row.extension);
      if (!shown->second) continue;
    }
    rows.push_back(std::move(row));
  }
  if (rows.empty()) return;
  Send<void>(matrix, "renewRows:columns:", int64_t(rows.size()), int64_t(1));
  ColumnIcons icons(walk.Descriptor());
  // GNUstep sizes an icon to its cell, a point less than the cell is high. A
  // name of printable ASCII is one line of the cell's font, as high as any
  // other such name; another (a line break in it, say) is measured itself.
  std::optional<double> plainSide;
  for (size_t index = 0; index < rows.size(); ++index) {
    const Row& row = rows[index];
    id cell = Send<id>(matrix, "cellAtRow:column:", int64_t(index), int64_t(0));
    Send<void>(cell, "setStringValue:", row.name);
    const bool plain = std::ranges::all_of(row.text, [](char c) { return c >= 0x20 && c < 0x7f; });
    const double side = plain && plainSide ? *plainSide : Send<NSSize>(cell, "cellSize").height - 1;
    if (plain) plainSide = side;
    Send<void>(cell, "setImage:", icons.For(row.path, row.text, row.extension, row.status, side));
    Send<void>(cell, "setLeaf:", row.leaf);
  }
}

void CreateRows(id self, SEL selector, id browser, int64_t column, id matrix) {
  if (Guarded<bool>([&] { return Send<id>(self, "delegate") != nullptr; }))
    return AsFunction<void(id, SEL, id, int64_t, id)>(gCreateRows)(self, selector, browser, column, matrix);
  Guarded<bool>([&] {
    FillColumn(self, browser, column, matrix);
    return true;
  });
}

const PrivateDetail kColumnDetails[] = {
    {PrivateDetail::InstanceMethod, "NSSavePanel", "_shouldShowExtension:", "C@:@"},
    {PrivateDetail::InstanceMethod, "NSString", "_gsSavePanelCompare:", "q@:@"},
};

int64_t PageLayoutRunModal(id self, SEL selector, id printInfo) {
  Guarded<bool>([&] {
    if (!Send<std::string>(self, "title").empty()) return false;
    Send<void>(self, "setTitle:", std::string("Choose the Paper Size and Orientation"));
    return true;
  });
  return AsFunction<int64_t(id, SEL, id)>(gPageLayoutRunModal)(self, selector, printInfo);
}

} // namespace

std::span<const Shim> PanelShims() {
  static const Shim shims[] = {
      {"NSOpenPanel", "controlTextDidChange:", "v@:@", AsIMP(&OpenTextDidChange), false, true, &gOpenTextDidChange},
      {"NSOpenPanel", "ok:", "v@:@", AsIMP(&OpenOK), false, true, &gOpenOK},
      {"NSSavePanel", "browser:createRowsForColumn:inMatrix:", "v@:@q@", AsIMP(&CreateRows), false, true,
       &gCreateRows, kColumnDetails},
      {"NSSavePanel", "_shouldShowExtension:", "C@:@", AsIMP(&ShouldShowExtension<&gSaveShouldShowExtension>), false,
       true, &gSaveShouldShowExtension},
      {"NSOpenPanel", "_shouldShowExtension:", "C@:@", AsIMP(&ShouldShowExtension<&gOpenShouldShowExtension>), false,
       true, &gOpenShouldShowExtension},
      {"NSPageLayout", "runModalWithPrintInfo:", "q@:@", AsIMP(&PageLayoutRunModal), false, true,
       &gPageLayoutRunModal},
  };
  return shims;
}

} // namespace Cocoa::Shims
