// The store in system-preferences mode, in the isolated defaults folder of
// scripts/isolated-env: both application stores share the domain.
#include "settings/KyrSmartPreferences.h"

#include "bridge/testing/IsolatedDefaults.h"
#include "bridge/testing/PooledTest.h"
#include "corefoundation/CFPreferences.h"
#include "corefoundation/CFStringRef.h"
#include "corefoundation/ModuleFunctions.h"
#include "framework/Date.h"
#include "framework/Exceptions.h"
#include "framework/tests/FileSizeLimit.h"
#include "framework/tests/NestedValues.h"
#include "framework/tests/RunPostedCalls.h"
#include "settings/AppSettings.h"
#include "settings/UpdateChecker.h"
#include "settings/XMLDictionary.h"
#include "settings/tests/StoredDomainForms.h"
#include "settings/tests/LoopbackHTTPServer.h"
#include "darerezodu/tests/TestSupport.h"
#include "settings/tests/SettingsTesting.h"

#include "native/corefoundation/CoreFoundation.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <iterator>
#include <fstream>
#include <sstream>

#include <unistd.h>

namespace {

using fw::Variant;

// The file GNUstep keeps this process's domain in.
std::string DomainFilePath() {
  std::ifstream config(std::getenv("GNUSTEP_CONFIG_FILE"));
  const std::string prefix = "GNUSTEP_USER_DEFAULTS_DIR=";
  for (std::string line; std::getline(config, line);)
    if (line.rfind(prefix, 0) == 0) return line.substr(prefix.size()) + "/" + program_invocation_short_name + ".plist";
  return {};
}

std::string DomainFile() {
  std::ifstream file(DomainFilePath(), std::ios::binary);
  std::ostringstream contents;
  contents << file.rdbuf();
  return contents.str();
}

// The domain as a fresh read of its file gives it.
fw::Ref<fw::Dictionary> DomainOnDisk() {
  auto domain = fw::New<fw::Dictionary>();
  EXPECT_TRUE(XMLDictionary::LoadXML(domain, fw::FolderItem::FromNativePath(DomainFilePath())));
  return domain;
}

class SystemPreferencesTest : public Cocoa::PooledTest {
protected:
  void SetUp() override {
    Cocoa::PooledTest::SetUp();
    if (Cocoa::IsolatedDefaultsFolder().empty()) GTEST_SKIP() << Cocoa::kNotIsolated;
  }
  void TearDown() override {
    if (IsSkipped()) return Cocoa::PooledTest::TearDown();
    for (const char* key : {"sp.text", "sp.number", "sp.nested", "sp.list", "sp.bad", "sp.big", "sp.kept"})
      mApp->Remove(key);
    mApp->Sync(false);
    Cocoa::PooledTest::TearDown();
  }

