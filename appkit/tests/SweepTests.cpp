// Every AppKit member that takes an object, called with Nil, every index,
// count or range called with -1 and a number past 32 bits, and every text,
// number, rect or point called with the sweep's odd values, on real native
// objects. A member the header says sends Nil on is listed so.
#include <cfloat>
#include <climits>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <limits>
#include <string>
#include <utility>
#include <vector>

#include "appkit/ATSFont.h"
#include "appkit/AppKitWrappers.h"
#include "appkit/CocoaMenuItem.h"
#include "appkit/MenuItemWindowMenu.h"
#include "appkit/NSAffineTransform.h"
#include "appkit/NSApplication.h"
#include "appkit/NSBezierPath.h"
#include "appkit/NSBitmapImageRep.h"
#include "appkit/NSBundle.h"
#include "appkit/NSButtonCell.h"
#include "appkit/NSColor.h"
#include "appkit/NSColorspace.h"
#include "appkit/NSDockTile.h"
#include "appkit/NSDocument.h"
#include "appkit/NSEvent.h"
#include "appkit/NSFileWrapper.h"
#include "appkit/NSFont.h"
#include "appkit/NSFontDescriptor.h"
#include "appkit/NSFontManager.h"
#include "appkit/NSGraphicsContext.h"
#include "appkit/NSImage.h"
#include "appkit/NSImageRep.h"
#include "appkit/NSLayoutManager.h"
#include "appkit/NSMenu.h"
#include "appkit/NSMenuItem.h"
#include "appkit/NSMutableAttributedString.h"
#include "appkit/NSPasteboard.h"
#include "appkit/NSPasteboardItem.h"
#include "appkit/NSPrinter.h"
#include "appkit/NSRunningApplication.h"
#include "appkit/NSScreen.h"
#include "appkit/NSTableColumn.h"
#include "appkit/NSTextAttachment.h"
#include "appkit/NSTextContainer.h"
#include "appkit/NSTextList.h"
#include "appkit/NSTextStorage.h"
#include "appkit/NSTextTable.h"
#include "appkit/NSTextView.h"
#include "appkit/NSToolbar.h"
#include "appkit/NSToolbarItem.h"
#include "appkit/NSView.h"
#include "appkit/NSWindow.h"
#include "appkit/NSWindowController.h"
#include "appkit/StandardMenuCommands.h"
#include "appkit/tests/ImageTestSupport.h"
#include "appkit/tests/TextTesting.h"
#include "bridge/AutoreleasePool.h"
#include "bridge/NativeException.h"
#include "bridge/testing/GraphRows.h"
#include "bridge/testing/NestedCollections.h"
#include "bridge/testing/PooledTest.h"
#include "bridge/testing/RecordingDouble.h"
#include "bridge/testing/Sweep.h"
#include "coregraphics/CGDataProvider.h"
#include "coregraphics/CGImage.h"
#include "coregraphics/CGPDFDocument.h"
#include "corefoundation/CFData.h"
#include "corefoundation/Frameworks.h"
#include "foundation/NSArray.h"
#include "foundation/NSData.h"
#include "foundation/NSDate.h"
#include "foundation/NSDictionary.h"
#include "foundation/NSMutableArray.h"
#include "foundation/NSNumber.h"
#include "foundation/NSSet.h"
#include "foundation/NSString.h"
#include "foundation/NSStringDrawing.h"
#include "foundation/NSURL.h"
#include "foundation/NSValue.h"
#include "foundation/tests/NotFound.h"
#include "framework/Text.h"
#include "framework/tests/NestedValues.h"
#include "gui/Controls.h"
#include "gui/Picture.h"

namespace Cocoa {
namespace {

using Sweep::Expect;

// Runs the call; when it raises, the check runs before the exception goes on.
void CheckedOnRaise(const std::function<void()>& call, const std::function<void()>& check) {
  // The check runs when the call raises and at no other time. A row whose call might return
  // instead therefore needs its check repeated, as the tests do after their tables have run. The
  // bare throw hands on the same exception, so the table can still tell one kind from another,
  // such as out of bounds from a missing object.
  try {
    call();
  } catch (...) {
    check();
    throw;
  }
}

constexpr auto kJPEG = NSBitmapImageRep::NSBitmapImageFileType(3);

// A bitmap of side × side pixels of one colour.
fw::Ref<NSBitmapImageRep> FilledBitmap(int64_t side, fw::Color colour) {
  // The picture is drawn on pixel by pixel and then turned into a native image, so the bitmap
  // comes from the same road the other image tests take. The work grows with the square of the
  // side, which is why the rows use sides of 16 and less.
  auto picture = fw::New<fw::Picture>(side, side);
  for (int64_t y = 0; y < side; ++y)
    for (int64_t x = 0; x < side; ++x) picture->SetPixel(x, y, colour);
  return fw::New<NSBitmapImageRep>(CoreGraphics::CGImage::NewCGImage(picture));
}

// The PNG of a transparent bitmap of that size.
std::string PNGOf(int64_t width, int64_t height) {
  // The planes block has room for one 8-byte pointer and names no pixels of the caller's, so the
  // kit provides the memory itself. The two zeros at the end leave bytes per row and bits per
  // pixel to be worked out from the width and the four 8-bit samples.
  return fw::New<NSBitmapImageRep>(fw::New<fw::MemoryBlock>(8), width, height, 8, 4, true, false,
                                   "NSDeviceRGBColorSpace", 0, 0)
      ->Representation(NSBitmapImageRep::NSBitmapImageFileType(4), nullptr)
      ->StringValue();
}

// JPEG data the kit reads back as a bitmap of that size, whose first pixel
// has that much red (within JPEG's loss).
void ExpectJPEGOf(const fw::Ref<NSData>& jpeg, int64_t width, int64_t height, double red) {
  // Each step needs the one before: data there at all, then a bitmap read from it, then its sides.
  // A failed ASSERT leaves this helper only, so the calling row goes on with its next statement
  // and may report further failures of its own.
  ASSERT_TRUE(IsValid(jpeg));
  NSBitmapImageRep read(jpeg);
  ASSERT_TRUE(read.Id());
  EXPECT_EQ(read.PixelsWide(), width);
  EXPECT_EQ(read.PixelsHigh(), height);
  // A red of 0 means the colour is not looked at, which the row with noise makes use of. For the
  // filled bitmaps the expected 1 may come back as anything from 0.98 up, since JPEG does not keep
  // colours exactly.
  if (red > 0) {
    EXPECT_NEAR(read.GetColor(0, 0)->RedComponent(), red, 0.02);
  }
}

// A name of `length` bytes made of short parts: "ab/ab/…".
std::string ShortParts(size_t length) {
  std::string name;
  while (name.size() < length) name += "ab/";
  // The loop stops up to two bytes past the wanted length, and the cut makes it exact: for 4 it
  // builds "ab/ab/" and keeps "ab/a". No part between slashes is longer than two bytes, so it is
  // the length of the whole path that is tried, not that of a single name.
  name.resize(length);
  return name;
}

// Counts the resource lookups GNUstep's bundles make while it lives: an image
// name is looked for with each image type in each folder. Unless `search`,
// each answers no file at once, so a search that should not have begun ends
// in no time, counted.
class ResourceLookups {
public:
  // The method is replaced for the whole process and the old implementation kept for forwarding
  // and for the destructor. As that state is static, one of these may live at a time: a second
  // would save Counted as the original, and a forwarded lookup would then call itself.
  explicit ResourceLookups(bool search) {
    sCount = 0;
    sSearch = search;
    sOriginal = class_replaceMethod(CachedClass<"NSBundle">(), sel_registerName(kSelector),
                                    RecordingDouble::Implementation(&Counted), kEncoding);
  }
  // Putting the old implementation back in the destructor ends the counting with the scope, also
  // when a check or an exception leaves the row early. Otherwise later rows that load images would
  // go on being counted, or be answered that there is no such file.
  ~ResourceLookups() {
    class_replaceMethod(CachedClass<"NSBundle">(), sel_registerName(kSelector), sOriginal, kEncoding);
  }
  // A copy would put the original method back when it went, while the first object still relied on
  // counting, so neither copying nor assigning is allowed.
  ResourceLookups(const ResourceLookups&) = delete;
  ResourceLookups& operator=(const ResourceLookups&) = delete;

  int Count() const { return sCount; }

private:
  static constexpr const char* kSelector = "pathForResource:ofType:inDirectory:";
  // The encoding says: answers an object, takes the object itself, the selector and three objects.
  // It has to agree with the parameters of Counted, since the runtime hands this text to whoever
  // asks for the method's signature.
  static constexpr const char* kEncoding = "@@:@@@";
  // Stands in for the bundle's lookup. It is a plain function without an object of this class to
  // reach, which is why the count, the switch and the original are static members. Nil is the
  // method's own answer for a file not found, so the caller simply goes on to its next name or
  // folder.
  static id Counted(id self, SEL selector, id name, id type, id folder) {
    ++sCount;
    if (!sSearch) return nullptr;
    // An IMP has to be called through a pointer of the method's real type, three object arguments
    // after self and selector, or the arguments would not be passed as the method reads them. The
    // selector received is handed on, so the original sees the call as it was made.
    return reinterpret_cast<id (*)(id, SEL, id, id, id)>(reinterpret_cast<void (*)()>(sOriginal))(self, selector, name,
                                                                                                 type, folder);
  }

