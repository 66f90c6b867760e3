#include "appkit/controls/NSControl.h"

#include "appkit/NSCell.h"
#include "appkit/NSFont.h"
#include "appkit/NSFontManager.h"
#include "bridge/DelegateClass.h"
#include "bridge/Exceptions.h"

#include <cxxabi.h>

#include <cstdlib>
#include <typeinfo>
#include <unordered_map>

namespace Cocoa {

namespace {

// NSView's autoresizing: width and height follow the canvas.
constexpr unsigned long kFillsSuperview = 2 | 16;

// The run-time class of the action targets, made once; a failed attempt is
// not repeated, and its controls then have no target.
Class TargetClass() {
  static ClassOnce cls;
  return cls.Get([] {
    try {
      return MakeDelegateClass("NSControlTarget", "NSObject", {EntryPoint<&NSControl::HandleAction>::Method("action:")});
    } catch (const quenblatException&) {
      throw quenblatException("Unable to create ObjC subclass NSControlTarget from NSObject");
    }
  });
}

// The opened controls by native control. The entries keep their wrappers
// alive until they close; never destroyed, so wrappers left at exit stay.
std::unordered_map<id, fw::Ref<NSControl>>& ControlMap() {
  static auto* controls = new std::unordered_map<id, fw::Ref<NSControl>>;
  return *controls;
}

// The class name without its namespace: "NSControl".
std::string BareTypeName(const std::type_info& type) {
  int status = 0;
  std::unique_ptr<char, void (*)(void*)> name(abi::__cxa_demangle(type.name(), nullptr, nullptr, &status), std::free);
  std::string text = status == 0 ? name.get() : type.name();
  const size_t colons = text.rfind("::");
  return colons == std::string::npos ? text : text.substr(colons + 2);
}

id NewNativeControl(const std::string& className, const NSRect& frame) {
  return Cocoa::Send<id>(NSObject::Allocate(className), "initWithFrame:", frame);
}

} // namespace

NSControl::NSControl(std::string name) : fw::Canvas(std::move(name)) {}

NSControl::NSControl(std::string name, int64_t left, int64_t top, int64_t width, int64_t height)
    : NSControl(std::move(name), "NSControl", left, top, width, height) {}

NSControl::NSControl(std::string name, const std::string& nativeClass, int64_t left, int64_t top, int64_t width,
                     int64_t height)
    : fw::Canvas(std::move(name)) {
  const NSRect frame{{double(left), double(top)}, {double(width), double(height)}};
  mId = NewNativeControl(nativeClass, frame);
  SetBounds({frame.origin.x, frame.origin.y, frame.size.width, frame.size.height});
}

NSControl::NSControl(id control, bool hasOwnership) : fw::Canvas({}), mId(control) {
  if (!hasOwnership) Send<id>("retain");
}

int64_t NSControl::Compare(const NSControl* other) const {
  if (!other) return 1;
  return int64_t(reinterpret_cast<intptr_t>(mId)) - int64_t(reinterpret_cast<intptr_t>(other->mId));
}

fw::Ref<NSControl> NSControl::Retain() {
  if (!mId) return nullptr;
  Send<id>("retain");
  if (auto self = weak_from_this().lock()) return self;
  // Held outside a Ref: a wrapper of the same control (control wrappers release only when told).
  return fw::New<NSControl>(mId, true);
}

void NSControl::Release() { Send<void>("release"); }

fw::Ref<NSControl> NSControl::FindByID(id control) {
  auto found = ControlMap().find(control);
  return found == ControlMap().end() ? nullptr : found->second;
}

void NSControl::CalcSize() { Send<void>("calcSize"); }
void NSControl::SizeToFit() { Send<void>("sizeToFit"); }
void NSControl::NeedsDisplay() { Tell("setNeedsDisplay:", true); }
id NSControl::Cell() const { return Ask<id>(nullptr, "cell"); }
void NSControl::DrawCell(const fw::Ref<NSCell>& cell) { Send<void>("drawCell:", cell); }
void NSControl::DrawCellInside(const fw::Ref<NSCell>& cell) { Send<void>("drawCellInside:", cell); }
void NSControl::SelectCell(const fw::Ref<NSCell>& cell) { Send<void>("selectCell:", cell); }
void NSControl::UpdateCell(const fw::Ref<NSCell>& cell) { Send<void>("updateCell:", cell); }
void NSControl::UpdateCellInside(const fw::Ref<NSCell>& cell) { Send<void>("updateCellInside:", cell); }

void NSControl::InvalidateFont() {
  auto font = fw::New<NSFontManager>()->GetFont(TextFont, TextSize, Bold, Italic);
  if (IsValid(font)) Send<void>("setFont:", font);
}

void NSControl::HandleAction(id) {
  if (!Action) return;
  auto action = Action; // the handler may replace itself
  action();
}

std::string NSControl::NativeClassName() {
  std::string name = Event_NSClassName();
  return name.empty() ? BareTypeName(typeid(*this)) : name;
}

std::string NSControl::Event_NSClassName() { return NSClassName ? NSClassName() : std::string(); }

id NSControl::RaiseInitialize(id object, const NSRect&) {
  if (!object) return nullptr;
  if (id initialised = Initialize ? Initialize(object) : nullptr) return initialised;
  return NSObject::Initialize(object);
}

void NSControl::Event_Open() { fw::Canvas::OnOpen(); }

void NSControl::OnOpen() {
  const fw::Bounds place = GetBounds();
  const NSRect frame{{0, 0}, {place.Width, place.Height}};
  // A control made with a frame is replaced, not released: its owner may hold it.
  mId = NewNativeControl(NativeClassName(), frame);
  if (!mId) return;
  id inserted = CreateSubview ? CreateSubview(frame) : nullptr;
  if (!inserted) inserted = mId;
  Cocoa::Send<void>(NativeView(), "addSubview:", inserted);
  Cocoa::Send<void>(inserted, "setAutoresizingMask:", kFillsSuperview);
  Send<void>("setAutoresizingMask:", kFillsSuperview);
  mTarget = NSObject::Initialize(NSObject::Allocate(TargetClass()));
  Send<void>("setAction:", sel_registerName("action:"));
  Send<void>("setTarget:", mTarget);
  mTargeted = mId;
  if (mTarget) DelegateMap<NSControl>::Add(mTarget, this);
  // Only a control held in a Ref can be found again: there is no Ref to hand out for another.
  if (auto self = weak_from_this().lock()) ControlMap()[mId] = std::move(self);
  InvalidateFont();
  Event_Open();
}

void NSControl::OnClose() {
  fw::Canvas::OnClose();
  if (mTarget) {
    // Targets are not retained: the control left in its view must not
    // point at a freed one (nor must it after ObjectValue replaced it).
    if (Cocoa::Send<id>(mTargeted, "target") == mTarget) Cocoa::Send<void>(mTargeted, "setTarget:", nullptr);
    DelegateMap<NSControl>::Remove(mTarget);
    ReleaseQuietly(mTarget);
    mTarget = nullptr;
  }
  ControlMap().erase(mId); // last: it may hold the last reference to this wrapper
}

void NSControl::OnPaint(fw::Graphics& surface, const fw::Bounds& area) {
  const bool enabled = Enabled();
  if (Send<bool>("isEnabled") != enabled) Send<void>("setEnabled:", enabled);
  fw::Canvas::OnPaint(surface, area);
}

bool NSControl::OnKeyDown(const std::string&) { return false; }

void NSControl::OnKeyUp(const std::string&) {}

} // namespace Cocoa
