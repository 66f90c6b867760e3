// Every Foundation member that names, opens or writes a file, over the
// places a caller may mislead it with: each row answers the member's failure
// at once (a fifo with no peer never holds it), and none writes over the
// decoy or beside the folder. Only the place where nothing lies yet takes a
// write.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <optional>
#include <string>
#include <type_traits>
#include <utility>

#include "bridge/NativeString.h"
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

// GoogleTest makes a new fixture object for each test, so each one starts with places of its own
// and no file left by another.
class FoundationFileRoadTest : public PooledTest {
protected:
  void SetUp() override {
    PooledTest::SetUp();
    // Registered before a test body runs, so that native objects handed back by the collections
    // can be given their own wrapper classes.
    RegisterFoundationWrappers();
  }
  // Whether the path is the one place a write may go to.
  bool TakesAWrite(const std::string& path) const { return path == places.Missing(); }
  // Compares the text as written, with no decoding: another spelling of the same place does not
  // count as one that takes a write.
  bool TakesAWriteAt(const std::string& url) const { return url == "file://" + places.Missing(); }

  // The lambdas in the tables refer to this member, so it has to outlive table.Run(), which it
  // does as part of the fixture.
  Sweep::Places places;
};

fw::Ref<NSURL> URL(const std::string& text) { return fw::New<NSURL>(text); }
// A URL text may be relative; then its base is made into a URL first and the text is resolved
// against it. An empty base means that the text stands alone.
fw::Ref<NSURL> URL(const Sweep::URLText& url) {
  return url.base.empty() ? URL(url.text) : fw::New<NSURL>(url.text, URL(url.base));
}
Item ItemAt(const std::string& path) { return fw::FolderItem::FromNativePath(path); }
// Puts the scheme before the path without escaping anything, so the path must hold no character
// that a URL reads differently, such as a percent sign.
fw::Ref<NSURL> URLOf(const std::string& path) { return URL("file://" + path); }
fw::Ref<NSString> Text(const std::string& text) { return fw::New<NSString>(std::string_view(text)); }

// What a reader found in the ordinary files: the bytes, the dictionary's
// value for "key", the array's one element; "" for nothing.
std::string Found(const NSData& data) { return data.Id() ? data.StringValue() : ""; }
// Nil counts as nothing found. A reference to a mutable collection converts to one of its base
// class, so the overloads below serve the mutable wrappers as well.
std::string Found(const fw::Ref<NSData>& data) { return data ? Found(*data) : ""; }
// Exactly one entry is required, so a file read with extra entries gives "" and fails the
// comparison. An object without a native one is caught first, before it is asked for its count.
std::string Found(const NSDictionary& dictionary) {
  return dictionary.Id() && dictionary.Count() == 1 ? dictionary.NSStringValue(Text("key"))->StringValue() : "";
}
std::string Found(const fw::Ref<NSDictionary>& dictionary) { return dictionary ? Found(*dictionary) : ""; }
// Value gives the bare native object, which is turned into text without making a wrapper.
std::string Found(const NSArray& array) {
  return array.Id() && array.Count() == 1 ? StringFromNative(array.Value(0)) : "";
}
std::string Found(const fw::Ref<NSArray>& array) { return array ? Found(*array) : ""; }
// "B" is tested too, as a set that holds everything would otherwise pass for the right one.
std::string Found(const fw::Ref<NSCharacterSet>& set) {
  return set && set->CharacterIsMember("A") && !set->CharacterIsMember("B") ? "A" : "";
}

// The ordinary files: data, a dictionary and an array as property lists, a
// character set's bitmap holding "A" only.
void MakeOrdinaryFiles(const Sweep::Places& places) {
  // Each stream is a temporary that is flushed and closed at the end of its statement, so the file
  // is complete before a test reads it.
  std::ofstream(places.Ordinary("data.bin")) << "ordinary";
  std::ofstream(places.Ordinary("dictionary.plist")) << "{ key = value; }";
  std::ofstream(places.Ordinary("array.plist")) << "( value )";
  // 8192 bytes are 65536 bits, one for each character of the basic plane.
  std::string bitmap(8192, '\0');
  // Character n is bit n % 8 of byte n / 8. "A" is 65, so it is bit 1 of byte 8, and that byte
  // becomes 2.
  bitmap['A' / 8] = char(1 << ('A' % 8));
  std::ofstream(places.Ordinary("set.bitmap"), std::ios::binary) << bitmap;
  // Ten dots, longer than the text the handle test writes, so that what is left over shows whether
  // the file was cut short.
  std::ofstream(places.Ordinary("handle.bin")) << "..........";
}

