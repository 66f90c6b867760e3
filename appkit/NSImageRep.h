#pragma once
// Cocoa::NSImageRep: one native rendition of an image; the class-level
// questions, registry, readable types and creation of ImageRepClassMembers,
// drawing, a CoreGraphics image,
// and the size, pixel and colour properties.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "appkit/ImageRepClassMembers.h"
#include "appkit/NSImage.h"
#include "bridge/NSObject.h"
#include "bridge/Structures.h"

namespace CoreGraphics {
class CGImage;
}

namespace Cocoa {

class NSDictionary;
class NSGraphicsContext;

class NSImageRep : public NSObject, public ImageRepClassMembers<NSImageRep> {
public:
  using NSObject::NSObject;

  // `rect` may be adjusted by the native side; Nil for a nil answer. Needs
  // an autorelease pool.
  virtual fw::Ref<CoreGraphics::CGImage> CGImageForProposedRect(NSRect& rect,
                                                                const fw::Ref<NSGraphicsContext>& context,
                                                                const fw::Ref<NSDictionary>& hints) const;
  // Drawing into the current context; the last form draws the part `source`
  // of the representation into `destination`.
  // Overloads: a subclass overriding one adds `using NSImageRep::Draw;` to keep the others.
  virtual void Draw() const;
  virtual void Draw(const NSPoint& point) const;
  virtual void Draw(const NSRect& rect) const;
  virtual void Draw(const NSRect& source, const NSRect& destination, NSImage::NSComposite operation,
                    double fraction, bool respectFlipped, const fw::Ref<NSDictionary>& hints) const;

  int64_t BitsPerSample() const;
  void SetBitsPerSample(int64_t bits);
  std::string ColorSpaceName() const;
  void SetColorSpaceName(std::string_view name);
  bool HasAlpha() const;
  void SetHasAlpha(bool hasAlpha);
  bool IsOpaque() const;
  void SetIsOpaque(bool opaque);
  int64_t PixelsHigh() const;
  void SetPixelsHigh(int64_t pixels);
  int64_t PixelsWide() const;
  void SetPixelsWide(int64_t pixels);
  NSSize Size() const;
  void SetSize(const NSSize& size);

private:
  friend class ImageRepClassMembers<NSImageRep>;
  // The native class, looked up once per process.
  static Class ClassRef();
};

} // namespace Cocoa
