// Every AppKit member that names, opens or writes a file, over the places a
// caller may mislead it with: each row answers the member's failure at once
// (a fifo with no peer never holds it), none reads the file before a NUL or
// %00, and none writes over the decoy or beside the folder.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "appkit/AppKitWrappers.h"
#include "appkit/NSAttributedString.h"
#include "appkit/NSEvent.h"
#include "appkit/NSBundle.h"
#include "appkit/NSFileWrapper.h"
#include "appkit/NSImage.h"
#include "appkit/NSImageRep.h"
#include "appkit/NSPasteboard.h"
#include "appkit/NSText.h"
#include "appkit/NSView.h"
#include "appkit/NSWindow.h"
#include "bridge/services/NSError.h"
#include "bridge/testing/PooledTest.h"
#include "bridge/testing/Sweep.h"
#include "corefoundation/CFError.h"
#include "foundation/NSData.h"
#include "foundation/NSDictionary.h"
#include "foundation/NSString.h"
#include "foundation/NSURL.h"
#include "framework/Exceptions.h"
#include "framework/FolderItem.h"

namespace Cocoa {
namespace {

using Sweep::Expect;
using Item = fw::Ref<fw::FolderItem>;

class AppKitFileRoadTest : public PooledTest {
protected:
  void SetUp() override {
    PooledTest::SetUp();
    RegisterAppKitWrappers();
  }
  bool IsFolder(const std::string& path) const { return path == places.Folder(); }
  bool IsFolderURL(const std::string& url) const { return url == "file://" + places.Folder() + "/"; }

  Sweep::Places places;
};

fw::Ref<NSURL> URL(const std::string& text) { return fw::New<NSURL>(text); }

// Texts and URLs whose part before a NUL or %00 names the folder of the places.
std::vector<Sweep::Case<std::string>> FolderBeforeNUL(const Sweep::Places& places) {
  return {{"NUL", places.Folder() + std::string("\0/x", 3)}};
}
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
        EXPECT_FALSE(NSBundle(path).Id());
        EXPECT_FALSE(NSBundle::LoadFromPath(path));
      })
      .Each("NSBundle(URL before a NUL)", Expect::AnswersDefault, FolderURLsBeforeNUL(places), [](const std::string& url) {
        EXPECT_FALSE(NSBundle(URL(url)).Id());
        EXPECT_FALSE(NSBundle::LoadFromURL(URL(url)));
      });
  table.Run();
}

// Loading opens the executable: a fifo with no writer would hold it for
// good. An auxiliary executable is one name in the bundle.
TEST_F(AppKitFileRoadTest, ABundleLoadsAndNamesOnlyRegularFilesInsideIt) {
  const std::string folder = places.Root() + "/Fifo.bundle";
  std::filesystem::create_directories(folder + "/Resources");
  std::ofstream(folder + "/Resources/Info-gnustep.plist") << "{ NSExecutable = \"Code\"; }";
  ASSERT_EQ(mkfifo((folder + "/Code").c_str(), 0600), 0);
  auto bundle = fw::New<NSBundle>(folder);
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
  table.Each<std::string>("NSBundle::PathForAuxiliaryExecutable", Expect::AnswersDefault,
                          {{"..", "../../../../../../bin/sh"}, {"sub-path", "Resources/Info-gnustep.plist"},
                           {"fifo", "Code"}, {"NUL", std::string("Code\0x", 6)}},
                          [&](const std::string& name) {
                            EXPECT_EQ(bundle->PathForAuxiliaryExecutable(name), "");
                            EXPECT_FALSE(bundle->URLForAuxiliaryExecutable(name));
                            EXPECT_FALSE(bundle->FileForAuxiliaryExecutable(name));
                          });
  table.Run();
  EXPECT_FALSE(bundle->IsLoaded());
}

