// Every Foundation member that names, opens or writes a file, over the
// places a caller may mislead it with: each row answers the member's failure
// at once (a fifo with no peer never holds it), and none writes over the
// decoy or beside the folder. Only the place where nothing lies yet takes a
// write.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <functional>
#include <string>

#include "bridge/testing/PooledTest.h"
#include "bridge/testing/Sweep.h"
#include "corefoundation/Frameworks.h"
#include "foundation/FoundationWrappers.h"
#include "foundation/NSArray.h"
#include "foundation/NSCharacterSet.h"
#include "foundation/NSData.h"
#include "foundation/NSDate.h"
#include "foundation/NSDictionary.h"
#include "foundation/NSFileHandle.h"
#include "foundation/NSLocale.h"
#include "foundation/NSMutableArray.h"
#include "foundation/NSMutableCharacterSet.h"
#include "foundation/NSMutableDictionary.h"
#include "foundation/NSString.h"
#include "foundation/NSURL.h"
#include "framework/FolderItem.h"

namespace Cocoa {
namespace {

using Sweep::Expect;
using Item = fw::Ref<fw::FolderItem>;

class FoundationFileRoadTest : public PooledTest {
protected:
  void SetUp() override {
    PooledTest::SetUp();
    RegisterFoundationWrappers();
  }
  // Whether the path is the one place a write may go to.
  bool TakesAWrite(const std::string& path) const { return path == places.Missing(); }
  bool TakesAWriteAt(const std::string& url) const { return url == "file://" + places.Missing(); }