  const fw::Ref<KyrSmartPreferences>& mApp = AppSettings::Prefs();
  // As the alert helper makes its own.
  KyrSmartPreferences mAlerts{"", false};
};

TEST_F(SystemPreferencesTest, BothStoresShareTheDomainAndItsDirtyFlag) {
  mApp->Sync(true);
  ASSERT_FALSE(mApp->IsDirty());
  mApp->SetValue("sp.text", "Grüße");
  EXPECT_TRUE(mAlerts.IsDirty());
  EXPECT_EQ(mAlerts.Value("sp.text", "").StringValue(), "Grüße");
  mAlerts.Sync(false);
  EXPECT_FALSE(mApp->IsDirty());
  EXPECT_NE(DomainFile().find("Grüße"), std::string::npos);

  mApp->SetValue("sp.text", "Grüße");
  EXPECT_FALSE(mAlerts.IsDirty()); // an unchanged write writes nothing
  mApp->SetValue("sp.text", "GRÜSSE");
  EXPECT_TRUE(mAlerts.IsDirty());
  mAlerts.Sync(false);
  mAlerts.Remove("sp.absent");
  EXPECT_TRUE(mApp->IsDirty()); // even a key that was not there
  EXPECT_EQ(mApp->Value("sp.absent", 5).Int64Value(), 5);
}

TEST_F(SystemPreferencesTest, NestedContainersRoundTrip) {
  settings_testing::ScopedTimeZone berlin("Europe/Berlin");
  auto inner = fw::New<fw::Dictionary>(fw::Dictionary{{"deep", 1.5}, {"when", fw::New<fw::Date>(2024, 3, 5, 14, 7, 9)}});
  auto outer = fw::New<fw::Dictionary>(fw::Dictionary{
      {"inner", inner}, {"list", Variant::Array(Variant::TypeString, {"a", "b"})}, {"flag", true}, {"n", 7}});
  mApp->SetValue("sp.nested", outer);
  mApp->SetValue("sp.list", Variant::Array(Variant::TypeInt32, {1, 2, 3}));

  auto back = mAlerts.ValueAsDict("sp.nested");
  ASSERT_NE(back, nullptr);
  EXPECT_EQ(back->Value("n").Int64Value(), 7);
  EXPECT_TRUE(back->Value("flag").BooleanValue());
  EXPECT_EQ(back->Value("list").ArrayValue().at(1).StringValue(), "b");
  auto innerBack = XMLDictionary::StorageDictionary(back->Value("inner"));
  ASSERT_NE(innerBack, nullptr);
  EXPECT_EQ(innerBack->Value("deep").DoubleValue(), 1.5);
  EXPECT_EQ(innerBack->Value("when").DateValue()->SQLDateTime(), "2024-03-05 14:07:09");
  const auto list = mAlerts.ValueAsArray("sp.list");
  ASSERT_EQ(list.ArrayValue().size(), 3u);
  EXPECT_EQ(list.ArrayValue()[2].Int64Value(), 3);
  EXPECT_TRUE(mAlerts.ValueAsArray("sp.nested").IsNil());
  EXPECT_EQ(mAlerts.ValueAsDict("sp.list"), nullptr);
  EXPECT_TRUE(mAlerts.ValueAsArray("sp.none").ArrayValue().empty());
  EXPECT_EQ(mAlerts.ValueAsDict("sp.none")->Count(), 0);

  mApp->Sync(false);
  EXPECT_FALSE(mApp->IsDirty());
  mApp->SetValue("sp.nested", outer); // the same contents again
  EXPECT_FALSE(mApp->IsDirty());
}

TEST_F(SystemPreferencesTest, ValuesTheDomainCannotHoldAreRefused) {
  mApp->SetValue("sp.bad", "before");
  const Variant refused[] = {
      Variant(),
      Variant(1.5f),
      Variant(fw::Color{1, 2, 3, 0}),
      Variant(fw::New<fw::FolderItem>("/tmp")),
      Variant::Array(Variant::TypeSingle, {1.5f}),
      Variant::Array(Variant::TypeColor, {fw::Color{}}),
      Variant::Array(Variant::TypeObject, {Variant("ok"), Variant(1.5f)}),
      Variant(fw::New<fw::Dictionary>(fw::Dictionary{{"nil", Variant()}})),
      // GNUstep would write the NUL raw into the domain's file and read the text back cut.
      Variant(std::string("be\0fore", 7)),
      Variant::Array(Variant::TypeString, {std::string("a\0b", 3)}),
      Variant(fw::New<fw::Dictionary>(fw::Dictionary{{std::string("k\0ey", 4), "v"}})),
  };
  auto cycle = fw::New<fw::Dictionary>();
  cycle->SetValue("inner", fw::New<fw::Dictionary>(fw::Dictionary{{"outer", cycle}}));
  for (const auto& value : refused) {
    SCOPED_TRACE(value.VarType());
    EXPECT_THROW(mApp->SetValue("sp.bad", value), fw::UnsupportedFormatException);
    EXPECT_EQ(mApp->Value("sp.bad", "").StringValue(), "before");
  }
  EXPECT_THROW(mApp->SetValue("sp.bad", cycle), fw::UnsupportedFormatException); // not an endless descent
  cycle->Remove("inner");
}

// Dictionaries nested `levels` deep, a text in the innermost.
Variant Nested(int levels) {
  Variant value = "innermost";
  for (int level = 0; level < levels; ++level) value = fw::New<fw::Dictionary>(fw::Dictionary{{"in", value}});
  return value;
}

// What the domain's reader would not give back at the next start is
// refused, and the store stays clean; its ordinary twin is stored and the
// next start's reading of the file gives it back. The domain's file nests
// the value two levels down (its root and its dictionary), within 512.
TEST_F(SystemPreferencesTest, WhatTheNextStartCouldNotReadBackIsRefused) {
  const auto date = [](double unixTime) { return Variant(fw::New<fw::Date>(fw::Date::FromUnixTime(unixTime))); };
  const struct {
    const char* name;
    std::string key;
    Variant refused, twin;
  } cases[] = {
      {"nested past the reader's bound", "sp.bad", Nested(510), Nested(509)},
      {"a date before year 1", "sp.bad", date(-62200000000.0), date(1700000000.0)},
      {"a date past the calendar's years", "sp.bad", date(1e18), date(1e10)},
      {"an infinite date", "sp.bad", date(INFINITY), date(0)},
      {"one entry past 1 MB", "sp.bad", std::string(1100000, 'x'), std::string(900000, 'x')},
      {"a key holding a NUL", std::string("sp.b\0ad", 8), "v", "v"},
  };
  for (const auto& [name, key, refused, twin] : cases) {
    SCOPED_TRACE(name);
    mApp->SetValue("sp.bad", "before");
    mApp->Sync(false);
    EXPECT_THROW(mApp->SetValue(key, refused), fw::UnsupportedFormatException);
    EXPECT_FALSE(mApp->IsDirty());
    EXPECT_EQ(mApp->Value("sp.bad", "").StringValue(), "before");
    mApp->SetValue("sp.bad", twin);
    ASSERT_TRUE(mApp->IsDirty());
    mApp->Sync(false);
    const std::string onDisk = DomainFile();
    const auto file = fw::FolderItem::FromNativePath(DomainFilePath());
    KyrSmartPreferences::ReadyDomainFiles({file});
    EXPECT_EQ(DomainFile(), onDisk) << "the next start's reader set the file aside";
    EXPECT_FALSE(fw::FolderItem::FromNativePath(DomainFilePath() + ".corrupt")->Exists());
    EXPECT_TRUE(mAlerts.Value("sp.bad", "").VarType() == twin.VarType());
  }
}

// The conversion to the domain's values recurses once per level: a value
// nested past a property list's bound is refused before it goes deeper
// (40,000 levels overflowed the stack), and the store stays clean; as deep
// as the domain's file holds (509 levels under its root and its
// dictionary), a value is stored and the next reading gives it back whole.
TEST_F(SystemPreferencesTest, ValuesNestedPastTheBoundAreRefused) {
  fw::testing_support::NestedValues values;
  mApp->SetValue("sp.bad", "before");
  mApp->Sync(false);
  for (const int levels : {513, 40000, 100000}) {
    SCOPED_TRACE(levels);
    EXPECT_THROW(mApp->SetValue("sp.bad", values.NestedDictionary(levels)), fw::UnsupportedFormatException);
    EXPECT_THROW(mApp->SetValue("sp.bad", values.NestedArray(levels)), fw::UnsupportedFormatException);
    EXPECT_FALSE(mApp->IsDirty());
    EXPECT_EQ(mApp->Value("sp.bad", "").StringValue(), "before");
  }
  for (const int levels : {3, 509}) {
    SCOPED_TRACE(levels);
    mApp->SetValue("sp.nested", values.NestedDictionary(levels));
    mApp->SetValue("sp.list", values.NestedArray(levels));
    mApp->Sync(false);
    CoreFoundation::CFPreferences::ReadDomainsAgain();
    EXPECT_EQ(fw::testing_support::NestedValues::Depth(mAlerts.Value("sp.nested", {})), levels);
    EXPECT_EQ(fw::testing_support::NestedValues::Depth(mAlerts.Value("sp.list", {})), levels);
  }
}

// A domain's file in each form a user or another program leaves, through
// GNUstep's defaults before and after the start's reading: what they read
// whole stays byte for byte; what they would keep nothing of (or crash on)
// is replaced by what it holds, its copy kept aside, and then they read
// the user's setting.
class DomainFormTest : public Cocoa::PooledTest {
protected:
  void SetUp() override {
    Cocoa::PooledTest::SetUp();
    if (Cocoa::IsolatedDefaultsFolder().empty()) GTEST_SKIP() << Cocoa::kNotIsolated;
  }
  void TearDown() override {
    if (!IsSkipped()) {
      for (const char* suffix : {"", ".corrupt"}) std::filesystem::remove(Path(suffix));
      CoreFoundation::CFPreferences::ReadDomainsAgain();
    }
    Cocoa::PooledTest::TearDown();
  }
  static std::string Path(const std::string& suffix = "") {
    return Cocoa::IsolatedDefaultsFolder() + "/LoreForms.plist" + suffix;
  }
  static std::string Contents(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(file), {});
  }
  // GNUstep's defaults' own reading of the text under the key, the domain's
  // file read afresh.
  static std::string DefaultsRead(const std::string& key) {
    CoreFoundation::CFPreferences::ReadDomainsAgain();
    const CoreFoundation::CFStringRef domain("LoreForms"), name(key);
    CFPropertyListRef value = CFPreferencesCopyAppValue(static_cast<::CFStringRef>(name.Get()),
                                                        static_cast<::CFStringRef>(domain.Get()));
    if (value == nullptr) return {};
    std::string text = CFGetTypeID(value) == CFStringGetTypeID() ? CoreFoundation::NotRetainedStringValue(value) : "?";
    CFRelease(value);
    return text;
  }

