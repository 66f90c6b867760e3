/*
 * Tests the URL wrapper: taking URL texts apart, deriving URLs from others, resource values of
 * real files, and bookmarks that find a file again. The plain fixture provides a temporary folder,
 * and NSURLResourceTest fills it with one item of each kind. Failures surface in different ways
 * depending on the member: a null result with LastError set, a raised NSException, an error passed
 * out through a parameter, or a plain false. The resource and bookmark tests pin down which member
 * does which.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "bridge/Exceptions.h"
#include "bridge/NativeException.h"
#include "bridge/testing/PooledTest.h"
#include "bridge/testing/ScopedSystemVersion.h"
#include "corefoundation/CFError.h"
#include "corefoundation/Frameworks.h"
#include "corefoundation/tests/ScopedTemporaryFolder.h"
#include "foundation/FoundationWrappers.h"
#include "foundation/NSArray.h"
#include "foundation/NSData.h"
#include "foundation/NSDate.h"
#include "foundation/NSDictionary.h"
#include "foundation/NSNumber.h"
#include "foundation/NSString.h"
#include "foundation/NSURL.h"
#include "framework/Exceptions.h"

namespace Cocoa {
namespace {

class NSURLTest : public PooledTest {
protected:
  void SetUp() override {
    RegisterFoundationWrappers();
    PooledTest::SetUp();
  }
  static std::string Key(const char* name) { return StringConstant(name); }
  // The value of the key in a native dictionary, as its description.
  static std::string Describe(const fw::Ref<NSDictionary>& values, const char* key) {
    // Comparing descriptions lets one helper serve booleans, numbers and names: a true value reads
    // "1", a size of 12 reads "12".
    return Send<std::string>(
        values->Value(Send<id>(NSClassFromString("NSString"), "stringWithUTF8String:", Key(key).c_str())),
        "description");
  }
  CoreFoundation::testing::ScopedTemporaryFolder mFolder;
};

TEST_F(NSURLTest, PartsOfURLTexts) {
  struct Case {
    const char* text;
    std::vector<std::string> parts;  // scheme, host, user, password, path, query, fragment, last component, extension
    int64_t port;
  };
  // A part the URL lacks reads as empty text and a missing port as 0. The mailto row has no path
  // either, since nothing after its scheme starts with a slash.
  const Case cases[] = {
      {"https://ann:pw@example.org:8443/a/b.txt?q=1#top",
       {"https", "example.org", "ann", "pw", "/a/b.txt", "q=1", "top", "b.txt", "txt"},
       8443},
      {"file:///tmp/notes.tar.gz", {"file", "", "", "", "/tmp/notes.tar.gz", "", "", "notes.tar.gz", "gz"}, 0},
      {"mailto:someone@example.org", {"mailto", "", "", "", "", "", "", "", ""}, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    auto url = NSURL::CreateWithString(c.text);
    ASSERT_TRUE(IsValid(url));
    EXPECT_EQ((std::vector<std::string>{url->Scheme(), url->Host(), url->User(), url->Password(), url->Path(),
                                        url->Query(), url->Fragment(), url->LastPathComponent(), url->PathExtension()}),
              c.parts);
    EXPECT_EQ(url->Port(), c.port);
    EXPECT_EQ(url->StringValue(), c.text);
    EXPECT_EQ(url->absoluteString(), c.text);
    EXPECT_EQ(url->VariantValue().StringValue(), c.text);
    EXPECT_EQ(url->pathExtension()->StringValue(), c.parts[8]);
  }
}

TEST_F(NSURLTest, TextThatIsNoURLGivesNil) {
  // The space in the host makes the text invalid. Both factories give a null reference, while the
  // constructor below gives a wrapper around nil whose getters answer with defaults.
  EXPECT_EQ(NSURL::CreateWithString("http://exa mple.org/"), nullptr);
  EXPECT_EQ(NSURL::Create("http://exa mple.org/", nullptr), nullptr);
  auto url = fw::New<NSURL>(std::string_view("http://exa mple.org/"));
  EXPECT_FALSE(IsValid(url));
  EXPECT_EQ(url->Item(), nullptr);
  EXPECT_EQ(url->StringValue(), "");
  EXPECT_EQ(url->Port(), 0);
  EXPECT_TRUE(url->PathComponents().empty());
}

TEST_F(NSURLTest, RelativeAndDerivedURLs) {
  auto base = NSURL::CreateWithString("http://example.org/docs/index.html");
  auto relative = fw::New<NSURL>("guide/intro.html", base);
  // The relative text replaces the last component of the base, "index.html", and keeps "/docs/".
  EXPECT_EQ(relative->absoluteString(), "http://example.org/docs/guide/intro.html");
  EXPECT_EQ(relative->RelativeString(), "guide/intro.html");
  EXPECT_EQ(relative->BaseURL()->Compare(base.get()), 0);
  EXPECT_EQ(fw::New<NSURL>("guide/intro.html", nullptr)->absoluteString(), "guide/intro.html");
  EXPECT_EQ(fw::New<NSURL>("http", "example.org", "/a b")->Host(), "example.org");

  auto file = NSURL::CreateWithString("file:///tmp/a/notes.txt");
  EXPECT_EQ(file->AppendComponent("x")->Path(), "/tmp/a/notes.txt/x");
  // The second argument marks the new component as a folder, which adds the closing slash.
  EXPECT_EQ(file->AppendComponent("x", true)->absoluteString(), "file:///tmp/a/notes.txt/x/");
  EXPECT_EQ(file->DeleteExtension()->AppendExtension("md")->Path(), "/tmp/a/notes.md");
  EXPECT_EQ(file->DeleteLastComponent()->Path(), "/tmp/a");
  EXPECT_EQ(NSURL::CreateWithString("file:///tmp/a/../b")->StandardizedURL()->Path(), "/tmp/b");
  EXPECT_EQ(file->PathComponents(), (std::vector<std::string>{"/", "tmp", "a", "notes.txt"}));
  EXPECT_TRUE(file->IsFile());
  EXPECT_FALSE(base->IsFile());
  EXPECT_TRUE(file->IsEqual(NSURL::CreateWithString("file:///tmp/a/notes.txt")->Id()));
  EXPECT_NE(file->DeleteExtension(), file->DeleteExtension());  // never cached
}

TEST_F(NSURLTest, FolderItemsAndFileURLs) {
  // The folder has to exist first, as its URL then ends in a slash; "notes.txt" is not on disk in
  // this test and gets none.
  std::filesystem::create_directory(mFolder.Path("folder"));
  EXPECT_EQ(NSURL::CreateWithFile(mFolder.Item("folder"))->absoluteString(), "file://" + mFolder.Path("folder") + "/");
  EXPECT_EQ(NSURL::CreateWithFile(mFolder.Item("notes.txt"))->absoluteString(), "file://" + mFolder.Path("notes.txt"));
  EXPECT_EQ(NSURL::CreateWithFile(nullptr), nullptr);
  // The constructor raises on a nil item, where CreateWithFile answers null.
  EXPECT_THROW(fw::New<NSURL>(fw::Ref<fw::FolderItem>()), fw::NilObjectException);
  auto url = fw::New<NSURL>(mFolder.Item("notes.txt"));
  EXPECT_EQ(url->Item()->NativePath(), mFolder.Path("notes.txt"));
}

// Resource values of a small tree: a file, a folder, a link, a hidden file.
class NSURLResourceTest : public NSURLTest {
protected:
  // The folder entries are made anew for each test, so a test may rename or replace them freely.
  void SetUp() override {
    NSURLTest::SetUp();
    // The text is exactly 12 bytes long, which the size checks rely on.
    mFolder.WriteFile("notes.txt", "twelve bytes");
    mFolder.WriteFile(".hidden", "");
    std::filesystem::create_directory(mFolder.Path("folder"));
    std::filesystem::create_symlink(mFolder.Path("notes.txt"), mFolder.Path("link"));
  }
  fw::Ref<NSURL> URL(const std::string& name) { return NSURL::CreateWithFile(mFolder.Item(name)); }
};

TEST_F(NSURLResourceTest, ValuesOfEachKindOfItem) {
  struct Case {
    const char* name;
    bool directory, regular, link, hidden;
  };
  // The link is described as itself and not as its target: it is no regular file, although
  // "notes.txt" is.
  for (const Case& c : {Case{"notes.txt", false, true, false, false}, Case{"folder", true, false, false, false},
                        Case{"link", false, false, true, false}, Case{".hidden", false, true, false, true}}) {
    SCOPED_TRACE(c.name);
    auto url = NSURL::CreateWithString("file://" + mFolder.Path(c.name));
    auto values = url->ResourceValues({Key("NSURLIsDirectoryKey"), Key("NSURLIsRegularFileKey"),
                                       Key("NSURLIsSymbolicLinkKey"), Key("NSURLIsHiddenKey"), Key("NSURLNameKey")});
    ASSERT_TRUE(IsValid(values));
    // These keys are present with "0" when false, so a missing value would not pass for false.
    EXPECT_EQ(Describe(values, "NSURLIsDirectoryKey"), c.directory ? "1" : "0");
    EXPECT_EQ(Describe(values, "NSURLIsRegularFileKey"), c.regular ? "1" : "0");
    EXPECT_EQ(Describe(values, "NSURLIsSymbolicLinkKey"), c.link ? "1" : "0");
    EXPECT_EQ(Describe(values, "NSURLIsHiddenKey"), c.hidden ? "1" : "0");
    EXPECT_EQ(Describe(values, "NSURLNameKey"), c.name);
    EXPECT_EQ(url->IsDirectory(), c.directory);
    EXPECT_EQ(url->LastError(), nullptr);
  }
  EXPECT_EQ(Send<int64_t>(URL("notes.txt")->ResourceValuePtr(Key("NSURLFileSizeKey")), "longLongValue"), 12);
  EXPECT_EQ(URL("folder")->ResourceValuePtr(Key("NSURLFileSizeKey")), nullptr);  // no value, no error
}

TEST_F(NSURLResourceTest, AMissingFileIsRecordedRaisedOrAnsweredFalsePerMember) {
  auto url = URL("absent");
  // ResourceValues answers null and records the error on the URL object.
  EXPECT_EQ(url->ResourceValues({Key("NSURLNameKey")}), nullptr);
  ASSERT_NE(url->LastError(), nullptr);
  EXPECT_EQ(url->LastError()->Code(), 260);
  auto recorded = url->LastError();
  EXPECT_FALSE(url->IsDirectory());
  // The pointer is unchanged: IsDirectory answers false without recording an error of its own.
  EXPECT_EQ(url->LastError(), recorded);
  try {
    // ResourceValuePtr raises instead, with the same error number and domain.
    url->ResourceValuePtr(Key("NSURLNameKey"));
    FAIL() << "no exception";
  } catch (const NSException& e) {
    EXPECT_EQ(e.ErrorNumber(), 260);
    EXPECT_EQ(e.Domain(), "NSCocoaErrorDomain");
  }
  EXPECT_THROW(url->ResourceValue(Key("NSURLContentModificationDateKey"), NSDate::DateSince1970(0)), NSException);
  EXPECT_FALSE(url->IsReachable());
  // IsReachable does record its failure, as a new error object replacing the earlier one.
  EXPECT_NE(url->LastError(), recorded);
  // A later success leaves the last failure in place.
  auto failure = url->LastError();
  ASSERT_NE(failure, nullptr);
  // The file appears after the URL was made and has already failed, so the next answer must come
  // from the disk, not from a remembered result.
  mFolder.WriteFile("absent", "");
  EXPECT_TRUE(url->IsReachable());
  EXPECT_EQ(url->LastError(), failure);
  // A URL that is no file URL fails with an error, without a network.
  EXPECT_THROW(NSURL::CreateWithString("http://192.0.2.1/")->ResourceValuePtr(Key("NSURLNameKey")), NSException);
}

// The same error as the resource values, from the same layer.
TEST_F(NSURLResourceTest, AMissingFileIsUnreachableWithTheNoSuchFileError) {
  auto url = URL("absent");
  // Asked first on a new URL, so the error can come from no other member.
  EXPECT_FALSE(url->IsReachable());
  ASSERT_NE(url->LastError(), nullptr);
  EXPECT_EQ(url->LastError()->Code(), 260);
  EXPECT_EQ(url->LastError()->Domain(), "NSCocoaErrorDomain");
}

TEST_F(NSURLResourceTest, TheModificationDateIsTheOneValueThatCanBeSet) {
  auto url = URL("notes.txt");
  // The half second shows that fractions survive the trip to the file and back.
  EXPECT_TRUE(url->ResourceValue(Key("NSURLContentModificationDateKey"), NSDate::DateSince1970(1000000000.5)));
  id date = url->ResourceValuePtr(Key("NSURLContentModificationDateKey"));
  EXPECT_DOUBLE_EQ(Send<double>(date, "timeIntervalSince1970"), 1000000000.5);
  // Setting one value that can't be set raises; SetResourceValues returns nothing and leaves its
  // failure in LastError.
  EXPECT_THROW(url->ResourceValue(Key("NSURLNameKey"), fw::New<NSString>("other")), NSException);
  url->SetResourceValues(NSDictionary::CreateFromObject(fw::New<NSString>(Key("NSURLIsHiddenKey"))->Id(),
                                                        NSNumber::CreateWithBoolean(true)->Id()));
  ASSERT_NE(url->LastError(), nullptr);
  EXPECT_EQ(url->LastError()->Code(), 3328);
  // A nil value is refused with a different exception from the one for a key that can't be set.
  EXPECT_THROW(url->ResourceValue(Key("NSURLNameKey"), nullptr), fw::NilObjectException);
}

TEST_F(NSURLResourceTest, TheGateComesBeforeEverythingElse) {
  // Lasts to the end of the test, so the calls below see system version 10.5.
  ScopedSystemVersion leopard("10.5");
  auto url = URL("notes.txt");
  // The nil value would raise NilObjectException on a newer system; BadSystemException shows that
  // the version is checked first.
  EXPECT_THROW(url->ResourceValue(Key("NSURLNameKey"), nullptr), BadSystemException);
  EXPECT_THROW(url->ResourceValuePtr(Key("NSURLNameKey")), BadSystemException);
  EXPECT_THROW(url->IsDirectory(), BadSystemException);
  EXPECT_TRUE(IsValid(url->ResourceValues({Key("NSURLNameKey")})));  // not gated
}

TEST_F(NSURLResourceTest, BookmarksRoundTripAndTurnStaleWhenTheFileIsReplaced) {
  // The size is stored in the bookmark itself, to be read back later without a URL.
  auto bookmark = URL("notes.txt")->BookmarkData(0, {Key("NSURLFileSizeKey")}, nullptr);
  ASSERT_TRUE(IsValid(bookmark));
  // Starts as true so that the false below proves the constructor wrote to it.
  bool stale = true;
  auto resolved = fw::New<NSURL>(bookmark, 0, nullptr, stale);
  EXPECT_EQ(resolved->Path(), mFolder.Path("notes.txt"));
  EXPECT_FALSE(stale);
  EXPECT_EQ(resolved->LastError(), nullptr);

  // Takes the value from the bookmark data alone.
  auto stored = NSURL::ResourceValues(fw::New<NSArray>(std::vector<std::string>{Key("NSURLFileSizeKey")}), bookmark);
  EXPECT_EQ(Describe(stored, "NSURLFileSizeKey"), "12");

  // The old file stays alive under another name, so the new one cannot reuse its inode.
  std::filesystem::rename(mFolder.Path("notes.txt"), mFolder.Path("old"));
  // Another file now has the same path. The bookmark still resolves to that path, not to the
  // renamed original, and reports itself stale; that is no error.
  mFolder.WriteFile("notes.txt", "replaced");
  fw::Ref<CoreFoundation::CFError> error;
  auto again = NSURL::CreateWithBookmark(bookmark, 0, nullptr, stale, error);
  EXPECT_EQ(again->Path(), mFolder.Path("notes.txt"));
  EXPECT_TRUE(stale);
  EXPECT_EQ(error, nullptr);
}

TEST_F(NSURLResourceTest, ForeignOrGarbledBookmarkDataGivesNilAndAnError) {
  const std::string path = mFolder.Path("notes.txt");
  // Beyond plain junk and a broken binary property list, these are well-formed lists with one
  // thing wrong: no dictionary at the top, a field of the wrong type, or a relative path. The
  // explicit 12 keeps the zero byte inside the second entry.
  const std::vector<std::string> foreign = {
      "junk",
      std::string("bplist00\xff\xff\x00\x01", 12),
      "(\"" + path + "\")",
      "{LorewrightBookmark = 1; Path = (\"" + path + "\"); Device = 1; Inode = 1;}",
      "{LorewrightBookmark = 1; Path = \"" + path + "\"; Device = (1); Inode = 1;}",
      "{LorewrightBookmark = 1; Path = \"" + path + "\"; Device = <01>; Inode = {a = b;};}",
      "{LorewrightBookmark = 1; Path = \"notes.txt\"; Device = 1; Inode = 1;}",
  };
  for (const std::string& bytes : foreign) {
    SCOPED_TRACE(bytes);
    auto data = fw::New<NSData>(std::string_view(bytes));
    bool stale = false;
    auto url = fw::New<NSURL>(data, 0, nullptr, stale);
    EXPECT_FALSE(IsValid(url));
    // The wrapper around nil still carries the error, so a caller of the constructor can learn why
    // it failed.
    ASSERT_NE(url->LastError(), nullptr);
    EXPECT_EQ(url->LastError()->Code(), 259);
    fw::Ref<CoreFoundation::CFError> error;
    // The factory has no object to hold the error and passes it out through the parameter.
    EXPECT_EQ(NSURL::CreateWithBookmark(data, 0, nullptr, stale, error), nullptr);
    ASSERT_NE(error, nullptr);
    EXPECT_EQ(error->Code(), 259);
    // "Path" does occur in some of these texts, yet no value is taken from data that isn't a valid
    // bookmark.
    EXPECT_EQ(NSURL::ResourceValues(fw::New<NSArray>(std::vector<std::string>{"Path"}), data), nullptr);
  }
}

TEST_F(NSURLResourceTest, BookmarkFilesAreWrittenAndRead) {
  auto bookmark = URL("notes.txt")->BookmarkData(0, {}, nullptr);
  fw::Ref<CoreFoundation::CFError> error;
  auto file = NSURL::CreateWithFile(mFolder.Item("notes alias"));
  // The target must not exist yet: the same call further down fails with 516 because the file is
  // there by then.
  ASSERT_TRUE(NSURL::WriteBookmark(bookmark, file, 0, error));
  EXPECT_EQ(error, nullptr);
  auto read = NSURL::BookmarkData(file, error);
  bool stale = true;
  EXPECT_EQ(fw::New<NSURL>(read, 0, nullptr, stale)->Path(), mFolder.Path("notes.txt"));
  EXPECT_FALSE(NSURL::WriteBookmark(bookmark, file, 0, error));
  ASSERT_NE(error, nullptr);
  EXPECT_EQ(error->Code(), 516);
  // An ordinary file is no bookmark file and gives the same code, 259, as garbled bookmark data.
  EXPECT_EQ(NSURL::BookmarkData(URL("notes.txt"), error), nullptr);
  EXPECT_EQ(error->Code(), 259);
}

TEST_F(NSURLResourceTest, SecurityScopesAlwaysOpen) {
  auto url = URL("notes.txt");
  // A plain file URL that came from no bookmark is granted access as well; the stop call pairs
  // with this start.
  EXPECT_TRUE(url->StartAccessingSecurityScopedResource());
  url->StopAccessingSecurityScopedResource();
}

} // namespace
} // namespace Cocoa
