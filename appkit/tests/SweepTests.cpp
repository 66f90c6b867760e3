// Every AppKit member that takes an object, called with Nil, and every index,
// count or range called with -1 and a number past 32 bits, on real native
// objects. A member the header says sends Nil on is listed so.
#include "appkit/AppKitWrappers.h"
#include "appkit/NSLayoutManager.h"
#include "appkit/NSMenu.h"
#include "appkit/NSMenuItem.h"
#include "appkit/NSMutableAttributedString.h"
#include "appkit/NSTextContainer.h"
#include "appkit/NSTextList.h"
#include "appkit/NSTextStorage.h"
#include "bridge/testing/PooledTest.h"
#include "bridge/testing/Sweep.h"
#include "foundation/NSArray.h"
#include "foundation/NSString.h"

namespace Cocoa {
namespace {

using Sweep::Expect;

class AppKitSweepTest : public PooledTest {
protected:
  void SetUp() override {
    PooledTest::SetUp();
    RegisterAppKitWrappers();
  }
};

TEST_F(AppKitSweepTest, Menus) {
  auto menu = fw::New<NSMenu>("Sweep");
  auto first = menu->Append("First", "", "");
  auto item = fw::New<NSMenuItem>("Second", 2);
  menu->Append(item);
  ASSERT_EQ(2, menu->Count());
  auto unchanged = [&] { EXPECT_EQ(2, menu->Count()); };
  Sweep::Table table;
  table.Row("NSMenu(menu item)", Expect::NilObject, [] { NSMenu(fw::Ref<fw::MenuItem>()); })
      .Row("NSMenu::Append", Expect::NilObject, [&] { menu->Append(fw::Ref<NSMenuItem>()); })
      .Row("NSMenu::Insert", Expect::SendsNilOn,
           [&] {
             menu->Insert(fw::Ref<NSMenuItem>(), 0);
             unchanged();
           })
      .Index("NSMenu::Insert index", Expect::Raises,
             [&](int64_t index) {
               auto extra = fw::New<NSMenuItem>("Extra", 3);
               try {
                 menu->Insert(extra, index);
               } catch (...) {
                 unchanged();
                 throw;
               }
             })
      .Index("NSMenu::Insert(title) index", Expect::Raises,
             [&](int64_t index) {
               try {
                 menu->Insert("Extra", index, "", "");
               } catch (...) {
                 unchanged();
                 throw;
               }
             })
      .Index("NSMenu::Remove index", Expect::Raises,
             [&](int64_t index) {
               try {
                 menu->Remove(index);
               } catch (...) {
                 unchanged();
                 throw;
               }
             })
      .Row("NSMenu::Remove(item)", Expect::SendsNilOn,
           [&] {
             menu->Remove(fw::Ref<NSMenuItem>());
             unchanged();
           })
      .Row("NSMenu::SetSubmenu submenu", Expect::SendsNilOn,
           [&] {
             menu->SetSubmenu(nullptr, item);
             EXPECT_EQ(nullptr, item->Submenu());
           })
      .Row("NSMenu::SetSubmenu item", Expect::SendsNilOn, [&] { menu->SetSubmenu(fw::New<NSMenu>("Sub"), nullptr); })
      .Index("NSMenu::Item", Expect::Raises, [&](int64_t index) { menu->Item(index); })
      .Row("NSMenu::IndexOf", Expect::AnswersDefault, [&] { EXPECT_EQ(-1, menu->IndexOf(nullptr)); })
      .Row("NSMenu::IndexOfItemWithSubmenu", Expect::AnswersDefault,
           [&] { EXPECT_EQ(-1, menu->IndexOfItemWithSubmenu(nullptr)); })
      .Index("NSMenu::PerformActionForItemAtIndex", Expect::Raises,
             [&](int64_t index) { menu->PerformActionForItemAtIndex(index); })
      .Row("NSMenu::PerformKeyEquivalent", Expect::SendsNilOn,
           [&] { EXPECT_FALSE(menu->PerformKeyEquivalent(nullptr)); })
      .Row("NSMenu::SetSupermenu", Expect::SendsNilOn,
           [&] {
             menu->SetSupermenu(nullptr);
             EXPECT_EQ(nullptr, menu->Supermenu());
           })
      .Row("NSMenu::SetFont", Expect::NilObject, [&] { menu->SetFont(nullptr); })
      .Row("NSMenuItem(menu item)", Expect::NilObject, [] { NSMenuItem(fw::Ref<fw::MenuItem>()); })
      .Row("NSMenuItem::CreateFromMenuItem", Expect::AnswersDefault,
           [] { EXPECT_EQ(nullptr, NSMenuItem::CreateFromMenuItem(nullptr)); })
      .Row("NSMenuItem::SetImage", Expect::AnswersDefault, [&] { first->SetImage(nullptr); })
      .Row("NSMenuItem::SetMixedStateImage", Expect::NilObject, [&] { first->SetMixedStateImage(nullptr); })
      .Row("NSMenuItem::SetOffStateImage", Expect::NilObject, [&] { first->SetOffStateImage(nullptr); })
      .Row("NSMenuItem::SetOnStateImage", Expect::NilObject, [&] { first->SetOnStateImage(nullptr); })
      .Row("NSMenuItem::SetSubmenu", Expect::NilObject, [&] { first->SetSubmenu(nullptr); })
      .Index("NSMenuItem::SetIndentationLevel", Expect::AnswersDefault,
             [&](int64_t level) { first->SetIndentationLevel(level); });
  table.Run();
  unchanged();
}

TEST_F(AppKitSweepTest, Text) {
  auto text = fw::New<NSMutableAttributedString>();
  text->AppendAttributedString(fw::New<NSAttributedString>("Sweep text"));
  ASSERT_EQ(10u, text->Length());
  auto same = [&] { EXPECT_EQ("Sweep text", text->StringValue()); };
  NSRange effective;
  Sweep::Table table;
  table.Row("NSAttributedString(CFAttributedString)", Expect::NilObject,
            [] { NSAttributedString(fw::Ref<CoreFoundation::CFAttributedString>()); })
      .Row("NSAttributedString(other)", Expect::SendsNilOn,
           [] { EXPECT_EQ(0u, NSAttributedString(fw::Ref<NSAttributedString>()).Length()); })
      .Row("NSAttributedString(text, attributes)", Expect::NilObject,
           [] { NSAttributedString("x", fw::Ref<NSDictionary>()); })
      .Row("NSAttributedString::CreateFromAttachment", Expect::SendsNilOn,
           [] { NSAttributedString::CreateFromAttachment(nullptr); })
      .Row("NSAttributedString::IsEqual", Expect::SendsNilOn, [&] { EXPECT_FALSE(text->IsEqual(nullptr)); })
      .Row("NSAttributedString::Operator_Add", Expect::NilObject, [&] { text->Operator_Add(nullptr); })
      .Index("NSAttributedString::AttributeAtIndex", Expect::Raises, Expect::OutOfBounds,
             [&](int64_t index) { text->AttributeAtIndex("NSFont", index, effective); })
      .Index("NSAttributedString::AttributedSubstringFromRange location", Expect::Raises,
             [&](int64_t location) { text->AttributedSubstringFromRange({location, 1}); })
      .Index("NSAttributedString::AttributedSubstringFromRange length", Expect::Raises,
             [&](int64_t length) { text->AttributedSubstringFromRange({1, length}); })
      .Index("NSAttributedString::Substring", Expect::Raises,
             [&](int64_t length) { text->Substring({0, length}); })
      // The 32-bit positions: -1 arrives as their largest value.
      .Row("NSAttributedString::StringAttributes(-1)", Expect::Raises,
           [&] { text->StringAttributes(uint32_t(Sweep::kMinusOne), effective); })
      .Index("NSAttributedString::AttributesAtIndex_LongestEffectiveRange", Expect::Raises, Expect::OutOfBounds,
             [&](int64_t index) { text->AttributesAtIndex_LongestEffectiveRange(index, effective, {0, 10}); })
      .Index("NSAttributedString::AttributesAtIndex_LongestEffectiveRange limit", Expect::Raises,
             [&](int64_t length) { text->AttributesAtIndex_LongestEffectiveRange(0, effective, {0, length}); })
      .Index("NSAttributedString::FontAttributes", Expect::Raises,
             [&](int64_t length) { text->FontAttributes({0, length}); })
      .Index("NSAttributedString::RulerAttributes", Expect::Raises,
             [&](int64_t length) { text->RulerAttributes({0, length}); })
      .Row("NSAttributedString::GetURL(-1)", Expect::AnswersDefault,
           [&] { EXPECT_EQ(nullptr, text->GetURL(uint32_t(Sweep::kMinusOne), effective)); })
      .Row("NSAttributedString::DoubleClickRange(-1)", Expect::Raises,
           [&] { text->DoubleClickRange(uint32_t(Sweep::kMinusOne)); })
      .Row("NSAttributedString::NextWord(-1)", Expect::Raises,
           [&] { text->NextWord(uint32_t(Sweep::kMinusOne), true); })
      .Index("NSAttributedString::PreviousLineBreak", Expect::Raises,
             [&](int64_t length) { text->PreviousLineBreak(0, {0, length}); })
      .Row("NSAttributedString::BlockRange", Expect::SendsNilOn, [&] { text->BlockRange(nullptr, 0); })
      .Row("NSAttributedString::TableRange", Expect::SendsNilOn, [&] { text->TableRange(nullptr, 0); })
      .Row("NSAttributedString::ListIndex", Expect::SendsNilOn, [&] { text->ListIndex(nullptr, 0); })
      .Index("NSAttributedString::RTF range", Expect::Raises,
             [&](int64_t length) { text->RTF({0, length}, nullptr); })
      .Row("NSAttributedString::RTF attributes", Expect::SendsNilOn,
           [&] { EXPECT_NE(nullptr, text->RTF({0, 10}, nullptr)); })
      .Row("NSMutableAttributedString::AppendAttributedString", Expect::NilObject,
           [&] { text->AppendAttributedString(nullptr); })
      .Row("NSMutableAttributedString::InsertAttributedString", Expect::NilObject,
           [&] { text->InsertAttributedString(nullptr, 0); })
      .Index("NSMutableAttributedString::InsertAttributedString index", Expect::Raises,
             [&](int64_t index) { text->InsertAttributedString(fw::New<NSAttributedString>("x"), index); })
      .Index("NSMutableAttributedString::DeleteCharactersInRange", Expect::Raises,
             [&](int64_t length) { text->DeleteCharactersInRange({1, length}); })
      .Index("NSMutableAttributedString::AddAttribute", Expect::Raises,
             [&](int64_t length) { text->AddAttribute("NSToolTip", fw::Variant(std::string("tip")), {0, length}); })
      .Index("NSMutableAttributedString::RemoveAttribute", Expect::Raises,
             [&](int64_t length) { text->RemoveAttribute("NSToolTipAttributeName", {0, length}); })
      .Index("NSMutableAttributedString::FixAttributes", Expect::Raises,
             [&](int64_t length) { text->FixAttributes({0, length}); })
      .Row("NSMutableAttributedString::ReplaceCharactersInRange(attributed)", Expect::NilObject,
           [&] { text->ReplaceCharactersInRange({0, 1}, fw::Ref<NSAttributedString>()); })
      .Row("NSMutableAttributedString::ReplaceCharactersInRange(string)", Expect::NilObject,
           [&] { text->ReplaceCharactersInRange({0, 1}, fw::Ref<NSString>()); })
      .Index("NSMutableAttributedString::ReplaceCharactersInRange range", Expect::Raises,
             [&](int64_t length) { text->ReplaceCharactersInRange({0, length}, fw::New<NSAttributedString>("x")); })
      .Row("NSMutableAttributedString::SetAttributedString", Expect::NilObject,
           [&] { text->SetAttributedString(nullptr); })
      .Row("NSMutableAttributedString::SetAttributes", Expect::NilObject,
           [&] { text->SetAttributes(nullptr, {0, 1}); })
      .Index("NSMutableAttributedString::Superscript", Expect::Raises,
             [&](int64_t length) { text->Superscript({0, length}); })
      .Index("NSMutableAttributedString::Subscript", Expect::Raises,
             [&](int64_t length) { text->Subscript({0, length}); })
      .Index("NSMutableAttributedString::Unscript", Expect::Raises,
             [&](int64_t length) { text->Unscript({0, length}); });
  table.Run();
  same();
}

TEST_F(AppKitSweepTest, TextSystem) {
  auto manager = fw::New<NSLayoutManager>();
  auto container = fw::New<NSTextContainer>(NSSize{100, 100});
  manager->AddTextContainer(container);
  auto storage = WrapOwned<NSTextStorage>(Send<id>(Send<id>(NSClassFromString("NSTextStorage"), "alloc"), "init"));
  auto list = fw::New<NSTextList>("{decimal}", 0u);
  auto one = [&] { EXPECT_EQ(1u, manager->TextContainers()->Count()); };
  Sweep::Table table;
  table.Row("NSLayoutManager::AddTextContainer", Expect::NilObject, [&] { manager->AddTextContainer(nullptr); })
      .Row("NSLayoutManager::InsertTextContainer", Expect::NilObject,
           [&] { manager->InsertTextContainer(nullptr, 0); })
      .Index("NSLayoutManager::InsertTextContainer index", Expect::Raises,
             [&](int64_t index) {
               try {
                 manager->InsertTextContainer(fw::New<NSTextContainer>(NSSize{10, 10}), index);
               } catch (...) {
                 one();
                 throw;
               }
             })
      .Index("NSLayoutManager::RemoveTextContainer", Expect::Raises,
             [&](int64_t index) {
               try {
                 manager->RemoveTextContainer(index);
               } catch (...) {
                 one();
                 throw;
               }
             })
      .Row("NSLayoutManager::ReplaceTextStorage", Expect::NilObject, [&] { manager->ReplaceTextStorage(nullptr); })
      .Row("NSTextContainer::ReplaceLayoutManager", Expect::SendsNilOn,
           [&] {
             auto other = fw::New<NSTextContainer>(NSSize{10, 10});
             other->ReplaceLayoutManager(nullptr);
             EXPECT_EQ(nullptr, other->LayoutManager());
           })
      .Row("NSTextContainer::SetLayoutManager", Expect::SendsNilOn,
           [&] {
             auto other = fw::New<NSTextContainer>(NSSize{10, 10});
             other->SetLayoutManager(nullptr);
             EXPECT_EQ(nullptr, other->LayoutManager());
           })
      .Row("NSTextContainer::SetTextView", Expect::NilObject, [&] { container->SetTextView(nullptr); })
      .Row("NSTextStorage::AddLayoutManager", Expect::NilObject, [&] { storage->AddLayoutManager(nullptr); })
      .Row("NSTextStorage::RemoveLayoutManager", Expect::NilObject, [&] { storage->RemoveLayoutManager(nullptr); })
      .Index("NSTextStorage::EnsureAttributesAreFixedInRange", Expect::AnswersDefault,
             [&](int64_t length) { storage->EnsureAttributesAreFixedInRange({0, length}); })
      .Index("NSTextList::Marker", Expect::AnswersDefault, Expect::OutOfBounds,
             [&](int64_t number) { EXPECT_EQ("-1", list->Marker(number)); })
      .Index("NSTextList::SetStartingItemNumber", Expect::AnswersDefault, [&](int64_t number) {
        list->SetStartingItemNumber(number);
        EXPECT_EQ(number, list->StartingItemNumber());
      });
  table.Run();
  one();
}

} // namespace
} // namespace Cocoa