  LogCapture mLog;
};

TEST_F(DomainFormTest, WhatGNUstepReadsWholeStaysAndWhatItWouldLoseIsMended) {
  const std::string head = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\">\n<dict>\n"
                           "  <key>Other User Setting</key>\n  <string>keep me</string>\n";
  const std::string tail = "</dict>\n</plist>\n";
  const std::string oldForm = "{\n  \"Other User Setting\" = \"keep me\";\n  Bad = \"\xFF\xFE\";\n}\n";
  const std::string bom = "\xEF\xBB\xBF";
  std::string deep;
  for (int level = 0; level < 100000; ++level) deep += "<array>";
  for (int level = 0; level < 100000; ++level) deep += "</array>";
  enum class Outcome { Left, Mended };
  const struct {
    const char* name;
    std::string contents;
    bool safe; // GNUstep's defaults may be handed the bytes as they are
    Outcome outcome;
  } cases[] = {
      {"XML (the control)", head + tail, true, Outcome::Left},
      {"the old form (the control)", "{ \"Other User Setting\" = \"keep me\"; }", true, Outcome::Left},
      {"an integer in hex", head + "  <key>Number</key><integer>0x10</integer>\n" + tail, true, Outcome::Left},
      {"an integer past 64 bits", head + "  <key>Number</key><integer>99999999999999999999</integer>\n" + tail, true,
       Outcome::Left},
      {"60,000 small entries, 1.38 MB", DomainOfSmallEntries(60000), true, Outcome::Left},
      {"2 MB of comment between two entries, XML",
       head + "<!--" + std::string(2 << 20, ' ') + "-->\n  <key>Other</key><string>v</string>\n" + tail, true,
       Outcome::Left},
      {"2 MB of space between two entries, the old form",
       "{ \"Other User Setting\" = \"keep me\";" + std::string(2 << 20, '\n') + "Other = v; }", true, Outcome::Left},
      // GNUstep reads it, but cannot write it at the end.
      {"a binary list with an integer key", BinaryDomainWithAnIntegerKey(), false, Outcome::Mended},
      {"a binary list with a UID", BinaryDomainWithAUID(), true, Outcome::Left},
      {"GNUstep's serialized form", SerializedDomain(), true, Outcome::Left},
      // GNUstep reads it, but its writer would overflow the stack at the end.
      {"300,000 small entries", DomainOfSmallEntries(300000), false, Outcome::Mended},
      {"a byte-order mark, XML", bom + head + tail, true, Outcome::Mended},
      {"a byte-order mark, the old form", bom + "{ \"Other User Setting\" = \"keep me\"; }", true, Outcome::Mended},
      {"a strings file", "\"Other User Setting\" = \"keep me\";\n\"k\" = \"v\";\n", true, Outcome::Mended},
      {"a second, empty plist", head + tail + "<plist><dict/></plist>\n", true, Outcome::Mended},
      {"an empty dict after the first", head + "</dict><dict/></plist>\n", true, Outcome::Mended},
      {"a text no UTF-8, XML", head + "  <key>Bad</key><string>\xFF\xFE</string>\n" + tail, true, Outcome::Mended},
      {"a text no UTF-8, the old form", oldForm, true, Outcome::Mended},
      {"nested 100,000 deep", head + "  <key>Bad</key>" + deep + "\n" + tail, false, Outcome::Mended},
      {"nested 100,000 deep, the old form",
       "{ \"Other User Setting\" = \"keep me\"; Bad = " + std::string(100000, '(') + std::string(100000, ')') + "; }",
       false, Outcome::Mended},
      {"one value of 2 MB", head + "  <key>Bad</key><string>" + std::string(2 << 20, 'x') + "</string>\n" + tail, false,
       Outcome::Mended},
  };
  for (const auto& [name, contents, safe, outcome] : cases) {
    SCOPED_TRACE(name);
    std::filesystem::remove(Path(".corrupt"));
    std::ofstream(Path(), std::ios::binary) << contents;
    if (safe) {
      EXPECT_EQ(DefaultsRead("Other User Setting"), outcome == Outcome::Left ? "keep me" : "");
    }
    KyrSmartPreferences::ReadyDomainFiles({fw::FolderItem::FromNativePath(Path())});
    if (outcome == Outcome::Left) {
      EXPECT_TRUE(Contents(Path()) == contents) << "the file was rewritten";
      EXPECT_FALSE(std::filesystem::exists(Path(".corrupt")));
    } else {
      EXPECT_TRUE(Contents(Path(".corrupt")) == contents) << "no copy kept aside";
      EXPECT_EQ(DefaultsRead("Bad"), "");
    }
    EXPECT_EQ(DefaultsRead("Other User Setting"), "keep me");
  }
}

