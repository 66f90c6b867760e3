// Every AppKit member that names, opens or writes a file, over the places a
// caller may mislead it with: each row answers the member's failure at once
// (a fifo with no peer never holds it), none reads the file before a NUL or
// %00, and none writes over the decoy or beside the folder.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "appkit/AppKitWrappers.h"
#include "appkit/NSAttributedString.h"
#include "appkit/NSEvent.h"
#include "appkit/NSBitmapImageRep.h"
#include "appkit/NSBundle.h"
#include "appkit/NSFileWrapper.h"
#include "appkit/NSImage.h"
#include "appkit/NSImageRep.h"
#include "appkit/NSPasteboard.h"
#include "appkit/NSText.h"
#include "appkit/NSView.h"
#include "appkit/NSWindow.h"
#include "appkit/tests/ImageTestSupport.h"
#include "appkit/tests/TextTesting.h"
#include "bridge/services/NSError.h"
#include "bridge/testing/PooledTest.h"
#include "bridge/testing/Sweep.h"
#include "corefoundation/CFError.h"
#include "foundation/NSData.h"
#include "foundation/NSDictionary.h"
#include "foundation/NSNumber.h"
#include "foundation/NSString.h"
#include "foundation/NSURL.h"
#include "framework/Exceptions.h"
#include "framework/FolderItem.h"
#include "framework/tests/FileSizeLimit.h"
#include "gui/Picture.h"

namespace Cocoa {
namespace {

using Sweep::Expect;
using Item = fw::Ref<fw::FolderItem>;

// Runs AppKit's file and URL members over a set of misleading places, then over ordinary files as
// a control, so that a member which refuses everything fails too. Each test fills a Sweep::Table
// with rows and ends with Run; the files its rows read have to be laid before that, and whatever
// the lambdas capture by reference has to live until then. Small helpers turn paths into file
// items and URLs, while Told and HeldIn turn what was read or written into text that can be
// compared. Output arguments such as error and attributes are often shared between rows, so a row
// that checks one clears it first or uses its own.
class AppKitFileRoadTest : public PooledTest {
protected:
  void SetUp() override {
    PooledTest::SetUp();
    RegisterAppKitWrappers();
  }
  // The folder is the one place in the sweep that is a proper answer for some members. Rows
  // compare their result with this instead of expecting plain failure, so a single lambda covers
  // both kinds of place. The match is on the exact spelling of the path.
  bool IsFolder(const std::string& path) const { return path == places.Folder(); }
  // The folder's URL is expected with its closing slash; the same URL without one does not match
  // here.
  bool IsFolderURL(const std::string& url) const { return url == "file://" + places.Folder() + "/"; }