  Sweep::Places places;
};

fw::Ref<NSURL> URL(const std::string& text) { return fw::New<NSURL>(text); }
fw::Ref<NSString> Text(const std::string& text) { return fw::New<NSString>(std::string_view(text)); }

TEST_F(FoundationFileRoadTest, ReadsFindNoFileButARegularOne) {
  Sweep::Table table;
  table.Items("NSData(file)", places, Expect::AnswersDefault, [](const Item& file) { EXPECT_FALSE(NSData(file).Id()); })
      .Items("NSData::CreateWithFile", places, Expect::AnswersDefault,
             [](const Item& file) { EXPECT_FALSE(NSData::CreateWithFile(file)); })
      .FileURLs("NSData(URL)", places, Expect::AnswersDefault,
                [](const std::string& url) { EXPECT_FALSE(NSData(URL(url)).Id()); })
      .FileURLs("NSData::CreateWithURL", places, Expect::AnswersDefault,
                [](const std::string& url) { EXPECT_FALSE(NSData::CreateWithURL(URL(url))); })
      .Paths("NSDictionary(path)", places, Expect::AnswersDefault,
             [](const std::string& path) { EXPECT_FALSE(NSDictionary(Text(path)).Id()); })
      .FileURLs("NSDictionary(URL)", places, Expect::AnswersDefault,
                [](const std::string& url) { EXPECT_FALSE(NSDictionary(URL(url)).Id()); })
      .Items("NSDictionary::CreateFromFile", places, Expect::AnswersDefault,
             [](const Item& file) { EXPECT_FALSE(NSDictionary::CreateFromFile(file)); })
      .FileURLs("NSDictionary::CreateFromURL", places, Expect::AnswersDefault,
                [](const std::string& url) { EXPECT_FALSE(NSDictionary::CreateFromURL(URL(url))); })
      .Paths("NSMutableDictionary(path)", places, Expect::AnswersDefault,
             [](const std::string& path) { EXPECT_FALSE(NSMutableDictionary(Text(path)).Id()); })
      .Items("NSMutableDictionary(file)", places, Expect::AnswersDefault,
             [](const Item& file) { EXPECT_FALSE(NSMutableDictionary(file).Id()); })
      .FileURLs("NSMutableDictionary(URL)", places, Expect::AnswersDefault,
                [](const std::string& url) { EXPECT_FALSE(NSMutableDictionary(URL(url)).Id()); })
      .Items("NSMutableDictionary::CreateWithFile", places, Expect::AnswersDefault,
             [](const Item& file) { EXPECT_FALSE(NSMutableDictionary::CreateWithFile(file)); })
      .FileURLs("NSMutableDictionary::CreateWithURL", places, Expect::AnswersDefault,
                [](const std::string& url) { EXPECT_FALSE(NSMutableDictionary::CreateWithURL(URL(url))); })
      .Items("NSArray(file)", places, Expect::AnswersDefault, [](const Item& file) { EXPECT_FALSE(NSArray(file).Id()); })
      // A text with a raw NUL makes no URL, which the constructor refuses as Nil.
      .FileURLs("NSArray(URL)", places, Expect::AnswersDefault,
                [](const std::string& text) {
                  auto url = URL(text);
                  if (url->Id())
                    EXPECT_FALSE(NSArray(url).Id());
                  else
                    EXPECT_THROW(NSArray{url}, fw::NilObjectException);
                })
      .Items("NSArray::CreateWithFile", places, Expect::AnswersDefault,
             [](const Item& file) { EXPECT_FALSE(NSArray::CreateWithFile(file)); })
      .FileURLs("NSArray::CreateWithURL", places, Expect::AnswersDefault,
                [](const std::string& url) { EXPECT_FALSE(NSArray::CreateWithURL(URL(url))); })
      .Items("NSMutableArray(file)", places, Expect::AnswersDefault,
             [](const Item& file) { EXPECT_FALSE(NSMutableArray(file).Id()); })
      .FileURLs("NSMutableArray(URL)", places, Expect::AnswersDefault,
                [](const std::string& url) { EXPECT_FALSE(NSMutableArray(URL(url)).Id()); })
      .Items("NSMutableArray::CreateWithFile", places, Expect::AnswersDefault,
             [](const Item& file) { EXPECT_FALSE(NSMutableArray::CreateWithFile(file)); })
      .FileURLs("NSMutableArray::CreateWithURL", places, Expect::AnswersDefault,
                [](const std::string& url) { EXPECT_FALSE(NSMutableArray::CreateWithURL(URL(url))); })
      .Items("NSCharacterSet::CreateFromFile", places, Expect::AnswersDefault,
             [](const Item& file) { EXPECT_FALSE(NSCharacterSet::CreateFromFile(file)); })
      .Items("NSMutableCharacterSet::CharacterSetWithContentsOfFile", places, Expect::AnswersDefault,
             [](const Item& file) { EXPECT_FALSE(NSMutableCharacterSet::CharacterSetWithContentsOfFile(file)); })
      .Paths("NSFileHandle::NewReadHandle", places, Expect::AnswersDefault,
             [](const std::string& path) { EXPECT_FALSE(NSFileHandle::NewReadHandle(path)); })
      .Paths("NSFileHandle::NewWriteHandle", places, Expect::AnswersDefault,
             [](const std::string& path) { EXPECT_FALSE(NSFileHandle::NewWriteHandle(path)); })
      .Paths("NSFileHandle::NewReadWriteHandle", places, Expect::AnswersDefault,
             [](const std::string& path) { EXPECT_FALSE(NSFileHandle::NewReadWriteHandle(path)); });
  table.Run();
  EXPECT_EQ(NSData(fw::FolderItem::FromNativePath(places.Decoy())).StringValue(), Sweep::Places::kDecoyBytes);
  EXPECT_EQ(NSData::CreateWithURL(URL("file://" + places.Decoy()))->StringValue(), Sweep::Places::kDecoyBytes);
}

TEST_F(FoundationFileRoadTest, WritesGoOnlyWhereNothingLiesYet) {
  auto data = fw::New<NSData>(std::string_view("hello"));
  auto dictionary = NSDictionary::CreateFromObject(Text("key")->Id(), Text("value")->Id());
  auto array = NSArray::CreateWithObject(Text("value"));
  const struct {
    std::string member;
    std::function<bool(const Item&, bool)> toFile;
    std::function<bool(const fw::Ref<NSURL>&, bool)> toURL;
  } writers[] = {
      {"NSData", [&](const Item& file, bool atomically) { return data->WriteToFile(file, atomically); },
       [&](const fw::Ref<NSURL>& url, bool atomically) { return data->WriteToURL(url, atomically); }},
      {"NSDictionary", [&](const Item& file, bool atomically) { return dictionary->WriteToFile(file, atomically); },
       [&](const fw::Ref<NSURL>& url, bool atomically) { return dictionary->WriteToURL(url, atomically); }},
      {"NSArray", [&](const Item& file, bool atomically) { return array->Write(file, atomically); },
       [&](const fw::Ref<NSURL>& url, bool atomically) { return array->Write(url, atomically); }},
  };
  Sweep::Table table;
  for (const auto& writer : writers)
    for (bool atomically : {false, true}) {
      const std::string how = atomically ? "(atomically)" : "";
      table
          .Items(writer.member + "::WriteToFile" + how, places, Expect::AnswersDefault,
                 [&, atomically](const Item& file) {
                   EXPECT_EQ(writer.toFile(file, atomically), TakesAWrite(file->NativePath()));
                 })
          .FileURLs(writer.member + "::WriteToURL" + how, places, Expect::AnswersDefault,
                    [&, atomically](const std::string& url) {
                      EXPECT_EQ(writer.toURL(URL(url), atomically), TakesAWriteAt(url));
                    });
    }
  table.Run();
  struct stat status {};
  ASSERT_EQ(stat(places.Fifo().c_str(), &status), 0);
  EXPECT_TRUE(S_ISFIFO(status.st_mode)) << "an atomic write replaced the fifo";
}

// GNUstep writes a URL or a locale as its description, which reads back as text.
TEST_F(FoundationFileRoadTest, OnlyAPropertyListIsWrittenAsOne) {
  const std::string target = places.Missing();
  for (id value : {URL("http://example.org/")->Id(), NSLocale::CurrentLocale()->Id()}) {
    auto dictionary = NSDictionary::CreateFromObject(Text("key")->Id(), value);
    EXPECT_FALSE(dictionary->WriteToFile(fw::FolderItem::FromNativePath(target), true));
    EXPECT_FALSE(dictionary->WriteToURL(URL("file://" + target), false));
    auto array = NSArray::CreateWithObject(fw::New<NSObject>(value, false));
    EXPECT_FALSE(array->Write(fw::FolderItem::FromNativePath(target), false));
    EXPECT_FALSE(array->Write(URL("file://" + target), true));
  }
  EXPECT_FALSE(fw::FolderItem::FromNativePath(target)->Exists());
}

TEST_F(FoundationFileRoadTest, AURLNamesAFolderItemOnlyWhenItNamesAFile) {
  Sweep::Table table;
  table.FileURLs("NSURL::Item", places, Expect::AnswersDefault, [](const std::string& url) {
    const bool names = url.starts_with("file://") && url.find('\0') == std::string::npos &&
                       url.find("%00") == std::string::npos && url.find("/../") == std::string::npos;
    EXPECT_EQ(URL(url)->Item() != nullptr, names);
  });
  table.Run();
}

// The file system holds times of a range of its own; one past it was set to
// its nearest end (1901) before.
TEST_F(FoundationFileRoadTest, AModificationDateTheFileSystemCannotHoldIsRefused) {
  auto url = URL("file://" + places.Decoy());
  const auto before = fw::FolderItem::FromNativePath(places.Decoy())->ModificationDate();
  Sweep::Table table;
  table.Each<double>("NSURL::ResourceValue(modification date)", Expect::Raises,
                     {{"1e300", 1e300}, {"-1e18", -1e18}, {"NaN", Sweep::OddNumbers()[0].value}},
                     [&](const double& seconds) {
                       url->ResourceValue(StringConstant("NSURLContentModificationDateKey"),
                                          NSDate::DateSince1970(seconds));
                     });
  table.Run();
  EXPECT_EQ(fw::FolderItem::FromNativePath(places.Decoy())->ModificationDate(), before);
}

} // namespace
} // namespace Cocoa
