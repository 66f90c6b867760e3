// The real open and folder panels, as the application installs them, typed
// into as a keyboard user does.
#include "bridge/ClassLookup.h"
#include "bridge/Messaging.h"
#include "bridge/testing/PooledTest.h"
#include "framework/Dialogs.h"
#include "gui/Native.h"
#include "gui/NativeDialogs.h"
#include "gui/tests/DuringModal.h"

#include <gtest/gtest.h>
#include <objc/runtime.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

class FilePanelTest : public Cocoa::PooledTest {
protected:
  void SetUp() override {
    PooledTest::SetUp();
    mFolder = fs::temp_directory_path() / ("file-panels-" + std::to_string(::getpid()));
    fs::create_directories(mFolder / "tree");
    std::ofstream(mFolder / "tree" / "a.xml") << "<compendium/>";
    std::ofstream(mFolder / "tree" / "notes.txt") << "notes";
  }
  void TearDown() override {
    fs::remove_all(mFolder);
    PooledTest::TearDown();
  }
  fw::Ref<fw::FolderItem> Item(const std::string& relative) const {
    return fw::FolderItem::FromNativePath((mFolder / relative).string());
  }

  fs::path mFolder;
};

// Queues a key press for the panel as the window server would: it goes to
// the Name field.
void Key(id panel, const std::string& characters) {
  for (unsigned long type : {10ul, 11ul}) { // NSKeyDown, NSKeyUp
    id event = Cocoa::Send<id>(Cocoa::CachedClass<"NSEvent">(),
                               "keyEventWithType:location:modifierFlags:timestamp:windowNumber:context:characters:"
                               "charactersIgnoringModifiers:isARepeat:keyCode:",
                               type, Cocoa::NSPoint{}, 0ul, 0.0, Cocoa::Send<long>(panel, "windowNumber"), nullptr,
                               characters, characters, false, (unsigned short)0);
    Cocoa::Send<void>(fw::gui::NativeApplication(), "postEvent:atStart:", event, false);
  }
}

// Whether key presses wait in the queue, not yet handled. The look runs the
// loop in a mode of its own, which has nothing to serve.
bool KeysQueued() {
  constexpr unsigned long kKeyEvents = (1ul << 10) | (1ul << 11); // NSKeyDownMask | NSKeyUpMask
  return Cocoa::Send<id>(fw::gui::NativeApplication(), "nextEventMatchingMask:untilDate:inMode:dequeue:", kKeyEvents,
                         Cocoa::Send<id>(Cocoa::CachedClass<"NSDate">(), "distantPast"),
                         std::string("FilePanelTestLook"), false) != nullptr;
}

// What the user typed into the Name field is chosen on Return when it names
// whole an item the panel may choose; otherwise OK stays off, Return does
// nothing and the panel stays until cancelled.
TEST_F(FilePanelTest, ATypedPathAndReturnChooseWhatThePanelMayChoose) {
  const std::string tree = (mFolder / "tree").string();
  const auto openFile = [&](const std::string& start) {
    fw::OpenFileDialog dialog;
    dialog.Filter = "text/xml";
    dialog.InitialFolder = Item(start);
    return fw::NativeDialogs().OpenFile(dialog, nullptr);
  };
  const auto selectFolder = [&](const std::string& start) {
    fw::SelectFolderDialog dialog;
    dialog.InitialFolder = Item(start);
    return fw::NativeDialogs().SelectFolder(dialog, nullptr);
  };
  const struct {
    std::function<fw::Ref<fw::FolderItem>(const std::string& start)> show;
    std::string start, typed, chosen; // chosen: "" when the panel is cancelled
    std::string title;                 // given where the caller gives none
  } cases[] = {
      {openFile, "tree", "a.xml", tree + "/a.xml", "Choose a File"},
      {openFile, ".", "tree/a.xml", tree + "/a.xml", "Choose a File"},
      {openFile, ".", tree + "/a.xml", tree + "/a.xml", "Choose a File"},
      {openFile, "tree", "notes.txt", "", "Choose a File"}, // not XML
      {openFile, "tree", "gone.xml", "", "Choose a File"},
      {selectFolder, ".", tree + "/", tree, "Choose a Folder"},
      {selectFolder, "tree", "a.xml", "", "Choose a Folder"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.typed);
    bool okOn = false;
    std::string title;
    // One step a firing once the keys of the one before are handled: the
    // whole text in one key, as an input method or a paste hands it over;
    // Return; Cancel, when Return left the panel open. The modal loop sees a
    // cancel from a timer at its next event, which nothing else may bring
    // (the pointer elsewhere, no window manager): one is posted.
    const std::function<void(id panel)> steps[] = {
        [&](id panel) {
          title = Cocoa::Send<std::string>(panel, "title");
          Key(panel, c.typed);
        },
        [&](id panel) {
          okOn = Cocoa::Send<bool>(Cocoa::Send<id>(panel, "defaultButtonCell"), "isEnabled");
          Key(panel, "\r");
        },
        [&](id panel) {
          Cocoa::Send<void>(panel, "cancel:", nullptr);
          fw::gui::WakeEventLoop();
        }};
    size_t next = 0;
    fw::testing::DuringModal user(
        [&] {
          if (next < std::size(steps) && !KeysQueued()) steps[next++](Cocoa::Send<id>(fw::gui::NativeApplication(), "modalWindow"));
        },
        true);
    const auto chosen = c.show(c.start);
    EXPECT_EQ(chosen ? chosen->NativePath() : "", c.chosen);
    EXPECT_EQ(okOn, !c.chosen.empty());
    EXPECT_EQ(title, c.title);
  }
}

