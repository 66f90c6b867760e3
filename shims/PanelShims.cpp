// GNUstep's open panel and a typed path; the page layout panel's title.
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
// GNUstep's page layout panel has no window title: a window manager shows
// "Unnamed Window". It gets one that says what it asks for.

#include <filesystem>
#include <string>
#include <system_error>

#include "bridge/ClassLookup.h"
#include "bridge/Messaging.h"
#include "framework/Text.h"
#include "shims/ShimObjects.h"
#include "shims/ShimTables.h"

namespace Cocoa::Shims {

namespace {

IMP gOpenTextDidChange = nullptr, gOpenOK = nullptr, gPageLayoutRunModal = nullptr;

// The first of the view and its descendants that is of the class.
id FirstViewOfClass(id view, Class cls) {
  if (!view) return nullptr;
  if (Send<bool>(view, "isKindOfClass:", cls)) return view;
  id views = Send<id>(view, "subviews");
  for (uint64_t index = 0; index < Send<uint64_t>(views, "count"); ++index)
    if (id found = FirstViewOfClass(Send<id>(views, "objectAtIndex:", index), cls)) return found;
  return nullptr;
}

bool AllowsType(id panel, const std::filesystem::path& file) {
  id types = Send<id>(panel, "allowedFileTypes");
  const auto count = types ? Send<uint64_t>(types, "count") : 0;
  if (count == 0) return true;
  const std::string extension = file.extension().string();
  if (extension.size() < 2) return false;
  for (uint64_t index = 0; index < count; ++index)
    if (fw::Equals(Send<std::string>(Send<id>(types, "objectAtIndex:", index), "description"), extension.substr(1)))
      return true;
  return false;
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
      {"NSPageLayout", "runModalWithPrintInfo:", "q@:@", AsIMP(&PageLayoutRunModal), false, true,
       &gPageLayoutRunModal},
  };
  return shims;
}

} // namespace Cocoa::Shims