// What a start keeps is measured as GNUstep's defaults write it back at the
// end of the run (in XML, where an old-form array of short texts grows
// tenfold), so that the next start, reading their write, drops nothing more:
// start, GNUstep's write, start. An entry written past 1 MB is dropped at
// the first start, its copy kept; its twin written within 1 MB is kept by both.
TEST_F(DomainFormTest, WhatAStartKeepsTheNextStartKeepsAfterGNUstepsWrite) {
  const auto items = [](int count) {
    std::string list = "a";
    for (int item = 1; item < count; ++item) list += ",a";
    return "{\n  \"Other User Setting\" = \"keep me\";\n  Items = (" + list + ");\n}\n";
  };
  const struct {
    const char* name;
    std::string contents;
    bool kept;
  } cases[] = {
      {"500,000 items, 1 MB here, 10 MB written", items(500000), false},
      {"45,000 items, 90 KB here, 900 KB written", items(45000), true},
  };
  const CoreFoundation::CFStringRef domain("LoreForms"), key("Written");
  for (const auto& [name, contents, kept] : cases) {
    SCOPED_TRACE(name);
    for (const char* suffix : {".corrupt", ".corrupt-1"}) std::filesystem::remove(Path(suffix));
    std::ofstream(Path(), std::ios::binary) << contents;
    CoreFoundation::CFPreferences::ReadDomainsAgain();
    KyrSmartPreferences::ReadyDomainFiles({fw::FolderItem::FromNativePath(Path())});
    EXPECT_EQ(std::filesystem::exists(Path(".corrupt")), !kept);
    EXPECT_EQ(DefaultsRead("Other User Setting"), "keep me");
    // A setting changed, GNUstep writes the domain at the end of the run.
    CFPreferencesSetAppValue(static_cast<::CFStringRef>(key.Get()), static_cast<::CFStringRef>(key.Get()),
                             static_cast<::CFStringRef>(domain.Get()));
    ASSERT_TRUE(CFPreferencesAppSynchronize(static_cast<::CFStringRef>(domain.Get())));
    const std::string written = Contents(Path());
    ASSERT_NE(written.find("<key>Written</key>"), std::string::npos);
    EXPECT_EQ(written.find("<key>Items</key>") != std::string::npos, kept);
    CoreFoundation::CFPreferences::ReadDomainsAgain();
    KyrSmartPreferences::ReadyDomainFiles({fw::FolderItem::FromNativePath(Path())});
    EXPECT_TRUE(Contents(Path()) == written) << "the next start changed what GNUstep wrote";
    EXPECT_FALSE(std::filesystem::exists(Path(".corrupt-1")));
    EXPECT_EQ(std::filesystem::exists(Path(".corrupt")), !kept);
    EXPECT_EQ(DefaultsRead("Other User Setting"), "keep me");
  }
  std::filesystem::remove(Path(".corrupt-1"));
}

