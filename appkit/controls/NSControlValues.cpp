// The value, text, font, formatter, alignment and geometry of the native
// control.
#include "appkit/NSAttributedString.h"
#include "appkit/NSFont.h"
#include "appkit/NSView.h"
#include "appkit/controls/NSControl.h"
#include "foundation/NSFormatter.h"

namespace Cocoa {

// The type of the fallback given to Ask is also the type the native answer is read as, so it has
// to match what the selector returns.
NSControl::NSTextAlignment NSControl::Alignment() const {
  return Ask(NSTextAlignment::Natural, "alignment");
}
void NSControl::SetAlignment(NSTextAlignment alignment) { Tell("setAlignment:", alignment); }

// GNUstep's controls lack the expansion tool tips.
bool NSControl::AllowsExpansionToolTips() const { return mId && SendIfResponds<bool>(mId, "allowsExpansionToolTips"); }
void NSControl::SetAllowsExpansionToolTips(bool allows) {
  if (mId) SendIfResponds<void>(mId, "setAllowsExpansionToolTips:", allows);
}

fw::Ref<NSAttributedString> NSControl::AttributedStringValue() const {
  if (!mId) return fw::New<NSAttributedString>("");
  return WrapAlways<NSAttributedString>(Send<id>("attributedStringValue"));
}
void NSControl::SetAttributedStringValue(const fw::Ref<NSAttributedString>& value) {
  Tell("setAttributedStringValue:", value);
}

bool NSControl::autoresizesSubviews() const { return Ask(false, "autoresizesSubviews"); }

std::string NSControl::Description() const { return Ask<std::string>({}, "description"); }

double NSControl::DoubleValue() const { return Ask(0.0, "doubleValue"); }
void NSControl::SetDoubleValue(double value) { Tell("setDoubleValue:", value); }

// The fallback 0.0f makes Ask read a float; with 0.0 it would read the kit's float answer as a
// double.
double NSControl::FloatValue() const { return Ask(0.0f, "floatValue"); }
// Narrowing loses digits: 0.1 is sent as about 0.100000001.
void NSControl::SetFloatValue(double value) { Tell("setFloatValue:", float(value)); }

fw::Ref<NSFont> NSControl::Font() const { return WrapAlways<NSFont>(Send<id>("font")); }
void NSControl::SetFont(const fw::Ref<NSFont>& font) { Tell("setFont:", font); }

// A control without a formatter also gives a wrapper, one around nil, so testing for an empty Ref
// does not tell.
fw::Ref<NSFormatter> NSControl::Formatter() const { return WrapAlways<NSFormatter>(Send<id>("formatter")); }
void NSControl::SetFormatter(const fw::Ref<NSFormatter>& formatter) { Tell("setFormatter:", formatter); }

NSRect NSControl::Frame() const { return Ask(NSRect{}, "frame"); }
void NSControl::SetFrame(const NSRect& frame) { Tell("setFrame:", frame); }

NSRect NSControl::NativeBounds() const { return Ask(NSRect{}, "bounds"); }
void NSControl::SetNativeBounds(const NSRect& bounds) { Tell("setBounds:", bounds); }

// The fallback is spelled as 64 bits wide because a plain -1 would make Ask read an int. A control
// whose value is -1 gives the same answer as no control.
int64_t NSControl::IntegerValue() const { return Ask(int64_t{-1}, "integerValue"); }
void NSControl::SetIntegerValue(int64_t value) { Tell("setIntegerValue:", value); }

bool NSControl::IsFlipped() const { return Send<bool>("isFlipped"); }

std::string NSControl::StringValue() const { return Ask<std::string>({}, "stringValue"); }
void NSControl::SetStringValue(const std::string& value) { Tell("setStringValue:", value); }

fw::Ref<NSView> NSControl::View() const { return WrapBorrowed<NSView>(mId); }

// Answers the native control itself, not the value the kit calls objectValue.
fw::Ref<NSObject> NSControl::ObjectValue() const { return WrapBorrowed<NSObject>(mId); }
// Only mId changes: the target recorded in mTargeted stays with the former control, while later
// getters and setters reach the new one. An empty or invalid value changes nothing.
void NSControl::SetObjectValue(const fw::Ref<NSObject>& value) {
  if (IsValid(value)) mId = value->Id();
}

} // namespace Cocoa