// Two halves go into one table. The first takes the misleading places, where a constructor must
// leave its object without a native one and a factory must answer Nil. The second names ordinary
// files in the spellings the sweep knows and expects their contents, so a reader that refuses
// everything fails as well.
TEST_F(FoundationFileRoadTest, ReadsFindNoFileButARegularOne) {
  MakeOrdinaryFiles(places);
  Sweep::Table table;
  // A constructor cannot answer Nil, so its failure shows as an empty Id; the Create functions
  // return a reference that can be Nil itself.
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
                  // The URL is made once and looked at before use, because the array's constructor
                  // behaves differently for a URL without a native object: it raises instead of
                  // staying empty.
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
  // From here on the files are good ones. The last argument before the lambda names the file in
  // the ordinary folder, and the lambda gets its path, item or URL.
  table.OrdinaryItems("NSData(file)", places, "data.bin", [](const Item& file) { EXPECT_EQ(Found(NSData(file)), "ordinary"); })
      .OrdinaryItems("NSData::CreateWithFile", places, "data.bin",
                     [](const Item& file) { EXPECT_EQ(Found(NSData::CreateWithFile(file)), "ordinary"); })
      .OrdinaryURLs("NSData(URL)", places, "data.bin",
                    [](const Sweep::URLText& url) { EXPECT_EQ(Found(NSData(URL(url))), "ordinary"); })
      .OrdinaryURLs("NSData::CreateWithURL", places, "data.bin",
                    [](const Sweep::URLText& url) { EXPECT_EQ(Found(NSData::CreateWithURL(URL(url))), "ordinary"); })
      .OrdinaryPaths("NSDictionary(path)", places, "dictionary.plist",
                     [](const std::string& path) { EXPECT_EQ(Found(NSDictionary(Text(path))), "value"); })
      .OrdinaryURLs("NSDictionary(URL)", places, "dictionary.plist",
                    [](const Sweep::URLText& url) { EXPECT_EQ(Found(NSDictionary(URL(url))), "value"); })
      .OrdinaryItems("NSDictionary::CreateFromFile", places, "dictionary.plist",
                     [](const Item& file) { EXPECT_EQ(Found(NSDictionary::CreateFromFile(file)), "value"); })
      .OrdinaryURLs("NSDictionary::CreateFromURL", places, "dictionary.plist", [](const Sweep::URLText& url) {
        EXPECT_EQ(Found(NSDictionary::CreateFromURL(URL(url))), "value");
      })
      .OrdinaryPaths("NSMutableDictionary(path)", places, "dictionary.plist",
                     [](const std::string& path) { EXPECT_EQ(Found(NSMutableDictionary(Text(path))), "value"); })
      .OrdinaryItems("NSMutableDictionary(file)", places, "dictionary.plist",
                     [](const Item& file) { EXPECT_EQ(Found(NSMutableDictionary(file)), "value"); })
      .OrdinaryURLs("NSMutableDictionary(URL)", places, "dictionary.plist",
                    [](const Sweep::URLText& url) { EXPECT_EQ(Found(NSMutableDictionary(URL(url))), "value"); })
      .OrdinaryItems("NSMutableDictionary::CreateWithFile", places, "dictionary.plist",
                     [](const Item& file) { EXPECT_EQ(Found(NSMutableDictionary::CreateWithFile(file)), "value"); })
      .OrdinaryURLs("NSMutableDictionary::CreateWithURL", places, "dictionary.plist", [](const Sweep::URLText& url) {
        EXPECT_EQ(Found(NSMutableDictionary::CreateWithURL(URL(url))), "value");
      })
      .OrdinaryItems("NSArray(file)", places, "array.plist",
                     [](const Item& file) { EXPECT_EQ(Found(NSArray(file)), "value"); })
      .OrdinaryURLs("NSArray(URL)", places, "array.plist",
                    [](const Sweep::URLText& url) { EXPECT_EQ(Found(NSArray(URL(url))), "value"); })
      .OrdinaryItems("NSArray::CreateWithFile", places, "array.plist",
                     [](const Item& file) { EXPECT_EQ(Found(NSArray::CreateWithFile(file)), "value"); })
      .OrdinaryURLs("NSArray::CreateWithURL", places, "array.plist",
                    [](const Sweep::URLText& url) { EXPECT_EQ(Found(NSArray::CreateWithURL(URL(url))), "value"); })
      .OrdinaryItems("NSMutableArray(file)", places, "array.plist",
                     [](const Item& file) { EXPECT_EQ(Found(NSMutableArray(file)), "value"); })
      .OrdinaryURLs("NSMutableArray(URL)", places, "array.plist",
                    [](const Sweep::URLText& url) { EXPECT_EQ(Found(NSMutableArray(URL(url))), "value"); })
      .OrdinaryItems("NSMutableArray::CreateWithFile", places, "array.plist",
                     [](const Item& file) { EXPECT_EQ(Found(NSMutableArray::CreateWithFile(file)), "value"); })
      .OrdinaryURLs("NSMutableArray::CreateWithURL", places, "array.plist", [](const Sweep::URLText& url) {
        EXPECT_EQ(Found(NSMutableArray::CreateWithURL(URL(url))), "value");
      })
      .OrdinaryItems("NSCharacterSet::CreateFromFile", places, "set.bitmap",
                     [](const Item& file) { EXPECT_EQ(Found(NSCharacterSet::CreateFromFile(file)), "A"); })
      .OrdinaryItems("NSMutableCharacterSet::CharacterSetWithContentsOfFile", places, "set.bitmap",
                     [](const Item& file) {
                       EXPECT_EQ(Found(NSMutableCharacterSet::CharacterSetWithContentsOfFile(file)), "A");
                     })
      .OrdinaryPaths("NSFileHandle::NewReadHandle", places, "data.bin", [](const std::string& path) {
        // The handle is kept in a variable, as it must be open while it is read. ASSERT_TRUE ends
        // just this lambda, so the other rows still run.
        const auto handle = NSFileHandle::NewReadHandle(path);
        ASSERT_TRUE(handle);
        EXPECT_EQ(Found(handle->ReadAll()), "ordinary");
      });
  // Both openers have the same signature, so one body serves them as function pointers. The
  // pointer is captured by copy, because the loop variable is gone when the table runs.
  for (const auto& [member, open] : {std::pair{"NSFileHandle::NewWriteHandle", &NSFileHandle::NewWriteHandle},
                                     std::pair{"NSFileHandle::NewReadWriteHandle", &NSFileHandle::NewReadWriteHandle}})
    table.OrdinaryPaths(member, places, "handle.bin", [&, open](const std::string& path) {
      // Filled anew for each spelling of the path. Without this a later row would find the bytes
      // of the one before and pass although its own handle wrote nothing.
      std::ofstream(places.Ordinary("handle.bin")) << "..........";
      const auto handle = open(path);
      ASSERT_TRUE(handle);
      handle->Write(fw::New<NSData>(std::string_view("written")));
      // Closed before the file is read back, so that the comparison sees the finished write.
      handle->Close();
      // "written" covers the first seven of the ten dots and three remain: the handle starts at
      // the beginning and does not truncate the file.
      EXPECT_EQ(places.OrdinaryBytes("handle.bin"), "written...");
    });
  table.Run();
  // After all the rows the decoy must still hold its own bytes. It is read once by file and once
  // by URL, so both ways are also seen to work on a plain name.
  EXPECT_EQ(NSData(fw::FolderItem::FromNativePath(places.Decoy())).StringValue(), Sweep::Places::kDecoyBytes);
  EXPECT_EQ(NSData::CreateWithURL(URL("file://" + places.Decoy()))->StringValue(), Sweep::Places::kDecoyBytes);
}

