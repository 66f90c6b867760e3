#pragma once
// Cocoa::NSColor: a native colour; its conversions to and from framework
// colours, the class factories, components, colour-space conversions,
// derived colours, names, drawing state and pasteboard writing, and the
// standard, interface and tint colours of the class.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "bridge/NSObject.h"
#include "bridge/Structures.h"
#include "framework/Color.h"
#include "framework/Variant.h"

namespace Cocoa {

class NSColorspace;
class NSDictionary;
class NSImage;
class NSPasteboard;

class NSColor : public NSObject {
public:
  // The native control tints, passed through unchanged.
  enum class NSControlTint : int64_t { Default = 0, Blue = 1, Graphite = 6, Clear = 7 };
  // A class method of the native colour class: given the class object, it
  // answers a colour (not retained).
  using ClassMethod = id (*)(Class);

  using NSObject::NSObject;
  // A calibrated RGB colour with the framework colour's channels over 255
  // and its transparency byte turned into an opacity. The second argument
  // is accepted and not used. A nil answer leaves no object.
  explicit NSColor(const fw::Color& color, double unused = 1.0);

  // Class factories: Nil for a nil answer. Absent wrapper arguments are sent
  // as nil.
  static fw::Ref<NSColor> ColorWithRGB(double red, double green, double blue, double alpha);
  static fw::Ref<NSColor> ColorWithRGBACalibrated(double red, double green, double blue, double alpha);
  static fw::Ref<NSColor> ColorWithSRGB(double red, double green, double blue, double alpha);
  static fw::Ref<NSColor> colorWithHSB(double hue, double saturation, double brightness, double alpha);
  static fw::Ref<NSColor> ColorWithHSBACalibrated(double hue, double saturation, double brightness, double alpha);
  static fw::Ref<NSColor> colorWithCMYK(double cyan, double magenta, double yellow, double black, double alpha);
  static fw::Ref<NSColor> ColorWithWA(double white, double alpha);
  static fw::Ref<NSColor> ColorWithWACalibrated(double white, double alpha);
  static fw::Ref<NSColor> GenericGamma22Color(double white, double alpha);
  static fw::Ref<NSColor> CatalogColor(std::string_view catalogName, std::string_view colorName);
  static fw::Ref<NSColor> PatternImageColor(const fw::Ref<NSImage>& image);
  static fw::Ref<NSColor> ColorFromPasteboard(const fw::Ref<NSPasteboard>& pasteboard);
  // Nil, with nothing sent, for an absent space or when the components are
  // not exactly the space's components plus alpha: the native side reads
  // that many values whatever the count says.
  static fw::Ref<NSColor> ColorspaceColor(const fw::Ref<NSColorspace>& space, const std::vector<double>& components);

  // The framework colour, computed on the first read and kept: later reads
  // send nothing. Channels are truncated, not rounded; a colour that has no
  // calibrated RGB form is asked for its own RGB components; a wrapper
  // without an object gives fully transparent black.
  fw::Color ColorValue();
  // A Variant holding ColorValue.
  fw::Variant VariantValue() override;

  // Derived colours: Nil for a nil answer.
  virtual fw::Ref<NSColor> BlendedColor(double fraction, const fw::Ref<NSColor>& other) const;
  virtual fw::Ref<NSColor> ColorWithAlpha(double alpha) const;
  virtual fw::Ref<NSColor> Highlight(double level) const;
  virtual fw::Ref<NSColor> Shadow(double level) const;
  // This very wrapper when the native side answers this colour itself.
  // Overloads: a subclass overriding one adds `using NSColor::ConvertColorspace;` to keep the others.
  // Nil, with nothing sent, for an absent space.
  virtual fw::Ref<NSColor> ConvertColorspace(const fw::Ref<NSColorspace>& space);
  virtual fw::Ref<NSColor> ConvertColorspace(std::string_view spaceName);
  virtual fw::Ref<NSColor> ConvertColorspace(std::string_view spaceName, const fw::Ref<NSDictionary>& device);
  virtual fw::Ref<NSColorspace> ColorSpace() const;
  virtual fw::Ref<NSImage> PatternImage() const;

  // Components. A getter that does not fit the colour's space gets what the
  // native side does (an RGB getter on a grey colour raises natively).
  virtual double AlphaComponent() const;
  virtual double BlackComponent() const;
  virtual double BlueComponent() const;
  virtual double BrightnessComponent() const;
  virtual double CyanComponent() const;
  virtual double GreenComponent() const;
  virtual double HueComponent() const;
  virtual double MagentaComponent() const;
  virtual double RedComponent() const;
  virtual double SaturationComponent() const;
  virtual double WhiteComponent() const;
  virtual double YellowComponent() const;
  virtual int64_t NumberOfComponents() const;
  // NumberOfComponents values, in the native order.
  virtual std::vector<double> Components() const;
  // The native colour writes straight into the variables; a wrapper without
  // an object leaves them as they are.
  virtual void GetCMYKA(double& cyan, double& magenta, double& yellow, double& black, double& alpha) const;
  virtual void GetHSBA(double& hue, double& saturation, double& brightness, double& alpha) const;
  virtual void GetRGBA(double& red, double& green, double& blue, double& alpha) const;
  virtual void GetWA(double& white, double& alpha) const;