  // gtest makes a new fixture for each test, so each one starts with its own places and cannot
  // find files laid by another.
  Sweep::Places places;
};

fw::Ref<NSURL> URL(const std::string& text) { return fw::New<NSURL>(text); }
// A text with a base is relative and is resolved against it. An empty base means that the text
// stands alone.
fw::Ref<NSURL> URL(const Sweep::URLText& url) {
  return url.base.empty() ? URL(url.text) : fw::New<NSURL>(url.text, URL(url.base));
}

// Whether the path names the ordinary file or folder `name` of the places.
bool NamesOrdinary(const Sweep::Places& places, const std::string& path, const std::string& name) {
  // Compares the files themselves and not the spelling, so a path with ".." or through a link
  // still counts. With the error code passed in, a path that does not exist answers false instead
  // of throwing.
  std::error_code error;
  return std::filesystem::equivalent(path, places.Ordinary(name), error);
}

// An ordinary bundle, its identifier in its Info.
void MakeOrdinaryBundle(const Sweep::Places& places) {
  std::filesystem::create_directories(places.Ordinary("Ordinary.bundle/Resources"));
  // The identifier is what the rows read back: it shows that this bundle was opened, and not
  // merely that some folder was accepted.
  std::ofstream(places.Ordinary("Ordinary.bundle/Resources/Info-gnustep.plist"))
      << "{ CFBundleIdentifier = \"lorewright.ordinary\"; }";
}
// No bundle gives an empty text, so a failed load shows up as a mismatch with the expected
// identifier and not as a crash.
std::string IdentifierOf(const fw::Ref<NSBundle>& bundle) { return bundle ? bundle->BundleIdentifier() : ""; }

// Texts and URLs whose part before a NUL or %00 names the folder of the places.
std::vector<Sweep::Case<std::string>> FolderBeforeNUL(const Sweep::Places& places) {
  // The length is given because a literal turned into a string without it would end at the NUL and
  // leave the folder's own path, which is a good one.
  return {{"NUL", places.Folder() + std::string("\0/x", 3)}};
}
// The same trap in its two URL spellings, escaped and raw. Cut at the NUL, both would name the
// folder, which exists, so a member that cuts would succeed where it has to fail.
std::vector<Sweep::Case<std::string>> FolderURLsBeforeNUL(const Sweep::Places& places) {
  return {{"%00", "file://" + places.Folder() + "%00x"}, {"raw NUL", "file://" + places.Folder() + std::string("\0/x", 3)}};
}

// GNUstep takes every folder for a bundle; the folder before a NUL or %00 was taken too.
TEST_F(AppKitFileRoadTest, ABundleIsTheFolderTheCallerNamed) {
  Sweep::Table table;
  table.Paths("NSBundle(path)", places, Expect::AnswersDefault,
              [&](const std::string& path) { EXPECT_EQ(NSBundle(path).Id() != nullptr, IsFolder(path)); })
      .Items("NSBundle(file)", places, Expect::AnswersDefault,
             [&](const Item& file) { EXPECT_EQ(NSBundle(file).Id() != nullptr, IsFolder(file->NativePath())); })
      .FileURLs("NSBundle(URL)", places, Expect::AnswersDefault,
                [&](const std::string& url) { EXPECT_EQ(NSBundle(URL(url)).Id() != nullptr, IsFolderURL(url)); })
      .Paths("NSBundle::LoadFromPath", places, Expect::AnswersDefault,
             [&](const std::string& path) { EXPECT_EQ(NSBundle::LoadFromPath(path) != nullptr, IsFolder(path)); })
      .Items("NSBundle::LoadFromFile", places, Expect::AnswersDefault, [&](const Item& file) {
        EXPECT_EQ(NSBundle::LoadFromFile(file) != nullptr, IsFolder(file->NativePath()));
      })
      .FileURLs("NSBundle::LoadFromURL", places, Expect::AnswersDefault, [&](const std::string& url) {
        EXPECT_EQ(NSBundle::LoadFromURL(URL(url)) != nullptr, IsFolderURL(url));
      })
      .Each("NSBundle(path before a NUL)", Expect::AnswersDefault, FolderBeforeNUL(places), [](const std::string& path) {
        // IsFolder is not asked here. The part before the NUL is a real folder that would make a
        // bundle, so any bundle at all means that the path was cut.
        EXPECT_FALSE(NSBundle(path).Id());
        EXPECT_FALSE(NSBundle::LoadFromPath(path));
      })
      .Each("NSBundle(URL before a NUL)", Expect::AnswersDefault, FolderURLsBeforeNUL(places), [](const std::string& url) {
        EXPECT_FALSE(NSBundle(URL(url)).Id());
        EXPECT_FALSE(NSBundle::LoadFromURL(URL(url)));
      });
  // Laid before Run for the ordinary rows below. They reach the same bundle by path, by file item
  // and by URL, and expect its identifier from the constructors and the loaders alike.
  MakeOrdinaryBundle(places);
  table
      .OrdinaryPaths("NSBundle(path)", places, "Ordinary.bundle",
                     [](const std::string& path) { EXPECT_EQ(IdentifierOf(fw::New<NSBundle>(path)), "lorewright.ordinary"); })
      .OrdinaryItems("NSBundle(file)", places, "Ordinary.bundle",
                     [](const Item& file) { EXPECT_EQ(IdentifierOf(fw::New<NSBundle>(file)), "lorewright.ordinary"); })
      .OrdinaryURLs("NSBundle(URL)", places, "Ordinary.bundle", [](const Sweep::URLText& url) {
        EXPECT_EQ(IdentifierOf(fw::New<NSBundle>(URL(url))), "lorewright.ordinary");
      })
      .OrdinaryPaths("NSBundle::LoadFromPath", places, "Ordinary.bundle", [](const std::string& path) {
        EXPECT_EQ(IdentifierOf(NSBundle::LoadFromPath(path)), "lorewright.ordinary");
      })
      .OrdinaryItems("NSBundle::LoadFromFile", places, "Ordinary.bundle", [](const Item& file) {
        EXPECT_EQ(IdentifierOf(NSBundle::LoadFromFile(file)), "lorewright.ordinary");
      })
      .OrdinaryURLs("NSBundle::LoadFromURL", places, "Ordinary.bundle", [](const Sweep::URLText& url) {
        EXPECT_EQ(IdentifierOf(NSBundle::LoadFromURL(URL(url))), "lorewright.ordinary");
      });
  table.Run();
}

// Loading opens the executable: a fifo with no writer would hold it for
// good. An auxiliary executable is one name in the bundle.
TEST_F(AppKitFileRoadTest, ABundleLoadsAndNamesOnlyRegularFilesInsideIt) {
  const std::string folder = places.Root() + "/Fifo.bundle";
  std::filesystem::create_directories(folder + "/Resources");
  // Names the fifo made next as the bundle's executable, so that loading the bundle leads straight
  // to it.
  std::ofstream(folder + "/Resources/Info-gnustep.plist") << "{ NSExecutable = \"Code\"; }";
  // Opening a fifo for reading waits until someone opens it for writing, and nobody does here. A
  // member that opens it without looking at its kind first would hang the test.
  ASSERT_EQ(mkfifo((folder + "/Code").c_str(), 0600), 0);
  auto bundle = fw::New<NSBundle>(folder);
  // The bundle itself has to be good; otherwise the refusals below could come from a broken bundle
  // and not from its executable.
  ASSERT_TRUE(bundle->Id());
  fw::Ref<CoreFoundation::CFError> error;
  Sweep::Table table;
  table.Row("NSBundle::PreflightAndReturnError(fifo)", Expect::AnswersDefault, [&] {
    EXPECT_FALSE(bundle->PreflightAndReturnError(error));
    EXPECT_TRUE(error);
  });
  table.Row("NSBundle::LoadAndReturnError(fifo)", Expect::AnswersDefault,
            [&] { EXPECT_FALSE(bundle->LoadAndReturnError(error)); });
  table.Row("NSBundle::Load(fifo)", Expect::AnswersDefault, [&] { EXPECT_FALSE(bundle->Load()); });
  // Four names that are no plain file directly in the bundle: one climbs out of it to a program
  // that usually exists, one names a real file in a folder below, one is the fifo, and one would
  // become the fifo's name if cut at the NUL. The length 6 counts "Code", the NUL and "x".
  table.Each<std::string>("NSBundle::PathForAuxiliaryExecutable", Expect::AnswersDefault,
                          {{"..", "../../../../../../bin/sh"}, {"sub-path", "Resources/Info-gnustep.plist"},
                           {"fifo", "Code"}, {"NUL", std::string("Code\0x", 6)}},
                          [&](const std::string& name) {
                            EXPECT_EQ(bundle->PathForAuxiliaryExecutable(name), "");
                            EXPECT_FALSE(bundle->URLForAuxiliaryExecutable(name));
                            EXPECT_FALSE(bundle->FileForAuxiliaryExecutable(name));
                          });
  table.Run();
  // Asked after the rows have run: none of the refused loads may leave the bundle marked as
  // loaded.
  EXPECT_FALSE(bundle->IsLoaded());
}

TEST_F(AppKitFileRoadTest, FileWrappersReadAndWriteOnlyWhatTheURLNames) {
  auto file = fw::New<NSFileWrapper>(fw::New<NSData>(std::string_view("hello")));
  // A child named out of the folder would land beside it: "../../escaped".
  auto escaping = fw::New<NSFileWrapper>(NSDictionary::Create());
  // Written to the folder "written" in Root, this name would lead to Root/written/../../escaped,
  // which is a file next to Root itself.
  escaping->AddRegularFile(fw::New<NSData>(std::string_view("out")), "../../escaped");
  fw::Ref<NSError> error;
  Sweep::Table table;
  table.FileURLs("NSFileWrapper(URL, options, error)", places, Expect::AnswersDefault, [&](const std::string& url) {
    EXPECT_EQ(NSFileWrapper(URL(url), 0, error).Id() != nullptr, IsFolderURL(url));
  });
  table.FileURLs("NSFileWrapper::Read", places, Expect::AnswersDefault, [&](const std::string& url) {
    // Reads into a wrapper that starts as an empty folder, made anew for each place, so one
    // reading cannot influence the next.
    EXPECT_EQ(fw::New<NSFileWrapper>(NSDictionary::Create())->Read(URL(url), 0, error), IsFolderURL(url));
  });
  table.FileURLs("NSFileWrapper::MatchesContents", places, Expect::AnswersDefault,
                 [&](const std::string& url) { EXPECT_FALSE(file->MatchesContents(URL(url))); });
  table.FileURLs("NSFileWrapper::Write", places, Expect::AnswersDefault, [&](const std::string& url) {
    // Of the swept places, just the missing one may be written: nothing lies there to be
    // overwritten, and its parent can take the new file.
    EXPECT_EQ(file->Write(URL(url), 0, nullptr, error), url == "file://" + places.Missing());
  });
  table.Each("NSFileWrapper(URL before a NUL)", Expect::AnswersDefault, FolderURLsBeforeNUL(places),
             [&](const std::string& url) {
               EXPECT_FALSE(NSFileWrapper(URL(url), 0, error).Id());
               EXPECT_FALSE(fw::New<NSFileWrapper>(NSDictionary::Create())->Read(URL(url), 0, error));
             });
  table.Row("NSFileWrapper::Write(Nil)", Expect::AnswersDefault, [&] {
    // The error is shared with the rows before, so it is cleared first. Otherwise a code left by
    // an earlier failure could be taken for the one this call sets.
    error = nullptr;
    EXPECT_FALSE(file->Write(nullptr, 0, nullptr, error));
    ASSERT_TRUE(error);
    EXPECT_EQ(error->Code(), 518);
  });
  table.Row("NSFileWrapper::Write(child ../../escaped)", Expect::AnswersDefault, [&] {
    EXPECT_FALSE(escaping->Write(URL("file://" + places.Root() + "/written"), 0, nullptr, error));
  });
  std::filesystem::create_directory(places.Ordinary("wrapped"));
  std::ofstream(places.Ordinary("wrapped/child.txt")) << "child";
  // Answers the text of child.txt in a wrapped folder, or an empty text when the wrapper, its
  // children or that child is missing. The child comes out of the dictionary as a borrowed object,
  // hence false for ownership.
  const auto childOf = [](const NSFileWrapper& wrapper) {
    const auto children = wrapper.Id() ? wrapper.FileWrappers() : nullptr;
    id child = children ? children->Value(fw::New<NSString>(std::string_view("child.txt"))->Id()) : nullptr;
    return child ? NSFileWrapper(child, false).RegularFileContents()->StringValue() : "";
  };
  table.OrdinaryURLs("NSFileWrapper(URL, options, error)", places, "wrapped", [&](const Sweep::URLText& url) {
    EXPECT_EQ(childOf(NSFileWrapper(URL(url), 0, error)), "child");
  });
  table.OrdinaryURLs("NSFileWrapper::Read", places, "wrapped", [&](const Sweep::URLText& url) {
    // Starts as an empty folder wrapper, so the child found afterwards can only have come from the
    // reading.
    const auto wrapper = fw::New<NSFileWrapper>(NSDictionary::Create());
    EXPECT_TRUE(wrapper->Read(URL(url), 0, error));
    EXPECT_EQ(childOf(*wrapper), "child");
  });
  table.OrdinaryURLs("NSFileWrapper::Write", places, "written.txt", [&](const Sweep::URLText& url) {
    EXPECT_TRUE(file->Write(URL(url), 0, nullptr, error));
    EXPECT_EQ(places.OrdinaryBytes("written.txt"), "hello");
  });
  table.Run();
}

TEST_F(AppKitFileRoadTest, ImagesAndDocumentsReadOnlyARegularFileOrARTFDFolder) {
  fw::Ref<NSDictionary> attributes;
  Sweep::Table table;
  table.Items("NSImage(file)", places, Expect::AnswersDefault, [](const Item& file) { EXPECT_FALSE(NSImage(file).Id()); })
      // A text with a raw NUL makes no URL, which the constructor refuses as Nil.
      .FileURLs("NSImage(URL)", places, Expect::AnswersDefault,
                [](const std::string& text) {
                  auto url = URL(text);
                  if (url->Id())
                    EXPECT_FALSE(NSImage(url).Id());
                  else
                    EXPECT_THROW(NSImage{url}, fw::NilObjectException);
                })
      .Items("NSImageRep::CreateWithFile", places, Expect::AnswersDefault,
             [](const Item& file) { EXPECT_FALSE(NSImageRep::CreateWithFile(file)); })
      .Items("NSImageRep::CreatesWithFile", places, Expect::AnswersDefault,
             [](const Item& file) { EXPECT_TRUE(NSImageRep::CreatesWithFile(file).empty()); })
      .FileURLs("NSImageRep::CreateWithURL", places, Expect::AnswersDefault,
                [](const std::string& url) { EXPECT_FALSE(NSImageRep::CreateWithURL(URL(url))); })
      .FileURLs("NSImageRep::CreatesWithURL", places, Expect::AnswersDefault,
                [](const std::string& url) { EXPECT_TRUE(NSImageRep::CreatesWithURL(URL(url)).empty()); })
      .FileURLs("NSAttributedString::CreateFromURL", places, Expect::AnswersDefault, [&](const std::string& url) {
        // The sweep's own folder is left out, because a folder can be a document in RTFD form and
        // its answer is not settled by this row. The file item row below does the same.
        if (!IsFolderURL(url)) { EXPECT_FALSE(NSAttributedString::CreateFromURL(URL(url), attributes)); }
      })
      .Items("NSAttributedString::CreateFromFile", places, Expect::AnswersDefault, [&](const Item& file) {
        if (!IsFolder(file->NativePath())) { EXPECT_FALSE(NSAttributedString::CreateFromFile(file, attributes)); }
      })
      .Items("NSPasteboard::GetPasteboard(file)", places, Expect::AnswersDefault,
             [](const Item& file) { EXPECT_FALSE(NSPasteboard::GetPasteboard(file)); });
  // A 2 × 2 picture as TIFF, and a line of RTF.
  const auto picture = fw::New<fw::Picture>(2, 2);
  // The kit writes the TIFF itself, so the control rows depend on no sample file. Binary mode
  // keeps the bytes as they are on every platform.
  std::ofstream(places.Ordinary("picture.tiff"), std::ios::binary)
      << NSImage::CreateWithPicture(picture)->TIFFRepresentation()->StringValue();
  std::ofstream(places.Ordinary("notes.rtf")) << "{\\rtf1\\ansi ordinary}";
  // Takes images and representations alike. A missing one counts as 0 by 0, so a failed reading
  // shows as an unequal size and nothing is asked of a null reference.
  const auto sizeOf = [](const auto& image) { return image && image->Id() ? image->Size() : NSSize{0, 0}; };
  const NSSize two{2, 2};
  table.OrdinaryItems("NSImage(file)", places, "picture.tiff",
                      [&](const Item& file) { EXPECT_EQ(sizeOf(fw::New<NSImage>(file)), two); })
      .OrdinaryURLs("NSImage(URL)", places, "picture.tiff",
                    [&](const Sweep::URLText& url) { EXPECT_EQ(sizeOf(fw::New<NSImage>(URL(url))), two); })
      .OrdinaryItems("NSImageRep::CreateWithFile", places, "picture.tiff",
                     [&](const Item& file) { EXPECT_EQ(sizeOf(NSImageRep::CreateWithFile(file)), two); })
      .OrdinaryItems("NSImageRep::CreatesWithFile", places, "picture.tiff",
                     [](const Item& file) { EXPECT_EQ(NSImageRep::CreatesWithFile(file).size(), 1u); })
      .OrdinaryURLs("NSImageRep::CreateWithURL", places, "picture.tiff",
                    [&](const Sweep::URLText& url) { EXPECT_EQ(sizeOf(NSImageRep::CreateWithURL(URL(url))), two); })
      .OrdinaryURLs("NSImageRep::CreatesWithURL", places, "picture.tiff",
                    [](const Sweep::URLText& url) { EXPECT_EQ(NSImageRep::CreatesWithURL(URL(url)).size(), 1u); })
      .OrdinaryURLs("NSAttributedString::CreateFromURL", places, "notes.rtf", [&](const Sweep::URLText& url) {
        const auto text = NSAttributedString::CreateFromURL(URL(url), attributes);
        EXPECT_EQ(text ? text->StringValue() : "", "ordinary");
      })
      .OrdinaryItems("NSAttributedString::CreateFromFile", places, "notes.rtf", [&](const Item& file) {
        const auto text = NSAttributedString::CreateFromFile(file, attributes);
        EXPECT_EQ(text ? text->StringValue() : "", "ordinary");
      })
      .OrdinaryItems("NSPasteboard::GetPasteboard(file)", places, "notes.rtf", [](const Item& file) {
        const auto pasteboard = NSPasteboard::GetPasteboard(file);
        // A pasteboard alone would prove little; it has to offer at least one type, which shows
        // that the file's content was recognised.
        EXPECT_TRUE(pasteboard && !pasteboard->Types().empty());
      });
  table.Run();
}

// RTFD is a folder: GNUstep answered YES over a plain file and onto a fifo,
// writing nothing.
TEST_F(AppKitFileRoadTest, RTFDIsReadAndWrittenOnlyAsTheFolderTheCallerNamed) {
  // The native object comes from an allocation and an init, so the caller owns it, and true hands
  // that ownership to the wrapper.
  NSText text(Send<id>(NSObject::Allocate("NSTextView"), "initWithFrame:", NSRect{{0, 0}, {100, 100}}), true);
  text.SetStringValue("hello");
  Sweep::Table table;
  table.Items("NSText::ReadRTFD", places, Expect::AnswersDefault,
              [&](const Item& file) { EXPECT_FALSE(text.ReadRTFD(file)); });
  // The lambdas take atomically by value because the rows run after this loop has ended, when the
  // loop variable is gone. The later loops over options do the same.
  for (bool atomically : {false, true})
    table.Items(std::string("NSText::WriteRTFD") + (atomically ? "(atomically)" : ""), places, Expect::AnswersDefault,
                [&, atomically](const Item& file) {
                  const std::string path = file->NativePath();
                  // Writing may succeed in two places: where nothing lies yet, and over a folder,
                  // which an RTFD document may replace. At the others it has to answer false and
                  // not claim a success.
                  EXPECT_EQ(text.WriteRTFD(file, atomically), path == places.Missing() || IsFolder(path));
                });
  table.Row("NSText::WriteRTFD(plain file)", Expect::AnswersDefault, [&] {
    const std::string plain = places.Root() + "/plain.rtfd";
    std::ofstream(plain) << "plain";
    EXPECT_FALSE(text.WriteRTFD(fw::FolderItem::FromNativePath(plain), false));
  });
  // Written now, before Run, as the file the reading row depends on. If this fails the row means
  // nothing, so the test stops here.
  ASSERT_TRUE(text.WriteRTFD(fw::FolderItem::FromNativePath(places.Ordinary("read.rtfd")), false));
  table.OrdinaryItems("NSText::ReadRTFD", places, "read.rtfd", [&](const Item& file) {
    // Puts in a different text first, so that a reading which answers true without changing
    // anything is caught.
    text.SetStringValue("other");
    EXPECT_TRUE(text.ReadRTFD(file));
    EXPECT_EQ(text.StringValue(), "hello");
  });
  for (bool atomically : {false, true})
    table.OrdinaryItems(std::string("NSText::WriteRTFD") + (atomically ? "(atomically)" : ""), places, "written.rtfd",
                        [&, atomically](const Item& file) {
                          // The rows share one text object and the reading rows change it, so the
                          // text is set again before each write.
                          text.SetStringValue("hello");
                          EXPECT_TRUE(text.WriteRTFD(file, atomically));
                          // An RTFD document is a folder whose text lies in TXT.rtf. Looking for
                          // the word in that file proves that the content was written, not just
                          // the folder.
                          EXPECT_NE(places.OrdinaryBytes("written.rtfd/TXT.rtf").find("hello"), std::string::npos);
                        });
  table.Run();
}

using Read = std::optional<std::string>;

Item ItemAt(const std::string& path) { return fw::FolderItem::FromNativePath(path); }
// The path is put into the URL as it stands, without escaping. It has to be absolute and free of
// characters such as % or # that mean something in a URL.
fw::Ref<NSURL> URLOf(const std::string& path) { return URL("file://" + path); }

using Held = std::map<std::string, std::string>;

// What a folder holds, by name: a file's bytes, "folder" for a folder, "link" for a link.
Held HeldIn(const std::string& folder) {
  // A folder that cannot be listed gives an empty map, since the error code keeps the iterator
  // from throwing. The entry is opened before its kind is looked at, so this must not be used on a
  // folder holding a fifo: the open would wait for a writer.
  Held held;
  std::error_code error;
  for (const auto& entry : std::filesystem::directory_iterator(folder, error)) {
    std::ifstream file(entry.path(), std::ios::binary);
    // The link test has to come first: is_directory follows a link, so a link to a folder would
    // otherwise be told as "folder" and a link left in place would go unnoticed.
    held[entry.path().filename().string()] = entry.is_symlink()   ? "link"
                                             : entry.is_directory() ? "folder"
                                                                    : std::string(std::istreambuf_iterator<char>(file), {});
  }
  return held;
}

// What a member read, told as a text: an image's or representation's size,
// an attributed string's text, a wrapper's bytes.
Read Told(NSSize size) { return std::to_string(int(size.width)) + "x" + std::to_string(int(size.height)); }
// No value stands for a failed reading, which keeps it apart from any text that was read, the
// empty one included.
Read Told(const fw::Ref<NSImageRep>& rep) { return IsValid(rep) ? Told(rep->Size()) : std::nullopt; }
// More than one representation gives a text that equals no expected size, so it counts neither as
// the right answer nor as a clean failure.
Read Told(const std::vector<fw::Ref<NSImageRep>>& reps) {
  return reps.size() == 1 ? Told(reps[0]) : reps.empty() ? std::nullopt : Read("several");
}
Read Told(const NSImage& image) { return image.Id() ? Told(image.Size()) : std::nullopt; }
Read Told(const fw::Ref<NSAttributedString>& text) { return IsValid(text) ? Read(text->StringValue()) : std::nullopt; }
// A wrapper that exists but has no bytes, as one of a folder has, is told by a text of its own. It
// then counts as a wrong reading and not as an allowed failure.
Read Told(const NSFileWrapper& wrapper) {
  if (!wrapper.Id()) return std::nullopt;
  auto contents = wrapper.RegularFileContents();
  return IsValid(contents) ? Read(contents->StringValue()) : Read("no contents");
}

// A PNG of 4 by 2 pixels.
std::string PNG() {
  // The sides differ on purpose: a reading that swapped width and height would give "2x4" and not
  // "4x2".
  auto bitmap =
      fw::New<NSBitmapImageRep>(fw::New<fw::MemoryBlock>(8), 4, 2, 8, 4, true, false, "NSDeviceRGBColorSpace", 0, 0);
  return bitmap->Representation(NSBitmapImageRep::NSBitmapImageFileType(4), nullptr)->StringValue();
}

constexpr const char* kRTF = "{\\rtf1\\ansi hello}";

// A file of a kind of image, whether the kit reads it, and its size.
struct ImageFile {
  std::string name, bytes;
  bool read;
  // Left out for files that are not read. It is then 0 by 0, which is also the size expected of an
  // image without a native object, so one comparison serves both outcomes.
  NSSize size{};
};

// GNUstep's own reading of a file answers an EPS as its one representation
// (of the size its bounding box gives; GNUstep's own gave whatever lay in
// memory), and raised for a PDF, which it draws only through a filter service
// (none is installed): a file the kit cannot draw is no image, as one of no
// image type is none, nor is an EPS that gives no bounding box.
TEST_F(AppKitFileRoadTest, EachKindOfImageIsReadOrIsNone) {
  // A size different from the PNG's and the EPS's, so a row that answered another file's image
  // would be noticed.
  const std::string tiff =
      NSImage::CreateWithPicture(fw::New<fw::Picture>(2, 2))->TIFFRepresentation()->StringValue();
  // Each kind that is read has a near neighbour that is not: an EPS without its bounding box, a
  // PDF cut after 60 bytes, and the bare four characters that mark a PDF. Files that merely look
  // like an image must come back as none, without raising.
  const std::vector<Sweep::Case<ImageFile>> files = {
      {"EPS", {"square.eps", kSquareEPS, true, {10, 10}}},
      {"EPS without a bounding box", {"boxless.eps", "%!PS-Adobe-3.0 EPSF-3.0\n0 0 moveto\n%%EOF\n", false}},
      {"PNG", {"image.png", PNG(), true, {4, 2}}},
      {"TIFF", {"picture.tiff", tiff, true, {2, 2}}},
      {"PDF", {"page.pdf", OnePagePDF(), false}},
      {"damaged PDF", {"damaged.pdf", OnePagePDF().substr(0, 60), false}},
      {"%PDF alone", {"percent.pdf", "%PDF", false}}};
  const auto path = [&](const ImageFile& file) { return places.Root() + "/" + file.name; };
  // All the files are laid before any row runs, and each member then goes through the same list.
  for (const auto& file : files) std::ofstream(path(file.value), std::ios::binary) << file.value.bytes;
  Sweep::Table table;
  table
      .Each<ImageFile>("NSImage(file)", Expect::AnswersDefault, files,
                       [&](const ImageFile& file) {
                         const NSImage image(ItemAt(path(file)));
                         EXPECT_EQ(image.Id() != nullptr, file.read);
                         // Checked for refused files too: asking the size of an image with no
                         // native object has to answer 0 by 0 and not fail.
                         EXPECT_EQ(image.Size(), file.size);
                       })
      .Each<ImageFile>("NSImage(URL)", Expect::AnswersDefault, files,
                       [&](const ImageFile& file) {
                         const NSImage image(URLOf(path(file)));
                         EXPECT_EQ(image.Id() != nullptr, file.read);
                         EXPECT_EQ(image.Size(), file.size);
                       })
      .Each<ImageFile>("NSImageRep::CreateWithFile", Expect::AnswersDefault, files,
                       [&](const ImageFile& file) {
                         EXPECT_EQ(IsValid(NSImageRep::CreateWithFile(ItemAt(path(file)))), file.read);
                       })
      .Each<ImageFile>("NSImageRep::CreateWithURL", Expect::AnswersDefault, files,
                       [&](const ImageFile& file) {
                         EXPECT_EQ(IsValid(NSImageRep::CreateWithURL(URLOf(path(file)))), file.read);
                       })
      .Each<ImageFile>("NSImageRep::CreatesWithFile", Expect::AnswersDefault, files,
                       [&](const ImageFile& file) {
                         // A file that is read gives exactly one representation, and one that is
                         // not gives an empty list, not a list holding an empty entry.
                         EXPECT_EQ(NSImageRep::CreatesWithFile(ItemAt(path(file))).size(), file.read ? 1u : 0u);
                       })
      .Each<ImageFile>("NSImageRep::CreatesWithURL", Expect::AnswersDefault, files,
                       [&](const ImageFile& file) {
                         EXPECT_EQ(NSImageRep::CreatesWithURL(URLOf(path(file))).size(), file.read ? 1u : 0u);
                       })
      .Each<ImageFile>("NSBitmapImageRep::CreatesWithFile", Expect::AnswersDefault, files,
                       [&](const ImageFile& file) {
                         // Called on the bitmap class, yet the EPS is expected here as well: the
                         // class the call is made through does not narrow the kinds of file that
                         // are read.
                         EXPECT_EQ(NSBitmapImageRep::CreatesWithFile(ItemAt(path(file))).size(), file.read ? 1u : 0u);
                       })
      .Each<ImageFile>("NSBitmapImageRep::CreatesWithURL", Expect::AnswersDefault, files,
                       [&](const ImageFile& file) {
                         EXPECT_EQ(NSBitmapImageRep::CreatesWithURL(URLOf(path(file))).size(), file.read ? 1u : 0u);
                       });
  table.Run();
}

// A text file in an encoding, and the encoding its reading names.
struct TextFile {
  std::string name, bytes;
  int64_t encoding;
};

// Answers the encoding number a reading reported, or 0 when there are no attributes or the key is
// missing. None of the cases expects 0, so a missing report always shows as a failure.
int64_t EncodingOf(const fw::Ref<NSDictionary>& attributes) {
  const auto key = fw::New<NSString>(StringConstant("NSCharacterEncodingDocumentAttribute"));
  id number = attributes ? attributes->Value(key->Id()) : nullptr;
  return number ? NSNumber(number, false).Int64Value() : 0;
}

// The text's one-byte characters in units of `width` bytes in the byte
// order asked, after the byte-order mark.
std::string Widened(const std::string& latin1, size_t width, bool bigEndian) {
  const auto unit = [&](uint32_t character) {
    std::string bytes(width, '\0');
    // Byte k, counted from the lowest, goes to place k or, in big-endian order, to width - 1 - k.
    // For 0xE9 in two bytes this gives E9 00 in the first case and 00 E9 in the second.
    for (size_t k = 0; k < width; ++k) bytes[bigEndian ? width - 1 - k : k] = char((character >> (8 * k)) & 0xFF);
    return bytes;
  };
  // The mark goes through the same function as the text and so shows the order: FF FE for two
  // little-endian bytes, FE FF for two big-endian ones.
  std::string wide = unit(0xFEFF);
  // The character is taken as unsigned. As a signed char, 0xE9 would be widened to 0xFFFFFFE9 and
  // four-byte units would hold a wrong character.
  for (unsigned char character : latin1) wide += unit(character);
  return wide;
}

// GNUstep reads plain text in UTF-8 unless the options name an encoding, and
// raised for a file that was none: a file of one-byte characters is read as
// Latin-1, as a document reader takes it, and one that starts with a
// byte-order mark in the encoding and order the mark gives, and the reading
// names it. Text not in the encoding the options name is no text.
TEST_F(AppKitFileRoadTest, ATextFileIsReadInItsEncoding) {
  // Not valid as UTF-8: 0xE9 would have to open a longer sequence, but a space follows it. The
  // reader therefore has to fall back to Latin-1 and cannot get by with its usual encoding.
  const std::string latin1 = "caf\xe9 cr\xe8me";
  // The little-endian UTF-32 mark is FF FE 00 00 and begins with the whole UTF-16 mark FF FE. A
  // reader that tries the shorter one first would take the UTF-32 file for UTF-16, and that row
  // would fail.
  const std::vector<Sweep::Case<TextFile>> files = {
      {"Latin-1", {"latin1.txt", latin1, 5}},
      {"UTF-8", {"utf8.txt", "caf\xc3\xa9 cr\xc3\xa8me", 4}},
      {"UTF-16 little-endian with its mark", {"utf16le.txt", Widened(latin1, 2, false), 0x94000100}},
      {"UTF-16 big-endian with its mark", {"utf16be.txt", Widened(latin1, 2, true), 0x90000100}},
      {"UTF-32 little-endian with its mark", {"utf32le.txt", Widened(latin1, 4, false), 0x9c000100}},
      {"UTF-32 big-endian with its mark", {"utf32be.txt", Widened(latin1, 4, true), 0x98000100}}};
  const auto path = [&](const TextFile& file) { return places.Root() + "/" + file.name; };
  for (const auto& file : files) std::ofstream(path(file.value), std::ios::binary) << file.value.bytes;
  // The files hold one text in six forms, so each reading has to come to this same UTF-8 string.
  const Read cafe("caf\xc3\xa9 cr\xc3\xa8me");
  NSText text(Send<id>(NSObject::Allocate("NSTextView"), "initWithFrame:", NSRect{{0, 0}, {100, 100}}), true);
  Sweep::Table table;
  table
      .Each<TextFile>("NSAttributedString::CreateFromFile", Expect::AnswersDefault, files,
                      [&](const TextFile& file) {
                        // Made anew for each file. A shared one could still hold the encoding of
                        // the file before and hide a reading that reports none.
                        fw::Ref<NSDictionary> attributes;
                        EXPECT_EQ(Told(NSAttributedString::CreateFromFile(ItemAt(path(file)), attributes)), cafe);
                        EXPECT_EQ(EncodingOf(attributes), file.encoding);
                      })
      .Each<TextFile>("NSAttributedString::CreateFromURL", Expect::AnswersDefault, files,
                      [&](const TextFile& file) {
                        fw::Ref<NSDictionary> attributes;
                        EXPECT_EQ(Told(NSAttributedString::CreateFromURL(URLOf(path(file)), attributes)), cafe);
                        EXPECT_EQ(EncodingOf(attributes), file.encoding);
                      })
      .Each<TextFile>("NSText::ReadRTFD", Expect::AnswersDefault, files,
                      [&](const TextFile& file) {
                        // Emptied first because the text object is shared and the expected text is
                        // the same for each file; the last reading would otherwise pass for this
                        // one.
                        text.SetStringValue("");
                        EXPECT_TRUE(text.ReadRTFD(ItemAt(path(file))));
                        EXPECT_EQ(text.StringValue(), *cafe);
                      })
      .Each<TextFile>("NSAttributedString(data, options)", Expect::AnswersDefault, files,
                      [&](const TextFile& file) {
                        fw::Ref<NSDictionary> attributes;
                        fw::Ref<NSError> error;
                        // No options are given, so the encoding has to be found from the bytes.
                        // Finding that they are not UTF-8 is part of the work and no failure,
                        // hence the check that no error is set.
                        auto read = fw::New<NSAttributedString>(fw::New<NSData>(std::string_view(file.bytes)), nullptr,
                                                                attributes, error);
                        EXPECT_EQ(Told(read), cafe);
                        EXPECT_EQ(EncodingOf(attributes), file.encoding);
                        EXPECT_FALSE(error);
                      })
      .Row("NSAttributedString(data, options naming UTF-8) of Latin-1", Expect::AnswersDefault, [&] {
        fw::Ref<NSDictionary> attributes;
        fw::Ref<NSError> error;
        const auto utf8 = OneAttribute("NSCharacterEncodingDocumentOption", fw::New<NSNumber>(uint64_t(4))->Id());
        // The same Latin-1 bytes that the rows above accept, now with UTF-8 named by the caller. A
        // named encoding is binding: there is no falling back, and the reading fails with an
        // error.
        NSAttributedString read(fw::New<NSData>(std::string_view(files[0].value.bytes)), utf8, attributes, error);
        EXPECT_FALSE(read.Id());
        ASSERT_TRUE(error);
        EXPECT_EQ(error->Code(), 261);
      });
  table.Run();
}

// A file and a fifo with no peer take turns at one path: a member that
// looked at the path and then let GNUstep open it again by name met the fifo
// now and then, and waited for good. Each reads the file or fails, at once.
TEST_F(AppKitFileRoadTest, AFifoTakingTheFilesPlaceNeverHoldsARead) {
  // Made once, since sixteen bytes or so of header and the pixels are the same for each image row,
  // and the content that must come back is "4x2" throughout.
  const std::string png = PNG();
  fw::Ref<NSDictionary> attributes;
  fw::Ref<NSError> error;
  NSText text(Send<id>(NSObject::Allocate("NSTextView"), "initWithFrame:", NSRect{{0, 0}, {100, 100}}), true);
  Sweep::Table table;
  // Each row gives the file's name, its bytes, the text a good reading tells and the reading
  // itself. A reading answers either that text or no value; anything else would mean that it took
  // something other than the file.
  table
      .SwappedReads("NSImage(file)", places, "image.png", png, "4x2",
                    [](auto& path) { return Told(NSImage(ItemAt(path))); })
      .SwappedReads("NSImage(URL)", places, "image.png", png, "4x2",
                    [](auto& path) { return Told(NSImage(URLOf(path))); })
      .SwappedReads("NSImageRep::CreateWithFile", places, "image.png", png, "4x2",
                    [](auto& path) { return Told(NSImageRep::CreateWithFile(ItemAt(path))); })
      .SwappedReads("NSImageRep::CreatesWithFile", places, "image.png", png, "4x2",
                    [](auto& path) { return Told(NSImageRep::CreatesWithFile(ItemAt(path))); })
      .SwappedReads("NSImageRep::CreateWithURL", places, "image.png", png, "4x2",
                    [](auto& path) { return Told(NSImageRep::CreateWithURL(URLOf(path))); })
      .SwappedReads("NSImageRep::CreatesWithURL", places, "image.png", png, "4x2",
                    [](auto& path) { return Told(NSImageRep::CreatesWithURL(URLOf(path))); })
      .SwappedReads("NSBitmapImageRep::CreateWithFile", places, "image.png", png, "4x2",
                    [](auto& path) { return Told(NSBitmapImageRep::CreateWithFile(ItemAt(path))); })
      .SwappedReads("NSBitmapImageRep::CreateWithURL", places, "image.png", png, "4x2",
                    [](auto& path) { return Told(NSBitmapImageRep::CreateWithURL(URLOf(path))); })
      .SwappedReads("NSAttributedString::CreateFromFile", places, "text.rtf", kRTF, "hello",
                    [&](auto& path) { return Told(NSAttributedString::CreateFromFile(ItemAt(path), attributes)); })
      .SwappedReads("NSAttributedString::CreateFromURL", places, "text.rtf", kRTF, "hello",
                    [&](auto& path) { return Told(NSAttributedString::CreateFromURL(URLOf(path), attributes)); })
      .SwappedReads("NSAttributedString::CreateFromURL(options)", places, "text.rtf", kRTF, "hello",
                    [&](auto& path) {
                      return Told(NSAttributedString::CreateFromURL(URLOf(path), NSDictionary::Create(), attributes));
                    })
      .SwappedReads("NSText::ReadRTFD", places, "text.rtf", kRTF, "hello",
                    [&](auto& path) {
                      // Emptied before each try: the text of an earlier good reading would
                      // otherwise be told again for one that changed nothing.
                      text.SetStringValue("");
                      return text.ReadRTFD(ItemAt(path)) ? Read(text.StringValue()) : std::nullopt;
                    })
      .SwappedReads("NSFileWrapper(URL, options, error)", places, "wrapped", "bytes", "bytes",
                    [&](auto& path) { return Told(NSFileWrapper(URLOf(path), 0, error)); })
      .SwappedReads("NSFileWrapper::Read", places, "wrapped", "bytes", "bytes", [&](auto& path) {
        // Starts as a folder wrapper. Should a reading answer true without taking in the file,
        // Told gives "no contents", which is not the expected text.
        NSFileWrapper wrapper(NSDictionary::Create());
        return wrapper.Read(URLOf(path), 0, error) ? Told(wrapper) : std::nullopt;
      });
  table.Run();
}

// A folder is read through the road too: a fifo in it (or put in a file's
// place meanwhile) is not read, and the folder with it.
TEST_F(AppKitFileRoadTest, AFolderHoldingAFifoIsNotRead) {
  const std::string folder = places.Root() + "/holding.rtfd";
  std::filesystem::create_directory(folder);
  // The document is complete without the fifo, so the refusals below can have no cause but the
  // fifo lying next to it.
  std::ofstream(folder + "/TXT.rtf") << kRTF;
  ASSERT_EQ(mkfifo((folder + "/other").c_str(), 0600), 0);
  NSText text(Send<id>(NSObject::Allocate("NSTextView"), "initWithFrame:", NSRect{{0, 0}, {100, 100}}), true);
  fw::Ref<NSDictionary> attributes;
  fw::Ref<NSError> error;
  Sweep::Table table;
  table.Row("NSFileWrapper(URL of a folder holding a fifo)", Expect::AnswersDefault, [&] {
    // Cleared so that the error and its code are the ones this call set.
    error = nullptr;
    EXPECT_FALSE(NSFileWrapper(URLOf(folder), 0, error).Id());
    ASSERT_TRUE(error);
    EXPECT_EQ(error->Code(), 256);
  });
  table.Row("NSAttributedString::CreateFromFile(RTFD holding a fifo)", Expect::AnswersDefault,
            [&] { EXPECT_FALSE(NSAttributedString::CreateFromFile(ItemAt(folder), attributes)); });
  table.Row("NSText::ReadRTFD(RTFD holding a fifo)", Expect::AnswersDefault,
            [&] { EXPECT_FALSE(text.ReadRTFD(ItemAt(folder))); });
  table.Run();
  // The counterpart: with the fifo gone the very same folder is read. This happens after Run,
  // because the rows above need the fifo in its place.
  std::filesystem::remove(folder + "/other");
  EXPECT_TRUE(text.ReadRTFD(ItemAt(folder)));
  EXPECT_EQ(text.StringValue(), "hello");
}

// A folder written without the atomic option wrote each file in place, and
// through a link lying in a child's place (a child folder's too), out of the
// folder. A folder is now written whole beside its place, where nothing lies
// under it; a lone file is written in place through the road's own open. A
// path that is itself a link leads the write to what it links to, which is
// replaced, as CFType's and NSData's writers do; the link stays. A loop of
// links leads it nowhere: nothing is written.
TEST_F(AppKitFileRoadTest, AFolderWriteReplacesALinkInAChildsPlace) {
  auto wrapper = fw::New<NSFileWrapper>(NSDictionary::Create());
  wrapper->AddRegularFile(fw::New<NSData>(std::string_view("child")), "c");
  // {sub: {c, d}}
  auto nested = fw::New<NSFileWrapper>(NSDictionary::Create());
  auto sub = fw::New<NSFileWrapper>(NSDictionary::Create());
  sub->AddRegularFile(fw::New<NSData>(std::string_view("child")), "c");
  sub->AddRegularFile(fw::New<NSData>(std::string_view("child")), "d");
  // The name a wrapper prefers becomes its name in the folder it is added to, so it has to be set
  // before AddFileWrapper for the child to land at "sub".
  sub->SetPreferredFilename("sub");
  nested->AddFileWrapper(sub);
  auto lone = fw::New<NSFileWrapper>(fw::New<NSData>(std::string_view("lone")));
  NSText text(Send<id>(NSObject::Allocate("NSTextView"), "initWithFrame:", NSRect{{0, 0}, {100, 100}}), true);
  text.SetStringValue("hello");
  fw::Ref<NSError> error;
  const auto holds = [](const std::string& path, const std::string& bytes) {
    // lstat looks at the path itself. With stat, a link to a regular file would count as one, and
    // a write that went through the link would pass.
    struct stat status {};
    std::ifstream file(path);
    return lstat(path.c_str(), &status) == 0 && S_ISREG(status.st_mode) &&
           std::string(std::istreambuf_iterator<char>(file), {}) == bytes;
  };
  // A link in the places' folder to a folder holding "old" there; the link's path.
  const std::string linkedTo = places.Root() + "/linked-to", link = places.Root() + "/link";
  // Each call clears what the last row left and builds the pair again, so the atomic and the plain
  // write both start from a folder holding just "old". Removing the link takes away the link
  // alone, not what it leads to.
  const auto makeLink = [&] {
    std::filesystem::remove_all(linkedTo);
    std::filesystem::remove(link);
    std::filesystem::create_directory(linkedTo);
    std::ofstream(linkedTo + "/old") << "old";
    std::filesystem::create_directory_symlink(linkedTo, link);
    return link;
  };
  Sweep::Table table;
  // Option 0 writes plainly and 1 atomically. The outcome has to be the same, so each row is added
  // once for either way.
  for (const uint32_t options : {0u, 1u}) {
    const std::string how = options ? "(atomically)" : "";
    // "c" is the child whose place holds a link. Afterwards it has to be a regular file with the
    // new bytes, which shows that the link was replaced and not written through.
    table.LinkingOut("NSFileWrapper::Write" + how, places, {"c"}, {}, [&, options](const std::string& folder) {
      EXPECT_TRUE(wrapper->Write(URLOf(folder), options, nullptr, error));
      EXPECT_TRUE(holds(folder + "/c", "child"));
    });
    table.LinkingOut("NSFileWrapper::Write(a child folder)" + how, places, {}, {"sub"},
                     [&, options](const std::string& folder) {
                       EXPECT_TRUE(nested->Write(URLOf(folder), options, nullptr, error));
                       // HeldIn tells a link as "link", so "folder" here means that the link in
                       // the place of "sub" is gone and a real folder has taken over. The next
                       // check looks at both children in it.
                       EXPECT_EQ(HeldIn(folder), (Held{{"sub", "folder"}}));
                       EXPECT_EQ(HeldIn(folder + "/sub"), (Held{{"c", "child"}, {"d", "child"}}));
                     });
    table.LinkingOut("NSText::WriteRTFD" + how, places, {"TXT.rtf"}, {}, [&, options](const std::string& folder) {
      EXPECT_TRUE(text.WriteRTFD(ItemAt(folder), options != 0));
      struct stat status {};
      EXPECT_TRUE(lstat((folder + "/TXT.rtf").c_str(), &status) == 0 && S_ISREG(status.st_mode));
    });
    table.Row("NSFileWrapper::Write(a link to a folder)" + how, Expect::AnswersDefault, [&, options] {
      EXPECT_TRUE(wrapper->Write(URLOf(makeLink()), options, nullptr, error));
      // The two halves of the rule: the link given as the target is still a link, and the folder
      // it leads to holds the new child alone, with "old" gone.
      EXPECT_TRUE(std::filesystem::is_symlink(link));
      EXPECT_EQ(HeldIn(linkedTo), (Held{{"c", "child"}}));
    });
    table.Row("NSText::WriteRTFD(a link to a folder)" + how, Expect::AnswersDefault, [&, options] {
      EXPECT_TRUE(text.WriteRTFD(ItemAt(makeLink()), options != 0));
      EXPECT_TRUE(std::filesystem::is_symlink(link));
      const Held held = HeldIn(linkedTo);
      EXPECT_EQ(held.size(), 1u);
      // The count is asked first because at would throw for a missing name. A missing file gives
      // npos and so fails the comparison.
      EXPECT_NE(held.count("TXT.rtf") ? held.at("TXT.rtf").find("hello") : std::string::npos, std::string::npos);
    });
    // One writer for the two kinds of row below, which answers whether the write succeeded. It
    // copies options, since the rows outlive this turn of the loop, but refers to the wrapper and
    // the error declared outside it.
    const auto loneAt = [&, options](const std::string& path) {
      return lone->Write(NSURL::CreateWithFile(ItemAt(path)), options, nullptr, error);
    };
    table
        .DeadEndLinks(
            "NSFileWrapper::Write(a folder)" + how, places, Sweep::Link::Followed,
            [&, options](const std::string& path) { return wrapper->Write(URLOf(path), options, nullptr, error); })
        .DeadEndLinks("NSText::WriteRTFD" + how, places, Sweep::Link::Followed,
                      [&, options](const std::string& path) { return text.WriteRTFD(ItemAt(path), options != 0); })
        .DeadEndLinks("NSFileWrapper::Write(a lone file)" + how, places, Sweep::Link::Followed, loneAt)
        .OrdinaryLink("NSFileWrapper::Write(a lone file)" + how, places, "linked-to", Sweep::Link::Followed, "lone",
                      loneAt);
    table.Swapped("NSFileWrapper::Write(a lone file)" + how, places, "wrapped", "old",
                  [&, options](const std::string& path, bool standing) {
                    const bool written = lone->Write(URLOf(path), options, nullptr, error);
                    // A failed write is allowed while the path is changing under it. Success and
                    // the right bytes in a regular file are asked only when the row says that the
                    // place is standing.
                    if (standing) { EXPECT_TRUE(written && holds(path, "lone")); }
                  });
  }
  // The file the ordinary link leads to. It lies among the ordinary places and is not the folder
  // of the same name that makeLink builds under Root.
  std::ofstream(places.Ordinary("linked-to")) << "old";
  table.Run();
}

// A folder written over another went a file at a time into it: one that
// could not be written (past the file-size limit) left a mix of old and new
// files. Now the new folder is written whole beside the old one and then
// takes its place: a failed write leaves the old folder as it was and
// nothing beside it, and one that succeeds leaves nothing of the old.
TEST_F(AppKitFileRoadTest, AFolderIsWrittenWholeOrNotAtAll) {
  // a..z holding "NEW-a" … "NEW-z", but m 200 KB.
  auto wrapper = fw::New<NSFileWrapper>(NSDictionary::Create());
  Held written;
  for (char letter = 'a'; letter <= 'z'; ++letter) {
    const std::string name(1, letter);
    // 200 << 10 is 204,800 bytes, well past the limit of 64 << 10 = 65,536 set below, while the
    // other files take five bytes each. As "m" stands in the middle, a writer going by name would
    // already have replaced "a" to "l" when it fails.
    written[name] = letter == 'm' ? std::string(200 << 10, 'M') : "NEW-" + name;
    wrapper->AddRegularFile(fw::New<NSData>(std::string_view(written[name])), name);
  }
  // A folder holding a..z as "OLD-a" … "OLD-z" and one more file; what it holds.
  const auto makeOld = [](const std::string& folder) {
    // "stale" has no counterpart in the new folder. It tells a replaced folder from one that was
    // merely written into, where it would still be lying.
    Held old{{"stale", "STALE"}};
    for (char letter = 'a'; letter <= 'z'; ++letter) old[std::string(1, letter)] = "OLD-" + std::string(1, letter);
    std::filesystem::create_directories(folder);
    for (const auto& [name, bytes] : old) std::ofstream(folder + "/" + name) << bytes;
    return old;
  };
  NSText text(Send<id>(NSObject::Allocate("NSTextView"), "initWithFrame:", NSRect{{0, 0}, {100, 100}}), true);
  fw::Ref<NSError> error;
  // The folder written over lies alone in a folder of its own.
  const std::string parent = places.Root() + "/parent", old = parent + "/old";
  // Runs a write that has to fail against a newly made old folder. Everything is compared by
  // content afterwards: the old folder byte for byte, and its parent for leftovers.
  const auto limited = [&](const std::function<bool()>& write) {
    std::filesystem::remove_all(parent);
    const Held before = makeOld(old);
    {
      // The limit holds for this block alone. The old folder is laid before it and the checks come
      // after it, so that just the write under test meets it.
      fw::testing_support::ScopedFileSizeLimit limit(64 << 10);
      EXPECT_FALSE(write());
    }
    EXPECT_EQ(HeldIn(old), before);
    EXPECT_EQ(HeldIn(parent), (Held{{"old", "folder"}}));
  };
  Sweep::Table table;
  for (const uint32_t options : {0u, 1u}) {
    const std::string how = options ? "(atomically)" : "";
    table.Row("NSFileWrapper::Write(a file past the size limit)" + how, Expect::AnswersDefault,
              [&, options] { limited([&] { return wrapper->Write(URLOf(old), options, nullptr, error); }); });
    table.OrdinaryURLs("NSFileWrapper::Write(over a folder)" + how, places, "old", [&, options](const Sweep::URLText& url) {
      // Made again for each spelling of the URL, since the write before has already put the new
      // folder here.
      makeOld(places.Ordinary("old"));
      EXPECT_TRUE(wrapper->Write(URL(url), options, nullptr, error));
      // The maps have to be equal as a whole, so a missing letter, an old text or a left-over
      // "stale" each fail.
      EXPECT_EQ(HeldIn(places.Ordinary("old")), written);
    });
    table.OrdinaryURLs("NSFileWrapper::Write(a folder)" + how, places, "new", [&, options](const Sweep::URLText& url) {
      EXPECT_TRUE(wrapper->Write(URL(url), options, nullptr, error));
      EXPECT_EQ(HeldIn(places.Ordinary("new")), written);
    });
    table.Row("NSText::WriteRTFD(a file past the size limit)" + how, Expect::AnswersDefault, [&, options] {
      // The 204,800 characters take at least as many bytes in TXT.rtf, which again goes past the
      // limit of 65,536.
      text.SetStringValue(std::string(200 << 10, 'h'));
      limited([&] { return text.WriteRTFD(ItemAt(old), options != 0); });
    });
    table.OrdinaryItems("NSText::WriteRTFD(over a folder)" + how, places, "old.rtfd", [&, options](const Item& file) {
      makeOld(places.Ordinary("old.rtfd"));
      // The row before leaves its long text in the shared object, so a short one is set again.
      text.SetStringValue("hello");
      EXPECT_TRUE(text.WriteRTFD(file, options != 0));
      const Held held = HeldIn(places.Ordinary("old.rtfd"));
      // The old folder held 27 files, the letters and "stale". One is left when it has been
      // replaced as a whole.
      EXPECT_EQ(held.size(), 1u);
      EXPECT_NE(held.count("TXT.rtf") ? held.at("TXT.rtf").find("hello") : std::string::npos, std::string::npos);
    });
  }
  table.Run();
}

// A drag puts the path on the drag pasteboard, where a reader cuts it at a
// NUL: only a path that names a file is dragged. (The event is no button
// press, so no drag runs; GNUstep answers for the path alone.)
TEST_F(AppKitFileRoadTest, ADragOffersOnlyAPathThatNamesAFile) {
  auto window = fw::New<NSWindow>(NSRect{{0, 0}, {200, 100}}, 15u, NSWindow::NSBackingStoreType::Buffered, false);
  auto view = fw::New<NSView>(0, 0, 50, 50);
  // The view has to be in the window before the drag, because the event below carries that
  // window's number.
  window->SetContentView(view);
  // The class method hands out an event the caller does not own, so it is wrapped as borrowed. The
  // arguments follow the parts of the selector in order, and each needs its exact native type
  // because nothing converts them on the way.
  auto keyDown = WrapBorrowed<NSEvent>(Cocoa::Send<id>(
      CachedClass<"NSEvent">(),
      "keyEventWithType:location:modifierFlags:timestamp:windowNumber:context:characters:"
      "charactersIgnoringModifiers:isARepeat:keyCode:",
      uint64_t(10), NSPoint{5, 5}, uint64_t(0), 0.0, window->WindowNumber(), static_cast<id>(nullptr),
      std::string("a"), std::string("a"), false, uint16_t(0)));
  // The same rectangle and event for each path, so the answers can differ by the path alone.
  const auto drag = [&](const std::string& path) {
    return view->DragFile(fw::New<NSString>(std::string_view(path)), {{0, 0}, {8, 8}}, false, keyDown);
  };
  std::ofstream(places.Ordinary("dragged.txt")) << "dragged";
  Sweep::Table table;
  table.Row("NSView::DragFile(a file)", Expect::AnswersDefault, [&] { EXPECT_TRUE(drag(places.Decoy())); })
      .Each<std::string>("NSView::DragFile", Expect::AnswersDefault, {places.Paths()[0]},
                         [&](const std::string& path) { EXPECT_FALSE(drag(path)); })
      .OrdinaryPaths("NSView::DragFile", places, "dragged.txt",
                     [&](const std::string& path) { EXPECT_TRUE(drag(path)); });
  table.Run();
  // Closed after Run, since the rows use the view and the window until then.
  window->Close();
}

// A window represents the file a path names, a relative one in the working
// folder (it read back none); one that names no file (a NUL inside) leaves
// the file represented; "" represents none.
TEST_F(AppKitFileRoadTest, AWindowRepresentsTheFileThePathNames) {
  auto window = fw::New<NSWindow>(NSRect{{0, 0}, {200, 100}}, 15u, NSWindow::NSBackingStoreType::Buffered, false);
  // Relative paths are expected to be completed with the folder the process is working in, which
  // is read here and not assumed.
  const std::string folder = std::filesystem::current_path().string();
  const std::string ordinary = places.Ordinary("represented.txt");
  // The path that is set, and the one that has to be read back.
  struct Represented {
    std::string path, read;
  };
  // The file name and the URL have to agree, so both are read after each setting, and an empty
  // path has to leave no URL. The title is looked at just when a file is represented, and has to
  // contain its name.
  const auto represents = [&](const Represented& file) {
    window->SetRepresentedFilename(file.path);
    EXPECT_EQ(window->RepresentedFilename(), file.read);
    const auto url = window->RepresentedURL();
    EXPECT_EQ(url ? url->Path() : "", file.read);
    if (!file.read.empty()) {
      EXPECT_NE(window->Title().find("represented.txt"), std::string::npos) << window->Title();
    }
  };
  Sweep::Table table;
  // This test lays none of these files itself. The empty path comes last, after a file has been
  // represented, so it also shows that an earlier one is cleared.
  table.Each<Represented>("NSWindow::SetRepresentedFilename", Expect::AnswersDefault,
                          {{"absolute", {ordinary, ordinary}},
                           {"relative", {"represented.txt", folder + "/represented.txt"}},
                           {"relative, in a folder", {"lists/represented.txt", folder + "/lists/represented.txt"}},
                           {"empty", {"", ""}}},
                          represents);
  // The lengths keep the NUL in the text: 11 letters, the NUL and ".txt" make 16.
  table.Each<std::string>("NSWindow::SetRepresentedFilename", Expect::AnswersDefault,
                          {{"a NUL inside", std::string("represented\0.txt", 16)},
                           {"a NUL inside an absolute path", ordinary + std::string("\0x", 2)}},
                          [&](const std::string& path) {
                            // Represents a known file first. Without it, "left as it was" could
                            // not be told from "never set".
                            represents({ordinary, ordinary});
                            window->SetRepresentedFilename(path);
                            EXPECT_EQ(window->RepresentedFilename(), ordinary);
                          });
  table.Run();
  window->Close();
}

// A window represents the file a file URL names. A URL that names none,
// another host's or one the road refuses as well as an http URL, leaves the
// file it represents (never takes the file before a NUL or %00); no URL
// (a text with a raw NUL makes none) represents none.
TEST_F(AppKitFileRoadTest, AWindowRepresentsTheFileTheURLNames) {
  auto window = fw::New<NSWindow>(NSRect{{0, 0}, {200, 100}}, 15u, NSWindow::NSBackingStoreType::Buffered, false);
  std::ofstream(places.Ordinary("represented.txt")) << "represented";
  // Starts from the folder and then sets a URL that names no file here. If a URL object was made,
  // the folder has to stay represented; if the text made none, the setting counts as Nil and
  // clears it.
  auto namingNone = [&](const std::string& text) {
    window->SetRepresentedURL(URL("file://" + places.Folder()));
    const auto url = URL(text);
    window->SetRepresentedURL(url);
    EXPECT_EQ(window->RepresentedFilename(), IsValid(url) ? places.Folder() : "");
  };
  Sweep::Table table;
  table.FileURLs("NSWindow::SetRepresentedURL", places, Expect::AnswersDefault, [&](const std::string& text) {
    // Splits the sweep by its text: a plain file URL is represented as it is written, while one
    // with an escape or a NUL goes to namingNone and must change nothing but, at most, clear the
    // file.
    if (text.starts_with("file://") && text.find("%") == std::string::npos && text.find('\0') == std::string::npos) {
      window->SetRepresentedURL(URL(text));
      EXPECT_EQ(window->RepresentedFilename(),
                text.substr(7, text.ends_with('/') ? text.size() - 8 : std::string::npos));
    } else {
      namingNone(text);
    }
  });
  // The path after the host is that of the decoy, which exists on this machine. A setter that
  // ignored the host would represent it.
  table.Each<std::string>("NSWindow::SetRepresentedURL", Expect::AnswersDefault,
                          {{"another host", "file://example.org" + places.Decoy()}}, namingNone);
  table.URLTexts("NSWindow::SetRepresentedURL", Expect::AnswersDefault, namingNone);
  table.OrdinaryURLs("NSWindow::SetRepresentedURL", places, "represented.txt", [&](const Sweep::URLText& url) {
    window->SetRepresentedURL(URL(url));
    const auto represented = window->RepresentedURL();
    // Stops this row when there is no URL, because the next line asks for its path.
    ASSERT_TRUE(represented);
    // Compares by file, since the ordinary URLs spell the same place in several ways and the path
    // read back need not match the text given.
    EXPECT_TRUE(NamesOrdinary(places, represented->Path(), "represented.txt")) << represented->Path();
  });
  table.Run();
  window->Close();
}

} // namespace
} // namespace Cocoa
