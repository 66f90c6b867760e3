#include <gtest/gtest.h>

#include <string>
#include <typeinfo>
#include <vector>

#include "bridge/Messaging.h"
#include "bridge/NSObject.h"
#include "bridge/testing/IsolatedDefaults.h"
#include "bridge/testing/PooledTest.h"
#include "corefoundation/CFArray.h"
#include "corefoundation/CFBoolean.h"
#include "corefoundation/CFData.h"
#include "corefoundation/CFDate.h"
#include "corefoundation/CFDictionary.h"
#include "corefoundation/CFNumber.h"
#include "corefoundation/CFPreferences.h"
#include "corefoundation/CFPropertyList.h"
#include "corefoundation/CFString.h"
#include "corefoundation/CFUUID.h"
#include "framework/Exceptions.h"
#include "framework/FolderItem.h"
#include "framework/MemoryBlock.h"

namespace CoreFoundation {
namespace {

using namespace std::string_literals;

class CFPropertyListTest : public Cocoa::PooledTest {};

const char* const kNestedXML = R"(<?xml version="1.0" encoding="UTF-8"?>
<!DOCTYPE plist PUBLIC "-//Apple//DTD PLIST 1.0//EN" "http://www.apple.com/DTDs/PropertyList-1.0.dtd">
<plist version="1.0">
<dict>
  <key>list</key>
  <array><string>a</string><integer>2</integer><true/></array>
  <key>inner</key>
  <dict><key>Name</key><string>upper</string><key>name</key><string>lower</string></dict>
  <key>bytes</key>
  <data>AAEC</data>
  <key>real</key>
  <real>1.5</real>
</dict>
</plist>
)";

const char* const kArrayXML = R"(<?xml version="1.0" encoding="UTF-8"?>
<plist version="1.0"><array><string>a</string><dict><key>k</key><string>v</string></dict></array></plist>
)";

const std::string kPlistHead = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\">";

// An XML property list with the given root element.
std::string Plist(const std::string& root) { return kPlistHead + root + "</plist>\n"; }

void CheckNested(const fw::Ref<CFDictionary>& root) {
  ASSERT_TRUE(IsValid(root));
  EXPECT_EQ(root->Count(), 4);
  auto list = std::dynamic_pointer_cast<CFArray>(root->Value(fw::New<CFString>("list")));
  ASSERT_TRUE(list);
  EXPECT_EQ(list->CFValue(2), CFBoolean::GetTrue());
  auto inner = root->AsDictionary()->Value("inner").ObjectValue<fw::Dictionary>();
  ASSERT_TRUE(inner);
  EXPECT_EQ(inner->Count(), 2);
  auto bytes = root->Value(fw::New<CFString>("bytes"));
  EXPECT_EQ(typeid(*bytes), typeid(CFData));
}

// The same nested property list, written in the binary format by GNUstep.
std::string BinaryOf(const char* xml) {
  std::string error;
  auto root = NewCFPropertyList(xml, Immutable, error);
  id data = Cocoa::Send<id>(Cocoa::NSClassFromString("NSPropertyListSerialization"),
                            "dataFromPropertyList:format:errorDescription:", static_cast<id>(const_cast<void*>(root->Reference())),
                            int64_t(200), static_cast<void*>(nullptr));
  const auto length = Cocoa::Send<uint64_t>(data, "length");
  const auto* bytes = Cocoa::Send<const char*>(data, "bytes");
  return std::string(bytes, length);
}

TEST_F(CFPropertyListTest, NestedXMLAndBinaryParseToTheirWrappers) {
  std::string error = "stale";
  auto root = NewCFPropertyList(kNestedXML, Immutable, error);
  EXPECT_EQ(error, "");
  ASSERT_TRUE(root);
  auto immutable = std::dynamic_pointer_cast<CFDictionary>(root);
  EXPECT_EQ(typeid(*immutable), typeid(CFDictionary));
  CheckNested(immutable);

  const std::string binary = BinaryOf(kNestedXML);
  ASSERT_EQ(binary.rfind("bplist", 0), 0u);
  auto mutableRoot = CFMutableDictionary::CreateFromPListString(binary);
  ASSERT_TRUE(mutableRoot);
  EXPECT_EQ(typeid(*mutableRoot), typeid(CFMutableDictionary));
  CheckNested(mutableRoot);
  // Mutability 2 makes the leaves mutable too.
  EXPECT_EQ(typeid(*CFType::NewObject(mutableRoot->Value(fw::New<CFString>("bytes"))->Handle(), false,
                                      MutableContainersAndLeaves)),
            typeid(CFMutableData));
  mutableRoot->SetValue(fw::New<CFString>("added"), CFBoolean::GetFalse());
  EXPECT_EQ(mutableRoot->Count(), 5);
}