TEST_F(FoundationFileRoadTest, WritesGoOnlyWhereNothingLiesYet) {
  // The three sources hold the least that can be told apart on disk: five bytes, a dictionary of
  // one entry and an array of one element.
  auto data = fw::New<NSData>(std::string_view("hello"));
  auto dictionary = NSDictionary::CreateFromObject(Text("key")->Id(), Text("value")->Id());
  auto array = NSArray::CreateWithObject(Text("value"));
  // Levels out the differing names of the writers (WriteToFile, Write), so that one loop can drive
  // them. The flag is passed on as the atomic option, and the result is the writer's own answer.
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
  // Three writers in two modes give six rounds, and each adds the same set of rows for files, URLs
  // and links.
  for (const auto& writer : writers)
    for (bool atomically : {false, true}) {
      // Becomes part of the row's name, so that a failure tells which of the two modes it came
      // from.
      const std::string how = atomically ? "(atomically)" : "";
      // What the writer writes where a caller names the file plainly.
      const std::string plain = places.Root() + "/plain";
      // The reference copy is made while the table is being built. From the second round on the
      // file already exists, so this also requires that an ordinary file can be written over.
      ASSERT_TRUE(writer.toFile(fw::FolderItem::FromNativePath(plain), atomically));
      std::ifstream file(plain, std::ios::binary);
      // The writer's own output serves as the yardstick, so the test does not depend on how a
      // property list is laid out in text.
      const std::string written(std::istreambuf_iterator<char>(file), {});
      table
          .Items(writer.member + "::WriteToFile" + how, places, Expect::AnswersDefault,
                 [&, atomically](const Item& file) {
                   // True is expected at the one missing place and false at the others. The flag
                   // is captured by value because the row runs after the loop; the writer is a
                   // reference into the array above, which is still there.
                   EXPECT_EQ(writer.toFile(file, atomically), TakesAWrite(file->NativePath()));
                 })
          .OrdinaryItems(writer.member + "::WriteToFile" + how, places, "written",
                         [&, atomically, written](const Item& file) {
                           EXPECT_TRUE(writer.toFile(file, atomically));
                           // The answer alone is not enough: the bytes are compared too, as a
                           // write to some other place could also report success.
                           EXPECT_EQ(places.OrdinaryBytes("written"), written);
                         })
          .FileURLs(writer.member + "::WriteToURL" + how, places, Expect::AnswersDefault,
                    [&, atomically](const std::string& url) {
                      // The same rule as for files, but asked of the URL's text, since that is all
                      // the row is given.
                      EXPECT_EQ(writer.toURL(URL(url), atomically), TakesAWriteAt(url));
                    })
          .OrdinaryURLs(writer.member + "::WriteToURL" + how, places, "written",
                        [&, atomically, written](const Sweep::URLText& url) {
                          EXPECT_TRUE(writer.toURL(URL(url), atomically));
                          EXPECT_EQ(places.OrdinaryBytes("written"), written);
                        });
      // A link at the path: written through in place; GNUstep's atomic write takes its place.
      const auto toFile = [&, atomically](const std::string& path) { return writer.toFile(ItemAt(path), atomically); };
      // The URL comes from the folder item here and is not put together as text, so the wrapper
      // does the escaping the path may need.
      const auto toURL = [&, atomically](const std::string& path) {
        return writer.toURL(NSURL::CreateWithFile(ItemAt(path)), atomically);
      };
      // An in-place write opens the path and so reaches the file behind the link; an atomic one
      // renames a finished file onto the path, and the link itself gives way.
      const Sweep::Link link = atomically ? Sweep::Link::Replaced : Sweep::Link::Followed;
      // The dead-end rows point a link at places where no ordinary file is reached, the other rows
      // at a real file named "linked-to", where the written bytes are looked for.
      table.DeadEndLinks(writer.member + "::WriteToFile" + how, places, link, toFile)
          .OrdinaryLink(writer.member + "::WriteToFile" + how, places, "linked-to", link, written, toFile)
          .DeadEndLinks(writer.member + "::WriteToURL" + how, places, link, toURL)
          .OrdinaryLink(writer.member + "::WriteToURL" + how, places, "linked-to", link, written, toURL);
    }
  // Created before the table runs, so that the link has a target with contents that differ from
  // what the writers produce.
  std::ofstream(places.Ordinary("linked-to")) << "old";
  table.Run();
  // Renaming over a path works whatever lies there, so an atomic write could swap the fifo for a
  // regular file and still report success. The kind of the file is therefore checked at the end.
  struct stat status {};
  ASSERT_EQ(stat(places.Fifo().c_str(), &status), 0);
  EXPECT_TRUE(S_ISFIFO(status.st_mode)) << "an atomic write replaced the fifo";
}

