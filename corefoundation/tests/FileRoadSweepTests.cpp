// Every CoreFoundation member that names, opens or writes a file, and the C
// functions beneath them, over the places a caller may mislead them with:
// each row answers the member's failure, no row blocks, and none writes
// over the decoy or beside the folder.
#include <gtest/gtest.h>

#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "bridge/testing/IsolatedDefaults.h"
#include "bridge/testing/PooledTest.h"
#include "bridge/testing/Sweep.h"
#include "corefoundation/CFBundle.h"
#include "corefoundation/CFData.h"
#include "corefoundation/CFDictionary.h"
#include "corefoundation/CFPreferences.h"
#include "corefoundation/CFPropertyList.h"
#include "corefoundation/CFStream.h"
#include "corefoundation/CFString.h"
#include "corefoundation/CFStringRef.h"
#include "corefoundation/CFURL.h"
#include "framework/Exceptions.h"
#include "framework/FolderItem.h"
#include "native/corefoundation/CoreFoundation.h"

namespace CoreFoundation {
namespace {

using Cocoa::Sweep::Expect;
namespace Sweep = Cocoa::Sweep;

class FileRoadSweepTest : public Cocoa::PooledTest {
protected:
  Sweep::Places places;
};

// The text of the URL as it was written; the raw NUL stays in it.
fw::Ref<CFURL> URL(const std::string& text) { return fw::New<CFURL>(text); }
fw::Ref<CFURL> URL(const Sweep::URLText& url) {
  return fw::New<CFURL>(url.base.empty() ? nullptr : URL(url.base), url.text);
}

// The places a URL names a file of: a file URL of this host without %00, %2F or a raw NUL.
bool NamesAFile(const std::string& text) {
  return text.starts_with("file://") && text.find('\0') == std::string::npos && text.find("%00") == std::string::npos &&
         text.find("%2F") == std::string::npos;
}

// Whether the path names the file or folder at `expected`.
bool Names(const std::string& path, const std::string& expected) {
  std::error_code error;
  return std::filesystem::equivalent(path, expected, error);
}

// A bundle in the folder, whose Info names its executable and identifier.
std::string BundleIn(const std::string& folder, const std::string& name, const std::string& executable) {
  const std::string bundle = folder + "/" + name + ".bundle";
  std::filesystem::create_directories(bundle + "/Resources");
  std::ofstream(bundle + "/Resources/Info-gnustep.plist")
      << "{ NSExecutable = \"" << executable << "\"; CFBundleIdentifier = \"lorewright." << name << "\"; }";
  return bundle;
}
std::string BundleNaming(const Sweep::Places& places, const std::string& name, const std::string& executable) {
  return BundleIn(places.Root(), name, executable);
}

TEST_F(FileRoadSweepTest, URLsAndBundles) {
  BundleIn(places.Ordinary(""), "Ordinary", "Code");
  BundleIn(places.Ordinary("Plug-ins"), "Plugged", "Code");
  Sweep::Table table;
  table.FileURLs("CFURL::Item", places, Expect::AnswersDefault,
                 [](const std::string& text) { EXPECT_EQ(URL(text)->Item() != nullptr, NamesAFile(text)); });
  table.OrdinaryURLs("CFURL::Item", places, "Ordinary.bundle", [&](const Sweep::URLText& url) {
    const auto item = URL(url)->Item();
    ASSERT_TRUE(item);
    EXPECT_TRUE(Names(item->NativePath(), places.Ordinary("Ordinary.bundle"))) << item->NativePath();
  });
  // Every folder is a bundle to GNUstep; nothing else is.
  table.FileURLs("CFBundle::NewCFBundleFromURL", places, Expect::AnswersDefault, [&](const std::string& text) {
    EXPECT_EQ(CFBundle::NewCFBundleFromURL(URL(text)) != nullptr, text == "file://" + places.Folder() + "/");
  });
  table.OrdinaryURLs("CFBundle::NewCFBundleFromURL", places, "Ordinary.bundle", [](const Sweep::URLText& url) {
    const auto bundle = CFBundle::NewCFBundleFromURL(URL(url));
    ASSERT_TRUE(bundle);
    EXPECT_EQ(bundle->Identifier(), "lorewright.Ordinary");
  });
  table.FileURLs("CFBundle::NewCFBundlesFromFolder", places, Expect::AnswersDefault,
                 [](const std::string& text) { EXPECT_EQ(CFBundle::NewCFBundlesFromFolder(URL(text))->Count(), 0); });
  table.OrdinaryURLs("CFBundle::NewCFBundlesFromFolder", places, "Plug-ins", [](const Sweep::URLText& url) {
    EXPECT_EQ(CFBundle::NewCFBundlesFromFolder(URL(url))->Count(), 1);
  });
  table.Run();
}

// The path a URL gives is the file the road finds: none at another host,
// and none for a name holding an escaped slash, which no file's name holds
// (decoded, its steps would lead beside the folder).
TEST_F(FileRoadSweepTest, AURLsPathIsTheFileTheRoadFinds) {
  std::ofstream(places.Ordinary("notes.txt")) << "notes";
  const auto copiedPath = [](const fw::Ref<CFURL>& url) {
    const auto* native = static_cast<::CFURLRef>(url->Handle().ref);
    return CFStringRef::Adopt(native ? CFURLCopyFileSystemPath(native, kCFURLPOSIXPathStyle) : nullptr).Text();
  };
  Sweep::Table table;
  table.FileURLs("CFURL::Path", places, Expect::AnswersDefault, [&](const std::string& text) {
    const auto url = URL(text);
    EXPECT_EQ(url->Path(true).empty(), !NamesAFile(text));
    EXPECT_EQ(copiedPath(url), url->Path(true));
  });
  table.Each<std::string>("CFURL::Path", Expect::AnswersDefault,
                          {{"another host", "file://elsewhere" + places.Decoy()},
                           {"%2f", "file://" + places.Root() + "/folder%2f..%2fa"}},
                          [&](const std::string& text) {
                            EXPECT_EQ(URL(text)->Path(true), "");
                            EXPECT_EQ(copiedPath(URL(text)), "");
                          });
  table.OrdinaryURLs("CFURL::Path", places, "notes.txt", [&](const Sweep::URLText& url) {
    EXPECT_TRUE(Names(URL(url)->Path(true), places.Ordinary("notes.txt"))) << URL(url)->Path(true);
    EXPECT_EQ(copiedPath(URL(url)), URL(url)->Path(true));
  });
  table.Run();
}

// The file streams open through the road: never a device, even through a
// link (reading /dev/zero would never end), nor a fifo.
TEST_F(FileRoadSweepTest, AFileStreamOpensOnlyAFileTheRoadFinds) {
  std::ofstream(places.Ordinary("notes.txt")) << "notes";
  std::filesystem::create_symlink("/dev/zero", places.Root() + "/zero");
  const auto readAll = [](CFReadStream& stream) {
    std::string all, chunk;
    while (stream.Read(64, chunk) && !chunk.empty() && all.size() < 1024) all += chunk;
    return all;
  };
  Sweep::Table table;
  table.FileURLs("CFReadStream(URL)", places, Expect::AnswersDefault, [&](const std::string& text) {
    CFReadStream stream(URL(text));
    EXPECT_EQ(stream.Open(), text == "file://" + places.Folder() + "/");
    EXPECT_EQ(readAll(stream), "");
  });
  table.Each<std::string>("CFReadStream(URL)", Expect::AnswersDefault,
                          {{"device", "file:///dev/zero"}, {"device through a link", "file://" + places.Root() + "/zero"}},
                          [&](const std::string& text) {
                            CFReadStream stream(URL(text));
                            EXPECT_FALSE(stream.Open());
                            EXPECT_EQ(readAll(stream), "");
                          });
  table.OrdinaryURLs("CFReadStream(URL)", places, "notes.txt", [&](const Sweep::URLText& url) {
    CFReadStream stream(URL(url));
    ASSERT_TRUE(stream.Open());
    EXPECT_EQ(readAll(stream), "notes");
  });
  table.Each<std::string>("CFWriteStream(URL)", Expect::AnswersDefault,
                          {{"fifo", "file://" + places.Fifo()}, {"device", "file:///dev/null"},
                           {"%2F", "file://" + places.Root() + "/folder%2F..%2F..%2Fescaped"}},
                          [](const std::string& text) {
                            CFWriteStream stream(URL(text), false);
                            EXPECT_FALSE(stream.Open());
                            EXPECT_EQ(stream.Write("x"), -1);
                          });
  table.OrdinaryURLs("CFWriteStream(URL)", places, "written.txt", [&](const Sweep::URLText& url) {
    {
      CFWriteStream stream(URL(url), false);
      ASSERT_TRUE(stream.Open());
      EXPECT_EQ(stream.Write("hello"), 5);
    }
    EXPECT_EQ(places.OrdinaryBytes("written.txt"), "hello");
  });
  table.Run();
}

// A bookmark names the file by path: the one the caller's path names.
TEST_F(FileRoadSweepTest, ABookmarkNamesTheFileTheCallerNamed) {
  std::ofstream(places.Ordinary("notes.txt")) << "notes";
  std::filesystem::create_symlink("notes.txt", places.Ordinary("alias"));
  const auto resolved = [](const fw::Ref<CFData>& bookmark) {
    bool stale = false;
    const auto url = bookmark ? CFURL::CreateByResolvingBookmarkData(bookmark, stale, 0, {}, nullptr) : nullptr;
    return url ? url->Path(true) : "";
  };
  Sweep::Table table;
  table.OrdinaryItems("CFURL::CreateBookmarkData", places, "notes.txt", [&](const fw::Ref<fw::FolderItem>& file) {
    EXPECT_TRUE(Names(resolved(CFURL::CreateBookmarkData(file, 0, {}, nullptr)), places.Ordinary("notes.txt")));
  });
  table.OrdinaryItems("CFURL::CreateBookmarkDataFromFile", places, "alias", [&](const fw::Ref<fw::FolderItem>& file) {
    EXPECT_TRUE(Names(resolved(CFURL::CreateBookmarkDataFromFile(file)), places.Ordinary("notes.txt")));
  });
  table.Run();
}

// Loading opens the executable: a fifo with no writer would hold it for good.
TEST_F(FileRoadSweepTest, ABundlesExecutableIsARegularFileInsideIt) {
  const std::string fifo = BundleNaming(places, "Fifo", "Code");
  ASSERT_EQ(mkfifo((fifo + "/Code").c_str(), 0600), 0);
  const std::string outside = BundleNaming(places, "Outside", "../Code");
  std::filesystem::copy_file(LOREKIT_EXECUTABLE, places.Root() + "/Code");
  Sweep::Table table;
  table.Each<std::string>("CFBundle::ExecutableFile", Expect::AnswersDefault, {{"fifo", fifo}, {"..", outside}},
                          [](const std::string& folder) {
                            auto bundle = CFBundle::NewCFBundleFromURL(CFURL::CreateFromPOSIXPath(folder, true));
                            ASSERT_TRUE(bundle);
                            EXPECT_EQ(bundle->ExecutableFile(), nullptr);
                          });
  table.Each<std::string>("CFBundle::Load", Expect::Raises, {{"fifo", fifo}, {"..", outside}},
                          [](const std::string& folder) {
                            CFBundle::NewCFBundleFromURL(CFURL::CreateFromPOSIXPath(folder, true))->Load();
                          });
  table.Run();
}

// The path GNUstep would answer is the part before the NUL: "/tmp/a". The
// system's URL keeps the whole text and names no file; the wrapper makes no
// URL of such a text at all.
TEST_F(FileRoadSweepTest, AURLWrittenWithARawNulHasNoPath) {
  const std::string text("file:///tmp/a\0/../../etc/passwd", 31);
  CFStringRef native(text);
  ::CFURLRef url = CFURLCreateWithString(nullptr, static_cast<::CFStringRef>(native.Get()), nullptr);
  ASSERT_NE(url, nullptr);
  EXPECT_EQ(CFStringGetLength(CFURLGetString(url)), 31);
  EXPECT_EQ(CFURLCopyFileSystemPath(url, kCFURLPOSIXPathStyle), nullptr);
  uint8_t buffer[64];
  EXPECT_FALSE(CFURLGetFileSystemRepresentation(url, true, buffer, sizeof buffer));
  CFRelease(url);
  EXPECT_FALSE(*URL(text));
}

TEST_F(FileRoadSweepTest, PropertyListFiles) {
  auto dictionary = fw::New<CFDictionary>(std::vector<fw::Ref<CFType>>{fw::New<CFString>("key")},
                                          std::vector<fw::Ref<CFType>>{fw::New<CFString>("value")});
  Sweep::Table table;
  // The framework's reader opens without blocking and reads only a regular file.
  table.Items("CFType::CreateFromPListFile", places, Expect::Raises,
              [](const fw::Ref<fw::FolderItem>& file) { CFType::CreateFromPListFile(file, 0); });
  table.Items("CFType::WriteToFile", places, Expect::AnswersDefault, [&](const fw::Ref<fw::FolderItem>& file) {
    EXPECT_EQ(dictionary->WriteToFile(file, true), file->NativePath() == places.Missing());
  });
  std::ofstream(places.Ordinary("list.plist")) << "<?xml version=\"1.0\"?><plist><string>listed</string></plist>";
  table.OrdinaryItems("CFType::CreateFromPListFile", places, "list.plist", [](const fw::Ref<fw::FolderItem>& file) {
    const auto list = CFType::CreateFromPListFile(file, 0);
    ASSERT_TRUE(list);
    EXPECT_EQ(list->VariantValue().StringValue(), "listed");
  });
  table.OrdinaryItems("CFType::WriteToFile", places, "written.plist", [&](const fw::Ref<fw::FolderItem>& file) {
    EXPECT_TRUE(dictionary->WriteToFile(file, true));
    EXPECT_NE(places.OrdinaryBytes("written.plist").find("<string>value</string>"), std::string::npos);
  });
  // A link at the path is followed: what it leads to is replaced.
  const auto writeAt = [&](const std::string& path) {
    return dictionary->WriteToFile(fw::FolderItem::FromNativePath(path), true);
  };
  std::ofstream(places.Ordinary("linked-to.plist")) << "old";
  table.DeadEndLinks("CFType::WriteToFile", places, Sweep::Link::Followed, writeAt)
      .OrdinaryLink("CFType::WriteToFile", places, "linked-to.plist", Sweep::Link::Followed, "<string>value</string>",
                    writeAt);
  table.Run();
  struct stat status {};
  ASSERT_EQ(stat(places.Fifo().c_str(), &status), 0);
  EXPECT_TRUE(S_ISFIFO(status.st_mode)) << "the fifo was replaced";
}

// A file and a fifo take turns at one path: the framework's reader opens
// once without waiting, and the write is renamed over whatever lies there.
TEST_F(FileRoadSweepTest, AFifoTakingTheFilesPlaceNeverHoldsAPropertyListFile) {
  const std::string xml = "<?xml version=\"1.0\"?><plist version=\"1.0\"><string>value</string></plist>";
  auto text = fw::New<CFString>("written");
  Sweep::Table table;
  table.SwappedReads("CFType::CreateFromPListFile", places, "list.plist", xml, "value",
                     [](const std::string& path) -> std::optional<std::string> {
                       try {
                         auto list = CFType::CreateFromPListFile(fw::FolderItem::FromNativePath(path), 0);
                         auto string = std::dynamic_pointer_cast<CFString>(list);
                         return string ? std::optional(string->StringValue()) : std::nullopt;
                       } catch (const fw::RuntimeException&) {
                         return std::nullopt;
                       }
                     });
  table.Swapped("CFType::WriteToFile", places, "list.plist", xml, [&](const std::string& path, bool standing) {
    const bool written = text->WriteToFile(fw::FolderItem::FromNativePath(path), true);
    if (standing) { EXPECT_TRUE(written); }
  });
  table.Run();
}

// GNUstep's reader takes an integer past 64 bits for the nearest end and
// stops at the first character that is no digit.
TEST_F(FileRoadSweepTest, AnIntegerPast64BitsOrWithOtherCharactersIsMalformed) {
  auto plist = [](const std::string& integer) {
    return "<?xml version=\"1.0\"?><plist version=\"1.0\"><array><integer>" + integer + "</integer></array></plist>";
  };
  for (const char* integer : {"18446744073709551616", "9223372036854775808", "-9223372036854775809", "12abc", "",
                              "0x10", "1e3", "+", "- 1"}) {
    std::string error;
    EXPECT_EQ(NewCFPropertyList(plist(integer), 0, error), nullptr) << integer;
    EXPECT_FALSE(error.empty()) << integer;
  }
  for (const char* integer : {"9223372036854775807", "-9223372036854775808", " 12\n", "+5", "-0"}) {
    std::string error;
    EXPECT_NE(NewCFPropertyList(plist(integer), 0, error), nullptr) << integer << ": " << error;
  }
  std::string error;
  EXPECT_EQ(NewCFPropertyList("<?xml version=\"1.0\"?><plist><integer/></plist>", 0, error), nullptr);
  EXPECT_NE(NewCFPropertyList("<?xml version=\"1.0\"?><plist><array><!-- <integer>x</integer> --><string><![CDATA["
                              "<integer>y</integer>]]></string></array></plist>",
                              0, error),
            nullptr)
      << error;
  EXPECT_NE(NewCFPropertyList("(\"<integer>12abc</integer>\")", 0, error), nullptr) << error;
}

// A run loop is written as its description, which reads back as nothing.
TEST_F(FileRoadSweepTest, WhatIsNoPropertyListIsNotWritten) {
  uint8_t buffer[4096];
  CFWriteStreamRef stream = CFWriteStreamCreateWithBuffer(nullptr, buffer, sizeof buffer);
  ASSERT_TRUE(CFWriteStreamOpen(stream));
  CFErrorRef error = nullptr;
  EXPECT_EQ(CFPropertyListWrite(CFRunLoopGetCurrent(), stream, kCFPropertyListXMLFormat_v1_0, 0, &error), 0);
  EXPECT_NE(error, nullptr);
  if (error) CFRelease(error);
  ::CFStringRef reason = nullptr;
  EXPECT_EQ(CFPropertyListWriteToStream(CFRunLoopGetCurrent(), stream, kCFPropertyListBinaryFormat_v1_0, &reason), 0);
  EXPECT_NE(reason, nullptr);
  if (reason) CFRelease(reason);
  CFWriteStreamClose(stream);
  CFRelease(stream);
  EXPECT_FALSE(CFPropertyListIsValid(CFRunLoopGetCurrent(), kCFPropertyListXMLFormat_v1_0));
  EXPECT_TRUE(CFPropertyListIsValid(fw::New<CFString>("text")->Reference(), kCFPropertyListXMLFormat_v1_0));
}

class PreferencesDomainTest : public FileRoadSweepTest {
protected:
  void SetUp() override {
    FileRoadSweepTest::SetUp();
    mDefaults = Cocoa::IsolatedDefaultsFolder();
    if (mDefaults.empty()) GTEST_SKIP() << Cocoa::kNotIsolated;
  }
  static ::CFStringRef Text(const char* text) { return CFStringCreateWithCString(nullptr, text, kCFStringEncodingUTF8); }
  std::string mDefaults;
};

// The domain is kept in a file of its name in the defaults folder.
TEST_F(PreferencesDomainTest, AnApplicationIdThatIsNotOneNameNamesNoDomain) {
  const std::filesystem::path outside = std::filesystem::path(mDefaults).parent_path().parent_path() / "escape.plist";
  ::CFStringRef key = Text("Key"), value = Text("value");
  for (const char* application : {"../../escape", "sub/domain", "..", ""}) {
    ::CFStringRef id = Text(application);
    CFPreferencesSetAppValue(key, value, id);
    EXPECT_EQ(CFPreferencesCopyAppValue(key, id), nullptr) << application;
    EXPECT_FALSE(CFPreferencesAppSynchronize(id)) << application;
    CFRelease(id);
  }
  EXPECT_FALSE(std::filesystem::exists(outside));
  CFRelease(key);
  CFRelease(value);
}

// The application's own settings go to GNUstep's defaults folder as its
// configuration names it, here through "..": run in a process of its own
// (below) whose configuration names it so, the synchronize writes the
// domain, answers true and leaves nothing pending.
TEST_F(PreferencesDomainTest, TheDomainIsWrittenToADefaultsFolderNamedThroughDotDot) {
  std::filesystem::create_directory(places.Root() + "/defaults");
  const std::string configuration = places.Root() + "/GNUstep.conf";
  {
    std::ifstream ours(std::getenv("GNUSTEP_CONFIG_FILE"));
    std::ofstream theirs(configuration);
    for (std::string line; std::getline(ours, line);)
      if (!line.starts_with("GNUSTEP_USER_DEFAULTS_DIR=")) theirs << line << '\n';
    theirs << "GNUSTEP_USER_DEFAULTS_DIR=" << places.Folder() << "/../defaults\n";
  }
  const std::string variables[] = {"GNUSTEP_CONFIG_FILE=" + configuration, "LOREWRIGHT_DEFAULTS_THROUGH_DOTDOT=1"};
  std::vector<char*> environment;
  for (const std::string& variable : variables) environment.push_back(const_cast<char*>(variable.c_str()));
  for (char** entry = environ; *entry; ++entry)
    if (!std::string_view(*entry).starts_with("GNUSTEP_CONFIG_FILE=")) environment.push_back(*entry);
  environment.push_back(nullptr);
  // Started by its own name, which names the domain.
  std::string self = std::filesystem::read_symlink("/proc/self/exe"), filter = "--gtest_filter=PreferencesThroughDotDot.*";
  char* arguments[] = {self.data(), filter.data(), nullptr};
  pid_t child = 0;
  ASSERT_EQ(posix_spawn(&child, self.c_str(), nullptr, nullptr, arguments, environment.data()), 0);
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
  std::ifstream domain(places.Root() + "/defaults/" + program_invocation_short_name + ".plist");
  EXPECT_NE(std::string(std::istreambuf_iterator<char>(domain), {}).find("through dot-dot"), std::string::npos);
}

// The process of the test above; it does nothing on its own.
class PreferencesThroughDotDot : public Cocoa::PooledTest {};
TEST_F(PreferencesThroughDotDot, SyncWritesTheDomain) {
  if (!std::getenv("LOREWRIGHT_DEFAULTS_THROUGH_DOTDOT"))
    GTEST_SKIP() << "run by PreferencesDomainTest.TheDomainIsWrittenToADefaultsFolderNamedThroughDotDot";
  CFPreferences::SetValue("FileRoadThroughDotDot", fw::New<CFString>("through dot-dot"));
  ASSERT_TRUE(CFPreferences::Dirty());
  EXPECT_TRUE(CFPreferences::Sync());
  EXPECT_FALSE(CFPreferences::Dirty());
}

// Its description, a process address, would be written and read back as text.
TEST_F(PreferencesDomainTest, WhatIsNoPropertyListIsNotStored) {
  ::CFStringRef key = Text("FileRoadRunLoop"), application = Text("kCFPreferencesCurrentApplication");
  CFPreferencesSetAppValue(key, CFRunLoopGetCurrent(), application);
  EXPECT_EQ(CFPreferencesCopyAppValue(key, application), nullptr);
  CFRelease(key);
  CFRelease(application);
}

} // namespace
} // namespace CoreFoundation