// What the process writes to its standard error (GNUstep's messages) while
// it lives.
class StandardErrorCapture {
public:
  StandardErrorCapture() : mFile(std::tmpfile()), mSaved(dup(STDERR_FILENO)) {
    std::fflush(stderr);
    dup2(fileno(mFile), STDERR_FILENO);
  }
  ~StandardErrorCapture() {
    std::fflush(stderr);
    dup2(mSaved, STDERR_FILENO);
    close(mSaved);
    std::fclose(mFile);
  }
  StandardErrorCapture(const StandardErrorCapture&) = delete;
  StandardErrorCapture& operator=(const StandardErrorCapture&) = delete;

  std::string Text() const {
    std::fflush(stderr);
    std::string text;
    char buffer[4096];
    for (ssize_t got; (got = pread(fileno(mFile), buffer, sizeof buffer, off_t(text.size()))) > 0;)
      text.append(buffer, size_t(got));
    return text;
  }

private:
  FILE* mFile;
  int mSaved;
};

// A file damaged as people damage it keeps every whole entry outside the
// damage, as for other damage, its copy kept aside; nothing is said on
// standard error. A merge's conflict block around two window frames leaves
// the entries before and after it (and one side's frame); a file cut short
// anywhere (an editor that stopped writing) keeps each entry before the cut,
// and GNUstep's reader, which says memory ran out over some cuts, is never
// handed it. Cut before an entry ends, nothing can be had and the file is
// moved aside whole.
TEST_F(DomainFormTest, DamageAsPeopleMakeItCostsOnlyTheDamagedEntries) {
  const std::string head = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<!DOCTYPE plist PUBLIC \"-//Apple//DTD PLIST "
                           "1.0//EN\" \"http://www.apple.com/DTDs/PropertyList-1.0.dtd\">\n<plist version=\"1.0\">\n"
                           "<dict>\n    <key>Other User Setting</key>\n    <string>keep me</string>\n";
  const std::string frame = "    <key>NSWindow Frame wndMain</key>\n    <string>290 312 700 400 0 0 1280 1024 </string>\n";
  const std::string after = "    <key>After</key>\n    <string>too</string>\n";
  const std::string tail = "</dict>\n</plist>\n";
  const std::string conflict = "<<<<<<< HEAD\n" + frame + "=======\n" + frame + ">>>>>>> dotfiles\n";
  const std::string conflictOldForm = "{\n  \"Other User Setting\" = \"keep me\";\n<<<<<<< HEAD\n  Frame = \"1 2\";\n"
                                      "=======\n  Frame = \"3 4\";\n>>>>>>> dotfiles\n  After = too;\n}\n";
  StandardErrorCapture errors;
  for (const auto& [name, contents] : std::vector<std::pair<std::string, std::string>>{
           {"a conflict block, XML", head + conflict + after + tail}, {"a conflict block, the old form", conflictOldForm}}) {
    SCOPED_TRACE(name);
    std::filesystem::remove(Path(".corrupt"));
    std::ofstream(Path(), std::ios::binary) << contents;
    KyrSmartPreferences::ReadyDomainFiles({fw::FolderItem::FromNativePath(Path())});
    EXPECT_EQ(DefaultsRead("Other User Setting"), "keep me");
    EXPECT_EQ(DefaultsRead("After"), "too");
    EXPECT_TRUE(Contents(Path(".corrupt")) == contents) << "no copy kept aside";
  }
  const std::string whole = head + frame + tail;
  const size_t otherEnds = head.size() - 1, closed = whole.size() - 1;
  for (size_t cut = 1; cut < whole.size(); ++cut) {
    SCOPED_TRACE("cut after " + std::to_string(cut) + " bytes: " + whole.substr(cut > 20 ? cut - 20 : 0, 20));
    std::filesystem::remove(Path(".corrupt"));
    std::ofstream(Path(), std::ios::binary | std::ios::trunc) << whole.substr(0, cut);
    KyrSmartPreferences::ReadyDomainFiles({fw::FolderItem::FromNativePath(Path())});
    EXPECT_EQ(DefaultsRead("Other User Setting"), cut >= otherEnds ? "keep me" : "");
    EXPECT_EQ(DefaultsRead("NSWindow Frame wndMain").empty(), cut < whole.size() - tail.size() - 1);
    if (cut < closed) {
      EXPECT_TRUE(Contents(Path(".corrupt")) == whole.substr(0, cut)) << "no copy kept aside";
    }
    ASSERT_EQ(errors.Text(), "");
  }
}