using Read = std::optional<std::string>;

// What a member read, told as a text: the bytes, the dictionary's value for
// "key", the array's elements joined, the handle's bytes.
Read Told(const fw::Ref<NSData>& data) { return IsValid(data) ? Read(data->StringValue()) : std::nullopt; }
// An invalid dictionary is told as no value, a valid one without "key" as empty text. Thus a file
// read wrongly is not mistaken for an honest failure.
Read Told(const fw::Ref<NSDictionary>& dictionary) {
  if (!IsValid(dictionary)) return std::nullopt;
  auto value = dictionary->NSStringValue(Text("key"));
  return IsValid(value) ? Read(value->StringValue()) : Read("");
}
Read Told(const fw::Ref<NSArray>& array) {
  if (!IsValid(array)) return std::nullopt;
  std::string joined;
  // Joined without a separator, which is enough for arrays of one element; more elements could not
  // be told apart.
  for (const std::string& each : array->StringValues()) joined += each;
  return joined;
}
// The set is told by the characters it lists, so a bitmap made from "abc" reads back as "abc".
Read Told(const fw::Ref<NSCharacterSet>& set) { return IsValid(set) ? Read(set->AllowedCharacters()) : std::nullopt; }
// Reading happens here and not just opening, so a handle that got hold of the fifo would be
// noticed as well.
Read Told(const fw::Ref<NSFileHandle>& handle) { return handle ? Told(handle->ReadAll()) : std::nullopt; }
// What a constructor made, told as above.
template <class W> Read ToldMade(W&& made) {
  // Gives the made object a reference of its own wrapper class, so the overloads above can take
  // it. The type is stripped of reference and const first, and an object without a native one
  // becomes Nil and thus no value.
  return Told(made.Id() ? WrapBorrowed<std::remove_cvref_t<W>>(made.Id()) : nullptr);
}