TEST_F(CFPropertyListTest, TextThatIsNoPropertyListGivesNilAndAnError) {
  for (const char* text : {"{", "hello world"}) {
    SCOPED_TRACE(text);
    std::string error;
    EXPECT_FALSE(NewCFPropertyList(text, Immutable, error));
    EXPECT_FALSE(error.empty());
    EXPECT_FALSE(CFType::CreateFromPListString(text, Immutable));
    EXPECT_FALSE(CFDictionary::CreateFromPListString(text));
    EXPECT_FALSE(CFArray::CreateFromPListString(text));
    EXPECT_THROW(CFMutableArray::CreateFromPListString(text), fw::NilObjectException);
  }
  std::string error;
  EXPECT_THROW(NewCFPropertyList(fw::Ref<CFData>(), Immutable, error), fw::NilObjectException);
}

// `depth` arrays, one inside the other, around a true ("YES" in the OpenStep
// format, which has no Booleans): in XML, OpenStep and binary form.
std::string BigEndian32(size_t value) {
  return {char(value >> 24), char(value >> 16 & 0xFF), char(value >> 8 & 0xFF), char(value & 0xFF)};
}
std::vector<std::string> NestedLists(size_t depth) {
  std::string xml = "<?xml version=\"1.0\"?><plist version=\"1.0\">", step, binary = "bplist00", offsets;
  for (size_t i = 0; i < depth; ++i) {
    xml += "<array>";
    step += "(";
    offsets += BigEndian32(binary.size());
    binary += "\xA1" + BigEndian32(i + 1);
  }
  xml += "<true/>";
  step += "YES";
  offsets += BigEndian32(binary.size());
  binary += "\x09";
  for (size_t i = 0; i < depth; ++i) {
    xml += "</array>";
    step += ")";
  }
  const size_t table = binary.size();
  binary += offsets + std::string(6, '\0') + "\x04\x04" + std::string(4, '\0') + BigEndian32(depth + 1) +
            std::string(8, '\0') + std::string(4, '\0') + BigEndian32(table);
  return {xml + "</plist>", step, binary};
}

// Readers and the conversion of what they read go one level deeper for each
// level of the list: a hostile list is refused before any of them starts.
TEST_F(CFPropertyListTest, ListsNestedDeeperThanTheLimitAreRefused) {
  for (const std::string& text : NestedLists(100)) {
    std::string error;
    auto list = NewCFPropertyList(text, Immutable, error);
    ASSERT_TRUE(list) << text.substr(0, 8) << ": " << error;
    fw::Variant value = list->VariantValue();
    // A copy first: the element lives in the value it replaces.
    for (int level = 0; level < 100; ++level) value = fw::Variant(value.ArrayValue().at(0));
    EXPECT_FALSE(value.IsArray() || value.IsNil()); // true, or "YES" in the OpenStep format
  }
  for (const std::string& text : NestedLists(100000)) {
    SCOPED_TRACE(text.substr(0, 8));
    std::string error;
    EXPECT_FALSE(NewCFPropertyList(text, Immutable, error));
    EXPECT_FALSE(error.empty());
  }
}