// A setting read by its kind: a stored value of another kind (one written by
// hand, say) reads as the default, and so does none; Booleans and numbers
// are one kind, a text reads as a Boolean (it converts), and a Nil default
// takes any value.
TEST_F(SystemPreferencesTest, AValueOfAnotherKindReadsAsTheDefault) {
  const auto dictionary = fw::New<fw::Dictionary>(fw::Dictionary{{"a", "b"}});
  const struct {
    Variant stored, defaultValue, read;
  } cases[] = {
      {dictionary, "PrefsGeneral", "PrefsGeneral"},
      {7, "PrefsGeneral", "PrefsGeneral"},
      {Variant::Array(Variant::TypeString, {"PrefsAdvanced"}), "PrefsGeneral", "PrefsGeneral"},
      {"PrefsAdvanced", "PrefsGeneral", "PrefsAdvanced"},
      {dictionary, false, false},
      {"True", false, "True"},
      {fw::New<fw::Date>(2024, 3, 5, 14, 7, 9), false, false},
      {true, false, true},
      {int64_t(5), false, int64_t(5)},
      {2.5, 0, 2.5},
      {Variant(), "PrefsGeneral", "PrefsGeneral"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.stored.IsArray() ? Variant::TypeArray : c.stored.VarType());
    if (c.stored.IsNil()) mApp->Remove("sp.kept");
    else mApp->SetValue("sp.kept", c.stored);
    const Variant read = mAlerts.ValueOfKind("sp.kept", c.defaultValue);
    EXPECT_EQ(read.VarType(), c.read.VarType());
    EXPECT_EQ(read.StringValue(), c.read.StringValue());
  }
  mApp->SetValue("sp.kept", dictionary);
  EXPECT_EQ(XMLDictionary::StorageDictionary(mAlerts.ValueOfKind("sp.kept", Variant()))->Value("a").StringValue(), "b");
}