  virtual std::string CatalogNameComponent() const;
  virtual std::string ColorNameComponent() const;
  virtual std::string LocalizedCatalogNameComponent() const;
  virtual std::string LocalizedColorNameComponent() const;
  std::string ColorSpaceName() const;

  virtual void SetColor() const;
  virtual void SetFillColor() const;
  virtual void SetStrokeColor() const;
  // Needs a focused view or image.
  virtual void DrawSwatchInRect(const NSRect& rect) const;
  virtual void WriteToPasteboard(const fw::Ref<NSPasteboard>& pasteboard) const;

  static bool IgnoresAlpha();
  static void SetIgnoresAlpha(bool ignores);

  // Standard colours: never Nil (a wrapper without an object when the class
  // answers nil).
  static fw::Ref<NSColor> AlternateSelectedControlColor();
  static fw::Ref<NSColor> AlternateSelectedControlTextColor();
  static fw::Ref<NSColor> Black();
  static fw::Ref<NSColor> Blue();
  static fw::Ref<NSColor> Brown();
  static fw::Ref<NSColor> Clear();
  static fw::Ref<NSColor> Cyan();
  static fw::Ref<NSColor> DarkGray();
  static fw::Ref<NSColor> Gray();
  static fw::Ref<NSColor> Green();
  static fw::Ref<NSColor> LightGray();
  static fw::Ref<NSColor> Magenta();
  static fw::Ref<NSColor> Orange();
  static fw::Ref<NSColor> Purple();
  static fw::Ref<NSColor> Red();
  static fw::Ref<NSColor> White();
  static fw::Ref<NSColor> Yellow();

  // Interface colours: Nil for a nil answer, and below their gate (nothing
  // sent).
  static fw::Ref<NSColor> ControlBackgroundColor();
  static fw::Ref<NSColor> ControlColor();
  static fw::Ref<NSColor> ControlDarkShadowColor();
  static fw::Ref<NSColor> ControlHighlightColor();
  static fw::Ref<NSColor> ControlLightHighlightColor();
  static fw::Ref<NSColor> ControlShadowColor();
  static fw::Ref<NSColor> ControlTextColor();
  static fw::Ref<NSColor> ControlTextColorDisabled();
  static fw::Ref<NSColor> GridColor();
  static fw::Ref<NSColor> HeaderColor();
  static fw::Ref<NSColor> HeaderTextColor();
  static fw::Ref<NSColor> HighlightColor();
  static fw::Ref<NSColor> KeyboardFocusIndicatorColor();
  static fw::Ref<NSColor> KnobColor();
  static fw::Ref<NSColor> LabelColor();           // from 10.10
  static fw::Ref<NSColor> ScrollBarColor();
  static fw::Ref<NSColor> SecondaryLabelColor();  // from 10.10
  static fw::Ref<NSColor> SecondarySelectedControlColor();
  static fw::Ref<NSColor> SelectedControlColor();
  static fw::Ref<NSColor> SelectedControlTextColor();
  static fw::Ref<NSColor> SelectedKnobColor();
  static fw::Ref<NSColor> SelectedMenuItemColor();
  static fw::Ref<NSColor> SelectedMenuItemTextColor();
  static fw::Ref<NSColor> SelectedTextBackgroundColor();
  static fw::Ref<NSColor> SelectedTextColor();
  static fw::Ref<NSColor> ShadowColor();
  static fw::Ref<NSColor> TextBackgroundColor();
  static fw::Ref<NSColor> TextColor();
  // From 10.8, and only where the running system has it.
  static fw::Ref<NSColor> underPageBackgroundColor();
  static fw::Ref<NSColor> WindowBackgroundColor();
  static fw::Ref<NSColor> WindowFrameColor();
  static fw::Ref<NSColor> WindowFrameTextColor();

  // Tint colours: never Nil; any tint value is passed unchanged.
  static fw::Ref<NSColor> ControlTint(NSControlTint tint);
  static fw::Ref<NSColor> ControlTintBlue();
  static fw::Ref<NSColor> ControlTintClear();
  static fw::Ref<NSColor> ControlTintDefault();
  static fw::Ref<NSColor> ControlTintGraphite();
  static NSControlTint CurrentControlTint();
  // One wrapper per element, in the native order; empty for a nil answer.
  static std::vector<fw::Ref<NSColor>> ControlAlternatingRowBackgroundColors();

private:
  static Class ClassRef();
  static fw::Ref<NSColor> MakeObjectFromClassMethod(ClassMethod method);
  static fw::Ref<NSColor> InterfaceColor(const char* selector);
  fw::Ref<NSColor> Converted(id answer);
  fw::Color ComputeColorValue();

  fw::Color mColor;
  bool mColorComputed = false;
};

} // namespace Cocoa