// GNUstep's reader read a CDATA section as no text: a section reads as the
// text it holds, as its plain twin (the same text escaped) does, wherever
// text stands, backslash escapes and an integer's bound included; one in a
// comment is part of the comment. Bytes that are no UTF-8 are refused, in
// the twin too.
TEST_F(CFPropertyListTest, ACDATASectionReadsAsTheTextItHolds) {
  std::string huge;
  for (int i = 0; i < 1 << 16; ++i) huge += "<&>x";
  std::string hugeEscaped;
  for (int i = 0; i < 1 << 16; ++i) hugeEscaped += "&lt;&amp;&gt;x";
  const struct {
    const char* name;
    std::string sections, twin;
    bool reads = true;
  } rows[] = {
      {"a text", "<string><![CDATA[abc]]></string>", "<string>abc</string>"},
      {"beside text and entities", "<string>x&amp;<![CDATA[a<b&amp;]]>y&#65;</string>",
       "<string>x&amp;a&lt;b&amp;amp;y&#65;</string>"},
      {"empty", "<string><![CDATA[]]></string>", "<string></string>"},
      {"two keys", "<dict><key><![CDATA[k1]]></key><true/><key><![CDATA[k2]]></key><false/></dict>",
       "<dict><key>k1</key><true/><key>k2</key><false/></dict>"},
      {"data", "<data><![CDATA[AAEC]]></data>", "<data>AAEC</data>"},
      {"an integer", "<integer><![CDATA[12]]></integer>", "<integer>12</integer>"},
      {"an integer in pieces", "<integer> 1<![CDATA[2]]><!-- c -->3 </integer>", "<integer>123</integer>"},
      {"an integer past 64 bits", "<integer>9223372036854775<![CDATA[808]]></integer>",
       "<integer>9223372036854775808</integer>", false},
      {"a date", "<date><![CDATA[2020-01-02T03:04:05Z]]></date>", "<date>2020-01-02T03:04:05Z</date>"},
      {"a \"]]>\" split across two", "<string><![CDATA[a]]]]><![CDATA[>b]]></string>", "<string>a]]&gt;b</string>"},
      {"markup inside", "<string><![CDATA[<key>k</key><!-- c --><![CDATA[x]]>]]></string>",
       "<string>&lt;key&gt;k&lt;/key&gt;&lt;!-- c --&gt;&lt;![CDATA[x]]&gt;</string>"},
      {"in a comment", "<string>a<!-- <![CDATA[b]]> -->c</string>", "<string>ac</string>"},
      {"a NUL inside", "<string><![CDATA[a\0b]]></string>"s, "<string>a\0b</string>"s},
      {"backslash escapes", R"(<string><![CDATA[a\U00e9\n\\]]></string>)", R"(<string>a\U00e9\n\\</string>)"},
      {"no UTF-8 inside", "<string><![CDATA[a\xFF" "b]]></string>", "<string>a\xFF" "b</string>", false},
      {"256 KB", "<string><![CDATA[" + huge + "]]></string>", "<string>" + hugeEscaped + "</string>"},
  };
  for (const auto& [name, sections, twin, reads] : rows) {
    SCOPED_TRACE(name);
    std::string error;
    auto expected = NewCFPropertyList(Plist(twin), Immutable, error);
    ASSERT_EQ(bool(expected), reads) << error;
    auto read = NewCFPropertyList(Plist(sections), Immutable, error);
    ASSERT_EQ(bool(read), reads) << error;
    EXPECT_EQ(error.empty(), reads) << error;
    if (reads) {
      EXPECT_TRUE(dynamic_cast<const CFType&>(*read).Equals(dynamic_cast<const CFType*>(expected.get())));
    }
  }
  EXPECT_EQ(CFString::CreateFromPListString(Plist("<string>x<![CDATA[a<b]]>y</string>"))->StringValue(), "xa<by");
  auto file = fw::SpecialFolder::Temporary()->Child("lorewright-cdata-test.plist");
  file->WriteAllText(Plist("<dict><key><![CDATA[k]]></key><string><![CDATA[keep <me>]]></string></dict>"));
  auto fromFile = CFDictionary::CreateFromPListFile(file);
  file->Remove();
  ASSERT_TRUE(fromFile);
  EXPECT_EQ(fromFile->AsDictionary()->Value("k").StringValue(), "keep <me>");
}

