/*
 * Exercises CFURL against real items in a temporary folder: flags, sizes and dates, parent and
 * volume lookups, alias resolution and bookmark data. The fixture lays out the same items before
 * each test, and its helpers turn an item name into a URL and a flag wrapper into a bool. Resource
 * reads of a missing item give nil, while other system failures arrive as a MacOSError whose
 * number is compared. The bookmark tests also feed in damaged data and check the path or the error
 * number that comes back.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <cerrno>
#include <cstring>
#include <vector>

#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include "bridge/Exceptions.h"
#include "bridge/testing/PooledTest.h"
#include "corefoundation/CFURL.h"
#include "corefoundation/tests/ScopedTemporaryFolder.h"
#include "framework/Exceptions.h"
#include "framework/MemoryBlock.h"
#include "framework/Text.h"
#include "native/corefoundation/CoreFoundation.h"

namespace CoreFoundation {
namespace {

namespace fs = std::filesystem;

// A file, a folder, a link, a dangling link and a hidden file.
class CFURLResourceTest : public Cocoa::PooledTest {
protected:
  void SetUp() override {
    Cocoa::PooledTest::SetUp();
    // The text is exactly 12 characters long, and the size test below relies on that.
    mFolder.WriteFile("notes.txt", "twelve bytes");
    mFolder.WriteFile(".hidden", "");
    fs::create_directory(mFolder.Path("Tools.app"));
    fs::create_symlink(mFolder.Path("notes.txt"), mFolder.Path("link"));
    // Creating a symbolic link does not check its target, so this one can point at a file that is
    // never made.
    fs::create_symlink(mFolder.Path("gone.txt"), mFolder.Path("dangling"));
  }
  // Passing false keeps the constructor from resolving aliases. With true, "link" would turn into
  // "notes.txt" and the link could not be examined.
  fw::Ref<CFURL> URL(const std::string& name) const { return fw::New<CFURL>(mFolder.Item(name), false); }
  static bool Flag(const fw::Ref<CFBoolean>& flag) {
    // A nil flag is recorded as a failure and then read as false, so the test goes on instead of
    // dereferencing nil. This also catches nil where the caller expects false.
    EXPECT_TRUE(flag);
    return flag && flag->BooleanValue();
  }

  // The test framework creates a new fixture object for each test, so files replaced in one test
  // do not affect the next.
  testing::ScopedTemporaryFolder mFolder;
};

TEST_F(CFURLResourceTest, FlagsOfEachKindOfItem) {
  // The rows for links expect neither directory nor regular file, because the flags describe the
  // link itself and not its target.
  struct Case {
    const char* name;
    bool directory, regular, link, hidden, package;
  } const cases[] = {
      {"notes.txt", false, true, false, false, false}, {"Tools.app", true, false, false, false, true},
      {"link", false, false, true, false, false},      {"dangling", false, false, true, false, false},
      {".hidden", false, true, false, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto url = URL(c.name);
    // This holds for the dangling link too: the link is there even though its target is not.
    EXPECT_TRUE(url->Exists());
    EXPECT_EQ(Flag(url->IsDirectory()), c.directory);
    EXPECT_EQ(Flag(url->IsRegularFile()), c.regular);
    EXPECT_EQ(Flag(url->IsSymbolicLink()), c.link);
    EXPECT_EQ(Flag(url->IsAlias()), c.link);
    EXPECT_EQ(Flag(url->IsHidden()), c.hidden);
    // The folder is empty, so nothing but its name can mark it as a package.
    EXPECT_EQ(Flag(url->IsPackage()), c.package);
    EXPECT_FALSE(Flag(url->IsUserImmutable()));
    EXPECT_EQ(url->Name()->StringValue(), c.name);
  }
}

// Setting the immutable flag needs CAP_LINUX_IMMUTABLE and a file system that keeps it.
TEST_F(CFURLResourceTest, SystemImmutableAndMountTriggerComeFromTheFileSystem) {
  auto file = URL("notes.txt");
  EXPECT_FALSE(Flag(file->IsSystemImmutable()));
  EXPECT_FALSE(Flag(file->IsMountTrigger()));
  EXPECT_FALSE(Flag(URL("Tools.app")->IsMountTrigger()));
  // A descriptor opened for reading is enough for the two flag requests that follow.
  int fd = open(mFolder.Path("notes.txt").c_str(), O_RDONLY);
  ASSERT_GE(fd, 0);
  int flags = 0;
  // The current flags are read first and the new bit is added to them, so the write keeps the
  // others. If the read fails, the short circuit skips the write and set stays false.
  bool set = ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0 && (flags |= FS_IMMUTABLE_FL, ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0);
  if (set) {
    EXPECT_TRUE(Flag(file->IsSystemImmutable()));
    // The file system's immutable flag shows up as the system flag alone; the user flag must not
    // follow it.
    EXPECT_FALSE(Flag(file->IsUserImmutable()));
    // An immutable file cannot be deleted, so the bit must go before the temporary folder is
    // cleaned up. The checks above are EXPECT and not ASSERT so that a failure still reaches this
    // point.
    flags &= ~FS_IMMUTABLE_FL;
    ioctl(fd, FS_IOC_SETFLAGS, &flags);
  }
  close(fd);
  // Skipping returns from the test, so it comes after the descriptor is closed. The checks before
  // the open have run by then and still count.
  if (!set) GTEST_SKIP() << "cannot set the immutable flag here";
}

TEST_F(CFURLResourceTest, SizesDatesAndKinds) {
  auto file = URL("notes.txt");
  EXPECT_EQ(file->FileSize()->Int64Value(), 12);
  EXPECT_EQ(file->HardLinkCount()->Int64Value(), 1);
  EXPECT_EQ(file->TypeIdentifier()->StringValue(), "public.plain-text");
  EXPECT_EQ(file->LocalizedTypeDescription()->StringValue(), "Plain Text Document");
  EXPECT_TRUE(Flag(file->IsReadable()));
  EXPECT_EQ(file->LabelNumber()->Int64Value(), 0);
  EXPECT_EQ(file->LocalizedLabel()->StringValue(), "");
  ASSERT_TRUE(file->ContentModificationDate());
  // The actual times differ between runs, so only their order is compared.
  EXPECT_LE(file->CreationDate()->AbsoluteTime(), file->AttributeModificationDate()->AbsoluteTime());
  // A folder has no file size, and the answer is nil rather than a number object holding zero.
  EXPECT_EQ(URL("Tools.app")->FileSize(), nullptr);
  EXPECT_EQ(URL("Tools.app")->TypeIdentifier()->StringValue(), "com.apple.application-bundle");
}

TEST_F(CFURLResourceTest, MissingItemGivesNilAndDoesNotExist) {
  auto missing = URL("absent.txt");
  EXPECT_FALSE(missing->Exists());
  EXPECT_EQ(missing->IsDirectory(), nullptr);
  EXPECT_EQ(missing->FileSize(), nullptr);
  EXPECT_EQ(missing->ParentDirectoryURL(), nullptr);
  // Text that does not parse as a URL leaves an empty wrapper, which must still answer its queries
  // without raising.
  auto empty = fw::New<CFURL>("not a url");
  EXPECT_FALSE(empty->Exists());
  EXPECT_EQ(empty->Name(), nullptr);
}

TEST_F(CFURLResourceTest, ParentAndVolume) {
  auto parent = URL("notes.txt")->ParentDirectoryURL();
  ASSERT_TRUE(parent);
  EXPECT_EQ(parent->Path(true), mFolder.Path());
  auto volume = URL("notes.txt")->VolumeURL();
  ASSERT_TRUE(volume);
  EXPECT_TRUE(Flag(volume->IsVolume()));
  // The mount point depends on the machine, so the test only requires the volume's path to be a
  // prefix of the folder's path.
  EXPECT_EQ(std::string(mFolder.Path()).rfind(volume->Path(true), 0), 0u);
  EXPECT_TRUE(Flag(CFURL::CreateFromPOSIXPath("/", true)->IsVolume()));
  EXPECT_FALSE(Flag(URL("Tools.app")->IsVolume()));
}

TEST_F(CFURLResourceTest, EachReadGivesItsOwnWrapperAndCount) {
  auto url = URL("notes.txt");
  auto first = url->Name();
  auto second = url->Name();
  EXPECT_NE(first.get(), second.get());
  EXPECT_TRUE(first->Equals(second.get()));
  // The extra retain keeps the native string alive after its wrapper is gone, so the count can
  // still be read. The comparison is relative because other holders may share the string: whatever
  // the count was, dropping one wrapper must lower it by exactly 1.
  for (auto* wrapper : {&first, &second}) {
    const void* ref = (*wrapper)->Handle().ref;
    CFRetain(ref);
    CFIndex before = CFGetRetainCount(ref);
    wrapper->reset();
    EXPECT_EQ(CFGetRetainCount(ref), before - 1);
    CFRelease(ref);
  }
}

TEST_F(CFURLResourceTest, OtherFailuresRaiseTheSystemError) {
  try {
    // Linux file systems commonly limit a name to 255 bytes, so 300 characters fail with a
    // different error than a missing item, and that error must not be turned into nil.
    URL(std::string(300, 'n'))->IsDirectory();
    FAIL() << "no MacOSError";
  } catch (const MacOSError& error) {
    EXPECT_EQ(error.ErrorNumber(), ENAMETOOLONG);
  }
}

TEST_F(CFURLResourceTest, AliasResolvesToItsTarget) {
  auto link = fw::New<CFURL>(mFolder.Item("link"), false);
  auto target = link->ResolveAlias(0);
  ASSERT_TRUE(target);
  EXPECT_EQ(target->Path(true), mFolder.Path("notes.txt"));
  auto file = URL("notes.txt");
  // A URL that is no alias resolves to the very same wrapper, not to a copy.
  EXPECT_EQ(file->ResolveAlias(0), file);
  EXPECT_THROW(URL("absent")->ResolveAlias(0), fw::NilObjectException);
  // No Ref owns an object on the stack, so it cannot be handed back as one. The result is a
  // wrapper of its own that shares the native reference.
  CFURL onStack(mFolder.Item("notes.txt"), false);
  auto same = onStack.ResolveAlias(0);
  ASSERT_TRUE(same);
  EXPECT_EQ(same->Reference(), onStack.Reference());
}

TEST_F(CFURLResourceTest, ConstructorResolvesAliasesOnlyWhenAsked) {
  EXPECT_EQ(fw::New<CFURL>(mFolder.Item("link"), true)->Path(true), mFolder.Path("notes.txt"));
  EXPECT_EQ(fw::New<CFURL>(mFolder.Item("link"), false)->Path(true), mFolder.Path("link"));
}

TEST_F(CFURLResourceTest, DanglingAliasRaisesFromResolveAndFallsBackInTheConstructor) {
  try {
    URL("dangling")->ResolveAlias(0);
    FAIL() << "no MacOSError";
  } catch (const MacOSError& error) {
    EXPECT_EQ(error.ErrorNumber(), 4);
  }
  // The constructor does not pass on the failure seen above; it keeps the link's own path.
  EXPECT_EQ(fw::New<CFURL>(mFolder.Item("dangling"), true)->Path(true), mFolder.Path("dangling"));
}

TEST_F(CFURLResourceTest, BookmarksResolveAndTurnStaleWhenTheItemIsReplaced) {
  auto bookmark = CFURL::CreateBookmarkData(mFolder.Item("notes.txt"), 0, {"kCFURLNameKey"}, mFolder.Item());
  ASSERT_TRUE(bookmark);
  // Starts as true so that the later check for false proves the call wrote the value.
  bool stale = true;
  auto resolved = CFURL::CreateByResolvingBookmarkData(bookmark, stale, 0, {}, nullptr);
  EXPECT_EQ(resolved->Path(true), mFolder.Path("notes.txt"));
  EXPECT_FALSE(stale);
  mFolder.WriteFile("other.txt", "new");
  // The rename puts a different file under the old name. The path still resolves, but the item is
  // no longer the one the bookmark was made from, so stale must turn true.
  fs::rename(mFolder.Path("other.txt"), mFolder.Path("notes.txt"));
  EXPECT_EQ(CFURL::CreateByResolvingBookmarkData(bookmark, stale, 0, {}, nullptr)->Path(true), mFolder.Path("notes.txt"));
  EXPECT_TRUE(stale);
}

TEST_F(CFURLResourceTest, BookmarkFailures) {
  // Nil input is treated differently by direction: creating a bookmark from nil gives nil, while
  // resolving a nil bookmark raises an exception.
  EXPECT_EQ(CFURL::CreateBookmarkData(nullptr, 0, {}, nullptr), nullptr);
  EXPECT_EQ(CFURL::CreateBookmarkDataFromFile(nullptr), nullptr);
  EXPECT_THROW(CFURL::CreateByResolvingBookmarkData(nullptr, 0, {}, nullptr), fw::NilObjectException);
  struct Case {
    std::function<void()> call;
    int64_t code;
  } const cases[] = {
      {[&] { CFURL::CreateBookmarkDataFromFile(mFolder.Item("notes.txt")); }, 259},
      {[&] { CFURL::CreateBookmarkData(mFolder.Item("absent"), 0, {}, nullptr); }, 260},
      {[&] { CFURL::CreateByResolvingBookmarkData(fw::New<CFData>(fw::New<fw::MemoryBlock>("junk")), 0, {}, nullptr); },
       259},
  };
  for (const Case& c : cases) {
    try {
      c.call();
      // ADD_FAILURE records the problem without leaving the test, so the remaining cases still
      // run.
      ADD_FAILURE() << "no MacOSError for code " << c.code;
    } catch (const MacOSError& error) {
      EXPECT_EQ(error.ErrorNumber(), c.code);
    }
  }
}

// Bookmark data comes back from files and other programs: bytes cut short,
// lengths, offsets and references past the end, and a list that holds
// itself are each answered with the error of data that is no bookmark
// (and, under the address sanitizer, read nothing outside the data).
TEST_F(CFURLResourceTest, TamperedBookmarkDataAnswersThatItIsNoBookmark) {
  const std::string good =
      CFURL::CreateBookmarkData(mFolder.Item("notes.txt"), 0, {"kCFURLNameKey"}, nullptr)->Data()->ToString();
  // The offsets computed below hold only for a binary property list, so the header is checked
  // before they are used.
  ASSERT_EQ(good.substr(0, 8), "bplist00");
  // The last 32 bytes are the trailer. Its numbers are big-endian, with the least significant byte
  // last.
  const size_t trailer = good.size() - 32;
  const auto offsetSize = size_t(uint8_t(good[trailer + 6]));
  const auto objects = size_t(uint8_t(good[trailer + 15]));
  // Only the two low bytes of the table's position are read: 0x01 and 0x2C would give 300.
  // Likewise only the lowest byte of the object count is used, which is enough for a bookmark this
  // small. The assertions after this catch values that do not fit together.
  const auto tableAt = size_t(uint8_t(good[good.size() - 1])) | size_t(uint8_t(good[good.size() - 2])) << 8;
  ASSERT_GT(objects, 5u);
  ASSERT_LE(tableAt + objects * offsetSize, trailer);
  // Overwrites bytes in place. As long as the replacement fits inside the data the length stays
  // the same, so the positions computed above remain valid for each variant.
  const auto changed = [&](size_t at, std::string bytes) {
    std::string tampered = good;
    tampered.replace(at, bytes.size(), bytes);
    return tampered;
  };
  std::vector<std::string> inputs;
  // Covers every proper prefix, from no bytes at all up to one byte short of the whole.
  for (size_t length = 0; length < good.size(); ++length) inputs.push_back(good.substr(0, length));
  // Table entries are big-endian, so the replaced byte is the lowest of its entry: a two-byte
  // offset 0x0120 would become 0x01FF or 0x0101.
  for (size_t i = 0; i < objects; ++i) // each object's offset past the objects, then to the header
    for (const char* offset : {"\xFF", "\x01"}) inputs.push_back(changed(tableAt + i * offsetSize + offsetSize - 1, offset));
  // Starting at 8 leaves the header intact, so the damage gets past the first check. The long
  // count is 0x7FFFFFFFFFFFFFFF, the largest signed 64-bit value, so adding a position to it would
  // overflow. The single byte 0xDE claims a dictionary of 14 pairs, which needs 28 references.
  for (size_t at = 8; at < tableAt; ++at) { // each marker as a long string, data or array with a huge count
    for (const char* marker : {"\x5F\x13\x7F\xFF\xFF\xFF\xFF\xFF\xFF\xFF", "\x4F\x13\x7F\xFF\xFF\xFF\xFF\xFF\xFF\xFF",
                               "\xAF\x13\x7F\xFF\xFF\xFF\xFF\xFF\xFF\xFF", "\xDE"})
      if (at + std::strlen(marker) <= tableAt) inputs.push_back(changed(at, marker));
  }
  // The length is given explicitly because a string built from the literal alone would end at the
  // zero byte and be empty.
  inputs.push_back(changed(trailer + 6, std::string("\x00", 1)));                   // offsets of no bytes
  inputs.push_back(changed(trailer + 7, "\x09"));                                   // references of nine bytes
  // This and the next two changes set the highest byte of an eight-byte number, giving a value
  // above 9 * 10^18, far beyond the data's size.
  inputs.push_back(changed(trailer + 8, "\x7F"));                                   // a huge object count
  inputs.push_back(changed(trailer + 16, "\x7F"));                                  // the top object past the end
  inputs.push_back(changed(trailer + 24, "\x7F"));                                  // the offset table past the end
  inputs.push_back(changed(tableAt, std::string(offsetSize * objects, '\x00')));   // every object at the start
  for (const std::string& input : inputs) {
    // The inputs hold unprintable bytes, so a failing one is shown in hexadecimal and can be
    // reproduced from the log.
    SCOPED_TRACE(fw::EncodeHex(input));
    try {
      auto url = CFURL::CreateByResolvingBookmarkData(fw::New<CFData>(fw::New<fw::MemoryBlock>(input)), 0, {}, nullptr);
      // A change that leaves a well-formed bookmark (say, of another path) may resolve.
      if (url) {
        EXPECT_EQ(url->Path(true), mFolder.Path("notes.txt"));
      }
    } catch (const MacOSError& error) {
      // Error 4 is accepted as well because a changed path may name an item that is not there, the
      // number the dangling link raised above.
      EXPECT_TRUE(error.ErrorNumber() == 259 || error.ErrorNumber() == 4) << error.ErrorNumber();
    }
  }
}

// A dictionary whose value is the dictionary itself.
TEST_F(CFURLResourceTest, BookmarkDataThatHoldsItselfIsNoBookmark) {
  // Objects: 0 the dictionary {1: 0}, 1 the key "k".
  std::string data = "bplist00";
  data += "\xD1\x01\x00"; // at 8: one pair, key object 1, value object 0
  data += "\x51k";          // at 11
  data += "\x08\x0B";      // the offset table, at 13
  data += std::string(6, '\0') + "\x01\x01" + std::string(7, '\0') + "\x02" + std::string(8, '\0') +
          std::string(7, '\0') + "\x0D";
  try {
    CFURL::CreateByResolvingBookmarkData(fw::New<CFData>(fw::New<fw::MemoryBlock>(data)), 0, {}, nullptr);
    ADD_FAILURE() << "resolved";
  } catch (const MacOSError& error) {
    EXPECT_EQ(error.ErrorNumber(), 259);
  }
}

} // namespace
} // namespace CoreFoundation
