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

#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <ostream>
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
    std::ofstream(mFolder / "tree" / "Spells.XML") << "<compendium/>";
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
      {openFile, "tree", "Spells.XML", tree + "/Spells.XML", "Choose a File"},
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

// Counts the sends of an instance method of GNUstep's class while it lives,
// those `counted` takes (all where none is given); the method does its work
// as before.
template <Cocoa::detail::ClassName Selector, class R, class... A> class CountedSends {
public:
  explicit CountedSends(Class cls, std::function<bool(A...)> counted = {}) : mClass(cls) {
    Method method = class_getInstanceMethod(cls, sel_registerName(Selector.text));
    sOriginal = method_getImplementation(method);
    mEncoding = method_getTypeEncoding(method);
    sCounted = std::move(counted);
    sCount = 0;
    class_replaceMethod(cls, sel_registerName(Selector.text),
                        reinterpret_cast<IMP>(reinterpret_cast<void (*)()>(&Counting)), mEncoding.c_str());
  }
  ~CountedSends() { class_replaceMethod(mClass, sel_registerName(Selector.text), sOriginal, mEncoding.c_str()); }
  CountedSends(const CountedSends&) = delete;
  CountedSends& operator=(const CountedSends&) = delete;

  int Count() const { return sCount; }

private:
  static R Counting(id self, SEL selector, A... arguments) {
    if (!sCounted || sCounted(arguments...)) ++sCount;
    return reinterpret_cast<R (*)(id, SEL, A...)>(reinterpret_cast<void (*)()>(sOriginal))(self, selector, arguments...);
  }

  Class mClass;
  std::string mEncoding;
  static inline std::function<bool(A...)> sCounted;
  static inline int sCount = 0;
  static inline IMP sOriginal = nullptr;
};

std::string Text(id text) { return text ? Cocoa::Send<std::string>(text, "description") : ""; }

