/*
 * Forwards the work of an image representation to its native object, mostly one Objective-C
 * message per call, converting arguments and answers on the way. Nothing is stored on the C++
 * side, so a getter reads what the native object holds at that moment. Wrapper arguments travel as
 * raw ids through IdOf.
 */
#include "appkit/NSImageRep.h"

#include "appkit/NSGraphicsContext.h"
#include "coregraphics/CGImage.h"
#include "foundation/NSDictionary.h"

namespace Cocoa {

Class NSImageRep::ClassRef() { return CachedClass<"NSImageRep">(); }

// The address of the caller's `rect` is sent, so a native adjustment lands in the caller's own
// variable. The image comes back as a plain pointer that the caller does not own, hence Borrowed.
fw::Ref<CoreGraphics::CGImage> NSImageRep::CGImageForProposedRect(NSRect& rect,
                                                                  const fw::Ref<NSGraphicsContext>& context,
                                                                  const fw::Ref<NSDictionary>& hints) const {
  return CoreGraphics::CGImage::Borrowed(
      Send<void*>("CGImageForProposedRect:context:hints:", &rect, IdOf(context), IdOf(hints)));
}

// These drawing forms drop the native bool, so a caller is not told whether drawing succeeded.
void NSImageRep::Draw() const { Send<bool>("draw"); }
void NSImageRep::Draw(const NSPoint& point) const { Send<bool>("drawAtPoint:", point); }
void NSImageRep::Draw(const NSRect& rect) const { Send<bool>("drawInRect:", rect); }
void NSImageRep::Draw(const NSRect& source, const NSRect& destination, NSImage::NSComposite operation,
                      double fraction, bool respectFlipped, const fw::Ref<NSDictionary>& hints) const {
  // The selector takes the destination first, the reverse of the C++ order; both are NSRect, so a
  // mix-up would still compile. A 16 by 16 source with a 32 by 32 destination draws at twice the
  // size.
  Send<bool>("drawInRect:fromRect:operation:fraction:respectFlipped:hints:", destination, source, operation, fraction,
             respectFlipped, IdOf(hints));
}

int64_t NSImageRep::BitsPerSample() const { return Send<int64_t>("bitsPerSample"); }
void NSImageRep::SetBitsPerSample(int64_t bits) { Send<void>("setBitsPerSample:", bits); }
std::string NSImageRep::ColorSpaceName() const { return Send<std::string>("colorSpaceName"); }
void NSImageRep::SetColorSpaceName(std::string_view name) { Send<void>("setColorSpaceName:", name); }
bool NSImageRep::HasAlpha() const { return Send<bool>("hasAlpha"); }
void NSImageRep::SetHasAlpha(bool hasAlpha) { Send<void>("setAlpha:", hasAlpha); }
bool NSImageRep::IsOpaque() const { return Send<bool>("isOpaque"); }
void NSImageRep::SetIsOpaque(bool opaque) { Send<void>("setOpaque:", opaque); }
int64_t NSImageRep::PixelsHigh() const { return Send<int64_t>("pixelsHigh"); }
void NSImageRep::SetPixelsHigh(int64_t pixels) { Send<void>("setPixelsHigh:", pixels); }
int64_t NSImageRep::PixelsWide() const { return Send<int64_t>("pixelsWide"); }
void NSImageRep::SetPixelsWide(int64_t pixels) { Send<void>("setPixelsWide:", pixels); }
// Size is in user-space units and separate from the pixel counts: 200 pixels across at a width of
// 100 means two pixels per unit.
NSSize NSImageRep::Size() const { return Send<NSSize>("size"); }
void NSImageRep::SetSize(const NSSize& size) { Send<void>("setSize:", size); }

} // namespace Cocoa
