#pragma once
// Cocoa::NSFont: a native font; the standard fonts of the interface, fonts by
// name, matrix or descriptor, the standard sizes, the user's fonts, and a
// font's metrics, glyphs, names, descriptor, matrix and variants.
#include <cstdint>
#include <string>
#include <string_view>

#include "bridge/NSObject.h"
#include "bridge/Structures.h"

namespace Cocoa {

class NSAffineTransform;
class NSCharacterSet;
class NSFontDescriptor;
class NSGraphicsContext;

class NSFont : public NSObject {
public:
  // The font matrix: the linear part, then the translation; AppKit's C array
  // of six values.
  struct NSFontMatrix {
    double m11 = 0, m12 = 0, m21 = 0, m22 = 0, tX = 0, tY = 0;
    bool operator==(const NSFontMatrix&) const = default;
  };
  static_assert(sizeof(NSFontMatrix) == 48);

  // AppKit's values, passed through unchanged.
  enum class NSFontRenderingMode : int64_t { Default = 0, Antialiased = 1, IntegerAdvancements = 2,
                                             AntialiasedIntegerAdvancements = 3 };
  enum class NSStringEncoding : int64_t {};
  enum class NSControlSize : int64_t { Regular = 0, Small = 1, Mini = 2 };

  using NSObject::NSObject;

  // The standard fonts of a size: a new wrapper per call; Nil for a nil answer.
  static fw::Ref<NSFont> BoldSystemFontOfSize(double size);
  static fw::Ref<NSFont> ControlContentFontOfSize(double size);
  static fw::Ref<NSFont> LabelFont(double size);
  static fw::Ref<NSFont> MenuBarFont(double size);
  static fw::Ref<NSFont> MenuFont(double size);
  static fw::Ref<NSFont> MessageFont(double size);
  static fw::Ref<NSFont> PaletteFont(double size);
  static fw::Ref<NSFont> SystemFontOfSize(double size);
  static fw::Ref<NSFont> TitleBarFont(double size);
  static fw::Ref<NSFont> ToolTipsFont(double size);
  static fw::Ref<NSFont> UserFixedPitchFont(double size);
  static fw::Ref<NSFont> UserFont(double size);

  // Nil when no installed font has the name.
  static fw::Ref<NSFont> FontWithName(std::string_view name, double size);
  static fw::Ref<NSFont> FontWithName(std::string_view name, const NSFontMatrix& matrix);
  // NilObjectException for a Nil descriptor.
  static fw::Ref<NSFont> FontWithDescriptor(const fw::Ref<NSFontDescriptor>& descriptor, double size);
  // NilObjectException for a Nil descriptor or transform.
  static fw::Ref<NSFont> FontWithDescriptor(const fw::Ref<NSFontDescriptor>& descriptor,
                                            const fw::Ref<NSAffineTransform>& transform);

  static double LabelFontSize();
  static double SmallSystemFontSize();
  static double SystemFontSize();
  static double SystemFontSizeForControlSize(NSControlSize controlSize);
  // An absent font is sent as nil.
  static void SetUserFont(const fw::Ref<NSFont>& font);
  static void SetUserFixedPitchFont(const fw::Ref<NSFont>& font);

  virtual NSSize AdvancementForGlyph(uint32_t glyph) const;
  virtual double Ascender() const;
  virtual NSRect BoundingRectForFont() const;
  virtual NSRect BoundingRectForGlyph(uint32_t glyph) const;
  virtual double CapHeight() const;
  virtual fw::Ref<NSCharacterSet> CoveredCharacterSet() const;
  virtual double Descender() const;
  virtual std::string DisplayName() const;
  virtual std::string FamilyName() const;
  virtual fw::Ref<NSFontDescriptor> FontDescriptor() const;
  virtual std::string FontName() const;
  virtual uint32_t GlyphWithName(std::string_view name) const;
  virtual bool IsFixedPitch() const;
  virtual bool IsVertical() const;
  virtual double ItalicAngle() const;
  virtual double Leading() const;
  // Six zeros for a wrapper without a font.
  virtual NSFontMatrix Matrix() const;
  virtual NSSize MaximumAdvancement() const;
  virtual NSStringEncoding MostCompatibleStringEncoding() const;
  virtual int64_t NumberOfGlyphs() const;
  virtual fw::Ref<NSFont> PrinterFont() const;
  virtual NSFontRenderingMode RenderingMode() const;
  virtual fw::Ref<NSFont> ScreenFont() const;
  virtual fw::Ref<NSFont> ScreenFontWithRenderingMode(NSFontRenderingMode mode) const;
  // Makes the font the current font of the current drawing context.
  // Overloads: a subclass overriding one adds `using NSFont::Set;` to keep the others.
  virtual void Set() const;
  // Makes it the current font of the context; nothing without a context.
  virtual void Set(const fw::Ref<NSGraphicsContext>& context) const;
  virtual fw::Ref<NSAffineTransform> TextTransform() const;
  virtual double UnderlinePosition() const;
  virtual double UnderlineThickness() const;
  virtual fw::Ref<NSFont> VerticalFont() const;
  virtual double XHeight() const;
  double PointSize() const;

private:
  static Class ClassRef();
  static fw::Ref<NSFont> OfSize(const char* selector, double size);
};

} // namespace Cocoa
