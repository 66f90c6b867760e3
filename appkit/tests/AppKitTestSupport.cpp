#include "appkit/tests/AppKitTestSupport.h"

#include <map>

#include "bridge/DelegateClass.h"
#include "bridge/Messaging.h"
#include "bridge/VersionGates.h"
#include "native/carbon/SystemAttributes.h"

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
std::map<id, int64_t>& CollectionBehaviors() {
  static std::map<id, int64_t> behaviors;
  return behaviors;
}

uint64_t StyleMask(id self, SEL selector) {
  if (auto found = StyleMasks().find(self); found != StyleMasks().end()) return found->second;
  static IMP inherited = method_getImplementation(class_getInstanceMethod(objc_getClass("NSWindow"), selector));
  return reinterpret_cast<uint64_t (*)(id, SEL)>(reinterpret_cast<void*>(inherited))(self, selector);
}
void SetStyleMask(id self, SEL, uint64_t mask) { StyleMasks()[self] = mask; }
int64_t AnimationBehavior(id self, SEL) { return AnimationBehaviors()[self]; }
void SetAnimationBehavior(id self, SEL, int64_t behavior) { AnimationBehaviors()[self] = behavior; }
int64_t CollectionBehavior(id self, SEL) { return CollectionBehaviors()[self]; }
void SetCollectionBehavior(id self, SEL, int64_t behavior) { CollectionBehaviors()[self] = behavior; }

void RecordNothing(id, SEL selector) { ReceivedMessages().push_back({sel_getName(selector)}); }
void RecordObject(id, SEL selector, id object) {
  ReceivedMessages().push_back({sel_getName(selector), reinterpret_cast<uint64_t>(object)});
}
void RecordNumber(id, SEL selector, uint64_t number) {
  ReceivedMessages().push_back({sel_getName(selector), number});
}

} // namespace

const char* StyledWindowClass() {
  static Class cls = Cocoa::MakeDelegateClass(
      "LWTestStyledWindow", "NSWindow",
      {{"styleMask", AsIMP(&StyleMask), "Q@:"},
       {"setStyleMask:", AsIMP(&SetStyleMask), "v@:Q"},
       {"animationBehavior", AsIMP(&AnimationBehavior), "q@:"},
       {"setAnimationBehavior:", AsIMP(&SetAnimationBehavior), "v@:q"},
       {"collectionBehavior", AsIMP(&CollectionBehavior), "q@:"},
       {"setCollectionBehavior:", AsIMP(&SetCollectionBehavior), "v@:q"}});
  return class_getName(cls);
}

std::vector<Received>& ReceivedMessages() {
  static std::vector<Received> received;
  return received;
}

id NewRecordingObject(const std::vector<std::string>& noArgument, const std::vector<std::string>& objectArgument,
                      const std::vector<std::string>& numberArgument) {
  static int made = 0;
  std::vector<Cocoa::MethodDescription> methods;
  for (const auto& selector : noArgument) methods.push_back({selector, AsIMP(&RecordNothing), "v@:"});
  for (const auto& selector : objectArgument)
    methods.push_back({selector, AsIMP(&RecordObject), "v@:@"});
  for (const auto& selector : numberArgument)
    methods.push_back({selector, AsIMP(&RecordNumber), "v@:Q"});
  Class cls = Cocoa::MakeDelegateClass("LWTestRecorder" + std::to_string(++made), "NSObject", methods);
  return Cocoa::NSObject::Initialize(Cocoa::NSObject::Allocate(cls));
}

EmulatedVersion::EmulatedVersion(const std::string& version) {
  native::carbon::SetEmulatedSystemVersion(version);
  Carbon::ForgetSystemVersion();
}

EmulatedVersion::~EmulatedVersion() {
  native::carbon::SetEmulatedSystemVersion("");
  Carbon::ForgetSystemVersion();
}

uint64_t RetainCount(id object) { return Cocoa::Send<uint64_t>(object, "retainCount"); }

} // namespace appkit_testing