TEST_F(AppKitFileRoadTest, FileWrappersReadAndWriteOnlyWhatTheURLNames) {
  auto file = fw::New<NSFileWrapper>(fw::New<NSData>(std::string_view("hello")));
  // A child named out of the folder would land beside it: "../../escaped".
  auto escaping = fw::New<NSFileWrapper>(NSDictionary::Create());
  escaping->AddRegularFile(fw::New<NSData>(std::string_view("out")), "../../escaped");
  fw::Ref<NSError> error;
  Sweep::Table table;
  table.FileURLs("NSFileWrapper(URL, options, error)", places, Expect::AnswersDefault, [&](const std::string& url) {
    EXPECT_EQ(NSFileWrapper(URL(url), 0, error).Id() != nullptr, IsFolderURL(url));
  });
  table.FileURLs("NSFileWrapper::Read", places, Expect::AnswersDefault, [&](const std::string& url) {
    EXPECT_EQ(fw::New<NSFileWrapper>(NSDictionary::Create())->Read(URL(url), 0, error), IsFolderURL(url));
  });
  table.FileURLs("NSFileWrapper::MatchesContents", places, Expect::AnswersDefault,
                 [&](const std::string& url) { EXPECT_FALSE(file->MatchesContents(URL(url))); });
  table.FileURLs("NSFileWrapper::Write", places, Expect::AnswersDefault, [&](const std::string& url) {
    EXPECT_EQ(file->Write(URL(url), 0, nullptr, error), url == "file://" + places.Missing());
  });
  table.Each("NSFileWrapper(URL before a NUL)", Expect::AnswersDefault, FolderURLsBeforeNUL(places),
             [&](const std::string& url) {
               EXPECT_FALSE(NSFileWrapper(URL(url), 0, error).Id());
               EXPECT_FALSE(fw::New<NSFileWrapper>(NSDictionary::Create())->Read(URL(url), 0, error));
             });
  table.Row("NSFileWrapper::Write(Nil)", Expect::AnswersDefault, [&] {
    error = nullptr;
    EXPECT_FALSE(file->Write(nullptr, 0, nullptr, error));
    ASSERT_TRUE(error);
    EXPECT_EQ(error->Code(), 518);
  });
  table.Row("NSFileWrapper::Write(child ../../escaped)", Expect::AnswersDefault, [&] {
    EXPECT_FALSE(escaping->Write(URL("file://" + places.Root() + "/written"), 0, nullptr, error));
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
        if (!IsFolderURL(url)) EXPECT_FALSE(NSAttributedString::CreateFromURL(URL(url), attributes));
      })
      .Items("NSAttributedString::CreateFromFile", places, Expect::AnswersDefault, [&](const Item& file) {
        if (!IsFolder(file->NativePath())) EXPECT_FALSE(NSAttributedString::CreateFromFile(file, attributes));
      })
      .Items("NSPasteboard::GetPasteboard(file)", places, Expect::AnswersDefault,
             [](const Item& file) { EXPECT_FALSE(NSPasteboard::GetPasteboard(file)); });
  table.Run();
}

// RTFD is a folder: GNUstep answered YES over a plain file and onto a fifo,
// writing nothing.
TEST_F(AppKitFileRoadTest, RTFDIsReadAndWrittenOnlyAsTheFolderTheCallerNamed) {
  NSText text(Send<id>(NSObject::Allocate("NSTextView"), "initWithFrame:", NSRect{{0, 0}, {100, 100}}), true);
  text.SetStringValue("hello");
  Sweep::Table table;
  table.Items("NSText::ReadRTFD", places, Expect::AnswersDefault,
              [&](const Item& file) { EXPECT_FALSE(text.ReadRTFD(file)); });
  for (bool atomically : {false, true})
    table.Items(std::string("NSText::WriteRTFD") + (atomically ? "(atomically)" : ""), places, Expect::AnswersDefault,
                [&, atomically](const Item& file) {
                  const std::string path = file->NativePath();
                  EXPECT_EQ(text.WriteRTFD(file, atomically), path == places.Missing() || IsFolder(path));
                });
  table.Row("NSText::WriteRTFD(plain file)", Expect::AnswersDefault, [&] {
    const std::string plain = places.Root() + "/plain.rtfd";
    std::ofstream(plain) << "plain";
    EXPECT_FALSE(text.WriteRTFD(fw::FolderItem::FromNativePath(plain), false));
  });
  table.Run();
}

// A drag puts the path on the drag pasteboard, where a reader cuts it at a
// NUL: only a path that names a file is dragged. (The event is no button
// press, so no drag runs; GNUstep answers for the path alone.)
TEST_F(AppKitFileRoadTest, ADragOffersOnlyAPathThatNamesAFile) {
  auto window = fw::New<NSWindow>(NSRect{{0, 0}, {200, 100}}, 15u, NSWindow::NSBackingStoreType::Buffered, false);
  auto view = fw::New<NSView>(0, 0, 50, 50);
  window->SetContentView(view);
  auto keyDown = WrapBorrowed<NSEvent>(Cocoa::Send<id>(
      CachedClass<"NSEvent">(),
      "keyEventWithType:location:modifierFlags:timestamp:windowNumber:context:characters:"
      "charactersIgnoringModifiers:isARepeat:keyCode:",
      uint64_t(10), NSPoint{5, 5}, uint64_t(0), 0.0, window->WindowNumber(), static_cast<id>(nullptr),
      std::string("a"), std::string("a"), false, uint16_t(0)));
  const auto drag = [&](const std::string& path) {
    return view->DragFile(fw::New<NSString>(std::string_view(path)), {{0, 0}, {8, 8}}, false, keyDown);
  };
  Sweep::Table table;
  table.Row("NSView::DragFile(a file)", Expect::AnswersDefault, [&] { EXPECT_TRUE(drag(places.Decoy())); })
      .Each<std::string>("NSView::DragFile", Expect::AnswersDefault,
                         {places.Paths()[0], places.Paths()[1]},
                         [&](const std::string& path) { EXPECT_FALSE(drag(path)); });
  table.Run();
  window->Close();
}

} // namespace
} // namespace Cocoa
