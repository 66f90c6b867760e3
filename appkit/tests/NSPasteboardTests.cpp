// Pasteboards live in the per-user pasteboard server (scripts/test starts
// one): every test uses its own named pasteboard and releases it globally.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "appkit/AppKitWrappers.h"
#include "appkit/NSPasteboard.h"
#include "appkit/NSPasteboardItem.h"
#include "bridge/NativeString.h"
#include "bridge/testing/GraphRows.h"
#include "bridge/testing/NestedCollections.h"
#include "bridge/testing/PooledTest.h"
#include "bridge/testing/RecordingDouble.h"
#include "foundation/NSArray.h"
#include "foundation/NSData.h"
#include "foundation/NSString.h"
#include "foundation/NSURL.h"
#include "framework/Exceptions.h"

namespace Cocoa {
namespace {

class NSPasteboardTest : public PooledTest {
protected:
  void SetUp() override {
    RegisterAppKitWrappers();
    PooledTest::SetUp();
    // A name used once: GNUstep does not hand out a globally released name
    // again reliably, and a test may run more than once in a process.
    static int runs = 0;
    const std::string name = "Lorewright-" + std::to_string(getpid()) + "-" +
                             ::testing::UnitTest::GetInstance()->current_test_info()->name() + "-" +
                             std::to_string(++runs);
    mPasteboard = NSPasteboard::GetPasteboard(name);
    ASSERT_TRUE(IsValid(mPasteboard));
    mPasteboard->ClearContents();
  }
  void TearDown() override {
    if (mPasteboard) mPasteboard->ReleaseGlobally();
    mPasteboard.reset();
    PooledTest::TearDown();
  }
  fw::Ref<NSPasteboard> mPasteboard;
};

TEST_F(NSPasteboardTest, DataKeepsEveryByte) {
  const std::string bytes("\0\xff\xfe" "text\0", 8);
  EXPECT_TRUE(mPasteboard->SetData(bytes, "LorewrightBytes"));
  EXPECT_EQ(mPasteboard->DataForType("LorewrightBytes")->StringValue(), bytes);
  auto missing = mPasteboard->DataForType("LorewrightAbsent");
  ASSERT_NE(missing, nullptr);
  EXPECT_FALSE(IsValid(missing));
}

TEST_F(NSPasteboardTest, TextsAndTypes) {
  const std::string text = "Zauberspruch · 火の玉";
  const std::string type = NSPasteboard::NSPasteboardTypeString();
  EXPECT_TRUE(mPasteboard->SetStringData(text, type));  // the value first, then the type
  EXPECT_EQ(mPasteboard->StringData(type), text);
  mPasteboard->SetData("a", "LorewrightA");
  mPasteboard->SetData("b", "LorewrightB");
  const std::vector<std::string> types = mPasteboard->Types();
  EXPECT_EQ(types.size(), 3u);
  for (const std::string& expected : {type, std::string("LorewrightA"), std::string("LorewrightB")})
    EXPECT_NE(std::find(types.begin(), types.end(), expected), types.end()) << expected;
  EXPECT_EQ(mPasteboard->NativeTypes()->ToStringArray(), types);
  EXPECT_EQ(mPasteboard->AvailableType({"LorewrightNone", "LorewrightB"}), "LorewrightB");
  EXPECT_TRUE(mPasteboard->CanReadItem({"LorewrightA"}));
  EXPECT_FALSE(mPasteboard->CanReadItem({"LorewrightNone"}));
  mPasteboard->ClearContents();
  EXPECT_TRUE(mPasteboard->Types().empty());
}

TEST_F(NSPasteboardTest, ItemsAreWrittenAndReadBack) {
  auto item = fw::New<NSPasteboardItem>();
  EXPECT_TRUE(item->SetStringForType("LorewrightText", "fireball"));  // the type first, then the value
  EXPECT_EQ(item->StringForType("LorewrightText"), "fireball");
  EXPECT_EQ(item->DataForType("LorewrightText")->StringValue(), "fireball");
  EXPECT_FALSE(IsValid(item->DataForType("LorewrightAbsent")));  // no value, no data
  EXPECT_EQ(item->Types()->ToStringArray(), std::vector<std::string>{"LorewrightText"});
  // The first of the list that the item holds, also of its own type list.
  const auto available = [](const fw::Ref<NSPasteboardItem>& of, const std::vector<std::string>& types) {
    return of->AvailableTypeFromArray(fw::New<NSArray>(types));
  };
  EXPECT_EQ(item->AvailableTypeFromArray(item->Types()), "LorewrightText");
  EXPECT_EQ(available(item, {"LorewrightAbsent", "LorewrightText"}), "LorewrightText");
  EXPECT_EQ(available(item, {"LorewrightAbsent"}), "");
  EXPECT_EQ(available(item, {}), "");
  EXPECT_TRUE(mPasteboard->WriteObjects(NSArray::CreateWithObject(item)));
  EXPECT_EQ(mPasteboard->StringData("LorewrightText"), "fireball");

  auto items = mPasteboard->Items();
  ASSERT_EQ(items.size(), 1u);
  EXPECT_EQ(items[0]->StringForType("LorewrightText"), "fireball");
  EXPECT_EQ(available(items[0], {"LorewrightAbsent", "LorewrightText"}), "LorewrightText");
  EXPECT_EQ(mPasteboard->IndexOf(items[0]), 0u);
  EXPECT_EQ(mPasteboard->IndexOf(item), 4294967295u);  // not on the pasteboard
  EXPECT_EQ(mPasteboard->IndexOf(nullptr), 4294967295u);
  EXPECT_EQ(mPasteboard->NativeItems()->Count(), 1u);
}

// A write says true only where it wrote: an item holding no value writes
// nothing (GNUstep's own writeObjects: answers false for any item), and the
// pasteboard stays empty; the same item given a value is written and read
// back.
TEST_F(NSPasteboardTest, AnItemHoldingNoValueIsNotWritten) {
  auto item = fw::New<NSPasteboardItem>();
  EXPECT_FALSE(mPasteboard->WriteObjects(NSArray::CreateWithObject(item)));
  EXPECT_TRUE(mPasteboard->Types().empty());
  EXPECT_TRUE(mPasteboard->Items().empty());
  EXPECT_FALSE(mPasteboard->WriteObjects(NSArray::Create()));
  ASSERT_TRUE(item->SetStringForType("LorewrightText", "fireball"));
  EXPECT_TRUE(mPasteboard->WriteObjects(NSArray::CreateWithObject(item)));
  EXPECT_EQ(mPasteboard->StringData("LorewrightText"), "fireball");
}

TEST_F(NSPasteboardTest, ItemsAnswerWhatThePasteboardHoldsNow) {
  const std::string type = NSPasteboard::NSPasteboardTypeString();
  mPasteboard->SetStringData("first", type);
  auto before = mPasteboard->Items();
  ASSERT_EQ(before.size(), 1u);
  mPasteboard->SetStringData("second", type);  // the same type: the change count stays
  auto after = mPasteboard->Items();
  ASSERT_EQ(after.size(), 1u);
  EXPECT_EQ(mPasteboard->StringData(type), "second");
  EXPECT_EQ(after[0]->StringForType(type), "second");
  EXPECT_EQ(before[0]->StringForType(type), "second");  // one item, the pasteboard's
  EXPECT_EQ(mPasteboard->IndexOf(before[0]), 0u);
  mPasteboard->ClearContents();
  mPasteboard->SetStringData("third", type);
  EXPECT_EQ(mPasteboard->Items()[0]->StringForType(type), "third");
  EXPECT_EQ(mPasteboard->IndexOf(before[0]), 4294967295u);  // the contents were replaced
}

// The item holds each type's value as it was set: data as data, even data
// shaped like GNUstep's serialised string, and strings as strings, whose
// data is their bytes.
TEST_F(NSPasteboardTest, ItemsHoldBinaryDataAndStringsAlike) {
  const std::string text = NSPasteboard::NSPasteboardTypeString();
  const std::string bytes("\x01\x02\x03\xff", 4), serialisedLooking("\0\x01\0\0\0\x09x", 7),
      serialised("\0\x01\0\0\0\x02x\0", 8);
  ASSERT_TRUE(mPasteboard->SetData(bytes, "LorewrightBytes"));
  ASSERT_TRUE(mPasteboard->SetData(serialisedLooking, "LorewrightAlmost"));
  ASSERT_TRUE(mPasteboard->SetData(serialised, "LorewrightSerialised"));
  ASSERT_TRUE(mPasteboard->SetData(std::string(300, '\xee'), "LorewrightLong"));
  ASSERT_TRUE(mPasteboard->SetStringData("Zauberspruch · 火の玉", text));
  ASSERT_TRUE(mPasteboard->SetStringData("fireball", "LorewrightText"));
  ASSERT_TRUE(mPasteboard->SetStringData("", "LorewrightEmpty"));
  testing::internal::CaptureStderr();
  auto items = mPasteboard->Items();
  const std::string logged = testing::internal::GetCapturedStderr();
  EXPECT_EQ(logged, "");
  ASSERT_EQ(items.size(), 1u);
  EXPECT_EQ(items[0]->Types()->Count(), 7u);
  EXPECT_EQ(items[0]->DataForType("LorewrightBytes")->StringValue(), bytes);
  EXPECT_EQ(items[0]->DataForType("LorewrightAlmost")->StringValue(), serialisedLooking);
  EXPECT_EQ(items[0]->DataForType("LorewrightSerialised")->StringValue(), serialised);
  EXPECT_EQ(items[0]->DataForType("LorewrightLong")->StringValue(), std::string(300, '\xee'));
  EXPECT_EQ(items[0]->StringForType(text), "Zauberspruch · 火の玉");
  EXPECT_EQ(items[0]->StringForType("LorewrightText"), "fireball");
  EXPECT_EQ(items[0]->StringForType("LorewrightEmpty"), "");
  EXPECT_EQ(items[0]->DataForType(text)->StringValue(), "Zauberspruch · 火の玉");
  EXPECT_EQ(items[0]->DataForType("LorewrightText")->StringValue(), "fireball");
  EXPECT_EQ(mPasteboard->DataForType("LorewrightBytes")->StringValue(), bytes);
}

// An item held from before a value was rewritten (the change count stays)
// reads the new value on its own; once the contents are replaced it no
// longer stands for them.
TEST_F(NSPasteboardTest, AHeldItemReadsTheRewrittenValue) {
  const std::string text = NSPasteboard::NSPasteboardTypeString();
  mPasteboard->SetStringData("first", text);
  mPasteboard->SetData(std::string("\x01", 1), "LorewrightBytes");
  auto held = mPasteboard->Items();
  ASSERT_EQ(held.size(), 1u);
  const int64_t changeCount = mPasteboard->ChangeCount();
  mPasteboard->SetStringData("second", text);
  mPasteboard->SetData(std::string("\x02\x03", 2), "LorewrightBytes");
  ASSERT_EQ(mPasteboard->ChangeCount(), changeCount);
  EXPECT_EQ(held[0]->StringForType(text), "second");
  EXPECT_EQ(held[0]->DataForType("LorewrightBytes")->StringValue(), std::string("\x02\x03", 2));
  mPasteboard->ClearContents();
  mPasteboard->SetStringData("third", text);
  EXPECT_EQ(held[0]->StringForType(text), "second");
  EXPECT_EQ(mPasteboard->Items()[0]->StringForType(text), "third");
}

// A pasteboard just made, on which no type was declared yet, keeps what is
// set, data or a text first, as one that declared its type and one cleared
// do: each value is read back from the pasteboard server.
TEST_F(NSPasteboardTest, EveryPasteboardKeepsWhatIsSet) {
  const std::string bytes("\0\xff" "Fireball", 10);
  const auto declared = [] {
    auto pasteboard = NSPasteboard::GetPasteboard();
    Send<int64_t>(pasteboard->Id(), "declareTypes:owner:", NSArray({"LorewrightBytes"}).Id(), static_cast<id>(nullptr));
    return pasteboard;
  };
  const auto cleared = [] {
    auto pasteboard = NSPasteboard::GetPasteboard();
    pasteboard->ClearContents();
    return pasteboard;
  };
  const std::vector<std::pair<std::string, std::function<fw::Ref<NSPasteboard>()>>> pasteboards = {
      {"just made", [] { return NSPasteboard::GetPasteboard(); }},
      {"with its type declared", declared},
      {"cleared", cleared}};
  for (const auto& [label, made] : pasteboards)
    for (const bool dataFirst : {true, false}) {
      SCOPED_TRACE(label + (dataFirst ? ", data first" : ", a text first"));
      auto pasteboard = made();
      ASSERT_TRUE(IsValid(pasteboard));
      const auto setData = [&] { EXPECT_TRUE(pasteboard->SetData(bytes, "LorewrightBytes")); };
      const auto setText = [&] { EXPECT_TRUE(pasteboard->SetStringData("Magic missile", "LorewrightText")); };
      if (dataFirst) setData();
      setText();
      if (!dataFirst) setData();
      EXPECT_EQ(pasteboard->DataForType("LorewrightBytes")->StringValue(), bytes);
      EXPECT_EQ(pasteboard->StringData("LorewrightText"), "Magic missile");
      std::vector<std::string> types = pasteboard->Types();
      std::sort(types.begin(), types.end());
      EXPECT_EQ(types, (std::vector<std::string>{"LorewrightBytes", "LorewrightText"}));
      pasteboard->ReleaseGlobally();
    }
}

// Data is kept where GNUstep takes data, and written out to the pasteboard
// server: any other object is refused there before the server sees it, by
// a send (of the pasteboard's setter, of an item's through its wrapper) and
// by a native caller's own call of the pasteboard's setter, which answers
// NO; nothing is stored. A number is refused here, an array holding itself
// or 100,000 deep (which ended the process) each in a process of its own.
// Data is kept by each road and read back.
TEST_F(NSPasteboardTest, OnlyDataIsKeptAsData) {
  const std::string type = "LorewrightBytes";
  auto item = fw::New<NSPasteboardItem>();
  const SEL setData = sel_registerName("setData:forType:");
  id nativeType = NSString::CreateWithString(type)->Id();
  struct Road {
    std::string name;
    std::function<bool(id)> refused;
    std::function<std::string()> readBack;
  };
  const auto onThePasteboard = [&] { return mPasteboard->DataForType(type)->StringValue(); };
  const std::vector<Road> roads = {
      {"a send",
       [&](id data) { return Sweep::Refused([&] { Send<bool>(mPasteboard->Id(), "setData:forType:", data, type); }); },
       onThePasteboard},
      {"an item's wrapper",
       [&](id data) { return Sweep::Refused([&] { item->SetDataForType(type, fw::New<NSData>(data, false)); }); },
       [&] { return item->DataForType(type)->StringValue(); }},
      {"a native call",
       [&](id data) { return CallMethod<unsigned char>(mPasteboard->Id(), setData, data, nativeType) == 0; },
       onThePasteboard}};
  id number = Send<id>(NSClassFromString("NSNumber"), "numberWithInt:", 7);
  for (const Road& road : roads) EXPECT_TRUE(road.refused(number)) << road.name;
  EXPECT_TRUE(mPasteboard->Types().empty());
  EXPECT_EQ(item->Types()->Count(), 0u);
  NestedCollections nested;
  const id endless[] = {nested.ArrayHoldingItself(), nested.Arrays(100000)};
  for (const Road& road : roads)
    for (id graph : endless)
      Sweep::ExpectInItsOwnProcess([&] { return road.refused(graph); }, road.name);
  for (const Road& road : roads) {
    EXPECT_FALSE(road.refused(NSData::CreateWithString(road.name)->Id())) << road.name;
    EXPECT_EQ(road.readBack(), road.name);
  }
}

// Contents another program wrote: which values are strings is read from
// the data GNUstep keeps for them. Here the other program is this binary,
// run as NSPasteboardWriter below, after this process wrote the pasteboard
// itself.
TEST_F(NSPasteboardTest, ItemsReadTheStringsAnotherProgramWrote) {
  mPasteboard->SetData(std::string("\x01", 1), "LorewrightText");
  const std::string name = mPasteboard->Name();
  const std::string variable = "LOREWRIGHT_PASTEBOARD_WRITER=" + name;
  std::vector<char*> environment{const_cast<char*>(variable.c_str())};
  for (char** entry = environ; *entry; ++entry) environment.push_back(*entry);
  environment.push_back(nullptr);
  std::string self = "/proc/self/exe", filter = "--gtest_filter=NSPasteboardWriter.*";
  char* arguments[] = {self.data(), filter.data(), nullptr};
  pid_t writer = 0;
  ASSERT_EQ(posix_spawn(&writer, "/proc/self/exe", nullptr, nullptr, arguments, environment.data()), 0);
  int status = 0;
  ASSERT_EQ(waitpid(writer, &status, 0), writer);
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
  const auto items = mPasteboard->Items();
  ASSERT_EQ(items.size(), 1u);
  EXPECT_EQ(items[0]->StringForType("LorewrightText"), "fireball");
  EXPECT_EQ(items[0]->DataForType("LorewrightText")->StringValue(), "fireball");
  EXPECT_EQ(items[0]->DataForType("LorewrightBytes")->StringValue(), std::string("\x01\x02", 2));
}

// The other program of the test above; it does nothing on its own.
class NSPasteboardWriter : public PooledTest {};
TEST_F(NSPasteboardWriter, WritesAStringAndData) {
  const char* name = std::getenv("LOREWRIGHT_PASTEBOARD_WRITER");
  if (!name) GTEST_SKIP() << "run by NSPasteboardTest.ItemsReadTheStringsAnotherProgramWrote";
  RegisterAppKitWrappers();
  auto pasteboard = NSPasteboard::GetPasteboard(name);
  ASSERT_TRUE(IsValid(pasteboard));
  pasteboard->ClearContents();
  ASSERT_TRUE(pasteboard->SetStringData("fireball", "LorewrightText"));
  ASSERT_TRUE(pasteboard->SetData(std::string("\x01\x02", 2), "LorewrightBytes"));
}

// A list is written to a pasteboard, and to an item, as deep as the
// pasteboard's reader reads it back (512 levels, where a file's XML reader
// stops at 510), through the pasteboard server, the item's own value and
// the item read back; deeper, or holding itself, it is refused, nothing written.
TEST_F(NSPasteboardTest, AListIsWrittenAsDeepAsThePasteboardReadsItBack) {
  const std::string type = "LorewrightList";
  for (const int levels : {510, 511, 512})
    for (const bool arrays : {true, false}) {
      SCOPED_TRACE(std::to_string(levels) + (arrays ? " arrays" : " dictionaries"));
      NestedCollections nested;
      id list = arrays ? nested.Arrays(levels) : nested.Dictionaries(levels);
      mPasteboard->ClearContents();
      ASSERT_TRUE(mPasteboard->SetPropertyList(list, type));
      EXPECT_EQ(LevelsOf(mPasteboard->PropertyList(type)), levels);
      auto item = fw::New<NSPasteboardItem>();
      ASSERT_TRUE(item->SetPropertyListForType(type, fw::New<NSObject>(list, false)));
      EXPECT_EQ(item->PropertyList(type), list);
      mPasteboard->ClearContents();
      ASSERT_TRUE(mPasteboard->WriteObjects(NSArray::CreateWithObject(item)));
      EXPECT_EQ(LevelsOf(mPasteboard->PropertyList(type)), levels);
      auto items = mPasteboard->Items();
      ASSERT_EQ(items.size(), 1u);
      EXPECT_EQ(LevelsOf(items[0]->PropertyList(type)), levels);
    }
  NestedCollections nested;
  id holdingItself = Send<id>(NSClassFromString("NSMutableArray"), "array");
  Send<void>(holdingItself, "addObject:", holdingItself);
  for (id refused : {nested.Arrays(513), nested.Dictionaries(513), nested.Arrays(100000), holdingItself}) {
    mPasteboard->ClearContents();
    EXPECT_THROW(mPasteboard->SetPropertyList(refused, type), fw::InvalidArgumentException);
    EXPECT_TRUE(mPasteboard->Types().empty());
    auto item = fw::New<NSPasteboardItem>();
    EXPECT_THROW(item->SetPropertyListForType(type, fw::New<NSObject>(refused, false)), fw::InvalidArgumentException);
    EXPECT_EQ(item->Types()->Count(), 0u);
  }
  Send<void>(holdingItself, "removeAllObjects");
}

// An item made of a list keeps it as its value, which GNUstep's item writes
// out whenever its data is asked for: a list that holds itself or nests
// 100,000 deep is refused as the item's setter refuses it, and a list 3 or
// 511 deep is kept and read back, also as data.
TEST_F(NSPasteboardTest, AnItemMadeOfAListTakesOneThatEnds) {
  const std::string type = "LorewrightList";
  const auto made = [&](id list) {
    return Send<id>(Send<id>(Send<id>(NSClassFromString("NSPasteboardItem"), "alloc"),
                             "initWithPasteboardPropertyList:ofType:", list, type),
                    "autorelease");
  };
  NestedCollections nested;
  for (id refused : {nested.ArrayHoldingItself(), nested.Arrays(100000)})
    EXPECT_THROW(made(refused), fw::InvalidArgumentException);
  for (const int levels : {3, 511}) {
    SCOPED_TRACE(levels);
    id item = made(nested.Arrays(levels));
    EXPECT_EQ(LevelsOf(Send<id>(item, "propertyListForType:", type)), levels);
    EXPECT_EQ(LevelsOf(Send<id>(item, "pasteboardPropertyListForType:", type)), levels);
    EXPECT_NE(Send<id>(item, "dataForType:", type), nullptr);
  }
}

// What a write of data (or another program) put on a pasteboard or in an
// item is read as a property list only as deep as a list is written; data
// nested deeper is none (GNUstep's readers ended the process at 100,000
// levels), the text forms' likewise.
TEST_F(NSPasteboardTest, DataIsReadAsAListOnlyAsDeepAsAListIsWritten) {
  const std::string type = "LorewrightList";
  const auto readBack = [&](const std::string& bytes) {
    mPasteboard->ClearContents();
    EXPECT_TRUE(mPasteboard->SetData(bytes, type));
    const int fromPasteboard = LevelsOf(mPasteboard->PropertyList(type));
    auto items = mPasteboard->Items();
    EXPECT_EQ(items.size(), 1u);
    const int fromItsItem = items.empty() ? -1 : LevelsOf(items[0]->PropertyList(type));
    auto item = fw::New<NSPasteboardItem>();
    EXPECT_TRUE(item->SetDataForType(type, fw::New<NSData>(std::string_view(bytes))));
    const int fromAnItem = LevelsOf(item->PropertyList(type));
    EXPECT_EQ(fromPasteboard, fromItsItem);
    EXPECT_EQ(fromPasteboard, fromAnItem);
    return fromPasteboard;
  };
  EXPECT_EQ(readBack(SerializedArrays(3)), 3);
  EXPECT_EQ(readBack(SerializedArrays(512)), 512);
  EXPECT_EQ(readBack("\x01" + SerializedArrays(3).substr(1)), 3);  // the compact form's mark, no reference
  EXPECT_EQ(readBack(SerializedArrays(513)), 0);
  EXPECT_EQ(readBack(SerializedArrays(100000)), 0);
  EXPECT_EQ(readBack(SerializedArrays(3).substr(0, 12)), 0);  // cut short
  // An item reads the text forms too; the pasteboard only its serialized form.
  auto item = fw::New<NSPasteboardItem>();
  const auto textBack = [&](const std::string& text) {
    item->SetDataForType(type, fw::New<NSData>(std::string_view(text)));
    return LevelsOf(item->PropertyList(type));
  };
  EXPECT_EQ(textBack("((x))"), 2);
  EXPECT_EQ(textBack(std::string(100000, '(') + "x" + std::string(100000, ')')), 0);
  EXPECT_EQ(textBack("<?xml version=\"1.0\"?><plist version=\"1.0\"><array><array><string>x</string></array></array>"
                     "</plist>"),
            2);
  // A CDATA section's text, which GNUstep's parser dropped, as its plain twin's.
  for (const std::string text : {"<![CDATA[a<b]]>", "a&lt;b"}) {
    SCOPED_TRACE(text);
    const std::string list = "<?xml version=\"1.0\"?><plist version=\"1.0\"><string>" + text + "</string></plist>";
    item->SetDataForType(type, fw::New<NSData>(std::string_view(list)));
    EXPECT_EQ(TextOf(item->PropertyList(type)), "a<b");
  }
}

// A pasteboard keeps a list in GNUstep's serialized form, which holds every
// kind of value, a date before year 1 too; an item hands its list out as
// XML as well, whose dates GNUstep's calendar must name.
TEST_F(NSPasteboardTest, EveryKindOfValueIsReadBack) {
  const std::string type = "LorewrightList";
  id values = Send<id>(NSClassFromString("NSMutableArray"), "array");
  auto bytes = fw::New<NSData>(std::string_view("a\0b", 3));
  for (id value : {Send<id>(NSClassFromString("NSString"), "stringWithUTF8String:", "Zauberspruch · 火の玉"),
                   Send<id>(NSClassFromString("NSNumber"), "numberWithInt:", 3),
                   Send<id>(NSClassFromString("NSNumber"), "numberWithBool:", true),
                   Send<id>(NSClassFromString("NSNumber"), "numberWithDouble:", 2.5),
                   bytes->Id(),
                   Send<id>(NSClassFromString("NSDate"), "dateWithTimeIntervalSinceReferenceDate:", -1e12),
                   Send<id>(NSClassFromString("NSDictionary"), "dictionaryWithObject:forKey:", "v", "k")})
    Send<void>(values, "addObject:", value);
  ASSERT_TRUE(mPasteboard->SetPropertyList(values, type));
  id back = mPasteboard->PropertyList(type);
  ASSERT_NE(back, nullptr);
  EXPECT_EQ(Send<uint64_t>(back, "count"), 7u);
  EXPECT_EQ(Send<double>(Send<id>(back, "objectAtIndex:", uint64_t(5)), "timeIntervalSinceReferenceDate"), -1e12);
  EXPECT_TRUE(Send<bool>(back, "isEqualToArray:", values));
  auto item = fw::New<NSPasteboardItem>();
  EXPECT_THROW(item->SetPropertyListForType(type, fw::New<NSObject>(values, false)), fw::InvalidArgumentException);
  Send<void>(values, "removeObjectAtIndex:", uint64_t(5));
  ASSERT_TRUE(item->SetPropertyListForType(type, fw::New<NSObject>(values, false)));
  EXPECT_NE(item->DataForType(type)->StringValue().find("<plist"), std::string::npos);
}

TEST_F(NSPasteboardTest, StringsAndURLsAsObjects) {
  auto url = NSURL::CreateWithString("file:///tmp/spells.xml");
  mPasteboard->SetNativeItems(NSArray::CreateWithObject(url));
  EXPECT_EQ(NSURL::CreateFromPasteboard(mPasteboard)->absoluteString(), "file:///tmp/spells.xml");
  auto classes = NSArray::CreateWithObject(fw::New<NSObject>(AsId(NSURL::ClassRef()), false));
  EXPECT_TRUE(mPasteboard->CanReadObject(classes, nullptr));
  auto read = mPasteboard->ReadObjects(classes, nullptr);
  ASSERT_EQ(read->Count(), 1u);
  EXPECT_TRUE(url->IsEqual(read->Value(0)));

  mPasteboard->ClearContents();
  EXPECT_TRUE(mPasteboard->WriteObjects(NSArray::CreateWithObject(fw::New<NSString>("magic missile"))));
  auto strings = NSArray::CreateWithObject(fw::New<NSObject>(AsId(NSClassFromString("NSString")), false));
  EXPECT_EQ(Send<std::string>(mPasteboard->ReadObjects(strings, nullptr)->Value(0), "description"), "magic missile");
  EXPECT_FALSE(mPasteboard->CanReadObject(classes, nullptr));
}

TEST_F(NSPasteboardTest, EmptyListsSendNothing) {
  RecordingDouble spy("LorewrightPasteboardSpy",
                      {{"availableTypeFromArray:", "@@:@"}, {"canReadItemWithDataConformingToTypes:", "C@:@"}});
  auto pasteboard = fw::New<NSPasteboard>(spy.NewInstance(), true);
  EXPECT_EQ(pasteboard->AvailableType({}), "");
  EXPECT_FALSE(pasteboard->CanReadItem({}));
  EXPECT_TRUE(spy.Sent().empty());
  pasteboard->AvailableType({"x"});
  EXPECT_EQ(spy.Sent(), std::vector<std::string>{"availableTypeFromArray:"});
}

TEST_F(NSPasteboardTest, NamesOfTheSystem) {
  EXPECT_EQ(NSPasteboard::NSPasteboardTypeString(), "NSStringPboardType");
  for (const std::string& missing : {NSPasteboard::NSPasteboardTypeFindPanelSearchOptions(),
                                     NSPasteboard::NSPasteboardURLReadingFileURLsOnlyKey(),
                                     NSPasteboard::NSPasteboardURLReadingContentsConformToTypesKey()})
    EXPECT_EQ(missing, "");
  auto drag = NSPasteboard::DragPboard();
  auto again = NSPasteboard::NSDragPboard();
  ASSERT_TRUE(IsValid(drag));
  EXPECT_NE(drag, again);
  EXPECT_EQ(drag->Compare(again.get()), 0);
  EXPECT_EQ(NSPasteboard::GetPasteboard(fw::Ref<fw::FolderItem>()), nullptr);
}

} // namespace
} // namespace Cocoa
