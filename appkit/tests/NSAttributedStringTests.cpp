/*
 * Exercises the attributed string wrapper against real native objects: who owns them, how
 * attributes are looked up, how links and attachments read back, and whether text really draws.
 * Constructors are checked by retain counts and instance counts, since a leak would not show in
 * the results. Attribute lookups take either the name of an exported constant or a plain key, and
 * report the range over which the value holds. Recording doubles and a lowered system version show
 * when a call must send no message. Drawing is judged by counting opaque pixels in a small image.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <typeinfo>
#include <vector>

#include "appkit/NSAttributedString.h"
#include "appkit/NSBitmapImageRep.h"
#include "appkit/NSColor.h"
#include "appkit/NSImage.h"
#include "appkit/NSFileWrapper.h"
#include "appkit/NSMutableAttributedString.h"
#include "appkit/NSParagraphStyle.h"
#include "appkit/NSTextAttachment.h"
#include "appkit/tests/TextTesting.h"
#include "bridge/NativeException.h"
#include "bridge/NativeString.h"
#include "bridge/testing/InstanceCount.h"
#include "bridge/testing/RecordingDouble.h"
#include "bridge/testing/ScopedSystemVersion.h"
#include "corefoundation/CFAttributedString.h"
#include "corefoundation/CFDictionary.h"
#include "foundation/NSData.h"
#include "framework/Exceptions.h"

namespace Cocoa {
namespace {

using NSAttributedStringTest = FontTest;

TEST_F(NSAttributedStringTest, ValueConstructorsOwnTheirNativeString) {
  auto font = TextFont(12);
  auto styled = fw::New<NSAttributedString>("Feats", OneAttribute("NSFontAttributeName", font->Id()));
  // The wrapper holds the sole reference to the new native object. A count of two would mean that
  // the constructor retained what it already owned, and the object would then outlive its wrapper.
  EXPECT_EQ(RetainCount(styled->Id()), 1u);
  EXPECT_EQ(styled->StringValue(), "Feats");
  EXPECT_EQ(styled->Length(), 5u);
  NSRange range;
  // Index 2 lies inside the run, yet the range reported is that of the whole run, 0 to 5. The font
  // must come back as the same native object, not an equal one.
  EXPECT_EQ(styled->AttributeAtIndex("NSFontAttributeName", 2, range).ObjectValue<NSFont>()->Id(), font->Id());
  EXPECT_EQ(range, (NSRange{0, 5}));

  NSAttributedString copy(styled);
  NSAttributedString plain("Feats");
  // The copy is a native object of its own with equal contents, so the pointers differ while the
  // comparison holds. The plain string has the same text but no font, and that is enough to make
  // it unequal.
  EXPECT_NE(copy.Id(), styled->Id());
  EXPECT_TRUE(copy.IsEqual(styled));
  EXPECT_FALSE(plain.IsEqual(styled));
  EXPECT_FALSE(plain.IsEqual(nullptr));
  // Sent as nil, which GNUstep refuses.
  EXPECT_THROW(NSAttributedString(fw::Ref<NSAttributedString>()), NativeException);
}

TEST_F(NSAttributedStringTest, CoreFoundationStringIsTheSameObject) {
  auto cf = fw::New<CoreFoundation::CFAttributedString>("Species", fw::Ref<CoreFoundation::CFDictionary>());
  id object = static_cast<id>(const_cast<void*>(cf->Reference()));
  // Taken while the Core Foundation wrapper still holds its reference, so the check below measures
  // just the one the new wrapper adds. That reference keeps the string alive after the first
  // wrapper is reset.
  const uint64_t before = RetainCount(object);
  auto wrapper = fw::New<NSAttributedString>(cf);
  EXPECT_EQ(wrapper->Id(), object);
  EXPECT_EQ(RetainCount(object), before + 1);
  cf.reset();
  EXPECT_EQ(wrapper->StringValue(), "Species");
  EXPECT_THROW(NSAttributedString(fw::Ref<CoreFoundation::CFAttributedString>()), fw::NilObjectException);
}

// A refusal after "alloc" would leak the allocated object.
TEST_F(NSAttributedStringTest, RefusedArgumentsAllocateNothing) {
  // Both counters are set up before the refused calls, so an object allocated and then abandoned
  // by any of them would show as added at the end.
  InstanceCount strings("NSAttributedString");
  InstanceCount attachments("NSTextAttachment");
  const fw::Ref<NSData> noData;
  EXPECT_THROW(NSAttributedString("x", fw::Ref<NSDictionary>()), fw::NilObjectException);
  EXPECT_THROW(NSAttributedString::CreateFromRTF(noData), fw::NilObjectException);
  EXPECT_THROW(NSAttributedString::CreateFromRTFD(noData), fw::NilObjectException);
  // The two nil-data calls differ in the URL, nil here and present in the next. Both must be
  // refused because of the data.
  EXPECT_THROW(NSAttributedString::CreateFromHTML(noData, fw::Ref<NSURL>()), fw::NilObjectException);
  EXPECT_THROW(NSAttributedString::CreateFromHTML(noData, FileURL("/tmp")), fw::NilObjectException);
  EXPECT_THROW(NSTextAttachment(fw::Ref<NSFileWrapper>()), fw::NilObjectException);
  EXPECT_EQ(strings.Added(), 0);
  EXPECT_EQ(attachments.Added(), 0);
}

TEST_F(NSAttributedStringTest, SubstringsOfAWrapperWithoutAString) {
  NSAttributedString text("Spellbook");
  EXPECT_EQ(text.AttributedSubstringFromRange({5, 4})->StringValue(), "book");
  EXPECT_EQ(text.Substring({0, 5})->StringValue(), "Spell");

  // A wrapper around nil separates the two members: one answers a wrapper that is present but not
  // valid, the other answers no wrapper at all.
  auto empty = fw::New<NSAttributedString>(static_cast<id>(nullptr), false);
  auto always = empty->AttributedSubstringFromRange({0, 1});
  ASSERT_TRUE(always);
  EXPECT_FALSE(IsValid(always));
  EXPECT_EQ(empty->Substring({0, 1}), nullptr);

  // The double implements one method. Its type string says that it returns an object and takes the
  // receiver, the selector and a range of two unsigned 64-bit numbers.
  RecordingDouble native("LorewrightRecordingAttributedString",
                         {{"attributedSubstringFromRange:", "@@:{_NSRange=QQ}"}});
  NSAttributedString recorded(native.NewInstance(), true);
  // Below the version this member needs, the answer must come from the wrapper itself. The empty
  // record afterwards shows that the native object was not asked, which a null result alone would
  // not prove.
  ScopedSystemVersion tiger("10.4");
  EXPECT_EQ(recorded.Substring({0, 1}), nullptr);
  EXPECT_TRUE(native.Sent().empty());
}

TEST_F(NSAttributedStringTest, KeyGettersAnswerTheExportedVariables) {
  // Names whose getters must answer null because the platform library exports no such variable. A
  // name that becomes exported has to leave this set, or its check fails.
  const std::set<std::string> notExported = {
      "NSVerticalGlyphFormAttributeName", "NSCategoryDocumentAttribute", "NSFileTypeDocumentAttribute",
      "NSManagerDocumentAttribute", "NSFileTypeDocumentOption", "NSWebArchiveTextDocumentType",
      "NSTextLayoutSectionOrientation", "NSTextLayoutSectionRange", "NSTextLayoutSectionsAttribute",
      "NSUnderlinePatternSolid", "NSUnderlinePatternDot", "NSUnderlinePatternDash", "NSUnderlinePatternDashDot",
      "NSUnderlinePatternDashDotDot", "NSUnderlineStyleNone", "NSUnderlineStyleSingle", "NSUnderlineStyleThick",
      "NSUnderlineStyleDouble"};
  struct Key {
    const char* name;
    void* (*getter)();
  };
  const Key keys[] = {
#define LOREWRIGHT_KEY_ENTRY(name) {#name, &NSAttributedString::name},
      LOREWRIGHT_ATTRIBUTED_STRING_KEYS(LOREWRIGHT_KEY_ENTRY)
#undef LOREWRIGHT_KEY_ENTRY
  };
  // Guards the key list itself: a key lost from it would otherwise just go untested. Adding or
  // removing one means changing this number too.
  EXPECT_EQ(std::size(keys), 91u);
  for (const Key& key : keys) {
    SCOPED_TRACE(key.name);
    void* address = key.getter();
    if (notExported.count(key.name)) {
      EXPECT_EQ(address, nullptr);
    } else {
      ASSERT_NE(address, nullptr);
      // The getter answers the address of the variable that holds the string, not the string, so
      // it is read through once before the comparison.
      EXPECT_EQ(StringFromNative(*static_cast<id*>(address)), StringConstant(key.name));
    }
  }
}

TEST_F(NSAttributedStringTest, AttributeNamesFollowTheConstantRule) {
  auto font = TextFont(12);
  auto style = NSParagraphStyle::Default();
  auto attachment = fw::New<NSTextAttachment>(fw::New<NSFileWrapper>(NSData::CreateWithString("x")));
  NSMutableAttributedString text;
  text.ReplaceCharactersInRange({0, 0}, fw::New<NSString>("Spells"));
  // The six characters of "Spells" are shared out as follows: font on 0 and 1, paragraph style on
  // 2 and 3, attachment on 4, custom text on 5. The indexes in the table below rely on this
  // layout.
  ASSERT_TRUE(text.AddAttribute("NSFontAttributeName", font, {0, 2}));
  ASSERT_TRUE(text.AddAttribute("NSParagraphStyleAttributeName", style, {2, 2}));
  ASSERT_TRUE(text.AddAttribute("NSAttachmentAttributeName", attachment, {4, 1}));
  ASSERT_TRUE(text.AddAttribute("Custom", "lore", {5, 1}));
  // Kept in a variable because the table stores a pointer to its characters, which must stay valid
  // until the loop is done.
  const std::string fontKey = StringConstant("NSFontAttributeName");
  ASSERT_FALSE(fontKey.empty());

  struct Case {
    const char* name;
    int64_t index;
    const std::type_info* wrapper; // nullptr: no value
  };
  const Case cases[] = {
      {"NSFontAttributeName", 0, &typeid(NSFont)},
      {fontKey.c_str(), 1, &typeid(NSFont)},
      {"NSFontAttributeNameX", 0, nullptr},
      // Passes the test, but no constant is spelled so: the name is the key.
      {"nsfontattributename", 0, nullptr},
      {"NSParagraphStyleAttributeName", 2, &typeid(NSParagraphStyle)},
      {"NSAttachmentAttributeName", 4, &typeid(NSObject)},
      {"Custom", 5, &typeid(NSString)},
      {"NSFontAttributeName", 5, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.name) + " at " + std::to_string(c.index));
    NSRange range;
    fw::Ref<fw::Object> value = text.AttributeAtIndex(c.name, c.index, range).ObjectValue();
    if (c.wrapper == nullptr) {
      EXPECT_EQ(value, nullptr);
    } else {
      ASSERT_NE(value, nullptr);
      // Compares the exact dynamic type, so a value wrapped in a base class or a derived class
      // would fail even if its native object were right.
      EXPECT_TRUE(typeid(*value) == *c.wrapper) << typeid(*value).name();
    }
  }
}

TEST_F(NSAttributedStringTest, AttachmentsMakeStringsAndKeepTheirFileWrapper) {
  auto contents = fw::New<NSFileWrapper>(NSData::CreateWithString("Fireball"));
  NSTextAttachment attachment(contents);
  EXPECT_EQ(attachment.FileWrapper()->Id(), contents->Id());
  auto text = NSAttributedString::CreateFromAttachment(fw::New<NSTextAttachment>(contents));
  ASSERT_TRUE(IsValid(text));
  // The attachment stands in the text as a single character, whatever the size of the file it
  // carries.
  EXPECT_EQ(text->Length(), 1u);
  EXPECT_TRUE(text->ContainsAttachments());
  attachment.SetFileWrapper(nullptr);
  EXPECT_EQ(attachment.FileWrapper(), nullptr);
}

// Links through the platform shim: a URL as it is, text made into a URL.
TEST_F(NSAttributedStringTest, LinksReadBackAsURLs) {
  auto url = WrapBorrowed<NSURL>(
      Cocoa::Send<id>(NSClassFromString("NSURL"), "URLWithString:", "https://example.org/spells"));
  NSMutableAttributedString text;
  text.ReplaceCharactersInRange({0, 0}, fw::New<NSString>("url text"));
  // Two links with a gap: the URL object covers "url" at 0 to 2, the text covers "text" at 4 to 7,
  // and the space at index 3 has no link, so the last query answers null.
  text.AddAttribute("NSLinkAttributeName", url, {0, 3});
  text.AddAttribute("NSLinkAttributeName", "https://example.org/feats", {4, 4});
  NSRange range;
  auto first = text.GetURL(1, range);
  ASSERT_TRUE(IsValid(first));
  EXPECT_EQ(first->Id(), url->Id());
  EXPECT_EQ(range, (NSRange{0, 3}));
  auto second = text.GetURL(5, range);
  ASSERT_TRUE(IsValid(second));
  EXPECT_EQ(second->StringValue(), "https://example.org/feats");
  EXPECT_EQ(range, (NSRange{4, 4}));
  EXPECT_EQ(text.GetURL(3, range), nullptr);
}

TEST_F(NSAttributedStringTest, QueriesWriteTheEffectiveRange) {
  auto font = TextFont(12);
  NSMutableAttributedString text;
  text.ReplaceCharactersInRange({0, 0}, fw::New<NSString>("magic missile"));
  text.AddAttribute("NSFontAttributeName", font, {0, 5});
  NSRange range;
  ASSERT_TRUE(text.StringAttributes(2, range));
  EXPECT_EQ(range, (NSRange{0, 5}));
  // This getter takes the key's native value, not the name of its constant. The resolved name
  // finds the font, and the literal name in the next check finds nothing.
  EXPECT_EQ(text.StringAttribute(StringConstant("NSFontAttributeName"), 1, range), font->Id());
  EXPECT_EQ(text.StringAttribute("NSFontAttributeName", 1, range), nullptr);
  // Index 8 is inside "missile", which starts at 6 after "magic" and a space and is seven
  // characters long.
  EXPECT_EQ(text.DoubleClickRange(8), (NSRange{6, 7}));
  // GNUstep stops at the end of the word.
  EXPECT_EQ(text.NextWord(0, true), 5u);
}

// The pixels of a 40 × 20 image that `draw` left not transparent.
template <class F> int InkedPixels(F&& draw) {
  NSImage image(NSSize{40, 20});
  image.LockFocus();
  draw();
  // The bitmap has to be made before focus is unlocked, because it reads its pixels from whatever
  // is focused at that moment.
  NSBitmapImageRep bitmap(NSRect{{0, 0}, {40, 20}});
  image.UnlockFocus();
  int inked = 0;
  for (int64_t y = 0; y < 20; ++y)
    for (int64_t x = 0; x < 40; ++x)
      if (auto color = bitmap.GetColor(x, y); IsValid(color) && color->AlphaComponent() > 0.5) ++inked;
  return inked;
}

TEST_F(NSAttributedStringTest, DrawsAndMeasuresInTheCurrentContext) {
  NSAttributedString text("MW", OneAttribute("NSFontAttributeName", TextFont(16)->Id()));
  const NSSize size = text.Size();
  EXPECT_GT(size.width, 10);
  EXPECT_GT(size.height, 10);
  const NSRect bounds = text.BoundingRect({200, 200}, 0);
  // The box of 200 by 200 is far wider than two letters, so nothing wraps and the width should
  // match the unbounded size to within a point.
  EXPECT_NEAR(bounds.size.width, size.width, 1);
  // An empty drawing must leave no ink. Without this check, an image that starts out opaque would
  // let the three counts below pass with no text drawn.
  EXPECT_EQ(InkedPixels([] {}), 0);
  EXPECT_GT(InkedPixels([&] { text.Draw(NSPoint{2, 2}); }), 10);
  EXPECT_GT(InkedPixels([&] { text.Draw(NSRect{{2, 2}, {36, 16}}); }), 10);
  EXPECT_GT(InkedPixels([&] { text.Draw(NSRect{{2, 2}, {36, 16}}, 1); }), 10);
}

} // namespace
} // namespace Cocoa