// A text that ends inside its markup is malformed: GNUstep's reader took
// the name after a "<" or "</" at the end for one of -1 bytes and asked for
// that much memory, which ended the process under the address sanitizer (the
// rows run in a process of their own). A CDATA section that does not end, or
// lies in the document type, reads as none either. Each twin reads.
TEST_F(CFPropertyListTest, ATextThatEndsInsideItsMarkupIsRefused) {
  const std::string whole = Plist("<string>abc</string>");
  const struct {
    const char* name;
    std::string refused, twin;
  } rows[] = {
      {"a \"<\" after the end", whole + "<", whole},
      {"a \"</\" after the end", whole + "</", whole},
      {"a tag cut in its name", whole + "<a", whole},
      {"a tag cut in a quoted value", whole + "<a b='x", whole},
      {"a comment", whole + "<!-- c", whole + "<!-- c -->"},
      {"a processing instruction", whole + "<?x", whole + "<?x?>"},
      {"a declaration", whole + "<!DOCTYPE", whole},
      {"a \"<\" in a text", kPlistHead + "<string>abc<", whole},
      {"a \"</\" in a text", kPlistHead + "<string>abc</", whole},
      {"a CDATA section", kPlistHead + "<string><![CDATA[abc", whole},
      {"a CDATA section past the end tags", Plist("<string><![CDATA[abc</string>"), whole},
      {"a CDATA section in the document type",
       "<?xml version=\"1.0\"?><!DOCTYPE plist [<![CDATA[x]]>]><plist><string>abc</string></plist>",
       "<?xml version=\"1.0\"?><!DOCTYPE plist><plist><string>abc</string></plist>"},
  };
  // The number (from 1) of the first row read as a property list or without an error; 0 when none is.
  const auto firstRead = [&] {
    for (size_t row = 0; row < std::size(rows); ++row) {
      std::string error;
      if (NewCFPropertyList(rows[row].refused, Immutable, error) || error.empty()) return int(row) + 1;
    }
    return 0;
  };
  EXPECT_EXIT(std::exit(firstRead()), ::testing::ExitedWithCode(0), "");
  for (const auto& [name, refused, twin] : rows) {
    SCOPED_TRACE(name);
    auto read = CFString::CreateFromPListString(twin);
    ASSERT_TRUE(read);
    EXPECT_EQ(read->StringValue(), "abc");
  }
}

TEST_F(CFPropertyListTest, CreatorsCastTheRootToTheirClass) {
  EXPECT_THROW(CFDictionary::CreateFromPListString(kArrayXML), fw::IllegalCastException);
  EXPECT_THROW(CFMutableDictionary::CreateFromPListString(kArrayXML), fw::IllegalCastException);
  EXPECT_THROW(CFString::CreateFromPListString(kNestedXML), fw::IllegalCastException);
  EXPECT_FALSE(CFArray::CreateFromPListString(kNestedXML));
  EXPECT_THROW(CFMutableArray::CreateFromPListString(kNestedXML), fw::NilObjectException);
  EXPECT_EQ(CFString::CreateFromPListString(Plist("<string>s</string>"))->StringValue(), "s");
  EXPECT_EQ(typeid(*CFMutableString::CreateFromPListString(Plist("<string>s</string>"))),
            typeid(CFMutableString));
  EXPECT_EQ(CFNumber::CreateFromPListString(Plist("<integer>42</integer>"))->VariantValue().Int64Value(), 42);
  EXPECT_TRUE(CFBoolean::CreateFromPListString(Plist("<true/>"))->BooleanValue());
  EXPECT_TRUE(CFDate::CreateFromPListString(Plist("<date>2020-01-02T03:04:05Z</date>")));
  EXPECT_EQ(CFData::CreateFromPListString(Plist("<data>AAEC</data>"))->Length(), 3);

  auto array = CFArray::CreateFromPListString(kArrayXML);
  ASSERT_TRUE(array);
  EXPECT_EQ(array->Count(), 2);
  // The mutable array is rebuilt from the framework values.
  auto rebuilt = CFMutableArray::CreateFromPListString(kArrayXML);
  EXPECT_EQ(typeid(*rebuilt), typeid(CFMutableArray));
  EXPECT_EQ(rebuilt->Count(), 2);
  rebuilt->Append(fw::New<CFString>("b"));
  EXPECT_EQ(rebuilt->Count(), 3);
}

