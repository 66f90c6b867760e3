/*
 * Wraps native NSColor objects and converts between them and fw::Color. Factories message the
 * class and wrap the answer, mostly through BorrowedColor; the standard colours and control tints
 * build their wrapper with fw::New instead. Accessors pass straight through to the wrapped object,
 * so they work in whatever colour space it has. ColorValue is the exception: it converts to
 * calibrated RGB first, then keeps the result in the wrapper for later calls. Conversions between
 * spaces go through Converted, which hands back this same wrapper when the native colour did not
 * change.
 */
#include "appkit/NSColor.h"

#include <algorithm>
#include <cmath>

#include "appkit/NSColorspace.h"
#include "appkit/NSImage.h"
#include "appkit/NSPasteboard.h"
#include "bridge/VersionGates.h"
#include "foundation/ColorComponents.h"
#include "foundation/NSArray.h"
#include "foundation/NSDictionary.h"

namespace Cocoa {

namespace {

// The common exit for answers from native code. The standard colours and ControlTint bypass it,
// because they return a wrapper whatever the answer is.
fw::Ref<NSColor> BorrowedColor(id color) { return WrapBorrowed<NSColor>(color); }

// A channel scaled to 0-255 and truncated toward zero; values far outside
// the range (and NaN) stay convertible and are clamped by the colour function.
int64_t TruncatedChannel(double scaled) {
  // Tested first because NaN compares false with both bounds, so the clamp would hand it on, and
  // converting NaN to an integer is undefined.
  if (std::isnan(scaled)) return 0;
  // The bounds are wider than 0-255 on purpose of range only: they make the integer conversion
  // defined without deciding the final value. 300.7 gives 300, -0.5 gives 0 and 1e30 gives 1024.
  return int64_t(std::trunc(std::clamp(scaled, -1024.0, 1024.0)));
}

// The class method named by the template argument, as a plain function.
template <detail::ClassName Selector> id SendClassMethod(Class cls) { return Cocoa::Send<id>(cls, Selector.text); }

} // namespace

// The native colour is made in a lambda because the base class needs it before any member of this
// object exists; the lambda therefore uses only its captured argument. The fw::Color is not
// stored, so ColorValue later reads the channels back from the native colour.
NSColor::NSColor(const fw::Color& color, double)
    : NSObject(
          [&color] {
            // Alpha goes to the native side unchanged, where 1 is opaque. The fourth value of
            // fw::Color::RGB runs the other way, as ComputeColorValue shows.
            const ColorComponents c = ComponentsOfColor(color);
            return Cocoa::Send<id>(NSClassFromString("NSColor"), "colorWithCalibratedRed:green:blue:alpha:", c.Red,
                                   c.Green, c.Blue, c.Alpha);
          }(),
          false) {}

// Uses the cached class, while the constructor, the standard colours and ControlTint look the
// class up by name.
Class NSColor::ClassRef() { return CachedClass<"NSColor">(); }

// Makes a device RGB colour, although the name does not say so; ColorWithRGBACalibrated is the
// calibrated form. Channels are fractions from 0 to 1, not 0-255.
fw::Ref<NSColor> NSColor::ColorWithRGB(double red, double green, double blue, double alpha) {
  return BorrowedColor(Cocoa::Send<id>(ClassRef(), "colorWithDeviceRed:green:blue:alpha:", red, green, blue, alpha));
}
// Uses the space that ComputeColorValue converts to, so the channels need no change of space on
// the way back: a red of 0.5 gives 127.5, truncated to 127.
fw::Ref<NSColor> NSColor::ColorWithRGBACalibrated(double red, double green, double blue, double alpha) {
  return BorrowedColor(Cocoa::Send<id>(ClassRef(), "colorWithCalibratedRed:green:blue:alpha:", red, green, blue, alpha));
}
fw::Ref<NSColor> NSColor::ColorWithSRGB(double red, double green, double blue, double alpha) {
  return BorrowedColor(Cocoa::Send<id>(ClassRef(), "colorWithSRGBRed:green:blue:alpha:", red, green, blue, alpha));
}
// Hue is a fraction of the full circle and not an angle in degrees: green, at 120 degrees, is 1/3.
fw::Ref<NSColor> NSColor::colorWithHSB(double hue, double saturation, double brightness, double alpha) {
  return BorrowedColor(Cocoa::Send<id>(ClassRef(), "colorWithDeviceHue:saturation:brightness:alpha:", hue, saturation,
                                  brightness, alpha));
}
fw::Ref<NSColor> NSColor::ColorWithHSBACalibrated(double hue, double saturation, double brightness, double alpha) {
  return BorrowedColor(Cocoa::Send<id>(ClassRef(), "colorWithCalibratedHue:saturation:brightness:alpha:", hue, saturation,
                                  brightness, alpha));
}
// Device CMYK. Reading red, green or blue from the result needs a conversion first, which
// ColorValue does by itself.
fw::Ref<NSColor> NSColor::colorWithCMYK(double cyan, double magenta, double yellow, double black, double alpha) {
  return BorrowedColor(Cocoa::Send<id>(ClassRef(), "colorWithDeviceCyan:magenta:yellow:black:alpha:", cyan, magenta,
                                  yellow, black, alpha));
}
// White runs from 0 for black to 1 for white. The result is a grey colour with two components,
// white and alpha.
fw::Ref<NSColor> NSColor::ColorWithWA(double white, double alpha) {
  return BorrowedColor(Cocoa::Send<id>(ClassRef(), "colorWithDeviceWhite:alpha:", white, alpha));
}
fw::Ref<NSColor> NSColor::ColorWithWACalibrated(double white, double alpha) {
  return BorrowedColor(Cocoa::Send<id>(ClassRef(), "colorWithCalibratedWhite:alpha:", white, alpha));
}
fw::Ref<NSColor> NSColor::GenericGamma22Color(double white, double alpha) {
  return BorrowedColor(Cocoa::Send<id>(ClassRef(), "colorWithGenericGamma22White:alpha:", white, alpha));
}
// Picks a named colour by catalogue and colour name; CatalogNameComponent and ColorNameComponent
// read the two names back.
fw::Ref<NSColor> NSColor::CatalogColor(std::string_view catalogName, std::string_view colorName) {
  return BorrowedColor(Cocoa::Send<id>(ClassRef(), "colorWithCatalogName:colorName:", catalogName, colorName));
}
fw::Ref<NSColor> NSColor::PatternImageColor(const fw::Ref<NSImage>& image) {
  return BorrowedColor(Cocoa::Send<id>(ClassRef(), "colorWithPatternImage:", IdOf(image)));
}
// The native class answers nil when the pasteboard holds no colour. WriteToPasteboard is the
// counterpart that puts one there.
fw::Ref<NSColor> NSColor::ColorFromPasteboard(const fw::Ref<NSPasteboard>& pasteboard) {
  return BorrowedColor(Cocoa::Send<id>(ClassRef(), "colorFromPasteboard:", IdOf(pasteboard)));
}

// Native code gets a bare pointer and a count, so the list is checked against the space
// beforehand. An invalid space or a list of the wrong length gives null, and nothing is sent to
// create a colour.
fw::Ref<NSColor> NSColor::ColorspaceColor(const fw::Ref<NSColorspace>& space, const std::vector<double>& components) {
  if (!IsValid(space)) return nullptr;
  const int64_t count = int64_t(components.size());
  // The extra one is alpha, which the space does not count: a grey space needs 2 values, RGB 4 and
  // CMYK 5. The validity test above must come first, since the space is dereferenced here.
  if (count != space->NumberOfColorComponents() + 1) return nullptr;
  return BorrowedColor(Cocoa::Send<id>(ClassRef(), "colorWithColorSpace:components:count:", space->Id(),
                                  static_cast<const double*>(components.data()), count));
}

// Computed on the first call and kept per wrapper. A system colour that changes later keeps its
// old value in this wrapper, while a new wrapper computes its own.
fw::Color NSColor::ColorValue() {
  if (!mColorComputed) {
    mColor = ComputeColorValue();
    // Set only after the computation returns, so if that throws, the next call tries again instead
    // of returning an unset colour.
    mColorComputed = true;
  }
  return mColor;
}

fw::Variant NSColor::VariantValue() { return ColorValue(); }

// Converts before reading, because getRed:green:blue:alpha: applies only to colours in an RGB
// space. When no valid conversion comes back, the channels are read from this colour as it stands.
fw::Color NSColor::ComputeColorValue() {
  // The message below fills these by address. Zero is what remains for a channel it does not
  // write.
  double red = 0, green = 0, blue = 0, alpha = 0;
  fw::Ref<NSColor> calibrated = ConvertColorspace("NSCalibratedRGBColorSpace");
  // The id belongs to the wrapper in calibrated, which must stay in scope until the channels have
  // been read.
  id target = IsValid(calibrated) ? calibrated->Id() : Id();
  Cocoa::Send<void>(target, "getRed:green:blue:alpha:", &red, &green, &blue, &alpha);
  // Native alpha is opacity and the fourth value here is transparency, hence the subtraction.
  // Components 1, 0.5, 0 with alpha 0.25 give 255, 127, 0 and 191, the last from 255 - 63.75 =
  // 191.25. Channels are truncated, not rounded.
  return fw::Color::RGB(TruncatedChannel(255 * red), TruncatedChannel(255 * green), TruncatedChannel(255 * blue),
                        TruncatedChannel(255 - 255 * alpha));
}

// The fraction is the share of the other colour: 0 keeps this one and 1 gives the other. At 0.25,
// channels of 0.2 and 0.6 blend to 0.3.
fw::Ref<NSColor> NSColor::BlendedColor(double fraction, const fw::Ref<NSColor>& other) const {
  return BorrowedColor(Send<id>("blendedColorWithFraction:ofColor:", fraction, IdOf(other)));
}
// Returns another colour and leaves this one alone, so the value cached by ColorValue stays right.
fw::Ref<NSColor> NSColor::ColorWithAlpha(double alpha) const {
  return BorrowedColor(Send<id>("colorWithAlphaComponent:", alpha));
}
// Mixes this colour with the system highlight colour; the level is the share of the highlight.
// Shadow does the same with the system shadow colour.
fw::Ref<NSColor> NSColor::Highlight(double level) const { return BorrowedColor(Send<id>("highlightWithLevel:", level)); }
fw::Ref<NSColor> NSColor::Shadow(double level) const { return BorrowedColor(Send<id>("shadowWithLevel:", level)); }

// Turns the answer of a conversion into a wrapper. If the native side returned the very object
// held here, the caller gets this wrapper, with any colour value it has already computed.
fw::Ref<NSColor> NSColor::Converted(id answer) {
  // The nil test matters: without it a nil answer would equal a nil Id(), and a failed conversion
  // would look like an unchanged colour.
  if (answer && answer == Id()) return SelfRef<NSColor>();
  return BorrowedColor(answer);
}

// GNUstep answers a grey for a nil space: no space, no colour.
fw::Ref<NSColor> NSColor::ConvertColorspace(const fw::Ref<NSColorspace>& space) {
  if (!IsValid(space)) return nullptr;
  return Converted(Send<id>("colorUsingColorSpace:", IdOf(space)));
}
// Takes the name of a space, such as the one ComputeColorValue passes or one read from
// ColorSpaceName. The name is not checked here.
fw::Ref<NSColor> NSColor::ConvertColorspace(std::string_view spaceName) {
  return Converted(Send<id>("colorUsingColorSpaceName:", spaceName));
}
fw::Ref<NSColor> NSColor::ConvertColorspace(std::string_view spaceName, const fw::Ref<NSDictionary>& device) {
  return Converted(Send<id>("colorUsingColorSpaceName:device:", spaceName, IdOf(device)));
}

fw::Ref<NSColorspace> NSColor::ColorSpace() const { return WrapBorrowed<NSColorspace>(Send<id>("colorSpace")); }
fw::Ref<NSImage> NSColor::PatternImage() const { return WrapBorrowed<NSImage>(Send<id>("patternImage")); }

// Alpha can be read from a colour in any space. The component getters that follow are tied to a
// space: Cocoa raises an exception when, for example, cyan is asked of an RGB colour, so convert
// first.
double NSColor::AlphaComponent() const { return Send<double>("alphaComponent"); }
double NSColor::BlackComponent() const { return Send<double>("blackComponent"); }
double NSColor::BlueComponent() const { return Send<double>("blueComponent"); }
double NSColor::BrightnessComponent() const { return Send<double>("brightnessComponent"); }
double NSColor::CyanComponent() const { return Send<double>("cyanComponent"); }
double NSColor::GreenComponent() const { return Send<double>("greenComponent"); }
double NSColor::HueComponent() const { return Send<double>("hueComponent"); }
double NSColor::MagentaComponent() const { return Send<double>("magentaComponent"); }
double NSColor::RedComponent() const { return Send<double>("redComponent"); }
double NSColor::SaturationComponent() const { return Send<double>("saturationComponent"); }
double NSColor::WhiteComponent() const { return Send<double>("whiteComponent"); }
double NSColor::YellowComponent() const { return Send<double>("yellowComponent"); }
// Counts alpha too, so an RGB colour answers 4. Components relies on this to size its buffer.
int64_t NSColor::NumberOfComponents() const { return Send<int64_t>("numberOfComponents"); }

// The buffer gets its full size before the call, because getComponents: writes through a bare
// pointer and is not told how much room there is.
std::vector<double> NSColor::Components() const {
  // A negative count would turn into a huge size_t; the floor of 0 makes it an empty list.
  std::vector<double> components(size_t(std::max<int64_t>(NumberOfComponents(), 0)));
  Send<void>("getComponents:", components.data());
  return components;
}

// The native method writes directly into the caller's variables. Nothing is converted, so this
// colour must already be CMYK.
void NSColor::GetCMYKA(double& cyan, double& magenta, double& yellow, double& black, double& alpha) const {
  Send<void>("getCyan:magenta:yellow:black:alpha:", &cyan, &magenta, &yellow, &black, &alpha);
}
void NSColor::GetHSBA(double& hue, double& saturation, double& brightness, double& alpha) const {
  Send<void>("getHue:saturation:brightness:alpha:", &hue, &saturation, &brightness, &alpha);
}
// Reads the channels as fractions in the colour's own RGB space. ColorValue differs in converting
// first and in scaling to 0-255.
void NSColor::GetRGBA(double& red, double& green, double& blue, double& alpha) const {
  Send<void>("getRed:green:blue:alpha:", &red, &green, &blue, &alpha);
}
void NSColor::GetWA(double& white, double& alpha) const { Send<void>("getWhite:alpha:", &white, &alpha); }

// The catalogue getters suit named colours, such as those from CatalogColor; Cocoa raises an
// exception for colours in other spaces.
std::string NSColor::CatalogNameComponent() const { return Send<std::string>("catalogNameComponent"); }
std::string NSColor::ColorNameComponent() const { return Send<std::string>("colorNameComponent"); }
std::string NSColor::LocalizedCatalogNameComponent() const {
  return Send<std::string>("localizedCatalogNameComponent");
}
std::string NSColor::LocalizedColorNameComponent() const { return Send<std::string>("localizedColorNameComponent"); }
std::string NSColor::ColorSpaceName() const { return Send<std::string>("colorSpaceName"); }

// Sets both fill and stroke colour of the current graphics context, where the next two methods set
// one each. The methods are const because the context changes and the colour does not.
void NSColor::SetColor() const { Send<void>("set"); }
void NSColor::SetFillColor() const { Send<void>("setFill"); }
void NSColor::SetStrokeColor() const { Send<void>("setStroke"); }
void NSColor::DrawSwatchInRect(const NSRect& rect) const { Send<void>("drawSwatchInRect:", rect); }
void NSColor::WriteToPasteboard(const fw::Ref<NSPasteboard>& pasteboard) const {
  Send<void>("writeToPasteboard:", IdOf(pasteboard));
}

// The setting belongs to the native class, not to a wrapper, so changing it affects colours
// throughout the process.
bool NSColor::IgnoresAlpha() { return Cocoa::Send<bool>(ClassRef(), "ignoresAlpha"); }
void NSColor::SetIgnoresAlpha(bool ignores) { Cocoa::Send<void>(ClassRef(), "setIgnoresAlpha:", ignores); }

// Standard colours: the class is looked up by name at every call, and the
// wrapper exists whatever the answer.
fw::Ref<NSColor> NSColor::MakeObjectFromClassMethod(ClassMethod method) {
  return fw::New<NSColor>(method(NSClassFromString("NSColor")), false);
}

// The template argument makes a separate plain function for each selector, which is what lets the
// selector travel as a ClassMethod pointer.
fw::Ref<NSColor> NSColor::AlternateSelectedControlColor() {
  return MakeObjectFromClassMethod(&SendClassMethod<"alternateSelectedControlColor">);
}
fw::Ref<NSColor> NSColor::AlternateSelectedControlTextColor() {
  return MakeObjectFromClassMethod(&SendClassMethod<"alternateSelectedControlTextColor">);
}
// Each call makes a new wrapper with its own cached value, so comparing two references does not
// tell whether they hold the same colour.
fw::Ref<NSColor> NSColor::Black() { return MakeObjectFromClassMethod(&SendClassMethod<"blackColor">); }
fw::Ref<NSColor> NSColor::Blue() { return MakeObjectFromClassMethod(&SendClassMethod<"blueColor">); }
fw::Ref<NSColor> NSColor::Brown() { return MakeObjectFromClassMethod(&SendClassMethod<"brownColor">); }
fw::Ref<NSColor> NSColor::Clear() { return MakeObjectFromClassMethod(&SendClassMethod<"clearColor">); }
fw::Ref<NSColor> NSColor::Cyan() { return MakeObjectFromClassMethod(&SendClassMethod<"cyanColor">); }
fw::Ref<NSColor> NSColor::DarkGray() { return MakeObjectFromClassMethod(&SendClassMethod<"darkGrayColor">); }
fw::Ref<NSColor> NSColor::Gray() { return MakeObjectFromClassMethod(&SendClassMethod<"grayColor">); }
fw::Ref<NSColor> NSColor::Green() { return MakeObjectFromClassMethod(&SendClassMethod<"greenColor">); }
fw::Ref<NSColor> NSColor::LightGray() { return MakeObjectFromClassMethod(&SendClassMethod<"lightGrayColor">); }
fw::Ref<NSColor> NSColor::Magenta() { return MakeObjectFromClassMethod(&SendClassMethod<"magentaColor">); }
fw::Ref<NSColor> NSColor::Orange() { return MakeObjectFromClassMethod(&SendClassMethod<"orangeColor">); }
fw::Ref<NSColor> NSColor::Purple() { return MakeObjectFromClassMethod(&SendClassMethod<"purpleColor">); }
fw::Ref<NSColor> NSColor::Red() { return MakeObjectFromClassMethod(&SendClassMethod<"redColor">); }
fw::Ref<NSColor> NSColor::White() { return MakeObjectFromClassMethod(&SendClassMethod<"whiteColor">); }
fw::Ref<NSColor> NSColor::Yellow() { return MakeObjectFromClassMethod(&SendClassMethod<"yellowColor">); }

// Sends the selector without asking whether the class has it. Colours that depend on the system
// therefore need a guard in their own method, as LabelColor and underPageBackgroundColor have.
fw::Ref<NSColor> NSColor::InterfaceColor(const char* selector) { return BorrowedColor(Cocoa::Send<id>(ClassRef(), selector)); }

fw::Ref<NSColor> NSColor::ControlBackgroundColor() { return InterfaceColor("controlBackgroundColor"); }
fw::Ref<NSColor> NSColor::ControlColor() { return InterfaceColor("controlColor"); }
fw::Ref<NSColor> NSColor::ControlDarkShadowColor() { return InterfaceColor("controlDarkShadowColor"); }
fw::Ref<NSColor> NSColor::ControlHighlightColor() { return InterfaceColor("controlHighlightColor"); }
fw::Ref<NSColor> NSColor::ControlLightHighlightColor() { return InterfaceColor("controlLightHighlightColor"); }
fw::Ref<NSColor> NSColor::ControlShadowColor() { return InterfaceColor("controlShadowColor"); }
fw::Ref<NSColor> NSColor::ControlTextColor() { return InterfaceColor("controlTextColor"); }
// The word order differs from the selector, which begins with "disabled".
fw::Ref<NSColor> NSColor::ControlTextColorDisabled() { return InterfaceColor("disabledControlTextColor"); }
fw::Ref<NSColor> NSColor::GridColor() { return InterfaceColor("gridColor"); }
fw::Ref<NSColor> NSColor::HeaderColor() { return InterfaceColor("headerColor"); }
fw::Ref<NSColor> NSColor::HeaderTextColor() { return InterfaceColor("headerTextColor"); }
fw::Ref<NSColor> NSColor::HighlightColor() { return InterfaceColor("highlightColor"); }
fw::Ref<NSColor> NSColor::KeyboardFocusIndicatorColor() { return InterfaceColor("keyboardFocusIndicatorColor"); }
fw::Ref<NSColor> NSColor::KnobColor() { return InterfaceColor("knobColor"); }
// Null before Yosemite, so callers must allow for a missing colour. The version test keeps the
// selector from being sent to a class that lacks it.
fw::Ref<NSColor> NSColor::LabelColor() { return Carbon::IsYosemite() ? InterfaceColor("labelColor") : nullptr; }
fw::Ref<NSColor> NSColor::ScrollBarColor() { return InterfaceColor("scrollBarColor"); }
fw::Ref<NSColor> NSColor::SecondaryLabelColor() {
  return Carbon::IsYosemite() ? InterfaceColor("secondaryLabelColor") : nullptr;
}
fw::Ref<NSColor> NSColor::SecondarySelectedControlColor() { return InterfaceColor("secondarySelectedControlColor"); }
fw::Ref<NSColor> NSColor::SelectedControlColor() { return InterfaceColor("selectedControlColor"); }
fw::Ref<NSColor> NSColor::SelectedControlTextColor() { return InterfaceColor("selectedControlTextColor"); }
fw::Ref<NSColor> NSColor::SelectedKnobColor() { return InterfaceColor("selectedKnobColor"); }
fw::Ref<NSColor> NSColor::SelectedMenuItemColor() { return InterfaceColor("selectedMenuItemColor"); }
fw::Ref<NSColor> NSColor::SelectedMenuItemTextColor() { return InterfaceColor("selectedMenuItemTextColor"); }
fw::Ref<NSColor> NSColor::SelectedTextBackgroundColor() { return InterfaceColor("selectedTextBackgroundColor"); }
fw::Ref<NSColor> NSColor::SelectedTextColor() { return InterfaceColor("selectedTextColor"); }
fw::Ref<NSColor> NSColor::ShadowColor() { return InterfaceColor("shadowColor"); }
fw::Ref<NSColor> NSColor::TextBackgroundColor() { return InterfaceColor("textBackgroundColor"); }
fw::Ref<NSColor> NSColor::TextColor() { return InterfaceColor("textColor"); }
// Guarded twice: by system version, and by asking whether the class responds at all.
fw::Ref<NSColor> NSColor::underPageBackgroundColor() {
  if (!Carbon::IsMountainLion()) return nullptr;
  // The class itself is the receiver of a class method, hence its conversion to an id for the
  // call.
  return BorrowedColor(Cocoa::SendIfResponds<id>(AsId(ClassRef()), "underPageBackgroundColor"));
}
fw::Ref<NSColor> NSColor::WindowBackgroundColor() { return InterfaceColor("windowBackgroundColor"); }
fw::Ref<NSColor> NSColor::WindowFrameColor() { return InterfaceColor("windowFrameColor"); }
fw::Ref<NSColor> NSColor::WindowFrameTextColor() { return InterfaceColor("windowFrameTextColor"); }

// Unlike InterfaceColor, this returns a wrapper even when the answer is nil, so a non-null
// reference does not prove there is a colour. The four tint methods below share this.
fw::Ref<NSColor> NSColor::ControlTint(NSControlTint tint) {
  return fw::New<NSColor>(Cocoa::Send<id>(NSClassFromString("NSColor"), "colorForControlTint:", tint), false);
}
fw::Ref<NSColor> NSColor::ControlTintBlue() { return ControlTint(NSControlTint::Blue); }
fw::Ref<NSColor> NSColor::ControlTintClear() { return ControlTint(NSControlTint::Clear); }
fw::Ref<NSColor> NSColor::ControlTintDefault() { return ControlTint(NSControlTint::Default); }
fw::Ref<NSColor> NSColor::ControlTintGraphite() { return ControlTint(NSControlTint::Graphite); }
NSColor::NSControlTint NSColor::CurrentControlTint() {
  return Cocoa::Send<NSControlTint>(ClassRef(), "currentControlTint");
}

// Returns the row colours in the order of the native array, to be used in turn: with two colours,
// row 3 takes index 3 % 2 = 1.
std::vector<fw::Ref<NSColor>> NSColor::ControlAlternatingRowBackgroundColors() {
  auto colors = WrapBorrowed<NSArray>(Cocoa::Send<id>(ClassRef(), "controlAlternatingRowBackgroundColors"));
  // Without a native array the list is empty, so callers must check its size before taking a row
  // number modulo it.
  return colors ? colors->WrappedElements<NSColor>() : std::vector<fw::Ref<NSColor>>{};
}

} // namespace Cocoa
