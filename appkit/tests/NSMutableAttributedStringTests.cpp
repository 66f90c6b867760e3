/*
 * Checks the attribute, range and edit-grouping rules of NSMutableAttributedString. The attribute
 * tests build short texts, change them through the wrapper and read the result back from the
 * string with FontAt, FontRuns or AttributeAtIndex, so a change is judged by what the string now
 * holds and not just by the returned bool. The grouping tests at the end look at calls instead:
 * one puts a RecordingDouble under the wrapper and compares the messages in order, the other
 * subclasses the wrapper and records its virtual calls. Each test makes its own strings, so no
 * text carries over.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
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

// Starts from an empty string, where {0, 0} is the only range that fits, so the replacement is a
// plain insertion and the text carries no font.
fw::Ref<NSMutableAttributedString> TextOf(const std::string& text) {
  auto string = fw::New<NSMutableAttributedString>();
  string->ReplaceCharactersInRange({0, 0}, fw::New<NSString>(text));
  return string;
}

// The effective range is dropped because callers want just the font. Where the index has none the
// result is null, which the removal test relies on.
fw::Ref<NSFont> FontAt(const NSAttributedString& text, int64_t index) {
  NSRange range;
  return text.AttributeAtIndex("NSFontAttributeName", index, range).ObjectValue<NSFont>();
}

// The first character's font decides the font of the whole range.
TEST_F(NSMutableAttributedStringTest, BoldGivesTheRangeTheBoldFormOfItsFirstFont) {
  auto text = TextOf("AAAABBBB");
  text->AddAttribute("NSFontAttributeName", TextFont(12), {0, 4});
  text->AddAttribute("NSFontAttributeName", TextFont(18), {4, 4});
  // The value passed is false and the range still turns bold: for this name the call itself is the
  // request, not its value.
  EXPECT_TRUE(text->AddAttribute("QUENBLAT_bold", false, {0, 8}));
  auto first = FontAt(*text, 0);
  auto last = FontAt(*text, 7);
  ASSERT_TRUE(IsValid(first));
  EXPECT_TRUE(IsBold(first));
  EXPECT_DOUBLE_EQ(first->PointSize(), 12);
  // Index 7 lay in the 18-point run. Sharing the native font of index 0 shows that the range got
  // one 12-point bold font, not a bold form of each run.
  EXPECT_EQ(last->Id(), first->Id());
}

TEST_F(NSMutableAttributedStringTest, PseudoAttributesWithoutAFontAddNothing) {
  auto text = TextOf("plain");
  EXPECT_FALSE(text->AddAttribute("quenblat_Italic", true, {0, 0}));
  NSRange range;
  EXPECT_EQ(text->StringAttributes(0, range)->Count(), 0);
  // With no attributes at all, the effective range is the whole text, 0 to 5.
  EXPECT_EQ(range, (NSRange{0, 5}));
  EXPECT_FALSE(fw::New<NSMutableAttributedString>(static_cast<id>(nullptr), false)->AddAttribute("quenblat_Bold", true, {}));
}

// Attribute calls widen a range of length 0 to the whole text whatever its location: {3, 0} on the
// six characters of "Spells" sets the font on {0, 6}, and {2, 0} removes it everywhere.
TEST_F(NSMutableAttributedStringTest, EmptyRangesStandForTheWholeString) {
  auto text = TextOf("Spells");
  EXPECT_TRUE(text->AddAttribute("NSFontAttributeName", TextFont(12), {3, 0}));
  NSRange range;
  text->AttributeAtIndex("NSFontAttributeName", 0, range);
  EXPECT_EQ(range, (NSRange{0, 6}));
  EXPECT_TRUE(text->RemoveAttribute("NSFontAttributeName", {2, 0}));
  EXPECT_EQ(FontAt(*text, 4), nullptr);
  // Deleting characters does not widen the range. Treating {2, 0} as the whole text here would
  // empty the string.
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
  // The attribute was set on 0 to 2 and is removed from 0 and 1, so index 1 loses it and index 2
  // keeps it.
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
  // These two checks are the precondition of the test: if either name resolved to a value, the
  // rest would no longer exercise names that are their own keys.
  ASSERT_EQ(StringConstant(vertical), "");
  ASSERT_EQ(StringConstant(invented), "");
  auto text = TextOf("Spells");
  EXPECT_TRUE(text->AddAttribute(vertical, int64_t(1), {}));
  EXPECT_TRUE(text->AddAttribute(invented, fw::Variant(std::string("Evocation")), {0, 3}));
  NSRange range;
  EXPECT_EQ(text->StringAttributes(0, range)->Count(), 2);
  EXPECT_TRUE(text->AttributeAtIndex("", 0, range).IsNil());
  // Index 4 lies outside the {0, 3} of the other name, so just the whole-string attribute can
  // answer here.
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
  // The sum comes back through a reference that has to be cast, so the cast checks the run-time
  // type.
  ASSERT_TRUE(std::dynamic_pointer_cast<NSMutableAttributedString>(sum));
  EXPECT_EQ(sum->StringValue(), "Spellbook");
  // "Spell" takes indexes 0 to 4, so index 6 is the first "o" of "book": the right operand's font
  // moved along with its text.
  EXPECT_TRUE(IsValid(FontAt(*sum, 6)));
  EXPECT_EQ(left->StringValue(), "Spell");
  EXPECT_EQ(right->StringValue(), "book");
  EXPECT_FALSE(std::dynamic_pointer_cast<NSMutableAttributedString>(sum)->IsEditing());
  EXPECT_THROW(left->Operator_Add(nullptr), fw::NilObjectException);
}

// What reaches the native object, seen by a run-time class that notes its messages.
// The runs of the font attribute: where each starts, and its font's size.
std::vector<std::pair<uint64_t, double>> FontRuns(const NSAttributedString& text) {
  std::vector<std::pair<uint64_t, double>> runs;
  // Each step jumps to the end of the run just read, so the loop ends only if every run reaches
  // past the index it was asked for.
  for (uint64_t index = 0; index < text.Length();) {
    NSRange run;
    auto font = text.AttributeAtIndex("NSFontAttributeName", index, run).ObjectValue<NSFont>();
    // A run without a font is listed with size 0, which keeps it visible in the comparison instead
    // of leaving a gap.
    runs.emplace_back(run.location, IsValid(font) ? font->PointSize() : 0);
    index = run.location + run.length;
  }
  return runs;
}

// GNUstep read the string it was handed while changing it: handed itself, it
// raised half-way and left attribute runs past its text.
TEST_F(NSMutableAttributedStringTest, TheStringItselfIsTakenAsItStoodBeforeTheChange) {
  using Runs = std::vector<std::pair<uint64_t, double>>;
  struct Case {
    const char* label;
    std::function<void(NSMutableAttributedString&, const fw::Ref<NSAttributedString>&)> change;
    std::string text;
    Runs runs;
  };
  // Expected runs follow from the text as it stood before the change. Replacing {1, 2} keeps one
  // A, adds AAAABBBB and leaves ABBBB: five A from 0, four B from 5, one A at 9 and B from 10.
  // Neighbouring stretches of the same font count as one run.
  const Case cases[] = {
      {"append", [](auto& text, auto& itself) { text.AppendAttributedString(itself); }, "AAAABBBBAAAABBBB",
       {{0, 12}, {4, 18}, {8, 12}, {12, 18}}},
      {"insert at 2", [](auto& text, auto& itself) { text.InsertAttributedString(itself, 2); }, "AAAAAABBBBAABBBB",
       {{0, 12}, {6, 18}, {10, 12}, {12, 18}}},
      {"replace 1…3",
       [](auto& text, auto& itself) { text.ReplaceCharactersInRange({1, 2}, itself); }, "AAAAABBBBABBBB",
       {{0, 12}, {5, 18}, {9, 12}, {10, 18}}},
      {"set", [](auto& text, auto& itself) { text.SetAttributedString(itself); }, "AAAABBBB", {{0, 12}, {4, 18}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    // Every case changes its text, so each starts from a fresh one with 12 points on the A half
    // and 18 on the B half.
    auto text = TextOf("AAAABBBB");
    text->AddAttribute("NSFontAttributeName", TextFont(12), {0, 4});
    text->AddAttribute("NSFontAttributeName", TextFont(18), {4, 4});
    // Another wrapper of the same native string is the string itself too.
    c.change(*text, fw::New<NSAttributedString>(text->Id(), false));
    EXPECT_EQ(text->StringValue(), c.text);
    EXPECT_EQ(FontRuns(*text), c.runs);
  }
  // Another string of the same text is added as before.
  auto text = TextOf("AB");
  text->AppendAttributedString(TextOf("AB"));
  EXPECT_EQ(text->StringValue(), "ABAB");
}

TEST_F(NSMutableAttributedStringTest, ScriptsGroupTheirEditsOnce) {
  // Objective-C type encoding: returns void, takes the receiver and selector, then an NSRange by
  // value as two unsigned 64-bit integers.
  const char* range = "v@:{_NSRange=QQ}";
  RecordingDouble spy("LorewrightRecordingMutableText", {{"beginEditing", "v@:"},
                                                        {"endEditing", "v@:"},
                                                        {"subscriptRange:", range},
                                                        {"fixAttributesInRange:", range}});
  NSMutableAttributedString text(spy.NewInstance(), true);
  text.Subscript({0, 3});
  EXPECT_EQ(spy.Sent(), (std::vector<std::string>{"beginEditing", "subscriptRange:", "fixAttributesInRange:",
                                                  "endEditing"}));
  // Empties the log, so the second comparison covers only the messages sent from here on.
  spy.Clear();
  text.BeginEditing();
  text.BeginEditing();
  EXPECT_TRUE(text.IsEditing());
  text.Subscript({0, 3});
  text.EndEditing();
  // One EndEditing after two BeginEditing calls is enough to leave the editing state, so nested
  // calls are not counted.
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
    // Both overrides note the call and then pass it to the base class; without that the base's own
    // work would be skipped.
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
  // One begin for each of the two script calls; replacing the characters opens no group through
  // this member.
  EXPECT_EQ(text.begins, 2);
  // Superscript passes on {1, 1}, the "2" of "H2O", as given, while the empty range of Unscript
  // has already become {0, 3} when FixAttributes gets it.
  EXPECT_EQ(text.fixed, (std::vector<NSRange>{{1, 1}, {0, 3}}));
  EXPECT_FALSE(text.IsEditing());
}

} // namespace
} // namespace Cocoa
