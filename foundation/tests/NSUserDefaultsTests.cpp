/*
 * Checks the wrapper around the standard user defaults against the real native store, from typed
 * values to the file on disk. The tests share that one process-wide store, so what a test writes
 * under the listed keys is removed in TearDown. Getters are checked both for stored values and for
 * absent ones, where the kind of getter decides what comes back. The last two tests turn the
 * domain's file into a symbolic link, change the store and synchronise, then look at link and
 * target; they skip without an isolated defaults folder because they move the domain's file.
 */
#include <gtest/gtest.h>

#include "foundation/NSArray.h"
#include "foundation/NSData.h"
#include "foundation/NSDictionary.h"
#include "foundation/NSURL.h"
#include "foundation/NSUserDefaults.h"
#include "foundation/tests/CollectionTesting.h"
#include "bridge/testing/IsolatedDefaults.h"
#include "framework/Exceptions.h"

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>

namespace Cocoa {
namespace {

// Runs in the isolated defaults folder of scripts/isolated-env.
class NSUserDefaultsTest : public CollectionTest {
protected:
  void TearDown() override {
    // The store outlives the fixture, so a value left behind would answer in a later test. A test
    // that sets a new key must add it here; "fc.none" must stay unset, since
    // MissingKeysAndAbsentValues relies on it.
    for (const char* key : {"fc.array", "fc.bool", "fc.float", "fc.int", "fc.string", "fc.url", "fc.path"})
      mDefaults->Remove(key);
    CollectionTest::TearDown();
  }
  fw::Ref<NSUserDefaults> mDefaults = NSUserDefaults::StandardUserDefaults();
};

// Asks the native object for its text, so the comparison covers the URL that was stored and not
// only its wrapper.
std::string Absolute(const fw::Ref<NSURL>& url) { return Cocoa::Send<std::string>(url->Id(), "absoluteString"); }

TEST_F(NSUserDefaultsTest, OneStandardStore) {
  ASSERT_TRUE(mDefaults);
  // Compares the wrappers' addresses: a second call must hand out the same wrapper, not a new one
  // around the same native object.
  EXPECT_EQ(NSUserDefaults::StandardUserDefaults().get(), mDefaults.get());
}

TEST_F(NSUserDefaultsTest, ValuesRoundTrip) {
  mDefaults->SetBooleanValue("fc.bool", true);
  mDefaults->SetFloatValue("fc.float", 1.5);
  // 2^40 has its low 32 bits all zero, so a path that narrows to 32 bits would read back 0.
  mDefaults->SetIntegerValue("fc.int", int64_t(1) << 40);
  mDefaults->SetStringValue("fc.string", "Grüße");
  mDefaults->SetArrayValue("fc.array", NSArray::CreateFromArrayOfStrings({"a"}));
  EXPECT_TRUE(mDefaults->BooleanValue("fc.bool"));
  EXPECT_EQ(mDefaults->FloatValue("fc.float"), 1.5);
  EXPECT_EQ(mDefaults->IntegerValue("fc.int"), int64_t(1) << 40);
  EXPECT_EQ(mDefaults->StringValue("fc.string"), "Grüße");
  EXPECT_EQ(mDefaults->ArrayValue("fc.array")->StringValues(), (std::vector<std::string>{"a"}));
  EXPECT_TRUE(mDefaults->DictionaryRepresentation()->HasKey(Text("fc.int")));
  // Bytes that are not UTF-8 are stored replaced, never lost as nil.
  mDefaults->SetStringValue("fc.string", "a\xFF");
  // The byte 0xFF occurs in no valid UTF-8 text. It alone turns into U+FFFD, and the "a" before it
  // survives.
  EXPECT_EQ(mDefaults->StringValue("fc.string"), "a\uFFFD");
}

// A missing key answers in three ways: numbers and Booleans give zero or false, arrays, data and
// dictionaries give a wrapper whose Id() is nil, and objects and URLs give a null reference.
// Callers must test the matching one.
TEST_F(NSUserDefaultsTest, MissingKeysAndAbsentValues) {
  EXPECT_FALSE(mDefaults->BooleanValue("fc.none"));
  EXPECT_EQ(mDefaults->DoubleValue("fc.none"), 0.0);
  EXPECT_EQ(mDefaults->IntegerValue("fc.none"), 0);
  auto array = mDefaults->ArrayValue("fc.none");
  ASSERT_TRUE(array);
  EXPECT_FALSE(array->Id());
  EXPECT_FALSE(mDefaults->DataValue("fc.none")->Id());
  EXPECT_FALSE(mDefaults->DictionaryValue("fc.none")->Id());
  EXPECT_FALSE(mDefaults->ObjectValue("fc.none"));
  EXPECT_FALSE(mDefaults->URLValue("fc.none"));
  EXPECT_FALSE(mDefaults->ObjectIsForcedForKey("fc.none"));

  mDefaults->SetStringValue("fc.string", "kept");
  mDefaults->SetObjectValue("fc.string", nullptr);
  // A wrapper without a native object counts as absent just like a null reference. Neither setter
  // clears the key, so "kept" survives both calls and only Remove deletes it.
  mDefaults->SetArrayValue("fc.string", fw::New<NSArray>(nullptr, false));
  EXPECT_EQ(mDefaults->StringValue("fc.string"), "kept");
  mDefaults->Remove("fc.string");
  EXPECT_FALSE(mDefaults->ObjectValue("fc.string"));
  // Has no expectation of its own: the test passes if a null dictionary raises nothing.
  mDefaults->RegisterDefaults(nullptr);
}

TEST_F(NSUserDefaultsTest, URLs) {
  auto url = WrapBorrowed<NSURL>(Cocoa::Send<id>(NSClassFromString("NSURL"), "URLWithString:", "https://example.org/a"));
  mDefaults->SetURLValue("fc.url", url);
  EXPECT_EQ(Absolute(mDefaults->URLValue("fc.url")), "https://example.org/a");
  // Stores a plain string, not a URL. URLValue reads it as a file path, which adds the file scheme
  // and escapes the space as %20.
  mDefaults->SetStringValue("fc.path", "/tmp/some file");
  EXPECT_EQ(Absolute(mDefaults->URLValue("fc.path")), "file:///tmp/some%20file");
  mDefaults->SetURLValue("fc.url", nullptr);
  // Setting a null URL left the earlier one in place, as with the other absent values.
  EXPECT_TRUE(mDefaults->URLValue("fc.url"));
}

TEST_F(NSUserDefaultsTest, RegisteredDefaultsAnswerUnsetKeys) {
  // Registered values are a fallback held in memory for the life of the process, so this key is
  // missing from TearDown's list and no test may expect it to be unset.
  mDefaults->RegisterDefaults(NSDictionary::CreateFromObjects({Text("fc.registered")}, {Text("yes")}));
  EXPECT_EQ(mDefaults->StringValue("fc.registered"), "yes");
  mDefaults->Synchronize();
}

// A file that cannot be opened gives an empty string, so the searches below fail as expectations
// instead of throwing.
std::string Contents(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// A synchronisation writes the domain's file atomically: where the file is a
// link to one of the user's elsewhere (a folder of dotfiles), the write goes
// where the link leads, that file replaced in its own folder, and the link
// stays; a plain file stays one.
TEST_F(NSUserDefaultsTest, ASynchronizeWritesWhereTheDomainsLinkLeadsAndKeepsTheLink) {
  namespace fs = std::filesystem;
  // Must come before the first write, as the steps below rename and remove the domain's real file.
  if (IsolatedDefaultsFolder().empty()) GTEST_SKIP() << kNotIsolated;
  // The domain's file is named after the running program, without its folder.
  const fs::path domain = fs::path(IsolatedDefaultsFolder()) / (std::string(program_invocation_short_name) + ".plist");
  std::string pattern = (fs::temp_directory_path() / "dotfiles.XXXXXX").string();
  // mkdtemp fills in the X characters in place, so from here on pattern holds the path of the new
  // folder.
  ASSERT_NE(mkdtemp(pattern.data()), nullptr);
  const fs::path mine = fs::path(pattern) / "mine.plist";
  mDefaults->SetStringValue("fc.string", "plain");
  // Synchronises first so that the file exists with known contents; the rename below would throw
  // without it.
  mDefaults->Synchronize();
  ASSERT_NE(Contents(domain).find("plain"), std::string::npos);
  // A rename cannot cross file systems, so the temporary folder and the defaults folder have to be
  // on the same one.
  fs::rename(domain, mine);
  fs::create_symlink(mine, domain);
  mDefaults->SetStringValue("fc.string", "through the link");
  mDefaults->Synchronize();
  EXPECT_TRUE(fs::is_symlink(domain)) << "the link was replaced";
  EXPECT_NE(Contents(mine).find("through the link"), std::string::npos);
  // Exactly one entry means that no temporary file of the atomic write stayed behind beside the
  // target.
  EXPECT_EQ(std::distance(fs::directory_iterator(pattern), {}), 1);
  // Removes the link itself, not its target. The target then moves back, so the domain is a plain
  // file again for the last check.
  fs::remove(domain);
  fs::rename(mine, domain);
  // Deletes only an empty folder and throws otherwise.
  fs::remove(pattern);
  mDefaults->SetStringValue("fc.string", "plain again");
  mDefaults->Synchronize();
  EXPECT_FALSE(fs::is_symlink(domain));
  EXPECT_NE(Contents(domain).find("plain again"), std::string::npos);
}

// A caller empties a domain whose file is a link to the user's own file, or
// removes it, and synchronises: the link goes, as GNUstep takes an empty
// domain's file away, and the user's file stays as it was. A changed one is
// written through the link, which stays, and the file keeps its mode.
TEST_F(NSUserDefaultsTest, ALinkedDomainEmptiedOrRemovedLeavesTheUsersFileAsItWas) {
  namespace fs = std::filesystem;
  if (IsolatedDefaultsFolder().empty()) GTEST_SKIP() << kNotIsolated;
  const std::string name = program_invocation_short_name;
  const fs::path domain = fs::path(IsolatedDefaultsFolder()) / (name + ".plist");
  const id defaults = mDefaults->Id();
  // Each row is one way to alter the domain. The flag changed says whether a write through the
  // link is expected, and so whether the link stays and the target's contents differ.
  const struct {
    const char* name;
    std::function<void()> change;
    bool changed;
  } rows[] = {
      {"changed", [&] { mDefaults->SetStringValue("fc.string", "through the link"); }, true},
      {"emptied",
       [&] {
         Send<void>(defaults, "setPersistentDomain:forName:", Send<id>(NSClassFromString("NSDictionary"), "dictionary"),
                    name);
       },
       false},
      {"removed", [&] { Send<void>(defaults, "removePersistentDomainForName:", name); }, false},
  };
  constexpr auto kUsersMode = fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read |
                              fs::perms::others_read;
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    // Gives each row a fresh plain file, since the row before removed both the link and its
    // target.
    mDefaults->SetStringValue("fc.string", "mine");
    mDefaults->Synchronize();
    std::string pattern = (fs::temp_directory_path() / "dotfiles.XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    const fs::path mine = fs::path(pattern) / "mine.plist";
    fs::rename(domain, mine);
    fs::permissions(mine, kUsersMode);
    fs::create_symlink(mine, domain);
    // Read after the synchronisation and before the change, so the emptied and removed rows can
    // compare the whole file.
    const std::string before = Contents(mine);
    row.change();
    mDefaults->Synchronize();
    ASSERT_TRUE(fs::exists(mine)) << "the user's file was deleted";
    // is_symlink is false for a path that does not exist, which covers the rows where the link is
    // taken away.
    EXPECT_EQ(fs::is_symlink(domain), row.changed);
    if (row.changed) EXPECT_NE(Contents(mine).find("through the link"), std::string::npos);
    else EXPECT_EQ(Contents(mine), before);
    EXPECT_EQ(int(fs::status(mine).permissions()), int(kUsersMode)) << "the file's mode changed";
    EXPECT_EQ(std::distance(fs::directory_iterator(pattern), {}), 1);
    // Removing a missing path is no error, so this line serves the rows with and without a link.
    fs::remove(domain);
    fs::remove_all(pattern);
  }
}

} // namespace
} // namespace Cocoa