// The listings of the folder GNUstep's panel reads into its browser.
class FolderReads : public CountedSends<"directoryContentsAtPath:", id, id> {
public:
  explicit FolderReads(const fs::path& folder)
      : CountedSends(Cocoa::CachedClass<"NSFileManager">(), [folder](id path) { return Text(path) == folder; }) {}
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
    FolderReads reads(big);
    std::vector<int> lookedAt; // reads of the folder, once each key has been handled
    size_t next = 0;
    bool returned = false;
    fw::testing::DuringModal user(
        [&] {
          if (returned || KeysQueued()) return;
          id panel = Cocoa::Send<id>(fw::gui::NativeApplication(), "modalWindow");
          if (next > 0) lookedAt.push_back(reads.Count());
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
      ASSERT_EQ(lookedAt[key], key < c.enters ? 0 : 1)
          << "reads of the folder, once \"" << c.typed.substr(0, key + 1) << "\" was typed";
    EXPECT_EQ(reads.Count(), c.enters == std::string::npos ? 0 : 1) << "once Return was typed";
  }
}

// The browser of a panel, made and sent to the folder without being shown:
// a panel with a delegate is filled by GNUstep itself.
id PanelBrowser(id panel) {
  std::vector<id> views = {Cocoa::Send<id>(panel, "contentView")};
  for (size_t next = 0; next < views.size(); ++next) {
    if (Cocoa::Send<bool>(views[next], "isKindOfClass:", Cocoa::CachedClass<"NSBrowser">())) return views[next];
    id subviews = Cocoa::Send<id>(views[next], "subviews");
    for (uint64_t index = 0; index < Cocoa::Send<uint64_t>(subviews, "count"); ++index)
      views.push_back(Cocoa::Send<id>(subviews, "objectAtIndex:", index));
  }
  return nullptr;
}

struct ShownCell {
  std::string name;
  bool leaf;
  Cocoa::NSSize iconSize;
  id icon; // its TIFF data
  bool operator==(const ShownCell& other) const {
    return name == other.name && leaf == other.leaf && iconSize.width == other.iconSize.width &&
           iconSize.height == other.iconSize.height && Cocoa::Send<bool>(icon, "isEqual:", other.icon);
  }
};

void PrintTo(const ShownCell& cell, std::ostream* out) {
  *out << "\"" << cell.name << "\"" << (cell.leaf ? " leaf " : " folder ") << cell.iconSize.width << "×"
       << cell.iconSize.height;
}

// What the browser's columns from `first` on show, column by column.
std::vector<std::vector<ShownCell>> ShownColumns(id browser, int64_t first) {
  std::vector<std::vector<ShownCell>> columns;
  for (int64_t column = first; column <= Cocoa::Send<int64_t>(browser, "lastColumn"); ++column) {
    id cells = Cocoa::Send<id>(Cocoa::Send<id>(browser, "matrixInColumn:", column), "cells");
    auto& shown = columns.emplace_back();
    for (uint64_t row = 0; row < Cocoa::Send<uint64_t>(cells, "count"); ++row) {
      id cell = Cocoa::Send<id>(cells, "objectAtIndex:", row);
      id icon = Cocoa::Send<id>(cell, "image");
      shown.push_back({Text(Cocoa::Send<id>(cell, "stringValue")), Cocoa::Send<bool>(cell, "isLeaf"),
                       icon ? Cocoa::Send<Cocoa::NSSize>(icon, "size") : Cocoa::NSSize{},
                       icon ? Cocoa::Send<id>(icon, "TIFFRepresentation") : nullptr});
    }
  }
  return columns;
}

// A folder's column shows what GNUstep's own reading of it shows, whatever
// the folder holds and however the panel is set: the same entries in the
// same order, each with its name, its icon at its size and as a folder or
// not.
TEST_F(FilePanelTest, AFoldersColumnShowsWhatGNUstepsOwnReadingShows) {
  const fs::path tree = mFolder / "tree";
  for (const char* file : {"B.XML", "two\nlines.xml", ".dot.xml", "listed.xml", "fifo.xml"})
    std::ofstream(tree / file) << "<compendium/>";
  std::ofstream(tree / ".hidden") << "listed.xml\nsub2\n";
  std::ofstream(tree / "run.xml") << "#!/bin/sh\n";
  fs::permissions(tree / "run.xml", fs::perms::owner_all | fs::perms::group_read | fs::perms::others_read);
  for (const char* folder : {"sub", "sub2", "folder.xml", "pkg.app/Contents"}) fs::create_directories(tree / folder);
  fs::remove(tree / "fifo.xml");
  ASSERT_EQ(mkfifo((tree / "fifo.xml").c_str(), 0644), 0);
  fs::create_symlink("a.xml", tree / "link.xml");
  fs::create_symlink("nowhere", tree / "gone.xml");
  fs::create_symlink("sub", tree / "linkdir");
  id xml = Cocoa::Send<id>(Cocoa::CachedClass<"NSArray">(), "arrayWithObject:", std::string("xml"));
  const struct {
    const char* name;
    const char* className;
    std::function<void(id panel)> set;
    fs::path shown;
  } cases[] = {
      {"open, XML", "NSOpenPanel", [&](id panel) { Cocoa::Send<void>(panel, "setAllowedFileTypes:", xml); }, tree},
      {"open, folders", "NSOpenPanel",
       [](id panel) {
         Cocoa::Send<void>(panel, "setCanChooseFiles:", false);
         Cocoa::Send<void>(panel, "setCanChooseDirectories:", true);
       },
       tree},
      {"save, XML", "NSSavePanel", [&](id panel) { Cocoa::Send<void>(panel, "setAllowedFileTypes:", xml); }, tree},
      {"open, hidden files", "NSOpenPanel", [](id panel) { Cocoa::Send<void>(panel, "setShowsHiddenFiles:", true); },
       tree},
      {"open, packages as folders", "NSOpenPanel",
       [](id panel) { Cocoa::Send<void>(panel, "setTreatsFilePackagesAsDirectories:", true); }, tree},
      {"open, within a package", "NSOpenPanel", [](id) {}, tree / "pkg.app" / "Contents"},
  };
  id delegate = Cocoa::Send<id>(Cocoa::NSObject::Initialize(Cocoa::NSObject::Allocate("NSObject")), "autorelease");
  const auto depth = std::distance(tree.begin(), tree.end()) - 1; // the root's column is the first
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<std::vector<ShownCell>> shown[2];
    for (const bool gnusteps : {false, true}) {
      id panel = Cocoa::Send<id>(Cocoa::NSObject::Initialize(Cocoa::NSObject::Allocate(c.className)), "autorelease");
      if (gnusteps) Cocoa::Send<void>(panel, "setDelegate:", delegate);
      c.set(panel);
      Cocoa::Send<void>(panel, "setDirectory:", c.shown.string());
      shown[gnusteps] = ShownColumns(PanelBrowser(panel), depth);
      Cocoa::Send<void>(panel, "setDelegate:", static_cast<id>(nullptr));
    }
    ASSERT_FALSE(shown[1].empty());
    EXPECT_FALSE(shown[1].front().empty());
    EXPECT_EQ(shown[0], shown[1]);
  }
}