// A file and a fifo with no peer take turns at one path: a member that
// looked at the path and then let GNUstep open it again by name met the fifo
// now and then, and waited for good. Each reads the file or fails, at once.
TEST_F(FoundationFileRoadTest, AFifoTakingTheFilesPlaceNeverHoldsARead) {
  // What the file holds while it is in place. The property lists are told as "value", the plain
  // bytes as themselves.
  const std::string bytes = "SWAPPED", dictionary = "{ key = value; }", array = "(value)";
  // The bitmap comes from the library's own set, so the file has just the form that the reader
  // expects.
  const std::string bitmap = NSCharacterSet::CreateFromString("abc")->BitmapRepresentation()->StringValue();
  Sweep::Table table;
  // Each row names the file, its contents and the text a successful read must tell. The lambda
  // answers no value for a failure, which a turn of the fifo may cause; a different text would be
  // wrong at any time.
  table
      .SwappedReads("NSData(file)", places, "data", bytes, bytes,
                    [](auto& path) { return ToldMade(NSData(ItemAt(path))); })
      .SwappedReads("NSData::CreateWithFile", places, "data", bytes, bytes,
                    [](auto& path) { return Told(NSData::CreateWithFile(ItemAt(path))); })
      .SwappedReads("NSData(URL)", places, "data", bytes, bytes,
                    [](auto& path) { return ToldMade(NSData(URLOf(path))); })
      .SwappedReads("NSData::CreateWithURL", places, "data", bytes, bytes,
                    [](auto& path) { return Told(NSData::CreateWithURL(URLOf(path))); })
      .SwappedReads("NSDictionary(path)", places, "list", dictionary, "value",
                    [](auto& path) { return ToldMade(NSDictionary(Text(path))); })
      .SwappedReads("NSDictionary(URL)", places, "list", dictionary, "value",
                    [](auto& path) { return ToldMade(NSDictionary(URLOf(path))); })
      .SwappedReads("NSDictionary::CreateFromFile", places, "list", dictionary, "value",
                    [](auto& path) { return Told(NSDictionary::CreateFromFile(ItemAt(path))); })
      .SwappedReads("NSDictionary::CreateFromURL", places, "list", dictionary, "value",
                    [](auto& path) { return Told(NSDictionary::CreateFromURL(URLOf(path))); })
      .SwappedReads("NSMutableDictionary(path)", places, "list", dictionary, "value",
                    [](auto& path) { return ToldMade(NSMutableDictionary(Text(path))); })
      .SwappedReads("NSMutableDictionary(file)", places, "list", dictionary, "value",
                    [](auto& path) { return ToldMade(NSMutableDictionary(ItemAt(path))); })
      .SwappedReads("NSMutableDictionary(URL)", places, "list", dictionary, "value",
                    [](auto& path) { return ToldMade(NSMutableDictionary(URLOf(path))); })
      .SwappedReads("NSMutableDictionary::CreateWithFile", places, "list", dictionary, "value",
                    [](auto& path) { return Told(NSMutableDictionary::CreateWithFile(ItemAt(path))); })
      .SwappedReads("NSMutableDictionary::CreateWithURL", places, "list", dictionary, "value",
                    [](auto& path) { return Told(NSMutableDictionary::CreateWithURL(URLOf(path))); })
      .SwappedReads("NSArray(file)", places, "list", array, "value",
                    [](auto& path) { return ToldMade(NSArray(ItemAt(path))); })
      .SwappedReads("NSArray(URL)", places, "list", array, "value",
                    [](auto& path) { return ToldMade(NSArray(URLOf(path))); })
      .SwappedReads("NSArray::CreateWithFile", places, "list", array, "value",
                    [](auto& path) { return Told(NSArray::CreateWithFile(ItemAt(path))); })
      .SwappedReads("NSArray::CreateWithURL", places, "list", array, "value",
                    [](auto& path) { return Told(NSArray::CreateWithURL(URLOf(path))); })
      .SwappedReads("NSMutableArray(file)", places, "list", array, "value",
                    [](auto& path) { return ToldMade(NSMutableArray(ItemAt(path))); })
      .SwappedReads("NSMutableArray(URL)", places, "list", array, "value",
                    [](auto& path) { return ToldMade(NSMutableArray(URLOf(path))); })
      .SwappedReads("NSMutableArray::CreateWithFile", places, "list", array, "value",
                    [](auto& path) { return Told(NSMutableArray::CreateWithFile(ItemAt(path))); })
      .SwappedReads("NSMutableArray::CreateWithURL", places, "list", array, "value",
                    [](auto& path) { return Told(NSMutableArray::CreateWithURL(URLOf(path))); })
      .SwappedReads("NSCharacterSet::CreateFromFile", places, "set.bitmap", bitmap, "abc",
                    [](auto& path) { return Told(NSCharacterSet::CreateFromFile(ItemAt(path))); })
      .SwappedReads(
          "NSMutableCharacterSet::CharacterSetWithContentsOfFile", places, "set.bitmap", bitmap, "abc",
          [](auto& path) { return Told(NSMutableCharacterSet::CharacterSetWithContentsOfFile(ItemAt(path))); })
      .SwappedReads("NSFileHandle::NewReadHandle", places, "data", bytes, bytes,
                    [](auto& path) { return Told(NSFileHandle::NewReadHandle(path)); })
      .SwappedReads("NSFileHandle::NewReadWriteHandle", places, "data", bytes, bytes,
                    [](auto& path) { return Told(NSFileHandle::NewReadWriteHandle(path)); })
      .Swapped("NSFileHandle::NewWriteHandle", places, "data", bytes, [](const std::string& path, bool standing) {
        // A write handle reads nothing, so it cannot use the reading rows; the lambda does its own
        // checks.
        auto handle = NSFileHandle::NewWriteHandle(path);
        // Only when the file is known to stand at the path must the handle open. While the two
        // take turns Nil is a fair answer, and the point is that the call comes back.
        if (standing) { EXPECT_TRUE(handle); }
        if (handle) handle->Write(fw::New<NSData>(std::string_view("W")));
      });
  table.Run();
  // Read after the run, when the turns are over and the file's bytes are final.
  std::ifstream written(places.Swapped("data"));
  // Each handle writes one "W" at the start, so "SWAPPED" becomes "WWAPPED" however many of them
  // got through. An appended or truncated file would differ.
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(written), {}), "WWAPPED") << "the handle wrote elsewhere";
}