  static inline int sCount = 0;
  static inline bool sSearch = true;
  static inline IMP sOriginal = nullptr;
};

// The archive of the object (GNUstep's archiver's, as RTFD is one).
fw::Ref<NSData> ArchiveOf(id object) {
  // The false says that the data is not the caller's to release, as with any object from a class
  // method that is not alloc, new or copy. Objects this file allocates itself are wrapped with
  // true instead.
  return fw::New<NSData>(Send<id>(NSClassFromString("NSArchiver"), "archivedDataWithRootObject:", object), false);
}

// The archive of a file wrapper whose file's attributes hold a value of
// NSValue's own type, the type in the archive made to name a million
// objects where the value's bytes are a million bytes.
fw::Ref<NSData> ArchiveWithCraftedValue() {
  // The value goes the ordinary way into the archive: it is set as one attribute of a small file's
  // wrapper and the wrapper is serialized. Only then is the type changed in the bytes, so
  // everything around it is an archive the kit itself wrote.
  const NSValue value(fw::New<fw::MemoryBlock>(1000000), "[1000000c]");
  NSFileWrapper file(fw::New<NSData>(std::string_view("x")));
  file.SetFileAttributes(NSDictionary::CreateFromObject(NSString(std::string_view("LWSweepValue")).Id(), value.Id()));
  std::string bytes = file.SerializedRepresentation()->Data()->ToString();
  // The type stands in the archive as readable text. Of "[1000000c]" the bracket is at 0 and the
  // seven digits at 1 to 7, so 8 further on is the c. Changing that one byte to @ keeps the
  // length, and with it every length the archive records, while the type now asks for a million
  // pointers, eight times the bytes there are.
  const size_t type = bytes.find("[1000000c]");
  if (type != std::string::npos) bytes[type + 8] = '@';
  return fw::New<NSData>(std::string_view(bytes));
}

// Takes the place of initWithCoder: in the recording class. It notes that it was called and
// answers the object unread, as an initialiser must answer something, so that a decoding shows in
// the double's list without depending on what the archive holds.
id NoteDecoded(id self, SEL selector, id) {
  RecordingDouble::Note(selector);
  return self;
}

// The tests below share one shape: objects are made, rows are added to a Sweep::Table, and Run
// goes through them. The rows capture the test's locals by reference, so those must live until Run
// returns. Some rows lean on what earlier ones left behind, such as the file added to a folder, so
// new rows should not be put between them without a look at their counts.
class AppKitSweepTest : public PooledTest {
protected:
  void SetUp() override {
    PooledTest::SetUp();
    RegisterAppKitWrappers();
  }
};

TEST_F(AppKitSweepTest, Menus) {
  auto menu = fw::New<NSMenu>("Sweep");
  // Two ways of filling a menu: the first item is made by the menu from a title, the second
  // separately and then added. The rows need both handles, first for the item's own setters and
  // item for the submenu calls.
  auto first = menu->Append("First", "", "");
  auto item = fw::New<NSMenuItem>("Second", 2);
  menu->Append(item);
  ASSERT_EQ(2, menu->Count());
  // Two items is the state each refused or ignored call has to leave. It is checked inside the
  // rows, and once more after the table for the rows that do not look at the count themselves.
  auto unchanged = [&] { EXPECT_EQ(2, menu->Count()); };
  Sweep::Table table;
  // The second argument of a row says what the call must do. NilObject is for a missing object
  // refused before it reaches the kit, SendsNilOn for one the kit is handed and copes with, Raises
  // for an exception, and AnswersDefault for an ordinary return. What the answer should be is
  // checked in the row's own body.
  table.Row("NSMenu(menu item)", Expect::NilObject, [] { NSMenu(fw::Ref<fw::MenuItem>()); })
      .Row("NSMenu::Append", Expect::NilObject, [&] { menu->Append(fw::Ref<NSMenuItem>()); })
      .Row("NSMenu::Insert", Expect::SendsNilOn,
           [&] {
             // That the call returns would not show what it did, so the count is taken at once:
             // nil must not have become a third entry of the menu.
             menu->Insert(fw::Ref<NSMenuItem>(), 0);
             unchanged();
           })
      .Index("NSMenu::Insert index", Expect::Raises,
             [&](int64_t index) {
               // A new item for each index tried. Were one item used for both, an insertion the
               // first index left half done could change how the second is answered, and the row
               // would no longer test the index alone.
               CheckedOnRaise([&] { menu->Insert(fw::New<NSMenuItem>("Extra", 3), index); }, unchanged);
             })
      .Index("NSMenu::Insert(title) index", Expect::Raises,
             [&](int64_t index) { CheckedOnRaise([&] { menu->Insert("Extra", index, "", ""); }, unchanged); })
      .Index("NSMenu::Remove index", Expect::Raises,
             [&](int64_t index) { CheckedOnRaise([&] { menu->Remove(index); }, unchanged); })
      .Row("NSMenu::Remove(item)", Expect::SendsNilOn,
           [&] {
             menu->Remove(fw::Ref<NSMenuItem>());
             unchanged();
           })
      .Row("NSMenu::SetSubmenu submenu", Expect::SendsNilOn,
           [&] {
             // Nil here takes a submenu away and is sent on, while NSMenuItem::SetSubmenu further
             // down refuses nil as a missing object. The two members look alike but do not treat
             // nil alike, so both rows are needed.
             menu->SetSubmenu(nullptr, item);
             EXPECT_EQ(nullptr, item->Submenu());
           })
      .Row("NSMenu::SetSubmenu item", Expect::SendsNilOn, [&] { menu->SetSubmenu(fw::New<NSMenu>("Sub"), nullptr); })
      .Index("NSMenu::Item", Expect::Raises, [&](int64_t index) { menu->Item(index); })
      .Row("NSMenu::IndexOf", Expect::AnswersDefault, [&] { EXPECT_EQ(-1, menu->IndexOf(nullptr)); })
      .Row("NSMenu::IndexOfItemWithSubmenu", Expect::AnswersDefault,
           [&] { EXPECT_EQ(-1, menu->IndexOfItemWithSubmenu(nullptr)); })
      .Index("NSMenu::PerformActionForItemAtIndex", Expect::Raises,
             [&](int64_t index) { menu->PerformActionForItemAtIndex(index); })
      .Row("NSMenu::PerformKeyEquivalent", Expect::SendsNilOn,
           [&] { EXPECT_FALSE(menu->PerformKeyEquivalent(nullptr)); })
      .Row("NSMenu::SetSupermenu", Expect::SendsNilOn,
           [&] {
             // The menu never had a menu above it, so the row shows that clearing nothing is
             // harmless and that nothing is answered for it afterwards.
             menu->SetSupermenu(nullptr);
             EXPECT_EQ(nullptr, menu->Supermenu());
           })
      .Row("NSMenu::SetFont", Expect::NilObject, [&] { menu->SetFont(nullptr); })
      .Row("NSMenuItem(menu item)", Expect::NilObject, [] { NSMenuItem(fw::Ref<fw::MenuItem>()); })
      .Row("NSMenuItem::CreateFromMenuItem", Expect::AnswersDefault,
           [] { EXPECT_EQ(nullptr, NSMenuItem::CreateFromMenuItem(nullptr)); })
      .Row("NSMenuItem::SetImage", Expect::AnswersDefault,
           [&] {
             // The image is set first so that there is something nil could take away. The native
             // objects are compared, not the wrappers, since each call to Image() may answer a
             // wrapper of its own around the same image.
             auto image = fw::New<NSImage>(NSSize{4, 4});
             first->SetImage(image);
             first->SetImage(nullptr);
             EXPECT_EQ(image->Id(), first->Image()->Id()); // the item keeps its image
           })
      .Row("NSMenuItem::SetMixedStateImage", Expect::NilObject, [&] { first->SetMixedStateImage(nullptr); })
      .Row("NSMenuItem::SetOffStateImage", Expect::NilObject, [&] { first->SetOffStateImage(nullptr); })
      .Row("NSMenuItem::SetOnStateImage", Expect::NilObject, [&] { first->SetOnStateImage(nullptr); })
      .Row("NSMenuItem::SetSubmenu", Expect::NilObject, [&] { first->SetSubmenu(nullptr); })
      .Index("NSMenuItem::SetIndentationLevel", Expect::AnswersDefault,
             [&](int64_t level) { first->SetIndentationLevel(level); });
  // Run calls the rows; until then nothing has touched the menu. The closing check covers the rows
  // on indentation, key equivalents and actions, which say nothing about the number of items.
  table.Run();
  unchanged();
}

// Every way of making a menu the submenu of another that would close a circle
// of supermenus, which GNUstep walks for good: refused, and nothing changes.
TEST_F(AppKitSweepTest, MenuCircles) {
  // Two menus, with below opening from an item of top. That is the longest chain needed: a circle
  // can be tried through the menu itself and through the one above it.
  auto top = fw::New<NSMenu>("Top");
  auto below = fw::New<NSMenu>("Below");
  auto topItem = top->Append("Opens below", "", "");
  // This call makes both halves of the link: the item's submenu becomes below, and below's
  // supermenu becomes top. The assertion after it matters, for without the upward half the rows
  // would have no circle to close.
  top->SetSubmenu(below, topItem);
  ASSERT_EQ(top->Id(), below->Supermenu()->Id());
  auto belowItem = below->Append("Item below", "", "");
  // Looks at the link from both ends, item to submenu and menu to supermenu, and at the item of
  // below, which must still open nothing. A refusal that came after one half had been changed
  // would pass a check of the other half alone.
  auto unchanged = [&] {
    EXPECT_EQ(nullptr, top->Supermenu());
    EXPECT_EQ(below->Id(), topItem->Submenu()->Id());
    EXPECT_EQ(top->Id(), below->Supermenu()->Id());
    EXPECT_EQ(nullptr, belowItem->Submenu());
    EXPECT_EQ(1, top->Count());
    EXPECT_EQ(1, below->Count());
  };
  // An item not in a menu yet, opening the menu it would be added to, or one above it.
  auto opening = [](const fw::Ref<NSMenu>& submenu) {
    // Giving a loose item a submenu closes no circle yet, as the item is in no menu. The circle
    // would arise only when the item is added to below, so it is Append and Insert that have to
    // look at what the item opens.
    auto item = fw::New<NSMenuItem>("Opens", 0);
    item->SetSubmenu(submenu);
    return item;
  };
  Sweep::Table table;
  table
      .Row("NSMenu::SetSubmenu(its own menu)", Expect::Raises,
           [&] { CheckedOnRaise([&] { below->SetSubmenu(below, belowItem); }, unchanged); })
      .Row("NSMenu::SetSubmenu(a menu above)", Expect::Raises,
           [&] { CheckedOnRaise([&] { below->SetSubmenu(top, belowItem); }, unchanged); })
      .Row("NSMenuItem::SetSubmenu(its own menu)", Expect::Raises,
           [&] { CheckedOnRaise([&] { belowItem->SetSubmenu(below); }, unchanged); })
      .Row("NSMenuItem::SetSubmenu(a menu above)", Expect::Raises,
           [&] { CheckedOnRaise([&] { belowItem->SetSubmenu(top); }, unchanged); })
      .Row("NSMenu::Append(an item opening the menu)", Expect::Raises,
           [&] { CheckedOnRaise([&] { below->Append(opening(below)); }, unchanged); })
      .Row("NSMenu::Insert(an item opening a menu above)", Expect::Raises,
           [&] { CheckedOnRaise([&] { below->Insert(opening(top), 0); }, unchanged); })
      .Row("NSMenu::SetSupermenu(itself)", Expect::Raises,
           [&] { CheckedOnRaise([&] { top->SetSupermenu(top); }, unchanged); })
      .Row("NSMenu::SetSupermenu(a menu below)", Expect::Raises,
           [&] { CheckedOnRaise([&] { top->SetSupermenu(below); }, unchanged); })
      // A menu of its own may open below the lowest.
      .Row("NSMenu::SetSubmenu(another menu)", Expect::AnswersDefault, [&] {
        // The allowed counterpart: a third menu may open from below. Without it, a guard that
        // refused every submenu would pass all the rows above.
        auto other = fw::New<NSMenu>("Other");
        below->SetSubmenu(other, belowItem);
        EXPECT_EQ(below->Id(), other->Supermenu()->Id());
        // Undoes the row with a wrapper that holds no native menu, so the submenu goes and
        // belowItem opens nothing again. The check after the table counts on that.
        below->SetSubmenu(fw::New<NSMenu>(nullptr, false), belowItem);
      });
  table.Run();
  unchanged();
}

// A standard command whose update hook and target the sweep calls directly.
template <class Item> struct Updating : Item {
  using Item::Item;
  using Item::OnEnableMenu;
  using Item::Target;
};

// A menu compares the object sought with each item's represented object,
// an array controller and a tree node sort what they arrange by their
// descriptors (GNUstep's compare: of objects asks isEqual:): two objects
// that hold themselves, or two 100,000 deep, are refused; flat, 3-deep and
// 512-deep ones are answered.
TEST_F(AppKitSweepTest, SendsThatCompareWhatReachesItself) {
  // Holds the nested arrays for the whole test. The rows get bare ids, which do not keep anything
  // alive, so this object has to outlast the table's run.
  NestedCollections natives;
  // An array that is its own member. It also keeps itself alive, since an array retains what it
  // holds, so no pool can free it; the list of cycles below exists to empty these arrays at the
  // end.
  const auto endless = [&] {
    id array = natives.Arrays(1);
    Send<void>(array, "addObject:", array);
    return array;
  };
  // The arrays that hold themselves are noted as they are made. What emplace_back answers is a
  // reference into the vector, but it is copied into the pair at once, so the vector may grow for
  // the second one without harm.
  std::vector<id> cycles;
  const std::vector<Sweep::GraphPair> odd = {
      {"two holding themselves", cycles.emplace_back(endless()), cycles.emplace_back(endless())},
      {"two 100,000 deep", natives.Arrays(100000), natives.Arrays(100000)}};
  // A 512-deep graph is 512 deep where the controller holds it in an array.
  const std::vector<Sweep::GraphPair> ordinary = {{"flat", natives.Arrays(1), natives.Arrays(1)},
                                                  {"3 deep", natives.Arrays(3), natives.Arrays(3)},
                                                  {"512 deep", natives.Arrays(511), natives.Arrays(511)}};
  // Makes an array of exactly the two objects. The count goes as a 64-bit integer beside the
  // pointer, and the temporary vector lives until the whole expression is done, by which time the
  // array has taken its members.
  const auto arrayOf = [](id one, id other) {
    return Send<id>(CachedClass<"NSArray">(), "arrayWithObjects:count:", std::vector<id>{one, other}.data(),
                    uint64_t(2));
  };
  // With the key "self" the objects are sorted by themselves rather than by a property, so the
  // sort has to send compare: to the very graphs the row hands over. A key naming some simple
  // property would never reach their insides.
  const auto bySelf = [&] {
    return Send<id>(CachedClass<"NSArray">(), "arrayWithObject:",
                    Send<id>(CachedClass<"NSSortDescriptor">(), "sortDescriptorWithKey:ascending:", "self", true));
  };
  // The descriptors are set before the content, so it is the setting of the content that sorts.
  // The row with initWithContent: does it the other way round, because each order reaches the
  // comparison through a different send.
  const auto controller = [&](id content) {
    id made = Send<id>(Send<id>(NSObject::Allocate("NSArrayController"), "init"), "autorelease");
    Send<void>(made, "setSortDescriptors:", bySelf());
    Send<void>(made, "setContent:", content);
    return made;
  };
  // Counts what the controller arranged. Two shows that both objects were taken in and survived
  // the sort, whichever came first: equal graphs have no order the test could ask for.
  const auto arranged = [](id controller) { return Send<uint64_t>(Send<id>(controller, "arrangedObjects"), "count"); };
  // Each entry is a send with a name and a body taking two separate graphs of the same shape. Two
  // are needed because an object compared with itself can be found equal at once, while two equal
  // ones have to be walked to the end.
  const std::vector<Sweep::GraphSend> tried = {
      {"NSMenu::IndexOfItemWithRepresentedObject",
       [&](id one, id other) {
         // The menu holds the one graph and is asked for the other. They are equal but not the
         // same object, so index 0 can only be found by comparing them in full.
         auto menu = fw::New<NSMenu>("Represented");
         menu->Append("Holds one", "", "")->SetRepresentedObject(one);
         EXPECT_EQ(menu->IndexOfItemWithRepresentedObject(other), 0);
       }},
      {"NSArrayController::setContent:(sorted by self)",
       [&](id one, id other) { EXPECT_EQ(arranged(controller(arrayOf(one, other))), 2u); }},
      {"NSArrayController::addObject:(sorted by self)",
       [&](id one, id other) {
         // The content is a mutable array with one member, so the sort of setContent: has nothing
         // to compare. The comparison comes with addObject:, the send this row is named for.
         id made = controller(Send<id>(CachedClass<"NSMutableArray">(), "arrayWithObject:", one));
         Send<void>(made, "addObject:", other);
         EXPECT_EQ(arranged(made), 2u);
       }},
      {"NSArrayController::setSortDescriptors:(content set first)",
       [&](id one, id other) {
         // Allocated with its content already in it and then handed to the pool, which balances
         // the allocation. Nothing is sorted until the descriptors arrive, so the refusal must
         // come from that second send.
         id made = Send<id>(Send<id>(NSObject::Allocate("NSArrayController"), "initWithContent:", arrayOf(one, other)),
                            "autorelease");
         Send<void>(made, "setSortDescriptors:", bySelf());
         EXPECT_EQ(arranged(made), 2u);
       }},
      {"NSTreeNode::sortWithSortDescriptors:recursively:",
       [&](id one, id other) {
         // The root represents a plain text, so only its two children carry graphs. They are added
         // through mutableChildNodes, the tree's own list, and the sort is asked to go down
         // recursively, though there is just the one level.
         id root = Send<id>(CachedClass<"NSTreeNode">(), "treeNodeWithRepresentedObject:", "root");
         for (id represented : {one, other})
           Send<void>(Send<id>(root, "mutableChildNodes"), "addObject:",
                      Send<id>(CachedClass<"NSTreeNode">(), "treeNodeWithRepresentedObject:", represented));
         Send<void>(root, "sortWithSortDescriptors:recursively:", bySelf(), true);
         EXPECT_EQ(Send<uint64_t>(Send<id>(root, "childNodes"), "count"), 2u);
       }},
  };
  Sweep::Table table;
  // Every send is tried with the refused pairs and with the ordinary ones. The second half matters
  // as much as the first: it shows that the limit sits beyond 512 levels and that such graphs are
  // still compared by the kit.
  for (const Sweep::GraphSend& send : tried) {
    Sweep::AddGraphRows(table, send, odd, Expect::Raises);
    Sweep::AddGraphRows(table, send, ordinary, Expect::AnswersDefault);
  }
  table.Run();
  // Emptying the arrays breaks the hold each has on itself, after which they can be freed. It
  // comes after the run, as the rows need the cycles whole.
  for (id cycle : cycles) Send<void>(cycle, "removeAllObjects");
}

// GNUstep keeps one copy of equal attribute dictionaries for every text (a
// text storage, a text view's typing, a layout manager's temporary
// attributes, a number formatter's texts) and compares a new one with those
// it keeps: two texts alive together whose attribute values held themselves
// (or nested 100,000 deep) ended the process. Each way a text takes
// attributes is handed a value of each of two such graphs and refuses the
// first; flat, 3-deep and 512-deep graphs, less the levels the attributes
// (and the text holding them) add, make two texts as the kit makes them,
// the second's attribute read back.
TEST_F(AppKitSweepTest, AttributesSharedBetweenTexts) {
  NestedCollections natives;
  const NSString key(std::string_view("LWSweepKey"));
  // Builds a new dictionary for every call. The kit therefore meets two equal dictionaries that
  // are not the same object, which is the case where it has to compare the values in them.
  const auto attributes = [&](id value) { return NSDictionary::CreateFromObject(key.Id(), value); };
  const auto equal = [](id one, id other) { return Send<bool>(one, "isEqual:", other); };
  // Reads one attribute straight from the native text. The range the attribute runs over is not
  // wanted, and the null is cast so that the send sees a pointer to a range as its argument type.
  const auto attributeOf = [&](id text, uint64_t index) {
    return Send<id>(text, "attribute:atIndex:effectiveRange:", key.Id(), index, static_cast<NSRange*>(nullptr));
  };
  // A text view that makes its own text system, wrapped as owned because it was allocated here.
  // The text is set by a native send, so a view that starts empty and one that starts with "ab"
  // come from the same few lines.
  const auto textView = [](const char* text) {
    auto view = fw::New<NSTextView>(
        Send<id>(NSObject::Allocate("NSTextView"), "initWithFrame:", NSRect{{0, 0}, {100, 100}}), true);
    Send<void>(view->Id(), "setString:", text);
    return view;
  };
  // Each way a text takes attributes: a text made with the first graph's,
  // then one with the other's while the first lives; the second's read back.
  const auto twoTexts = [&](const std::function<id(id)>& made) {
    // The outer brackets take most things by reference, which live as long as the test, but made
    // by value: it is a parameter of this helper, which has returned long before the table runs
    // the row.
    return [&, made](id one, id other) {
      // The first text is still held while the second is made, so two equal dictionaries are alive
      // together, and that is when the kit compares them. Reading the first one's attribute
      // afterwards shows that the second did not disturb it.
      id first = made(one);
      EXPECT_TRUE(equal(attributeOf(made(other), 0), other));
      EXPECT_TRUE(equal(attributeOf(first, 0), one));
    };
  };
  std::vector<fw::Ref<NSObject>> kept; // alive to the end of the row's pool
  // Moves the wrapper into the list before answering its id. Without that the last reference would
  // go as the row's body returned, and the text would no longer be alive when the second is made.
  const auto keptId = [&](fw::Ref<NSObject> object) { return kept.emplace_back(std::move(object))->Id(); };
  // The number at the end of an entry is how many levels the send puts around the value: 1 for the
  // attribute dictionary, 3 for the last one. The ordinary graphs are made that much shallower, so
  // a 512-deep one is still 512 deep when it is looked at, 511 levels within one dictionary.
  const std::vector<Sweep::GraphSend> tried = {
      {"NSAttributedString(text, attributes)",
       twoTexts([&](id value) { return keptId(fw::New<NSAttributedString>("ab", attributes(value))); }), 1},
      {"NSAttributedString::CreateFromString_WithAttributes",
       twoTexts([&](id value) {
         return keptId(NSAttributedString::CreateFromString_WithAttributes("ab", attributes(value)));
       }),
       1},
      {"NSMutableAttributedString::SetAttributes", twoTexts([&](id value) {
         // The text is filled first and the attributes then set over {0, 2}, the whole of "ab".
         // Index 0 lies within it, which is where twoTexts reads the value back.
         auto text = fw::New<NSMutableAttributedString>();
         text->AppendAttributedString(fw::New<NSAttributedString>("ab"));
         text->SetAttributes(attributes(value), NSRange{0, 2});
         return keptId(text);
       }),
       1},
      {"NSMutableAttributedString::AddAttribute", twoTexts([&](id value) {
         auto text = fw::New<NSMutableAttributedString>();
         text->AppendAttributedString(fw::New<NSAttributedString>("ab"));
         // The wrapper's own way of adding a single attribute takes a variant, so the graph is
         // wrapped as a borrowed object inside one. The name given is the same text as key, as
         // attributeOf looks under that key.
         text->AddAttribute("LWSweepKey", fw::Variant(fw::New<NSObject>(value, false)), NSRange{0, 2});
         return keptId(text);
       }),
       1},
      {"NSMutableAttributedString::addAttributes:range:", twoTexts([&](id value) {
         // The selector is sent directly, not through a member of the wrapper, so this row tries
         // the send layer's own look at the dictionary.
         auto text = fw::New<NSMutableAttributedString>();
         text->AppendAttributedString(fw::New<NSAttributedString>("ab"));
         Send<void>(text->Id(), "addAttributes:range:", attributes(value), NSRange{0, 2});
         return keptId(text);
       }),
       1},
      {"NSTextStorage::initWithString:attributes:", twoTexts([&](id value) {
         // The storage is allocated here and so wrapped as owned; keptId then holds it. It is told
         // its attributes in the initialiser, a road that does not pass through
         // setAttributes:range:.
         id storage =
             Send<id>(NSObject::Allocate("NSTextStorage"), "initWithString:attributes:", "ab", attributes(value));
         return keptId(fw::New<NSObject>(storage, true));
       }),
       1},
      {"NSTextView::setTypingAttributes:(typed)", twoTexts([&](id value) {
         // Typing attributes touch no text when they are set. The view starts empty, and it is the
         // typing of "ab" that gives them to a text, so both sends are needed to reach the
         // comparison. The view is kept, as the storage answered belongs to it.
         auto view = textView("");
         Send<void>(view->Id(), "setTypingAttributes:", attributes(value));
         Send<void>(view->Id(), "insertText:", "ab");
         kept.push_back(view);
         return Send<id>(view->Id(), "textStorage");
       }),
       1},
      {"NSLayoutManager::addTemporaryAttributes:forCharacterRange:",
       [&](id one, id other) {
         // Temporary attributes belong to a layout manager and are not in the text, so twoTexts
         // cannot read them and the row does its own checks. Both views stay in the list until it
         // ends, keeping the first set of attributes alive while the second is added.
         std::vector<fw::Ref<NSTextView>> views;
         for (id value : {one, other}) {
           views.push_back(textView("ab"));
           Send<void>(Send<id>(views.back()->Id(), "layoutManager"), "addTemporaryAttributes:forCharacterRange:",
                      attributes(value), NSRange{0, 2});
         }
         // The last view is the one given the second graph, so its attributes at character 0 must
         // hold that one. The first is left unread here; it is there to be compared with.
         id temporary = Send<id>(Send<id>(views.back()->Id(), "layoutManager"),
                                 "temporaryAttributesAtCharacterIndex:effectiveRange:", uint64_t(0),
                                 static_cast<NSRange*>(nullptr));
         EXPECT_TRUE(equal(Send<id>(temporary, "objectForKey:", key.Id()), other));
       },
       1},
      {"NSNumberFormatter::setTextAttributesForPositiveValues:(formatted)", twoTexts([&](id value) {
         // The attributes are put to use when a number is formatted: 3 is positive, so the text
         // answered carries those for positive values. The formatter is kept too, beside the text
         // it made.
         auto formatter = fw::New<NSObject>(Send<id>(NSObject::Allocate("NSNumberFormatter"), "init"), true);
         Send<void>(formatter->Id(), "setTextAttributesForPositiveValues:", attributes(value));
         kept.push_back(formatter);
         return Send<id>(formatter->Id(), "attributedStringForObjectValue:withDefaultAttributes:",
                         fw::New<NSNumber>(int64_t(3))->Id(), static_cast<id>(nullptr));
       }),
       1},
      // Texts made of attributes whose value came to hold the graph after:
      // the text appended hands its attribute dictionaries on. Their
      // holders are emptied before the texts go, whose release compares
      // them with the others kept.
      {"NSMutableAttributedString::AppendAttributedString(attributes that came to hold the graph)",
       [&](id one, id other) {
         // The parts are made while their holders are still empty arrays, so nothing odd is there
         // to refuse. The graph is put in afterwards, and the first send that can notice is the
         // one appending the finished part.
         std::vector<id> holders;
         std::vector<fw::Ref<NSAttributedString>> parts;
         for (id value : {one, other}) {
           id holder = holders.emplace_back(Send<id>(CachedClass<"NSMutableArray">(), "array"));
           parts.push_back(fw::New<NSAttributedString>("ab", attributes(holder)));
           Send<void>(holder, "addObject:", value);
         }
         // Empties the holders, not the graphs. Once the texts' attributes hold empty arrays
         // again, letting the texts go compares nothing deep.
         const auto emptied = [&] {
           for (id holder : holders) Send<void>(holder, "removeAllObjects");
         };
         auto whole = fw::New<NSMutableAttributedString>();
         // When the appending is refused, the whole text must still be empty: the first part was
         // not taken, and the second never came to be tried.
         CheckedOnRaise([&] { for (const auto& part : parts) whole->AppendAttributedString(part); },
                        [&] {
                          EXPECT_EQ(whole->Length(), 0u);
                          emptied();
                        });
         emptied();
         // Two parts of two characters each, so 4 says that both were appended.
         EXPECT_EQ(whole->Length(), 4u);
       },
       3}, // the text, its attributes and the holder
  };
  Sweep::Table table;
  // Adds rows for the refused and for the answered graphs of each send, with the levels named in
  // its entry taken off. The graphs come from natives, which has to stay alive until the table has
  // run.
  Sweep::AddRefusedAndAnswered(table, natives, tried);
  table.Run();
  // The texts still held are let go here, while natives still holds the graphs their attributes
  // point to.
  kept.clear();
}

TEST_F(AppKitSweepTest, MenuCommands) {
  Updating<CocoaMenuItemRedo> redo;
  // The command starts enabled, and the toggle below starts checked. Both are to end up false when
  // the update hook gets no object, which would prove nothing had they begun that way.
  redo.SetEnabled(true);
  Updating<CocoaMenuItemShowToolbar> showToolbar;
  Updating<CocoaMenuItemToggleFullscreen> fullScreen;
  Updating<CocoaMenuItemSupermenu> supermenu;
  Updating<CocoaMenuItemCheckSpellingWhileTyping> toggle;
  toggle.SetChecked(true);
  MenuItemWindowMenu windowMenu;
  windowMenu.SetText("Window");
  // A menu of the sweep's own with a Window submenu, apart from the application's menu bar.
  auto menu = fw::New<NSMenu>("Sweep");
  auto windows = fw::New<NSMenu>("Window");
  // The submenu is attached to an item made in the same line. It starts empty, so the count of 0
  // in the last row shows that a nil window was passed over and got no entry.
  menu->SetSubmenu(windows, menu->Append("Window", "", ""));
  Sweep::Table table;
  table
      .Row("CocoaMenuItem::GetParentOf", Expect::AnswersDefault,
           [] { EXPECT_EQ(nullptr, CocoaMenuItem::GetParentOf(nullptr)); })
      .Row("CocoaMenuItem::GetNSMenu", Expect::AnswersDefault,
           [] { EXPECT_EQ(nullptr, CocoaMenuItem::GetNSMenu(nullptr)); })
      .Row("CocoaMenuItem::GetNSMenuItem", Expect::AnswersDefault,
           [] { EXPECT_EQ(nullptr, CocoaMenuItem::GetNSMenuItem(nullptr)); })
      .Row("CocoaMenuItemSupermenu::Target", Expect::AnswersDefault,
           [&] { EXPECT_EQ(nullptr, supermenu.Target(nullptr)); })
      .Row("CocoaMenuItemToggle::OnEnableMenu", Expect::AnswersDefault,
           [&] {
             toggle.OnEnableMenu(nullptr);
             EXPECT_FALSE(toggle.Checked());
           })
      .Row("CocoaMenuItemRedo::OnEnableMenu", Expect::AnswersDefault,
           [&] {
             redo.OnEnableMenu(nullptr);
             EXPECT_FALSE(redo.Enabled());
           })
      .Row("CocoaMenuItemShowToolbar::OnEnableMenu", Expect::AnswersDefault,
           [&] {
             // With no window to ask, the command shows its text for showing the toolbar, compared
             // with the localized text itself so that the row holds in any language.
             showToolbar.OnEnableMenu(nullptr);
             EXPECT_EQ(CocoaMenuItemShowToolbar::LocalizedTextShow(), showToolbar.Text());
           })
      .Row("CocoaMenuItemToggleFullscreen::OnEnableMenu", Expect::AnswersDefault,
           [&] { fullScreen.OnEnableMenu(nullptr); })
      .Row("WindowManager::FullScreenAllowed", Expect::NilObject, [] { WindowManager::FullScreenAllowed(nullptr); })
      .Row("MenuItemWindowMenu::AddNewWindowItems menu", Expect::AnswersDefault,
           [&] { windowMenu.AddNewWindowItems(nullptr, {nullptr}); })
      .Row("MenuItemWindowMenu::AddNewWindowItems window", Expect::AnswersDefault,
           [&] {
             // Here the menu is a real one and only the window in the list is nil. The row before
             // it leaves the menu out, so together they separate the two objects the member takes.
             windowMenu.AddNewWindowItems(menu->Id(), {nullptr});
             EXPECT_EQ(0, windows->Count());
           });
  table.Run();
}

TEST_F(AppKitSweepTest, Text) {
  auto text = fw::New<NSMutableAttributedString>();
  text->AppendAttributedString(fw::New<NSAttributedString>("Sweep text"));
  // Ten characters, on which the ranges in the rows depend: {0, 10} is the whole text, and
  // positions and lengths of 0 and 1 are ordinary. A text of another length would change which
  // part of a range is the odd one.
  ASSERT_EQ(10u, text->Length());
  // The refused edits all work on this one text, so a single comparison after the table shows that
  // none of them changed it. Rows that are meant to change a text make one of their own.
  auto same = [&] { EXPECT_EQ("Sweep text", text->StringValue()); };
  // The range the reading members fill in. No row looks at it; it is there because they take it by
  // reference.
  NSRange effective;
  Sweep::Table table;
  table
      .Row("NSAttributedString(CFAttributedString)", Expect::NilObject,
           [] { NSAttributedString(fw::Ref<CoreFoundation::CFAttributedString>()); })
      // GNUstep's initialiser refuses a nil string with an exception of its own.
      .Row("NSAttributedString(other)", Expect::SendsNilOn,
           [] { EXPECT_THROW(NSAttributedString(fw::Ref<NSAttributedString>()), NativeException); })
      .Row("NSAttributedString(text, attributes)", Expect::NilObject,
           [] { NSAttributedString("x", fw::Ref<NSDictionary>()); })
      // GNUstep cannot put a nil attachment into the attributes.
      .Row("NSAttributedString::CreateFromAttachment", Expect::SendsNilOn,
           [] { EXPECT_THROW(NSAttributedString::CreateFromAttachment(nullptr), NativeException); })
      .Row("NSAttributedString::IsEqual", Expect::SendsNilOn, [&] { EXPECT_FALSE(text->IsEqual(nullptr)); })
      .Row("NSAttributedString::Operator_Add", Expect::NilObject, [&] { text->Operator_Add(nullptr); })
      .Index("NSAttributedString::AttributeAtIndex", Expect::Raises, Expect::OutOfBounds,
             [&](int64_t index) { text->AttributeAtIndex("NSFont", index, effective); })
      .Index("NSAttributedString::AttributedSubstringFromRange location", Expect::Raises,
             [&](int64_t location) {
               // The odd number is the location here, with an ordinary length of 1. The next row
               // swaps the two, as a check of the one does not cover the other.
               text->AttributedSubstringFromRange({location, 1});
             })
      .Index("NSAttributedString::AttributedSubstringFromRange length", Expect::Raises,
             [&](int64_t length) {
               // With a length of -1 the end comes to 1 + -1 = 0, which lies inside the text. A
               // check that looked only at the end of the range would let this through, so the
               // start is 1 and not 0.
               text->AttributedSubstringFromRange({1, length});
             })
      .Index("NSAttributedString::Substring", Expect::Raises,
             [&](int64_t length) {
               text->Substring({0, length});
             })
      // The 32-bit positions: -1 arrives as their largest value.
      .Row("NSAttributedString::StringAttributes(-1)", Expect::Raises,
           [&] { text->StringAttributes(uint32_t(Sweep::kMinusOne), effective); })
      .Index("NSAttributedString::AttributesAtIndex_LongestEffectiveRange", Expect::Raises, Expect::OutOfBounds,
             [&](int64_t index) {
               text->AttributesAtIndex_LongestEffectiveRange(index, effective, {0, 10});
             })
      .Index("NSAttributedString::AttributesAtIndex_LongestEffectiveRange limit", Expect::Raises,
             [&](int64_t length) {
               // The index stays at an ordinary 0 and the limiting range carries the odd length.
               // The row before it does the reverse, and expects another kind of refusal for the
               // index past 32 bits.
               text->AttributesAtIndex_LongestEffectiveRange(0, effective, {0, length});
             })
      .Index("NSAttributedString::FontAttributes", Expect::Raises,
             [&](int64_t length) {
               text->FontAttributes({0, length});
             })
      .Index("NSAttributedString::RulerAttributes", Expect::Raises,
             [&](int64_t length) {
               text->RulerAttributes({0, length});
             })
      .Row("NSAttributedString::GetURL(-1)", Expect::AnswersDefault,
           [&] { EXPECT_EQ(nullptr, text->GetURL(uint32_t(Sweep::kMinusOne), effective)); })
      .Row("NSAttributedString::DoubleClickRange(-1)", Expect::Raises,
           [&] { text->DoubleClickRange(uint32_t(Sweep::kMinusOne)); })
      .Row("NSAttributedString::NextWord(-1)", Expect::Raises,
           [&] { text->NextWord(uint32_t(Sweep::kMinusOne), true); })
      .Index("NSAttributedString::PreviousLineBreak", Expect::Raises,
             [&](int64_t length) {
               text->PreviousLineBreak(0, {0, length});
             })
      .Row("NSAttributedString::BlockRange", Expect::SendsNilOn,
           [&] { EXPECT_EQ((NSRange{NSNotFound, 0}), text->BlockRange(nullptr, 0)); })
      .Row("NSAttributedString::TableRange", Expect::SendsNilOn,
           [&] { EXPECT_EQ((NSRange{NSNotFound, 0}), text->TableRange(nullptr, 0)); })
      .Row("NSAttributedString::ListIndex", Expect::SendsNilOn,
           [&] { EXPECT_EQ(NSNotFound, text->ListIndex(nullptr, 0)); })
      .Index("NSAttributedString::RTF range", Expect::Raises,
             [&](int64_t length) {
               text->RTF({0, length}, nullptr);
             })
      .Row("NSAttributedString::RTF attributes", Expect::SendsNilOn,
           [&] {
             EXPECT_NE(nullptr, text->RTF({0, 10}, nullptr));
           })
      .Row("NSMutableAttributedString::AppendAttributedString", Expect::NilObject,
           [&] { text->AppendAttributedString(nullptr); })
      .Row("NSMutableAttributedString::InsertAttributedString", Expect::NilObject,
           [&] { text->InsertAttributedString(nullptr, 0); })
      .Row("NSMutableAttributedString::AppendAttributedString(itself)", Expect::AnswersDefault,
           [] {
             // A text appended to itself is read while it grows. "ab" must become "abab", once and
             // no more, so the source has to be taken as it was before the call. The row uses a
             // text of its own because this call succeeds.
             auto own = fw::New<NSMutableAttributedString>();
             own->AppendAttributedString(fw::New<NSAttributedString>("ab"));
             own->AppendAttributedString(own);
             EXPECT_EQ("abab", own->StringValue());
           })
      .Row("NSMutableAttributedString::InsertAttributedString(itself)", Expect::AnswersDefault,
           [] {
             auto own = fw::New<NSMutableAttributedString>();
             own->AppendAttributedString(fw::New<NSAttributedString>("ab"));
             // Inserted into itself at 1, between the a and the b: "a", then "ab", then "b" gives
             // "aabb". A source read after the insertion had begun would give something else.
             own->InsertAttributedString(own, 1);
             EXPECT_EQ("aabb", own->StringValue());
           })
      .Index("NSMutableAttributedString::InsertAttributedString index", Expect::Raises,
             [&](int64_t index) { text->InsertAttributedString(fw::New<NSAttributedString>("x"), index); })
      .Index("NSMutableAttributedString::DeleteCharactersInRange", Expect::Raises,
             [&](int64_t length) {
               // As with the substring, the range starts at 1 so that a length of -1 ends at 0,
               // within the text.
               text->DeleteCharactersInRange({1, length});
             })
      .Index("NSMutableAttributedString::AddAttribute", Expect::Raises,
             [&](int64_t length) {
               text->AddAttribute("NSToolTip", fw::Variant(std::string("tip")), {0, length});
             })
      .Index("NSMutableAttributedString::RemoveAttribute", Expect::Raises,
             [&](int64_t length) {
               text->RemoveAttribute("NSToolTipAttributeName", {0, length});
             })
      .Index("NSMutableAttributedString::FixAttributes", Expect::Raises,
             [&](int64_t length) {
               text->FixAttributes({0, length});
             })
      .Row("NSMutableAttributedString::ReplaceCharactersInRange(attributed)", Expect::NilObject,
           [&] {
             // The range is an ordinary one, so the missing text is the only thing that can be
             // refused. The empty reference has to be typed, as the member is overloaded for an
             // attributed text and for a string, and the row after this takes the other.
             text->ReplaceCharactersInRange({0, 1}, fw::Ref<NSAttributedString>());
           })
      .Row("NSMutableAttributedString::ReplaceCharactersInRange(string)", Expect::NilObject,
           [&] {
             text->ReplaceCharactersInRange({0, 1}, fw::Ref<NSString>());
           })
      .Index("NSMutableAttributedString::ReplaceCharactersInRange range", Expect::Raises,
             [&](int64_t length) {
               // Now the replacement is ordinary and the range is odd. It is a new text of one
               // character each time, which the refused call must not have put anywhere.
               text->ReplaceCharactersInRange({0, length}, fw::New<NSAttributedString>("x"));
             })
      .Row("NSMutableAttributedString::SetAttributedString", Expect::NilObject,
           [&] { text->SetAttributedString(nullptr); })
      .Row("NSMutableAttributedString::SetAttributes", Expect::NilObject,
           [&] {
             text->SetAttributes(nullptr, {0, 1});
           })
      .Index("NSMutableAttributedString::Superscript", Expect::Raises,
             [&](int64_t length) {
               text->Superscript({0, length});
             })
      .Index("NSMutableAttributedString::Subscript", Expect::Raises,
             [&](int64_t length) {
               text->Subscript({0, length});
             })
      .Index("NSMutableAttributedString::Unscript", Expect::Raises, [&](int64_t length) {
        text->Unscript({0, length});
      });
  // A value nested deeper than a property list may is refused before its
  // conversion recurses; one as deep as a list nests is kept whole.
  fw::testing_support::NestedValues values;
  // One value far beyond the limit and one exactly at it. A list nested 512 deep is the deepest
  // that is still taken, so the second would be the first to fail if the limit were set one level
  // too low.
  const fw::Variant deepValue = values.NestedArray(100000), valueAtBound = values.NestedArray(512);
  // These rows go into the same table as those above, which has not run yet. Everything runs at
  // once below, and the check of the shared text covers them too.
  table
      .Row("NSMutableAttributedString::AddAttribute(a value 100,000 deep)", Expect::Raises,
           [&] { text->AddAttribute("SweepDeep", deepValue, {0, 1}); })
      .Row("NSMutableAttributedString::AddAttribute(a value 512 deep)", Expect::AnswersDefault, [&] {
        // A text of its own, since this attribute is really added. Reading it back and counting
        // its levels shows that all 512 came through the conversion to native objects and back; a
        // value cut short would still be there but less deep.
        auto own = fw::New<NSMutableAttributedString>();
        own->AppendAttributedString(fw::New<NSAttributedString>("ab"));
        EXPECT_TRUE(own->AddAttribute("SweepDeep", valueAtBound, {0, 1}));
        NSRange run{};
        auto kept = own->AttributeAtIndex("SweepDeep", 0, run).ObjectValue<NSObject>();
        ASSERT_TRUE(kept);
        EXPECT_EQ(fw::testing_support::NestedValues::Depth(kept->VariantValue()), 512);
      });
  table.Run();
  same();
}

// A text view that built its own text system, owned.
fw::Ref<NSTextView> NewTextView() {
  return fw::New<NSTextView>(Send<id>(NSObject::Allocate("NSTextView"), "initWithFrame:", NSRect{{0, 0}, {100, 100}}),
                             true);
}

fw::Ref<NSTextStorage> NewTextStorage() {
  // The object is allocated and initialised here, so the wrapper takes over that ownership and
  // does not retain it once more.
  return WrapOwned<NSTextStorage>(Send<id>(Send<id>(NSClassFromString("NSTextStorage"), "alloc"), "init"));
}

fw::Ref<NSLayoutManager> LayoutManagerOf(const fw::Ref<NSTextView>& view) {
  // The layout manager belongs to the view, so the wrapper borrows it. The view must be kept by
  // the caller for as long as its text system is to stay whole.
  return WrapBorrowed<NSLayoutManager>(Send<id>(view->Id(), "layoutManager"));
}

// The view takes an edit, as the user makes one, and lays it out.
void ExpectEdits(const fw::Ref<NSTextView>& view) {
  // Setting the text replaces what was there, and the typing goes in after it: "edited" and "more"
  // make ten characters. Asking for the number of glyphs makes the layout manager work through the
  // text, so a manager cut off from its storage would show here, not at some later drawing.
  view->SetStringValue("edited");
  Send<void>(view->Id(), "insertText:", NSString("more").Id());
  EXPECT_EQ(view->StringValue(), "editedmore");
  EXPECT_EQ(Send<uint64_t>(Send<id>(view->Id(), "layoutManager"), "numberOfGlyphs"), 10u);
}

// The retain counts of the objects: a refusal that kept none leaves them.
std::vector<uint64_t> RetainCounts(std::initializer_list<id> objects) {
  std::vector<uint64_t> counts;
  // The counts are listed in the order of the objects given, so two results for the same list can
  // be compared as they stand, one taken before a call and one after.
  for (id object : objects) counts.push_back(Send<uint64_t>(object, "retainCount"));
  return counts;
}

TEST_F(AppKitSweepTest, TextSystem) {
  auto manager = fw::New<NSLayoutManager>();
  auto container = fw::New<NSTextContainer>(NSSize{100, 100});
  // The shared manager holds exactly this container through the whole table. Rows that really add
  // or remove one therefore make a manager of their own.
  manager->AddTextContainer(container);
  auto storage = NewTextStorage();
  auto list = fw::New<NSTextList>("{decimal}", 0u);
  auto one = [&] { EXPECT_EQ(1u, manager->TextContainers()->Count()); };
  Sweep::Table table;
  table.Row("NSLayoutManager::AddTextContainer", Expect::NilObject, [&] { manager->AddTextContainer(nullptr); })
      .Row("NSLayoutManager::InsertTextContainer", Expect::NilObject, [&] { manager->InsertTextContainer(nullptr, 0); })
      .Index(
          "NSLayoutManager::InsertTextContainer index", Expect::Raises,
          [&](int64_t index) {
            // The container is new for each index, and the manager must still have one container
            // after the refusal, neither two nor none.
            CheckedOnRaise([&] { manager->InsertTextContainer(fw::New<NSTextContainer>(NSSize{10, 10}), index); }, one);
          })
      .Index("NSLayoutManager::RemoveTextContainer", Expect::Raises,
             [&](int64_t index) { CheckedOnRaise([&] { manager->RemoveTextContainer(index); }, one); })
      // GNUstep read past its list for an index at or past the count.
      .Row("NSLayoutManager::RemoveTextContainer(1 of 1)", Expect::OutOfBounds,
           [&] { CheckedOnRaise([&] { manager->RemoveTextContainer(1); }, one); })
      .Row("NSLayoutManager::RemoveTextContainer(0 of 0)", Expect::OutOfBounds,
           [] { fw::New<NSLayoutManager>()->RemoveTextContainer(0); })
      .Row("NSLayoutManager::RemoveTextContainer(0 of 1)", Expect::AnswersDefault,
           [] {
             // The valid counterpart to the refused removals: index 0 of one. It works on its own
             // manager, as the shared one must keep its container for the check at the end.
             auto own = fw::New<NSLayoutManager>();
             own->AddTextContainer(fw::New<NSTextContainer>(NSSize{10, 10}));
             own->RemoveTextContainer(0);
             EXPECT_EQ(0u, own->TextContainers()->Count());
           })
      // GNUstep keeps four border colours: another edge raises, as the
      // block's other edge members raise.
      .Each<int64_t>("NSTextBlock::BorderColor", Expect::Raises, {{"edge 4", 4}, {"edge 1,000,000", 1000000}},
                     [](const int64_t& edge) { NSTextBlock().BorderColor(NSRectEdge(edge)); })
      .Row("NSTextBlock::BorderColor(edge 3)", Expect::AnswersDefault,
           [] {
             NSTextBlock block;
             // Edges run from 0 to 3, so 3 is the last that has a colour and 4 in the row above
             // the first that is refused. The colour is compared by its native object: the block
             // must answer the very one it was given.
             auto red = NSColor::ColorWithRGB(1, 0, 0, 1);
             block.SetBorderColor(NSRectEdge(3), red);
             EXPECT_EQ(block.BorderColor(NSRectEdge(3))->Id(), red->Id());
           })
      .Row("NSLayoutManager::ReplaceTextStorage", Expect::NilObject, [&] { manager->ReplaceTextStorage(nullptr); })
      .Row("NSTextContainer::ReplaceLayoutManager", Expect::SendsNilOn,
           [&] {
             // This container has no layout manager and no view, so there is nothing that nil
             // could tear apart, and the call is sent on. The rows with a text view's container
             // expect a refusal for the same call.
             auto other = fw::New<NSTextContainer>(NSSize{10, 10});
             other->ReplaceLayoutManager(nullptr);
             EXPECT_EQ(nullptr, other->LayoutManager());
           })
      .Row("NSTextContainer::SetLayoutManager", Expect::SendsNilOn,
           [&] {
             auto other = fw::New<NSTextContainer>(NSSize{10, 10});
             other->SetLayoutManager(nullptr);
             EXPECT_EQ(nullptr, other->LayoutManager());
           })
      .Row("NSTextContainer::SetTextView", Expect::NilObject, [&] { container->SetTextView(nullptr); })
      // Told by a container, a view that built its text system let go of it
      // too, and its release ended the process: the container replaces the
      // view's own.
      .Row("NSTextContainer::SetTextView(a text view)", Expect::AnswersDefault,
           [] {
             // The view comes with a container of its own, and here another is told to take it.
             // Both references end with the row, so the release that is to be survived happens
             // inside it.
             auto view = NewTextView();
             auto own = fw::New<NSTextContainer>(NSSize{100, 100});
             own->SetTextView(view);
             EXPECT_EQ(own->TextView()->Id(), view->Id());
           })
      // GNUstep let go of a container from under the view holding it, and
      // the view's release ended the process.
      .Row("NSLayoutManager::RemoveTextContainer(a text view's only container)", Expect::Raises,
           [] {
             // The container at index 0 is the one the view lays out in. The view is made inside
             // the row and released when it ends, so the row covers the refusal and the release
             // after it.
             auto view = NewTextView();
             auto viewsManager = LayoutManagerOf(view);
             CheckedOnRaise([&] { viewsManager->RemoveTextContainer(0); },
                            [&] { EXPECT_EQ(1u, viewsManager->TextContainers()->Count()); });
           })
      // Told of no layout manager, a view's container left the view on a
      // storage it had let go of, and the next edit ended the process.
      .Row("NSTextContainer::SetLayoutManager(Nil, a text view's container)", Expect::Raises,
           [] {
             auto view = NewTextView();
             auto viewsContainer = WrapBorrowed<NSTextContainer>(Send<id>(view->Id(), "textContainer"));
             id viewsManager = Send<id>(view->Id(), "layoutManager");
             // Besides the unchanged layout manager, the view is edited after the refusal. That is
             // the step at which a view left on a storage it no longer owned would come to grief,
             // and the pointer comparison alone would not reach it.
             CheckedOnRaise([&] { viewsContainer->SetLayoutManager(nullptr); }, [&] {
               EXPECT_EQ(viewsContainer->LayoutManager()->Id(), viewsManager);
               ExpectEdits(view);
             });
           })
      .Row("NSTextContainer::SetLayoutManager(Nil, a container no view holds)", Expect::AnswersDefault,
           [] {
             // The same call without a view in play must still work, which keeps the guard from
             // refusing every container that has a layout manager.
             auto own = fw::New<NSLayoutManager>();
             auto held = fw::New<NSTextContainer>(NSSize{10, 10});
             own->AddTextContainer(held);
             held->SetLayoutManager(nullptr);
             EXPECT_EQ(nullptr, held->LayoutManager());
           })
      // GNUstep released the layout manager from under the view laying out
      // with it, and the view's release ended the process.
      .Row("NSTextStorage::RemoveLayoutManager(a text view's)", Expect::Raises,
           [] {
             auto view = NewTextView();
             // Three handles on one text system, the view's, its storage's and its layout
             // manager's. The storage must still list one layout manager after the refusal, the
             // one the view uses.
             auto viewsStorage = WrapBorrowed<NSTextStorage>(Send<id>(view->Id(), "textStorage"));
             auto viewsManager = LayoutManagerOf(view);
             CheckedOnRaise([&] { viewsStorage->RemoveLayoutManager(viewsManager); },
                            [&] { EXPECT_EQ(1u, viewsStorage->LayoutManagers()->Count()); });
           })
      .Row("NSTextStorage::RemoveLayoutManager(one no view uses)", Expect::AnswersDefault,
           [] {
             // The manager has a container but no view behind it, so what decides is whether a
             // view lays out with it, not whether it has containers at all.
             auto own = NewTextStorage();
             auto unused = fw::New<NSLayoutManager>();
             own->AddLayoutManager(unused);
             unused->AddTextContainer(fw::New<NSTextContainer>(NSSize{10, 10}));
             own->RemoveLayoutManager(unused);
             EXPECT_EQ(0u, own->LayoutManagers()->Count());
           })
      // A view's layout manager still moves to another storage, which the
      // view then edits.
      .Row("NSLayoutManager::ReplaceTextStorage(a text view's)", Expect::AnswersDefault,
           [] {
             // Made before the view and therefore let go after it, so the view never outlives the
             // storage it has been moved to.
             auto other = NewTextStorage();
             auto view = NewTextView();
             LayoutManagerOf(view)->ReplaceTextStorage(other);
             EXPECT_EQ(Send<id>(view->Id(), "textStorage"), other->Id());
             ExpectEdits(view);
           })
      .Row("NSTextStorage::AddLayoutManager", Expect::NilObject, [&] { storage->AddLayoutManager(nullptr); })
      .Row("NSTextStorage::RemoveLayoutManager", Expect::NilObject, [&] { storage->RemoveLayoutManager(nullptr); })
      .Index("NSTextStorage::EnsureAttributesAreFixedInRange", Expect::OutOfBounds, Expect::AnswersDefault,
             [&](int64_t length) {
               storage->EnsureAttributesAreFixedInRange({0, length});
             })
      .Index("NSTextList::Marker", Expect::AnswersDefault, Expect::OutOfBounds,
             [&](int64_t number) { EXPECT_EQ("-1", list->Marker(number)); })
      .Index("NSTextList::SetStartingItemNumber", Expect::AnswersDefault, [&](int64_t number) {
        // The number is read back whole, -1 as well as the one past 32 bits. The marker row above
        // differs: it answers "-1" for the first and is out of bounds for the second.
        list->SetStartingItemNumber(number);
        EXPECT_EQ(number, list->StartingItemNumber());
      });
  // A text view's container takes a new layout manager, and the view lays
  // out with it. A replacement GNUstep cannot make whole is refused before
  // anything changes: halfway, it kept the view, its container and its
  // manager for ever, left the view without a text storage (Nil), in two
  // text storages (a manager another one holds), or behind the new manager's
  // own containers, where the next edit ended the process.
  using ViewsContainerCall = std::function<void(const fw::Ref<NSTextContainer>&)>;
  // More rows for the same table. They are added before the only call to Run, so the check of the
  // shared manager at the end covers them as well.
  table
      .Row("NSTextContainer::ReplaceLayoutManager(a text view's container, a new layout manager)",
           Expect::AnswersDefault,
           [] {
             auto view = NewTextView();
             // The storage is fetched before the replacement and compared after it: the view
             // changes its layout manager but must go on with the same text.
             auto storage = view->TextStorage();
             auto replacement = fw::New<NSLayoutManager>();
             view->TextContainer()->ReplaceLayoutManager(replacement);
             EXPECT_EQ(LayoutManagerOf(view)->Id(), replacement->Id());
             EXPECT_EQ(view->TextContainer()->LayoutManager()->Id(), replacement->Id());
             EXPECT_EQ(replacement->TextStorage()->Id(), storage->Id());
             // One container and, below, one layout manager. The replacement must have taken over
             // the view's container without adding one, and the old manager must have left the
             // storage's list.
             EXPECT_EQ(replacement->TextContainers()->Count(), 1u);
             ASSERT_EQ(storage->LayoutManagers()->Count(), 1u);
             ExpectEdits(view);
             // The edit went through the view, and the storage held since before the replacement
             // shows it. Had the view been given a new storage, this text would still be empty.
             EXPECT_EQ(storage->StringValue(), "editedmore");
           })
      .Row("NSTextContainer::ReplaceLayoutManager(a container no view holds)", Expect::AnswersDefault,
           [] {
             // A text system put together by hand, with no view: storage, manager, container.
             // Replacing the manager must move the container over and leave the old manager with
             // none, and the storage with the new manager as its only one.
             auto storage = NewTextStorage();
             auto old = fw::New<NSLayoutManager>(), replacement = fw::New<NSLayoutManager>();
             auto held = fw::New<NSTextContainer>(NSSize{10, 10});
             storage->AddLayoutManager(old);
             old->AddTextContainer(held);
             held->ReplaceLayoutManager(replacement);
             EXPECT_EQ(held->LayoutManager()->Id(), replacement->Id());
             EXPECT_EQ(replacement->TextStorage()->Id(), storage->Id());
             EXPECT_EQ(replacement->TextContainers()->Count(), 1u);
             EXPECT_EQ(old->TextContainers()->Count(), 0u);
             EXPECT_EQ(storage->LayoutManagers()->Count(), 1u);
           })
      .Each<ViewsContainerCall>(
          "NSTextContainer::ReplaceLayoutManager(a text view's container)", Expect::Raises,
          {{"Nil", [](const fw::Ref<NSTextContainer>& held) { held->ReplaceLayoutManager(nullptr); }},
           {"a layout manager another text storage holds",
            [](const fw::Ref<NSTextContainer>& held) {
              // The storage lives to the end of this lambda, so the manager does have a text of
              // its own while the replacement is tried. Put in place, it would leave the view in
              // two storages.
              auto other = NewTextStorage();
              auto manager = fw::New<NSLayoutManager>();
              other->AddLayoutManager(manager);
              held->ReplaceLayoutManager(manager);
            }},
           {"another text view's layout manager",
            [](const fw::Ref<NSTextContainer>& held) { held->ReplaceLayoutManager(LayoutManagerOf(NewTextView())); }},
           {"a layout manager with a text container",
            [](const fw::Ref<NSTextContainer>& held) {
              auto manager = fw::New<NSLayoutManager>();
              manager->AddTextContainer(fw::New<NSTextContainer>(NSSize{10, 10}));
              held->ReplaceLayoutManager(manager);
            }}},
          [](const ViewsContainerCall& replace) {
            auto view = NewTextView();
            auto held = view->TextContainer();
            id manager = Send<id>(view->Id(), "layoutManager");
            // The retain counts are taken before the call, as a refusal that comes too late may
            // leave an object held for good while everything still points where it should. The
            // pool around the call gives back whatever was only borrowed for its duration, so the
            // numbers can be compared exactly.
            const auto counts = RetainCounts({view->Id(), held->Id(), manager});
            // What the call autoreleases goes with its pool.
            CheckedOnRaise(
                [&] {
                  AutoreleasePool turn;
                  replace(held);
                },
                [&] {
                  EXPECT_EQ(held->LayoutManager()->Id(), manager);
                  EXPECT_EQ(view->TextStorage()->LayoutManagers()->Count(), 1u);
                  // The counts are compared before the view is edited, since an edit may itself
                  // retain and release parts of the text system and blur the result.
                  EXPECT_EQ(RetainCounts({view->Id(), held->Id(), manager}), counts);
                  ExpectEdits(view);
                });
          })
      // GNUstep removed the old manager's containers by an index counted up
      // as its list shrank, and read past the list at the second.
      .Row("NSTextContainer::ReplaceLayoutManager(one of two containers)", Expect::Raises, [] {
        // The manager has a second container besides the one being moved. The refusal must leave
        // both, so neither a partial move nor a lost neighbour goes unseen.
        auto old = fw::New<NSLayoutManager>();
        auto held = fw::New<NSTextContainer>(NSSize{10, 10});
        old->AddTextContainer(held);
        old->AddTextContainer(fw::New<NSTextContainer>(NSSize{10, 10}));
        CheckedOnRaise([&] { held->ReplaceLayoutManager(fw::New<NSLayoutManager>()); }, [&] {
          EXPECT_EQ(held->LayoutManager()->Id(), old->Id());
          EXPECT_EQ(old->TextContainers()->Count(), 2u);
        });
      });
  // A view's layout manager is not added to a second text storage, nor its
  // container to a second layout manager: listed in both, the view's next
  // edit ended the process. Those no view uses are.
  using AddToManager = std::function<void(NSLayoutManager&, const fw::Ref<NSTextContainer>&)>;
  // Builds the body of a row from the way of adding, so that AddTextContainer and
  // InsertTextContainer are tried under the same conditions. The function is captured by value
  // because the row runs after this helper has returned.
  const auto refusedSecondManager = [](const AddToManager& add) {
    return [add] {
      auto view = NewTextView();
      auto held = view->TextContainer();
      auto second = fw::New<NSLayoutManager>();
      CheckedOnRaise([&] { add(*second, held); }, [&] {
        // The second manager must list nothing and the container must still name the view's own.
        // Either one alone could be right while the other half of the link had changed.
        EXPECT_EQ(second->TextContainers()->Count(), 0u);
        EXPECT_EQ(held->LayoutManager()->Id(), LayoutManagerOf(view)->Id());
        ExpectEdits(view);
      });
    };
  };
  table
      .Row("NSTextStorage::AddLayoutManager(a text view's, to a second text storage)", Expect::Raises,
           [] {
             auto view = NewTextView();
             auto manager = LayoutManagerOf(view);
             auto second = NewTextStorage();
             CheckedOnRaise([&] { second->AddLayoutManager(manager); }, [&] {
               EXPECT_EQ(second->LayoutManagers()->Count(), 0u);
               // The refusal is read from both sides: the second storage lists no manager, and the
               // manager still belongs to the view's storage. The edit that follows is the use
               // that a manager listed twice did not survive.
               EXPECT_EQ(manager->TextStorage()->Id(), view->TextStorage()->Id());
               ExpectEdits(view);
             });
           })
      .Row("NSTextStorage::AddLayoutManager(one no view uses, to a second text storage)", Expect::AnswersDefault,
           [] {
             auto first = NewTextStorage(), second = NewTextStorage();
             auto manager = fw::New<NSLayoutManager>();
             first->AddLayoutManager(manager);
             manager->AddTextContainer(fw::New<NSTextContainer>(NSSize{10, 10}));
             // Without a view the manager may move. It belongs to the second storage afterwards,
             // and that one lists it once.
             second->AddLayoutManager(manager);
             EXPECT_EQ(manager->TextStorage()->Id(), second->Id());
             EXPECT_EQ(second->LayoutManagers()->Count(), 1u);
           })
      .Row("NSLayoutManager::AddTextContainer(a text view's, to a second layout manager)", Expect::Raises,
           refusedSecondManager([](NSLayoutManager& second, const fw::Ref<NSTextContainer>& held) {
             second.AddTextContainer(held);
           }))
      .Row("NSLayoutManager::InsertTextContainer(a text view's, to a second layout manager)", Expect::Raises,
           refusedSecondManager([](NSLayoutManager& second, const fw::Ref<NSTextContainer>& held) {
             second.InsertTextContainer(held, 0);
           }))
      .Row("NSLayoutManager::AddTextContainer(one no view holds, to a second layout manager)", Expect::AnswersDefault,
           [] {
             auto first = fw::New<NSLayoutManager>(), second = fw::New<NSLayoutManager>();
             auto held = fw::New<NSTextContainer>(NSSize{10, 10});
             first->AddTextContainer(held);
             // Added to a second manager, a container no view holds simply changes hands and names
             // the new manager from then on.
             second->AddTextContainer(held);
             EXPECT_EQ(held->LayoutManager()->Id(), second->Id());
             EXPECT_EQ(second->TextContainers()->Count(), 1u);
           });
  table.Run();
  // After all the rows the shared manager still has its one container, also after those rows that
  // were refused and those that were only expected to return.
  one();
}

TEST_F(AppKitSweepTest, WindowsAndViews) {
  // One window with a view and a child in it serves the whole table. Refused calls must leave the
  // child where it is, since later rows use it as an ordinary view.
  auto window = fw::New<NSWindow>(NSRect{{0, 0}, {200, 100}}, 15u, NSWindow::NSBackingStoreType::Buffered, true);
  auto view = fw::New<NSView>(0, 0, 50, 50);
  auto child = fw::New<NSView>(0, 0, 10, 10);
  view->AddSubview(child);
  window->SetContentView(view);
  // A single subview is the state to be kept. It is checked in the rows that could lose it or add
  // to it, and once more after the table.
  auto oneChild = [&] { EXPECT_EQ(1u, view->Subviews()->Count()); };
  // Calls the refused call with a view below the child, which stays there.
  const auto withViewBelowChild = [&](const std::function<void(const fw::Ref<NSView>&)>& refused) {
    // The chain is view, child, below, so view is two levels above below. Putting it in place of
    // below, or among the child's subviews, would make it its own descendant.
    auto below = fw::New<NSView>(0, 0, 5, 5);
    child->AddSubview(below);
    CheckedOnRaise([&] { refused(below); },
                   [&] {
                     oneChild();
                     EXPECT_EQ(child->Id(), below->Superview()->Id());
                     // The extra view is taken out again in the check, which runs because the call
                     // raised. The next row that uses this helper therefore starts with a child
                     // that has no subviews.
                     below->RemoveFromSuperview();
                   });
  };
  Sweep::Table table;
  table.Row("NSWindow(framework window)", Expect::NilObject, [] { NSWindow(fw::Ref<fw::Window>()); })
      .Row("NSWindow(screen)", Expect::SendsNilOn,
           [] {
             // The constructor that also takes a screen, given none. The window must be made all
             // the same, which its id shows.
             NSWindow other(NSRect{{0, 0}, {20, 20}}, 0u, NSWindow::NSBackingStoreType::Buffered, true, nullptr);
             EXPECT_TRUE(other.Id());
           })
      .Row("NSWindow::ConstrainFrameRect", Expect::SendsNilOn,
           [&] {
             // The rectangle is small and well inside, so with no screen to constrain it to, it
             // must come back as it went in. A larger one might be changed for reasons that have
             // nothing to do with nil.
             const NSRect inside{{10, 10}, {20, 20}};
             EXPECT_EQ(inside, window->ConstrainFrameRect(inside, nullptr));
           })
      // GNUstep refuses to add nil to its list of children, and the list stays empty.
      .Row("NSWindow::AddChildWindow", Expect::Raises,
           [&] {
             CheckedOnRaise([&] { window->AddChildWindow(nullptr, NSWindow::NSWindowOrderingMode::Above); },
                            [&] { EXPECT_TRUE(window->ChildWindows().empty()); });
           })
      .Row("NSWindow::RemoveChildWindow", Expect::SendsNilOn,
           [&] {
             // A real child window is there while nil is removed, so the row shows that nil takes
             // away nothing, not just that an empty list stays empty. The child is then removed
             // and closed, leaving the window without children for the rows after.
             auto kept = fw::New<NSWindow>(NSRect{{0, 0}, {20, 20}}, 0u, NSWindow::NSBackingStoreType::Buffered, true);
             window->AddChildWindow(kept, NSWindow::NSWindowOrderingMode::Above);
             window->RemoveChildWindow(nullptr);
             EXPECT_EQ(1u, window->ChildWindows().size());
             window->RemoveChildWindow(kept);
             kept->Close();
           })
      .Index("NSWindow::OrderWindow relative", Expect::AnswersDefault,
             [&](int64_t number) { window->OrderWindow(NSWindow::NSWindowOrderingMode::Out, number); })
      .Index("NSWindow::WindowNumberAtPoint below", Expect::AnswersDefault,
             [](int64_t number) {
               // The point lies far off to the lower left, where the window of this test is not,
               // so the row turns on the odd window number and not on what happens to be there.
               NSWindow::WindowNumberAtPoint({-5000, -5000}, number);
             })
      .Row("NSWindow::SetParentWindow", Expect::SendsNilOn,
           [&] {
             window->SetParentWindow(nullptr);
             EXPECT_EQ(nullptr, window->ParentWindow());
           })
      .Row("NSWindow::SetWindowController", Expect::NilObject, [&] { window->SetWindowController(nullptr); })
      .Row("NSWindow::SetBackgroundColor", Expect::SendsNilOn, [&] { window->SetBackgroundColor(nullptr); })
      .Row("NSWindow::SetWindowToolbar", Expect::SendsNilOn,
           [&] {
             window->SetWindowToolbar(nullptr);
             EXPECT_EQ(nullptr, window->WindowToolbar());
           })
      .Row("NSWindow::SetMiniwindowImage", Expect::SendsNilOn,
           [&] {
             window->SetMiniwindowImage(nullptr);
             EXPECT_EQ(nullptr, window->MiniwindowImage());
           })
      .Row("NSWindow::SetRepresentedFile", Expect::SendsNilOn,
           [&] {
             window->SetRepresentedFile(nullptr);
             EXPECT_EQ(nullptr, window->RepresentedFile());
           })
      .Row("NSWindow::SetRepresentedURL", Expect::SendsNilOn,
           [&] {
             window->SetRepresentedURL(nullptr);
             EXPECT_EQ(nullptr, window->RepresentedURL());
           })
      .Row("NSWindow::SetTitleWithRepresentedFile", Expect::AnswersDefault,
           [&] {
             const std::string title = window->Title();
             // Without a file the title must stay as it was. It is read first, so the row does not
             // depend on which title the window started with.
             window->SetTitleWithRepresentedFile(nullptr);
             EXPECT_EQ(title, window->Title());
           })
      .Row("NSWindow::SetColorSpace", Expect::SendsNilOn,
           [&] {
             // Nil lets the space set go: the screen's stands in again.
             window->SetColorSpace(NSColorspace::DeviceGrayColorSpace());
             window->SetColorSpace(nullptr);
             // The gray space set before shows that nil really takes something away: the answer
             // changes back to the space of the window's screen, compared by its native object.
             EXPECT_EQ(window->WindowScreen()->ColorSpace()->Id(), window->ColorSpace()->Id());
           })
      .Index("NSWindow::SetDepthLimit", Expect::AnswersDefault, Expect::OutOfBounds,
             [&](int64_t limit) { window->SetDepthLimit(limit); })
      .Index("NSWindow::SetCollectionBehavior", Expect::AnswersDefault,
             [&](int64_t behavior) { window->SetCollectionBehavior(behavior); })
      .Row("NSWindow::InvalidateCursorRects", Expect::AnswersDefault, [&] { window->InvalidateCursorRects(nullptr); })
      .Row("NSWindow::MakeFirstResponder", Expect::SendsNilOn,
           [&] {
             EXPECT_TRUE(window->MakeFirstResponder(nullptr)); // the window itself takes the focus
             // The window takes the focus itself, read back natively as its first responder being
             // the window. The call answers true, as the focus was given up willingly.
             EXPECT_EQ(window->Id(), Send<id>(window->Id(), "firstResponder"));
           })
      .Row("NSWindow::SetInitialFirstResponder", Expect::SendsNilOn, [&] { window->SetInitialFirstResponder(nullptr); })
      .Row("NSWindow::SelectFollowingKeyView", Expect::SendsNilOn, [&] { window->SelectFollowingKeyView(nullptr); })
      .Row("NSWindow::SelectPrecedingKeyView", Expect::SendsNilOn, [&] { window->SelectPrecedingKeyView(nullptr); })
      .Row("NSWindow::FieldEditor", Expect::NilObject, [&] { window->FieldEditor(true, nullptr); })
      .Row("NSWindow::SetDefaultButtonCell", Expect::SendsNilOn,
           [&] {
             window->SetDefaultButtonCell(nullptr);
             EXPECT_FALSE(IsValid(window->DefaultButtonCell()));
           })
      .Row("NSWindow::VisualizeConstraints", Expect::SendsNilOn, [&] { window->VisualizeConstraints(nullptr); })
      .Row("NSView::AddSubview", Expect::NilObject, [&] { view->AddSubview(nullptr); })
      .Row("NSView::AddSubviewPositionedRelativeTo", Expect::NilObject,
           [&] { view->AddSubviewPositionedRelativeTo(nullptr, NSWindow::NSWindowOrderingMode::Above, child); })
      .Row("NSView::ReplaceSubviewWith old", Expect::NilObject, [&] { view->ReplaceSubviewWith(nullptr, child); })
      .Row("NSView::ReplaceSubviewWith new", Expect::NilObject, [&] { view->ReplaceSubviewWith(child, nullptr); })
      // GNUstep's replacement by the view itself or one above it never returned.
      .Row("NSView::ReplaceSubviewWith(the view itself)", Expect::Raises,
           [&] { CheckedOnRaise([&] { view->ReplaceSubviewWith(child, view); }, oneChild); })
      .Row("NSView::ReplaceSubviewWith(a view above)", Expect::Raises,
           [&] { withViewBelowChild([&](const fw::Ref<NSView>& below) { child->ReplaceSubviewWith(below, view); }); })
      .Row("NSView::SetSubviews", Expect::NilObject, [&] { view->SetSubviews(nullptr); })
      // GNUstep raised with the old subviews already gone.
      .Row("NSView::SetSubviews(a view above)", Expect::Raises,
           [&] {
             withViewBelowChild([&](const fw::Ref<NSView>&) {
               // The list holds the view that the child itself sits in. That makes the refusal
               // necessary before the old subviews are taken out, and the helper checks that the
               // one below is still there.
               child->SetSubviews(fw::New<NSArray>(std::vector<fw::Ref<NSObject>>{view}));
             });
           })
      .Row("NSView::IsDescendantOf", Expect::NilObject, [&] { view->IsDescendantOf(nullptr); })
      .Row("NSView::AncestorSharedWithView", Expect::NilObject, [&] { view->AncestorSharedWithView(nullptr); })
      .Row("NSView::DidAddSubview", Expect::NilObject, [&] { view->DidAddSubview(nullptr); })
      .Row("NSView::WillRemoveSubview", Expect::NilObject, [&] { view->WillRemoveSubview(nullptr); })
      .Row("NSView::WillMoveToSuperView", Expect::NilObject, [&] { view->WillMoveToSuperView(nullptr); })
      .Row("NSView::WillMoveToWindow", Expect::SendsNilOn, [&] { child->WillMoveToWindow(nullptr); })
      .Row("NSView::CacheDisplayInRectToBitmapImageRep", Expect::NilObject,
           [&] {
             view->CacheDisplayInRectToBitmapImageRep({{0, 0}, {5, 5}}, nullptr);
           })
      .Row("NSView::SetNextKeyView", Expect::NilObject, [&] { view->SetNextKeyView(nullptr); })
      .Row("NSView::MenuForEvent", Expect::NilObject, [&] { view->MenuForEvent(nullptr); })
      .Row("NSView::ShouldDelayWindowOrderingForEvent", Expect::NilObject,
           [&] { view->ShouldDelayWindowOrderingForEvent(nullptr); })
      .Row("NSView::Autoscroll", Expect::NilObject, [&] { view->Autoscroll(nullptr); })
      .Index("NSView::RemoveToolTip", Expect::AnswersDefault, [&](int64_t tag) { view->RemoveToolTip(tag); })
      .Index("NSView::RemoveTrackingRect", Expect::AnswersDefault, [&](int64_t tag) { view->RemoveTrackingRect(tag); })
      .Row("NSView::SetTooltip", Expect::NilObject, [&] { view->SetTooltip(nullptr); })
      .Row("NSView::DragImage", Expect::NilObject,
           [&] {
             // Everything the drag needs is missing at once, image, event and pasteboard. The row
             // asks only that it is refused as a missing object before a drag begins.
             view->DragImage(nullptr, {0, 0}, {0, 0}, nullptr, nullptr, nullptr, false);
           })
      .Row("NSView::DragFile", Expect::NilObject,
           [&] {
             view->DragFile(nullptr, {{0, 0}, {5, 5}}, false, nullptr);
           })
      .Row("NSView::DragPromisedFilesOfTypes", Expect::NilObject,
           [&] {
             view->DragPromisedFilesOfTypes(nullptr, {{0, 0}, {5, 5}}, nullptr, false, nullptr);
           })
      .Row("NSView::RegisterForDraggedTypes", Expect::NilObject, [&] { view->RegisterForDraggedTypes(nullptr); })
      .Row("NSView::EnterFullScreenModeWithOptions", Expect::NilObject,
           [&] { view->EnterFullScreenModeWithOptions(nullptr, nullptr); })
      .Index("NSView::KnowsPageRange", Expect::AnswersDefault,
             [&](int64_t length) {
               // The range starts at page 1 and has an odd length. The view counts no pages of its
               // own, so the call need only return.
               view->KnowsPageRange({1, length});
             })
      .Index("NSView::RectForPage", Expect::AnswersDefault, [&](int64_t page) { view->RectForPage(page); })
      .Row("NSView::WriteEPSInsideRectToPasteboard", Expect::NilObject,
           [&] {
             view->WriteEPSInsideRectToPasteboard({{0, 0}, {5, 5}}, nullptr);
           })
      .Row("NSView::WritePDFInsideRectToPasteboard", Expect::NilObject, [&] {
        view->WritePDFInsideRectToPasteboard({{0, 0}, {5, 5}}, nullptr);
      });
  table.Run();
  // The child has been through the rows that replace, set and remove subviews, and must still be
  // the one subview of the view.
  oneChild();
  window->Close();
}

// Calls outside the context they need answer at once: a view in no window
// has nothing to draw, a print hook outside a print job does nothing, and a
// drag starts only while the application handles a left-button press (none
// here), as GNUstep's drag runs until that button's release reaches it.
TEST_F(AppKitSweepTest, CallsOutsideTheirContext) {
  // Two views of the same size, one in no window and one as the content of a window that is shown.
  // The same call can thus be made on both, and the difference lies in the window alone.
  auto view = fw::New<NSView>(0, 0, 50, 50);
  auto window = fw::New<NSWindow>(NSRect{{0, 0}, {200, 100}}, 15u, NSWindow::NSBackingStoreType::Buffered, false);
  auto inWindow = fw::New<NSView>(0, 0, 50, 50);
  window->SetContentView(inWindow);
  // The window is put on screen, so a drag from it lacks only the button press. Had it stayed
  // hidden, the drags might return for want of a window.
  window->MakeKeyAndOrderFront();
  auto image = fw::New<NSImage>(NSSize{8, 8});
  auto pasteboard = NSPasteboard::GetPasteboard(std::string_view("NSDragPboard"));
  Class eventClass = CachedClass<"NSEvent">();
  const int64_t number = window->WindowNumber();
  // The events are made by hand and never go through the application's queue. Even the left-button
  // press among them is therefore not one the application is handling, and a drag given it must
  // return at once.
  const auto mouse = [&](uint64_t type) {
    return WrapBorrowed<NSEvent>(Cocoa::Send<id>(
        eventClass,
        "mouseEventWithType:location:modifierFlags:timestamp:windowNumber:context:eventNumber:clickCount:pressure:",
        type, NSPoint{5, 5}, uint64_t(0), 0.0, number, static_cast<id>(nullptr), int64_t(0), int64_t(1), 1.0));
  };
  // A key event, one of the application's own kind, a press and a movement with the button down.
  // The last two are what a drag normally starts from, so they show that the kind of event does
  // not suffice.
  const std::vector<Sweep::Case<fw::Ref<NSEvent>>> events = {
      {"key down", WrapBorrowed<NSEvent>(Cocoa::Send<id>(
                       eventClass,
                       "keyEventWithType:location:modifierFlags:timestamp:windowNumber:context:characters:"
                       "charactersIgnoringModifiers:isARepeat:keyCode:",
                       uint64_t(10), NSPoint{5, 5}, uint64_t(0), 0.0, number, static_cast<id>(nullptr),
                       std::string("a"), std::string("a"), false, uint16_t(0)))},
      {"application-defined",
       WrapBorrowed<NSEvent>(Cocoa::Send<id>(
           eventClass,
           "otherEventWithType:location:modifierFlags:timestamp:windowNumber:context:subtype:data1:data2:",
           uint64_t(15), NSPoint{5, 5}, uint64_t(0), 0.0, number, static_cast<id>(nullptr), int16_t(0), int64_t(0),
           int64_t(0)))},
      {"left mouse down", mouse(1)},
      {"left mouse dragged", mouse(6)}};
  Sweep::Table table;
  table.Row("NSView::NeedsToDrawRect outside a window", Expect::AnswersDefault,
            [&] { EXPECT_FALSE(view->NeedsToDrawRect({{0, 0}, {10, 10}})); })
      .Rects("NSView::NeedsToDrawRect outside a window", Expect::AnswersDefault,
             [&](const NSRect& rect) { EXPECT_FALSE(view->NeedsToDrawRect(rect)); })
      // In a window GNUstep answers.
      .Row("NSView::NeedsToDrawRect in a window", Expect::AnswersDefault,
           [&] { inWindow->NeedsToDrawRect({{0, 0}, {10, 10}}); })
      .Row("NSView::BeginPageInRectAtPlacement outside a print job", Expect::AnswersDefault,
           [&] { view->BeginPageInRectAtPlacement({{0, 0}, {100, 100}}, {0, 0}); })
      .Row("NSView::EndPage outside a print job", Expect::AnswersDefault, [&] { view->EndPage(); })
      .Each("NSWindow::DragImage", Expect::AnswersDefault, events,
            [&](const fw::Ref<NSEvent>& event) {
              // The window's and the view's drag take the same arguments but for the source, a
              // wrapper here and a bare id in the next row. The last flag also differs, so both
              // its values are tried.
              window->DragImage(image, {5, 5}, {0, 0}, event, pasteboard, window, false);
            })
      .Each("NSView::DragImage", Expect::AnswersDefault, events,
            [&](const fw::Ref<NSEvent>& event) {
              inWindow->DragImage(image, {5, 5}, {0, 0}, event, pasteboard, window->Id(), true);
            })
      .Each("NSView::DragFile", Expect::AnswersDefault, events, [&](const fw::Ref<NSEvent>& event) {
        // The path names a folder that is there, so the drag has a real file to offer and only the
        // missing button press is left to stop it.
        inWindow->DragFile(fw::New<NSString>(std::string_view("/tmp")), {{0, 0}, {8, 8}}, false, event);
      });
  table.Run();
  window->Close();
}

// Objects let go while they are in use, each in a pool of its own that ends
// with the row.
TEST_F(AppKitSweepTest, ObjectsLetGoInTheMiddle) {
  const auto retainCount = [](id object) { return Cocoa::Send<uint64_t>(object, "retainCount"); };
  Sweep::Table table;
  // Its freed cache view stayed the focus, which the next lockFocus drew on.
  table.Row("NSImage released with its focus locked", Expect::AnswersDefault,
            [] {
              {
                // The pool is opened before the image is made, so the image's wrapper goes first
                // and the pool after it. Both are gone when the focus is asked for below, and the
                // lock was never undone.
                AutoreleasePool pool;
                NSImage locked(NSSize{8, 8});
                locked.LockFocus();
                EXPECT_TRUE(IsValid(NSView::FocusView()));
              }
              EXPECT_FALSE(IsValid(NSView::FocusView()));
              // A second image takes the focus and gives it up in the ordinary way. This is the
              // drawing that would have landed on the freed view, and after it no view must have
              // the focus.
              NSImage next(NSSize{8, 8});
              next.LockFocus();
              EXPECT_TRUE(IsValid(NSView::FocusView()));
              next.UnlockFocus();
              EXPECT_FALSE(IsValid(NSView::FocusView()));
            })
      // GNUstep's window let its toolbar go into objects of the pool that
      // held the window past its end.
      .Row("NSWindow released with its toolbar showing", Expect::AnswersDefault, [&] {
        auto toolbar = fw::New<CocoaToolbar::NSToolbar>("LWSweepLetGoToolbar", nullptr);
        // The count is taken while the toolbar is held by the test alone. The same number after
        // the window has gone means that the window gave back every hold it had taken.
        const uint64_t alone = retainCount(toolbar->Id());
        {
          AutoreleasePool pool;
          auto shown =
              fw::New<NSWindow>(NSRect{{0, 0}, {200, 100}}, 15u, NSWindow::NSBackingStoreType::Buffered, false);
          shown->SetWindowToolbar(toolbar);
          shown->MakeKeyAndOrderFront();
          EXPECT_EQ(toolbar->Id(), Cocoa::Send<id>(shown->Id(), "toolbar"));
        }
        // Read after the pool has ended, so a hold that sat in it is given back too. A larger
        // number would mean a window or one of its parts still keeping the toolbar.
        EXPECT_EQ(alone, retainCount(toolbar->Id()));
      });
  table.Run();
}

TEST_F(AppKitSweepTest, ImagesColoursAndPaths) {
  auto picture = fw::New<fw::Picture>(4, 4);
  // A 4 × 4 bitmap, which the index rows read and write at odd places and the nil rows expect to
  // stay 4 wide.
  auto bitmap = fw::New<NSBitmapImageRep>(CoreGraphics::CGImage::NewCGImage(picture));
  ASSERT_TRUE(bitmap->Id());
  auto image = fw::New<NSImage>(NSSize{4, 4});
  auto red = NSColor::ColorWithRGB(1, 0, 0, 1);
  auto path = NSBezierPath::bezierPath();
  // Two elements, a move and a line, so the path has something at the ordinary indexes 0 and 1
  // while the odd ones are refused.
  path->moveToPoint({0, 0});
  path->linetoPoint({1, 1});
  auto transform = fw::New<NSAffineTransform>();
  // Eight bytes for every sample of one pixel: with four samples, 32 bytes. The block is large
  // enough, so the rows on SetPixel turn on the place and not on the memory.
  auto samples = fw::New<fw::MemoryBlock>(int64_t(bitmap->SamplesPerPixel() * 8));
  // RGBA bitmaps of 8-bit samples over the caller's memory.
  auto pixels = fw::New<fw::MemoryBlock>(64);
  // The list of planes is a block of one 8-byte pointer to the pixels. The bitmap goes on using
  // the caller's memory, so both blocks have to outlive the bitmaps made over them, which is why
  // they are locals of the test and not of the row.
  auto planes = fw::New<fw::MemoryBlock>(8);
  planes->SetUInt64Value(0, reinterpret_cast<uintptr_t>(pixels->Data()));
  // With 0 for bytes per row the kit works them out. A bitmap of 2 × 2 takes 2 × 4 = 8 bytes in a
  // row and 16 in all, well within the 64. The row that is to succeed uses just that size, so what
  // fails beside it fails for its odd side or its odd row length.
  auto CallerPixels = [&](int64_t width, int64_t height, int64_t bytesPerRow) {
    return NSBitmapImageRep(planes, width, height, 8, 4, true, false, "NSDeviceRGBColorSpace", bytesPerRow, 32);
  };
  Sweep::Table table;
  table.Row("NSImage(CGImage)", Expect::NilObject, [] { NSImage(fw::Ref<CoreGraphics::CGImage>(), NSSize{}); })
      .Row("NSImage(file)", Expect::NilObject, [] { NSImage(fw::Ref<fw::FolderItem>()); })
      .Row("NSImage(data)", Expect::NilObject, [] { NSImage(fw::Ref<NSData>()); })
      // GNUstep's PDF and EPS representations raised for data of fewer than
      // four bytes; a TIFF header libtiff refused, handed on to ImageMagick,
      // ended the process the second time. Data that is no image gives none.
      .Each<std::string>("NSImage(data)", Expect::AnswersDefault, {{"empty", ""}, {"1 byte", "I"}, {"3 bytes", "%PD"}},
                         [](const std::string& bytes) {
                           EXPECT_EQ(nullptr, NSImage(fw::New<NSData>(std::string_view(bytes))).Id());
                         })
      .Row("NSImage(data of a TIFF header alone), twice", Expect::AnswersDefault,
           [] {
             // The length is given because the last of the four bytes is a NUL, where a plain
             // literal would end. The bytes say TIFF and nothing more, and they are tried twice
             // since the second attempt is the one that mattered.
             const std::string header("II*\0", 4);
             for (int time = 0; time < 2; ++time)
               EXPECT_EQ(nullptr, NSImage(fw::New<NSData>(std::string_view(header))).Id());
           })
      // GNUstep's PDF representation reads PDF only through a filter service
      // (none is installed) and raised for any: a PDF the kit cannot draw is
      // no image. EPS and PNG it reads.
      .Each<std::string>("NSImage(data)", Expect::AnswersDefault,
                         {{"%PDF alone", "%PDF"},
                          {"a damaged PDF", OnePagePDF().substr(0, 60)},
                          {"a PDF", OnePagePDF()}},
                         [](const std::string& bytes) {
                           EXPECT_EQ(nullptr, NSImage(fw::New<NSData>(std::string_view(bytes))).Id());
                         })
      .Row("NSImage(data) of a PDF our CoreGraphics reads", Expect::AnswersDefault,
           [] {
             // The same document the kit does not draw is read by the other road, from a data
             // provider, and has its one page. So the row before it fails for want of a way to
             // draw, not because the document is damaged.
             auto bytes = fw::New<CoreFoundation::CFData>(fw::New<fw::MemoryBlock>(OnePagePDF()));
             auto provider = fw::New<CoreGraphics::CGDataProvider>(bytes);
             EXPECT_EQ(1, CoreGraphics::CGPDFDocument::Create(provider)->PageCount());
           })
      // An EPS is of the size its bounding box gives (GNUstep's own answered
      // whatever lay in memory); one that gives no box of some area is no image.
      .Row("NSImage(data) of an EPS", Expect::AnswersDefault,
           [] { EXPECT_EQ(NSImage(fw::New<NSData>(std::string_view(kSquareEPS))).Size(), (NSSize{10, 10})); })
      .Row("NSImage(data) of an EPS whose box is given at its end", Expect::AnswersDefault,
           [] {
             // The header puts the box off to the end, so it has to be looked for in the trailer.
             // The size is then the difference of the corners: 35.5 - 5 = 30.5 across and 30 - 10
             // = 20 up.
             const std::string eps = "%!PS-Adobe-3.0 EPSF-3.0\n%%BoundingBox: (atend)\n0 0 moveto\n"
                                     "%%Trailer\n%%BoundingBox: 5 10 35.5 30\n%%EOF\n";
             const NSImage image(fw::New<NSData>(std::string_view(eps)));
             EXPECT_EQ(image.Size(), (NSSize{30.5, 20}));
             ASSERT_EQ(image.Representations().size(), 1u);
             // The representation is asked natively as well. The image could have the right size
             // while the representation behind it still answered a different box, and it is the
             // latter that is drawn.
             EXPECT_EQ(Send<NSRect>(image.Representations()[0]->Id(), "boundingBox").size, (NSSize{30.5, 20}));
           })
      .Each<std::string>("NSImage(data) of an EPS", Expect::AnswersDefault,
                         {{"without a bounding box", "%!PS-Adobe-3.0 EPSF-3.0\n0 0 moveto\n%%EOF\n"},
                          {"with a box of no area", "%!PS-Adobe-3.0 EPSF-3.0\n%%BoundingBox: 0 0 0 10\n%%EOF\n"},
                          {"with a box given only at its end, never given",
                           "%!PS-Adobe-3.0 EPSF-3.0\n%%BoundingBox: (atend)\n%%EOF\n"},
                          {"with a box past any number",
                           "%!PS-Adobe-3.0 EPSF-3.0\n%%BoundingBox: 0 0 1e999 10\n%%EOF\n"}},
                         [](const std::string& bytes) {
                           EXPECT_EQ(nullptr, NSImage(fw::New<NSData>(std::string_view(bytes))).Id());
                         })
      // An EPS is converted by drawing it: at a side no image can have it is
      // no image, answered before anything is drawn.
      .Row("NSImage::MakeCGImage(an EPS, at a side of 20)", Expect::AnswersDefault,
           [] {
             // The EPS is 10 × 10, so a side of 20 means that it is drawn at twice its size. The
             // pixels must be those asked for and not those of the bounding box.
             const auto made = NSImage(fw::New<NSData>(std::string_view(kSquareEPS))).MakeCGImage(20, 20);
             ASSERT_TRUE(CoreFoundation::IsValid(made));
             EXPECT_EQ(made->Width(), 20);
             EXPECT_EQ(made->Height(), 20);
           })
      .Each<double>("NSImage::MakeCGImage(an EPS)", Expect::AnswersDefault,
                    {{"at a side of 32,768", 32768}, {"at a side of 1e19", 1e19}, {"at the largest side", DBL_MAX}},
                    [](const double& side) {
                      // Tried with both sides too large and then with the width alone, next to an
                      // ordinary height of 20, so neither a check of the area nor one of the
                      // height would be enough.
                      const NSImage image(fw::New<NSData>(std::string_view(kSquareEPS)));
                      EXPECT_FALSE(CoreFoundation::IsValid(image.MakeCGImage(side, side)));
                      EXPECT_FALSE(CoreFoundation::IsValid(image.MakeCGImage(side, 20)));
                    })
      .Row("NSImage(data) of a PNG", Expect::AnswersDefault,
           [] { EXPECT_EQ(NSImage(fw::New<NSData>(std::string_view(PNGOf(10, 10)))).Size(), (NSSize{10, 10})); })
      .Row("NSImage(pasteboard)", Expect::NilObject, [] { NSImage(fw::Ref<NSPasteboard>()); })
      .Row("NSImage(url)", Expect::NilObject, [] { NSImage(fw::Ref<NSURL>()); })
      .Row("NSImage(picture)", Expect::NilObject, [] { NSImage(fw::Ref<fw::Picture>()); })
      .Row("NSImage::CreateFromPicture", Expect::AnswersDefault,
           [] { EXPECT_EQ(nullptr, NSImage::CreateFromPicture(nullptr)); })
      .Row("NSImage::CreateWithPicture", Expect::NilObject, [] { NSImage::CreateWithPicture(nullptr); })
      .Row("NSImage::HitTest", Expect::SendsNilOn,
           [&] {
             image->HitTest({{0, 0}, {1, 1}}, {{0, 0}, {4, 4}}, nullptr, nullptr, false);
           })
      .Row("NSImage::AddRepresentation", Expect::SendsNilOn,
           [&] {
             // The number is read before, as an image made from a size may or may not have
             // representations already. What counts is that nil does not add to it.
             const size_t before = image->Representations().size();
             image->AddRepresentation(nullptr);
             EXPECT_EQ(before, image->Representations().size());
           })
      .Row("NSImage::AddRepresentations", Expect::NilObject, [&] { image->AddRepresentations({nullptr}); })
      .Row("NSImage::RemoveRepresentation", Expect::SendsNilOn,
           [&] {
             const size_t before = image->Representations().size();
             image->RemoveRepresentation(nullptr);
             EXPECT_EQ(before, image->Representations().size());
           })
      .Row("NSImage::BestRepresentation", Expect::SendsNilOn,
           [&] {
             image->BestRepresentation({{0, 0}, {4, 4}}, nullptr, nullptr);
           })
      .Row("NSImage::SetBackgroundColor", Expect::SendsNilOn, [&] { image->SetBackgroundColor(nullptr); })
      .Row("NSImage::CanInitWithPasteboard", Expect::SendsNilOn,
           [] { EXPECT_FALSE(NSImage::CanInitWithPasteboard(nullptr)); })
      .Row("NSBitmapImageRep(planes)", Expect::NilObject,
           [] { NSBitmapImageRep(nullptr, 2, 2, 8, 4, true, false, "NSDeviceRGBColorSpace", 8, 32); })
      .Index("NSBitmapImageRep(planes) width", Expect::AnswersDefault,
             [&](int64_t width) { EXPECT_FALSE(CallerPixels(width, 2, 0).Id()); })
      .Index("NSBitmapImageRep(planes) height", Expect::AnswersDefault,
             [&](int64_t height) { EXPECT_FALSE(CallerPixels(2, height, 0).Id()); })
      .Index("NSBitmapImageRep(planes) bytesPerRow", Expect::AnswersDefault,
             [&](int64_t bytes) { EXPECT_FALSE(CallerPixels(2, 2, bytes).Id()); })
      .Row("NSBitmapImageRep(planes) fits", Expect::AnswersDefault, [&] { EXPECT_TRUE(CallerPixels(2, 2, 8).Id()); })
      .Row("NSBitmapImageRep(CGImage)", Expect::SendsNilOn,
           [] { EXPECT_FALSE(NSBitmapImageRep(fw::Ref<CoreGraphics::CGImage>()).Id()); })
      .Row("NSBitmapImageRep(data)", Expect::SendsNilOn, [] { EXPECT_FALSE(NSBitmapImageRep(fw::Ref<NSData>()).Id()); })
      .Row("NSBitmapImageRep::CreateWithData", Expect::SendsNilOn,
           [] { EXPECT_EQ(nullptr, NSBitmapImageRep::CreateWithData(nullptr)); })
      .Row("NSBitmapImageRep::CreatesWithData", Expect::SendsNilOn,
           [] { EXPECT_TRUE(NSBitmapImageRep::CreatesWithData(nullptr).empty()); })
      .Row("NSBitmapImageRep::ColorizeByMappingGray", Expect::SendsNilOn,
           [&] { bitmap->ColorizeByMappingGray(0.5, nullptr, red, red); })
      .Row("NSBitmapImageRep::ConvertToColorSpace", Expect::SendsNilOn,
           [&] { EXPECT_EQ(nullptr, bitmap->ConvertToColorSpace(nullptr, {})); })
      .Row("NSBitmapImageRep::RetagToColorSpace", Expect::SendsNilOn,
           [&] { EXPECT_EQ(nullptr, bitmap->RetagToColorSpace(nullptr)); })
      .Index("NSBitmapImageRep::GetColor x", Expect::OutOfBounds, [&](int64_t x) { bitmap->GetColor(x, 0); })
      .Index("NSBitmapImageRep::GetColor y", Expect::OutOfBounds, [&](int64_t y) { bitmap->GetColor(0, y); })
      .Row("NSBitmapImageRep::SetColor", Expect::SendsNilOn, [&] { bitmap->SetColor(nullptr, 0, 0); })
      .Index("NSBitmapImageRep::SetColor x", Expect::OutOfBounds, [&](int64_t x) { bitmap->SetColor(red, x, 0); })
      .Index("NSBitmapImageRep::SetColor y", Expect::OutOfBounds, [&](int64_t y) { bitmap->SetColor(red, 0, y); })
      .Index("NSBitmapImageRep::GetPixel x", Expect::OutOfBounds, [&](int64_t x) { bitmap->GetPixel(x, 0); })
      .Index("NSBitmapImageRep::GetPixel y", Expect::OutOfBounds, [&](int64_t y) { bitmap->GetPixel(0, y); })
      .Row("NSBitmapImageRep::SetPixel", Expect::AnswersDefault, [&] { bitmap->SetPixel(nullptr, 0, 0); })
      .Index("NSBitmapImageRep::SetPixel x", Expect::OutOfBounds, [&](int64_t x) { bitmap->SetPixel(samples, x, 0); })
      .Index("NSBitmapImageRep::SetPixel y", Expect::OutOfBounds, [&](int64_t y) { bitmap->SetPixel(samples, 0, y); })
      .Row("NSBitmapImageRep::IncrementalLoad", Expect::SendsNilOn,
           [&] {
             // Nil marks no further data, and the bitmap must stay as it was: still 4 wide and
             // still able to write itself as TIFF.
             bitmap->IncrementalLoad(nullptr, true);
             EXPECT_EQ(4, bitmap->PixelsWide());
             EXPECT_NE(nullptr, bitmap->TIFFRepresentation());
           })
      .Row("NSBitmapImageRep::Representation", Expect::SendsNilOn,
           [&] { bitmap->Representation(NSBitmapImageRep::NSBitmapImageFileType{}, nullptr); })
      .Row("NSBitmapImageRep::Representation(array)", Expect::SendsNilOn,
           [] { NSBitmapImageRep::Representation(nullptr, NSBitmapImageRep::NSBitmapImageFileType{}, nullptr); })
      // GNUstep's JPEG writer wrote past the end of its buffer whenever the
      // JPEG came out larger than the bitmap's samples: a small bitmap (12 ×
      // 12 pixels or less), a noisy one at full quality.
      .Each<int64_t>("NSBitmapImageRep::Representation(JPEG) of a side", Expect::AnswersDefault,
                     {{"1", 1}, {"8", 8}, {"12", 12}, {"16", 16}},
                     [](const int64_t& side) {
                       // A full red, so the first pixel read back has a red of about 1. Both roads
                       // are tried with the same bitmap, its own member and the class's member
                       // that takes a list.
                       auto red = FilledBitmap(side, fw::Color::RGB(255, 0, 0));
                       ExpectJPEGOf(red->Representation(kJPEG, nullptr), side, side, 1);
                       ExpectJPEGOf(NSBitmapImageRep::Representation(NSArray::CreateWithObjects({red}), kJPEG, nullptr),
                                    side, side, 1);
                     })
      .Row("NSBitmapImageRep::Representation(JPEG) of noise at full quality", Expect::AnswersDefault,
           [] {
             auto grey = fw::New<NSBitmapImageRep>(fw::New<fw::MemoryBlock>(8), 64, 64, 8, 1, false, false,
                                                   "NSDeviceWhiteColorSpace", 0, 0);
             auto pixels = grey->BitmapData();
             // The bytes follow from k * 7919 % 251, so they jump about but are the same on every
             // run: byte 1 is 138 and byte 2 is 25. Neighbours this unlike compress badly, which
             // is what brings the JPEG above the size of its 64 × 64 samples.
             for (int64_t k = 0; k < pixels->Size(); ++k) pixels->SetByte(k, uint8_t(k * 7919 % 251));
             auto factor = fw::New<NSString>(NSBitmapImageRep::NSImageCompressionFactor());
             auto full = NSDictionary::CreateFromObject(factor->Id(), fw::New<NSNumber>(1.0)->Id());
             // The 0 leaves the colour unchecked, as noise has no first pixel worth predicting.
             // The size alone tells that the data is whole enough to be read back.
             ExpectJPEGOf(grey->Representation(kJPEG, full), 64, 64, 0);
           })
      .Row("NSBitmapImageRep::TIFFRepresentation(array)", Expect::SendsNilOn,
           [] { NSBitmapImageRep::TIFFRepresentation(nullptr); })
      .Row("NSBitmapImageRep::SetProperty", Expect::SendsNilOn,
           [&] { bitmap->SetProperty(NSBitmapImageRep::NSImageCompressionFactor(), nullptr); })
      .Index("NSImageRep::SetPixelsWide", Expect::AnswersDefault,
             [&](int64_t pixels) {
               // A bitmap of its own, since the odd width is really set and the shared bitmap must
               // go on saying 4.
               auto other = fw::New<NSBitmapImageRep>(CoreGraphics::CGImage::NewCGImage(picture));
               other->SetPixelsWide(pixels);
               EXPECT_EQ(pixels, other->PixelsWide()); // passed on unchanged
             })
      .Row("NSColor::PatternImageColor", Expect::SendsNilOn, [] { NSColor::PatternImageColor(nullptr); })
      .Row("NSColor::ColorFromPasteboard", Expect::SendsNilOn,
           [] { EXPECT_EQ(nullptr, NSColor::ColorFromPasteboard(nullptr)); })
      .Row("NSColor::ColorspaceColor", Expect::SendsNilOn,
           [] {
             NSColor::ColorspaceColor(nullptr, {1, 0, 0, 1});
           })
      .Row("NSColor::BlendedColor", Expect::SendsNilOn, [&] { EXPECT_EQ(nullptr, red->BlendedColor(0.5, nullptr)); })
      .Row("NSColor::ConvertColorspace", Expect::AnswersDefault,
           [&] { EXPECT_EQ(nullptr, red->ConvertColorspace(fw::Ref<NSColorspace>())); })
      .Row("NSColor::ConvertColorspace(device)", Expect::SendsNilOn,
           [&] { red->ConvertColorspace("NSDeviceRGBColorSpace", nullptr); })
      .Row("NSColor::WriteToPasteboard", Expect::SendsNilOn, [&] { red->WriteToPasteboard(nullptr); })
      .Row("NSBezierPath::appendBezierPath", Expect::NilObject, [&] { path->appendBezierPath(nullptr); })
      .Index("NSBezierPath::appendBezierPathWithPoints count", Expect::AnswersDefault,
             [&](int64_t count) {
               // The list holds two points whatever the count says. Two elements afterwards mean
               // that the list's length decided, and that nothing was read beyond it or left out
               // for a count of -1.
               auto other = NSBezierPath::bezierPath();
               other->appendBezierPathWithPoints({{0, 0}, {1, 1}}, count);
               EXPECT_EQ(2, other->elementCount());
             })
      .Index("NSBezierPath::setAssociatedPoints", Expect::Raises,
             [&](int64_t index) {
               // One ordinary point and an odd element index, on a path of two elements. The
               // refusal has to come from the index.
               path->setAssociatedPoints({{2, 2}}, index);
             })
      .Row("NSBezierPath::transform", Expect::NilObject, [&] { path->transform(nullptr); })
      .Index("NSBezierPath::elementAtIndex", Expect::Raises, [&](int64_t index) { path->elementAtIndex(index); })
      .Index("NSBezierPath::setLineDash count", Expect::AnswersDefault,
             [&](int64_t count) {
               path->setLineDash({2, 2}, count, 0);
             })
      .Row("NSAffineTransform::InitWithTransform", Expect::NilObject, [&] { transform->InitWithTransform(nullptr); })
      .Row("NSAffineTransform::Append", Expect::AnswersDefault,
           [&] {
             // The transform is moved first, so its matrix is not the plain one. Had nil been
             // treated as a transform that resets, the comparison would show it; on a fresh
             // transform it would not.
             transform->Translate(2, 3);
             const auto matrix = transform->Matrix();
             transform->Append(nullptr);
             EXPECT_EQ(matrix, transform->Matrix());
           })
      .Row("NSAffineTransform::Prepend", Expect::AnswersDefault,
           [&] {
             // The matrix still carries the move from the row before, and prepending nothing must
             // keep it as well.
             const auto matrix = transform->Matrix();
             transform->Prepend(nullptr);
             EXPECT_EQ(matrix, transform->Matrix());
           })
      .Row("NSAffineTransform::Transform(path)", Expect::SendsNilOn,
           [&] { transform->Transform(fw::Ref<NSBezierPath>()); })
      .Row("NSGraphicsContext(graphics)", Expect::AnswersDefault,
           [] { EXPECT_FALSE(NSGraphicsContext(fw::Ref<fw::Graphics>()).Id()); })
      .Row("NSGraphicsContext::CreateWithAttributes", Expect::SendsNilOn,
           [] { NSGraphicsContext::CreateWithAttributes(nullptr); })
      .Row("NSGraphicsContext::CreateWithBitmapImageRep", Expect::NilObject,
           [] { NSGraphicsContext::CreateWithBitmapImageRep(nullptr); })
      .Row("NSGraphicsContext::CreateWithGraphicsPort", Expect::AnswersDefault,
           [] { EXPECT_EQ(nullptr, NSGraphicsContext::CreateWithGraphicsPort(fw::Ref<fw::Graphics>(), false)); })
      .Row("NSGraphicsContext::CreateWithWindow", Expect::NilObject,
           [] { NSGraphicsContext::CreateWithWindow(fw::Ref<NSWindow>()); })
      .Row("NSGraphicsContext::CreateWithWindow(framework)", Expect::NilObject,
           [] { NSGraphicsContext::CreateWithWindow(fw::Ref<fw::Window>()); })
      .Row("NSGraphicsContext::SetCurrentContext", Expect::SendsNilOn, [] {
        // The current context is put back straight away. It is shared by everything that draws in
        // this process, and the rows after this one need it.
        auto current = NSGraphicsContext::CurrentContext();
        NSGraphicsContext::SetCurrentContext(nullptr);
        NSGraphicsContext::SetCurrentContext(current);
      })
      // A context that no window has focused has no display server yet:
      // GNUstep flushed a null display.
      .Row("NSGraphicsContext::Flush(a context no window focused)", Expect::AnswersDefault, [] {
        // Made natively with an empty dictionary of attributes, so the context has neither window
        // nor display. The id is checked before it is wrapped, and the wrapper borrows it, as the
        // class method's object is not the caller's.
        id made = Send<id>(NSClassFromString("NSGraphicsContext"), "graphicsContextWithAttributes:",
                           Send<id>(NSClassFromString("NSDictionary"), "dictionary"));
        ASSERT_TRUE(made);
        NSGraphicsContext(made, false).Flush();
      })
      .Row("NSGraphicsContext::Flush(the current context)", Expect::AnswersDefault,
           [] { NSGraphicsContext::CurrentContext()->Flush(); });
  table.Run();
}

TEST_F(AppKitSweepTest, FontsPasteboardsToolbarsAndDocuments) {
  auto font = NSFont::SystemFontOfSize(12);
  auto manager = NSFontManager::SharedManager();
  auto pasteboard = NSPasteboard::GetPasteboard();
  auto item = fw::New<NSPasteboardItem>();
  auto toolbar = fw::New<CocoaToolbar::NSToolbar>("LWSweepToolbar", nullptr);
  // A toolbar of three items: GNUstep builds the items of a toolbar that is
  // in a window.
  const std::vector<std::string> three = {"LWSweepFirst", "LWSweepSecond", "LWSweepThird"};
  auto filled = fw::New<CocoaToolbar::NSToolbar>("LWSweepFilledToolbar", nullptr);
  // What may be in the toolbar and what is in it by default are the same three names, and the
  // items for them are added after. All of it is ready before ApplyConfiguration and before the
  // window shows it.
  filled->SetAllowedItems(three);
  filled->SetDefaultItems(three);
  for (const std::string& identifier : three)
    filled->AddItem(fw::New<CocoaToolbar::NSToolbarButtonItem>(identifier, nullptr));
  auto toolbarWindow = fw::New<NSWindow>(NSRect{{0, 0}, {300, 200}}, 15u, NSWindow::NSBackingStoreType::Buffered, true);
  filled->ApplyConfiguration();
  // Only in a window are the items really built, so the checks on the toolbar's contents have to
  // come after this line.
  toolbarWindow->SetWindowToolbar(filled);
  // Reads the items' names in the toolbar's order, so a comparison with three shows both what is
  // there and where it stands.
  const auto identifiers = [&] {
    std::vector<std::string> names;
    for (const auto& each : filled->Items()) names.push_back(each->ItemIdentifier());
    return names;
  };
  // The rows further down expect these three in this order. An ASSERT stops the test here, as each
  // of them would otherwise fail for the same reason.
  ASSERT_EQ(three, identifiers());
  // An empty folder that several rows work on in turn. It gains a file in one of them, and the
  // counts in those after it reckon with that file.
  auto folder = fw::New<NSFileWrapper>(fw::New<NSDictionary>());
  auto table = fw::New<NSTextTable>();
  NSTextView view(fw::New<fw::TextArea>("Sweep"));
  // Most of the rows on text need these ten characters at their start. A row that changes the text
  // sets it back before it ends.
  view.SetStringValue("Sweep text");
  auto cell = fw::New<NSTextTableBlock>(table, 0, 1, 0, 1);
  // Objects of a class that notes its reading from an archive.
  RecordingDouble archived("LorewrightSweepArchived", {{"encodeWithCoder:", "v@:@"},
                                                       {"initWithCoder:", "@@:@",
                                                        RecordingDouble::Implementation(&NoteDecoded)}});
  Sweep::Places places;
  // A folder as an RTFD text is stored on disk: the text in TXT.rtf and something beside it, here
  // in a folder of its own, so the archive made from it later holds a folder within a folder.
  std::filesystem::create_directories(places.Root() + "/text.rtfd/pictures");
  std::ofstream(places.Root() + "/text.rtfd/TXT.rtf") << "{\\rtf1\\ansi {\\b bold} plain}";
  std::ofstream(places.Root() + "/text.rtfd/pictures/picture.txt") << "picture";
  Sweep::Table rows;
  rows.Row("NSFont::FontWithDescriptor", Expect::NilObject, [] { NSFont::FontWithDescriptor(nullptr, 12); })
      // Nil takes the user's choice back: the kit's own font answers.
      .Row("NSFont::SetUserFont", Expect::SendsNilOn,
           [] {
             NSFont::SetUserFont(nullptr);
             EXPECT_TRUE(IsValid(NSFont::UserFont(12)));
           })
      // Without a context nothing is sent, so nothing changes to read back.
      .Row("NSFont::Set", Expect::AnswersDefault, [&] { font->Set(nullptr); })
      .Row("NSFontManager::AvailableFonts(descriptor)", Expect::SendsNilOn,
           [&] { EXPECT_TRUE(manager->AvailableFonts(fw::Ref<NSFontDescriptor>()).empty()); })
      .Row("NSFontManager::AddFontDescriptors", Expect::NilObject,
           [&] { manager->AddFontDescriptors({nullptr}, "LWSweep"); })
      .Row("NSFontManager::ConvertFontToFace", Expect::SendsNilOn,
           [&] { EXPECT_EQ(nullptr, manager->ConvertFontToFace(nullptr, "Bold")); })
      .Row("NSFontManager::ConvertFontToFamily", Expect::SendsNilOn,
           [&] { EXPECT_EQ(nullptr, manager->ConvertFontToFamily(nullptr, "DejaVu Sans")); })
      .Row("NSFontManager::ConvertFontToHaveTrait", Expect::AnswersDefault,
           [&] { EXPECT_EQ(nullptr, manager->ConvertFontToHaveTrait(nullptr, 2)); })
      .Index("NSFontManager::ConvertFontToHaveTrait trait", Expect::Raises,
             [&](int64_t trait) { manager->ConvertFontToHaveTrait(font, trait); })
      .Row("NSFontManager::ConvertFontToSize", Expect::SendsNilOn,
           [&] { EXPECT_EQ(nullptr, manager->ConvertFontToSize(nullptr, 10)); })
      .Row("NSFontManager::ConvertWeight", Expect::SendsNilOn,
           [&] { EXPECT_EQ(nullptr, manager->ConvertWeight(nullptr, true)); })
      .Row("NSFontManager::SetSelectedFont", Expect::SendsNilOn,
           [&] {
             // A real font is selected first, so the nil after it has something to take away, and
             // the answer must be none rather than the font from before.
             manager->SetSelectedFont(font, false);
             manager->SetSelectedFont(nullptr, false);
             EXPECT_EQ(nullptr, manager->SelectedFont());
           })
      .Row("NSFontManager::TraitsOfFont", Expect::SendsNilOn, [&] { EXPECT_EQ(0u, manager->TraitsOfFont(nullptr)); })
      .Row("NSFontManager::WeightOfFont", Expect::SendsNilOn, [&] { EXPECT_EQ(0, manager->WeightOfFont(nullptr)); })
      .Index("NSFontManager::GetFontFromFamily traits", Expect::Raises,
             [&](int64_t traits) { manager->GetFontFromFamily("DejaVu Sans", traits, 12); })
      .Row("NSPasteboard::GetPasteboard(file)", Expect::AnswersDefault,
           [] { EXPECT_EQ(nullptr, NSPasteboard::GetPasteboard(fw::Ref<fw::FolderItem>())); })
      // Filtering no pasteboard gives a new one holding nothing.
      .Row("NSPasteboard::GetPasteboard(source)", Expect::SendsNilOn,
           [] {
             auto filtered = NSPasteboard::GetPasteboard(fw::Ref<NSPasteboard>());
             ASSERT_TRUE(IsValid(filtered));
             EXPECT_TRUE(filtered->Types().empty());
             // This pasteboard was made new by the filtering and is kept outside the process, so
             // it is let go of there too and not only here.
             filtered->ReleaseGlobally();
           })
      .Row("NSPasteboard::CanReadObject", Expect::SendsNilOn,
           [&] { EXPECT_FALSE(pasteboard->CanReadObject(nullptr, nullptr)); })
      .Row("NSPasteboard::ReadObjects", Expect::SendsNilOn,
           [&] { EXPECT_EQ(0u, pasteboard->ReadObjects(nullptr, nullptr)->Count()); })
      .Row("NSPasteboard::WriteObjects", Expect::SendsNilOn,
           [&] {
             // Nothing is written, and the call says so. The types are read as well, since a
             // pasteboard that had been cleared and then given an empty list would answer the same
             // false.
             EXPECT_FALSE(pasteboard->WriteObjects(nullptr));
             EXPECT_TRUE(pasteboard->Types().empty());
           })
      .Row("NSPasteboard::IndexOf", Expect::SendsNilOn, [&] { EXPECT_EQ(4294967295u, pasteboard->IndexOf(nullptr)); })
      .Row("NSPasteboardItem::AvailableTypeFromArray", Expect::NilObject,
           [&] { item->AvailableTypeFromArray(nullptr); })
      .Row("NSPasteboardItem::SetDataForType", Expect::NilObject,
           [&] { item->SetDataForType("public.utf8-plain-text", nullptr); })
      .Row("NSPasteboardItem::SetPropertyListForType", Expect::NilObject,
           [&] { item->SetPropertyListForType("public.utf8-plain-text", nullptr); })
      .Row("NSToolbar::AddItem", Expect::NilObject, [&] { toolbar->AddItem(nullptr); })
      .Row("NSToolbar::SetConfigurationFromDictionary", Expect::NilObject,
           [&] { toolbar->SetConfigurationFromDictionary(nullptr); })
      // A dictionary naming nothing changes nothing (GNUstep removed every
      // other item); the toolbar's own keeps its items.
      .Row("NSToolbar::SetConfigurationFromDictionary(an empty dictionary)", Expect::AnswersDefault,
           [&] {
             filled->SetConfigurationFromDictionary(fw::New<NSDictionary>());
             EXPECT_EQ(three, identifiers());
           })
      .Row("NSToolbar::SetConfigurationFromDictionary(its own)", Expect::AnswersDefault,
           [&] {
             // The toolbar's own description of itself, set again. The three items must stand as
             // before, in the same order, which shows that the guard for an empty dictionary does
             // not turn ordinary ones away.
             filled->SetConfigurationFromDictionary(filled->ConfigurationDictionary());
             EXPECT_EQ(three, identifiers());
           })
      // GNUstep takes the index in 32 bits: one past them is refused, never
      // taken for its low 32 bits.
      .Index("NSToolbar::InsertItemWithItemIdentifierAtIndex", Expect::AnswersDefault, Expect::OutOfBounds,
             [&](int64_t index) {
               // For -1 the call returns and the toolbar, which has no items and is in no window,
               // stays empty. The number past 32 bits does not get as far as the check below.
               toolbar->InsertItemWithItemIdentifierAtIndex("NSToolbarSpaceItem", index);
               EXPECT_TRUE(toolbar->Items().empty());
             })
      .Index("NSToolbar::RemoveItemAtIndex", Expect::Raises, Expect::OutOfBounds,
             [&](int64_t index) { toolbar->RemoveItemAtIndex(index); })
      // Of three items: 2^32+1 would name the second by its low 32 bits.
      .Row("NSToolbar::RemoveItemAtIndex(2^32+1 of three)", Expect::OutOfBounds,
           [&] { filled->RemoveItemAtIndex((int64_t{1} << 32) + 1); })
      // Its twin, after it: the three still there, and index 1 removes the second.
      .Row("NSToolbar::RemoveItemAtIndex(1 of three)", Expect::AnswersDefault,
           [&] {
             EXPECT_EQ(three, identifiers());
             // The first check shows that the refused removal above took nothing. Now the ordinary
             // index 1 is used, and the first and third remain; that is also what an index cut to
             // 32 bits would have done in the row before.
             filled->RemoveItemAtIndex(1);
             EXPECT_EQ((std::vector<std::string>{"LWSweepFirst", "LWSweepThird"}), identifiers());
           })
      // Each kind of wrapper is made, holding nothing (a file without contents).
      .Row("NSFileWrapper(contents)", Expect::SendsNilOn,
           [] {
             // The braces are needed: with round brackets this line would declare a function
             // called file and make no wrapper at all.
             NSFileWrapper file{fw::Ref<NSData>()};
             EXPECT_TRUE(file.isRegularFile());
             EXPECT_EQ(nullptr, file.RegularFileContents());
           })
      .Row("NSFileWrapper(children)", Expect::SendsNilOn,
           [] {
             // The braces do the same work as in the row above, and the type of the empty
             // reference picks the constructor for folders.
             NSFileWrapper children{fw::Ref<NSDictionary>()};
             EXPECT_TRUE(children.isDirectory());
             EXPECT_EQ(0, children.FileWrappers()->Count());
           })
      .Row("NSFileWrapper(destination)", Expect::SendsNilOn,
           [] { EXPECT_TRUE(NSFileWrapper(fw::Ref<NSURL>()).isSymbolicLink()); })
      // GNUstep refuses a child without a name; the folder stays empty.
      .Row("NSFileWrapper::AddFileWrapper", Expect::SendsNilOn,
           [&] {
             // The exception is the kit's own, so the row expects it itself and the table sees an
             // ordinary return. The folder is looked at afterwards, still within the row.
             EXPECT_THROW(folder->AddFileWrapper(nullptr), NativeException);
             EXPECT_EQ(0, folder->FileWrappers()->Count());
           })
      // An empty file of that name.
      .Row("NSFileWrapper::AddRegularFile", Expect::SendsNilOn,
           [&] {
             // The file is really added, without contents, and the name answered is the one asked
             // for because nothing else in the folder has it. The next rows find this one file
             // there.
             EXPECT_EQ("name", folder->AddRegularFile(nullptr, "name"));
             EXPECT_EQ(1, folder->FileWrappers()->Count());
           })
      .Row("NSFileWrapper::Key", Expect::SendsNilOn, [&] { EXPECT_EQ("", folder->Key(nullptr)); })
      .Row("NSFileWrapper::RemoveFileWrapper", Expect::SendsNilOn,
           [&] {
             folder->RemoveFileWrapper(nullptr);
             // Still the one file added by the earlier row, so removing nil did not take it.
             EXPECT_EQ(1, folder->FileWrappers()->Count());
           })
      .Row("NSFileWrapper::MatchesContents", Expect::SendsNilOn,
           [&] { EXPECT_FALSE(folder->MatchesContents(nullptr)); })
      .Row("NSFileWrapper::SetFileAttributes", Expect::SendsNilOn,
           [&] {
             folder->SetFileAttributes(nullptr);
             EXPECT_EQ(0, folder->FileAttributes()->Count());
           })
      .Row("NSTextTable::BlockBounds", Expect::SendsNilOn,
           [&] {
             const NSRect bounds =
                 table->BlockBounds(nullptr, {{0, 0}, {10, 10}}, {{0, 0}, {10, 10}}, nullptr, {0, 1});
             EXPECT_EQ(0, bounds.size.width);
             EXPECT_EQ(0, bounds.size.height);
           })
      .Row("NSTextTableBlock(table)", Expect::SendsNilOn,
           [] {
             // A block belonging to no table is still made, and it says so when asked. The place
             // it was given, row 0 and column 0, is ordinary.
             NSTextTableBlock block(nullptr, 0, 1, 0, 1);
             ASSERT_TRUE(block.Id());
             EXPECT_EQ(nullptr, block.Table());
           })
      .Index("NSTextTableBlock row", Expect::AnswersDefault, Expect::OutOfBounds,
             [&](int64_t row) { NSTextTableBlock(table, row, 1, 0, 1); })
      .Index("NSTextTableBlock span", Expect::AnswersDefault, Expect::OutOfBounds,
             [&](int64_t span) { NSTextTableBlock(table, 0, span, 0, 1); })
      // Nil takes the colour away.
      .Row("NSTextBlock::SetBorderColor", Expect::SendsNilOn,
           [&] {
             // A colour is set first, so that nil has one to remove, and then edge 0 is read. The
             // setter without an edge is meant for all of them, of which one is looked at.
             cell->SetBorderColor(NSColor::ColorWithRGB(1, 0, 0, 1));
             cell->SetBorderColor(nullptr);
             EXPECT_EQ(nullptr, cell->BorderColor(NSRectEdge(0)));
           })
      .Row("NSTextBlock::SetBackgroundColor", Expect::SendsNilOn,
           [&] {
             cell->SetBackgroundColor(NSColor::ColorWithRGB(1, 0, 0, 1));
             cell->SetBackgroundColor(nullptr);
             EXPECT_EQ(nullptr, cell->BackgroundColor());
           })
      // GNUstep keeps the font the text has.
      .Row("NSText::SetFont(range)", Expect::SendsNilOn,
           [&] {
             NSRange range;
             // The font is compared as a native object, before and after. The kit leaves the font
             // alone for nil, whereas the colour of a range, further down, is taken away.
             id before = view.TextStorage()->StringAttribute("NSFont", 0, range);
             view.SetFont(nullptr, {0, 1});
             EXPECT_EQ(before, view.TextStorage()->StringAttribute("NSFont", 0, range));
           })
      .Index("NSText::SetFont range", Expect::Raises,
             [&](int64_t length) {
               view.SetFont(font, {0, length});
             })
      // Nil takes the colour of the range away.
      .Row("NSText::SetTextColor(range)", Expect::SendsNilOn,
           [&] {
             NSRange range;
             // The first character gets a colour before nil is set over the same range, so a
             // missing attribute afterwards is the work of the second call.
             view.SetTextColor(NSColor::ColorWithRGB(1, 0, 0, 1), {0, 1});
             view.SetTextColor(nullptr, {0, 1});
             EXPECT_EQ(nullptr, view.TextStorage()->StringAttribute("NSColor", 0, range));
           })
      .Index("NSText::ReplaceWithString", Expect::Raises,
             [&](int64_t length) {
               view.ReplaceWithString({1, length}, "x");
             })
      // No RTF replaces the range with nothing.
      .Row("NSText::ReplaceWithRTF", Expect::SendsNilOn,
           [&] {
             view.ReplaceWithRTF({0, 1}, nullptr);
             // Without its first character "Sweep text" is "weep text". The text is then set back,
             // since the rows after this use positions in the full ten characters.
             EXPECT_EQ("weep text", view.StringValue());
             view.SetStringValue("Sweep text");
           })
      // RTFD data that is none (seven bytes of anything) made GNUstep's
      // unarchiver raise: as no RTF, it replaces the range with nothing.
      .Row("NSText::ReplaceWithRTFD(7 bytes)", Expect::AnswersDefault,
           [&] {
             // Seven bytes that are no archive. They are treated like no data: the range goes and
             // nothing takes its place, just as in the row before.
             view.ReplaceWithRTFD({0, 1}, fw::New<NSData>(std::string_view("junkjun")));
             EXPECT_EQ("weep text", view.StringValue());
             view.SetStringValue("Sweep text");
           })
      .Row("NSText::ReplaceWithRTFD(RTFD)", Expect::AnswersDefault,
           [&] {
             // Four characters from position 6 are "text", written as RTFD and put in place of the
             // S, which gives "text" and "weep text" together. The row shows that real RTFD still
             // gets through the guard.
             view.ReplaceWithRTFD({0, 1}, view.RTFDData({6, 4}));
             EXPECT_EQ("textweep text", view.StringValue());
             view.SetStringValue("Sweep text");
           })
      .Row("NSAttributedString::CreateFromRTFD(7 bytes)", Expect::AnswersDefault,
           [] {
             fw::Ref<NSDictionary> attributes;
             // The same data is tried on both forms of the member, with and without the document's
             // attributes, since each reads the archive on its own call.
             const auto junk = fw::New<NSData>(std::string_view("junkjun"));
             EXPECT_FALSE(NSAttributedString::CreateFromRTFD(junk));
             EXPECT_FALSE(NSAttributedString::CreateFromRTFD(junk, attributes));
           })
      .Row("NSAttributedString::CreateFromRTFD(RTFD)", Expect::AnswersDefault,
           [&] {
             fw::Ref<NSDictionary> attributes;
             // The first five characters, "Sweep", go out as RTFD and come back through both forms
             // of the member.
             const auto rtfd = view.RTFDData({0, 5});
             EXPECT_EQ(NSAttributedString::CreateFromRTFD(rtfd)->StringValue(), "Sweep");
             EXPECT_EQ(NSAttributedString::CreateFromRTFD(rtfd, attributes)->StringValue(), "Sweep");
           })
      // RTFD data is a file wrapper's archive, whose unarchiver made any
      // class the data named (an object of it then read itself from the
      // data) and answered any object: only the classes of a file wrapper's
      // archive are made, and only a file wrapper read.
      .Each<fw::Ref<NSData>>(
          "NSAttributedString::CreateFromRTFD", Expect::AnswersDefault,
          {{"an archive naming another class", ArchiveOf(archived.NewInstance())},
           {"an archive of an array holding another class", ArchiveOf(NSArray::CreateWithObject(fw::New<NSObject>(
                                                                                archived.NewInstance(), true))->Id())},
           {"an archive of a text", ArchiveOf(fw::New<NSString>(std::string_view("Sweep"))->Id())}},
          [&](const fw::Ref<NSData>& data) {
            // The list is emptied first because writing the archive used the same class. If the
            // reading made an object of it, NoteDecoded would leave initWithCoder: in the list, so
            // an empty list means that none was read, not just that the result was thrown away.
            archived.Clear();
            EXPECT_FALSE(NSAttributedString::CreateFromRTFD(data));
            EXPECT_EQ(archived.Sent(), std::vector<std::string>{});
          })
      // The kit's own archive of a folder read from disk holds the files'
      // attributes (numbers, dates) beside their contents.
      // A value of NSValue's own type is read by the type the data gives,
      // which may name more than the bytes it holds (GNUstep copied past
      // them): a file's attributes hold none, so none is made.
      .Row("NSAttributedString::CreateFromRTFD(a file's attributes holding a value of a crafted type)",
           Expect::AnswersDefault, [] { EXPECT_FALSE(NSAttributedString::CreateFromRTFD(ArchiveWithCraftedValue())); })
      .Row("NSAttributedString::CreateFromRTFD(a folder's archive)", Expect::AnswersDefault,
           [&] {
             fw::Ref<NSError> error;
             // Reads the folder from disk, so its files carry real attributes, then serializes it.
             // The text must come out with its words, "bold plain", which shows that numbers and
             // dates in an archive are still allowed.
             NSFileWrapper read(fw::New<NSURL>(std::string_view("file://" + places.Root() + "/text.rtfd")), 0, error);
             EXPECT_EQ(NSAttributedString::CreateFromRTFD(read.SerializedRepresentation())->StringValue(),
                       "bold plain");
           })
      .Index("NSText::RTFData", Expect::Raises,
             [&](int64_t length) {
               view.RTFData({0, length});
             })
      .Index("NSText::SetSelectedRange", Expect::OutOfBounds,
             [&](int64_t length) {
               // The selection is read before the call, as earlier rows may have moved it, and
               // must be the same after the refusal.
               const NSRange before = view.SelectedRange();
               CheckedOnRaise(
                   [&] {
                     view.SetSelectedRange({0, length});
                   },
                   [&] { EXPECT_EQ(before, view.SelectedRange()); });
             })
      .Index("NSText::ScrollRangeToVisible", Expect::OutOfBounds, Expect::AnswersDefault,
             [&](int64_t length) {
               view.ScrollRangeToVisible({0, length});
             })
      .Row("NSText::ReadRTFD", Expect::AnswersDefault, [&] { EXPECT_FALSE(view.ReadRTFD(nullptr)); })
      .Row("NSText::WriteRTFD", Expect::AnswersDefault, [&] { EXPECT_FALSE(view.WriteRTFD(nullptr, true)); });
  rows.Run();
  // The rows that replaced characters each set the text back, and the refused ones changed
  // nothing, so it reads as it did at the start.
  EXPECT_EQ("Sweep text", view.StringValue());
  toolbarWindow->Close();
}

TEST_F(AppKitSweepTest, EventsDockTilesToolbarItemsAndApplications) {
  auto event = WrapBorrowed<NSEvent>(Send<id>(
      CachedClass<"NSEvent">(),
      "keyEventWithType:location:modifierFlags:timestamp:windowNumber:context:characters:"
      "charactersIgnoringModifiers:isARepeat:keyCode:",
      10u, NSPoint{3, 4}, 0ul, 0.0, 0l, nullptr, std::string("a"), std::string("a"), false, (unsigned short)0));
  ASSERT_TRUE(event);
  NSDockTile tile;
  CocoaToolbar::NSToolbarItem item("LWSweepItem");
  int clicks = 0;
  // The button's handler counts its calls and expects to be given no menu item, so the row on
  // HandleAction learns both that it ran and what it was handed.
  CocoaToolbar::NSToolbarButtonItem button("LWSweepButton", [&](const std::string&, const fw::Ref<NSMenuItem>& chosen) {
    EXPECT_EQ(nullptr, chosen);
    ++clicks;
  });
  // A second button without a handler. The same call is refused here, where the first button's
  // handler simply runs.
  CocoaToolbar::NSToolbarButtonItem unhandled("LWSweepUnhandled", nullptr);
  ASSERT_TRUE(tile.Id() && item.Id() && button.Id() && unhandled.Id());
  Sweep::Table table;
  table
      .Row("NSEvent::LocationLocalToNSView(view)", Expect::AnswersDefault,
           [&] {
             // The event lies at (3, 4), so an answer of (0, 0) is the default for a missing view
             // and not the event's own location passed through.
             const NSPoint point = event->LocationLocalToNSView(id{nullptr}, nullptr);
             EXPECT_EQ(0, point.x);
             EXPECT_EQ(0, point.y);
           })
      .Row("NSDockTile::SetContentView", Expect::SendsNilOn,
           [&] {
             tile.SetContentView(nullptr);
             EXPECT_EQ(nullptr, tile.ContentView());
           })
      .Row("NSToolbarItem::SetImage", Expect::NilObject,
           [&] {
             // The item never had an image, and after the refusal it must still wrap none. Image()
             // answers an object either way, which is why its id is looked at.
             CheckedOnRaise([&] { item.SetImage(nullptr); }, [&] { EXPECT_FALSE(item.Image()->Id()); });
           })
      .Row("NSToolbarItem::SetMenuFormRepresentation", Expect::SendsNilOn,
           [&] { item.SetMenuFormRepresentation(nullptr); })
      .Row("NSToolbarItem::SetTarget", Expect::SendsNilOn,
           [&] {
             item.SetTarget(nullptr);
             EXPECT_EQ(nullptr, item.Target());
           })
      .Row("NSToolbarItem::SetView", Expect::SendsNilOn,
           [&] {
             item.SetView(nullptr);
             EXPECT_EQ(nullptr, item.View());
           })
      .Row("NSToolbarButtonItem::HandleAction", Expect::AnswersDefault,
           [&] {
             // The item that was chosen is nil, as when the button itself is pressed, and the
             // handler must still run, exactly once.
             button.HandleAction(nullptr);
             EXPECT_EQ(1, clicks);
           })
      .Row("NSToolbarButtonItem::HandleAction(no handler)", Expect::NilObject,
           [&] { unhandled.HandleAction(nullptr); })
      .Row("NSToolbarButtonItem::SetActionHandler", Expect::AnswersDefault,
           [&] {
             // Taking the handler away is allowed, though acting without one is not. This row
             // comes after the refused action, but the button had no handler even then.
             unhandled.SetActionHandler(nullptr);
             EXPECT_FALSE(unhandled.ActionHandler());
           })
      .Row("NSToolbarButtonItem::HandleValidateItem", Expect::AnswersDefault,
           [&] { EXPECT_TRUE(button.HandleValidateItem(nullptr)); })
      .Index("NSRunningApplication::RunningApplication", Expect::AnswersDefault, Expect::OutOfBounds,
             [](int64_t process) { EXPECT_EQ(nullptr, NSRunningApplication::RunningApplication(process)); });
  table.Run();
}

TEST_F(AppKitSweepTest, ImageRepresentationsAndStringDrawing) {
  auto image = fw::New<NSImage>(NSSize{20, 20});
  // The native bitmap is wrapped again as the plain image representation, so the members are
  // called as that class offers them and not as its subclass might.
  auto rep = WrapBorrowed<NSImageRep>(
      fw::New<NSBitmapImageRep>(CoreGraphics::CGImage::NewCGImage(fw::New<fw::Picture>(4, 4)))->Id());
  ASSERT_TRUE(rep);
  // How many classes are registered depends on the kit and on what it has loaded, so the number is
  // read here and compared, not written down.
  const size_t registered = NSImageRep::RegisteredImageRepClasses().size();
  NSString text("Sweep");
  // A wrapper that is there but holds no native text. It differs from a null reference: the
  // drawing functions take the wrapper itself and have to look inside.
  NSString none(id{nullptr}, false);
  // Draws with the image's focus locked and unlocks it on both ways out. A lock left behind by a
  // raising draw would turn the drawing of later rows into this image.
  auto intoImage = [&](const std::function<void()>& draw) {
    Send<void>(image->Id(), "lockFocus");
    CheckedOnRaise(draw, [&] { Send<void>(image->Id(), "unlockFocus"); });
    Send<void>(image->Id(), "unlockFocus");
  };
  Sweep::Table table;
  table
      .Row("NSImageRep::CanInitWithData", Expect::SendsNilOn, [] { EXPECT_FALSE(NSImageRep::CanInitWithData(nullptr)); })
      .Row("NSImageRep::CanInitWithPasteboard", Expect::SendsNilOn,
           [] { EXPECT_FALSE(NSImageRep::CanInitWithPasteboard(nullptr)); })
      .Row("NSImageRep::ClassForData", Expect::SendsNilOn,
           [] { EXPECT_EQ(nullptr, NSImageRep::ClassForData(nullptr)); })
      .Row("NSImageRep::CreateWithFile", Expect::AnswersDefault,
           [] { EXPECT_EQ(nullptr, NSImageRep::CreateWithFile(nullptr)); })
      .Row("NSImageRep::CreatesWithFile", Expect::AnswersDefault,
           [] { EXPECT_TRUE(NSImageRep::CreatesWithFile(nullptr).empty()); })
      .Row("NSImageRep::CreateWithPasteboard", Expect::SendsNilOn,
           [] { EXPECT_EQ(nullptr, NSImageRep::CreateWithPasteboard(nullptr)); })
      .Row("NSImageRep::CreatesWithPasteboard", Expect::SendsNilOn,
           [] { EXPECT_TRUE(NSImageRep::CreatesWithPasteboard(nullptr).empty()); })
      .Row("NSImageRep::CreateWithURL", Expect::SendsNilOn,
           [] { EXPECT_EQ(nullptr, NSImageRep::CreateWithURL(nullptr)); })
      .Row("NSImageRep::CreatesWithURL", Expect::SendsNilOn,
           [] { EXPECT_TRUE(NSImageRep::CreatesWithURL(nullptr).empty()); })
      .Row("NSImageRep::RegisterImageRepClass", Expect::SendsNilOn,
           [&] {
             // Nil may be refused or passed over, and the row accepts either: the check runs on an
             // exception and again after a plain return. What must not happen is a change in the
             // list of classes.
             CheckedOnRaise([] { NSImageRep::RegisterImageRepClass(nullptr); },
                            [&] { EXPECT_EQ(registered, NSImageRep::RegisteredImageRepClasses().size()); });
             EXPECT_EQ(registered, NSImageRep::RegisteredImageRepClasses().size());
           })
      .Row("NSImageRep::UnregisterImageRepClass", Expect::SendsNilOn,
           [&] {
             NSImageRep::UnregisterImageRepClass(nullptr);
             EXPECT_EQ(registered, NSImageRep::RegisteredImageRepClasses().size());
           })
      .Row("NSImageRep::CGImageForProposedRect", Expect::SendsNilOn,
           [&] {
             // The rectangle is handed over by reference and may be changed by the call, so it is
             // a local of the row.
             NSRect rect{{0, 0}, {4, 4}};
             rep->CGImageForProposedRect(rect, nullptr, nullptr);
           })
      .Row("NSImageRep::Draw hints", Expect::SendsNilOn,
           [&] {
             intoImage([&] {
               rep->Draw({{0, 0}, {4, 4}}, {{0, 0}, {4, 4}}, NSImage::NSComposite(2), 1, false, nullptr);
             });
           })
      .Row("Draw(point) text", Expect::AnswersDefault, [&] { Draw(none, NSPoint{1, 1}, nullptr); })
      .Row("Draw(rect, options) text", Expect::AnswersDefault,
           [&] { Draw(none, NSRect{{0, 0}, {10, 10}}, 0, nullptr); })
      .Row("Draw(rect) text", Expect::AnswersDefault, [&] { Draw(none, NSRect{{0, 0}, {10, 10}}, nullptr); })
      .Row("BoundingRect text", Expect::AnswersDefault,
           [&] { EXPECT_EQ(0, BoundingRect(none, NSSize{100, 100}, 0, nullptr).size.width); })
      .Row("BoundingSize text", Expect::AnswersDefault, [&] { EXPECT_EQ(0, BoundingSize(none, nullptr).width); })
      .Row("BoundingRect attributes", Expect::SendsNilOn,
           [&] { EXPECT_LT(0, BoundingRect(text, NSSize{100, 100}, 0, nullptr).size.width); })
      .Row("BoundingSize attributes", Expect::SendsNilOn, [&] { EXPECT_LT(0, BoundingSize(text, nullptr).width); })
      // Drawn with the default attributes: the image no longer looks blank.
      .Row("Draw attributes", Expect::SendsNilOn, [&] {
        // The image is recorded at the start of the row, so whatever earlier rows have drawn is
        // already in it. The comparison then speaks for the three draws of this row alone.
        const fw::Ref<NSData> blank = image->TIFFRepresentation();
        intoImage([&] {
          Draw(text, NSPoint{1, 1}, nullptr);
          Draw(text, NSRect{{0, 0}, {20, 20}}, 0, nullptr);
          Draw(text, NSRect{{0, 0}, {20, 20}}, nullptr);
        });
        EXPECT_FALSE(image->TIFFRepresentation()->IsEqual(blank));
      });
  // A font attribute that holds no font is refused, and the draw after it
  // draws as though it had not been tried; so does the draw after a font
  // asked for at a size the font machinery cannot take.
  const auto drawsOrdinarily = [&] {
    // Two new images, one left empty and one drawn on, so the result does not depend on what the
    // shared image went through. The row using this comes right after a refused attribute and
    // right after a font too large.
    const fw::Ref<NSData> blank = fw::New<NSImage>(NSSize{20, 20})->TIFFRepresentation();
    auto drawn = fw::New<NSImage>(NSSize{20, 20});
    Send<void>(drawn->Id(), "lockFocus");
    CheckedOnRaise([&] { Draw(text, NSPoint{1, 1}, nullptr); }, [&] { Send<void>(drawn->Id(), "unlockFocus"); });
    Send<void>(drawn->Id(), "unlockFocus");
    EXPECT_FALSE(drawn->TIFFRepresentation()->IsEqual(blank));
  };
  // The key is read from the kit's exported constant and not written out, so it is the name under
  // which the drawing will look for the font.
  const auto withFont = [](id font) {
    return NSDictionary::CreateFromObject(NSString(std::string_view(StringConstant("NSFontAttributeName"))).Id(), font);
  };
  // A text where a font belongs. The dictionary itself is a proper one, so only a look at the
  // value's class can tell that it should not be handed on.
  const auto notAFont = withFont(NSString(std::string_view("Sweep")).Id());
  table.Row("Draw(point, a font attribute holding a text)", Expect::TypeMismatch,
            [&] { intoImage([&] { Draw(text, NSPoint{1, 1}, notAFont); }); })
      .Row("Draw(rect, a font attribute holding a text)", Expect::TypeMismatch,
           [&] { intoImage([&] { Draw(text, NSRect{{0, 0}, {20, 20}}, notAFont); }); })
      .Row("BoundingSize(a font attribute holding a text)", Expect::TypeMismatch,
           [&] { BoundingSize(text, notAFont); })
      .Row("Draw(point) after a refused font attribute", Expect::AnswersDefault, drawsOrdinarily)
      .Row("Draw(point, a font attribute holding a font)", Expect::AnswersDefault, [&] {
        auto font = NSFont::SystemFontOfSize(14);
        ASSERT_TRUE(font);
        intoImage([&] { Draw(text, NSPoint{1, 1}, withFont(font->Id())); });
        // At 14 points the line is higher than with the default attributes, so the font in the
        // dictionary was really used and not passed over.
        EXPECT_GT(BoundingSize(text, withFont(font->Id())).height, BoundingSize(text, nullptr).height);
      })
      .Row("NSFont::FontWithName(65,536 points)", Expect::AnswersDefault,
           [] { EXPECT_FALSE(NSFont::FontWithName("DejaVuSans", 65536)); })
      .Row("NSFont::SystemFontOfSize(200,000 points)", Expect::AnswersDefault, [] {
        // The kit may answer no font or one of a smaller size. Either will do, as long as nothing
        // comes out above 65,535 points.
        auto font = NSFont::SystemFontOfSize(200000);
        EXPECT_FALSE(font && font->PointSize() > 65535);
      })
      .Row("Draw(point) after a font too large", Expect::AnswersDefault, drawsOrdinarily)
      .Row("NSFont::FontWithName(65,535 points)", Expect::AnswersDefault, [] {
        // The largest size that is taken, one below that refused in the row further up, and it
        // must be kept exactly.
        auto font = NSFont::FontWithName("DejaVuSans", 65535);
        ASSERT_TRUE(font);
        EXPECT_EQ(font->PointSize(), 65535);
      });
  table.Run();
}

TEST_F(AppKitSweepTest, ApplicationBundlesAndDescriptors) {
  auto app = NSApplication::App();
  ASSERT_TRUE(app && app->Id());
  auto descriptor = NSFontDescriptor::FontDescriptorWithName("DejaVu Sans", 12);
  auto window = fw::New<NSWindow>(NSRect{{0, 0}, {100, 50}}, 15u, NSWindow::NSBackingStoreType::Buffered, true);
  // The controller is tied to the window until the last of its rows takes the window away. The
  // rows that need it to have one come before.
  auto controller = fw::New<NSWindowController>(window);
  auto attachment = fw::New<NSTextAttachment>(fw::New<NSFileWrapper>(fw::New<NSDictionary>()));
  Sweep::Table table;
  table
      .Row("NSApplication::AddWindowsItem", Expect::SendsNilOn,
           [&] { app->AddWindowsItem(fw::Ref<NSWindow>(), "Sweep", false); })
      .Row("NSApplication::ChangeWindowsItem", Expect::SendsNilOn,
           [&] { app->ChangeWindowsItem(nullptr, "Sweep", false); })
      .Row("NSApplication::RemoveWindowsItem", Expect::SendsNilOn, [&] { app->RemoveWindowsItem(nullptr); })
      .Row("NSApplication::UpdateWindowsItem", Expect::NilObject, [&] { app->UpdateWindowsItem(nullptr); })
      .Row("NSApplication::RunModalForWindow", Expect::NilObject, [&] { app->RunModalForWindow(nullptr); })
      .Row("NSApplication::EndSheet", Expect::NilObject, [&] { app->EndSheet(nullptr); })
      .Row("NSApplication::EndSheet(code)", Expect::NilObject, [&] { app->EndSheet(nullptr, 1); })
      .Row("NSApplication::NextEvent date", Expect::NilObject,
           [&] { app->NextEvent(0, nullptr, fw::New<NSString>("kCFRunLoopDefaultMode"), false); })
      .Row("NSApplication::PostEvent", Expect::NilObject, [&] { app->PostEvent(nullptr, false); })
      .Row("NSApplication::SendEvent", Expect::NilObject, [&] { app->SendEvent(nullptr); })
      .Row("NSApplication::DiscardEventsBeforeEvents", Expect::NilObject,
           [&] { app->DiscardEventsBeforeEvents(0, nullptr); })
      .Index("NSApplication::CancelUserAttentionRequest", Expect::AnswersDefault,
             [&](int64_t request) { app->CancelUserAttentionRequest(request); })
      .Row("NSBundle(folder)", Expect::NilObject, [] { NSBundle(fw::Ref<fw::FolderItem>()); })
      .Row("NSBundle(url)", Expect::SendsNilOn, [] { EXPECT_FALSE(NSBundle(fw::Ref<NSURL>()).Id()); })
      .Row("NSBundle::LoadFromFile", Expect::AnswersDefault,
           [] { EXPECT_EQ(nullptr, NSBundle::LoadFromFile(nullptr)); })
      .Row("NSBundle::LoadFromURL", Expect::SendsNilOn, [] { EXPECT_EQ(nullptr, NSBundle::LoadFromURL(nullptr)); })
      // A descriptor without attributes.
      .Row("NSFontDescriptor(attributes)", Expect::SendsNilOn,
           [] { EXPECT_EQ(0, NSFontDescriptor(fw::Ref<NSDictionary>()).FontAttributes()->Count()); })
      .Row("NSFontDescriptor::FontDescriptorWithFontAttributes", Expect::SendsNilOn,
           [] { EXPECT_EQ(0, NSFontDescriptor::FontDescriptorWithFontAttributes(nullptr)->FontAttributes()->Count()); })
      // Adding nothing keeps the attributes there are.
      .Row("NSFontDescriptor::FontDescriptorByAddingAttributes", Expect::SendsNilOn,
           [&] {
             // The two descriptors are different objects, so their attributes are compared by
             // content.
             EXPECT_TRUE(descriptor->FontDescriptorByAddingAttributes(nullptr)->FontAttributes()->IsEqual(
                 descriptor->FontAttributes()));
           })
      // GNUstep cannot put a nil matrix into the attributes.
      .Row("NSFontDescriptor::FontDescriptorWithMatrix", Expect::SendsNilOn,
           [&] { EXPECT_THROW(descriptor->FontDescriptorWithMatrix(nullptr), NativeException); })
      // No mandatory keys: any font matches.
      .Row("NSFontDescriptor::MatchingFontDescriptorWithMandatoryKeys", Expect::SendsNilOn,
           [&] { EXPECT_TRUE(IsValid(descriptor->MatchingFontDescriptorWithMandatoryKeys(nullptr))); })
      .Row("NSWindowController(window)", Expect::NilObject, [] { NSWindowController(fw::Ref<NSWindow>()); })
      .Row("NSWindowController::WindowTitleForDocumentDisplayName", Expect::NilObject,
           [&] { controller->WindowTitleForDocumentDisplayName(nullptr); })
      .Row("NSWindowController::SetDocument", Expect::SendsNilOn,
           [&] {
             controller->SetDocument(nullptr);
             EXPECT_FALSE(IsValid(controller->Document()));
           })
      .Row("NSWindowController::SetWindowFrameAutosaveName", Expect::SendsNilOn,
           [&] { controller->SetWindowFrameAutosaveName(nullptr); })
      .Row("NSWindowController::SetWindow", Expect::SendsNilOn,
           [&] {
             // The controller lets the window go, but the test holds it as well and closes it
             // after the table.
             controller->SetWindow(nullptr);
             EXPECT_FALSE(IsValid(controller->Window()));
           })
      .Row("NSTextAttachment(file wrapper)", Expect::NilObject, [] { NSTextAttachment(fw::Ref<NSFileWrapper>()); })
      .Row("NSTextAttachment::SetFileWrapper", Expect::SendsNilOn, [&] {
        attachment->SetFileWrapper(nullptr);
        EXPECT_EQ(nullptr, attachment->FileWrapper());
      });
  table.Run();
  window->Close();
}

// An arc with a number that is none, or is infinite, adds nothing, at once;
// one with the extremes of its Single returns.
TEST_F(AppKitSweepTest, BezierArcsOfOddNumbers) {
  using Limits = std::numeric_limits<float>;
  // The three values that are no finite number, and the two largest ones a single can hold. For
  // the first three the path must not change; for the other two it is enough that the call comes
  // back.
  const std::vector<Sweep::Case<float>> numbers{{"NaN", Limits::quiet_NaN()},
                                                {"+inf", Limits::infinity()},
                                                {"-inf", -Limits::infinity()},
                                                {"max", Limits::max()},
                                                {"lowest", Limits::lowest()}};
  auto path = NSBezierPath::bezierPath();
  Sweep::Table table;
  // Makes a row out of one way of adding an arc. The function is copied into the row, since the
  // parameter is gone by the time the table runs; the path is shared by all rows.
  const auto arc = [&](const std::string& member, const std::function<void(float)>& add) {
    table.Each(member, Expect::AnswersDefault, numbers, [&path, add](float number) {
      // The path is emptied and given a single move, which is one element. If the count is still 1
      // after the arc, nothing was added, neither a curve nor a line leading to where it would
      // start.
      path->removeAllPoints();
      path->moveToPoint({1, 1});
      add(number);
      if (!std::isfinite(number)) { EXPECT_EQ(path->elementCount(), 1); }
    });
  };
  for (const bool clockwise : {false, true}) {
    // The direction goes into the row's name, so a failure says which of the two turnings it was.
    // Both are tried because the way round an arc is worked out from its angles differs between
    // them.
    const std::string turning = clockwise ? " clockwise" : "";
    arc("NSBezierPath::appendBezierPathWithArcWithCenter x" + turning,
        [&, clockwise](float n) { path->appendBezierPathWithArcWithCenter({n, 4}, 2, 0, 90, clockwise); });
    arc("NSBezierPath::appendBezierPathWithArcWithCenter radius" + turning,
        [&, clockwise](float n) { path->appendBezierPathWithArcWithCenter({4, 4}, n, 0, 90, clockwise); });
    arc("NSBezierPath::appendBezierPathWithArcWithCenter startAngle" + turning,
        [&, clockwise](float n) { path->appendBezierPathWithArcWithCenter({4, 4}, 2, n, 90, clockwise); });
    arc("NSBezierPath::appendBezierPathWithArcWithCenter endAngle" + turning,
        [&, clockwise](float n) { path->appendBezierPathWithArcWithCenter({4, 4}, 2, 0, n, clockwise); });
  }
  // Leaves the last argument out, which is a call of its own in the interface and must treat the
  // odd angle as the full form does.
  arc("NSBezierPath::appendBezierPathWithArcWithCenter endAngle, no turning given",
      [&](float n) { path->appendBezierPathWithArcWithCenter({4, 4}, 2, 0, n); });
  arc("NSBezierPath::appendBezierPathWithArcFromPointtoPoint x", [&](float n) {
    path->appendBezierPathWithArcFromPointtoPoint({n, 4}, {4, 8}, 2);
  });
  arc("NSBezierPath::appendBezierPathWithArcFromPointtoPoint radius", [&](float n) {
    // The corner and the end point are ordinary here and the radius is odd; the row before does it
    // the other way round.
    path->appendBezierPathWithArcFromPointtoPoint({4, 4}, {4, 8}, n);
  });
  table.Run();
}

// Texts read back whole, through a NUL too; bytes that are no UTF-8 as
// U+FFFD.
TEST_F(AppKitSweepTest, TextsReadBackWhole) {
  NSTextView view(fw::New<fw::TextArea>("Sweep"));
  Sweep::Table table;
  // The text is made with an explicit length, so a NUL inside it is part of it. What comes back is
  // compared with the repaired form, in which bytes that are no UTF-8 have been replaced.
  table.Texts("NSAttributedString::StringValue", Expect::AnswersDefault, [](const std::string& text) {
    EXPECT_EQ(NSAttributedString(std::string_view(text)).StringValue(), fw::ToValidUTF8(text));
  });
  table.Texts("NSText::StringValue", Expect::AnswersDefault, [&](const std::string& text) {
    // The same texts through a view: set, stored in its text system and read back. The view is
    // used again for each, as setting a text replaces the one before.
    view.SetStringValue(text);
    EXPECT_EQ(view.StringValue(), fw::ToValidUTF8(text));
  });
  table.Run();
}

// Foundation reads a class name as ASCII and raises for any other character.
TEST_F(AppKitSweepTest, BundlesOfClassNames) {
  Sweep::Table table;
  // No odd text is the name of a class, so the answer is no bundle. The row after this adds a name
  // with an accent, which is sound UTF-8 but not ASCII.
  table.Texts("NSBundle::LoadFromClass", Expect::AnswersDefault,
              [](const std::string& name) { EXPECT_EQ(NSBundle::LoadFromClass(name), nullptr); });
  table.Each<std::string>("NSBundle::LoadFromClass", Expect::AnswersDefault, {{"not ASCII", "Caf\xC3\xA9"}},
                          [](const std::string& name) { EXPECT_EQ(NSBundle::LoadFromClass(name), nullptr); });
  table.Run();
}

// ---- Odd texts, numbers, rects and points ----

// The odd numbers as singles, for members that take them: the extremes are
// those of float.
std::vector<Sweep::Case<float>> OddSingles() {
  using Limits = std::numeric_limits<float>;
  std::vector<Sweep::Case<float>> singles;
  for (const Sweep::Case<double>& each : Sweep::OddNumbers()) {
    const double value = each.value;
    // NaN and the infinities exist as singles and are converted as they are. A finite double as
    // large as the extremes does not fit, and converting it would not be defined, so it is
    // replaced by the single of the same sign: the largest double becomes the largest float, its
    // negative the lowest.
    const float single = std::isfinite(value) ? (value > 0 ? Limits::max() : Limits::lowest()) : float(value);
    singles.push_back({each.label, single});
  }
  return singles;
}

// Runs the call in the focus of a new 8 × 8 image, then fills the image red:
// whatever the call handed the context, the context still draws.
void StillDrawsAfter(const std::function<void()>& call) {
  NSImage image(NSSize{8, 8});
  image.LockFocus();
  // The state is saved before the call and restored after it, so a clip, a matrix or a colour the
  // call set does not decide the result. What remains is damage to the context itself, which is
  // what the fill is to reveal.
  NSGraphicsContext::SaveCurrentState();
  // On an exception the state and the focus are given back in the reverse order of taking them,
  // before the exception goes on. Without that the next row would draw into an image that is about
  // to go.
  CheckedOnRaise(call, [&] {
    NSGraphicsContext::RestoreCurrentState();
    image.UnlockFocus();
  });
  NSGraphicsContext::RestoreCurrentState();
  // Red over the whole 8 × 8 image. A context that had stopped drawing after an odd number would
  // leave the pixels as they were, so the colour tells more than the mere return of the calls.
  NSColor::ColorWithRGB(1, 0, 0, 1)->SetFillColor();
  NSBezierPath::fillRect({{0, 0}, {8, 8}});
  // This bitmap reads the pixels of whatever has the focus, so it has to be made before the image
  // is unlocked. Its colours can be looked at afterwards.
  auto bitmap = fw::New<NSBitmapImageRep>(NSRect{{0, 0}, {8, 8}});
  image.UnlockFocus();
  auto color = bitmap->GetColor(4, 4);
  ASSERT_TRUE(IsValid(color));
  // Read near the middle, at (4, 4). The bounds leave room for rounding and colour conversion
  // while still telling red from an empty or a white pixel.
  EXPECT_GT(color->RedComponent(), 0.9);
  EXPECT_LT(color->GreenComponent(), 0.1);
}

// A 4 × 4 oval the call changed, filled and stroked: whatever the call handed
// the path, the context still draws.
void PathStillDraws(const std::function<void(NSBezierPath&)>& change) {
  StillDrawsAfter([&] {
    // An oval within the 8 × 8 image, so there are curves to fill and an outline to stroke after
    // the call has changed it. Both are done because width, dash and miter play a part in stroking
    // alone, and flatness in the curves of both.
    auto path = NSBezierPath::bezierPathWithOvalInRect({{1, 1}, {4, 4}});
    change(*path);
    path->fill();
    path->stroke();
  });
}

// A transform the call changed, combined with the context's and then made
// it, each time followed by a filling: the context still draws.
void TransformStillDraws(const std::function<void(NSAffineTransform&)>& change) {
  StillDrawsAfter([&] {
    // Concat multiplies the odd transform with the context's, Set puts it in its place. A filling
    // after each makes the context use it at once. The state restored by StillDrawsAfter then
    // takes the matrix away again.
    NSAffineTransform transform;
    change(transform);
    transform.Concat();
    NSBezierPath::fillRect({{1, 1}, {4, 4}});
    transform.Set();
    NSBezierPath::fillRect({{1, 1}, {4, 4}});
  });
}

// The odd texts, the one with a NUL naming `known` before it: a member that
// cut the text at the NUL would find what `known` names.
std::vector<Sweep::Case<std::string>> OddNames(const std::string& known) {
  // For "First" the text with a NUL becomes "First", a NUL and an x. A member that stopped at the
  // NUL would find the item called First, and the row that expects nothing found would fail. The
  // ordinary odd texts could not show that, as what stands before their NUL names nothing.
  std::vector<Sweep::Case<std::string>> cases = Sweep::OddTexts();
  for (Sweep::Case<std::string>& each : cases)
    if (each.label == "NUL inside") each.value = known + std::string("\0x", 2);
  return cases;
}

// Rows of a number the kit takes in single precision: NaN and the
// infinities go on, the double extremes no single holds are refused by the
// send layer.
void SingleNumbers(Sweep::Table& table, const std::string& member, const std::function<void(const double&)>& call) {
  // The odd numbers are split by whether they are finite. Those that are not exist in single
  // precision and are handed on; those that are, being as large as a double can be, do not fit a
  // single.
  std::vector<Sweep::Case<double>> held, beyond;
  for (const Sweep::Case<double>& each : Sweep::OddNumbers())
    (std::isfinite(each.value) ? beyond : held).push_back(each);
  // Two groups of rows under one name, with the two answers that are expected. The same function
  // serves both; for the second group it is to be stopped before the kit sees the number.
  table.Each<double>(member, Expect::AnswersDefault, held, call)
      .Each<double>(member, Expect::OutOfBounds, beyond, call);
}

TEST_F(AppKitSweepTest, OddNumbersAndRectsOfPathsTransformsAndContexts) {
  // This path stays empty all through: the row on packed glyphs checks that nothing was added to
  // it. The second is a plain square for asking which points lie inside.
  auto path = NSBezierPath::bezierPath();
  auto drawn = NSBezierPath::bezierPathWithRect({{1, 1}, {4, 4}});
  auto transform = fw::New<NSAffineTransform>();
  // The defaults are shared by every path in the process. They are read here, set back by the rows
  // that change them, and compared after the table.
  const float flatness = NSBezierPath::defaultFlatness(), width = NSBezierPath::defaultLineWidth(),
              miter = NSBezierPath::defaultMiterLimit();
  Sweep::Table table;
  table
      .Rects("NSBezierPath::bezierPathWithRect", Expect::AnswersDefault,
             [](const NSRect& r) { StillDrawsAfter([&] { NSBezierPath::bezierPathWithRect(r)->fill(); }); })
      .Rects("NSBezierPath::bezierPathWithOvalInRect", Expect::AnswersDefault,
             [](const NSRect& r) { StillDrawsAfter([&] { NSBezierPath::bezierPathWithOvalInRect(r)->fill(); }); })
      .Rects("NSBezierPath::bezierPathWithRoundedRect rect", Expect::AnswersDefault,
             [](const NSRect& r) {
               StillDrawsAfter([&] { NSBezierPath::bezierPathWithRoundedRect(r, 2, 2)->fill(); });
             })
      .Each<float>("NSBezierPath::bezierPathWithRoundedRect radius", Expect::AnswersDefault, OddSingles(),
                   [](const float& radius) {
                     StillDrawsAfter(
                         [&] { NSBezierPath::bezierPathWithRoundedRect({{1, 1}, {4, 4}}, radius, radius)->fill(); });
                   })
      .Rects("NSBezierPath::moveToPoint", Expect::AnswersDefault,
             [](const NSRect& r) {
               PathStillDraws([&](NSBezierPath& path) {
                 // The move alone would draw nothing, so a line to an ordinary point follows. It
                 // makes the odd point the start of something that is filled and stroked.
                 path.moveToPoint(r.origin);
                 path.linetoPoint({4, 4});
               });
             })
      .Rects("NSBezierPath::linetoPoint", Expect::AnswersDefault,
             [](const NSRect& r) { PathStillDraws([&](NSBezierPath& path) { path.linetoPoint(r.origin); }); })
      .Rects("NSBezierPath::curveToPoint", Expect::AnswersDefault,
             [](const NSRect& r) {
               // Both control points are odd and the end point is ordinary, so the path goes on
               // from a sound place. The relative form below has an odd end point as well.
               PathStillDraws([&](NSBezierPath& path) { path.curveToPoint(r.origin, r.origin, {2, 2}); });
             })
      .Rects("NSBezierPath::relativeMoveToPoint", Expect::AnswersDefault,
             [](const NSRect& r) {
               PathStillDraws([&](NSBezierPath& path) {
                 // The path ends where the oval was closed, so the odd point is added to an
                 // ordinary one, and the short line after it starts from the sum.
                 path.relativeMoveToPoint(r.origin);
                 path.relativeLinetoPoint({1, 1});
               });
             })
      .Rects("NSBezierPath::relativeLinetoPoint", Expect::AnswersDefault,
             [](const NSRect& r) { PathStillDraws([&](NSBezierPath& path) { path.relativeLinetoPoint(r.origin); }); })
      .Rects("NSBezierPath::relativeCurveToPoint", Expect::AnswersDefault,
             [](const NSRect& r) {
               PathStillDraws([&](NSBezierPath& path) { path.relativeCurveToPoint(r.origin, {1, 1}, r.origin); });
             })
      .Rects("NSBezierPath::appendBezierPathWithRect", Expect::AnswersDefault,
             [](const NSRect& r) { PathStillDraws([&](NSBezierPath& path) { path.appendBezierPathWithRect(r); }); })
      .Rects("NSBezierPath::appendBezierPathWithOvalinRect", Expect::AnswersDefault,
             [](const NSRect& r) {
               PathStillDraws([&](NSBezierPath& path) { path.appendBezierPathWithOvalinRect(r); });
             })
      .Rects("NSBezierPath::appendBezierPathWithRoundedRect", Expect::AnswersDefault,
             [](const NSRect& r) {
               PathStillDraws([&](NSBezierPath& path) { path.appendBezierPathWithRoundedRect(r, 1, 1); });
             })
      .Each<float>("NSBezierPath::appendBezierPathWithRoundedRect radius", Expect::AnswersDefault, OddSingles(),
                   [](const float& radius) {
                     PathStillDraws([&](NSBezierPath& path) {
                       path.appendBezierPathWithRoundedRect({{1, 1}, {4, 4}}, radius, radius);
                     });
                   })
      .Rects("NSBezierPath::appendBezierPathWithPoints", Expect::AnswersDefault,
             [](const NSRect& r) {
               // Three points with the odd one in the middle and a count that agrees with the
               // list, so the numbers alone are on trial here and not the count.
               PathStillDraws(
                   [&](NSBezierPath& path) { path.appendBezierPathWithPoints({{1, 1}, r.origin, {4, 1}}, 3); });
             })
      // The oval's second element is a curve of three points.
      .Rects("NSBezierPath::setAssociatedPoints", Expect::AnswersDefault,
             [](const NSRect& r) {
               PathStillDraws([&](NSBezierPath& path) { path.setAssociatedPoints({r.origin}, 1); });
             })
      .Rects("NSBezierPath::appendBezierPathWithPackedGlyphs", Expect::AnswersDefault,
             [&](const NSRect& r) {
               path->appendBezierPathWithPackedGlyphs(r);
               EXPECT_TRUE(path->isEmpty());
             })
      .Rects("NSBezierPath::containsPoint", Expect::AnswersDefault,
             [&](const NSRect& r) { EXPECT_FALSE(drawn->containsPoint(r.origin)); })
      .Rects("NSBezierPath::fillRect", Expect::AnswersDefault,
             [](const NSRect& r) { StillDrawsAfter([&] { NSBezierPath::fillRect(r); }); })
      .Rects("NSBezierPath::strokeRect", Expect::AnswersDefault,
             [](const NSRect& r) { StillDrawsAfter([&] { NSBezierPath::strokeRect(r); }); })
      .Rects("NSBezierPath::clipRect", Expect::AnswersDefault,
             [](const NSRect& r) { StillDrawsAfter([&] { NSBezierPath::clipRect(r); }); })
      .Rects("NSBezierPath::strokeLine", Expect::AnswersDefault,
             [](const NSRect& r) { StillDrawsAfter([&] { NSBezierPath::strokeLine(r.origin, {4, 4}); }); })
      .Each<float>("NSBezierPath::setLineDash pattern", Expect::AnswersDefault, OddSingles(),
                   [](const float& length) {
                     // The odd length is one of two in the pattern. In the next row the pattern is
                     // ordinary and the place to start in it is odd.
                     PathStillDraws([&](NSBezierPath& path) { path.setLineDash({length, 2}, 2, 0); });
                   })
      .Each<float>("NSBezierPath::setLineDash phase", Expect::AnswersDefault, OddSingles(),
                   [](const float& phase) {
                     PathStillDraws([&](NSBezierPath& path) { path.setLineDash({2, 2}, 2, phase); });
                   })
      .Each<float>("NSBezierPath::SetFlatness", Expect::AnswersDefault, OddSingles(),
                   [](const float& value) { PathStillDraws([&](NSBezierPath& path) { path.SetFlatness(value); }); })
      .Each<float>("NSBezierPath::SetLineWidth", Expect::AnswersDefault, OddSingles(),
                   [](const float& value) { PathStillDraws([&](NSBezierPath& path) { path.SetLineWidth(value); }); })
      .Each<float>("NSBezierPath::SetMiterLimit", Expect::AnswersDefault, OddSingles(),
                   [](const float& value) { PathStillDraws([&](NSBezierPath& path) { path.SetMiterLimit(value); }); })
      .Each<float>("NSBezierPath::SetDefaultFlatness", Expect::AnswersDefault, OddSingles(),
                   [&](const float& value) {
                     StillDrawsAfter([&] {
                       // The default must be set back within the call, since StillDrawsAfter goes
                       // on to fill the image with it, and the rows after this use it too.
                       NSBezierPath::SetDefaultFlatness(value);
                       NSBezierPath::bezierPathWithOvalInRect({{1, 1}, {4, 4}})->fill();
                       NSBezierPath::SetDefaultFlatness(flatness);
                     });
                   })
      .Each<float>("NSBezierPath::SetDefaultLineWidth", Expect::AnswersDefault, OddSingles(),
                   [&](const float& value) {
                     StillDrawsAfter([&] {
                       // Here the drawing is a stroke, the one kind of drawing in which the width
                       // counts, and the default is set back straight after it.
                       NSBezierPath::SetDefaultLineWidth(value);
                       NSBezierPath::strokeRect({{1, 1}, {4, 4}});
                       NSBezierPath::SetDefaultLineWidth(width);
                     });
                   })
      .Each<float>("NSBezierPath::SetDefaultMiterLimit", Expect::AnswersDefault, OddSingles(),
                   [&](const float& value) {
                     StillDrawsAfter([&] {
                       NSBezierPath::SetDefaultMiterLimit(value);
                       // A square has corners, so the limit on how far they may reach out has
                       // something to act on.
                       NSBezierPath::strokeRect({{1, 1}, {4, 4}});
                       NSBezierPath::SetDefaultMiterLimit(miter);
                     });
                   })
      .Numbers("NSAffineTransform::RotateByDegrees", Expect::AnswersDefault,
               [](const double& angle) {
                 TransformStillDraws([&](NSAffineTransform& other) { other.RotateByDegrees(angle); });
               })
      .Numbers("NSAffineTransform::RotateByRadians", Expect::AnswersDefault,
               [](const double& angle) {
                 TransformStillDraws([&](NSAffineTransform& other) { other.RotateByRadians(angle); });
               })
      .Numbers("NSAffineTransform::Scale", Expect::AnswersDefault,
               [](const double& factor) { TransformStillDraws([&](NSAffineTransform& other) { other.Scale(factor); }); })
      .Numbers("NSAffineTransform::Scale(x, y)", Expect::AnswersDefault,
               [](const double& factor) {
                 // Only one of the two factors is odd, which gives a matrix that stretches in one
                 // direction. The row before scales both alike.
                 TransformStillDraws([&](NSAffineTransform& other) { other.Scale(factor, 1); });
               })
      .Numbers("NSAffineTransform::Translate", Expect::AnswersDefault,
               [](const double& offset) {
                 TransformStillDraws([&](NSAffineTransform& other) { other.Translate(offset, 1); });
               })
      .Numbers("NSAffineTransform::SetMatrix", Expect::AnswersDefault,
               [](const double& value) {
                 // The odd number is the first entry of the matrix and the rest is ordinary, so
                 // the matrix is set directly and not reached by scaling or turning.
                 TransformStillDraws([&](NSAffineTransform& other) { other.SetMatrix({value, 0, 0, 1, 0, 0}); });
               })
      .Rects("NSAffineTransform::Transform(point)", Expect::AnswersDefault,
             [&](const NSRect& r) { transform->Transform(r.origin); })
      .Rects("NSAffineTransform::Transform(size)", Expect::AnswersDefault,
             [&](const NSRect& r) { transform->Transform(r.size); })
      .Rects("NSGraphicsContext::SetPatternPhase", Expect::AnswersDefault, [](const NSRect& r) {
        StillDrawsAfter([&] {
          NSGraphicsContext::CurrentContext()->SetPatternPhase(r.origin);
          NSBezierPath::fillRect({{1, 1}, {4, 4}});
        });
      });
  table.Run();
  // The three defaults are those of the start, so neither a row that returned nor the handing on
  // of an odd number left a trace in what all paths share.
  EXPECT_EQ(flatness, NSBezierPath::defaultFlatness());
  EXPECT_EQ(width, NSBezierPath::defaultLineWidth());
  EXPECT_EQ(miter, NSBezierPath::defaultMiterLimit());
}

TEST_F(AppKitSweepTest, OddValuesOfImagesAndColours) {
  auto picture = fw::New<fw::Picture>(4, 4);
  auto image = fw::New<NSImage>(picture);
  ASSERT_TRUE(image->Id());
  // The representation belongs to the image and is tried separately, as it has drawing members of
  // its own that do not go through the image's.
  auto rep = image->Representations().front();
  auto bitmap = fw::New<NSBitmapImageRep>(CoreGraphics::CGImage::NewCGImage(picture));
  auto reps = NSArray::CreateWithObjects({bitmap});
  auto red = NSColor::ColorWithRGB(1, 0, 0, 1);
  auto pixels = fw::New<fw::MemoryBlock>(64);
  auto planes = fw::New<fw::MemoryBlock>(8);
  // One pointer to 64 bytes, just enough for the 4 × 4 pixels of four bytes that the rows on
  // colour space names describe: 16 bytes a row and four rows.
  planes->SetUInt64Value(0, reinterpret_cast<uintptr_t>(pixels->Data()));
  constexpr auto over = NSImage::NSComposite(2);
  // A fresh 4 × 4 image whose size is set, then rendered.
  auto resized = [&](const std::function<void(NSImage&)>& resize) {
    // Each odd size gets an image of its own, so one that spoils an image cannot carry over into
    // the next row. Turning it into a picture is what makes the kit work with the size.
    NSImage other(picture);
    resize(other);
    const NSSize size = other.Size();
    other.MakePicture();
    return size;
  };
  Sweep::Table table;
  table
      .Rects("NSImage(size)", Expect::AnswersDefault,
             [](const NSRect& r) {
               NSImage other(r.size);
               other.Size();
             })
      .Rects("NSImage(CGImage, size)", Expect::AnswersDefault,
             [&](const NSRect& r) {
               NSImage other(CoreGraphics::CGImage::NewCGImage(picture), r.size);
               other.MakePicture();
             })
      .Rects("NSImage::CGImageForProposedRect", Expect::AnswersDefault,
             [&](const NSRect& r) {
               // The rectangle is copied because the call may change it, while the row's own is
               // handed over as constant.
               NSRect proposed = r;
               image->CGImageForProposedRect(proposed, nullptr, nullptr);
             })
      .Numbers("NSImage::MakeCGImage width", Expect::AnswersDefault,
               [&](const double& width) { image->MakeCGImage(width, 4); })
      .Numbers("NSImage::MakeCGImage height", Expect::AnswersDefault,
               [&](const double& height) { image->MakeCGImage(4, height); })
      .Rects("NSImage::SetSize(size)", Expect::AnswersDefault,
             [&](const NSRect& r) { resized([&](NSImage& other) { other.SetSize(r.size); }); })
      .Numbers("NSImage::SetSize(width, height)", Expect::AnswersDefault,
               [&](const double& side) {
                 // First the odd side is the width beside an ordinary height, then the height
                 // beside a width of 0. The two arguments are thus odd in turn, and a 0 stands
                 // beside an odd number too.
                 resized([&](NSImage& other) { other.SetSize(side, 4); });
                 resized([&](NSImage& other) { other.SetSize(0, side); });
               })
      .Numbers("NSImage::SetMaxSize", Expect::AnswersDefault,
               [&](const double& largest) { resized([&](NSImage& other) { other.SetMaxSize(largest); }); })
      .Rects("NSImage::Draw(point) point", Expect::AnswersDefault,
             [&](const NSRect& r) { StillDrawsAfter([&] { image->Draw(r.origin, over, 1); }); })
      .Numbers("NSImage::Draw(point) fraction", Expect::AnswersDefault,
               [&](const double& fraction) { StillDrawsAfter([&] { image->Draw(NSPoint{0, 0}, over, fraction); }); })
      .Rects("NSImage::Draw(point, source)", Expect::AnswersDefault,
             [&](const NSRect& r) { StillDrawsAfter([&] { image->Draw(NSPoint{0, 0}, r, over, 1); }); })
      .Rects("NSImage::Draw(source, destination) source", Expect::AnswersDefault,
             [&](const NSRect& r) { StillDrawsAfter([&] { image->Draw(r, {{0, 0}, {4, 4}}, over, 1); }); })
      .Rects("NSImage::Draw(source, destination) destination", Expect::AnswersDefault,
             [&](const NSRect& r) { StillDrawsAfter([&] { image->Draw({{0, 0}, {4, 4}}, r, over, 1); }); })
      .Numbers("NSImage::Draw(source, destination) fraction", Expect::AnswersDefault,
               [&](const double& fraction) {
                 StillDrawsAfter([&] { image->Draw({{0, 0}, {4, 4}}, {{0, 0}, {4, 4}}, over, fraction); });
               })
      .Rects("NSImage::Draw(hints) source", Expect::AnswersDefault,
             [&](const NSRect& r) {
               StillDrawsAfter([&] { image->Draw(r, {{0, 0}, {4, 4}}, over, 1, false, nullptr); });
             })
      .Rects("NSImage::Draw(hints) destination", Expect::AnswersDefault,
             [&](const NSRect& r) {
               StillDrawsAfter([&] { image->Draw({{0, 0}, {4, 4}}, r, over, 1, true, nullptr); });
             })
      .Numbers("NSImage::Draw(hints) fraction", Expect::AnswersDefault,
               [&](const double& fraction) {
                 StillDrawsAfter(
                     [&] { image->Draw({{0, 0}, {4, 4}}, {{0, 0}, {4, 4}}, over, fraction, false, nullptr); });
               })
      .Rects("NSImage::HitTest", Expect::AnswersDefault,
             [&](const NSRect& r) {
               // The first rectangle is the one asked about and the second the place of the image.
               // Each is odd once while the other stays ordinary.
               image->HitTest(r, {{0, 0}, {4, 4}}, nullptr, nullptr, false);
               image->HitTest({{0, 0}, {1, 1}}, r, nullptr, nullptr, false);
             })
      .Rects("NSImage::BestRepresentation", Expect::AnswersDefault,
             [&](const NSRect& r) { image->BestRepresentation(r, nullptr, nullptr); })
      .Numbers("NSImage::TIFFRepresentation factor", Expect::AnswersDefault,
               [&](const double& factor) { EXPECT_TRUE(image->TIFFRepresentation(NSTIFFCompression(5), factor)); })
      .Texts("NSImage::SetAccessibilityDescription", Expect::AnswersDefault,
             [&](const std::string& t) { image->SetAccessibilityDescription(t); })
      .Rects("NSImage::SetAlignmentRect", Expect::AnswersDefault,
             [&](const NSRect& r) { image->SetAlignmentRect(r); })
      .Texts("NSImage::LoadByName", Expect::AnswersDefault,
             [](const std::string& t) { EXPECT_EQ(nullptr, NSImage::LoadByName(t)); })
      // No path is longer than PATH_MAX: GNUstep's search for a megabyte
      // of short parts took seconds in each folder. One just short of a
      // path is searched for as a short name is.
      .Row("NSImage::LoadByName(1 MB of ab/)", Expect::AnswersDefault,
           [] {
             ResourceLookups lookups(false);
             // A megabyte is longer than any path, so the name must be turned away before the
             // first lookup. The lookups are set to answer nothing at once, so even a search that
             // did begin would be short, and the count tells on it.
             EXPECT_EQ(nullptr, NSImage::LoadByName(ShortParts(size_t{1} << 20)));
             EXPECT_EQ(lookups.Count(), 0);
           })
      .Row("NSImage::LoadByName(PATH_MAX-1 of ab/)", Expect::AnswersDefault,
           [] {
             ResourceLookups lookups(true);
             // An ordinary name that no image has gives the measure: how many lookups one search
             // takes. It depends on the image types and folders there are, so it is counted and
             // not written down. It must be above 0, or the comparison below would say nothing.
             EXPECT_EQ(nullptr, NSImage::LoadByName("LorewrightNoSuchImage"));
             const int shortName = lookups.Count();
             EXPECT_GT(shortName, 0);
             EXPECT_EQ(nullptr, NSImage::LoadByName(ShortParts(PATH_MAX - 1)));
             // The count runs on, so the short name's share is taken off. The name just under the
             // limit may take as many lookups as the short one, but not one for each of its many
             // parts.
             EXPECT_LE(lookups.Count() - shortName, shortName);
           })
      .Row("NSImage::LoadByName(a short name)", Expect::AnswersDefault,
           [] { EXPECT_TRUE(IsValid(NSImage::LoadByName(NSImage::NSImageNameCaution()))); })
      // The image is found by that name from then on.
      .Texts("NSImage::SetName", Expect::AnswersDefault,
             [&](const std::string& t) {
               NSImage other(picture);
               other.SetName(t);
               if (!t.empty()) {
                 // Names that are not empty register the image, whatever is in them, and the very
                 // same native image must be found under the same text. The empty text names
                 // nothing and is only set.
                 EXPECT_EQ(other.Id(), IdOf(NSImage::LoadByName(t)));
               }
             })
      .Each<std::string>("NSImage::LoadByNameWithSymbolResolution", Expect::AnswersDefault,
                         {{"empty", ""}, {"NUL inside", std::string("NSImageNameCaution\0x", 20)}},
                         [](const std::string& t) { EXPECT_EQ(nullptr, NSImage::LoadByNameWithSymbolResolution(t)); })
      .Texts("NSImageRep::ClassForFileType", Expect::AnswersDefault,
             [](const std::string& t) { EXPECT_EQ(nullptr, NSImageRep::ClassForFileType(t)); })
      .Texts("NSImageRep::ClassForPasteboardType", Expect::AnswersDefault,
             [](const std::string& t) { EXPECT_EQ(nullptr, NSImageRep::ClassForPasteboardType(t)); })
      .Texts("NSImageRep::ClassForType", Expect::AnswersDefault,
             [](const std::string& t) { EXPECT_EQ(nullptr, NSImageRep::ClassForType(t)); })
      .Rects("NSImageRep::CGImageForProposedRect", Expect::AnswersDefault,
             [&](const NSRect& r) {
               NSRect proposed = r;
               rep->CGImageForProposedRect(proposed, nullptr, nullptr);
             })
      .Rects("NSImageRep::Draw(point)", Expect::AnswersDefault,
             [&](const NSRect& r) { StillDrawsAfter([&] { rep->Draw(r.origin); }); })
      .Rects("NSImageRep::Draw(rect)", Expect::AnswersDefault,
             [&](const NSRect& r) { StillDrawsAfter([&] { rep->Draw(r); }); })
      .Rects("NSImageRep::Draw(source, destination) source", Expect::AnswersDefault,
             [&](const NSRect& r) {
               StillDrawsAfter([&] { rep->Draw(r, {{0, 0}, {4, 4}}, over, 1, false, nullptr); });
             })
      .Rects("NSImageRep::Draw(source, destination) destination", Expect::AnswersDefault,
             [&](const NSRect& r) {
               StillDrawsAfter([&] { rep->Draw({{0, 0}, {4, 4}}, r, over, 1, false, nullptr); });
             })
      .Numbers("NSImageRep::Draw(source, destination) fraction", Expect::AnswersDefault,
               [&](const double& fraction) {
                 StillDrawsAfter(
                     [&] { rep->Draw({{0, 0}, {4, 4}}, {{0, 0}, {4, 4}}, over, fraction, false, nullptr); });
               })
      .Texts("NSImageRep::SetColorSpaceName", Expect::AnswersDefault,
             [&](const std::string& t) {
               auto other = fw::New<NSBitmapImageRep>(CoreGraphics::CGImage::NewCGImage(picture));
               other->SetColorSpaceName(t);
               // Any text may be the name of a colour space, and it must be held as given. The
               // bitmap is new for each one, since the shared one has to stay drawable.
               EXPECT_TRUE(Holds(Send<id>(other->Id(), "colorSpaceName"), t));
             })
      .Rects("NSImageRep::SetSize", Expect::AnswersDefault,
             [&](const NSRect& r) {
               NSImage other(picture);
               // The size is set on the representation, not on the image around it, and the image
               // is then rendered, which brings the two together.
               other.Representations().front()->SetSize(r.size);
               other.MakePicture();
             })
      .Texts("NSBitmapImageRep(planes) colour space", Expect::AnswersDefault,
             [&](const std::string& t) { NSBitmapImageRep(planes, 4, 4, 8, 4, true, false, t, 16, 32); })
      .Texts("NSBitmapImageRep(planes, format) colour space", Expect::AnswersDefault,
             [&](const std::string& t) { NSBitmapImageRep(planes, 4, 4, 8, 4, true, false, t, 0u, 16, 32); })
      .Rects("NSBitmapImageRep(rect)", Expect::AnswersDefault,
             [&](const NSRect& r) { StillDrawsAfter([&] { NSBitmapImageRep{r}; }); })
      .Numbers("NSBitmapImageRep::ColorizeByMappingGray", Expect::AnswersDefault,
               [&](const double& midPoint) { bitmap->ColorizeByMappingGray(midPoint, red, red, red); })
      .Numbers("NSBitmapImageRep::TIFFRepresentation factor", Expect::AnswersDefault,
               [&](const double& factor) { EXPECT_TRUE(bitmap->TIFFRepresentation(NSTIFFCompression(5), factor)); })
      .Numbers("NSBitmapImageRep::TIFFRepresentation(array) factor", Expect::AnswersDefault,
               [&](const double& factor) {
                 EXPECT_TRUE(NSBitmapImageRep::TIFFRepresentation(reps, NSTIFFCompression(5), factor));
               })
      .Numbers("NSBitmapImageRep::SetCompression factor", Expect::AnswersDefault,
               [&](const double& factor) {
                 // The compression is kept by the bitmap, so the odd factor comes into play only
                 // when the TIFF is written, in the next line.
                 bitmap->SetCompression(NSTIFFCompression(5), factor);
                 EXPECT_TRUE(bitmap->TIFFRepresentation());
               })
      .Texts("NSBitmapImageRep::GetProperty", Expect::AnswersDefault,
             [&](const std::string& t) { EXPECT_EQ(nullptr, bitmap->GetProperty(t)); })
      .Texts("NSBitmapImageRep::SetProperty", Expect::AnswersDefault,
             [&](const std::string& t) {
               // Set and then removed again, so the shared bitmap does not collect a property for
               // each odd name, which would go into every TIFF written after it.
               bitmap->SetProperty(t, red);
               bitmap->SetProperty(t, nullptr);
             })
      .Numbers("NSColor::ColorWithRGB", Expect::AnswersDefault,
               [](const double& value) {
                 // The odd number is the red part first and then the opacity. Asking for the
                 // colour's value makes the kit take its components out again.
                 NSColor::ColorWithRGB(value, 0, 0, 1)->ColorValue();
                 NSColor::ColorWithRGB(0, 0, 0, value)->ColorValue();
               })
      .Numbers("NSColor::ColorWithRGBACalibrated", Expect::AnswersDefault,
               [](const double& value) { NSColor::ColorWithRGBACalibrated(0, value, 0, 1)->ColorValue(); })
      .Numbers("NSColor::ColorWithSRGB", Expect::AnswersDefault,
               [](const double& value) { NSColor::ColorWithSRGB(0, 0, value, 1)->ColorValue(); })
      .Numbers("NSColor::colorWithHSB", Expect::AnswersDefault,
               [](const double& value) { NSColor::colorWithHSB(value, 1, 1, 1)->ColorValue(); })
      .Numbers("NSColor::ColorWithHSBACalibrated", Expect::AnswersDefault,
               [](const double& value) { NSColor::ColorWithHSBACalibrated(0, value, 1, 1)->ColorValue(); })
      .Numbers("NSColor::colorWithCMYK", Expect::AnswersDefault,
               [](const double& value) { NSColor::colorWithCMYK(value, 0, 0, 0, 1)->ColorValue(); })
      .Numbers("NSColor::ColorWithWA", Expect::AnswersDefault,
               [](const double& value) { NSColor::ColorWithWA(value, 1)->ColorValue(); })
      .Numbers("NSColor::ColorWithWACalibrated", Expect::AnswersDefault,
               [](const double& value) { NSColor::ColorWithWACalibrated(value, 1)->ColorValue(); })
      .Numbers("NSColor::GenericGamma22Color", Expect::AnswersDefault,
               [](const double& value) {
                 // The kit may answer no colour here, so the value is asked for only when there is
                 // one. The rows for blending, highlight and shadow do the same.
                 if (auto color = NSColor::GenericGamma22Color(value, 1)) color->ColorValue();
               })
      .Numbers("NSColor(colour) unused", Expect::AnswersDefault,
               [](const double& unused) {
                 // The number has no bearing on the colour, which the row shows by expecting the
                 // same three components for every odd value.
                 EXPECT_EQ(fw::Color::RGB(1, 2, 3), NSColor(fw::Color::RGB(1, 2, 3), unused).ColorValue());
               })
      .Numbers("NSColor::ColorspaceColor", Expect::AnswersDefault,
               [](const double& value) {
                 NSColor::ColorspaceColor(NSColorspace::DeviceRGBColorSpace(), {value, 0, 0, 1})->ColorValue();
               })
      // GNUstep makes a named colour of any names.
      .Texts("NSColor::CatalogColor catalog", Expect::AnswersDefault,
             [](const std::string& t) { NSColor::CatalogColor(t, "controlColor"); })
      .Texts("NSColor::CatalogColor colour", Expect::AnswersDefault,
             [](const std::string& t) { NSColor::CatalogColor("System", t); })
      .Numbers("NSColor::BlendedColor", Expect::AnswersDefault,
               [&](const double& fraction) {
                 if (auto color = red->BlendedColor(fraction, NSColor::ColorWithRGB(0, 0, 1, 1))) color->ColorValue();
               })
      .Numbers("NSColor::ColorWithAlpha", Expect::AnswersDefault,
               [&](const double& alpha) { red->ColorWithAlpha(alpha)->ColorValue(); })
      .Numbers("NSColor::Highlight", Expect::AnswersDefault,
               [&](const double& level) {
                 if (auto color = red->Highlight(level)) color->ColorValue();
               })
      .Numbers("NSColor::Shadow", Expect::AnswersDefault,
               [&](const double& level) {
                 if (auto color = red->Shadow(level)) color->ColorValue();
               })
      .Texts("NSColor::ConvertColorspace(name)", Expect::AnswersDefault,
             [&](const std::string& t) { EXPECT_EQ(nullptr, red->ConvertColorspace(t)); })
      .Texts("NSColor::ConvertColorspace(name, device)", Expect::AnswersDefault,
             [&](const std::string& t) { EXPECT_EQ(nullptr, red->ConvertColorspace(t, nullptr)); })
      .Rects("NSColor::DrawSwatchInRect", Expect::AnswersDefault,
             [&](const NSRect& r) { StillDrawsAfter([&] { red->DrawSwatchInRect(r); }); });
  table.Run();
}

TEST_F(AppKitSweepTest, OddValuesOfFonts) {
  auto font = NSFont::SystemFontOfSize(12);
  auto descriptor = NSFontDescriptor::FontDescriptorWithName("DejaVu Sans", 12);
  auto manager = NSFontManager::SharedManager();
  // The collections are the user's and outlast the test, so their names are taken down now and
  // compared at the end: the rows that add and remove some must leave the list as it was.
  const std::vector<std::string> collections = manager->CollectionNames();
  // A font of any size the kit made is of a size, measures and draws, or
  // there is none.
  auto usable = [](const fw::Ref<NSFont>& made) {
    // No font is an acceptable answer and ends the check. If there is one, it has to be fit for
    // use, which the lines below try in turn.
    if (!IsValid(made)) return;
    const double size = made->PointSize();
    // The same limit of 65,535 that the fonts made by name are held to. NaN fails this too, as it
    // is neither above 0 nor below the limit.
    EXPECT_TRUE(size > 0 && size <= 65535) << size;
    made->BoundingRectForFont();
    auto key = fw::New<NSString>("NSFont");
    auto attributes = NSDictionary::CreateFromObject(key->Id(), made->Id());
    // Drawing with the font goes through the font machinery as a text would, and StillDrawsAfter
    // sees whether the context survived it.
    StillDrawsAfter([&] { Draw(NSString("Sweep"), NSPoint{0, 0}, attributes); });
  };
  using SizedFont = fw::Ref<NSFont> (*)(double);
  // The fonts the kit gives by role all take a size and nothing else, so their functions can be
  // listed and tried by the same rows.
  const std::vector<std::pair<std::string, SizedFont>> sized = {
      {"NSFont::BoldSystemFontOfSize", NSFont::BoldSystemFontOfSize},
      {"NSFont::ControlContentFontOfSize", NSFont::ControlContentFontOfSize},
      {"NSFont::LabelFont", NSFont::LabelFont},
      {"NSFont::MenuBarFont", NSFont::MenuBarFont},
      {"NSFont::MenuFont", NSFont::MenuFont},
      {"NSFont::MessageFont", NSFont::MessageFont},
      {"NSFont::PaletteFont", NSFont::PaletteFont},
      {"NSFont::SystemFontOfSize", NSFont::SystemFontOfSize},
      {"NSFont::TitleBarFont", NSFont::TitleBarFont},
      {"NSFont::ToolTipsFont", NSFont::ToolTipsFont},
      {"NSFont::UserFixedPitchFont", NSFont::UserFixedPitchFont},
      {"NSFont::UserFont", NSFont::UserFont}};
  Sweep::Table table;
  // No odd number is a size: by role, as by name, no font.
  for (const auto& [member, make] : sized)
    table.Numbers(member, Expect::AnswersDefault, [make = make](const double& size) { EXPECT_EQ(nullptr, make(size)); });
  table
      .Each<std::string>("NSFont::FontWithName(size) name", Expect::AnswersDefault, OddNames("DejaVuSans"),
                         [](const std::string& t) { EXPECT_EQ(nullptr, NSFont::FontWithName(t, 12)); })
      .Numbers("NSFont::FontWithName(size) size", Expect::AnswersDefault,
               [&](const double& size) { usable(NSFont::FontWithName("DejaVuSans", size)); })
      .Each<std::string>("NSFont::FontWithName(matrix) name", Expect::AnswersDefault, OddNames("DejaVuSans"),
                         [](const std::string& t) {
                           EXPECT_EQ(nullptr, NSFont::FontWithName(t, NSFont::NSFontMatrix{12, 0, 0, 12, 0, 0}));
                         })
      .Numbers("NSFont::FontWithName(matrix) matrix", Expect::AnswersDefault,
               [&](const double& value) {
                 usable(NSFont::FontWithName("DejaVuSans", NSFont::NSFontMatrix{value, 0, 0, 12, 0, 0}));
               })
      .Numbers("NSFont::FontWithDescriptor size", Expect::AnswersDefault,
               [&](const double& size) { usable(NSFont::FontWithDescriptor(descriptor, size)); })
      .Each<std::string>("NSFontDescriptor::FontDescriptorWithName(size) name", Expect::AnswersDefault,
                         OddNames("DejaVu Sans"),
                         [](const std::string& t) {
                           // A descriptor is only a description, so any name is taken and held,
                           // though no font has it. That it leads to no font is the business of
                           // the rows on FontWithName.
                           auto made = NSFontDescriptor::FontDescriptorWithName(t, 12);
                           ASSERT_TRUE(IsValid(made));
                           EXPECT_TRUE(Holds(IdOf(made->ObjectForKey(NSFontDescriptor::NSFontNameAttribute())), t));
                         })
      .Numbers("NSFontDescriptor::FontDescriptorWithName(size) size", Expect::AnswersDefault,
               [&](const double& size) {
                 auto made = NSFontDescriptor::FontDescriptorWithName("DejaVu Sans", size);
                 // The size 0 asks for the size in the descriptor, which is how the odd number
                 // gets to the font. For an ordinary descriptor the same argument means its own 12
                 // points.
                 if (IsValid(made)) usable(NSFont::FontWithDescriptor(made, 0));
               })
      .Texts("NSFontDescriptor::FontDescriptorWithName(matrix)", Expect::AnswersDefault,
             [](const std::string& t) { NSFontDescriptor::FontDescriptorWithName(t, fw::New<NSAffineTransform>()); })
      .Texts("NSFontDescriptor::FontDescriptorWithFace", Expect::AnswersDefault,
             [&](const std::string& t) {
               auto made = descriptor->FontDescriptorWithFace(t);
               ASSERT_TRUE(IsValid(made));
               EXPECT_TRUE(Holds(IdOf(made->ObjectForKey(NSFontDescriptor::NSFontFaceAttribute())), t));
             })
      .Texts("NSFontDescriptor::FontDescriptorWithFamily", Expect::AnswersDefault,
             [&](const std::string& t) {
               auto made = descriptor->FontDescriptorWithFamily(t);
               ASSERT_TRUE(IsValid(made));
               EXPECT_TRUE(Holds(IdOf(made->ObjectForKey(NSFontDescriptor::NSFontFamilyAttribute())), t));
             })
      .Numbers("NSFontDescriptor::FontDescriptorWithSize", Expect::AnswersDefault,
               [&](const double& size) {
                 auto made = descriptor->FontDescriptorWithSize(size);
                 if (IsValid(made)) usable(NSFont::FontWithDescriptor(made, 0));
               })
      .Texts("NSFontDescriptor::ObjectForKey", Expect::AnswersDefault,
             [&](const std::string& t) { EXPECT_EQ(nullptr, descriptor->ObjectForKey(t)); })
      .Texts("NSFontManager::AddCollection", Expect::AnswersDefault,
             [&](const std::string& t) {
               // Whether the kit takes the name is left open, but a collection that was added is
               // removed in the same row, or it would stay in the user's list.
               if (manager->AddCollection(t, 0)) manager->RemoveCollection(t);
             })
      .Texts("NSFontManager::AddFontDescriptors", Expect::AnswersDefault,
             [&](const std::string& t) { manager->AddFontDescriptors({descriptor}, t); })
      .Each<std::string>("NSFontManager::AvailableMembersOfFontFamily", Expect::AnswersDefault,
                         OddNames("DejaVu Sans"),
                         [&](const std::string& t) { EXPECT_TRUE(manager->AvailableMembersOfFontFamily(t).empty()); })
      .Texts("NSFontManager::ConvertFontToFace", Expect::AnswersDefault,
             [&](const std::string& t) { usable(manager->ConvertFontToFace(font, t)); })
      .Texts("NSFontManager::ConvertFontToFamily", Expect::AnswersDefault,
             [&](const std::string& t) { usable(manager->ConvertFontToFamily(font, t)); })
      .Texts("NSFontManager::FontDescriptorsInCollection", Expect::AnswersDefault,
             [&](const std::string& t) { manager->FontDescriptorsInCollection(t); })
      .Each<std::string>("NSFontManager::FontHasTraits", Expect::AnswersDefault, OddNames("DejaVuSans-Bold"),
                         [&](const std::string& t) {
                           EXPECT_FALSE(manager->FontHasTraits(t, NSFontManager::BoldTrait));
                         })
      .Each<std::string>("NSFontManager::GetFont name", Expect::AnswersDefault, OddNames("DejaVu Sans"),
                         [&](const std::string& t) { EXPECT_FALSE(IsValid(manager->GetFont(t, 12, false, false))); })
      .Each<std::string>("NSFontManager::GetFontFromFamily family", Expect::AnswersDefault, OddNames("DejaVu Sans"),
                         [&](const std::string& t) { EXPECT_EQ(nullptr, manager->GetFontFromFamily(t, 0, 12)); })
      .Texts("NSFontManager::LocalizedName family", Expect::AnswersDefault,
             [&](const std::string& t) { manager->LocalizedName(t, "Book"); })
      .Texts("NSFontManager::LocalizedName face", Expect::AnswersDefault,
             [&](const std::string& t) { manager->LocalizedName("DejaVu Sans", t); })
      .Texts("NSFontManager::RemoveCollection", Expect::AnswersDefault,
             [&](const std::string& t) { EXPECT_FALSE(manager->RemoveCollection(t)); })
      .Texts("NSFontManager::RemoveFontDescriptor", Expect::AnswersDefault,
             [&](const std::string& t) { manager->RemoveFontDescriptor(descriptor, t); })
      .Each<std::string>("ATSFont::FindFromName", Expect::AnswersDefault, OddNames("DejaVu Sans"),
                         [](const std::string& t) { EXPECT_EQ(nullptr, ATSForFonts::ATSFont::FindFromName(t)); })
      .Each<std::string>("ATSFont::FindFromPostScriptName", Expect::AnswersDefault, OddNames("DejaVuSans"),
                         [](const std::string& t) {
                           EXPECT_EQ(nullptr, ATSForFonts::ATSFont::FindFromPostScriptName(t));
                         });
  SingleNumbers(table, "NSFontManager::ConvertFontToSize",
                [&](const double& size) { usable(manager->ConvertFontToSize(font, size)); });
  SingleNumbers(table, "NSFontManager::GetFont size", [&](const double& size) {
    // Two names, as the system font is asked for by a name of its own and in bold, while the
    // second is a family found by its name.
    usable(manager->GetFont("System", size, true, false));
    usable(manager->GetFont("DejaVu Sans", size, false, false));
  });
  SingleNumbers(table, "NSFontManager::GetFontFromFamily size",
                [&](const double& size) { usable(manager->GetFontFromFamily("DejaVu Sans", 0, size)); });
  // A size below 0 is no size: a font asked for at one, by any road, is none
  // or of a size (GNUstep made a font of -1 points); 0 is the kit's default
  // size. A
  // matrix gives the font its size in its first entry, and both a width and
  // a height (a flipped one is a font of its size).
  const std::vector<Sweep::Case<double>> sizes = {{"-1", -1}, {"-0.5", -0.5}, {"0", 0}, {"12", 12}};
  const auto sizedAs = [&](const fw::Ref<NSFont>& made, double size) {
    // A size of -1 or -0.5 must give no font, and 0 and above must give one. For 12 the size is
    // then checked exactly; for 0 the kit chooses, so the font need only be usable.
    EXPECT_EQ(IsValid(made), size >= 0);
    usable(made);
    if (size > 0 && IsValid(made)) {
      EXPECT_EQ(made->PointSize(), size);
    }
  };
  table
      .Each<double>("NSFont::FontWithName(size) of a size or none", Expect::AnswersDefault, sizes,
                    [&](const double& size) { sizedAs(NSFont::FontWithName("DejaVuSans", size), size); })
      .Each<double>("NSFont::FontWithDescriptor of a size or none", Expect::AnswersDefault, sizes,
                    [&](const double& size) { sizedAs(NSFont::FontWithDescriptor(descriptor, size), size); })
      // A descriptor's size that is none gives the default size, as 0 does.
      .Each<double>("NSFontDescriptor::FontDescriptorWithSize of a size or none", Expect::AnswersDefault, sizes,
                    [&](const double& size) {
                      // The descriptor carries the size and the font is asked for with 0, so a
                      // size of -1 in it comes out as the default size and not as no font. That is
                      // why the stricter check is not used here.
                      usable(NSFont::FontWithDescriptor(descriptor->FontDescriptorWithSize(size), 0));
                    })
      .Each<double>("NSFontManager::GetFontFromFamily of a size or none", Expect::AnswersDefault, sizes,
                    [&](const double& size) { sizedAs(manager->GetFontFromFamily("DejaVu Sans", 0, size), size); })
      .Each<double>("NSFontManager::ConvertFontToSize of a size or none", Expect::AnswersDefault, sizes,
                    [&](const double& size) { usable(manager->ConvertFontToSize(font, size)); })
      // GNUstep put its default size in place of one that is no size.
      .Each<double>("NSFont by role of a size or none", Expect::AnswersDefault, sizes,
                    [&](const double& size) {
                      // All the roles within one row for each size. In the table above they have
                      // rows of their own, where the numbers are odd and no font is expected at
                      // all.
                      for (const auto& [member, make] : sized) sizedAs(make(size), size);
                    })
      .Each<double>("NSFont by role and by name of no size", Expect::AnswersDefault,
                    {{"-12", -12}, {"1e-300", 1e-300}, {"65,536", 65536}},
                    [&](const double& size) {
                      // The least obvious of the three is 1e-300: it is above 0 as a double but
                      // has no single other than 0 near it, so as a size it is none. 65,536 is the
                      // first past the limit.
                      EXPECT_EQ(nullptr, NSFont::FontWithName("DejaVuSans", size));
                      for (const auto& [member, make] : sized) EXPECT_EQ(nullptr, make(size)) << member;
                    })
      .Each<NSFont::NSFontMatrix>("NSFont::FontWithName(matrix) of no size", Expect::AnswersDefault,
                                  {{"-12", {-12, 0, 0, -12, 0, 0}},
                                   {"mirrored", {-12, 0, 0, 12, 0, 0}},
                                   {"zero", {0, 0, 0, 0, 0, 0}},
                                   {"no height", {12, 0, 0, 0, 0, 0}}},
                                  [](const NSFont::NSFontMatrix& matrix) {
                                    // Each matrix fails for its own reason: a first entry below 0,
                                    // in both directions or across alone, nothing at all, or a
                                    // width without a height.
                                    EXPECT_EQ(nullptr, NSFont::FontWithName("DejaVuSans", matrix));
                                  })
      .Each<NSFont::NSFontMatrix>("NSFont::FontWithName(matrix) of a size", Expect::AnswersDefault,
                                  {{"12", {12, 0, 0, 12, 0, 0}}, {"flipped", {12, 0, 0, -12, 0, 0}}},
                                  [&](const NSFont::NSFontMatrix& matrix) {
                                    auto made = NSFont::FontWithName("DejaVuSans", matrix);
                                    ASSERT_TRUE(IsValid(made));
                                    // The size comes from the first entry, 12, so the flipped
                                    // matrix with -12 in the fourth is still a font of 12 points.
                                    // The matrix itself is kept with its sign.
                                    EXPECT_EQ(made->PointSize(), 12);
                                    EXPECT_EQ(made->Matrix(), matrix);
                                  });
  table.Run();
  // The same names in the same order as at the start, so no odd name was left among the user's
  // collections.
  EXPECT_EQ(collections, manager->CollectionNames());
}

TEST_F(AppKitSweepTest, OddValuesOfText) {
  auto fontKey = fw::New<NSString>("NSFont");
  // The font is set under its key in the dictionary, so the texts made with it can later be asked
  // whether the font is still there after an odd attribute.
  auto attributes = NSDictionary::CreateFromObject(fontKey->Id(), NSFont::SystemFontOfSize(12)->Id());
  auto text = fw::New<NSMutableAttributedString>("Sweep text", attributes);
  ASSERT_EQ(10u, text->Length());
  NSTextView view(fw::New<fw::TextArea>("Sweep"));
  auto list = fw::New<NSTextList>("{decimal}", 0u);
  auto container = fw::New<NSTextContainer>(NSSize{100, 100});
  auto manager = fw::New<NSLayoutManager>();
  manager->AddTextContainer(container);
  auto table = fw::New<NSTextTable>();
  table->SetNumberOfColumns(1);
  // The one cell of a table with one column, at row 0 and column 0. The table and the container
  // have to outlive the table of rows, as the blocks lay out in them.
  auto cell = fw::New<NSTextTableBlock>(table, 0, 1, 0, 1);
  NSRange range;
  // A new mutable "Sweep" in the system font.
  auto mutableText = [&] {
    auto made = fw::New<NSMutableAttributedString>();
    // Five characters with the font over all of them. The rows change this text, so each one gets
    // its own.
    made->AppendAttributedString(fw::New<NSAttributedString>("Sweep", attributes));
    return made;
  };
  using ValueType = NSTextBlock::NSTextBlockValueType;
  using Layer = NSTextBlock::NSTextBlockLayer;
  // A block given the odd value lays out and draws.
  auto laysOut = [&](const std::function<void(NSTextBlock&)>& set) {
    NSTextBlock block;
    set(block);
    // The odd value is only stored by the setter. The three calls put it to use: the room the
    // block may take, the bounds around its content, and the background drawn.
    block.Rect({0, 0}, {{0, 0}, {100, 100}}, container, {0, 1});
    block.Bounds({{0, 0}, {50, 20}}, {{0, 0}, {100, 100}}, container, {0, 1});
    StillDrawsAfter([&] { block.DrawBackground({{1, 1}, {6, 6}}, nullptr, {0, 1}, manager); });
  };
  // The cut that a NUL would make names an exported attribute.
  const std::vector<Sweep::Case<std::string>> attributeNames = {
      {"empty", ""},
      {"1 MB", std::string(size_t{1} << 20, 'W')},
      {"NUL inside", std::string("NSFontAttributeName\0AttributeName", 33)},
      {"invalid UTF-8", "NSCaf\xC3\x28" "AttributeName"}};
  Sweep::Table rows;
  rows.Texts("NSAttributedString(text)", Expect::AnswersDefault,
             [](const std::string& t) {
               // Holds compares the native text with the whole of what was given. It is asked of
               // the native object, so a wrapper that merely kept its own copy would not satisfy
               // it.
               NSAttributedString made(t);
               EXPECT_TRUE(Holds(Send<id>(made.Id(), "string"), t));
             })
      .Texts("NSAttributedString(text, attributes)", Expect::AnswersDefault,
             [&](const std::string& t) {
               NSAttributedString made(t, attributes);
               EXPECT_TRUE(Holds(Send<id>(made.Id(), "string"), t));
             })
      .Texts("NSAttributedString::CreateFromString_NoAttributes", Expect::AnswersDefault,
             [](const std::string& t) {
               EXPECT_TRUE(Holds(Send<id>(IdOf(NSAttributedString::CreateFromString_NoAttributes(t)), "string"), t));
             })
      .Texts("NSAttributedString::CreateFromString_WithAttributes", Expect::AnswersDefault,
             [&](const std::string& t) {
               auto made = NSAttributedString::CreateFromString_WithAttributes(t, attributes);
               EXPECT_TRUE(Holds(Send<id>(IdOf(made), "string"), t));
             })
      .URLTexts("NSAttributedString::CreateFromHTML base URL", Expect::AnswersDefault,
                [](const std::string& t) {
                  // The image is named without a folder, so the base address is what it has to be
                  // completed with. Otherwise the odd address might never be looked at.
                  auto html = fw::New<NSData>(std::string_view("<p>Sweep <img src=\"a.png\"></p>"));
                  fw::Ref<NSDictionary> documentAttributes;
                  NSAttributedString::CreateFromHTML(html, NSURL::CreateWithString(t), documentAttributes);
                  NSAttributedString::CreateFromHTML(html, NSURL::CreateWithString(t));
                })
      .Each<std::string>("NSAttributedString::AttributeAtIndex", Expect::AnswersDefault, attributeNames,
                         [&](const std::string& t) { EXPECT_TRUE(text->AttributeAtIndex(t, 0, range).IsNil()); })
      .Each<std::string>("NSAttributedString::StringAttribute", Expect::AnswersDefault, OddNames("NSFont"),
                         [&](const std::string& t) {
                           // Both forms are asked, with and without a limiting range. The text has
                           // a font at 0, so a name cut at its NUL would find it and not answer
                           // null.
                           EXPECT_EQ(nullptr, text->StringAttribute(t, 0, range));
                           EXPECT_EQ(nullptr, text->StringAttribute(t, 0, range, {0, 10}));
                         })
      .Rects("NSAttributedString::BoundingRect", Expect::AnswersDefault,
             [&](const NSRect& r) { text->BoundingRect(r.size, 0); })
      .Rects("NSAttributedString::Draw(point)", Expect::AnswersDefault,
             [&](const NSRect& r) { StillDrawsAfter([&] { text->Draw(r.origin); }); })
      .Rects("NSAttributedString::Draw(rect)", Expect::AnswersDefault,
             [&](const NSRect& r) { StillDrawsAfter([&] { text->Draw(r); }); })
      .Rects("NSAttributedString::Draw(rect, options)", Expect::AnswersDefault,
             [&](const NSRect& r) { StillDrawsAfter([&] { text->Draw(r, 1); }); })
      .Each<std::string>("NSMutableAttributedString::AddAttribute name", Expect::AnswersDefault, attributeNames,
                         [&](const std::string& t) {
                           auto made = mutableText();
                           EXPECT_TRUE(made->AddAttribute(t, fw::Variant(std::string("value")), {0, 5}));
                           // Three questions after adding: was it taken, are the attributes still
                           // whole, and is the font still the same. The last one fails if the name
                           // with a NUL was cut to that of the font's attribute and its value
                           // overwritten.
                           EXPECT_TRUE(IsValid(made->StringAttributes(0, range)));
                           EXPECT_EQ(NSFont::SystemFontOfSize(12)->Id(), made->StringAttribute("NSFont", 0, range));
                         })
      .Texts("NSMutableAttributedString::AddAttribute value", Expect::AnswersDefault,
             [&](const std::string& t) {
               auto made = mutableText();
               made->AddAttribute("LWSweep", fw::Variant(t), {0, 5});
               // The value is what is odd here, under an ordinary name, and it has to come back
               // whole from the native text.
               EXPECT_TRUE(Holds(made->StringAttribute("LWSweep", 0, range), t));
             })
      .Each<std::string>("NSMutableAttributedString::RemoveAttribute", Expect::AnswersDefault, attributeNames,
                         [&](const std::string& t) {
                           auto made = mutableText();
                           EXPECT_TRUE(made->RemoveAttribute(t, {0, 5}));
                           // Removing an attribute the text does not have is no failure. The font
                           // must stay, also for the name that begins with the font attribute's
                           // own name before its NUL.
                           EXPECT_NE(nullptr, made->StringAttribute("NSFont", 0, range));
                         })
      .Texts("NSMutableAttributedString::ReplaceCharactersInRange(string)", Expect::AnswersDefault,
             [&](const std::string& t) {
               auto made = mutableText();
               // The range is the whole of "Sweep", so afterwards the text must be the odd one and
               // nothing else, including the empty text.
               made->ReplaceCharactersInRange({0, 5}, fw::New<NSString>(t));
               EXPECT_TRUE(Holds(Send<id>(made->Id(), "string"), t));
             })
      .Texts("NSText::ReplaceWithString", Expect::AnswersDefault,
             [&](const std::string& t) {
               // The text is put back to five characters first, because the odd text of the row
               // before has taken its place and the range {0, 5} has to fit.
               view.SetStringValue("Sweep");
               view.ReplaceWithString({0, 5}, t);
               EXPECT_TRUE(Holds(Send<id>(view.Id(), "string"), t));
             })
      .Texts("NSText::SetStringValue", Expect::AnswersDefault,
             [&](const std::string& t) {
               view.SetStringValue(t);
               EXPECT_TRUE(Holds(Send<id>(view.Id(), "string"), t));
             })
      .Rects("NSText::SetMaxSize", Expect::AnswersDefault,
             [&](const NSRect& r) {
               // A known size is set before the odd one. When the height is no number, the whole
               // of the new size is passed over and the known one remains; the other odd sizes
               // need only be survived by the fitting.
               view.SetMaxSize({1e7, 1e7});
               view.SetMaxSize(r.size);
               view.SizeToFit();
               if (std::isnan(r.size.height)) {
                 EXPECT_EQ((NSSize{1e7, 1e7}), view.MaxSize());
               }
             })
      .Rects("NSText::SetMinSize", Expect::AnswersDefault,
             [&](const NSRect& r) {
               view.SetMinSize(r.size);
               view.SizeToFit();
               // The least size is set back, as the view is used by the rows that follow and would
               // otherwise keep a size forced on it.
               view.SetMinSize({0, 0});
             })
      .Texts("NSTextList(marker format)", Expect::AnswersDefault,
             [](const std::string& t) {
               NSTextList made(t, 0);
               EXPECT_TRUE(Holds(Send<id>(made.Id(), "markerFormat"), t));
               // A format that names no kind of numbering is still kept as it is. Asking for the
               // marker of item 3 then makes the list read that format.
               made.Marker(3);
             })
      .Rects("NSTextContainer(size)", Expect::AnswersDefault,
             [](const NSRect& r) {
               NSTextContainer made(r.size);
               NSRect remaining;
               // Asking where a line of 50 × 10 would go puts the odd size to use. The rest of the
               // line that is left over comes back through the last argument and is not looked at.
               made.LineFragmentRect({{0, 0}, {50, 10}}, NSTextContainer::NSLineSweepDirection::Right,
                                     NSTextContainer::NSLineMovementDirection::Down, remaining);
             })
      .Rects("NSTextContainer::ContainsPoint", Expect::AnswersDefault,
             [&](const NSRect& r) {
               const bool inside = container->ContainsPoint(r.origin);
               // For a point with a coordinate that is NaN or infinite the answer has to be no.
               // For the finite extremes it is left open, as the row only needs the call to
               // return.
               if (!std::isfinite(r.origin.x) || !std::isfinite(r.origin.y)) {
                 EXPECT_FALSE(inside);
               }
             })
      .Rects("NSTextContainer::LineFragmentRect", Expect::AnswersDefault,
             [&](const NSRect& r) {
               NSRect remaining;
               container->LineFragmentRect(r, NSTextContainer::NSLineSweepDirection::Right,
                                           NSTextContainer::NSLineMovementDirection::Down, remaining);
             })
      .Rects("NSTextContainer::SetContainerSize", Expect::AnswersDefault,
             [&](const NSRect& r) {
               auto other = fw::New<NSTextContainer>(NSSize{100, 100});
               // The size is changed on a container that began as 100 × 100, whereas the row
               // further up makes one with the odd size from the start.
               other->SetContainerSize(r.size);
               NSRect remaining;
               other->LineFragmentRect({{0, 0}, {50, 10}}, NSTextContainer::NSLineSweepDirection::Right,
                                       NSTextContainer::NSLineMovementDirection::Down, remaining);
             })
      .Numbers("NSTextContainer::SetLineFragmentPadding", Expect::AnswersDefault,
               [&](const double& padding) {
                 auto other = fw::New<NSTextContainer>(NSSize{100, 100});
                 // The padding narrows the line at both ends, so it plays its part when a place
                 // for the line is asked for right after.
                 other->SetLineFragmentPadding(padding);
                 NSRect remaining;
                 other->LineFragmentRect({{0, 0}, {50, 10}}, NSTextContainer::NSLineSweepDirection::Right,
                                         NSTextContainer::NSLineMovementDirection::Down, remaining);
               })
      .Numbers("NSTextBlock::SetContentWidth", Expect::AnswersDefault,
               [&](const double& width) {
                 laysOut([&](NSTextBlock& block) { block.SetContentWidth(ValueType::Absolute, width); });
               })
      .Numbers("NSTextBlock::SetValue", Expect::AnswersDefault,
               [&](const double& value) {
                 laysOut([&](NSTextBlock& block) {
                   block.SetValue(ValueType::Absolute, NSTextBlock::NSTextBlockDimension::Height, value);
                 });
               })
      .Numbers("NSTextBlock::SetWidth(edge)", Expect::AnswersDefault,
               [&](const double& width) {
                 laysOut([&](NSTextBlock& block) {
                   // The width is that of a single edge of the border. The next row gives the
                   // margin on all sides, and as a share, not as an absolute length.
                   block.SetWidth(ValueType::Absolute, Layer::Border, NSRectEdge(0), width);
                 });
               })
      .Numbers("NSTextBlock::SetWidth", Expect::AnswersDefault,
               [&](const double& width) {
                 laysOut([&](NSTextBlock& block) { block.SetWidth(ValueType::Percentage, Layer::Margin, width); });
               })
      .Rects("NSTextBlock::Bounds content", Expect::AnswersDefault,
             [&](const NSRect& r) { cell->Bounds(r, {{0, 0}, {100, 100}}, container, {0, 1}); })
      .Rects("NSTextBlock::Bounds rect", Expect::AnswersDefault,
             [&](const NSRect& r) { cell->Bounds({{0, 0}, {50, 20}}, r, container, {0, 1}); })
      .Rects("NSTextBlock::Rect point", Expect::AnswersDefault,
             [&](const NSRect& r) { cell->Rect(r.origin, {{0, 0}, {100, 100}}, container, {0, 1}); })
      .Rects("NSTextBlock::Rect rect", Expect::AnswersDefault,
             [&](const NSRect& r) { cell->Rect({0, 0}, r, container, {0, 1}); })
      .Rects("NSTextBlock::DrawBackground", Expect::AnswersDefault,
             [&](const NSRect& r) { StillDrawsAfter([&] { cell->DrawBackground(r, nullptr, {0, 1}, manager); }); })
      .Rects("NSTextTable::BlockBounds content", Expect::AnswersDefault,
             [&](const NSRect& r) { table->BlockBounds(cell, r, {{0, 0}, {100, 100}}, container, {0, 1}); })
      .Rects("NSTextTable::BlockBounds rect", Expect::AnswersDefault,
             [&](const NSRect& r) { table->BlockBounds(cell, {{0, 0}, {50, 20}}, r, container, {0, 1}); })
      .Rects("NSTextTable::BlockRect point", Expect::AnswersDefault,
             [&](const NSRect& r) { table->BlockRect(cell, r.origin, {{0, 0}, {100, 100}}, container, {0, 1}); })
      .Rects("NSTextTable::BlockRect rect", Expect::AnswersDefault,
             [&](const NSRect& r) { table->BlockRect(cell, {0, 0}, r, container, {0, 1}); })
      .Rects("NSTextTable::DrawBlockBackground", Expect::AnswersDefault, [&](const NSRect& r) {
        StillDrawsAfter([&] { table->DrawBlockBackground(cell, r, nullptr, {0, 1}, manager); });
      });
  rows.Run();
  // The rows that changed a text made their own, so the shared one still reads as at the start.
  EXPECT_EQ("Sweep text", text->StringValue());
}

TEST_F(AppKitSweepTest, OddValuesOfWindows) {
  // The place every row starts from and comes back to. It is small and away from the corner, so an
  // odd frame is easily told from it.
  const NSRect home{{100, 100}, {200, 100}};
  auto window = fw::New<NSWindow>(home, 15u, NSWindow::NSBackingStoreType::Buffered, true);
  window->OrderFront();
  // The window took the odd value, shows and draws, and goes back home.
  auto shown = [&](const std::function<void()>& call) {
    // On an exception the window goes home before the exception goes on, so the next row does not
    // begin with a window somewhere out of reach.
    CheckedOnRaise(call, [&] { window->SetFrame(home, false); });
    window->Display();
    window->SetFrame(home, true);
    // That the frame can be set and is answered exactly shows more than the window's survival: the
    // odd value left behind no limit or increment that would bend an ordinary frame.
    EXPECT_EQ(home, window->Frame());
  };
  // Makes the body of a row for limits and ratios. The setter and the value that undoes it are
  // copied into the row, as the parameters of this helper are gone when the row runs.
  auto sized = [&](const std::function<void(const NSSize&)>& set, const NSSize& reset) {
    return [&, set, reset](const NSRect& r) {
      shown([&] {
        set(r.size);
        // The limit does its work when the size is changed, so an ordinary size is set while the
        // odd limit is in force. It is then reset before the window goes home, or the limit would
        // decide the frame that is compared.
        window->SetContentSize({150, 80});
        set(reset);
      });
    };
  };
  Sweep::Table table;
  table
      .Rects("NSWindow(content rect)", Expect::AnswersDefault,
             [](const NSRect& r) {
               // These rows are about making a window, so each has its own: made with the odd
               // rectangle, shown, drawn and closed again.
               NSWindow made(r, 15u, NSWindow::NSBackingStoreType::Buffered, false);
               made.OrderFront();
               made.Display();
               made.Close();
             })
      .Rects("NSWindow(content rect, screen)", Expect::AnswersDefault,
             [](const NSRect& r) {
               NSWindow made(r, 15u, NSWindow::NSBackingStoreType::Buffered, false, NSScreen::MainScreen());
               made.OrderFront();
               made.Display();
               made.Close();
             })
      .Rects("NSWindow::ContentRect(class)", Expect::AnswersDefault,
             [](const NSRect& r) { NSWindow::ContentRect(r, 15u); })
      .Rects("NSWindow::FrameRect(class)", Expect::AnswersDefault, [](const NSRect& r) { NSWindow::FrameRect(r, 15u); })
      .Texts("NSWindow::RemoveFrame", Expect::AnswersDefault, [](const std::string& t) { NSWindow::RemoveFrame(t); })
      .Rects("NSWindow::WindowNumberAtPoint", Expect::AnswersDefault,
             [](const NSRect& r) { NSWindow::WindowNumberAtPoint(r.origin, 0); })
      .Rects("NSWindow::SetFrame(display, animate)", Expect::AnswersDefault,
             [&](const NSRect& r) { shown([&] { window->SetFrame(r, true, false); }); })
      .Rects("NSWindow::SetFrame(display)", Expect::AnswersDefault,
             [&](const NSRect& r) { shown([&] { window->SetFrame(r, true); }); })
      .Rects("NSWindow::FrameOrigin", Expect::AnswersDefault,
             [&](const NSRect& r) { shown([&] { window->FrameOrigin(r.origin); }); })
      .Rects("NSWindow::FrameTopLeftPoint", Expect::AnswersDefault,
             [&](const NSRect& r) { shown([&] { window->FrameTopLeftPoint(r.origin); }); })
      .Rects("NSWindow::CascadeTopLeftFromPoint", Expect::AnswersDefault,
             [&](const NSRect& r) { shown([&] { window->CascadeTopLeftFromPoint(r.origin); }); })
      .Rects("NSWindow::ConstrainFrameRect", Expect::AnswersDefault,
             [&](const NSRect& r) { window->ConstrainFrameRect(r, window->WindowScreen()); })
      .Rects("NSWindow::ContentRect", Expect::AnswersDefault, [&](const NSRect& r) { window->ContentRect(r); })
      .Rects("NSWindow::FrameRect", Expect::AnswersDefault, [&](const NSRect& r) { window->FrameRect(r); })
      .Rects("NSWindow::ConvertRectToScreen", Expect::AnswersDefault,
             [&](const NSRect& r) { window->ConvertRectToScreen(r); })
      .Rects("NSWindow::ConvertRectFromScreen", Expect::AnswersDefault,
             [&](const NSRect& r) { window->ConvertRectFromScreen(r); })
      .Rects("NSWindow::ConvertRectToBacking", Expect::AnswersDefault,
             [&](const NSRect& r) { window->ConvertRectToBacking(r); })
      .Rects("NSWindow::ConvertRectFromBacking", Expect::AnswersDefault,
             [&](const NSRect& r) { window->ConvertRectFromBacking(r); })
      .Rects("NSWindow::BackingAlignedRect", Expect::AnswersDefault,
             [&](const NSRect& r) { window->BackingAlignedRect(r, 0); })
      .Rects("NSWindow::AnimationResizeTime", Expect::AnswersDefault,
             [&](const NSRect& r) { window->AnimationResizeTime(r); })
      .Texts("NSWindow::SaveFrame", Expect::AnswersDefault,
             [&](const std::string& t) {
               // The frame is stored under the odd name and must be found under the same one, by
               // both forms of the call. Removing it afterwards leaves the name unknown again,
               // which the rows after this depend on as they expect no frame.
               window->SaveFrame(t);
               EXPECT_TRUE(window->SetFrame(t));
               EXPECT_TRUE(window->SetFrame(t, true));
               NSWindow::RemoveFrame(t);
             })
      .Texts("NSWindow::SetFrame(name)", Expect::AnswersDefault,
             [&](const std::string& t) { shown([&] { EXPECT_FALSE(window->SetFrame(t)); }); })
      .Texts("NSWindow::SetFrame(name, force)", Expect::AnswersDefault,
             [&](const std::string& t) { shown([&] { EXPECT_FALSE(window->SetFrame(t, true)); }); })
      .Texts("NSWindow::SetFrameString", Expect::AnswersDefault,
             [&](const std::string& t) { shown([&] { window->SetFrameString(t); }); })
      .Texts("NSWindow::SetFrameAutosaveName", Expect::AnswersDefault,
             [&](const std::string& t) {
               window->SetFrameAutosaveName(t);
               EXPECT_TRUE(Holds(Send<id>(window->Id(), "frameAutosaveName"), t));
               // The empty name ends the saving, so the frames set by later rows are not stored
               // under an odd name.
               window->SetFrameAutosaveName("");
             })
      .Rects("NSWindow::SetAspectRatio", Expect::AnswersDefault,
             sized([&](const NSSize& size) { window->SetAspectRatio(size); }, {0, 0}))
      .Rects("NSWindow::SetContentAspectRatio", Expect::AnswersDefault,
             sized([&](const NSSize& size) { window->SetContentAspectRatio(size); }, {0, 0}))
      .Rects("NSWindow::SetContentMaxSize", Expect::AnswersDefault,
             sized([&](const NSSize& size) { window->SetContentMaxSize(size); }, {1e4, 1e4}))
      .Rects("NSWindow::SetContentMinSize", Expect::AnswersDefault,
             sized([&](const NSSize& size) { window->SetContentMinSize(size); }, {1, 1}))
      .Rects("NSWindow::SetContentResizeIncrements", Expect::AnswersDefault,
             sized([&](const NSSize& size) { window->SetContentResizeIncrements(size); }, {1, 1}))
      .Rects("NSWindow::SetMaxSize", Expect::AnswersDefault,
             sized([&](const NSSize& size) { window->SetMaxSize(size); }, {1e4, 1e4}))
      .Rects("NSWindow::SetMinSize", Expect::AnswersDefault,
             sized([&](const NSSize& size) { window->SetMinSize(size); }, {1, 1}))
      .Rects("NSWindow::SetResizeIncrements", Expect::AnswersDefault,
             sized([&](const NSSize& size) { window->SetResizeIncrements(size); }, {1, 1}))
      .Rects("NSWindow::SetContentSize", Expect::AnswersDefault,
             [&](const NSRect& r) { shown([&] { window->SetContentSize(r.size); }); })
      .Numbers("NSWindow::SetTransparency", Expect::AnswersDefault,
               [&](const double& alpha) {
                 shown([&] {
                   // An opaque white background is set first, each time, so the transparency does
                   // not start from what the row before had made of the colour.
                   window->SetBackgroundColor(NSColor::ColorWithRGB(1, 1, 1, 1));
                   window->SetTransparency(alpha);
                 });
               })
      .Numbers("NSWindow::SetAlphaValue", Expect::AnswersDefault,
               [&](const double& alpha) {
                 shown([&] { window->SetAlphaValue(alpha); });
                 // The window is made opaque again for the rows after it. This comes after the
                 // display, which had to take place with the odd value.
                 window->SetAlphaValue(1);
               })
      .Numbers("NSWindow::SetContentBorderThickness", Expect::AnswersDefault,
               [&](const double& thickness) {
                 shown([&] {
                   window->SetContentBorderThickness(NSRectEdge::MinY, thickness);
                   // Three setters for the same borders: the edge named as an argument, and the
                   // top and bottom by members of their own.
                   window->SetContentBorderTopThickness(thickness);
                   window->SetContentBorderBottomThickness(thickness);
                 });
               })
      .Texts("NSWindow::SetTitle", Expect::AnswersDefault,
             [&](const std::string& t) {
               shown([&] { window->SetTitle(t); });
               EXPECT_TRUE(Holds(Send<id>(window->Id(), "title"), t));
             })
      .Texts("NSWindow::SetSubtitle", Expect::AnswersDefault, [&](const std::string& t) { window->SetSubtitle(t); })
      .Texts("NSWindow::SetMiniwindowTitle", Expect::AnswersDefault,
             [&](const std::string& t) {
               window->SetMiniwindowTitle(t);
               EXPECT_TRUE(Holds(Send<id>(window->Id(), "miniwindowTitle"), t));
             })
      .Rects("NSWindow::CacheImageInRect", Expect::AnswersDefault,
             [&](const NSRect& r) {
               // The three calls belong together: what was kept of the window is put back and then
               // let go, so nothing stays behind for the next rectangle.
               window->CacheImageInRect(r);
               window->RestoreCachedImage();
               window->DiscardCachedImage();
             })
      .Rects("NSWindow::DataWithEPS", Expect::AnswersDefault, [&](const NSRect& r) { window->DataWithEPS(r); })
      .Rects("NSWindow::DataWithPDF", Expect::AnswersDefault, [&](const NSRect& r) { window->DataWithPDF(r); })
      // The display still answers: closing the window talks to it.
      .Texts("NSWindow::RegisterForDraggedTypes", Expect::AnswersDefault, [](const std::string& t) {
        NSWindow other(NSRect{{0, 0}, {20, 20}}, 15u, NSWindow::NSBackingStoreType::Buffered, false);
        other.OrderFront();
        // An ordinary type stands beside the odd one, so the list always has something the display
        // can take. The next row leaves the ordinary one out.
        other.RegisterForDraggedTypes({t, "LWSweepType"});
        other.Close();
      })
      .Row("NSWindow::RegisterForDraggedTypes(only a type of 1 MB)", Expect::AnswersDefault, [] {
        NSWindow other(NSRect{{0, 0}, {20, 20}}, 15u, NSWindow::NSBackingStoreType::Buffered, false);
        other.OrderFront();
        // The only type in the list is a megabyte long. The window has to be on screen for this,
        // since the types are then made known to the display and not merely kept.
        other.RegisterForDraggedTypes({std::string(1 << 20, 'a')});
        other.Close();
      });
  table.Run();
  window->Close();
}

TEST_F(AppKitSweepTest, OddValuesOfViews) {
  auto window = fw::New<NSWindow>(NSRect{{100, 100}, {200, 100}}, 15u, NSWindow::NSBackingStoreType::Buffered, true);
  auto content = fw::New<NSView>(NSRect{{0, 0}, {200, 100}});
  // The content view fills the window, and the rows put their views into it. It is never itself
  // given an odd value, so it can always be displayed.
  window->SetContentView(content);
  window->OrderFront();
  auto pasteboard = NSPasteboard::GetPasteboard();
  // A new view in the window takes the odd value, then the window displays.
  auto shown = [&](const std::function<void(NSView&)>& call) {
    // Each odd value gets a new view at an ordinary place, and the view is taken out in either
    // case. What it was given thus ends with the row and does not reach the next display.
    auto view = fw::New<NSView>(NSRect{{10, 10}, {50, 50}});
    content->AddSubview(view);
    CheckedOnRaise([&] { call(*view); }, [&] { view->RemoveFromSuperview(); });
    window->Display();
    view->RemoveFromSuperview();
  };
  // Turns a call on a view into the body of a row over the odd rectangles. The call is copied,
  // since this helper has returned when the row runs; shown is a local of the test and may be
  // referred to.
  auto inView = [&](const std::function<void(NSView&, const NSRect&)>& call) {
    return [&, call](const NSRect& r) { shown([&](NSView& view) { call(view, r); }); };
  };
  // The same for a single number. Its name comes from the rotations, but the rows on page limits
  // use it for lengths as well.
  auto turned = [&](const std::function<void(NSView&, double)>& call) {
    return [&, call](const double& angle) { shown([&](NSView& view) { call(view, angle); }); };
  };
  Sweep::Table table;
  table
      .Rects("NSView(frame)", Expect::AnswersDefault,
             [&](const NSRect& r) {
               // The view is made with the odd frame, so it cannot go through the helper, which
               // makes its own with an ordinary one.
               auto view = fw::New<NSView>(r);
               content->AddSubview(view);
               window->Display();
               view->RemoveFromSuperview();
             })
      .Rects("NSView::SetFrame", Expect::AnswersDefault, inView([](NSView& view, const NSRect& r) { view.SetFrame(r); }))
      .Rects("NSView::FrameOrigin", Expect::AnswersDefault,
             inView([](NSView& view, const NSRect& r) { view.FrameOrigin(r.origin); }))
      .Rects("NSView::FrameSize", Expect::AnswersDefault,
             inView([](NSView& view, const NSRect& r) { view.FrameSize(r.size); }))
      .Numbers("NSView::SetFrameRotation", Expect::AnswersDefault,
               turned([](NSView& view, double angle) { view.SetFrameRotation(angle); }))
      .Rects("NSView::SetBounds", Expect::AnswersDefault,
             inView([](NSView& view, const NSRect& r) { view.SetBounds(r); }))
      .Rects("NSView::BoundsOrigin", Expect::AnswersDefault,
             inView([](NSView& view, const NSRect& r) { view.BoundsOrigin(r.origin); }))
      .Rects("NSView::BoundsSize", Expect::AnswersDefault,
             inView([](NSView& view, const NSRect& r) { view.BoundsSize(r.size); }))
      .Numbers("NSView::BoundsRotation", Expect::AnswersDefault,
               turned([](NSView& view, double angle) { view.BoundsRotation(angle); }))
      .Rects("NSView::TranslateOriginToPoint", Expect::AnswersDefault,
             inView([](NSView& view, const NSRect& r) { view.TranslateOriginToPoint(r.origin); }))
      .Rects("NSView::ScaleUnitSquareToSize", Expect::AnswersDefault,
             inView([](NSView& view, const NSRect& r) { view.ScaleUnitSquareToSize(r.size); }))
      .Numbers("NSView::RotateByAngle", Expect::AnswersDefault,
               turned([](NSView& view, double angle) { view.RotateByAngle(angle); }))
      .Rects("NSView::BackingAlignedRect", Expect::AnswersDefault,
             inView([](NSView& view, const NSRect& r) { view.BackingAlignedRect(r, 0); }))
      .Rects("NSView::ConvertPointFromBacking", Expect::AnswersDefault,
             inView([](NSView& view, const NSRect& r) { view.ConvertPointFromBacking(r.origin); }))
      .Rects("NSView::ResizeSubviewsWithOldSize", Expect::AnswersDefault,
             inView([](NSView& view, const NSRect& r) {
               // Without a subview, and without being told to resize them, the view would have
               // nothing to do for the odd old size.
               view.AddSubview(fw::New<NSView>(NSRect{{1, 1}, {5, 5}}));
               view.SetAutoresizesSubviews(true);
               view.ResizeSubviewsWithOldSize(r.size);
             }))
      .Rects("NSView::ResizeWithOldSuperviewSize", Expect::AnswersDefault,
             inView([](NSView& view, const NSRect& r) {
               // The mask says which parts of the view may stretch. It is set first, because a
               // view whose mask allows nothing would ignore the change in its superview's size.
               view.SetAutoresizingMask(18);
               view.ResizeWithOldSuperviewSize(r.size);
             }))
      .Rects("NSView::DisplayIfNeededInRect", Expect::AnswersDefault,
             inView([](NSView& view, const NSRect& r) {
               // The view is marked as needing display first; otherwise the call would find
               // nothing to do and never look at the rectangle.
               view.SetNeedsDisplay(true);
               view.DisplayIfNeededInRect(r);
             }))
      .Rects("NSView::DisplayIfNeededInRectIgnoringOpacity", Expect::AnswersDefault,
             inView([](NSView& view, const NSRect& r) {
               view.SetNeedsDisplay(true);
               view.DisplayIfNeededInRectIgnoringOpacity(r);
             }))
      .Rects("NSView::DisplayRect", Expect::AnswersDefault,
             inView([](NSView& view, const NSRect& r) { view.DisplayRect(r); }))
      .Rects("NSView::DisplayRectIgnoringOpacity", Expect::AnswersDefault,
             inView([](NSView& view, const NSRect& r) { view.DisplayRectIgnoringOpacity(r); }))
      .Rects("NSView::DisplayRectIgnoringOpacityInContext", Expect::AnswersDefault,
             inView([&](NSView& view, const NSRect& r) {
               view.DisplayRectIgnoringOpacityInContext(r, IdOf(window->GraphicsContext()));
             }))
      .Rects("NSView::NeedsDisplayInRect", Expect::AnswersDefault,
             inView([](NSView& view, const NSRect& r) { view.NeedsDisplayInRect(r); }))
      .Rects("NSView::DrawRect", Expect::AnswersDefault, inView([](NSView& view, const NSRect& r) { view.DrawRect(r); }))
      .Rects("NSView::BitmapImageRepForCachingDisplayInRect", Expect::AnswersDefault,
             inView([](NSView& view, const NSRect& r) { view.BitmapImageRepForCachingDisplayInRect(r); }))
      .Rects("NSView::CacheDisplayInRectToBitmapImageRep", Expect::AnswersDefault,
             inView([](NSView& view, const NSRect& r) {
               // The bitmap is made for an ordinary 5 × 5, so the odd rectangle is met only when
               // the display is written into it. Making a bitmap for an odd rectangle is the row
               // before.
               auto bitmap = view.BitmapImageRepForCachingDisplayInRect({{0, 0}, {5, 5}});
               if (IsValid(bitmap)) view.CacheDisplayInRectToBitmapImageRep(r, bitmap);
             }))
      .Rects("NSView::setKeyboardFocusRingNeedsDisplayInRect", Expect::AnswersDefault,
             inView([](NSView& view, const NSRect& r) { view.setKeyboardFocusRingNeedsDisplayInRect(r); }))
      .Rects("NSView::AddToolTipRectOwnerUserData", Expect::AnswersDefault,
             inView([](NSView& view, const NSRect& r) {
               // The tag answered for the odd rectangle goes straight back for removal, so the
               // tool tip's owner, the view itself, is not referred to after the view has gone.
               view.RemoveToolTip(view.AddToolTipRectOwnerUserData(r, view.Id(), nullptr));
             }))
      .Rects("NSView::AddTrackingRect", Expect::AnswersDefault,
             inView([](NSView& view, const NSRect& r) {
               view.RemoveTrackingRect(view.AddTrackingRect(r, view.Id(), nullptr, false));
             }))
      .Texts("NSView::SetTooltip", Expect::AnswersDefault,
             [&](const std::string& t) {
               shown([&](NSView& view) {
                 view.SetTooltip(fw::New<NSString>(t));
                 EXPECT_TRUE(Holds(Send<id>(view.Id(), "toolTip"), t));
               });
             })
      .Texts("NSView::RegisterForDraggedTypes", Expect::AnswersDefault,
             [&](const std::string& t) {
               shown([&](NSView& view) {
                 view.RegisterForDraggedTypes(fw::New<NSArray>(std::vector<std::string>{t, "LWSweepType"}));
                 auto registered = view.RegisteredDraggedTypes();
                 ASSERT_TRUE(IsValid(registered));
                 // The display takes a type name of at most 65,535 bytes. The megabyte one is left
                 // out of the list, so one type remains; any other odd text is registered beside
                 // the ordinary one, which makes two.
                 EXPECT_EQ(t.size() > 65535 ? 1u : 2u, registered->Count());
                 view.UnregisterDraggedTypes();
               });
             })
      // A list none of whose types the display can take registers nothing;
      // the types registered before stay.
      .Row("NSView::RegisterForDraggedTypes(only a type of 1 MB)", Expect::AnswersDefault,
           [&] {
             shown([&](NSView& view) {
               // An ordinary type is registered first, so there is something to lose. The list
               // after it holds nothing the display can take, and the answer must still be the
               // type from before.
               view.RegisterForDraggedTypes(fw::New<NSArray>(std::vector<std::string>{"LWSweepType"}));
               view.RegisterForDraggedTypes(fw::New<NSArray>(std::vector<std::string>{std::string(1 << 20, 'a')}));
               EXPECT_EQ(view.RegisteredDraggedTypes()->StringValues(), std::vector<std::string>{"LWSweepType"});
               view.UnregisterDraggedTypes();
             });
           })
      .Rects("NSView::ScrollPoint", Expect::AnswersDefault,
             inView([](NSView& view, const NSRect& r) { view.ScrollPoint(r.origin); }))
      .Rects("NSView::ScrollRectToVisible", Expect::AnswersDefault,
             inView([](NSView& view, const NSRect& r) { view.ScrollRectToVisible(r); }))
      .Rects("NSView::ScrollRectBy rect", Expect::AnswersDefault,
             inView([](NSView& view, const NSRect& r) { view.ScrollRectBy(r, {1, 1}); }))
      .Rects("NSView::ScrollRectBy offset", Expect::AnswersDefault,
             inView([](NSView& view, const NSRect& r) { view.ScrollRectBy({{0, 0}, {10, 10}}, r.origin); }))
      .Rects("NSView::TranslateRectsNeedingDisplayInRectBy rect", Expect::AnswersDefault,
             inView([](NSView& view, const NSRect& r) { view.TranslateRectsNeedingDisplayInRectBy(r, {1, 1}); }))
      .Rects("NSView::TranslateRectsNeedingDisplayInRectBy offset", Expect::AnswersDefault,
             inView([](NSView& view, const NSRect& r) {
               view.TranslateRectsNeedingDisplayInRectBy({{0, 0}, {10, 10}}, r.size);
             }))
      .Rects("NSView::AdjustScroll", Expect::AnswersDefault,
             inView([](NSView& view, const NSRect& r) { view.AdjustScroll(r); }))
      .Rects("NSView::DrawPageBorderWithSize", Expect::AnswersDefault,
             inView([](NSView& view, const NSRect& r) { view.DrawPageBorderWithSize(r.size); }))
      .Rects("NSView::DrawSheetBorderWithSize", Expect::AnswersDefault,
             inView([](NSView& view, const NSRect& r) { view.DrawSheetBorderWithSize(r.size); }))
      .Rects("NSView::LocationOfPrintRect", Expect::AnswersDefault,
             inView([](NSView& view, const NSRect& r) { view.LocationOfPrintRect(r); }))
      .Numbers("NSView::AdjustPageHeightNewTopBottomLimit", Expect::AnswersDefault,
               turned([](NSView& view, double value) {
                 // The adjusted limit comes back through the pointer, so it has to be a double
                 // that lives through the call. The odd number is given twice, as the first and as
                 // the last of the four limits.
                 double adjusted = 0;
                 view.AdjustPageHeightNewTopBottomLimit(value, 0, 10, value, &adjusted);
               }))
      .Numbers("NSView::AdjustPageWidthNewLeftRightLimit", Expect::AnswersDefault,
               turned([](NSView& view, double value) {
                 double adjusted = 0;
                 view.AdjustPageWidthNewLeftRightLimit(value, 0, 10, value, &adjusted);
               }))
      .Rects("NSView::DataWithEPSInsideRect", Expect::AnswersDefault,
             inView([](NSView& view, const NSRect& r) { view.DataWithEPSInsideRect(r); }))
      .Rects("NSView::DataWithPDFInsideRect", Expect::AnswersDefault,
             inView([](NSView& view, const NSRect& r) { view.DataWithPDFInsideRect(r); }))
      .Rects("NSView::WriteEPSInsideRectToPasteboard", Expect::AnswersDefault,
             inView([&](NSView& view, const NSRect& r) { view.WriteEPSInsideRectToPasteboard(r, pasteboard); }))
      .Rects("NSView::WritePDFInsideRectToPasteboard", Expect::AnswersDefault,
             inView([&](NSView& view, const NSRect& r) { view.WritePDFInsideRectToPasteboard(r, pasteboard); }))
      // A rectangle far past the view is a page of its size; past the sides
      // a page can have there is no document, and nothing is written.
      .Row("NSView::DataWithPDF/EPSInsideRect(far past the view, past a page)", Expect::AnswersDefault,
           [&] {
             shown([&](NSView& view) {
               using Document = fw::Ref<NSData> (NSView::*)(const NSRect&) const;
               using Case = std::pair<Document, std::string>;
               // Both kinds of document are made from the same rectangle, and each states the size
               // of its page in its own way. A pointer to the member lets the loop below treat
               // them alike.
               const Case cases[] = {{&NSView::DataWithPDFInsideRect, "/MediaBox [ 0 0 5000 5000 ]"},
                                     {&NSView::DataWithEPSInsideRect, "%%BoundingBox: 0 0 5000 5000"}};
               for (const auto& [document, box] : cases) {
                 // The rectangle reaches from -2000 to 3000 each way, so the page is 5000 on a
                 // side while the view is 50. The picture within is only 50 wide: the page has its
                 // full size without the pixels of an area that holds nothing.
                 const std::string page = (view.*document)({{-2000, -2000}, {5000, 5000}})->StringValue();
                 EXPECT_NE(page.find(box), std::string::npos);
                 EXPECT_NE(page.find("/Width 50"), std::string::npos);
                 // A side of a thousand million is beyond what a page can have, and then there is
                 // no document at all, rather than one of a smaller size.
                 EXPECT_FALSE(IsValid((view.*document)({{0, 0}, {1e9, 1e9}})));
               }
             });
           })
      .Row("NSView::WritePDF/EPSInsideRectToPasteboard(far past the view, past a page)", Expect::AnswersDefault,
           [&] {
             shown([&](NSView& view) {
               const std::string pdfType = NSPasteboard::NSPasteboardTypePDF();
               // A good page goes onto the pasteboard first. The two that cannot be made come
               // after it, so the row shows that they leave alone what is there: still only the
               // type for PDF, still the first page.
               view.WritePDFInsideRectToPasteboard({{-2000, -2000}, {5000, 5000}}, pasteboard);
               view.WritePDFInsideRectToPasteboard({{0, 0}, {1e9, 1e9}}, pasteboard);
               view.WriteEPSInsideRectToPasteboard({{0, 0}, {1e9, 1e9}}, pasteboard);
               EXPECT_EQ(pasteboard->Types(), std::vector<std::string>{pdfType});
               EXPECT_NE(pasteboard->DataForType(pdfType)->StringValue().find("/MediaBox [ 0 0 5000 5000 ]"),
                         std::string::npos);
             });
           })
      // GNUstep counts a bitmap's bytes in 32 bits.
      .Row("NSView::BitmapImageRepForCachingDisplayInRect(past 2^31 bytes)", Expect::AnswersDefault,
           [&] {
             // At four bytes a pixel, 23,171 × 23,171 comes to 2,147,580,964 bytes, just over 2^31
             // = 2,147,483,648, while each side is still one that a bitmap may have. The case
             // therefore tests the count of bytes and not the limit on the sides.
             shown([&](NSView& view) {
               EXPECT_FALSE(IsValid(view.BitmapImageRepForCachingDisplayInRect({{0, 0}, {1e9, 1e9}})));
               EXPECT_FALSE(IsValid(view.BitmapImageRepForCachingDisplayInRect({{0, 0}, {23171, 23171}})));
               // An ordinary rectangle, to show that the refusals have not spread to it: 50 wide
               // as asked.
               EXPECT_EQ(view.BitmapImageRepForCachingDisplayInRect({{0, 0}, {50, 20}})->PixelsWide(), 50);
             });
           })
      // GNUstep makes no bitmap past cairo's 32,767 pixels a side, but read
      // the window's pixels for it first (640 MB at 8,388,608 × 20).
      .Row("NSView::BitmapImageRepForCachingDisplayInRect(past 32,767 pixels a side)", Expect::AnswersDefault,
           [&] {
             shown([&](NSView& view) {
               for (const NSSize size : {NSSize{8388608, 20}, NSSize{32768, 20}, NSSize{20, 32768}})
                 EXPECT_FALSE(IsValid(view.BitmapImageRepForCachingDisplayInRect({{0, 0}, size})));
               // The widest that is still made, one pixel less than the refused 32,768, and with
               // both sides kept as asked.
               const auto widest = view.BitmapImageRepForCachingDisplayInRect({{0, 0}, {32767, 20}});
               ASSERT_TRUE(IsValid(widest));
               EXPECT_EQ(widest->PixelsWide(), 32767);
               EXPECT_EQ(widest->PixelsHigh(), 20);
             });
           })
      .Texts("NSWindowController::SetWindowFrameAutosaveName", Expect::AnswersDefault,
             [&](const std::string& t) {
               auto other =
                   fw::New<NSWindow>(NSRect{{0, 0}, {20, 20}}, 15u, NSWindow::NSBackingStoreType::Buffered, true);
               NSWindowController controller(other);
               controller.SetWindowFrameAutosaveName(fw::New<NSString>(t));
               // The name is read back through the controller and must be the whole text. The
               // window is made for this row, so the odd name is not tied to the shared one.
               EXPECT_TRUE(Holds(IdOf(controller.WindowFrameAutosaveName()), t));
               other->Close();
             })
      .Texts("NSWindowController::WindowTitleForDocumentDisplayName", Expect::AnswersDefault,
             [&](const std::string& t) {
               NSWindowController controller(window);
               auto title = controller.WindowTitleForDocumentDisplayName(fw::New<NSString>(t));
               // Without a document the title is the display name as it was given, so nothing may
               // be cut from it or added.
               EXPECT_TRUE(Holds(IdOf(title), t));
             });
  table.Run();
  // The application lists its windows once more after all that has been opened and closed, so a
  // window that had gone but was still listed would show here.
  NSApplication::App()->OrderedWindows();
  pasteboard->ReleaseGlobally();
  window->Close();
}

TEST_F(AppKitSweepTest, OddValuesOfApplicationPasteboardsPrintersAndScreens) {
  auto app = NSApplication::App();
  auto window = fw::New<NSWindow>(NSRect{{0, 0}, {100, 50}}, 15u, NSWindow::NSBackingStoreType::Buffered, true);
  auto pasteboard = NSPasteboard::GetPasteboard();
  auto item = fw::New<NSPasteboardItem>();
  auto screen = NSScreen::MainScreen();
  auto bundle = NSBundle::MainBundle();
  NSDockTile tile;
  NSTableColumn column("LWSweepColumn");
  // The stand-in printer: the printer tables are asked of it.
  auto printer = WrapBorrowed<NSPrinter>(Send<id>(NSClassFromString("NSPrinter"), "printerWithType:", "Unknown"));
  // An array that is appended to itself. It has to be an NSMutableArray of the wrapper's own, as
  // it is used by the rows for the pasteboard and for its items, and emptied at the end of the
  // test.
  auto endless = NSMutableArray::CreateWithObject(fw::New<NSString>("x"));
  endless->Append(fw::Ref<NSObject>(endless));
  Sweep::Table table;
  table
      .Texts("NSApplication::AddWindowsItem", Expect::AnswersDefault,
             [&](const std::string& t) {
               // Added, renamed and removed in the one row, so the Windows menu does not gather
               // entries with odd titles.
               app->AddWindowsItem(window, t, false);
               app->ChangeWindowsItem(window, t, false);
               app->RemoveWindowsItem(window);
             })
      .Texts("NSApplication::ChangeWindowsItem", Expect::AnswersDefault,
             [&](const std::string& t) {
               // The change comes without an adding before it, as the row above has removed the
               // window. Whether an entry arises from it or not, it is removed again.
               app->ChangeWindowsItem(window, t, false);
               app->RemoveWindowsItem(window);
             })
      .Texts("NSApplication::ValidRequestorForType send", Expect::AnswersDefault,
             [&](const std::string& t) { app->ValidRequestorForType(t, ""); })
      .Texts("NSApplication::ValidRequestorForType return", Expect::AnswersDefault,
             [&](const std::string& t) { app->ValidRequestorForType("", t); })
      .Texts("NSPasteboard::GetPasteboard(name)", Expect::AnswersDefault,
             [](const std::string& t) {
               auto named = NSPasteboard::GetPasteboard(t);
               if (!IsValid(named)) return;
               // A name that is not empty must be the pasteboard's own name. For the empty text
               // the kit may choose one, so it is not compared. The pasteboard is let go of
               // afterwards, as it would stay on the server.
               EXPECT_TRUE(t.empty() || Holds(Send<id>(named->Id(), "name"), t));
               named->ReleaseGlobally();
             })
      .Texts("NSPasteboard::GetPasteboard(data, type) data", Expect::AnswersDefault,
             [](const std::string& t) {
               if (auto filtered = NSPasteboard::GetPasteboard(t, "NSStringPboardType")) filtered->ReleaseGlobally();
             })
      .Texts("NSPasteboard::GetPasteboard(data, type) type", Expect::AnswersDefault,
             [](const std::string& t) {
               if (auto filtered = NSPasteboard::GetPasteboard("Sweep", t)) filtered->ReleaseGlobally();
             })
      .Texts("NSPasteboard::TypesFilterable", Expect::AnswersDefault,
             [&](const std::string& t) { pasteboard->TypesFilterable(t); })
      .Texts("NSPasteboard::AvailableType", Expect::AnswersDefault,
             [&](const std::string& t) { EXPECT_EQ("", pasteboard->AvailableType({t})); })
      .Texts("NSPasteboard::CanReadItem", Expect::AnswersDefault,
             [&](const std::string& t) { EXPECT_FALSE(pasteboard->CanReadItem({t})); })
      .Texts("NSPasteboard::DataForType", Expect::AnswersDefault,
             [&](const std::string& t) { EXPECT_FALSE(IsValid(pasteboard->DataForType(t))); })
      .Texts("NSPasteboard::SetData data", Expect::AnswersDefault,
             [&](const std::string& t) {
               // The pasteboard is emptied first, so that what is read is what this row wrote. The
               // length is that of the whole text: data is bytes and keeps a NUL and broken UTF-8
               // alike.
               pasteboard->ClearContents();
               EXPECT_TRUE(pasteboard->SetData(t, "LWSweepBytes"));
               auto data = pasteboard->DataForType("LWSweepBytes");
               ASSERT_TRUE(IsValid(data));
               EXPECT_EQ(t.size(), data->Length());
             })
      .Texts("NSPasteboard::SetData type", Expect::AnswersDefault,
             [&](const std::string& t) {
               pasteboard->ClearContents();
               // The kit may turn an odd type away, but once it says that the data was set, it
               // must be found under that same type.
               if (pasteboard->SetData("Sweep", t)) {
                 EXPECT_TRUE(IsValid(pasteboard->DataForType(t)));
               }
             })
      .Texts("NSPasteboard::StringData", Expect::AnswersDefault,
             [&](const std::string& t) { EXPECT_EQ("", pasteboard->StringData(t)); })
      .Texts("NSPasteboard::SetStringData text", Expect::AnswersDefault,
             [&](const std::string& t) {
               pasteboard->ClearContents();
               EXPECT_TRUE(pasteboard->SetStringData(t, "NSStringPboardType"));
               // The text is asked for natively under the type it was set for, and it must be
               // whole. The wrapper's own reading is left out, so that a mistake made both ways
               // could not cancel itself.
               EXPECT_TRUE(Holds(Send<id>(pasteboard->Id(), "stringForType:", "NSStringPboardType"), t));
             })
      .Texts("NSPasteboard::SetStringData type", Expect::AnswersDefault,
             [&](const std::string& t) {
               pasteboard->ClearContents();
               pasteboard->SetStringData("Sweep", t);
             })
      .Texts("NSPasteboard::PropertyList", Expect::AnswersDefault,
             [&](const std::string& t) {
               pasteboard->ClearContents();
               // The pasteboard has just been emptied, so there is no list under any type, odd or
               // not.
               EXPECT_EQ(nullptr, pasteboard->PropertyList(t));
             })
      .Texts("NSPasteboard::SetPropertyList", Expect::AnswersDefault,
             [&](const std::string& t) {
               pasteboard->ClearContents();
               auto value = fw::New<NSString>("Sweep");
               pasteboard->SetPropertyList(value->Id(), t);
             })
      // The pasteboard serializes a property list: one that holds itself
      // GNUstep took until the stack overflowed. A date before year 1 it
      // writes and reads back; an item hands its list out as XML too, where
      // such a date took GNUstep until the end of time.
      .Row("NSPasteboard::SetPropertyList(an array holding itself)", Expect::Raises,
           [&] {
             pasteboard->ClearContents();
             // The array reaches itself through its only extra member, so the serializer would not
             // come to an end. It has to be stopped before the pasteboard is handed the array, and
             // the raise shows that it is.
             pasteboard->SetPropertyList(endless->Id(), "LorewrightSweepList");
           })
      .Each<fw::Ref<NSObject>>("NSPasteboardItem::SetPropertyListForType", Expect::Raises,
                               {{"an array holding itself", endless},
                                {"a date before year 1", NSDate::DateSinceReference(-1e12)}},
                               [&](const fw::Ref<NSObject>& list) {
                                 // The item is new for each list, so a refused one cannot have
                                 // left a type behind. The early date is refused here, though the
                                 // pasteboard below takes the same one.
                                 fw::New<NSPasteboardItem>()->SetPropertyListForType("LorewrightSweepList", list);
                               })
      .Each<fw::Ref<NSObject>>(
          "NSPasteboard::SetPropertyList", Expect::AnswersDefault,
          {{"an array of texts", NSArray::CreateFromArrayOfStrings({"a", "b"})},
           {"a date before year 1", NSDate::DateSinceReference(-1e12)}},
          [&](const fw::Ref<NSObject>& list) {
            pasteboard->ClearContents();
            // The list has to be taken and come back equal. The date lies 10^12 seconds before the
            // reference date, some 31,700 years, which is far before year 1.
            EXPECT_TRUE(pasteboard->SetPropertyList(list->Id(), "LorewrightSweepList"));
            EXPECT_TRUE(Send<bool>(list->Id(), "isEqual:", pasteboard->PropertyList("LorewrightSweepList")));
          })
      .Texts("NSPasteboardItem::DataForType", Expect::AnswersDefault,
             [&](const std::string& t) { EXPECT_FALSE(IsValid(item->DataForType(t))); })
      .Texts("NSPasteboardItem::SetDataForType", Expect::AnswersDefault,
             [&](const std::string& t) { item->SetDataForType(t, fw::New<NSData>(std::string_view("Sweep"))); })
      .Texts("NSPasteboardItem::StringForType", Expect::AnswersDefault,
             [&](const std::string& t) { item->StringForType(t); })
      .Texts("NSPasteboardItem::SetStringForType type", Expect::AnswersDefault,
             [&](const std::string& t) { item->SetStringForType(t, "Sweep"); })
      .Texts("NSPasteboardItem::SetStringForType text", Expect::AnswersDefault,
             [&](const std::string& t) {
               auto other = fw::New<NSPasteboardItem>();
               // If the item takes the text, it must hold it whole, and if it does not, there is
               // nothing to compare. A new item is used so that the text read is the one just set.
               if (other->SetStringForType("public.utf8-plain-text", t)) {
                 EXPECT_TRUE(Holds(Send<id>(other->Id(), "stringForType:", "public.utf8-plain-text"), t));
               }
             })
      .Texts("NSPasteboardItem::PropertyList", Expect::AnswersDefault,
             [&](const std::string& t) { item->PropertyList(t); })
      .Texts("NSPasteboardItem::PropertyListForType", Expect::AnswersDefault,
             [&](const std::string& t) { item->PropertyListForType(t); })
      .Texts("NSPasteboardItem::SetPropertyListForType", Expect::AnswersDefault,
             [&](const std::string& t) { item->SetPropertyListForType(t, fw::New<NSString>("Sweep")); })
      .Texts("NSPrinter::CreateWithName", Expect::AnswersDefault,
             [](const std::string& t) { EXPECT_EQ(nullptr, NSPrinter::CreateWithName(t)); })
      .Texts("NSPrinter::Get", Expect::AnswersDefault,
             [](const std::string& t) { EXPECT_EQ(nullptr, NSPrinter::Get(t)); })
      .Texts("NSPrinter::CreateWithType", Expect::AnswersDefault,
             [](const std::string& t) { NSPrinter::CreateWithType(t); })
      .Texts("NSPrinter::PageSize", Expect::AnswersDefault, [&](const std::string& t) { printer->PageSize(t); })
      .Texts("NSPrinter tables key", Expect::AnswersDefault,
             [&](const std::string& t) {
               // The odd text is the key here, asked of an ordinary table through each of the
               // reading members, as every one of them makes its own call. Only for the last
               // question is the answer known: no such key.
               printer->BooleanValue(t, "PPD");
               printer->IntegerValue(t, "PPD");
               printer->SingleValue(t, "PPD");
               printer->StringValue(t, "PPD");
               printer->StringListValue(t, "PPD");
               printer->NSRectValue(t, "PPD");
               printer->NSSizeValue(t, "PPD");
               EXPECT_FALSE(printer->IsKeyInTable(t, "PPD"));
             })
      .Texts("NSPrinter tables table", Expect::AnswersDefault,
             [&](const std::string& t) {
               printer->BooleanValue("DefaultPageSize", t);
               printer->IntegerValue("DefaultPageSize", t);
               printer->SingleValue("DefaultPageSize", t);
               printer->StringValue("DefaultPageSize", t);
               printer->StringListValue("DefaultPageSize", t);
               printer->NSRectValue("DefaultPageSize", t);
               printer->NSSizeValue("DefaultPageSize", t);
               printer->IsKeyInTable("DefaultPageSize", t);
               // The odd text serves as the table's name in the calls above and as that of a
               // status here, which is a question of its own and needs no key.
               printer->Status(t);
             })
      .Rects("NSScreen::ConvertRectToBacking", Expect::AnswersDefault,
             [&](const NSRect& r) { screen->ConvertRectToBacking(r); })
      .Rects("NSScreen::ConvertRectFromBacking", Expect::AnswersDefault,
             [&](const NSRect& r) { screen->ConvertRectFromBacking(r); })
      .Rects("NSScreen::BackingAlignedRect", Expect::AnswersDefault,
             [&](const NSRect& r) { screen->BackingAlignedRect(r, 0); })
      .Texts("NSRunningApplication::RunningApplication(bundle identifier)", Expect::AnswersDefault,
             [](const std::string& t) { EXPECT_EQ(nullptr, NSRunningApplication::RunningApplication(t)); })
      .Texts("NSBundle::LoadFromIdentifier", Expect::AnswersDefault,
             [](const std::string& t) { EXPECT_EQ(nullptr, NSBundle::LoadFromIdentifier(t)); })
      .Texts("NSBundle::ObjectForInfoDictionaryKey", Expect::AnswersDefault,
             [&](const std::string& t) { EXPECT_EQ(nullptr, bundle->ObjectForInfoDictionaryKey(t)); })
      // Without a translation the key answers.
      .Texts("NSBundle::LocalizedString key", Expect::AnswersDefault,
             [&](const std::string& t) {
               // The key comes back as text, so it can only be compared in its repaired form, with
               // the broken bytes replaced as the conversion replaces them.
               EXPECT_EQ(fw::ToValidUTF8(t), bundle->LocalizedString(t, "", ""));
             })
      .Texts("NSBundle::LocalizedString value", Expect::AnswersDefault,
             [&](const std::string& t) { bundle->LocalizedString("LWSweepKey", t, ""); })
      .Texts("NSBundle::ContextHelp", Expect::AnswersDefault,
             [&](const std::string& t) { EXPECT_EQ(nullptr, bundle->ContextHelp(t)); })
      // GNUstep searched each folder for a megabyte's name, with each image
      // extension, for minutes.
      .Texts("NSBundle::PathForImageResource", Expect::AnswersDefault,
             [&](const std::string& t) {
               // Three members that end in the same search but answer it differently: an empty
               // path, no address, no file.
               EXPECT_EQ("", bundle->PathForImageResource(t));
               EXPECT_EQ(nullptr, bundle->URLForImageResource(t));
               EXPECT_EQ(nullptr, bundle->FileForImageResource(t));
             })
      .Texts("NSBundle::PreferredLocalizations", Expect::AnswersDefault,
             [](const std::string& t) {
               // The odd name stands among the localizations there are, then among those
               // preferred, then in both places, in which case the two lists match each other.
               NSBundle::PreferredLocalizations({t});
               NSBundle::PreferredLocalizations({"English"}, {t});
               NSBundle::PreferredLocalizations({t}, {t});
             })
      .Texts("NSDockTile::SetBadgeLabel", Expect::AnswersDefault,
             [&](const std::string& t) {
               tile.SetBadgeLabel(t);
               EXPECT_TRUE(Holds(Send<id>(tile.Id(), "badgeLabel"), t));
               // The label is read as a number once more, which must cope with any text that can
               // be a label, and the tile is then drawn with it.
               tile.BadgeValue();
               tile.Display();
             })
      .Texts("NSTableColumn(identifier)", Expect::AnswersDefault,
             [](const std::string& t) {
               NSTableColumn made(t);
               EXPECT_TRUE(Holds(Send<id>(made.Id(), "identifier"), t));
             })
      .Texts("NSTableColumn::SetTitle", Expect::AnswersDefault,
             [&](const std::string& t) {
               column.SetTitle(t);
               EXPECT_TRUE(Holds(Send<id>(Send<id>(column.Id(), "headerCell"), "stringValue"), t));
             })
      .Numbers("NSTableColumn::SetWidth", Expect::AnswersDefault, [&](const double& width) { column.SetWidth(width); });
  table.Run();
  pasteboard->ReleaseGlobally();
  window->Close();
  endless->RemoveAll(); // the cycle goes, and the array with it
}

TEST_F(AppKitSweepTest, OddValuesOfMenusAndToolbars) {
  auto menu = fw::New<NSMenu>("Sweep");
  menu->Append("First", "", "");
  // One item to begin with. The rows that add another count up to two and back, so a number other
  // than 1 here would make them all fail together.
  ASSERT_EQ(1, menu->Count());
  auto window = fw::New<NSWindow>(NSRect{{0, 0}, {300, 200}}, 15u, NSWindow::NSBackingStoreType::Buffered, true);
  window->OrderFront();
  auto toolbar = fw::New<CocoaToolbar::NSToolbar>("LWSweepOddToolbar", nullptr);
  auto item = fw::New<CocoaToolbar::NSToolbarItem>("LWSweepOddItem");
  auto image = fw::New<NSImage>(fw::New<fw::Picture>(4, 4));
  // An item added with the odd value is in the menu, and goes again. The
  // menu is never laid out: under the sanitizers GNUstep lays a megabyte of
  // text out for minutes, its glyph arrays growing a little at a time.
  auto added = [&](const fw::Ref<NSMenuItem>& appended) {
    // The item is looked for in the menu by the count alone, then removed by its own reference, so
    // the menu is back at one item for the next odd text.
    ASSERT_TRUE(IsValid(appended));
    EXPECT_EQ(2, menu->Count());
    menu->Remove(appended);
    EXPECT_EQ(1, menu->Count());
  };
  // A toolbar of the identifiers shows in the window and goes again.
  auto shown = [&](const fw::Ref<CocoaToolbar::NSToolbar>& bar) {
    // The configuration is applied before the window gets the toolbar, and the toolbar is taken
    // off at the end, so the next one does not meet the last in the window.
    bar->ApplyConfiguration();
    window->SetWindowToolbar(bar);
    window->Display();
    window->SetWindowToolbar(nullptr);
  };
  Sweep::Table table;
  table
      .Texts("NSMenu(title)", Expect::AnswersDefault,
             [](const std::string& t) {
               NSMenu made(t);
               EXPECT_TRUE(Holds(Send<id>(made.Id(), "title"), t));
             })
      .Texts("NSMenu::SetTitle", Expect::AnswersDefault,
             [&](const std::string& t) {
               menu->SetTitle(t);
               EXPECT_TRUE(Holds(Send<id>(menu->Id(), "title"), t));
               // The title is set back to an ordinary one, as the menu goes on being used by the
               // rows below.
               menu->SetTitle("Sweep");
             })
      .Texts("NSMenu::Append title", Expect::AnswersDefault,
             [&](const std::string& t) {
               auto appended = menu->Append(t, "", "");
               // The title is read while the item is in the menu, and only then is the item
               // removed by the helper.
               EXPECT_TRUE(Holds(Send<id>(IdOf(appended), "title"), t));
               added(appended);
             })
      .Texts("NSMenu::Append key equivalent", Expect::AnswersDefault,
             [&](const std::string& t) { added(menu->Append("Keyed", "", t)); })
      .Texts("NSMenu::Insert title", Expect::AnswersDefault,
             [&](const std::string& t) { added(menu->Insert(t, 0, "", "")); })
      .Texts("NSMenu::Insert key equivalent", Expect::AnswersDefault,
             [&](const std::string& t) { added(menu->Insert("Keyed", 1, "", t)); })
      .Each<std::string>("NSMenu::ItemWithTitle", Expect::AnswersDefault, OddNames("First"),
                         [&](const std::string& t) { EXPECT_EQ(nullptr, menu->ItemWithTitle(t)); })
      .Each<std::string>("NSMenu::IndexOfItemWithTitle", Expect::AnswersDefault, OddNames("First"),
                         [&](const std::string& t) { EXPECT_EQ(-1, menu->IndexOfItemWithTitle(t)); })
      .Numbers("NSMenu::SetMinimumWidth", Expect::AnswersDefault,
               [](const double& width) {
                 NSMenu sized("Sized");
                 sized.Append("Item", "", "");
                 sized.SetMinimumWidth(width);
                 // Asking for the size makes the menu be laid out, and only then does the least
                 // width count. The menu holds one short item, so the layout takes no time.
                 sized.Size();
               })
      .Texts("NSMenuItem(title, action, key equivalent) title", Expect::AnswersDefault,
             [&](const std::string& t) {
               auto made = fw::New<NSMenuItem>(t, "", "");
               EXPECT_TRUE(Holds(Send<id>(made->Id(), "title"), t));
               // The constructor is what is on trial, but the item must also work in a menu, so it
               // is added and goes again through the helper.
               menu->Append(made);
               added(made);
             })
      .Texts("NSMenuItem(title, action, key equivalent) key equivalent", Expect::AnswersDefault,
             [&](const std::string& t) {
               auto made = fw::New<NSMenuItem>("Keyed", "", t);
               menu->Append(made);
               added(made);
             })
      .Texts("NSMenuItem(title, tag)", Expect::AnswersDefault,
             [&](const std::string& t) {
               auto made = fw::New<NSMenuItem>(t, 7);
               EXPECT_TRUE(Holds(Send<id>(made->Id(), "title"), t));
               menu->Append(made);
               added(made);
             })
      // An item in no menu: one in a menu has the menu lay the text out.
      .Texts("NSMenuItem::SetTitle", Expect::AnswersDefault,
             [](const std::string& t) {
               NSMenuItem item("Item", 0);
               item.SetTitle(t);
               EXPECT_TRUE(Holds(Send<id>(item.Id(), "title"), t));
             })
      .Texts("NSMenuItem::SetKeyEquivalent", Expect::AnswersDefault,
             [](const std::string& t) {
               NSMenuItem item("Item", 0);
               item.SetKeyEquivalent(t);
             })
      .Texts("NSMenuItem::SetToolTip", Expect::AnswersDefault,
             [](const std::string& t) {
               NSMenuItem item("Item", 0);
               item.SetToolTip(t);
               EXPECT_TRUE(Holds(Send<id>(item.Id(), "toolTip"), t));
             })
      .Texts("NSToolbar(identifier)", Expect::AnswersDefault,
             [&](const std::string& t) {
               auto made = fw::New<CocoaToolbar::NSToolbar>(t, nullptr);
               // A toolbar must have an identifier, so the empty text gives a wrapper without a
               // native toolbar. The row ends there, since the lines below would be sent to
               // nothing.
               if (t.empty()) {
                 EXPECT_FALSE(made->Id());
                 return;
               }
               EXPECT_TRUE(Holds(Send<id>(made->Id(), "identifier"), t));
               made->SetAllowedItems({"NSToolbarSpaceItem"});
               made->SetDefaultItems({"NSToolbarSpaceItem"});
               shown(made);
             })
      .Texts("NSToolbar::SetAllowedItems", Expect::AnswersDefault,
             [&](const std::string& t) {
               // The same odd name in all three lists, allowed, default and selectable, and then
               // the toolbar is shown, which is when the kit asks for an item of that name.
               toolbar->SetAllowedItems({t});
               toolbar->SetDefaultItems({t});
               toolbar->SetSelectableItems({t});
               shown(toolbar);
             })
      .Texts("NSToolbar::InsertItemWithItemIdentifierAtIndex", Expect::AnswersDefault,
             [&](const std::string& t) {
               toolbar->SetAllowedItems({t});
               // The name is allowed first, or the insertion at 0 would have nothing to do. The
               // index is ordinary, unlike in the earlier test of the same member.
               toolbar->InsertItemWithItemIdentifierAtIndex(t, 0);
               shown(toolbar);
             })
      .Texts("NSToolbar::SetSelectedItemIdentifier", Expect::AnswersDefault,
             [&](const std::string& t) {
               toolbar->SetSelectableItems({t});
               // An identifier has to be selectable before it can be selected, so the list is set
               // to the odd name first.
               toolbar->SetSelectedItemIdentifier(t);
             })
      .Texts("ToolbarExtensions::AddButton identifier", Expect::AnswersDefault,
             [&](const std::string& t) {
               // The button is added under the odd name, and only after that is the name allowed
               // and made a default. When the toolbar is shown, the item for it is already there
               // to be found.
               ToolbarExtensions::AddButton(toolbar, t, image, "Label", "", "Tip", false);
               toolbar->SetAllowedItems({t});
               toolbar->SetDefaultItems({t});
               shown(toolbar);
             })
      // The labels are not drawn (see the menu items above).
      .Texts("ToolbarExtensions::AddButton labels", Expect::AnswersDefault,
             [&](const std::string& t) {
               ToolbarExtensions::AddButton(toolbar, "LWSweepLabelled", image, t, t, t, false);
               // The item is fetched from the toolbar's own list by its identifier, which is an
               // ordinary one here, and the label is then read from the native item.
               auto labelled = toolbar->ToolbarItems()
                                   .Lookup("LWSweepLabelled", nullptr)
                                   .ObjectValue<CocoaToolbar::NSToolbarItem>();
               ASSERT_TRUE(IsValid(labelled));
               EXPECT_TRUE(Holds(Send<id>(labelled->Id(), "label"), t));
             })
      .Texts("NSToolbarItem(identifier)", Expect::AnswersDefault,
             [](const std::string& t) {
               CocoaToolbar::NSToolbarItem made(t);
               EXPECT_TRUE(Holds(Send<id>(made.Id(), "itemIdentifier"), t));
             })
      .Texts("NSToolbarButtonItem(identifier)", Expect::AnswersDefault,
             [](const std::string& t) { CocoaToolbar::NSToolbarButtonItem made(t, nullptr); })
      .Texts("NSToolbarItem::SetItemLabel", Expect::AnswersDefault,
             [&](const std::string& t) {
               item->SetItemLabel(t);
               EXPECT_TRUE(Holds(Send<id>(item->Id(), "label"), t));
             })
      .Texts("NSToolbarItem::SetPaletteLabel", Expect::AnswersDefault,
             [&](const std::string& t) {
               item->SetPaletteLabel(t);
               EXPECT_TRUE(Holds(Send<id>(item->Id(), "paletteLabel"), t));
             })
      .Texts("NSToolbarItem::SetToolTip", Expect::AnswersDefault,
             [&](const std::string& t) {
               item->SetToolTip(t);
               EXPECT_TRUE(Holds(Send<id>(item->Id(), "toolTip"), t));
             })
      .Rects("NSToolbarItem::SetMaxSize", Expect::AnswersDefault,
             [&](const NSRect& r) {
               auto sized = fw::New<CocoaToolbar::NSToolbarButtonItem>("LWSweepSized", nullptr);
               sized->SetView(Send<id>(Send<id>(NSClassFromString("NSView"), "alloc"), "initWithFrame:",
                                       NSRect{{0, 0}, {20, 20}}));
               // The view was allocated in the line above and the item keeps it now, so the
               // allocation's own hold is given back. It has to come after SetView, as the view
               // would be gone before it was taken.
               Send<void>(sized->View(), "release");
               sized->SetMaxSize(r.size);
               // Largest and least size are both odd, and the same, so the toolbar has no room
               // between them when it lays the item out.
               sized->SetMinSize(r.size);
               toolbar->AddItem(sized);
               toolbar->SetAllowedItems({"LWSweepSized"});
               toolbar->SetDefaultItems({"LWSweepSized"});
               shown(toolbar);
             });
  table.Run();
  // The items added by the rows were all removed again, so only the first is left.
  EXPECT_EQ(1, menu->Count());
  window->Close();
}

// Two graphs that hold themselves and two 100,000 deep, which the send
// layer must refuse, and flat, 3-deep and 511-deep ones, which it must hand
// on (in a collection, a 512th level); those holding themselves are emptied
// when the test ends.
class GraphsOfEachDepth {
public:
  // The pairs are built from the members that make and remember the graphs, so those have to be
  // ready first. Members are made in the order they are declared and not in the order written
  // here, which is why odd and ordinary stand at the end of the class.
  GraphsOfEachDepth()
      : odd{{"two holding themselves", Endless(), Endless()},
            {"two 100,000 deep", mNatives.Arrays(100000), mNatives.Arrays(100000)}},
        ordinary{{"flat", mNatives.Arrays(1), mNatives.Arrays(1)},
                 {"3 deep", mNatives.Arrays(3), mNatives.Arrays(3)},
                 {"511 deep", mNatives.Arrays(511), mNatives.Arrays(511)}} {}
  // A copy would hold the same ids and empty the same arrays a second time when it went, perhaps
  // after they had been freed.
  GraphsOfEachDepth(const GraphsOfEachDepth&) = delete;
  GraphsOfEachDepth& operator=(const GraphsOfEachDepth&) = delete;
  // The body of a destructor runs before the members go, so the arrays are still alive while they
  // are emptied. Without this each would hold itself for good.
  ~GraphsOfEachDepth() {
    for (id cycle : mCycles) Send<void>(cycle, "removeAllObjects");
  }

private:
  // Makes an array that is its own member and notes it for the destructor. It answers the id by
  // value, so the list may grow afterwards.
  id Endless() {
    id array = mNatives.Arrays(1);
    Send<void>(array, "addObject:", array);
    return mCycles.emplace_back(array);
  }

