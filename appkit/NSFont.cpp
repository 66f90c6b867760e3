/*
 * Finds native fonts by role, name, matrix or descriptor and reads their metrics, names and
 * variants. The role factories differ only in the selector they pass to OfSize, and every font
 * answered, whether by a factory or by a getter such as ScreenFont, is wrapped by BorrowedFont, so
 * the wrapper does not own it. Most getters are single sends; Matrix, which reads through a native
 * pointer, and the context form of Set, which tests its argument, do more.
 */
#include "appkit/NSFont.h"

#include "appkit/NSAffineTransform.h"
#include "appkit/NSFontDescriptor.h"
#include "appkit/NSGraphicsContext.h"
#include "foundation/NSCharacterSet.h"
#include "framework/Exceptions.h"

namespace Cocoa {

namespace {
fw::Ref<NSFont> BorrowedFont(id font) { return WrapBorrowed<NSFont>(font); }
} // namespace

Class NSFont::ClassRef() { return CachedClass<"NSFont">(); }

// The selector must name a class method that takes one floating-point size and answers a font,
// since nothing here checks it. The size goes out unchanged; for roles such as the system font,
// AppKit takes 0 to mean the standard size.
fw::Ref<NSFont> NSFont::OfSize(const char* selector, double size) {
  return BorrowedFont(Cocoa::Send<id>(ClassRef(), selector, size));
}

fw::Ref<NSFont> NSFont::BoldSystemFontOfSize(double size) { return OfSize("boldSystemFontOfSize:", size); }
fw::Ref<NSFont> NSFont::ControlContentFontOfSize(double size) { return OfSize("controlContentFontOfSize:", size); }
fw::Ref<NSFont> NSFont::LabelFont(double size) { return OfSize("labelFontOfSize:", size); }
fw::Ref<NSFont> NSFont::MenuBarFont(double size) { return OfSize("menuBarFontOfSize:", size); }
fw::Ref<NSFont> NSFont::MenuFont(double size) { return OfSize("menuFontOfSize:", size); }
fw::Ref<NSFont> NSFont::MessageFont(double size) { return OfSize("messageFontOfSize:", size); }
fw::Ref<NSFont> NSFont::PaletteFont(double size) { return OfSize("paletteFontOfSize:", size); }
fw::Ref<NSFont> NSFont::SystemFontOfSize(double size) { return OfSize("systemFontOfSize:", size); }
fw::Ref<NSFont> NSFont::TitleBarFont(double size) { return OfSize("titleBarFontOfSize:", size); }
fw::Ref<NSFont> NSFont::ToolTipsFont(double size) { return OfSize("toolTipsFontOfSize:", size); }
fw::Ref<NSFont> NSFont::UserFixedPitchFont(double size) { return OfSize("userFixedPitchFontOfSize:", size); }
fw::Ref<NSFont> NSFont::UserFont(double size) { return OfSize("userFontOfSize:", size); }

fw::Ref<NSFont> NSFont::FontWithName(std::string_view name, double size) {
  return BorrowedFont(Cocoa::Send<id>(ClassRef(), "fontWithName:size:", name, size));
}

fw::Ref<NSFont> NSFont::FontWithName(std::string_view name, const NSFontMatrix& matrix) {
  const NSFontMatrix copy = matrix;
  // The native method takes a pointer to six consecutive values, so the address of m11 stands for
  // the whole matrix. This needs m11 to be the first field and the other five to follow it in
  // native order without gaps. The local copy lives until the send returns.
  return BorrowedFont(Cocoa::Send<id>(ClassRef(), "fontWithName:matrix:", name, &copy.m11));
}

fw::Ref<NSFont> NSFont::FontWithDescriptor(const fw::Ref<NSFontDescriptor>& descriptor, double size) {
  // The descriptor is dereferenced for its Id below, so a Nil one is refused with an exception
  // before anything is sent.
  if (!descriptor) throw fw::NilObjectException("FontWithDescriptor of a Nil descriptor");
  return BorrowedFont(Cocoa::Send<id>(ClassRef(), "fontWithDescriptor:size:", descriptor->Id(), size));
}

fw::Ref<NSFont> NSFont::FontWithDescriptor(const fw::Ref<NSFontDescriptor>& descriptor,
                                           const fw::Ref<NSAffineTransform>& transform) {
  if (!descriptor || !transform) throw fw::NilObjectException("FontWithDescriptor of a Nil descriptor or transform");
  return BorrowedFont(
      Cocoa::Send<id>(ClassRef(), "fontWithDescriptor:textTransform:", descriptor->Id(), transform->Id()));
}

double NSFont::LabelFontSize() { return Cocoa::Send<double>(ClassRef(), "labelFontSize"); }
double NSFont::SmallSystemFontSize() { return Cocoa::Send<double>(ClassRef(), "smallSystemFontSize"); }
double NSFont::SystemFontSize() { return Cocoa::Send<double>(ClassRef(), "systemFontSize"); }
// The answer is in points and can be passed straight to SystemFontOfSize.
double NSFont::SystemFontSizeForControlSize(NSControlSize controlSize) {
  return Cocoa::Send<double>(ClassRef(), "systemFontSizeForControlSize:", controlSize);
}

// A Nil font is sent as nil, which AppKit takes as a request to drop the application's own choice
// and go back to the default.
void NSFont::SetUserFont(const fw::Ref<NSFont>& font) { Cocoa::Send<void>(ClassRef(), "setUserFont:", IdOf(font)); }
void NSFont::SetUserFixedPitchFont(const fw::Ref<NSFont>& font) {
  Cocoa::Send<void>(ClassRef(), "setUserFixedPitchFont:", IdOf(font));
}

// Glyph numbers belong to one font: the number must come from this font, for instance from
// GlyphWithName, or it measures some other shape.
NSSize NSFont::AdvancementForGlyph(uint32_t glyph) const { return Send<NSSize>("advancementForGlyph:", glyph); }
double NSFont::Ascender() const { return Send<double>("ascender"); }
NSRect NSFont::BoundingRectForFont() const { return Send<NSRect>("boundingRectForFont"); }
NSRect NSFont::BoundingRectForGlyph(uint32_t glyph) const { return Send<NSRect>("boundingRectForGlyph:", glyph); }
double NSFont::CapHeight() const { return Send<double>("capHeight"); }
fw::Ref<NSCharacterSet> NSFont::CoveredCharacterSet() const {
  return WrapBorrowed<NSCharacterSet>(Send<id>("coveredCharacterSet"));
}
// Measured from the baseline upwards, so it is usually negative. Line height is therefore Ascender
// minus Descender plus Leading: 10 - (-3) + 1 gives 14.
double NSFont::Descender() const { return Send<double>("descender"); }
std::string NSFont::DisplayName() const { return Send<std::string>("displayName"); }
std::string NSFont::FamilyName() const { return Send<std::string>("familyName"); }
fw::Ref<NSFontDescriptor> NSFont::FontDescriptor() const {
  return WrapBorrowed<NSFontDescriptor>(Send<id>("fontDescriptor"));
}
std::string NSFont::FontName() const { return Send<std::string>("fontName"); }
uint32_t NSFont::GlyphWithName(std::string_view name) const { return Send<uint32_t>("glyphWithName:", name); }
bool NSFont::IsFixedPitch() const { return Send<bool>("isFixedPitch"); }
bool NSFont::IsVertical() const { return Send<bool>("isVertical"); }
// In degrees counter-clockwise from the vertical, so a font that leans right has a negative angle,
// such as -12.
double NSFont::ItalicAngle() const { return Send<double>("italicAngle"); }
double NSFont::Leading() const { return Send<double>("leading"); }

NSFont::NSFontMatrix NSFont::Matrix() const {
  const double* values = Send<const double*>("matrix");
  // A null pointer must not be read through, so it gives a default matrix.
  if (!values) return {};
  // The six values are copied out because the array belongs to the native font, and the result may
  // outlive it. An unslanted 12-point font gives 12, 0, 0, 12, 0, 0.
  return {values[0], values[1], values[2], values[3], values[4], values[5]};
}

NSSize NSFont::MaximumAdvancement() const { return Send<NSSize>("maximumAdvancement"); }
NSFont::NSStringEncoding NSFont::MostCompatibleStringEncoding() const {
  return Send<NSStringEncoding>("mostCompatibleStringEncoding");
}
int64_t NSFont::NumberOfGlyphs() const { return Send<int64_t>("numberOfGlyphs"); }
fw::Ref<NSFont> NSFont::PrinterFont() const { return BorrowedFont(Send<id>("printerFont")); }
NSFont::NSFontRenderingMode NSFont::RenderingMode() const { return Send<NSFontRenderingMode>("renderingMode"); }
fw::Ref<NSFont> NSFont::ScreenFont() const { return BorrowedFont(Send<id>("screenFont")); }
fw::Ref<NSFont> NSFont::ScreenFontWithRenderingMode(NSFontRenderingMode mode) const {
  return BorrowedFont(Send<id>("screenFontWithRenderingMode:", mode));
}
void NSFont::Set() const { Send<void>("set"); }
void NSFont::Set(const fw::Ref<NSGraphicsContext>& context) const {
  // Without a valid context nothing is sent. The call does not fall back to the current context,
  // which is the one Set without arguments works on.
  if (IsValid(context)) Send<void>("setInContext:", context->Id());
}
fw::Ref<NSAffineTransform> NSFont::TextTransform() const {
  return WrapBorrowed<NSAffineTransform>(Send<id>("textTransform"));
}
// Counted from the baseline like Descender, so an underline below the text has a negative
// position.
double NSFont::UnderlinePosition() const { return Send<double>("underlinePosition"); }
double NSFont::UnderlineThickness() const { return Send<double>("underlineThickness"); }
fw::Ref<NSFont> NSFont::VerticalFont() const { return BorrowedFont(Send<id>("verticalFont")); }
double NSFont::XHeight() const { return Send<double>("xHeight"); }
double NSFont::PointSize() const { return Send<double>("pointSize"); }

} // namespace Cocoa
