/*
 * Wraps native graphics contexts: creates them from attributes, bitmaps, windows or a raw port,
 * selects the current one, and reads or changes their drawing state. The factories send to the
 * cached class and pass the answer through BorrowedContext, so a nil answer becomes a Nil
 * reference. Static state calls go to the class and concern the current context, while the member
 * calls go to the wrapped object. Drawing settings live in the native context and not in the
 * wrapper, so two wrappers of one context see the same values. Saves and restores must be paired
 * by the caller, on the same level.
 */
#include "appkit/NSGraphicsContext.h"

#include "appkit/CIImage.h"
#include "appkit/NSBitmapImageRep.h"
#include "appkit/NSWindow.h"
#include "foundation/NSDictionary.h"
#include "framework/Exceptions.h"
#include "gui/Picture.h"
#include "gui/Window.h"

namespace Cocoa {

namespace {

// Both ways in from fw::Graphics, the constructor and the factory, fetch the port here, so they
// agree on which kind of handle is used.
void* PortOf(const fw::Graphics& graphics) { return graphics.Handle(fw::Graphics::CGContextHandle); }

id ContextWithPort(Class cls, void* port, bool flipped) {
  return Cocoa::Send<id>(cls, "graphicsContextWithGraphicsPort:flipped:", port, flipped);
}

fw::Ref<NSGraphicsContext> BorrowedContext(id context) { return WrapBorrowed<NSGraphicsContext>(context); }

// GNUstep puts the object into an attributes dictionary, which refuses nil.
id Required(id object, const char* factory) {
  // The factory name serves the message alone: a missing window reads
  // "NSGraphicsContext.CreateWithWindow needs an object."
  if (!object) throw fw::NilObjectException(std::string("NSGraphicsContext.") + factory + " needs an object.");
  return object;
}

} // namespace

// Nil graphics are tested before being dereferenced and leave a wrapper around nullptr, since a
// constructor cannot return Nil. CreateWithGraphicsPort gives a Nil reference for the same input,
// which is easier for a caller to test.
NSGraphicsContext::NSGraphicsContext(const fw::Ref<fw::Graphics>& graphics, bool flipped)
    : NSObject(graphics ? ContextWithPort(NSClassFromString("NSGraphicsContext"), PortOf(*graphics), flipped)
                        : nullptr,
               false) {}

Class NSGraphicsContext::ClassRef() { return CachedClass<"NSGraphicsContext">(); }

fw::Ref<NSGraphicsContext> NSGraphicsContext::CreateWithAttributes(const fw::Ref<NSDictionary>& attributes) {
  return BorrowedContext(Cocoa::Send<id>(ClassRef(), "graphicsContextWithAttributes:", IdOf(attributes)));
}
// Required runs while the arguments are being built, so a missing bitmap throws before any context
// is asked for.
fw::Ref<NSGraphicsContext> NSGraphicsContext::CreateWithBitmapImageRep(const fw::Ref<NSBitmapImageRep>& bitmap) {
  return BorrowedContext(Cocoa::Send<id>(ClassRef(), "graphicsContextWithBitmapImageRep:",
                                         Required(IdOf(bitmap), "CreateWithBitmapImageRep")));
}
fw::Ref<NSGraphicsContext> NSGraphicsContext::CreateWithGraphicsPort(const fw::Ref<fw::Graphics>& graphics,
                                                                     bool flipped) {
  return graphics ? CreateWithGraphicsPort(PortOf(*graphics), flipped) : nullptr;
}
// A null port gives Nil with nothing sent. The overload above ends here too, so graphics without a
// port handle are treated the same way as Nil graphics.
fw::Ref<NSGraphicsContext> NSGraphicsContext::CreateWithGraphicsPort(void* port, bool flipped) {
  return port ? BorrowedContext(ContextWithPort(ClassRef(), port, flipped)) : nullptr;
}
fw::Ref<NSGraphicsContext> NSGraphicsContext::CreateWithWindow(const fw::Ref<NSWindow>& window) {
  return BorrowedContext(
      Cocoa::Send<id>(ClassRef(), "graphicsContextWithWindow:", Required(IdOf(window), "CreateWithWindow")));
}
// A framework window supplies its native object through Handle. A Nil window and a window whose
// handle is null both reach Required as nullptr, and both throw.
fw::Ref<NSGraphicsContext> NSGraphicsContext::CreateWithWindow(const fw::Ref<fw::Window>& window) {
  return BorrowedContext(
      Cocoa::Send<id>(ClassRef(), "graphicsContextWithWindow:",
                      Required(window ? window->Handle() : nullptr, "CreateWithWindow")));
}

fw::Ref<NSGraphicsContext> NSGraphicsContext::CurrentContext() {
  return BorrowedContext(Cocoa::Send<id>(ClassRef(), "currentContext"));
}
// A Nil reference is sent as nil, so a context saved from CurrentContext can be put back even when
// there was none.
void NSGraphicsContext::SetCurrentContext(const fw::Ref<NSGraphicsContext>& context) {
  Cocoa::Send<void>(ClassRef(), "setCurrentContext:", IdOf(context));
}
bool NSGraphicsContext::CurrentContextDrawingToScreen() {
  return Cocoa::Send<bool>(ClassRef(), "currentContextDrawingToScreen");
}
void NSGraphicsContext::SetGraphicsState(int64_t state) { Cocoa::Send<void>(ClassRef(), "setGraphicsState:", state); }
// Sent to the class, unlike SaveState, which sends the same selector to one object. Pair this with
// RestoreCurrentState and SaveState with RestoreState; mixing them can restore a context other
// than the one saved.
void NSGraphicsContext::SaveCurrentState() { Cocoa::Send<void>(ClassRef(), "saveGraphicsState"); }
void NSGraphicsContext::RestoreCurrentState() { Cocoa::Send<void>(ClassRef(), "restoreGraphicsState"); }

void NSGraphicsContext::Flush() const { Send<void>("flushGraphics"); }
void NSGraphicsContext::RestoreState() const { Send<void>("restoreGraphicsState"); }
void NSGraphicsContext::SaveState() const { Send<void>("saveGraphicsState"); }

bool NSGraphicsContext::Antialias() const { return Send<bool>("shouldAntialias"); }
void NSGraphicsContext::SetAntialias(bool antialias) { Send<void>("setShouldAntialias:", antialias); }
fw::Ref<NSDictionary> NSGraphicsContext::Attribs() const { return WrapBorrowed<NSDictionary>(Send<id>("attributes")); }
// The selector is sent only when the object responds to it, because a plain send of an unknown
// selector raises. The setter does the same, so on a context without this property setting it has
// no effect and raises no error.
NSGraphicsContext::NSColorRenderingIntent NSGraphicsContext::ColorRenderingIntent() const {
  return SendIfResponds<NSColorRenderingIntent>("colorRenderingIntent");
}
void NSGraphicsContext::SetColorRenderingIntent(NSColorRenderingIntent intent) {
  SendIfResponds<void>("setColorRenderingIntent:", intent);
}
NSImage::NSComposite NSGraphicsContext::CompositingOperation() const {
  return Send<NSImage::NSComposite>("compositingOperation");
}
void NSGraphicsContext::SetCompositingOperation(NSImage::NSComposite operation) {
  Send<void>("setCompositingOperation:", operation);
}
// Guarded in the same way, as a native context may lack a Core Image context.
fw::Ref<CIContext> NSGraphicsContext::CoreIMageContext() const {
  return WrapBorrowed<CIContext>(SendIfResponds<id>("CIContext"));
}
bool NSGraphicsContext::DrawingToScreen() const { return Send<bool>("isDrawingToScreen"); }
bool NSGraphicsContext::Flipped() const { return Send<bool>("isFlipped"); }
// The port comes back as a bare pointer with no wrapper to hold a reference, so keep the context
// alive while using it.
void* NSGraphicsContext::GraphicsPort() const { return Send<void*>("graphicsPort"); }
NSGraphicsContext::NSImageInterpolation NSGraphicsContext::ImageInterpolation() const {
  return Send<NSImageInterpolation>("imageInterpolation");
}
void NSGraphicsContext::SetImageInterpolation(NSImageInterpolation interpolation) {
  Send<void>("setImageInterpolation:", interpolation);
}
NSPoint NSGraphicsContext::PatternPhase() const { return Send<NSPoint>("patternPhase"); }
void NSGraphicsContext::SetPatternPhase(const NSPoint& phase) { Send<void>("setPatternPhase:", phase); }

} // namespace Cocoa