// Counts the icons looked up for files within a folder while it lives. As
// GNUstep's panel reads a folder into its browser it looks up every entry's
// icon, a realpath and a stat each.
class IconLookups {
public:
  explicit IconLookups(const fs::path& folder) {
    sFolder = folder.string() + "/";
    sCount = 0;
    sOriginal = class_replaceMethod(Cocoa::CachedClass<"NSWorkspace">(), sel_registerName("iconForFile:"),
                                    reinterpret_cast<IMP>(&Counted), "@@:@");
  }
  ~IconLookups() {
    class_replaceMethod(Cocoa::CachedClass<"NSWorkspace">(), sel_registerName("iconForFile:"), sOriginal, "@@:@");
  }
  IconLookups(const IconLookups&) = delete;
  IconLookups& operator=(const IconLookups&) = delete;

  int Count() const { return sCount; }

private:
  static id Counted(id self, SEL selector, id path) {
    if (path && Cocoa::Send<std::string>(path, "description").starts_with(sFolder)) ++sCount;
    return reinterpret_cast<id (*)(id, SEL, id)>(sOriginal)(self, selector, path);
  }

  static inline std::string sFolder;
  static inline int sCount = 0;
  static inline IMP sOriginal = nullptr;
};

// A path typed a key at a time reads a folder of many files only as it
// enters it, at the "/" after its name, and once: a file beside it whose name
// begins with the folder's ("big.xml" beside "big") never; within it no
// later key does, nor Return, which finds the typed name among the folder's
// items and chooses it.
TEST_F(FilePanelTest, ATypedPathReadsALargeFolderOnceAsItEntersIt) {
  const fs::path big = mFolder / "tree" / "big";
  fs::create_directories(big);
  constexpr int kEntries = 200;
  for (int entry = 0; entry < kEntries; ++entry)
    std::ofstream(big / ("e" + std::to_string(entry) + ".xml")) << "<compendium/>";
  std::ofstream(mFolder / "tree" / "big.xml") << "<compendium/>";
  const struct {
    std::string typed;
    size_t enters; // the key whose "/" enters the folder; none beside it
  } cases[] = {
      {(mFolder / "tree" / "big.xml").string(), std::string::npos},
      {(big / "e7.xml").string(), big.string().size()},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.typed);
    IconLookups lookups(big);
    std::vector<int> lookedAt; // of the folder's entries, once each key has been handled
    size_t next = 0;
    bool returned = false;
    fw::testing::DuringModal user(
        [&] {
          if (returned || KeysQueued()) return;
          id panel = Cocoa::Send<id>(fw::gui::NativeApplication(), "modalWindow");
          if (next > 0) lookedAt.push_back(lookups.Count());
          if (next < c.typed.size()) {
            Key(panel, c.typed.substr(next++, 1));
            return;
          }
          Key(panel, "\r");
          returned = true;
        },
        true);
    fw::OpenFileDialog dialog;
    dialog.Filter = "text/xml";
    dialog.InitialFolder = Item(".");
    const auto chosen = fw::NativeDialogs().OpenFile(dialog, nullptr);

    EXPECT_EQ(chosen ? chosen->NativePath() : "", c.typed);
    ASSERT_EQ(lookedAt.size(), c.typed.size());
    for (size_t key = 0; key < c.typed.size(); ++key)
      ASSERT_EQ(lookedAt[key], key < c.enters ? 0 : kEntries)
          << "of its " << kEntries << " entries, once \"" << c.typed.substr(0, key + 1) << "\" was typed";
    EXPECT_EQ(lookups.Count(), c.enters == std::string::npos ? 0 : kEntries) << "once Return was typed";
  }
}

} // namespace