// Written in place, the bytes go through the road's own open: GNUstep's
// would meet the fifo now and then. Atomically, GNUstep's file is renamed
// over whatever lies there.
TEST_F(FoundationFileRoadTest, AFifoTakingTheFilesPlaceNeverHoldsAWrite) {
  auto data = fw::New<NSData>(std::string_view("hello"));
  auto dictionary = NSDictionary::CreateFromObject(Text("key")->Id(), Text("value")->Id());
  auto array = NSArray::CreateWithObject(Text("value"));
  // The reader belongs to the row, because the property lists must be parsed again before they can
  // be compared: the file holds more than the bare "value". The URL writers are read back by file,
  // so a URL writer that went astray is not hidden by a URL reader doing the same.
  const struct {
    std::string member;
    std::function<bool(const std::string&, bool)> write;
    std::function<Read(const std::string&)> readBack;
    std::string expected;
  } writers[] = {
      {"NSData::WriteToFile", [&](auto& path, bool atomically) { return data->WriteToFile(ItemAt(path), atomically); },
       [](auto& path) { return Told(NSData::CreateWithFile(ItemAt(path))); }, "hello"},
      {"NSData::WriteToURL", [&](auto& path, bool atomically) { return data->WriteToURL(URLOf(path), atomically); },
       [](auto& path) { return Told(NSData::CreateWithFile(ItemAt(path))); }, "hello"},
      {"NSDictionary::WriteToFile",
       [&](auto& path, bool atomically) { return dictionary->WriteToFile(ItemAt(path), atomically); },
       [](auto& path) { return Told(NSDictionary::CreateFromFile(ItemAt(path))); }, "value"},
      {"NSDictionary::WriteToURL",
       [&](auto& path, bool atomically) { return dictionary->WriteToURL(URLOf(path), atomically); },
       [](auto& path) { return Told(NSDictionary::CreateFromFile(ItemAt(path))); }, "value"},
      {"NSArray::Write(file)", [&](auto& path, bool atomically) { return array->Write(ItemAt(path), atomically); },
       [](auto& path) { return Told(NSArray::CreateWithFile(ItemAt(path))); }, "value"},
      {"NSArray::Write(URL)", [&](auto& path, bool atomically) { return array->Write(URLOf(path), atomically); },
       [](auto& path) { return Told(NSArray::CreateWithFile(ItemAt(path))); }, "value"},
  };
  Sweep::Table table;
  // Six writers in two modes give twelve rows. Each starts from a file holding "old", which none
  // of the expected texts equals, so a write that did nothing is noticed.
  for (const auto& writer : writers)
    for (bool atomically : {false, true})
      table.Swapped(writer.member + (atomically ? "(atomically)" : ""), places, "written", "old",
                    [&, atomically](const std::string& path, bool standing) {
                      const bool written = writer.write(path, atomically);
                      // During the turns the answer is left open, as the fifo may lie at the path
                      // just then. With the file standing, the write must succeed and its contents
                      // must read back.
                      if (standing) {
                        EXPECT_TRUE(written);
                        EXPECT_EQ(writer.readBack(path), writer.expected);
                      }
                    });
  table.Run();
}

