#pragma once
// Cocoa::NSGraphicsContext: a native drawing context; contexts over framework
// pictures, bitmaps, ports and windows, the current context, saving and
// restoring the graphics state, and the rendering settings.
#include <cstdint>

#include "appkit/NSImage.h"
#include "bridge/NSObject.h"
#include "bridge/Structures.h"

namespace fw {
class Graphics;
class Window;
}

namespace Cocoa {

class CIContext;
class NSBitmapImageRep;
class NSDictionary;
class NSWindow;

class NSGraphicsContext : public NSObject {
public:
  // The native rendering intents and interpolations, passed through unchanged.
  enum class NSColorRenderingIntent : int64_t {};
  enum class NSImageInterpolation : int64_t {};

  using NSObject::NSObject;
  // A context over the graphics' CoreGraphics context, retained, drawing
  // into the graphics' pixels (needs the application object); a Nil graphics
  // leaves a wrapper without an object.
  explicit NSGraphicsContext(const fw::Ref<fw::Graphics>& graphics, bool flipped = false);

  // The factories retain the context; Nil for a nil answer. Absent
  // attributes are sent as nil; a Nil graphics or nil port sends nothing; an
  // absent bitmap or window raises fw::NilObjectException.
  static fw::Ref<NSGraphicsContext> CreateWithAttributes(const fw::Ref<NSDictionary>& attributes);
  // Draws into the bitmap's pixels; Nil for a bitmap whose samples are not
  // 8-bit grey or RGB kept together.
  static fw::Ref<NSGraphicsContext> CreateWithBitmapImageRep(const fw::Ref<NSBitmapImageRep>& bitmap);
  static fw::Ref<NSGraphicsContext> CreateWithGraphicsPort(const fw::Ref<fw::Graphics>& graphics, bool flipped);
  static fw::Ref<NSGraphicsContext> CreateWithGraphicsPort(void* port, bool flipped);
  static fw::Ref<NSGraphicsContext> CreateWithWindow(const fw::Ref<NSWindow>& window);
  static fw::Ref<NSGraphicsContext> CreateWithWindow(const fw::Ref<fw::Window>& window);

  // A new wrapper at every read; Nil when there is none (needs the
  // application object).
  static fw::Ref<NSGraphicsContext> CurrentContext();
  static void SetCurrentContext(const fw::Ref<NSGraphicsContext>& context);
  static bool CurrentContextDrawingToScreen();
  // Makes the current context's graphics state numbered `state` (a number
  // of NSWindow::GState or the view's gState) current; a number that names
  // no state, or no current context, changes nothing.
  static void SetGraphicsState(int64_t state);
  // The current context's graphics state (named apart from the instance pair).
  static void SaveCurrentState();
  static void RestoreCurrentState();

  virtual void Flush() const;
  virtual void RestoreState() const;
  virtual void SaveState() const;

  bool Antialias() const;
  void SetAntialias(bool antialias);
  fw::Ref<NSDictionary> Attribs() const;
  // Kept with the context and read back; GNUstep draws the same whatever it is.
  NSColorRenderingIntent ColorRenderingIntent() const;
  void SetColorRenderingIntent(NSColorRenderingIntent intent);
  NSImage::NSComposite CompositingOperation() const;
  void SetCompositingOperation(NSImage::NSComposite operation);
  // Nil: there is no Core Image here.
  fw::Ref<CIContext> CoreIMageContext() const;
  bool DrawingToScreen() const;
  bool Flipped() const;
  // The native CoreGraphics context, not retained.
  void* GraphicsPort() const;
  NSImageInterpolation ImageInterpolation() const;
  void SetImageInterpolation(NSImageInterpolation interpolation);
  NSPoint PatternPhase() const;
  void SetPatternPhase(const NSPoint& phase);

private:
  static Class ClassRef();
};

} // namespace Cocoa