TEST_F(CFPropertyListTest, FilesAreReadWhole) {
  auto file = fw::SpecialFolder::Temporary()->Child("lorewright-plist-test.plist");
  file->WriteAllText(kNestedXML);
  CheckNested(CFDictionary::CreateFromPListFile(file));
  file->Remove();
  EXPECT_THROW(CFDictionary::CreateFromPListFile(file), fw::IOException);
  try {
    CFType::CreateFromPListFile(nullptr, Immutable);
    ADD_FAILURE() << "a Nil file was read";
  } catch (const fw::NilObjectException& e) {
    EXPECT_EQ(e.Message(), "The property-list file is Nil.");
  }
}

TEST_F(CFPropertyListTest, UUIDsRoundTripByBytesAndText) {
  CFUUID first, second;
  EXPECT_NE(first.StringValue(), second.StringValue());
  EXPECT_EQ(CFUUID(first.GetBytes()).StringValue(), first.StringValue());
  EXPECT_EQ(CFUUID(first.StringValue()).GetBytes(), first.GetBytes());

  CFUUID::CFUUIDBytes counting;
  for (uint8_t i = 0; i < 16; ++i) counting.bytes[i] = i;
  CFUUID made(counting);
  EXPECT_EQ(made.GetBytes(), counting);
  EXPECT_EQ(made.StringValue().rfind("00010203", 0), 0u) << made.StringValue();
  EXPECT_EQ(made.VariantValue().StringValue(), made.StringValue());

  CFUUID empty("");
  EXPECT_FALSE(empty);
  EXPECT_EQ(empty.StringValue(), "");
  EXPECT_EQ(empty.GetBytes(), CFUUID::CFUUIDBytes{});
  EXPECT_FALSE(CFUUID("not a uuid"));
}

TEST_F(CFPropertyListTest, PreferencesStoreReadRemoveAndSync) {
  const std::string folder = Cocoa::IsolatedDefaultsFolder();
  if (folder.empty()) GTEST_SKIP() << Cocoa::kNotIsolated;
  ASSERT_NE(CFPreferences::CurrentApplication(), nullptr);
  EXPECT_FALSE(CFPreferences::Value("LorewrightMissing"));
  EXPECT_TRUE(CFPreferences::VariantValue("LorewrightMissing", fw::Variant()).IsNil());
  EXPECT_EQ(CFPreferences::VariantValue("LorewrightMissing", int64_t(3)).Int64Value(), 3);

  CFPreferences::SetValue("LorewrightText", fw::New<CFString>("kept"));
  EXPECT_TRUE(CFPreferences::Dirty());
  auto stored = std::dynamic_pointer_cast<CFString>(CFPreferences::Value("LorewrightText"));
  ASSERT_TRUE(stored);
  EXPECT_EQ(stored->StringValue(), "kept");
  EXPECT_EQ(CFPreferences::VariantValue("LorewrightText", fw::Variant()).StringValue(), "kept");

  auto dictionary = fw::New<CFMutableDictionary>();
  dictionary->SetValue(fw::New<CFString>("k"), fw::New<CFString>("v"));
  CFPreferences::SetValue("LorewrightDictionary", dictionary);
  auto readBack = CFPreferences::Value("LorewrightDictionary");
  EXPECT_EQ(typeid(*readBack), typeid(CFDictionary));

  ASSERT_TRUE(CFPreferences::Sync());
  EXPECT_FALSE(CFPreferences::Dirty());
  // Without a bundle identifier the domain is named by the process.
  const std::string process = Cocoa::Send<std::string>(
      Cocoa::Send<id>(Cocoa::NSClassFromString("NSProcessInfo"), "processInfo"), "processName");
  auto saved = CFDictionary::CreateFromPListFile(fw::FolderItem::FromNativePath(folder)->Child(process + ".plist"));
  ASSERT_TRUE(saved);
  EXPECT_EQ(saved->AsDictionary()->Value("LorewrightText").StringValue(), "kept");

  CFPreferences::SetValue("LorewrightText", nullptr);
  EXPECT_TRUE(CFPreferences::Dirty());
  EXPECT_FALSE(CFPreferences::Value("LorewrightText"));
  EXPECT_TRUE(CFPreferences::Sync());
}

} // namespace
} // namespace CoreFoundation