// GNUstep writes a URL or a locale as its description, which reads back as text.
TEST_F(FoundationFileRoadTest, OnlyAPropertyListIsWrittenAsOne) {
  // The one place where the other writers succeed, so a refusal here is due to the value and not
  // to the path.
  const std::string target = places.Missing();
  // A URL and a locale are objects a collection can hold, but neither is a property list type such
  // as text, number, date, data, array or dictionary.
  for (id value : {URL("http://example.org/")->Id(), NSLocale::CurrentLocale()->Id()}) {
    // The key is proper text, so the value alone is the reason for the refusal.
    auto dictionary = NSDictionary::CreateFromObject(Text("key")->Id(), value);
    EXPECT_FALSE(dictionary->WriteToFile(fw::FolderItem::FromNativePath(target), true));
    EXPECT_FALSE(dictionary->WriteToURL(URL("file://" + target), false));
    auto array = NSArray::CreateWithObject(fw::New<NSObject>(value, false));
    // The modes are crossed between file and URL here, the other way round from the dictionary
    // above, so both forms and both modes are tried.
    EXPECT_FALSE(array->Write(fw::FolderItem::FromNativePath(target), false));
    EXPECT_FALSE(array->Write(URL("file://" + target), true));
  }
  // False alone would not rule out a half-written file. Nothing may lie at the target after the
  // eight attempts.
  EXPECT_FALSE(fw::FolderItem::FromNativePath(target)->Exists());
}

