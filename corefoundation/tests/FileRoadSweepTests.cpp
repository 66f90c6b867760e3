// Every CoreFoundation member that names, opens or writes a file, and the C
// functions beneath them, over the places a caller may mislead them with:
// each row answers the member's failure, no row blocks, and none writes
// over the decoy or beside the folder.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <string>

#include "bridge/testing/IsolatedDefaults.h"
#include "bridge/testing/PooledTest.h"
#include "bridge/testing/Sweep.h"
#include "corefoundation/CFBundle.h"
#include "corefoundation/CFDictionary.h"
#include "corefoundation/CFPropertyList.h"
#include "corefoundation/CFString.h"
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

// The places a URL names a file of: a file URL of this host without %00, a raw NUL or "..".
bool NamesAFile(const std::string& text) {
  return text.starts_with("file://") && text.find('\0') == std::string::npos && text.find("%00") == std::string::npos &&
         text.find("/../") == std::string::npos;
}

TEST_F(FileRoadSweepTest, URLsAndBundles) {
  Sweep::Table table;
  table.FileURLs("CFURL::Item", places, Expect::AnswersDefault,
                 [](const std::string& text) { EXPECT_EQ(URL(text)->Item() != nullptr, NamesAFile(text)); });
  // Every folder is a bundle to GNUstep; nothing else is.
  table.FileURLs("CFBundle::NewCFBundleFromURL", places, Expect::AnswersDefault, [&](const std::string& text) {
    EXPECT_EQ(CFBundle::NewCFBundleFromURL(URL(text)) != nullptr, text == "file://" + places.Folder() + "/");
  });
  table.FileURLs("CFBundle::NewCFBundlesFromFolder", places, Expect::AnswersDefault,
                 [](const std::string& text) { EXPECT_EQ(CFBundle::NewCFBundlesFromFolder(URL(text))->Count(), 0); });
  table.Run();
}

// A bundle of the places whose Info names its executable.
std::string BundleNaming(const Sweep::Places& places, const std::string& name, const std::string& executable) {
  const std::string bundle = places.Root() + "/" + name + ".bundle";
  std::filesystem::create_directories(bundle + "/Resources");
  std::ofstream(bundle + "/Resources/Info-gnustep.plist") << "{ NSExecutable = \"" << executable << "\"; }";
  return bundle;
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
    if (standing) EXPECT_TRUE(written);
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
