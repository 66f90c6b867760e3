#include "settings/KyrSmartPreferences.h"

#include "corefoundation/CFArray.h"
#include "corefoundation/CFDictionary.h"
#include "corefoundation/CFPreferences.h"
#include "corefoundation/CFString.h"
#include "framework/Date.h"
#include "framework/Exceptions.h"
#include "framework/tests/FileSizeLimit.h"
#include "darerezodu/tests/TestSupport.h"
#include "settings/XMLDictionary.h"
#include "settings/tests/SettingsTesting.h"
#include "settings/tests/StoredDomainForms.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>

#include <string>
#include <utility>
#include <vector>

namespace {

using fw::Variant;

// A store in file mode under a private application-support folder.
class PreferencesFileTest : public ::testing::Test {
protected:
  void SetUp() override {
    if (const char* saved = std::getenv("XDG_DATA_HOME")) mSavedDataHome = saved;
    setenv("XDG_DATA_HOME", mDataHome.Path().c_str(), 1);
  }
  void TearDown() override {
    if (mSavedDataHome.empty()) unsetenv("XDG_DATA_HOME");
    else setenv("XDG_DATA_HOME", mSavedDataHome.c_str(), 1);
  }

  fw::Ref<fw::FolderItem> AppFolder() const { return mDataHome.Item("LoreTest"); }
  fw::Ref<fw::FolderItem> PrefsFile() const { return AppFolder()->Child("Preferences.plist"); }

