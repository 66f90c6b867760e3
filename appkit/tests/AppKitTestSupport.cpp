/*
 * Supplies the test window's settings and builds an NSWindow subclass at run time. The subclass
 * keeps its values outside the object, in maps keyed by the window's address, which its accessors
 * read and write and its dealloc clears. The maps have no lock, so the windows are to be used from
 * one thread.
 */
#include "appkit/tests/AppKitTestSupport.h"

#include <map>

#include "bridge/DelegateClass.h"
#include "bridge/Messaging.h"
#include "bridge/testing/RecordingDouble.h"

extern "C" IMP method_getImplementation(Method method);

namespace appkit_testing {

void TestWindow::Layout(fw::WindowSettings& settings) {
  settings.Title = mTitle;
  settings.Width = 240;
  settings.Height = 160;
  settings.Resizeable = mResizeable;
  settings.CloseButton = mCloseButton;
  settings.NativeClass = mNativeClass;
}

namespace {

std::map<id, uint64_t>& StyleMasks() {
  static std::map<id, uint64_t> masks;
  return masks;
}
std::map<id, int64_t>& AnimationBehaviors() {
  static std::map<id, int64_t> behaviors;
  return behaviors;
}
std::map<id, uint64_t>& CollectionBehaviors() {
  static std::map<id, uint64_t> behaviors;
  return behaviors;
}

// NSWindow's own implementation of a method.
IMP Inherited(SEL selector) {
  // Looked up on NSWindow by name, not on the object's class, where the lookup would find the
  // override again and recurse.
  return method_getImplementation(class_getInstanceMethod(objc_getClass("NSWindow"), selector));
}

uint64_t StyleMask(id self, SEL selector) {
  // Presence in the map decides, not the value: a mask set to 0 is answered as 0, and only a
  // window whose mask was never set falls through to NSWindow's.
  if (auto found = StyleMasks().find(self); found != StyleMasks().end()) return found->second;
  static IMP inherited = Inherited(selector);
  return reinterpret_cast<uint64_t (*)(id, SEL)>(reinterpret_cast<void*>(inherited))(self, selector);
}
// The window's values go with it: a later window at the same address starts afresh.
void Dealloc(id self, SEL selector) {
  StyleMasks().erase(self);
  AnimationBehaviors().erase(self);
  CollectionBehaviors().erase(self);
  // Runs last, since it frees the object. The static can keep one implementation because this
  // function is registered for a single selector.
  static IMP inherited = Inherited(selector);
  reinterpret_cast<void (*)(id, SEL)>(reinterpret_cast<void*>(inherited))(self, selector);
}
void SetStyleMask(id self, SEL, uint64_t mask) { StyleMasks()[self] = mask; }
// A window without an entry answers 0; the lookup adds that entry, and Dealloc removes it.
int64_t AnimationBehavior(id self, SEL) { return AnimationBehaviors()[self]; }
void SetAnimationBehavior(id self, SEL, int64_t behavior) { AnimationBehaviors()[self] = behavior; }
uint64_t CollectionBehavior(id self, SEL) { return CollectionBehaviors()[self]; }
void SetCollectionBehavior(id self, SEL, uint64_t behavior) { CollectionBehaviors()[self] = behavior; }

} // namespace

const char* StyledWindowClass() {
  // Static, so that the class is registered once: the runtime does not accept a second class of
  // the same name.
  static Class cls = Cocoa::MakeDelegateClass(
      "LWTestStyledWindow", "NSWindow",
      {{"styleMask", Cocoa::RecordingDouble::Implementation(&StyleMask), "Q@:"},
       {"setStyleMask:", Cocoa::RecordingDouble::Implementation(&SetStyleMask), "v@:Q"},
       {"animationBehavior", Cocoa::RecordingDouble::Implementation(&AnimationBehavior), "q@:"},
       {"setAnimationBehavior:", Cocoa::RecordingDouble::Implementation(&SetAnimationBehavior), "v@:q"},
       // The kit's own types: an unsigned mask.
       {"collectionBehavior", Cocoa::RecordingDouble::Implementation(&CollectionBehavior), "Q@:"},
       {"setCollectionBehavior:", Cocoa::RecordingDouble::Implementation(&SetCollectionBehavior), "v@:Q"},
       {"dealloc", Cocoa::RecordingDouble::Implementation(&Dealloc), "v@:"}});
  return class_getName(cls);
}

uint64_t RetainCount(id object) { return Cocoa::Send<uint64_t>(object, "retainCount"); }

} // namespace appkit_testing
