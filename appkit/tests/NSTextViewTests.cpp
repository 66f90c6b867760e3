/*
 * Tests the text view wrapper and the storage, layout manager and containers it works with. Some
 * tests put a recording double in place of the native object and check which selector and argument
 * each call sends. Others drive live GNUstep views, usually taken from a text area, and read each
 * change back through another part of the text system. The last ones watch behaviour over time,
 * such as a view's release and the caret's timer, and so have to run the run loop. The recording
 * tests share one global for the last argument, which must be reset before each call.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "appkit/NSColor.h"
#include "appkit/NSLayoutManager.h"
#include "appkit/NSTextContainer.h"
#include "appkit/NSTextStorage.h"
#include "appkit/NSTextView.h"
#include "appkit/tests/FontTesting.h"
#include "appkit/tests/TextTesting.h"
#include "bridge/AutoreleasePool.h"
#include "bridge/ClassLookup.h"
#include "bridge/ObjCRuntime.h"
#include "bridge/testing/InstanceCount.h"
#include "bridge/testing/RecordingDouble.h"
#include "bridge/testing/RunLoopUntil.h"
#include "corefoundation/tests/ScopedTemporaryFolder.h"
#include "foundation/NSArray.h"
#include "foundation/NSData.h"
#include "framework/Exceptions.h"
#include "gui/Controls.h"
#include "shims/PrivateDetails.h"

namespace Cocoa {
namespace {

using TextViewTest = FontTest;

// The object argument of the last message a recording text object took.
id gLastArgument = nullptr;

// Stands in for each recorded method. The runtime passes the receiver, the selector and then one
// object, which is the signature "v@:@" declares below. The argument is kept as a bare pointer,
// for comparing only.
void RecordArgument(id, SEL selector, id argument) {
  RecordingDouble::Note(selector);
  gLastArgument = argument;
}

// A text object that notes the selector and object argument of each message.
RecordingDouble TextDouble(const std::vector<const char*>& selectors) {
  std::vector<RecordingDouble::Method> methods;
  // One implementation serves the whole list, so only selectors that take a single object and
  // return nothing may be put in it.
  for (const char* selector : selectors)
    methods.push_back({selector, "v@:@", RecordingDouble::Implementation(&RecordArgument)});
  return RecordingDouble("LorewrightRecordingTextView", methods);
}

// Shared by both recording tests: the actions come first, then the four setters of the nil test.
// Only selectors listed here get the recording implementation, so a new case below needs its
// selector added.
const std::vector<const char*> kActions = {
    "alignCenter:", "alignLeft:", "alignRight:", "changeFont:", "checkSpelling:", "copy:", "copyFont:",
    "copyRuler:", "cut:", "delete:", "paste:", "pasteFont:", "pasteRuler:", "selectAll:", "showGuessPanel:",
    "subscript:", "superscript:", "toggleRuler:", "underline:", "unscript:", "complete:", "startSpeaking:",
    "stopSpeaking:", "setBackgroundColor:", "setTextContainer:", "setTypingAttributes:", "setSelectedRanges:"};

TEST_F(TextViewTest, EditingActionsSendTheTextObjectAndTheViewsOwnActionsSendNil) {
  RecordingDouble recorder = TextDouble(kActions);
  NSTextView view(recorder.NewInstance(), true);
  struct Action {
    std::function<void()> send;
    const char* selector;
    // True when the message must carry the view's own native object as its sender, false when it
    // must carry nil.
    bool sendsItself;
  };
  const Action actions[] = {
      {[&] { view.AlignCenter(); }, "alignCenter:", true},   {[&] { view.AlignLeft(); }, "alignLeft:", true},
      {[&] { view.AlignRight(); }, "alignRight:", true},     {[&] { view.ChangeFont(); }, "changeFont:", true},
      {[&] { view.CheckSpelling(); }, "checkSpelling:", true}, {[&] { view.Copy(); }, "copy:", true},
      {[&] { view.CopyFont(); }, "copyFont:", true},         {[&] { view.CopyRuler(); }, "copyRuler:", true},
      {[&] { view.Cut(); }, "cut:", true},                   {[&] { view.Delete(); }, "delete:", true},
      {[&] { view.Paste(); }, "paste:", true},               {[&] { view.PasteFont(); }, "pasteFont:", true},
      {[&] { view.PasteRuler(); }, "pasteRuler:", true},     {[&] { view.SelectAll(); }, "selectAll:", true},
      {[&] { view.ShowGuessPanel(); }, "showGuessPanel:", true}, {[&] { view.Subscript(); }, "subscript:", true},
      {[&] { view.Superscript(); }, "superscript:", true},   {[&] { view.ToggleRuler(); }, "toggleRuler:", true},
      {[&] { view.Underline(); }, "underline:", true},       {[&] { view.Unscript(); }, "unscript:", true},
      {[&] { view.Complete(); }, "complete:", false},        {[&] { view.StartSpeaking(); }, "startSpeaking:", false},
      {[&] { view.StopSpeaking(); }, "stopSpeaking:", false},
  };
  for (const Action& action : actions) {
    SCOPED_TRACE(action.selector);
    recorder.Clear();
    // A marker that is neither nil nor the view. Without it, an action that sent nothing would
    // leave the previous argument behind and could pass for one that sent nil.
    gLastArgument = reinterpret_cast<id>(1);
    action.send();
    // Comparing the whole list also catches an action that sends a second message or sends the
    // same one twice.
    EXPECT_EQ(recorder.Sent(), std::vector<std::string>{action.selector});
    EXPECT_EQ(gLastArgument, action.sendsItself ? view.Id() : nullptr);
  }
}

TEST_F(TextViewTest, NilArgumentsAreSentAsNilOrRaiseBeforeSending) {
  RecordingDouble recorder = TextDouble(kActions);
  NSTextView view(recorder.NewInstance(), true);
  // A colour wrapper that exists but holds no native colour, as opposed to a null reference; the
  // cases below tell the two apart.
  auto empty = fw::New<NSColor>(nullptr, false);
  struct Case {
    std::function<void()> send;
    const char* selector; // nullptr: raises and sends nothing
  };
  // The two background setters send the same selector but differ on null: SetBackgroundColor
  // passes it on as nil, while SetBacgroundColor raises and sends nil only for a wrapper that is
  // empty.
  const Case cases[] = {
      {[&] { view.SetBackgroundColor(nullptr); }, "setBackgroundColor:"},
      {[&] { view.SetBacgroundColor(empty); }, "setBackgroundColor:"},
      {[&] { view.SetBacgroundColor(nullptr); }, nullptr},
      {[&] { view.SetTextContainer(nullptr); }, "setTextContainer:"},
      {[&] { view.SetTypingAttributes(nullptr); }, nullptr},
      {[&] { view.SetSelectedRanges(nullptr); }, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.selector ? c.selector : "raises");
    recorder.Clear();
    gLastArgument = reinterpret_cast<id>(1);
    if (c.selector) {
      c.send();
      EXPECT_EQ(recorder.Sent(), std::vector<std::string>{c.selector});
      EXPECT_EQ(gLastArgument, nullptr);
    } else {
      // An empty record shows that the check comes before the send, so the native view is not
      // touched by a call that raises.
      EXPECT_THROW(c.send(), fw::NilObjectException);
      EXPECT_TRUE(recorder.Sent().empty());
    }
  }
}

TEST_F(TextViewTest, ATextAreaGivesItsTextViewWhichOutlivesTheWrapper) {
  auto area = fw::New<fw::TextArea>("Notes");
  area->SetText("Heals 2d8");
  id native = area->FocusView();
  // Taken before the wrapper exists, so that the counts inside and after the block show the
  // wrapper's share alone.
  const uint64_t before = RetainCount(native);
  {
    NSTextView view(area);
    EXPECT_EQ(view.Id(), native);
    // The wrapper holds exactly one reference of its own and gives it back when the block ends.
    EXPECT_EQ(RetainCount(native), before + 1);
    EXPECT_EQ(view.StringValue(), "Heals 2d8");
    view.SetStringValue("Cure wounds");
    // Text set through the wrapper shows up in both the text area and the storage, so all three
    // work on one text.
    EXPECT_EQ(area->Text(), "Cure wounds");
    EXPECT_EQ(view.TextStorage()->StringValue(), "Cure wounds");
  }
  EXPECT_EQ(RetainCount(native), before);
  EXPECT_THROW(NSTextView(fw::Ref<fw::TextArea>()), fw::NilObjectException);
}

TEST_F(TextViewTest, PropertiesReadBackWhatWasSet) {
  // The test keeps no reference to the text area, so the view must stay usable through what the
  // wrapper itself holds.
  NSTextView view(fw::New<fw::TextArea>("Notes"));
  view.SetStringValue("Fireball");
  view.SetAlignment(NSText::NSTextAlignment::Center);
  EXPECT_EQ(view.Alignment(), NSText::NSTextAlignment::Center);
  // GNUstep lacks the whole-text writing direction; the shims give it, to
  // the text there is and to new text.
  view.SetBaseWritingDirection(NSText::NSWritingDirection::RightToLeft);
  EXPECT_EQ(view.BaseWritingDirection(), NSText::NSWritingDirection::RightToLeft);
  NSRange styled;
  // Asks for the style at character 4 and gets the range over which it is unchanged. "Fireball"
  // has 8 characters, so {0, 8} shows that the direction reached the whole text and not just one
  // part.
  id style = view.TextStorage()->StringAttribute("NSParagraphStyle", 4, styled);
  EXPECT_EQ(Cocoa::Send<int64_t>(style, "baseWritingDirection"), int64_t(NSText::NSWritingDirection::RightToLeft));
  EXPECT_EQ(styled, (NSRange{0, 8}));
  view.SetSelectionGranularity(NSTextView::NSSelectionGranularity::ByWord);
  EXPECT_EQ(view.SelectionGranularity(), NSTextView::NSSelectionGranularity::ByWord);
  view.SetSelectedRange({2, 3});
  EXPECT_EQ(view.SelectedRange(), (NSRange{2, 3}));
  view.SetMaxSize({300, 4000});
  EXPECT_EQ(view.MaxSize(), (NSSize{300, 4000}));
  // Editing is off from here on, yet the font and colour setters below still take effect: the flag
  // does not bind calls from code.
  view.SetEditable(false);
  EXPECT_FALSE(view.Editable());
  view.SetFont(TextFont(17));
  EXPECT_EQ(view.Font()->PointSize(), 17);
  auto red = NSColor::ColorWithRGB(1, 0, 0, 1);
  view.SetBacgroundColor(red);
  // Compares the native objects, not the colour values: both getters must return the very colour
  // that one setter stored.
  EXPECT_EQ(view.BackgroundColor()->Id(), red->Id());
  EXPECT_EQ(view.BacgroundColor()->Id(), red->Id());
}

// Without a native object nothing is sent, so no range can leave its text.
TEST_F(TextViewTest, ATextWithoutAnObjectSelectsNothing) {
  NSText empty(id(nullptr), false);
  EXPECT_NO_THROW(empty.SetSelectedRange({0, 3}));
  EXPECT_EQ(empty.SelectedRange(), (NSRange{0, 0}));
}

TEST_F(TextViewTest, RTFDIsWrittenToAFileAndReadBack) {
  CoreFoundation::testing::ScopedTemporaryFolder folder;
  NSTextView view(fw::New<fw::TextArea>("Notes"));
  view.SetStringValue("Magic missile");
  // Only the five letters of "Magic" become bold, which gives the file a formatting change to
  // carry along with its text.
  view.SetFont(TextFont(20, true), {0, 5});
  ASSERT_TRUE(view.WriteRTFD(folder.Item("spell.rtfd"), true));
  // Clears the view first, so that the text found afterwards can only have come from the file.
  view.SetStringValue("");
  ASSERT_TRUE(view.ReadRTFD(folder.Item("spell.rtfd")));
  EXPECT_EQ(view.StringValue(), "Magic missile");
  NSRange bold;
  EXPECT_TRUE(IsBold(fw::New<NSFont>(view.TextStorage()->StringAttribute("NSFont", 0, bold), false)));
  // The bold run must end at 5 again; a read that kept the text but lost its fonts would fail
  // here.
  EXPECT_EQ(bold, (NSRange{0, 5}));
  // A missing file and a null path are both answered with false, not with an exception.
  EXPECT_FALSE(view.ReadRTFD(folder.Item("missing.rtfd")));
  EXPECT_FALSE(view.ReadRTFD(nullptr));
  EXPECT_FALSE(view.WriteRTFD(nullptr, true));
}

TEST_F(TextViewTest, RangeEditsAndRTFData) {
  NSTextView view(fw::New<fw::TextArea>("Notes"));
  view.SetStringValue("Shield");
  // A range of length 0 replaces nothing, so the string is inserted before "Shield".
  view.ReplaceWithString({0, 0}, "Mage ");
  EXPECT_EQ(view.StringValue(), "Mage Shield");
  // In "Mage Shield" the range {5, 6} is the word "Shield". Putting it over {0, 4} replaces "Mage"
  // but keeps the space, which gives "Shield Shield".
  auto rtf = view.RTFData({5, 6});
  ASSERT_TRUE(IsValid(rtf));
  view.ReplaceWithRTF({0, 4}, rtf);
  EXPECT_EQ(view.StringValue(), "Shield Shield");
  // Null data deletes the range: {0, 7} covers the first "Shield" and its space, so one word
  // remains.
  view.ReplaceWithRTF({0, 7}, nullptr);
  EXPECT_EQ(view.StringValue(), "Shield");
}

TEST_F(TextViewTest, LineFragmentRectWritesTheRemainingRectangle) {
  NSTextContainer container(NSSize{200, 100});
  EXPECT_EQ(container.ContainerSize(), (NSSize{200, 100}));
  const NSRect proposed{{0, 0}, {50, 10}};
  // Filled with values no layout would give, so that the check below can tell whether the call
  // wrote to it.
  NSRect remaining{{-1, -1}, {-1, -1}};
  NSRect fragment = container.LineFragmentRect(proposed, NSTextContainer::NSLineSweepDirection::Right,
                                               NSTextContainer::NSLineMovementDirection::Down, remaining);
  // The left edge moves in by 5 while the right edge stays at 50, so the width drops from 50 to
  // 45.
  EXPECT_EQ(fragment, (NSRect{{5, 0}, {45, 10}}));
  EXPECT_NE(remaining, (NSRect{{-1, -1}, {-1, -1}}));
  EXPECT_TRUE(container.IsSimpleRectangularTextContainer());
  EXPECT_TRUE(container.ContainsPoint({10, 10}));
  EXPECT_FALSE(container.ContainsPoint({250, 10}));
}

TEST_F(TextViewTest, LayoutManagerAndContainersAreLinkedToATextStorage) {
  // Allocated through the runtime because the wrapper's inherited constructors make attributed
  // strings, as a later test shows.
  auto storage = WrapOwned<NSTextStorage>(NSObject::Initialize(NSObject::Allocate("NSTextStorage")));
  auto manager = fw::New<NSLayoutManager>();
  auto first = fw::New<NSTextContainer>(NSSize{100, 100});
  auto second = fw::New<NSTextContainer>(NSSize{100, 100});
  auto third = fw::New<NSTextContainer>(NSSize{100, 100});
  storage->AddLayoutManager(manager);
  manager->AddTextContainer(first);
  manager->AddTextContainer(third);
  // The third container is added before the second, so inserting at 1 must push it along to give
  // first, second, third.
  manager->InsertTextContainer(second, 1);

  EXPECT_EQ(manager->TextStorage()->Id(), storage->Id());
  auto managers = WrapElements<NSLayoutManager>(storage->LayoutManagers()->Id());
  ASSERT_EQ(managers.size(), 1u);
  EXPECT_EQ(managers[0]->Id(), manager->Id());
  auto containers = WrapElements<NSTextContainer>(manager->TextContainers()->Id());
  ASSERT_EQ(containers.size(), 3u);
  EXPECT_EQ(containers[1]->Id(), second->Id());
  EXPECT_EQ(second->LayoutManager()->Id(), manager->Id());

  // Indices the native unsigned int cannot hold never reach another container.
  auto unplaced = fw::New<NSTextContainer>(NSSize{100, 100});
  EXPECT_THROW(manager->InsertTextContainer(unplaced, -1), fw::OutOfBoundsException);
  EXPECT_THROW(manager->RemoveTextContainer(-1), fw::OutOfBoundsException);
  // Cut to 32 bits, 1 << 32 would become 0 and remove the first container. The wrapper has to
  // compare the full 64-bit index before narrowing it, and the count below shows that nothing was
  // removed or added.
  EXPECT_THROW(manager->RemoveTextContainer(int64_t(1) << 32), fw::OutOfBoundsException);
  EXPECT_EQ(manager->TextContainers()->Count(), 3u);

  // Takes out the second container, so the third moves down to index 1.
  manager->RemoveTextContainer(1);
  containers = WrapElements<NSTextContainer>(manager->TextContainers()->Id());
  ASSERT_EQ(containers.size(), 2u);
  EXPECT_EQ(containers[1]->Id(), third->Id());
  // Null is a valid argument here and unlinks the container, whereas the calls at the end of this
  // test raise on null.
  first->SetLayoutManager(nullptr);
  EXPECT_FALSE(IsValid(first->LayoutManager()));
  storage->RemoveLayoutManager(manager);
  EXPECT_EQ(storage->LayoutManagers()->Count(), 0u);

  EXPECT_THROW(storage->AddLayoutManager(nullptr), fw::NilObjectException);
  EXPECT_THROW(manager->AddTextContainer(nullptr), fw::NilObjectException);
  EXPECT_THROW(manager->InsertTextContainer(nullptr, 0), fw::NilObjectException);
  EXPECT_THROW(manager->ReplaceTextStorage(nullptr), fw::NilObjectException);
  EXPECT_THROW(first->SetTextView(nullptr), fw::NilObjectException);
}

TEST_F(TextViewTest, ATextViewsContainerLeadsBackToTheView) {
  NSTextView view(fw::New<fw::TextArea>("Notes"));
  auto container = view.TextContainer();
  ASSERT_TRUE(IsValid(container));
  EXPECT_EQ(container->TextView()->Id(), view.Id());
  // Container, layout manager and storage form one chain, and following it must end at the same
  // storage the view reports.
  EXPECT_EQ(container->LayoutManager()->TextStorage()->Id(), view.TextStorage()->Id());
  container->SetLineFragmentPadding(7);
  EXPECT_EQ(container->LineFragmentPadding(), 7);
}

// GNUstep's view took a container set from outside as its text system's
// word that it moved, and let go of the text system it had built: its
// release then ended the process. A free container replaces the view's own;
// Nil and a container in use elsewhere leave the view as it was.
TEST_F(TextViewTest, ASetContainerKeepsTheViewWholeAndItsReleaseFreesIt) {
  // Text views of a class of the test's own, so that only they are counted.
  static const char* const kCounted = [] {
    const char* name = "LWCountedTextView";
    // A class name can be registered only once in a process. The static initializer runs on the
    // first entry alone, so repeating the test reuses the class.
    Class counted = objc_allocateClassPair(CachedClass<"NSTextView">(), name, 0);
    objc_registerClassPair(counted);
    return name;
  }();
  const auto newView = [] {
    return fw::New<NSTextView>(Send<id>(NSObject::Allocate(kCounted), "initWithFrame:", NSRect{{0, 0}, {200, 100}}),
                               true);
  };
  // Made before any count begins and kept through all cases, so it does not add to the number of
  // views each case waits to see freed.
  auto other = newView();
  struct Case {
    const char* label;
    // Changes the container and returns the one the view must hold afterwards, so one set of
    // checks serves accepted and refused containers alike.
    std::function<fw::Ref<NSTextContainer>(NSTextView&)> set; // the container the view then holds
  };
  const Case cases[] = {
      {"Nil",
       [](NSTextView& view) {
         auto own = view.TextContainer();
         view.SetTextContainer(nullptr);
         return own;
       }},
      {"a new container",
       [](NSTextView& view) {
         auto fresh = fw::New<NSTextContainer>(NSSize{50, 50});
         view.SetTextContainer(fresh);
         return fresh;
       }},
      {"a new container, then the old one back",
       [](NSTextView& view) {
         auto own = view.TextContainer();
         view.SetTextContainer(fw::New<NSTextContainer>(NSSize{50, 50}));
         // The reference in own keeps the first container alive while another takes its place, so
         // that it can be put back.
         view.SetTextContainer(own);
         return own;
       }},
      {"another view's container",
       [&](NSTextView& view) {
         auto own = view.TextContainer();
         // This container already belongs to the other view, so the call must change nothing on
         // either side.
         view.SetTextContainer(other->TextContainer());
         return own;
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    InstanceCount views(kCounted);
    {
      // Drains at the end of the block, before the wait below. Autoreleased references to the view
      // would otherwise keep it alive and the count could not return to zero.
      AutoreleasePool pool;
      auto view = newView();
      view->SetStringValue("Bless");
      // Taken before the change: the container held afterwards must be linked to this same layout
      // manager, which shows that the view kept its text system and did not build a new one.
      auto manager = view->TextContainer()->LayoutManager();
      auto held = c.set(*view);
      EXPECT_EQ(view->TextContainer()->Id(), held->Id());
      EXPECT_EQ(held->TextView()->Id(), view->Id());
      EXPECT_EQ(held->LayoutManager()->Id(), manager->Id());
      EXPECT_EQ(view->StringValue(), "Bless");
      // Checked in each case, though it matters most for the last: the other view must still own
      // its container.
      EXPECT_EQ(other->TextContainer()->TextView()->Id(), other->Id());
    }
    // The view's text system holds it until its layout is dropped, from the run loop.
    EXPECT_TRUE(RunLoopUntil([&] { return views.Added() == 0; }, 5));
  }
}

TEST_F(TextViewTest, InheritedConstructorsMakeAttributedStringsNotTextStorages) {
  NSTextStorage made("Bless");
  EXPECT_EQ(made.StringValue(), "Bless");
  // The C++ type says text storage, but the native object's class does not descend from
  // NSTextStorage. Code that needs a real storage has to allocate one, as the linking test above
  // does.
  EXPECT_FALSE(InheritsFromClass(made.Id(), "NSTextStorage"));
}

// Checking as the user types asks the spell checker after every edit. Where
// no spell server serves the language, GNUstep's checker logs two lines each
// time and finds nothing; it finds nothing quietly.
TEST_F(TextViewTest, SpellingInALanguageNoServerServesFindsNothingQuietly) {
  // Fetched before the capture starts, so anything printed while the shared checker is created
  // does not count against the check.
  id checker = Send<id>(NSClassFromString("NSSpellChecker"), "sharedSpellChecker");
  ::testing::internal::CaptureStderr();
  const NSRange found =
      Send<NSRange>(checker, "checkSpellingOfString:startingAt:language:wrap:inSpellDocumentWithTag:wordCount:",
                    std::string("Thiss is mispelt"), 0, std::string("Klingon"), false, 0, static_cast<int*>(nullptr));
  const std::string said = ::testing::internal::GetCapturedStderr();
  // The largest signed 64-bit value is Foundation's "not found". Zero would not do, since it is a
  // valid place for a misspelt word.
  EXPECT_EQ(found.location, uint64_t(INT64_MAX));
  EXPECT_EQ(said, "");
}

// The caret's timer ticks twice a second while a caret is drawn, and only
// then: a selection stops it, so does the keyboard leaving the text with
// one, and an empty selection with the keyboard starts it again. A timer
// left ticking keeps an idle program waking for as long as it runs.
TEST_F(TextViewTest, TheCaretTimerTicksOnlyWhileACaretIsDrawn) {
  id window = Send<id>(Send<id>(NSClassFromString("NSWindow"), "alloc"), "initWithContentRect:styleMask:backing:defer:",
                       NSRect{{60, 60}, {300, 200}}, uint64_t(15), uint64_t(2), false);
  auto area = fw::New<fw::TextArea>("Log");
  area->SetText("Loaded 3 files.");
  NSTextView view(area);
  Send<void>(window, "setContentView:", area->NativeView());
  Send<void>(window, "makeKeyAndOrderFront:", nullptr);
  // Points at the variable inside the view and not at a timer, so each read through it sees the
  // current state. It is good only while the view lives.
  id* timer = Shims::InstanceVariable<id>(view.Id(), "_insertionPointTimer");
  ASSERT_NE(timer, nullptr);
  // Both conditions read the variable afresh each time the run loop helper calls them.
  const auto ticking = [&] { return *timer != nullptr; };
  const auto stopped = [&] { return *timer == nullptr; };

  ASSERT_TRUE(Send<bool>(window, "makeFirstResponder:", view.Id()));
  // A selection of length 0 is a caret, here after the third character. The checks wait on the run
  // loop because the timer need not change within the call itself.
  view.SetSelectedRange({3, 0});
  EXPECT_TRUE(RunLoopUntil(ticking)) << "no caret blinks";
  // Selects all 15 characters, which leaves no caret to draw although the view still has the
  // keyboard.
  view.SelectAll();
  EXPECT_TRUE(RunLoopUntil(stopped)) << "the caret ticks on under a selection";
  view.SetSelectedRange({3, 0});
  EXPECT_TRUE(RunLoopUntil(ticking)) << "the caret did not come back";
  view.SelectAll();
  // Making the window its own first responder takes the keyboard from the text without giving it
  // to another view.
  ASSERT_TRUE(Send<bool>(window, "makeFirstResponder:", window));
  EXPECT_TRUE(RunLoopUntil(stopped)) << "the caret ticks on after the keyboard left";
  ASSERT_TRUE(Send<bool>(window, "makeFirstResponder:", view.Id()));
  // The selection is still the whole text when the keyboard returns, so it has to be emptied
  // before a caret can be drawn.
  view.SetSelectedRange({0, 0});
  EXPECT_TRUE(RunLoopUntil(ticking)) << "the caret did not come back with the keyboard";
  // By default a window made in code is released when it closes, so no release is sent here and
  // the pointer must not be used afterwards.
  Send<void>(window, "close");
}

} // namespace
} // namespace Cocoa
