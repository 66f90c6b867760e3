// Colour spaces and colours: plain data; data providers.
#include <algorithm>

#include "native/coregraphics/CGInternal.h"
#include "native/corefoundation/FileRoad.h"

namespace lwcg {

// The array must hold one value more than the space has components, with alpha last. Grey repeats
// its single value in the three channels.
RGBA ToRGBA(const ColorSpace& space, const CGFloat* components) {
  if (space.components == 1) return {components[0], components[0], components[0], components[1]};
  if (space.components == 4) {
    // As the kit converts its CMYK colours: each ink and the black taken off white.
    const auto channel = [&](CGFloat ink) { return 1 - std::min<CGFloat>(1, ink + components[3]); };
    // Ink and black add up and stop at 1: cyan 0.5 with black 0.75 gives 1 - min(1, 1.25) = 0 for
    // red. Index 3 is the black, so alpha is at 4.
    return {channel(components[0]), channel(components[1]), channel(components[2]), components[4]};
  }
  return {components[0], components[1], components[2], components[3]};
}

} // namespace lwcg

using namespace lwcg;

namespace {

CGColorSpaceRef NewColorSpace(size_t components) { return Make<CGColorSpaceRef>(new ColorSpace{components}); }

// Compares with no flags, so case matters. The name has to be non-null, which
// CGColorSpaceCreateWithName checks before calling.
bool NameIs(CFStringRef name, const char* text) {
  CFStringRef expected = CFStringCreateWithCString(nullptr, text, kCFStringEncodingUTF8);
  bool same = CFStringCompare(name, expected, 0) == kCFCompareEqualTo;
  CFRelease(expected);
  return same;
}

// The new colour retains the space and owns its components, so it depends on neither the caller's
// array nor the colour it was copied from.
CGColorRef NewColor(CGColorSpaceRef space, std::vector<CGFloat> components) {
  return Make<CGColorRef>(new Color{Retained<CGColorSpaceRef>(space), std::move(components)});
}

} // namespace

extern "C" {

// An unknown name gives null and not some default space, so callers have to be ready for that.
CGColorSpaceRef CGColorSpaceCreateWithName(CFStringRef name) {
  if (name == nullptr) return nullptr;
  if (NameIs(name, "kCGColorSpaceGenericGray")) return NewColorSpace(1);
  if (NameIs(name, "kCGColorSpaceGenericRGB")) return NewColorSpace(3);
  if (NameIs(name, "kCGColorSpaceGenericCMYK")) return NewColorSpace(4);
  return nullptr;
}

// A space is nothing but its component count here, so the device spaces behave just like the
// generic ones of the same size.
CGColorSpaceRef CGColorSpaceCreateDeviceRGB(void) { return NewColorSpace(3); }
CGColorSpaceRef CGColorSpaceCreateDeviceGray(void) { return NewColorSpace(1); }
CGColorSpaceRef CGColorSpaceCreateDeviceCMYK(void) { return NewColorSpace(4); }

size_t CGColorSpaceGetNumberOfComponents(CGColorSpaceRef space) {
  auto* s = Get<ColorSpace>(space);
  return s != nullptr ? s->components : 0;
}

CGColorRef CGColorCreate(CGColorSpaceRef space, const CGFloat* components) {
  auto* s = Get<ColorSpace>(space);
  // The space is tested first because the length to read comes from it. The caller's array must
  // hold alpha as well: 4 values for RGB, 5 for CMYK.
  if (s == nullptr || components == nullptr || !AllFinite(components, s->components + 1)) return nullptr;
  return NewColor(space, std::vector<CGFloat>(components, components + s->components + 1));
}

CGColorRef CGColorCreateCopy(CGColorRef color) {
  auto* c = Get<Color>(color);
  return c != nullptr ? NewColor(c->space.get(), c->components) : nullptr;
}

CGColorRef CGColorCreateCopyWithAlpha(CGColorRef color, CGFloat alpha) {
  auto* c = Get<Color>(color);
  if (c == nullptr || !IsFinite(alpha)) return nullptr;
  std::vector<CGFloat> components = c->components;
  // Alpha is the last component, and CGColorCreate stores at least that one. The value is taken as
  // given, without clamping to 0..1.
  components.back() = alpha;
  return NewColor(c->space.get(), std::move(components));
}

CGColorSpaceRef CGColorGetColorSpace(CGColorRef color) {
  auto* c = Get<Color>(color);
  return c != nullptr ? c->space.get() : nullptr;
}

// Points into the colour's own vector, so it must not be used after the colour is gone.
const CGFloat* CGColorGetComponents(CGColorRef color) {
  auto* c = Get<Color>(color);
  return c != nullptr ? c->components.data() : nullptr;
}

// Counts alpha too: an RGB colour answers 4 where its space answers 3.
size_t CGColorGetNumberOfComponents(CGColorRef color) {
  auto* c = Get<Color>(color);
  return c != nullptr ? c->components.size() : 0;
}

CGFloat CGColorGetAlpha(CGColorRef color) {
  auto* c = Get<Color>(color);
  return c != nullptr ? c->components.back() : 0;
}

bool CGColorEqualToColor(CGColorRef color1, CGColorRef color2) {
  // Settles identical pointers first, which also makes two nulls equal; one null against a colour
  // is unequal.
  if (color1 == color2) return true;
  auto *c1 = Get<Color>(color1), *c2 = Get<Color>(color2);
  // Components must match exactly, without tolerance. Spaces are compared by size, not by pointer,
  // so a device RGB and a generic RGB colour with the same values are equal.
  return c1 != nullptr && c2 != nullptr && c1->components == c2->components &&
         Get<ColorSpace>(c1->space.get())->components == Get<ColorSpace>(c2->space.get())->components;
}

// No colour of this layer is made from a pattern.
CGPatternRef CGColorGetPattern(CGColorRef) { return nullptr; }

CGDataProviderRef CGDataProviderCreateWithCFData(CFDataRef data) {
  if (data == nullptr) return nullptr;
  // Retains the data without copying the bytes, so the caller may release its own reference
  // afterwards, as CGBitmapContextCreateImage does.
  return Make<CGDataProviderRef>(new DataProvider{Retained<CFDataRef>(data)});
}

// Only a regular file is read, through the file road's one open: a fifo or
// a device could block or never end.
CGDataProviderRef CGDataProviderCreateWithURL(CFURLRef url) {
  // A null URL, a URL without a path and a file that cannot be read all end in null.
  CFStringRef path = url != nullptr ? LWCFCopyPathOfURL(url) : nullptr;
  if (path == nullptr) return nullptr;
  CFDataRef data = LWCFCopyFileContents(path);
  CFRelease(path);
  if (data == nullptr) return nullptr;
  // The true hands over the reference we already own from the read, so no CFRelease follows,
  // unlike for the path above.
  return Make<CGDataProviderRef>(new DataProvider{Retained<CFDataRef>(data, true)});
}

// Makes new data from the provider's bytes, and the caller has to release it.
CFDataRef CGDataProviderCopyData(CGDataProviderRef provider) {
  auto* p = Get<DataProvider>(provider);
  if (p == nullptr) return nullptr;
  return CFDataCreate(nullptr, CFDataGetBytePtr(p->data.get()), CFDataGetLength(p->data.get()));
}

} // extern "C"
