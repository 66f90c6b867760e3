#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "appkit/NSMutableAttributedString.h"
#include "appkit/tests/TextTesting.h"
#include "bridge/testing/RecordingDouble.h"
#include "corefoundation/Frameworks.h"
#include "foundation/NSMutableString.h"
#include "foundation/NSNumber.h"
#include "foundation/NSString.h"
#include "framework/Exceptions.h"

namespace Cocoa {
namespace {

using NSMutableAttributedStringTest = FontTest;

fw::Ref<NSMutableAttributedString> TextOf(const std::string& text) {
  auto string = fw::New<NSMutableAttributedString>();
  string->ReplaceCharactersInRange({0, 0}, fw::New<NSString>(text));
  return string;
}

fw::Ref<NSFont> FontAt(const NSAttributedString& text, int64_t index) {
  NSRange range;
  return text.AttributeAtIndex("NSFontAttributeName", index, range).ObjectValue<NSFont>();
}

// The first character's font decides the font of the whole range.
TEST_F(NSMutableAttributedStringTest, BoldGivesTheRangeTheBoldFormOfItsFirstFont) {
  auto text = TextOf("AAAABBBB");
  text->AddAttribute("NSFontAttributeName", TextFont(12), {0, 4});
  text->AddAttribute("NSFontAttributeName", TextFont(18), {4, 4});
  EXPECT_TRUE(text->AddAttribute("QUENBLAT_bold", false, {0, 8}));
  auto first = FontAt(*text, 0);
  auto last = FontAt(*text, 7);
  ASSERT_TRUE(IsValid(first));
  EXPECT_TRUE(IsBold(first));
  EXPECT_DOUBLE_EQ(first->PointSize(), 12);
  EXPECT_EQ(last->Id(), first->Id());
}

TEST_F(NSMutableAttributedStringTest, PseudoAttributesWithoutAFontAddNothing) {
  auto text = TextOf("plain");
  EXPECT_FALSE(text->AddAttribute("quenblat_Italic", true, {0, 0}));
  NSRange range;
  EXPECT_EQ(text->StringAttributes(0, range)->Count(), 0);
  EXPECT_EQ(range, (NSRange{0, 5}));
  EXPECT_FALSE(fw::New<NSMutableAttributedString>(static_cast<id>(nullptr), false)->AddAttribute("quenblat_Bold", true, {}));
}

TEST_F(NSMutableAttributedStringTest, EmptyRangesStandForTheWholeString) {
  auto text = TextOf("Spells");
  EXPECT_TRUE(text->AddAttribute("NSFontAttributeName", TextFont(12), {3, 0}));
  NSRange range;
  text->AttributeAtIndex("NSFontAttributeName", 0, range);
  EXPECT_EQ(range, (NSRange{0, 6}));
  EXPECT_TRUE(text->RemoveAttribute("NSFontAttributeName", {2, 0}));
  EXPECT_EQ(FontAt(*text, 4), nullptr);
  text->DeleteCharactersInRange({2, 0});
  EXPECT_EQ(text->StringValue(), "Spells");
  EXPECT_EQ(text->MutableString()->StringValue(), "Spells");
}

// A name that is no constant of the kit is its own key, for removing as for adding.
TEST_F(NSMutableAttributedStringTest, AttributesOfOwnNamesAreRemovedByTheirName) {
  auto text = TextOf("Spells");
  EXPECT_TRUE(text->AddAttribute("LorewrightSchool", fw::Variant(std::string("Evocation")), {0, 3}));
  EXPECT_TRUE(text->AddAttribute("NSToolTipAttributeName", fw::Variant(std::string("tip")), {}));
  NSRange range;
  ASSERT_FALSE(text->AttributeAtIndex("LorewrightSchool", 1, range).IsNil());
  EXPECT_TRUE(text->RemoveAttribute("LorewrightSchool", {0, 2}));
  EXPECT_TRUE(text->AttributeAtIndex("LorewrightSchool", 1, range).IsNil());
  EXPECT_FALSE(text->AttributeAtIndex("LorewrightSchool", 2, range).IsNil());
  EXPECT_TRUE(text->RemoveAttribute("NSToolTipAttributeName", {}));
  EXPECT_TRUE(text->AttributeAtIndex("NSToolTipAttributeName", 4, range).IsNil());
}

// GNUstep exports neither constant: each name is its own key, so the two
// values stay apart, nothing is stored under "", and each goes by its name.
TEST_F(NSMutableAttributedStringTest, UnexportedConstantNamesAreTheirOwnKeys) {
  const std::string vertical = "NSVerticalGlyphFormAttributeName", invented = "NSLorewrightSchoolAttributeName";
  ASSERT_EQ(StringConstant(vertical), "");
  ASSERT_EQ(StringConstant(invented), "");
  auto text = TextOf("Spells");
  EXPECT_TRUE(text->AddAttribute(vertical, int64_t(1), {}));
  EXPECT_TRUE(text->AddAttribute(invented, fw::Variant(std::string("Evocation")), {0, 3}));
  NSRange range;
  EXPECT_EQ(text->StringAttributes(0, range)->Count(), 2);
  EXPECT_TRUE(text->AttributeAtIndex("", 0, range).IsNil());
  EXPECT_EQ(text->AttributeAtIndex(vertical, 4, range).ObjectValue<NSNumber>()->Int64Value(), 1);
  EXPECT_EQ(text->AttributeAtIndex(invented, 0, range).ObjectValue<NSString>()->StringValue(), "Evocation");
  EXPECT_TRUE(text->RemoveAttribute(vertical, {}));
  EXPECT_TRUE(text->AttributeAtIndex(vertical, 0, range).IsNil());
  EXPECT_EQ(text->AttributeAtIndex(invented, 0, range).ObjectValue<NSString>()->StringValue(), "Evocation");
  EXPECT_TRUE(text->RemoveAttribute(invented, {}));
  EXPECT_EQ(text->StringAttributes(0, range)->Count(), 0);
}

TEST_F(NSMutableAttributedStringTest, SumIsANewMutableStringAndLeavesTheOperands) {
  auto left = fw::New<NSAttributedString>("Spell");
  auto right = fw::New<NSAttributedString>("book", OneAttribute("NSFontAttributeName", TextFont(12)->Id()));
  auto sum = left->Operator_Add(right);
  ASSERT_TRUE(std::dynamic_pointer_cast<NSMutableAttributedString>(sum));
  EXPECT_EQ(sum->StringValue(), "Spellbook");
  EXPECT_TRUE(IsValid(FontAt(*sum, 6)));
  EXPECT_EQ(left->StringValue(), "Spell");
  EXPECT_EQ(right->StringValue(), "book");
  EXPECT_FALSE(std::dynamic_pointer_cast<NSMutableAttributedString>(sum)->IsEditing());
  EXPECT_THROW(left->Operator_Add(nullptr), fw::NilObjectException);
}

// What reaches the native object, seen by a run-time class that notes its messages.
TEST_F(NSMutableAttributedStringTest, ScriptsGroupTheirEditsOnce) {
  const char* range = "v@:{_NSRange=QQ}";
  RecordingDouble spy("LorewrightRecordingMutableText", {{"beginEditing", "v@:"},
                                                        {"endEditing", "v@:"},
                                                        {"subscriptRange:", range},
                                                        {"fixAttributesInRange:", range}});
  NSMutableAttributedString text(spy.NewInstance(), true);
  text.Subscript({0, 3});
  EXPECT_EQ(spy.Sent(), (std::vector<std::string>{"beginEditing", "subscriptRange:", "fixAttributesInRange:",
                                                  "endEditing"}));
  spy.Clear();
  text.BeginEditing();
  text.BeginEditing();
  EXPECT_TRUE(text.IsEditing());
  text.Subscript({0, 3});
  text.EndEditing();
  EXPECT_FALSE(text.IsEditing());
  text.EndEditing();
  EXPECT_EQ(spy.Sent(), (std::vector<std::string>{"beginEditing", "subscriptRange:", "fixAttributesInRange:",
                                                  "endEditing", "endEditing"}));
}

// A subclass's edit members take part in the grouped calls.
TEST_F(NSMutableAttributedStringTest, GroupedCallsGoThroughTheVirtualMembers) {
  class CountingText : public NSMutableAttributedString {
  public:
    using NSMutableAttributedString::NSMutableAttributedString;
    void BeginEditing() override {
      ++begins;
      NSMutableAttributedString::BeginEditing();
    }
    void FixAttributes(NSRange range) override {
      fixed.push_back(range);
      NSMutableAttributedString::FixAttributes(range);
    }
    int begins = 0;
    std::vector<NSRange> fixed;
  };
  CountingText text;
  text.ReplaceCharactersInRange({0, 0}, fw::New<NSString>("H2O"));
  text.Superscript({1, 1});
  text.Unscript({0, 0});
  EXPECT_EQ(text.begins, 2);
  EXPECT_EQ(text.fixed, (std::vector<NSRange>{{1, 1}, {0, 3}}));
  EXPECT_FALSE(text.IsEditing());
}

} // namespace
} // namespace Cocoa