  NestedCollections mNatives;
  std::vector<id> mCycles;

public:
  // Kept as the last members, since their initialisers call on the two declared above.
  const std::vector<Sweep::GraphPair> odd, ordinary;
};

// A control's text (setStringValue:) and a colour list's key are texts in
// the kit's header: an object that is no text, handed as an id or a
// wrapper, is refused, once and twice in a row; a text of each kind reads
// back. A control's object value is described into its text: a graph that
// does not end is refused there, once and in a second call after a first.
TEST_F(AppKitSweepTest, ObjectsWhereTheKitTakesATextAreRefused) {
  GraphsOfEachDepth graphs;
  // One text field, one colour list and one colour for all the rows. A refused call must leave the
  // field and the list fit for the next, which the rows with real texts then show.
  id field = Send<id>(Send<id>(NSObject::Allocate("NSTextField"), "initWithFrame:", NSRect{{0, 0}, {80, 20}}),
                      "autorelease");
  id colours = Send<id>(Send<id>(NSObject::Allocate("NSColorList"), "initWithName:", "Sweep"), "autorelease");
  id red = Send<id>(CachedClass<"NSColor">(), "redColor");
  Sweep::Table table;
  // The row catches the exception itself and so counts as one that returns. That way two refusals
  // can be seen in a single row: a guard that let the second object through, after having refused
  // the first, would be noticed.
  const auto refused = [&](const std::string& send, auto call) {
    Sweep::AddGraphRowsOfEachKind(table, send, graphs.odd, Expect::AnswersDefault,
                                  [call](const auto& one, const auto& other) {
                                    EXPECT_THROW(call(one), fw::InvalidArgumentException);
                                    EXPECT_THROW(call(other), fw::InvalidArgumentException);
                                  });
  };
  // The parameter is left open because the same send is tried with ids, with wrappers and with
  // strings, and each takes its own way through the send layer.
  const auto setText = [&](const auto& text) { Send<void>(field, "setStringValue:", text); };
  refused("NSTextField::setStringValue:", setText);
  Sweep::AddTextRowsOfEachKind(table, "NSTextField::setStringValue:", "Sweep text", Expect::AnswersDefault,
                               [&](const auto& text) {
                                 setText(text);
                                 // The field is read natively as a string, so the text is compared
                                 // by what it says, whichever kind of object it was handed over
                                 // as.
                                 EXPECT_EQ(Send<std::string>(field, "stringValue"), "Sweep text");
                               });
  const auto setColour = [&](const auto& key) { Send<void>(colours, "setColor:forKey:", red, key); };
  refused("NSColorList::setColor:forKey:", setColour);
  Sweep::AddTextRowsOfEachKind(table, "NSColorList::setColor:forKey:", "Sweep red", Expect::AnswersDefault,
                               [&](const auto& key) {
                                 setColour(key);
                                 // The colour is asked for under a key written out here, not with
                                 // the object just used. An equal text of another kind must
                                 // therefore lead to the same colour.
                                 EXPECT_EQ(Send<id>(colours, "colorWithKey:", "Sweep red"), red);
                               });
  table.Row("NSColorList::setColor:forKey:(two texts in a row)", Expect::AnswersDefault, [&] {
    setColour(std::string("first"));
    // Two sound keys in a row, the counterpart to the two refusals above: having looked at the
    // first must not keep the second out or put it in the first one's place.
    setColour(std::string("second"));
    EXPECT_EQ(Send<id>(colours, "colorWithKey:", "first"), red);
    EXPECT_EQ(Send<id>(colours, "colorWithKey:", "second"), red);
  });
  Sweep::AddRowsOfPairsAndTurns(table, "NSTextField::setObjectValue:", graphs.odd, graphs.ordinary,
                                [&](const auto&... values) {
                                  // The graphs, one or two as the row is given them, are collected
                                  // in an array, which is the value set. The field has to describe
                                  // the array to show it, and so comes to the graphs.
                                  id value = Send<id>(CachedClass<"NSMutableArray">(), "array");
                                  (Send<void>(value, "addObject:", values), ...);
                                  Send<void>(field, "setObjectValue:", value);
                                  // An ordinary value is kept as the very object that was given,
                                  // not as its description.
                                  EXPECT_EQ(Send<id>(field, "objectValue"), value);
                                });
  table.Run();
}

// What the kit keeps to show as a text is described: a tool tip's owner (as
// the view takes it), a combo box's items (as it completes a text or lists
// them), the value a control takes from a sender. A graph that holds itself
// or nests 100,000 deep (which ended the process) is refused there, each in
// a process of its own; an ordinary one (flat, 3 deep, 511 deep) is kept and
// shown.
TEST_F(AppKitSweepTest, ObjectsTheKitKeepsToShowAreLookedAt) {
  GraphsOfEachDepth graphs;
  auto view = fw::New<NSView>(NSRect{{0, 0}, {100, 50}});
  id combo = Send<id>(Send<id>(NSObject::Allocate("NSComboBox"), "initWithFrame:", NSRect{{0, 0}, {80, 20}}),
                      "autorelease");
  id field = Send<id>(Send<id>(NSObject::Allocate("NSTextField"), "initWithFrame:", NSRect{{0, 0}, {80, 20}}),
                      "autorelease");
  // The implementation below is a lambda without captures, turned into a plain function by the
  // plus sign, so it can reach no local variable. A static one carries the value to it, and has to
  // be set before each send.
  static id held = nullptr;
  RecordingDouble sender("LorewrightValueSender",
                         {{"objectValue", "@@:", RecordingDouble::Implementation(+[](id, SEL) { return held; })}});
  // An object of the recording class, which knows objectValue and gives whatever held is at that
  // moment. The field takes its value from it as from any other control.
  id senderOfHeld = Send<id>(sender.NewInstance(), "autorelease");
  const NSRect tip{{0, 0}, {10, 10}};
  // A tag above 0 says that the tip was taken. It is removed at once, so the view does not keep a
  // graph as the owner of a tip.
  const auto tipOwnedBy = [&](const std::function<int64_t()>& add) {
    const int64_t tag = add();
    EXPECT_GT(tag, 0);
    view->RemoveToolTip(tag);
  };
  // Looks at the difference and not at the number itself, since the box keeps the items of the
  // rows before. The box is captured by value, being only an id.
  const auto oneItemMore = [combo](const std::function<void()>& add) {
    const int64_t before = Send<int64_t>(combo, "numberOfItems");
    add();
    EXPECT_EQ(Send<int64_t>(combo, "numberOfItems"), before + 1);
  };
  // Each send takes a single object, so the list can be gone through twice: in processes of their
  // own with the graphs that do not end, and in the table with the ordinary ones.
  const std::vector<std::pair<std::string, std::function<void(id)>>> sends = {
      {"NSView::AddToolTipRectOwnerUserData",
       [&](id owner) { tipOwnedBy([&] { return view->AddToolTipRectOwnerUserData(tip, owner, nullptr); }); }},
      {"NSView::addToolTipRect:owner:userData:",
       [&](id owner) {
         tipOwnedBy([&] { return Send<int64_t>(view->Id(), "addToolTipRect:owner:userData:", tip, owner, nullptr); });
       }},
      {"NSComboBox::addItemWithObjectValue:",
       [&](id item) { oneItemMore([&] { Send<void>(combo, "addItemWithObjectValue:", item); }); }},
      {"NSComboBox::insertItemWithObjectValue:atIndex:",
       [&](id item) {
         oneItemMore([&] { Send<void>(combo, "insertItemWithObjectValue:atIndex:", item, int64_t(0)); });
       }},
      {"NSComboBox::addItemsWithObjectValues:",
       [&](id item) {
         // The object is wrapped in an array, so the items have to be looked at one by one. An
         // ordinary graph of 511 levels is 512 deep in there.
         oneItemMore([&] {
           Send<void>(combo, "addItemsWithObjectValues:", Send<id>(CachedClass<"NSArray">(), "arrayWithObject:", item));
         });
       }},
      {"NSTextField::takeObjectValueFrom:", [&](id value) {
         // The value is put where the sender will find it, and then the field is told to take it.
         // The check afterwards compares the contents, as the field may keep a copy.
         held = value;
         Send<void>(field, "takeObjectValueFrom:", senderOfHeld);
         EXPECT_TRUE(Send<bool>(Send<id>(field, "objectValue"), "isEqual:", value));
       }}};
  // One graph of each pair is enough, because these sends take a single object and compare it with
  // no other.
  const std::pair<const char*, id> endless[] = {{"holding itself", graphs.odd[0].one},
                                                 {"100,000 deep", graphs.odd[1].one}};
  // Had one of these not been refused, it would have ended the process, so each runs in its own
  // and the others go on. What such a process changes does not come back either: the combo box
  // here still has no items when the table starts.
  for (const auto& [name, send] : sends)
    for (const auto& [label, graph] : endless)
      Sweep::ExpectInItsOwnProcess([&] { return Sweep::Refused([&] { send(graph); }); }, name + "(" + label + ")");
  Sweep::Table table;
  for (const auto& [name, send] : sends)
    for (const Sweep::GraphPair& pair : graphs.ordinary)
      table.Row(name + "(" + pair.label + ")", Expect::AnswersDefault, [send, pair] { send(pair.one); });
  table.Row("NSView::AddToolTipRectOwnerUserData(a view)", Expect::AnswersDefault,
            [&] { tipOwnedBy([&] { return view->AddToolTipRectOwnerUserData(tip, view->Id(), nullptr); }); });
  table.Row("NSComboBoxCell::completedString:(of the items kept)", Expect::AnswersDefault, [&] {
    // Three of the sends put an item into the box, and each was tried with the three ordinary
    // graphs, so nine are there. The rows before this one must have run for that.
    EXPECT_EQ(Send<int64_t>(combo, "numberOfItems"), 3 * int64_t(graphs.ordinary.size()));
    // The description of an array begins with a bracket, so completing "(" makes the box compare
    // it with the descriptions of the items it keeps.
    Send<id>(Send<id>(combo, "cell"), "completedString:", "(");
  });
  table.Row("NSTextField::takeObjectValueFrom:(a text)", Expect::AnswersDefault, [&] {
    // A plain text by the same road, read back as the field's text, so the look at the value does
    // not keep ordinary ones out.
    held = Send<id>(CachedClass<"NSString">(), "stringWithUTF8String:", "Fireball");
    Send<void>(field, "takeObjectValueFrom:", senderOfHeld);
    EXPECT_EQ(Send<std::string>(field, "stringValue"), "Fireball");
  });
  table.Run();
  // The graph it points to goes at the end of the test, while the static itself lives on, so it is
  // cleared.
  held = nullptr;
}

// Sends that take a collection and keep, compare, describe or encode its
// members, found by the kit's argument types, handed two graphs (as ids and
// as wrappers) in the collection, and each in a call of its own, one after
// the other: those that hold themselves or nest 100,000 deep are refused,
// flat, 3-deep and 511-deep ones answer as the kit does. What goes to the
// pasteboard server is tried with texts, which it keeps for every process.
TEST_F(AppKitSweepTest, SendsThatTakeACollectionLookAtItsMembers) {
  GraphsOfEachDepth graphs;
  // Collects any number of objects, ids or wrappers, in an array. Called with none it gives an
  // empty one, which serves as the list of return types further down.
  const auto arrayOf = [](const auto&... objects) {
    id array = Send<id>(CachedClass<"NSMutableArray">(), "array");
    (Send<void>(array, "addObject:", objects), ...);
    return array;
  };
  const auto count = [](id collection) { return Send<uint64_t>(collection, "count"); };
  // Makes an object by its class name and gives it to the pool, so the rows may use it without
  // thinking of its release.
  const auto made = [](const char* cls) { return Send<id>(Send<id>(NSObject::Allocate(cls), "init"), "autorelease"); };
  id window = Send<id>(Send<id>(NSObject::Allocate("NSWindow"), "initWithContentRect:styleMask:backing:defer:",
                                NSRect{{0, 0}, {100, 100}}, uint64_t(0), uint64_t(2), true),
                       "autorelease");
  id view = Send<id>(Send<id>(NSObject::Allocate("NSView"), "initWithFrame:", NSRect{{0, 0}, {10, 10}}), "autorelease");
  // The view is put into a window because registering types then goes on to the window and the
  // display, which a view by itself would not reach.
  Send<void>(Send<id>(window, "contentView"), "addSubview:", view);
  id style = made("NSMutableParagraphStyle");
  id search = Send<id>(Send<id>(NSObject::Allocate("NSSearchField"), "initWithFrame:", NSRect{{0, 0}, {80, 20}}),
                       "autorelease");
  Sweep::Table table;
  // Gives every send the same rows: pairs in one collection and single graphs in two calls one
  // after the other, with the refused graphs and with the ordinary ones.
  const auto tryPairs = [&](const std::string& send, auto call) {
    Sweep::AddRowsOfPairsAndTurns(table, send, graphs.odd, graphs.ordinary, call);
  };
  tryPairs("NSWindow::registerForDraggedTypes:",
           [&](const auto&... types) { Send<void>(window, "registerForDraggedTypes:", arrayOf(types...)); });
  tryPairs("NSView::registerForDraggedTypes:(in a window)",
           [&](const auto&... types) { Send<void>(view, "registerForDraggedTypes:", arrayOf(types...)); });
  tryPairs("NSApplication::registerServicesMenuSendTypes:returnTypes:", [&](const auto&... types) {
    // The odd objects are among the types sent, and the list of types returned is empty, so the
    // first argument is the one that is looked at.
    Send<void>(NSApplication::App()->Id(), "registerServicesMenuSendTypes:returnTypes:",
               arrayOf(types...), arrayOf());
  });
  tryPairs("NSSpellChecker::setIgnoredWords:inSpellDocumentWithTag:", [&](const auto&... words) {
    Send<void>(Send<id>(CachedClass<"NSSpellChecker">(), "sharedSpellChecker"),
               "setIgnoredWords:inSpellDocumentWithTag:", arrayOf(words...), int64_t(1));
  });
  tryPairs("NSMutableParagraphStyle::setTabStops:", [&](const auto&... stops) {
    Send<void>(style, "setTabStops:", arrayOf(stops...));
    // The paragraph style must have as many stops as it was given, one or two by the kind of row.
    // The kit does not ask here whether they really are tab stops.
    EXPECT_EQ(count(Send<id>(style, "tabStops")), sizeof...(stops));
  });
  tryPairs("NSSearchField::setRecentSearches:", [&](const auto&... searches) {
    Send<void>(search, "setRecentSearches:", arrayOf(searches...));
    EXPECT_EQ(count(Send<id>(search, "recentSearches")), sizeof...(searches));
  });
  tryPairs("NSMutableFontCollection::setQueryDescriptors:", [&](const auto&... descriptors) {
    // A new collection for each call, so nothing of an earlier call is there to be compared with.
    // The setting alone is tried.
    Send<void>(made("NSMutableFontCollection"), "setQueryDescriptors:", arrayOf(descriptors...));
  });
  // An array controller compares what is selected with its content.
  id controller = nullptr;
  // The controller is also kept outside the lambda. The objects are its content from the start,
  // given by the initialiser, and the allocation is left to the pool.
  const auto controllerOf = [&](const auto&... content) {
    controller = Send<id>(Send<id>(NSObject::Allocate("NSArrayController"), "initWithContent:", arrayOf(content...)),
                          "autorelease");
    return controller;
  };
  tryPairs("NSArrayController::initWithContent:", [&](const auto&... content) {
    EXPECT_EQ(count(Send<id>(controllerOf(content...), "content")), sizeof...(content));
  });
  for (const char* selector : {"setSelectedObjects:", "addSelectedObjects:", "removeSelectedObjects:"})
    tryPairs(std::string("NSArrayController::") + selector, [&, selector](const auto&... selected) {
      // The content is a single ordinary text, so whatever is odd can only come with the
      // selection. The three selectors take the same argument and so share this body.
      Send<bool>(controllerOf(Send<id>(CachedClass<"NSString">(), "stringWithUTF8String:", "a")), selector,
                 arrayOf(selected...));
    });
  // The pasteboard server keeps a pasteboard's types for every process.
  id pasteboard = Send<id>(CachedClass<"NSPasteboard">(), "pasteboardWithUniqueName");
  id text = Send<id>(Send<id>(NSObject::Allocate("NSTextView"), "initWithFrame:", NSRect{{0, 0}, {80, 20}}),
                     "autorelease");
  // The pasteboard is shared with other processes through its server, so graphs are tried here
  // only where they are to be refused. Instead of ordinary graphs, the row that is to succeed uses
  // two texts.
  const auto typesRows = [&](const std::string& send, auto call) {
    Sweep::AddGraphRowsOfEachKind(table, send, graphs.odd, Expect::AnswersDefault,
                                  [call](const auto& one, const auto& other) {
                                    // As with the texts above, the exception is expected within
                                    // the row, and the table sees it return.
                                    EXPECT_THROW(call(one, other), fw::InvalidArgumentException);
                                  });
    table.Row(send + "(texts)", Expect::AnswersDefault, [&, call] {
      call(Send<id>(CachedClass<"NSString">(), "stringWithUTF8String:", "LorewrightSweepType"),
           Send<id>(CachedClass<"NSString">(), "stringWithUTF8String:", "NSStringPboardType"));
    });
  };
  typesRows("NSPasteboard::declareTypes:owner:", [&](const auto& one, const auto& other) {
    // No owner is given, so no object would be asked for the data later. The null is cast, as the
    // send has to know that it stands for an object.
    Send<int64_t>(pasteboard, "declareTypes:owner:", arrayOf(one, other), static_cast<id>(nullptr));
  });
  typesRows("NSPasteboard::addTypes:owner:", [&](const auto& one, const auto& other) {
    Send<int64_t>(pasteboard, "addTypes:owner:", arrayOf(one, other), static_cast<id>(nullptr));
  });
  typesRows("NSPasteboard::availableTypeFromArray:", [&](const auto& one, const auto& other) {
    Send<id>(pasteboard, "availableTypeFromArray:", arrayOf(one, other));
  });
  typesRows("NSTextView::writeSelectionToPasteboard:types:", [&](const auto& one, const auto& other) {
    Send<bool>(text, "writeSelectionToPasteboard:types:", pasteboard, arrayOf(one, other));
  });
  table.Run();
  // The pasteboard has a name of its own and stays on the server until it is let go of there, so
  // this comes after the last row that uses it.
  Send<void>(pasteboard, "releaseGlobally");
}

} // namespace
} // namespace Cocoa
