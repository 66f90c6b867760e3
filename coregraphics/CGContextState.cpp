// CGContext: graphics state, transforms, colours and patterns, text,
// transparency layers and flushing.
#include <algorithm>
#include <bit>

#include "bridge/NativeNumbers.h"
#include "coregraphics/CGColor.h"
#include "coregraphics/CGContext.h"
#include "coregraphics/CGFont.h"
#include "coregraphics/CGPattern.h"
#include "native/coregraphics/CoreGraphics.h"

namespace CoreGraphics {

using Cocoa::NativeInteger;

namespace {

// An uncoloured pattern reads red, green, blue and alpha.
constexpr size_t kPatternComponentsRead = 4;

// Moves the wanted byte to the bottom, masks off the rest and scales 0 to 255 onto 0.0 to 1.0. For
// 0x336699, shift 16 gives 51 / 255 = 0.2, shift 8 gives 0.4 and shift 0 gives 0.6.
double ColorByte(uint32_t value, int shift) { return double((value >> shift) & 255) / 255.0; }

} // namespace

// Pushes a copy of the graphics state, clip and transform included, that RestoreGState pops; calls
// must balance. The current path is not part of that state.
void CGContext::SaveGState() {
  if (*this) Call<void()>("CGContextSaveGState");
}
void CGContext::RestoreGState() {
  if (*this) Call<void()>("CGContextRestoreGState");
}
void CGContext::SetAlpha(double alpha) {
  if (*this) Call<void(double)>("CGContextSetAlpha", alpha);
}
// The enumerator's position is the native number, so Multiply crosses as 1; reordering the
// enumeration would select other modes.
void CGContext::SetBlendMode(CGBlendMode mode) {
  Call<void(int32_t)>("CGContextSetBlendMode", NativeInteger<int32_t>(mode, "CGContextSetBlendMode"));
}
void CGContext::SetFlatness(double flatness) {
  if (*this) Call<void(double)>("CGContextSetFlatness", flatness);
}
void CGContext::SetLineCap(CGLineCap cap) {
  Call<void(int32_t)>("CGContextSetLineCap", NativeInteger<int32_t>(cap, "CGContextSetLineCap"));
}
void CGContext::SetLineJoin(CGLineJoin join) {
  Call<void(int32_t)>("CGContextSetLineJoin", NativeInteger<int32_t>(join, "CGContextSetLineJoin"));
}
void CGContext::SetLineWidth(double width) { Call<void(double)>("CGContextSetLineWidth", width); }
void CGContext::SetMiterLimit(double limit) { Call<void(double)>("CGContextSetMiterLimit", limit); }

// With lengths {4, 2}, a count of 5 passes 2 and a count of 1 passes 1. The phase is how far into
// the pattern the line starts.
void CGContext::SetLineDash(double phase, const std::vector<double>& lengths, uint32_t count) {
  // The layer reads as many lengths as it is told: never more than there are.
  const size_t passed = std::min<size_t>(count, lengths.size());
  // No lengths give a Nil block, which becomes a null pointer with count 0 below; the layer takes
  // that as a solid line. Otherwise the block must live until the call has returned.
  auto array = CFloatArray(lengths);
  Call<void(double, const void*, size_t)>("CGContextSetLineDash", phase, array ? array->Data() : nullptr,
                                          array ? passed : 0);
}

void CGContext::SetRenderingIntent(CGColorRenderingIntent intent) {
  Call<void(int32_t)>("CGContextSetRenderingIntent",
                      NativeInteger<int32_t>(intent, "CGContextSetRenderingIntent"));
}
void CGContext::SetSAllowsAntialiasing(bool allows) { Call<void(bool)>("CGContextSetAllowsAntialiasing", allows); }
void CGContext::SetShouldAntialias(bool should) { Call<void(bool)>("CGContextSetShouldAntialias", should); }
void CGContext::SetShouldSmoothFonts(bool should) { Call<void(bool)>("CGContextSetShouldSmoothFonts", should); }
void CGContext::SetShadow(const CGSize& offset, double blur) {
  if (*this) Call<void(CGSize, double)>("CGContextSetShadow", offset, blur);
}
// The colour is not tested first, so unlike in SetFillColor a Nil colour does not stop the call.
void CGContext::SetShadow(const CGSize& offset, double blur, const fw::Ref<CGColor>& color) {
  if (*this) Call<void(CGSize, double, const void*)>("CGContextSetShadowWithColor", offset, blur, RefOf(color));
}
// The native number is cast without a range check, so a value outside the enumeration would come
// through without a name.
CGInterpolationQuality CGContext::InterpolationQuality() const {
  return CGInterpolationQuality(Call<int32_t()>("CGContextGetInterpolationQuality"));
}
void CGContext::SetInterpolationQuality(CGInterpolationQuality quality) {
  Call<void(int32_t)>("CGContextSetInterpolationQuality",
                      NativeInteger<int32_t>(quality, "CGContextSetInterpolationQuality"));
}

// The transform is combined with the current one, not put in its place, so repeated calls add up;
// the same holds for rotating, scaling and translating. Undo them by restoring a saved state.
void CGContext::ConcatCTM(const CGAffineTransform& transform) {
  if (*this) Call<void(CGAffineTransform)>("CGContextConcatCTM", transform);
}
// An empty wrapper reports the exported identity, which has all fields 0 when the bundle or symbol
// is not found.
CGAffineTransform CGContext::CTM() const {
  return *this ? Call<CGAffineTransform()>("CGContextGetCTM") : CGAffineTransformIdentity();
}
// The angle is in radians.
void CGContext::RotateCTM(double angle) {
  if (*this) Call<void(double)>("CGContextRotateCTM", angle);
}
void CGContext::ScaleCTM(double sx, double sy) {
  if (*this) Call<void(double, double)>("CGContextScaleCTM", sx, sy);
}
void CGContext::TranslateCTM(double tx, double ty) {
  if (*this) Call<void(double, double)>("CGContextTranslateCTM", tx, ty);
}
// NSRect and CGRect share their layout.
Cocoa::NSRect CGContext::ConvertToDeviceSpace(const Cocoa::NSRect& rect) const {
  // An empty wrapper gives back a zero rectangle, not the rectangle it was handed.
  return *this ? Call<Cocoa::NSRect(Cocoa::NSRect)>("CGContextConvertRectToDeviceSpace", rect) : Cocoa::NSRect{};
}
Cocoa::NSRect CGContext::ConvertToUserSpace(const Cocoa::NSRect& rect) const {
  return *this ? Call<Cocoa::NSRect(Cocoa::NSRect)>("CGContextConvertRectToUserSpace", rect) : Cocoa::NSRect{};
}

// A colour that fails the validity test leaves the current fill colour in force.
void CGContext::SetFillColor(const fw::Ref<CGColor>& color) {
  if (*this && IsValid(color)) Call<void(const void*)>("CGContextSetFillColorWithColor", color->Reference());
}
void CGContext::SetFillColor(fw::Color color, double alpha) { SetRGBColor("CGContextSetRGBFillColor", color, alpha); }
void CGContext::SetStrokeColor(const fw::Ref<CGColor>& color) {
  if (*this && IsValid(color)) Call<void(const void*)>("CGContextSetStrokeColorWithColor", color->Reference());
}
void CGContext::SetStrokeColor(fw::Color color, double alpha) {
  SetRGBColor("CGContextSetRGBStrokeColor", color, alpha);
}
// The colour's red, green and blue bytes; its own transparency plays no part.
void CGContext::SetRGBColor(std::string_view function, fw::Color color, double alpha) {
  // Red lies in bits 16 to 23, green in 8 to 15 and blue in 0 to 7; higher bits are ignored. The
  // opacity comes from the separate alpha argument and is passed on as given.
  const uint32_t v = color.Value();
  Call<void(double, double, double, double)>(function, ColorByte(v, 16), ColorByte(v, 8), ColorByte(v, 0), alpha);
}

void CGContext::SetPattern(std::string_view function, const fw::Ref<CGPattern>& pattern,
                           const std::vector<double>& components) {
  // This test comes before the pattern is looked at, so an empty list returns quietly whatever the
  // pattern is, and the earlier pattern stays set.
  if (components.empty()) return;
  // The native function is told no length, so a short list is padded with zeros on a copy: {0.5,
  // 1} becomes {0.5, 1, 0, 0}, while five values stay five. Three colour values for an uncoloured
  // pattern therefore get alpha 0.
  std::vector<double> read = components;
  read.resize(std::max(read.size(), kPatternComponentsRead));
  auto array = CFloatArray(read);
  Call<void(const void*, const void*)>(function, RequiredRefOf(pattern), array->Data());
}
void CGContext::SetFillPattern(const fw::Ref<CGPattern>& pattern, const std::vector<double>& components) {
  SetPattern("CGContextSetFillPattern", pattern, components);
}
void CGContext::SetStrokePattern(const fw::Ref<CGPattern>& pattern, const std::vector<double>& components) {
  SetPattern("CGContextSetStrokePattern", pattern, components);
}
void CGContext::SetPatternPhase(const CGSize& phase) { Call<void(CGSize)>("CGContextSetPatternPhase", phase); }

void CGContext::SetFont(const fw::Ref<CGFont>& font) {
  if (font) Call<void(const void*)>("CGContextSetFont", font->Reference());
}
void CGContext::SetFontSize(double size) { Call<void(double)>("CGContextSetFontSize", size); }
// The two text-position functions are linked.
void CGContext::SetTextMatrix(const CGAffineTransform& matrix) {
  // The bit cast copies the six doubles into the native structure of the same layout; it compiles
  // only while both types have the same size.
  CGContextSetTextMatrix(Native<CGContextRef>(), std::bit_cast<::CGAffineTransform>(matrix));
}
void CGContext::SetTextPosition(double x, double y) { CGContextSetTextPosition(Native<CGContextRef>(), x, y); }
void CGContext::ShowText(std::string_view text) {
  // A string view need not end in a zero byte, so the text is copied to get a terminated buffer.
  // The length passed counts bytes, not characters.
  const std::string bytes(text);
  Call<void(const char*, size_t)>("CGContextShowText", bytes.c_str(), bytes.size());
}

// Drawing from here to EndTransparencyLayer is composited as one group, so each begin needs its
// end. The null stands for no auxiliary options.
void CGContext::BeginTransparencyLayer() {
  if (*this) Call<void(const void*)>("CGContextBeginTransparencyLayer", nullptr);
}
void CGContext::EndTransparencyLayer() {
  if (*this) Call<void()>("CGContextEndTransparencyLayer");
}
void CGContext::Flush() {
  if (*this) Call<void()>("CGContextFlush");
}

} // namespace CoreGraphics