TEST_F(SystemPreferencesTest, AFailedSyncLeavesTheDomainFileWholeAndTheStoreDirty) {
  mApp->SetValue("sp.kept", "on disk");
  mApp->Sync(false);
  const std::string before = DomainFile();
  ASSERT_NE(before.find("on disk"), std::string::npos);
  mApp->SetValue("sp.big", std::string(200000, 'x'));
  {
    fw::testing_support::ScopedFileSizeLimit limit(before.size() + 1024);
    mApp->Sync(false);
  }
  EXPECT_EQ(DomainFile(), before);
  EXPECT_TRUE(mApp->IsDirty());
  mApp->Sync(false);
  EXPECT_FALSE(mApp->IsDirty());
  EXPECT_NE(DomainFile().find(std::string(200000, 'x')), std::string::npos);
}

TEST_F(SystemPreferencesTest, AFailedUpdateCheckChangesNoPreference) {
  mApp->SetValue("sp.kept", "before");
  mApp->Sync(false);
  const auto keysBefore = DomainOnDisk()->Keys();
  LogCapture log;
  settings_testing::LoopbackHTTPServer missing(404, "", settings_testing::LoopbackHTTPServer::Mode::Answer, 1);
  settings_testing::LoopbackHTTPServer malformed(200, "<plist>", settings_testing::LoopbackHTTPServer::Mode::Answer, 1);
  const std::string closed = settings_testing::LoopbackHTTPServer::ClosedPortURL();
  for (const std::string& url : {closed, missing.URL(), malformed.URL()}) {
    SCOPED_TRACE(url);
    mApp->SetValue("sp.kept", "unsynced " + url);
    AppSettings::UpdateChecker =
        fw::New<Tarnel::UpdateChecker>(url, Tarnel::UpdateChecker::Transport::AlsoPlainHTTPOnThisMachine);
    log.Lines.clear();
    EXPECT_NO_THROW(AppSettings::CheckForUpdates(false));
    ASSERT_TRUE(fw::RunPostedCallsUntil([&] { return !log.Lines.empty(); }));
    EXPECT_EQ(log.Messages(), std::vector<std::string>{"Tarnel.CheckForUpdates :: Error, user chose to try later"});
    EXPECT_EQ(AppSettings::UpdateChecker->Result(), Tarnel::UpdateChecker::Failed);
    EXPECT_TRUE(mApp->IsDirty()); // the check itself synced nothing
    mApp->Sync(false);
    const auto onDisk = DomainOnDisk();
    EXPECT_EQ(onDisk->Keys(), keysBefore);
    EXPECT_EQ(onDisk->Value("sp.kept").StringValue(), "unsynced " + url);
  }
}

} // namespace