// A panel for a type offers its files whatever the case of their extension,
// and no others; so does GNUstep's own reading of the folder.
TEST_F(FilePanelTest, APanelForATypeOffersItsFilesWhateverTheCaseOfTheirExtension) {
  const fs::path tree = mFolder / "tree";
  std::ofstream(tree / "Feats.Xml") << "<compendium/>";
  id xml = Cocoa::Send<id>(Cocoa::CachedClass<"NSArray">(), "arrayWithObject:", std::string("xml"));
  id delegate = Cocoa::Send<id>(Cocoa::NSObject::Initialize(Cocoa::NSObject::Allocate("NSObject")), "autorelease");
  const auto depth = std::distance(tree.begin(), tree.end()) - 1;
  for (const char* className : {"NSOpenPanel", "NSSavePanel"}) {
    for (const bool gnusteps : {false, true}) {
      SCOPED_TRACE(std::string(className) + (gnusteps ? ", GNUstep's reading" : ""));
      id panel = Cocoa::Send<id>(Cocoa::NSObject::Initialize(Cocoa::NSObject::Allocate(className)), "autorelease");
      if (gnusteps) Cocoa::Send<void>(panel, "setDelegate:", delegate);
      Cocoa::Send<void>(panel, "setAllowedFileTypes:", xml);
      Cocoa::Send<void>(panel, "setDirectory:", tree.string());
      const auto columns = ShownColumns(PanelBrowser(panel), depth);
      Cocoa::Send<void>(panel, "setDelegate:", static_cast<id>(nullptr));
      ASSERT_FALSE(columns.empty());
      std::vector<std::string> names;
      for (const ShownCell& cell : columns.front()) names.push_back(cell.name);
      EXPECT_EQ(names, (std::vector<std::string>{"a.xml", "Feats.Xml", "Spells.XML"}));
    }
  }
}

// Filling a folder's column costs the same few lookups however many entries
// it has: GNUstep looked up every entry's icon (a realpath and a stat) and
// inserted every row into the column, which walks the rows before it.
TEST_F(FilePanelTest, FillingAColumnCostsAFewLookupsHoweverManyEntriesTheFolderHas) {
  const fs::path tree = mFolder / "tree";
  struct Costs {
    int icons, insertions;
    bool operator==(const Costs&) const = default;
  };
  const auto fill = [&](const fs::path& folder, int entries) {
    fs::create_directories(folder / "sub");
    for (int entry = 0; entry < entries; ++entry)
      std::ofstream(folder / ("e" + std::to_string(entry) + ".xml")) << "<compendium/>";
    CountedSends<"iconForFile:", id, id> icons(Cocoa::CachedClass<"NSWorkspace">(), [&](id path) {
      return Text(path).starts_with(folder.string() + "/");
    });
    CountedSends<"insertRow:withCells:", void, int64_t, id> insertions(Cocoa::CachedClass<"NSMatrix">());
    id panel = Cocoa::Send<id>(Cocoa::NSObject::Initialize(Cocoa::NSObject::Allocate("NSOpenPanel")), "autorelease");
    Cocoa::Send<void>(panel, "setDirectory:", folder.string());
    const auto column = Cocoa::Send<int64_t>(PanelBrowser(panel), "lastColumn");
    EXPECT_EQ(Cocoa::Send<uint64_t>(
                  Cocoa::Send<id>(Cocoa::Send<id>(PanelBrowser(panel), "matrixInColumn:", column), "cells"), "count"),
              uint64_t(entries + 1));
    return Costs{icons.Count(), insertions.Count()};
  };
  const Costs few = fill(tree / "few", 500), many = fill(tree / "many", 1000);
  EXPECT_EQ(few, many) << "icons " << few.icons << " and " << many.icons << ", rows inserted " << few.insertions
                       << " and " << many.insertions;
  EXPECT_LE(many.icons, 2) << "a folder and a kind of file";
}

} // namespace