  TempFolder mDataHome;
  LogCapture mLog;
  std::string mSavedDataHome;
};

TEST_F(PreferencesFileTest, FirstSyncAfterAChangeCreatesTheFileThatANewStoreReads) {
  settings_testing::ScopedTimeZone berlin("Europe/Berlin");
  {
    KyrSmartPreferences store("LoreTest", true);
    EXPECT_FALSE(AppFolder()->Exists());
    EXPECT_FALSE(store.IsDirty());
    auto nested = fw::New<fw::Dictionary>(fw::Dictionary{{"list", Variant::Array(Variant::TypeString, {"a", "b"})}});
    store.SetValue("int", 7);
    store.SetValue("double", 2.5);
    store.SetValue("text", "Abc");
    store.SetValue("flag", true);
    store.SetValue("date", fw::New<fw::Date>(2024, 7, 1, 12, 30, 15));
    store.SetValue("nested", nested);
    EXPECT_TRUE(store.IsDirty());
    EXPECT_FALSE(AppFolder()->Exists()); // nothing on disk before Sync
    store.Sync(false);
    EXPECT_FALSE(store.IsDirty());
    EXPECT_TRUE(PrefsFile()->Exists());
  }
  KyrSmartPreferences reread("LoreTest", true);
  EXPECT_FALSE(reread.IsDirty());
  EXPECT_EQ(reread.Value("int", 0).VarType(), Variant::TypeInt64);
  EXPECT_EQ(reread.Value("int", 0).Int64Value(), 7);
  EXPECT_EQ(reread.Value("double", 0).DoubleValue(), 2.5);
  EXPECT_EQ(reread.Value("text", "").StringValue(), "Abc");
  EXPECT_TRUE(reread.Value("flag", false).BooleanValue());
  EXPECT_EQ(reread.Value("date", {}).DateValue()->SQLDateTime(), "2024-07-01 12:30:15");
  EXPECT_EQ(reread.ValueAsDict("nested")->Value("list").ArrayValue().at(1).StringValue(), "b");
  EXPECT_EQ(reread.Value("absent", "default").StringValue(), "default");
  EXPECT_TRUE(mLog.Lines.empty());
}

TEST_F(PreferencesFileTest, OnlyARealChangeMakesTheStoreDirty) {
  KyrSmartPreferences store("LoreTest", true);
  store.SetValue("text", "abc");
  store.Sync(false);
  store.SetValue("text", "abc");
  EXPECT_FALSE(store.IsDirty());
  store.SetValue("text", "ABC"); // a change of letter case is a change
  EXPECT_TRUE(store.IsDirty());
  store.Sync(false);
  store.Remove("absent");
  EXPECT_FALSE(store.IsDirty());
  store.Remove("text");
  EXPECT_TRUE(store.IsDirty());
}

TEST_F(PreferencesFileTest, ArraysAndDictionariesWithDefaults) {
  KyrSmartPreferences store("LoreTest", true);
  EXPECT_TRUE(store.ValueAsArray("absent").IsArray());
  EXPECT_TRUE(store.ValueAsArray("absent").ArrayValue().empty());
  store.SetValue("text", "x");
  EXPECT_TRUE(store.ValueAsArray("text").IsNil());
  EXPECT_EQ(store.ValueAsDict("absent")->Count(), 0);
  store.SetValue("number", 3);
  EXPECT_EQ(store.ValueAsDict("number"), nullptr);
  auto own = fw::New<fw::Dictionary>();
  store.SetValue("dict", own);
  EXPECT_EQ(store.ValueAsDict("dict"), own);
}

TEST_F(PreferencesFileTest, AFileThatCannotBeReadIsLoggedAndTheStoreKeepsWhatItHad) {
  AppFolder()->CreateFolder();
  PrefsFile()->WriteAllText("<plist><dict><key>a</key>");
  KyrSmartPreferences store("LoreTest", true);
  ASSERT_EQ(mLog.Lines, std::vector<std::string>{"Can't read prefs at: " + PrefsFile()->NativePath()});
  EXPECT_FALSE(store.IsDirty());
  store.SetValue("kept", 1);
  store.Sync(false);
  PrefsFile()->Remove();
  PrefsFile()->CreateFolder(); // a folder in the file's place cannot be read as text
  mLog.Lines.clear();
  store.Sync(true);
  EXPECT_EQ(mLog.Lines, std::vector<std::string>{"Can't read prefs at: " + PrefsFile()->NativePath()});
  EXPECT_EQ(store.Value("kept", 0).Int64Value(), 1);
}

// A file cut short (a crash while another program wrote it, a full disk)
// still holds the user's other settings: the first save keeps it aside
// rather than replacing it by the one change.
TEST_F(PreferencesFileTest, AnUnreadableFileIsKeptAsideBeforeTheFirstSave) {
  {
    KyrSmartPreferences store("LoreTest", true);
    store.SetValue("a", 1);
    store.SetValue("b", "text");
    store.Sync(false);
  }
  const std::string whole = PrefsFile()->ReadAllText();
  const std::string truncated = whole.substr(0, whole.size() / 2);
  PrefsFile()->WriteAllText(truncated);
  const auto kept = AppFolder()->Child("Preferences.plist.corrupt");

  KyrSmartPreferences store("LoreTest", true);
  store.Sync(true); // a clean sync reads again, and writes nothing
  EXPECT_FALSE(kept->Exists());
  store.SetValue("c", 3);
  store.Sync(false);
  EXPECT_EQ(mLog.Lines, (std::vector<std::string>{"Can't read prefs at: " + PrefsFile()->NativePath(),
                                                   "Can't read prefs at: " + PrefsFile()->NativePath(),
                                                   "Kept unreadable prefs aside at: " + kept->NativePath()}));
  EXPECT_EQ(kept->ReadAllText(), truncated);
  EXPECT_EQ(KyrSmartPreferences("LoreTest", true).Value("c", 0).Int64Value(), 3);
  store.SetValue("d", 4);
  store.Sync(false); // a file the store wrote itself stays where it is
  EXPECT_EQ(kept->ReadAllText(), truncated);
  EXPECT_EQ(mLog.Lines.size(), 3u);
}

// Each unreadable file is kept: a later one goes beside the earlier copies.
TEST_F(PreferencesFileTest, EveryUnreadableFileIsKeptUnderANameOfItsOwn) {
  AppFolder()->CreateFolder();
  const std::vector<std::string> texts{"<plist><dict>", "<plist><dict><key>b</key>", "not xml"};
  for (const std::string& text : texts) {
    PrefsFile()->WriteAllText(text);
    KyrSmartPreferences store("LoreTest", true);
    store.SetValue("c", 3);
    store.Sync(false);
  }
  for (const auto& [name, text] : {std::pair{"Preferences.plist.corrupt", texts[0]},
                                   std::pair{"Preferences.plist.corrupt-1", texts[1]},
                                   std::pair{"Preferences.plist.corrupt-2", texts[2]}})
    EXPECT_EQ(AppFolder()->Child(name)->ReadAllText(), text) << name;
  EXPECT_EQ(KyrSmartPreferences("LoreTest", true).Value("c", 0).Int64Value(), 3);
}

// Start-up reads the file: one nested beyond the reader's limit is
// unreadable, not a crash.
TEST_F(PreferencesFileTest, AFileNestedTooDeeplyIsUnreadable) {
  std::string text = R"(<plist version="1.0"><dict><key>a</key>)";
  for (int i = 0; i < 100000; ++i) text += "<dict><key>a</key>";
  for (int i = 0; i < 100000; ++i) text += "</dict>";
  text += "</dict></plist>";
  AppFolder()->CreateFolder();
  PrefsFile()->WriteAllText(text);
  KyrSmartPreferences store("LoreTest", true);
  EXPECT_EQ(mLog.Lines, std::vector<std::string>{"Can't read prefs at: " + PrefsFile()->NativePath()});
  EXPECT_EQ(store.Value("a", "none").StringValue(), "none");
}

// A setting holding text that is no UTF-8 (no file can hold it) is left out
// alone: the others are read, and the first save keeps the file aside and
// writes them; the store saves again.
TEST_F(PreferencesFileTest, ASettingThatIsNoUTF8IsLeftOutAlone) {
  const std::string text = "<plist version=\"1.0\"><dict><key>a</key><string>keep me</string>"
                           "<key>bad</key><string>\xFF\xFE\xC3\x28</string>"
                           "<key>b\xFF</key><integer>2</integer><key>c</key><integer>3</integer></dict></plist>";
  AppFolder()->CreateFolder();
  PrefsFile()->WriteAllText(text);
  KyrSmartPreferences store("LoreTest", true);
  EXPECT_EQ(mLog.Lines, std::vector<std::string>{"Can't read prefs at: " + PrefsFile()->NativePath()});
  EXPECT_EQ(store.Value("a", "").StringValue(), "keep me");
  EXPECT_EQ(store.Value("c", 0).Int64Value(), 3);
  EXPECT_EQ(store.Value("bad", "none").StringValue(), "none");
  store.SetValue("d", 4);
  store.Sync(false);
  EXPECT_FALSE(store.IsDirty());
  EXPECT_EQ(AppFolder()->Child("Preferences.plist.corrupt")->ReadAllText(), text);
  KyrSmartPreferences reread("LoreTest", true);
  EXPECT_EQ(reread.Value("a", "").StringValue(), "keep me");
  EXPECT_EQ(reread.Value("d", 0).Int64Value(), 4);
}

// A date the reader does not know is an unreadable file too: set aside at
// the first save, not an exception out of the constructor.
TEST_F(PreferencesFileTest, AFileWithADateOfAnotherShapeIsKeptAside) {
  const std::string text =
      R"(<plist version="1.0"><dict><key>a</key><integer>1</integer><key>when</key><date>12-14</date></dict></plist>)";
  AppFolder()->CreateFolder();
  PrefsFile()->WriteAllText(text);
  KyrSmartPreferences store("LoreTest", true);
  EXPECT_EQ(mLog.Lines, std::vector<std::string>{"Can't read prefs at: " + PrefsFile()->NativePath()});
  store.SetValue("c", 3);
  store.Sync(false);
  EXPECT_EQ(AppFolder()->Child("Preferences.plist.corrupt")->ReadAllText(), text);
  EXPECT_EQ(KyrSmartPreferences("LoreTest", true).Value("c", 0).Int64Value(), 3);
}

TEST_F(PreferencesFileTest, AFailedSaveLeavesTheFileWholeAndTheStoreDirty) {
  KyrSmartPreferences store("LoreTest", true);
  store.SetValue("small", 1);
  store.Sync(false);
  const std::string before = PrefsFile()->ReadAllText();
  store.SetValue("large", std::string(100000, 'x'));
  {
    fw::testing_support::ScopedFileSizeLimit limit(4096);
    store.Sync(false);
  }
  EXPECT_EQ(mLog.Lines, std::vector<std::string>{"Can't save prefs at: " + PrefsFile()->NativePath()});
  EXPECT_EQ(PrefsFile()->ReadAllText(), before);
  EXPECT_TRUE(store.IsDirty());
  store.Sync(false);
  EXPECT_FALSE(store.IsDirty());
  EXPECT_EQ(KyrSmartPreferences("LoreTest", true).Value("large", "").StringValue().size(), 100000u);
}

// A value the file cannot hold (a NUL, which would cut the text) raises out
// of Sync: the file stays as it was and the store dirty, and once the value
// is gone the next Sync writes.
TEST_F(PreferencesFileTest, AValueTheFileCannotHoldLeavesItWholeAndTheStoreDirty) {
  KyrSmartPreferences store("LoreTest", true);
  store.SetValue("kept", "on disk");
  store.Sync(false);
  const std::string before = PrefsFile()->ReadAllText();
  store.SetValue("cut", std::string("be\0fore", 7));
  EXPECT_THROW(store.Sync(false), fw::UnsupportedFormatException);
  EXPECT_EQ(PrefsFile()->ReadAllText(), before);
  EXPECT_TRUE(store.IsDirty());
  store.SetValue("cut", "before");
  store.Sync(false);
  EXPECT_FALSE(store.IsDirty());
  EXPECT_EQ(KyrSmartPreferences("LoreTest", true).Value("cut", "").StringValue(), "before");
}

// The files of the system's domains, read before GNUstep's defaults read
// them: what they would not read whole is kept aside, and the values they
// can keep written in its place.
class DomainFileTest : public ::testing::Test {
protected:
  fw::Ref<fw::FolderItem> Domain() const { return mFolder.Item("app.plist"); }
  fw::Ref<fw::FolderItem> KeptAside() const { return mFolder.Item("app.plist.corrupt"); }
  // Readies the domain's file holding the contents, with no copy kept and nothing logged before.
  void ReadyDomainHolding(const std::string& contents) {
    mLog.Lines.clear();
    std::filesystem::remove(KeptAside()->NativePath());
    mFolder.Write("app.plist", contents);
    KyrSmartPreferences::ReadyDomainFiles({Domain()});
  }
  std::string Contents(const fw::Ref<fw::FolderItem>& file) const {
    std::ifstream in(file->NativePath(), std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }

  TempFolder mFolder;
  LogCapture mLog;
};

const std::string kXMLHead = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\">\n<dict>\n"
                             "  <key>Other User Setting</key>\n  <string>keep me</string>\n";
const std::string kXMLTail = "</dict>\n</plist>\n";

std::string XMLArrays(int levels) {
  std::string text;
  for (int level = 0; level < levels; ++level) text += "<array>";
  for (int level = 0; level < levels; ++level) text += "</array>";
  return text;
}

// A value the defaults cannot keep goes alone, in the XML form they write and
// the old form a user may: the file is kept aside and the others stay.
TEST_F(DomainFileTest, AValueTheDefaultsCannotKeepIsDroppedAlone) {
  const struct {
    const char* name;
    std::string contents;
  } cases[] = {
      {"text no UTF-8, XML", kXMLHead + "  <key>Bad</key>\n  <string>\xFF\xFE\xC3\x28</string>\n" + kXMLTail},
      {"text no UTF-8, old form", "{\n  \"Other User Setting\" = \"keep me\";\n  Bad = \"\xFF\xFE\xC3\x28\";\n}\n"},
      {"key no UTF-8, old form", "{ \"Other User Setting\" = \"keep me\"; \"Bad\xFF\xFE\" = x; }"},
      {"nested 100,000 deep, XML", kXMLHead + "  <key>Bad</key>\n  " + XMLArrays(100000) + "\n" + kXMLTail},
      {"nested 100,000 deep, old form",
       "{ \"Other User Setting\" = \"keep me\"; Bad = " + std::string(100000, '(') + std::string(100000, ')') + "; }"},
      {"past 1 MB", kXMLHead + "  <key>Bad</key><string>" + std::string(2 << 20, 'x') + "</string>\n" + kXMLTail},
      {"text no UTF-8 after 2 MB of comment, XML",
       kXMLHead + "<!--" + std::string(2 << 20, ' ') + "-->\n  <key>Bad</key>\n  <string>\xFF\xFE</string>\n" + kXMLTail},
      {"text no UTF-8 after 2 MB of space, old form",
       "{\n  \"Other User Setting\" = \"keep me\";" + std::string(2 << 20, '\n') + "  Bad = \"\xFF\xFE\";\n}\n"},
  };
  for (const auto& [name, contents] : cases) {
    SCOPED_TRACE(name);
    ReadyDomainHolding(contents);
    EXPECT_EQ(Contents(KeptAside()), contents);
    // In the form of the file or GNUstep's XML: the reader of both reads it.
    auto domain = CoreFoundation::CFDictionary::CreateFromPListFile(Domain());
    ASSERT_NE(domain, nullptr);
    EXPECT_EQ(domain->VariantValue().ObjectValue<fw::Dictionary>()->Lookup("Other User Setting", "").StringValue(),
              "keep me");
    EXPECT_FALSE(domain->VariantValue().ObjectValue<fw::Dictionary>()->HasKey("Bad"));
    ASSERT_EQ(mLog.Lines.size(), 2u);
    EXPECT_EQ(mLog.Lines[0], "Kept unreadable prefs aside at: " + KeptAside()->NativePath());
    EXPECT_TRUE(mLog.Lines[1].starts_with("Dropped unreadable prefs \"")) << mLog.Lines[1];
    EXPECT_TRUE(mLog.Lines[1].ends_with("\" at: " + Domain()->NativePath())) << mLog.Lines[1];
  }
}

// A file the defaults cannot read at all (cut short before an entry ends,
// no dictionary at its top, another kind of file) is kept aside whole,
// never written over; one
// they read whole stays as it is, and nothing is said.
TEST_F(DomainFileTest, AFileTheDefaultsCannotReadIsKeptAsideWhole) {
  const struct {
    const char* name;
    std::string contents;
    bool kept;
  } cases[] = {
      {"cut short in its first entry",
       "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\">\n<dict>\n  <key>Cut</key>\n  <data>\x01", false},
      {"cut short in its declaration", "<?xml version=\"1.0\" enc", false},
      {"an array at its top", "<plist version=\"1.0\"><array><string>a</string></array></plist>", false},
      {"bytes of no form", std::string("\x00\x01\xFF\xFE bplist", 11), false},
      {"a binary list cut short", std::string("bplist00\xD1\x01\x02", 11), false},
      {"XML read whole", kXMLHead + kXMLTail, true},
      {"the old form read whole", "{ \"Other User Setting\" = \"keep me\"; Deep = " + std::string(511, '(') +
                                      std::string(511, ')') + "; }",
       true},
  };
  for (const auto& [name, contents, kept] : cases) {
    SCOPED_TRACE(name);
    ReadyDomainHolding(contents);
    if (kept) {
      EXPECT_EQ(Contents(Domain()), contents);
      EXPECT_FALSE(KeptAside()->Exists());
      EXPECT_TRUE(mLog.Lines.empty());
    } else {
      EXPECT_EQ(Contents(KeptAside()), contents);
      EXPECT_FALSE(Domain()->Exists());
      EXPECT_EQ(mLog.Lines,
                std::vector<std::string>{"Kept unreadable prefs aside at: " + KeptAside()->NativePath()});
    }
  }
}

// The defaults read a text in a CDATA section as none, and would write that
// back: such a domain is read with each section as the text it holds, and
// its copy kept aside; so is one that ends in a "<" after its dictionary,
// over which their reader asks for all memory. The plain twin, which they
// read whole, stays as it is.
TEST_F(DomainFileTest, ADomainTheDefaultsWouldReadOtherwiseIsMended) {
  const std::string twin = kXMLHead + "  <key>Kept</key>\n  <string>xkeep &lt;me&gt;y</string>\n" + kXMLTail;
  const struct {
    const char* name;
    std::string contents;
    bool mended;
  } cases[] = {
      {"CDATA sections",
       kXMLHead + "  <key><![CDATA[Kept]]></key>\n  <string>x<![CDATA[keep <me>]]>y</string>\n" + kXMLTail, true},
      {"a \"<\" after its end", twin + "<", true},
      {"the plain twin", twin, false},
  };
  for (const auto& [name, contents, mended] : cases) {
    SCOPED_TRACE(name);
    ReadyDomainHolding(contents);
    if (mended) {
      EXPECT_EQ(Contents(KeptAside()), contents);
      EXPECT_EQ(mLog.Lines, std::vector<std::string>{"Kept unreadable prefs aside at: " + KeptAside()->NativePath()});
      EXPECT_EQ(Contents(Domain()).find("CDATA"), std::string::npos);
    } else {
      EXPECT_EQ(Contents(Domain()), contents);
      EXPECT_FALSE(KeptAside()->Exists());
      EXPECT_TRUE(mLog.Lines.empty());
    }
    auto domain = CoreFoundation::CFDictionary::CreateFromPListFile(Domain());
    ASSERT_NE(domain, nullptr);
    const auto values = domain->VariantValue().ObjectValue<fw::Dictionary>();
    EXPECT_EQ(values->Lookup("Kept", "").StringValue(), "xkeep <me>y");
    EXPECT_EQ(values->Lookup("Other User Setting", "").StringValue(), "keep me");
  }
}

// Nothing in the file's place is left as it is; a fifo there (the defaults
// would wait on it for good) and a folder are moved aside, unopened.
TEST_F(DomainFileTest, AnythingButARegularFileIsMovedAside) {
  KyrSmartPreferences::ReadyDomainFiles({Domain()});
  EXPECT_FALSE(Domain()->Exists());
  EXPECT_TRUE(mLog.Lines.empty());
  ASSERT_EQ(mkfifo(Domain()->NativePath().c_str(), 0600), 0);
  KyrSmartPreferences::ReadyDomainFiles({Domain()});
  EXPECT_TRUE(std::filesystem::is_fifo(KeptAside()->NativePath()));
  EXPECT_FALSE(Domain()->Exists());
  std::filesystem::create_directory(Domain()->NativePath());
  KyrSmartPreferences::ReadyDomainFiles({Domain()});
  EXPECT_TRUE(std::filesystem::is_directory(mFolder.Path() / "app.plist.corrupt-1"));
  EXPECT_FALSE(Domain()->Exists());
  EXPECT_THROW(KyrSmartPreferences::ReadyDomainFiles({nullptr}), fw::NilObjectException);
}

// A mend replaces the file only by one atomic write: where that fails (no
// room), the file stays in its place as it was, its copy kept aside where
// one could be made, and the next start, room given back, mends it; the
// defaults read it meanwhile, slowly where a value is past 1 MB. Only one
// they would crash on (nested too deeply; more entries than their writer
// takes at the end) goes aside, its copy holding it.
TEST_F(DomainFileTest, AMendThatCannotBeWrittenLeavesTheFileInPlaceUnlessTheDefaultsWouldCrash) {
  const std::string huge = kXMLHead + "  <key>Bad</key><string>" + std::string(2 << 20, 'x') + "</string>\n" + kXMLTail;
  const struct {
    const char* name;
    std::string contents;
    bool linked, stays, copied;
  } cases[] = {
      {"a byte-order mark (mended once read)", "\xEF\xBB\xBF" + kXMLHead + kXMLTail, false, true, true},
      {"a value past 1 MB", huge, false, true, true},
      {"a value past 1 MB, through a link (no room for the copy)", huge, true, true, false},
      {"nested 100,000 deep", kXMLHead + "  <key>Bad</key>\n  " + XMLArrays(100000) + "\n" + kXMLTail, false, false,
       true},
      {"300,000 entries", DomainOfSmallEntries(300000), false, false, true},
      {"300,000 entries, through a link (no room for the copy)", DomainOfSmallEntries(300000), true, false, false},
  };
  const std::filesystem::path target = mFolder.Path() / "mine" / "settings.plist";
  for (const auto& [name, contents, linked, stays, copied] : cases) {
    SCOPED_TRACE(name);
    for (const auto& entry : std::filesystem::directory_iterator(mFolder.Path())) std::filesystem::remove_all(entry);
    mLog.Lines.clear();
    if (linked) {
      std::filesystem::create_directories(target.parent_path());
      std::ofstream(target, std::ios::binary) << contents;
      std::filesystem::create_symlink(target, Domain()->NativePath());
    } else {
      mFolder.Write("app.plist", contents);
    }
    {
      fw::testing_support::ScopedFileSizeLimit limit(16);
      KyrSmartPreferences::ReadyDomainFiles({Domain()});
    }
    EXPECT_NE(std::find(mLog.Lines.begin(), mLog.Lines.end(), "Can't save prefs at: " + Domain()->NativePath()),
              mLog.Lines.end());
    EXPECT_EQ(std::filesystem::is_symlink(Domain()->NativePath()), linked && stays);
    EXPECT_TRUE(Contents(Domain()) == (stays ? contents : "")) << "the domain is not as it was";
    if (linked) {
      EXPECT_TRUE(Contents(mFolder.Item("mine/settings.plist")) == contents);
    }
    // Where no copy could be made, a file that goes is itself the copy.
    EXPECT_EQ(KeptAside()->Exists(), copied || !stays);
    if (KeptAside()->Exists()) {
      EXPECT_TRUE(Contents(KeptAside()) == contents);
    }
    KyrSmartPreferences::ReadyDomainFiles({Domain()});
    EXPECT_EQ(Domain()->Exists(), stays);
    if (!stays) continue;
    auto domain = CoreFoundation::CFDictionary::CreateFromPListFile(Domain());
    ASSERT_NE(domain, nullptr);
    EXPECT_EQ(domain->VariantValue().ObjectValue<fw::Dictionary>()->Lookup("Other User Setting", "").StringValue(),
              "keep me");
    EXPECT_EQ(Contents(Domain()).find("\xEF\xBB\xBF"), std::string::npos);
    EXPECT_EQ(Contents(Domain()).find("xxxx"), std::string::npos);
  }
}

// A domain mended beside the copies of earlier mends (or the empty one a
// mend killed while it copied left): the copy goes under the first free
// name and holds the bytes the mend replaces, the earlier ones stay as they
// were. A domain that is a link to the user's own file elsewhere is copied
// byte for byte (a second name of the link would lead to the mended file),
// and the link stays, leading to the mended file.
TEST_F(DomainFileTest, EachMendKeepsItsCopyUnderTheFirstFreeName) {
  const std::string contents = kXMLHead + "  <key>Bad</key>\n  <string>\xFF\xFE\xC3\x28</string>\n" + kXMLTail;
  const std::filesystem::path mine = mFolder.Path() / "mine", target = mine / "settings.plist";
  const std::vector<std::pair<std::string, std::string>> none, earlier = {{"app.plist.corrupt", "an earlier mend's"}},
                                                               killed = {{"app.plist.corrupt", ""}},
                                                               two = {{"app.plist.corrupt", "first"},
                                                                      {"app.plist.corrupt-1", "second"}};
  const struct {
    const char* name;
    bool linked;
    std::vector<std::pair<std::string, std::string>> before;
    std::string copy;
  } cases[] = {
      {"a file, the first mend", false, none, "app.plist.corrupt"},
      {"a file beside an earlier copy", false, earlier, "app.plist.corrupt-1"},
      {"a link, the first mend", true, none, "app.plist.corrupt"},
      {"a link beside an earlier copy", true, earlier, "app.plist.corrupt-1"},
      {"a link beside the empty copy of a killed mend", true, killed, "app.plist.corrupt-1"},
      {"a link beside two earlier copies", true, two, "app.plist.corrupt-2"},
  };
  for (const auto& [name, linked, before, copy] : cases) {
    SCOPED_TRACE(name);
    for (const auto& entry : std::filesystem::directory_iterator(mFolder.Path())) std::filesystem::remove_all(entry);
    mLog.Lines.clear();
    if (linked) {
      std::filesystem::create_directory(mine);
      std::ofstream(target, std::ios::binary) << contents;
      std::filesystem::create_symlink(target, Domain()->NativePath());
    } else {
      mFolder.Write("app.plist", contents);
    }
    for (const auto& [file, bytes] : before) mFolder.Write(file, bytes);
    KyrSmartPreferences::ReadyDomainFiles({Domain()});
    EXPECT_FALSE(std::filesystem::is_symlink(mFolder.Path() / copy));
    EXPECT_EQ(Contents(mFolder.Item(copy)), contents);
    for (const auto& [file, bytes] : before) EXPECT_EQ(Contents(mFolder.Item(file)), bytes) << file;
    EXPECT_EQ(mLog.Lines.front(), "Kept unreadable prefs aside at: " + mFolder.Item(copy)->NativePath());
    ASSERT_EQ(std::filesystem::is_symlink(Domain()->NativePath()), linked);
    if (linked) {
      EXPECT_EQ(std::filesystem::read_symlink(Domain()->NativePath()), target);
      EXPECT_EQ(std::distance(std::filesystem::directory_iterator(mine), {}), 1);
    }
    auto domain = CoreFoundation::CFDictionary::CreateFromPListFile(Domain());
    ASSERT_NE(domain, nullptr);
    EXPECT_EQ(domain->VariantValue().ObjectValue<fw::Dictionary>()->Lookup("Other User Setting", "").StringValue(),
              "keep me");
    EXPECT_FALSE(domain->VariantValue().ObjectValue<fw::Dictionary>()->HasKey("Bad"));
  }
}

// A temporary file a mend left (its run killed before the rename) goes at
// the next start: only one of its own naming, a regular file, whose run has
// ended; nothing else beside the domain.
TEST_F(DomainFileTest, ATemporaryFileAnEndedMendLeftGoes) {
  const pid_t child = fork();
  if (child == 0) _exit(0);
  ASSERT_GT(child, 0);
  ASSERT_EQ(waitpid(child, nullptr, 0), child);
  const std::string ended = std::to_string(child), running = std::to_string(getppid());
  mFolder.Write("app.plist", kXMLHead + kXMLTail);
  const std::string left = ".app.plist." + ended + "-3.tmp";
  mFolder.Write(left, "half");
  const std::vector<std::string> others = {".app.plist." + running + "-0.tmp", ".app.plist." + ended + "-0.tmp.x",
                                           ".app.plist." + ended + ".tmp",      ".other.plist." + ended + "-0.tmp",
                                           ".app.plist.x-0.tmp"};
  for (const std::string& name : others) mFolder.Write(name, "not ours");
  std::filesystem::create_symlink(mFolder.Path() / "app.plist", mFolder.Path() / (".app.plist." + ended + "-1.tmp"));
  KyrSmartPreferences::ReadyDomainFiles({Domain()});
  EXPECT_FALSE(std::filesystem::exists(mFolder.Path() / left));
  for (const std::string& name : others) EXPECT_EQ(Contents(mFolder.Item(name)), "not ours") << name;
  EXPECT_TRUE(std::filesystem::is_symlink(mFolder.Path() / (".app.plist." + ended + "-1.tmp")));
  EXPECT_EQ(Contents(Domain()), kXMLHead + kXMLTail);
}

// A domain GNUstep's writer would descend into for good (one that holds
// itself, reaches itself through a key, or nests 100,000 deep) is refused,
// and the file stays; an ordinary one is written.
TEST_F(DomainFileTest, ADomainThatHoldsItselfIsNotWritten) {
  using namespace CoreFoundation;
  mFolder.Write("app.plist", kXMLHead + kXMLTail);
  auto self = fw::New<CFMutableDictionary>();
  self->SetValue(fw::New<CFString>("self"), self);
  auto throughKey = fw::New<CFMutableDictionary>();
  auto inner = fw::New<CFMutableDictionary>();
  throughKey->SetValue(fw::New<CFString>("inner"), inner);
  inner->SetValue(fw::New<CFString>("outer"), throughKey);
  auto deep = fw::New<CFMutableArray>(int64_t(1));
  for (int level = 0; level < 100000; ++level) {
    auto outer = fw::New<CFMutableArray>(int64_t(1));
    outer->Append(deep);
    deep = outer;
  }
  auto holdingDeep = fw::New<CFMutableDictionary>();
  holdingDeep->SetValue(fw::New<CFString>("deep"), deep);
  for (const auto& domain : {self, throughKey, holdingDeep}) {
    EXPECT_FALSE(CFPreferences::WriteDomainFile(domain, Domain()->NativePath()));
    EXPECT_EQ(Contents(Domain()), kXMLHead + kXMLTail);
  }
  self->SetValue(fw::New<CFString>("self"), fw::New<CFString>("plain"));
  EXPECT_TRUE(CFPreferences::WriteDomainFile(self, Domain()->NativePath()));
  EXPECT_NE(Contents(Domain()).find("plain"), std::string::npos);
  inner->SetValue(fw::New<CFString>("outer"), fw::New<CFString>("x")); // no cycle left to leak
}

TEST_F(PreferencesFileTest, AppSupportFolder) {
  EXPECT_THROW(KyrSmartPreferences::AppSupportFolder("", false), fw::RuntimeException);
  EXPECT_THROW(KyrSmartPreferences("", true), fw::RuntimeException);

  auto missing = KyrSmartPreferences::AppSupportFolder("LoreTest", false);
  ASSERT_NE(missing, nullptr);
  EXPECT_FALSE(missing->Exists());
  EXPECT_TRUE(KyrSmartPreferences::AppSupportFolder("LoreTest", true)->IsFolder());

  mDataHome.Item("Taken")->WriteAllText("not a folder");
  EXPECT_EQ(KyrSmartPreferences::AppSupportFolder("Taken", true), nullptr);
  EXPECT_EQ(mLog.Lines.back(), "App data folder not a dir at: " + mDataHome.Item("Taken")->NativePath());

  setenv("XDG_DATA_HOME", mDataHome.Item("Taken")->NativePath().c_str(), 1); // a file as the base
  EXPECT_EQ(KyrSmartPreferences::AppSupportFolder("LoreTest", true), nullptr);
  EXPECT_EQ(mLog.Lines.back(), "Can't create App data folder at: " + (mDataHome.Path() / "Taken" / "LoreTest").string());

  setenv("XDG_DATA_HOME", (mDataHome.Path() / "nowhere").c_str(), 1);
  EXPECT_EQ(KyrSmartPreferences::AppSupportFolder("LoreTest", true), nullptr);
  EXPECT_EQ(mLog.Lines.back(), "Can't locate app data folder");
}

} // namespace
