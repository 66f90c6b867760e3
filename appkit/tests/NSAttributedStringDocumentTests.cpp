/*
 * Checks that styled text survives being written as an RTF or RTFD document and read back, in
 * memory and through a file. One table drives four write-and-read routes over the same sample, and
 * each route hands back the text it read plus the document attributes that name the format.
 * Document types and attribute keys are given by constant name, and the helpers resolve them to
 * native values. The other tests cover a nil file, formats that yield an error, an error variable
 * that is already filled, and the list of readable types.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>

#include "appkit/NSAttributedString.h"
#include "appkit/NSFileWrapper.h"
#include "appkit/tests/TextTesting.h"
#include "bridge/services/NSError.h"
#include "bridge/NativeString.h"
#include "foundation/NSData.h"
#include "framework/FolderItem.h"

namespace Cocoa {
namespace {

using NSAttributedStringDocumentTest = FontTest;

// "Bold text", the first word bold.
fw::Ref<NSAttributedString> Sample() {
  auto bold = fw::New<NSAttributedString>("Bold", OneAttribute("NSFontAttributeName", TextFont(12, true)->Id()));
  auto plain = fw::New<NSAttributedString>(" text", OneAttribute("NSFontAttributeName", TextFont(12)->Id()));
  return bold->Operator_Add(plain);
}

// Resolves the key's constant name to its native value before the lookup. A nil dictionary gives
// an empty string, so a reader that filled in no attributes shows up as a failed comparison and
// not as a crash.
std::string DocumentType(const fw::Ref<NSDictionary>& attributes) {
  if (!attributes) return "";
  return StringFromNative(attributes->Value(NativeString(StringConstant("NSDocumentTypeDocumentAttribute"))));
}

fw::Ref<NSDictionary> OfDocumentType(const std::string& type) {
  return OneAttribute("NSDocumentTypeDocumentAttribute", NativeString(StringConstant(type)));
}

struct RoundTrip {
  const char* name;
  const char* documentType;
  // Writes the whole sample and reads it back, handing back the document attributes.
  std::function<fw::Ref<NSAttributedString>(const NSAttributedString&, fw::Ref<NSDictionary>&)> trip;
};

TEST_F(NSAttributedStringDocumentTest, DocumentsRoundTripWithTextFontAndType) {
  // Nine characters cover the whole sample: four of "Bold" and five of " text", counting the
  // space. A change to the sample must be carried over to this range.
  const NSRange all{0, 9};
  const RoundTrip trips[] = {
      {"RTF", "NSRTFTextDocumentType",
       [&](const NSAttributedString& s, fw::Ref<NSDictionary>& attributes) {
         return NSAttributedString::CreateFromRTF(s.RTF(all, nullptr), attributes);
       }},
      {"RTFD data", "NSRTFDTextDocumentType",
       [&](const NSAttributedString& s, fw::Ref<NSDictionary>& attributes) {
         return NSAttributedString::CreateFromRTFD(s.RTFD(all, nullptr), attributes);
       }},
      {"RTFD file wrapper", "NSRTFDTextDocumentType",
       [&](const NSAttributedString& s, fw::Ref<NSDictionary>& attributes) {
         return NSAttributedString::CreateFromRTFD(s.RTFDFileWrapper(all, nullptr), attributes);
       }},
      {"data of a named type", "NSRTFTextDocumentType",
       [&](const NSAttributedString& s, fw::Ref<NSDictionary>& attributes) {
         // The error starts out nil, so the two checks show that neither writing nor reading
         // filled it.
         fw::Ref<NSError> error;
         auto data = s.Data(all, OfDocumentType("NSRTFTextDocumentType"), error);
         EXPECT_EQ(error, nullptr);
         auto read = fw::New<NSAttributedString>(data, nullptr, attributes, error);
         EXPECT_EQ(error, nullptr);
         return read;
       }},
  };
  auto sample = Sample();
  for (const RoundTrip& roundTrip : trips) {
    SCOPED_TRACE(roundTrip.name);
    // Declared inside the loop, so the type reported by one route cannot satisfy the check for the
    // next.
    fw::Ref<NSDictionary> attributes;
    auto read = roundTrip.trip(*sample, attributes);
    ASSERT_TRUE(IsValid(read));
    EXPECT_EQ(read->StringValue(), "Bold text");
    NSRange range;
    auto font = read->AttributeAtIndex("NSFontAttributeName", 0, range).ObjectValue<NSFont>();
    ASSERT_TRUE(IsValid(font));
    EXPECT_TRUE(IsBold(font));
    // The effective range ends after the fourth character, which shows that the bold run came back
    // with its old border and did not spread over " text".
    EXPECT_EQ(range, (NSRange{0, 4}));
    EXPECT_EQ(DocumentType(attributes), StringConstant(roundTrip.documentType));
  }
}

TEST_F(NSAttributedStringDocumentTest, FilesAreReadByPath) {
  // The file goes into the test framework's temporary directory, and the same object names it for
  // writing and for reading.
  auto file = fw::FolderItem::FromNativePath(testing::TempDir() + "lorewright-sample.rtf");
  auto sample = Sample();
  ASSERT_TRUE(sample->RTF({0, 9}, nullptr)->WriteToFile(file, true));
  fw::Ref<NSDictionary> attributes;
  auto read = NSAttributedString::CreateFromFile(file, attributes);
  ASSERT_TRUE(IsValid(read));
  EXPECT_EQ(read->StringValue(), "Bold text");
  EXPECT_EQ(DocumentType(attributes), StringConstant("NSRTFTextDocumentType"));
  // Cleared after the successful read. The last check then shows that reading a nil file leaves
  // the attributes unset and does not just keep the earlier dictionary.
  attributes = nullptr;
  EXPECT_EQ(NSAttributedString::CreateFromFile(nullptr, attributes), nullptr);
  EXPECT_EQ(attributes, nullptr);
}

// The platform reads and writes neither HTML nor the doc format.
TEST_F(NSAttributedStringDocumentTest, MissingFormatsAnswerNilAndAnError) {
  auto html = NSData::CreateWithString("<p>Bold <b>text</b></p>");
  fw::Ref<NSDictionary> attributes;
  EXPECT_EQ(NSAttributedString::CreateFromHTML(html, attributes), nullptr);
  EXPECT_EQ(NSAttributedString::CreateFromDocFormat(html, attributes), nullptr);
  EXPECT_EQ(attributes, nullptr);

  auto sample = Sample();
  for (const char* type : {"NSHTMLTextDocumentType", "NSDocFormatTextDocumentType"}) {
    SCOPED_TRACE(type);
    fw::Ref<NSError> error;
    EXPECT_EQ(sample->Data({0, 9}, OfDocumentType(type), error), nullptr);
    // Stops here when there is no error object, because the next check dereferences it.
    ASSERT_TRUE(IsValid(error));
    EXPECT_EQ(error->LocalizedDescription(), "Could not create data for type.");
  }
}

TEST_F(NSAttributedStringDocumentTest, SuccessLeavesAnEarlierErrorAlone) {
  auto earlier = NSError::Create("Lorewright", 7, nullptr);
  // Starts out filled: a successful call that cleared the variable or put a new error in it would
  // fail the comparison below.
  fw::Ref<NSError> error = earlier;
  ASSERT_TRUE(Sample()->Data({0, 9}, OfDocumentType("NSRTFTextDocumentType"), error));
  EXPECT_EQ(error, earlier);
}

TEST_F(NSAttributedStringDocumentTest, TextTypesListThePlatformsReaders) {
  const auto types = NSAttributedString::TextTypes();
  EXPECT_FALSE(types.empty());
  EXPECT_EQ(NSAttributedString::TextUnfilteredTypes().size(), types.size());
}

} // namespace
} // namespace Cocoa