TEST_F(FoundationFileRoadTest, AURLNamesAFolderItemOnlyWhenItNamesAFile) {
  std::ofstream(places.Ordinary("notes.txt")) << "notes";
  Sweep::Table table;
  table.FileURLs("NSURL::Item", places, Expect::AnswersDefault, [](const std::string& url) {
    const bool names = url.starts_with("file://") && url.find('\0') == std::string::npos &&
                       url.find("%00") == std::string::npos && url.find("%2F") == std::string::npos;
    EXPECT_EQ(URL(url)->Item() != nullptr, names);
  });
  // The opposite case: whatever spelling of the URL is used, an item must come out and lead to the
  // real file.
  table.OrdinaryURLs("NSURL::Item", places, "notes.txt", [&](const Sweep::URLText& url) {
    const auto item = URL(url)->Item();
    ASSERT_TRUE(item);
    // Compares the files themselves and not their paths, so a spelling with dots or escapes passes
    // as long as it ends at the same file.
    EXPECT_TRUE(std::filesystem::equivalent(item->NativePath(), places.Ordinary("notes.txt"))) << item->NativePath();
  });
  table.Run();
}

// The file system holds times of a range of its own; one past it was set to
// its nearest end (1901) before.
TEST_F(FoundationFileRoadTest, AModificationDateTheFileSystemCannotHoldIsRefused) {
  auto url = URL("file://" + places.Decoy());
  // Taken before the attempts, as the check at the end compares against it.
  const auto before = fw::FolderItem::FromNativePath(places.Decoy())->ModificationDate();
  Sweep::Table table;
  // One value far past each end of the range and one that is no number at all. NaN is taken from
  // the first entry of the sweep's odd numbers, so the row depends on that entry keeping its
  // place.
  table.Each<double>("NSURL::ResourceValue(modification date)", Expect::Raises,
                     {{"1e300", 1e300}, {"-1e18", -1e18}, {"NaN", Sweep::OddNumbers()[0].value}},
                     [&](const double& seconds) {
                       // The call must raise inside the lambda; the row is marked for that, so
                       // there is no check here.
                       url->ResourceValue(StringConstant("NSURLContentModificationDateKey"),
                                          NSDate::DateSince1970(seconds));
                     });
  table.Run();
  // An exception raised after the file had been touched would still satisfy the table; the
  // unchanged date shows that the refusal came first.
  EXPECT_EQ(fw::FolderItem::FromNativePath(places.Decoy())->ModificationDate(), before);
}

} // namespace
} // namespace Cocoa
