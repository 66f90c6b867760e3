// The search field's menu: every change copies the template's items into a
// new menu and installs that, never editing the template in place.
#include "appkit/controls/NSSearchField.h"

#include <algorithm>
#include <array>

#include "appkit/NSMenu.h"
#include "appkit/NSMenuItem.h"
#include "foundation/NSArray.h"

namespace Cocoa {

namespace {

// The kit finds the parts of the recent-searches section by these tags.
constexpr int64_t RecentsTitleTag = 1000;
constexpr int64_t RecentsPlaceTag = 1001;
constexpr int64_t ClearRecentsTag = 1002;
constexpr int64_t NoRecentsTag = 1003;
constexpr std::array SectionTags{RecentsTitleTag, RecentsPlaceTag, ClearRecentsTag, NoRecentsTag};

bool IsSectionTag(int64_t tag) { return std::find(SectionTags.begin(), SectionTags.end(), tag) != SectionTags.end(); }

fw::Ref<NSMenuItem> NewTaggedItem(const std::string& title, int64_t tag) {
  auto item = fw::New<NSMenuItem>(
      Cocoa::Send<id>(NSObject::Allocate("NSMenuItem"), "initWithTitle:action:keyEquivalent:", title, SEL{nullptr}, ""),
      true);
  item->SetTag(tag);
  return item;
}

// A copy the new template will hold; this side's reference goes with the wrapper.
fw::Ref<NSMenuItem> CopyOf(const fw::Ref<NSMenuItem>& item) { return WrapOwned<NSMenuItem>(item->Copy_()); }

} // namespace

id NSSearchField::MenuTemplateOf(id field) {
  // The field lacks the getter on this kit; its cell has it. An object value
  // may have put another kind of control in the field's place.
  return SendIfResponds<id>(SendIfResponds<id>(field, "cell"), "searchMenuTemplate");
}

std::vector<fw::Ref<NSMenuItem>> NSSearchField::ItemsOf(id menuTemplate) {
  std::vector<fw::Ref<NSMenuItem>> items;
  id enumerator = Cocoa::Send<id>(Cocoa::Send<id>(menuTemplate, "itemArray"), "objectEnumerator");
  while (id item = Cocoa::Send<id>(enumerator, "nextObject")) items.push_back(WrapBorrowed<NSMenuItem>(item));
  return items;
}

std::vector<fw::Ref<NSMenuItem>> NSSearchField::TemplateItems() const { return ItemsOf(MenuTemplate()); }

void NSSearchField::ForgetMenuTarget(id field, id target) noexcept {
  try {
    for (const auto& item : ItemsOf(MenuTemplateOf(field)))
      if (item->Target() == target) item->SetTarget(nullptr);
  } catch (...) {
    // A field that cannot be asked keeps what it has.
  }
}

void NSSearchField::SetMenu(const std::vector<fw::Ref<NSMenuItem>>& items) {
  auto menu = fw::New<NSMenu>();
  for (const auto& item : items) Cocoa::Send<void>(menu->Id(), "addItem:", item);
  Send<void>("setSearchMenuTemplate:", menu);
  if (Id() && std::find(mCommandFields.begin(), mCommandFields.end(), Id()) == mCommandFields.end())
    mCommandFields.push_back(Send<id>("retain"));
}

std::vector<fw::Ref<NSMenuItem>> NSSearchField::MakeRecentSearchesMenuItems() {
  auto closingSeparator = NSMenuItem::CreateSeparatorItem();
  closingSeparator->SetTag(ClearRecentsTag);
  return {NewTaggedItem(RecentSearchesLocalizedText(""), RecentsTitleTag),
          NewTaggedItem("Item", RecentsPlaceTag),
          NewTaggedItem(NoRecentSearchesLocalizedText(""), NoRecentsTag),
          NSMenuItem::CreateSeparatorItem(),
          NewTaggedItem(ClearSearchesLocalizedText(""), ClearRecentsTag),
          closingSeparator};
}

std::vector<fw::Ref<NSMenuItem>> NSSearchField::CopiedTemplateItems() const {
  std::vector<fw::Ref<NSMenuItem>> copies;
  for (const auto& item : TemplateItems()) copies.push_back(CopyOf(item));
  return copies;
}

void NSSearchField::AddMenuItem(const std::string& title) {
  auto items = CopiedTemplateItems();
  auto command = fw::New<NSMenuItem>(title, "menuAction:", "");
  command->SetTarget(GetDelegate());
  items.push_back(command);
  SetMenu(items);
}

void NSSearchField::AddMenuSeparator() {
  auto items = CopiedTemplateItems();
  items.push_back(NSMenuItem::CreateSeparatorItem());
  SetMenu(items);
}

bool NSSearchField::ShowRecentSearches() const {
  const auto items = TemplateItems();
  return std::any_of(items.begin(), items.end(), [](const auto& item) { return IsSectionTag(item->Tag()); });
}

void NSSearchField::SetShowRecentSearches(bool value) {
  std::vector<fw::Ref<NSMenuItem>> items;
  if (value) items = MakeRecentSearchesMenuItems();
  for (const auto& item : TemplateItems())
    if (!IsSectionTag(item->Tag())) items.push_back(CopyOf(item));
  SetMenu(items);
}

bool NSSearchField::ShowMenu() const { return MenuTemplate() != nullptr; }

void NSSearchField::SetShowMenu(bool value) {
  if (!Id()) return;
  if (!value) Send<void>("setSearchMenuTemplate:", id{nullptr});
  else if (!MenuTemplate()) SetMenu({});
}

std::string NSSearchField::RecentsAutosaveName() const { return Send<std::string>("recentsAutosaveName"); }

void NSSearchField::SetRecentsAutosaveName(const std::string& name) {
  // GNUstep would keep the searches under the empty key, which its defaults refuse at every change.
  if (name.empty()) return Send<void>("setRecentsAutosaveName:", id{nullptr});
  Send<void>("setRecentsAutosaveName:", name);
}

std::vector<std::string> NSSearchField::RecentSearches() const {
  return NSArray::StringsOf(Send<id>("recentSearches"));
}

void NSSearchField::SetRecentSearches(const std::vector<std::string>& searches) {
  if (!Id()) return;
  Send<void>("setRecentSearches:", fw::New<NSArray>(searches));
}

} // namespace Cocoa
