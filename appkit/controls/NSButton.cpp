/*
 * Keeps a button's settings in fields while there is no native button and talks to AppKit once
 * there is one. Read and Write make that choice by testing Id(), and a value goes to one place
 * only, so after opening the fields no longer follow the button. NSControl::OnOpen creates the
 * native button and then calls Event_Open, which sends the kept fields through the same setters.
 * The attributed titles, key equivalents and Native accessors have no field and go straight to the
 * native button.
 */
#include "appkit/controls/NSButton.h"

#include "appkit/NSAttributedString.h"
#include "appkit/NSImage.h"
#include "foundation/NSString.h"
#include "gui/Picture.h"

namespace Cocoa {

NSButton::NSButton(std::string name) : NSControl(std::move(name)) {}

// NSControl creates a native button of this class at once, so setters called after this reach that
// button and leave the fields at their defaults.
NSButton::NSButton(std::string name, int64_t left, int64_t top, int64_t width, int64_t height)
    : NSControl(std::move(name), "NSButton", left, top, width, height) {}

NSButton::NSButton(id button, bool hasOwnership) : NSControl(button, hasOwnership) {}

void NSButton::Highlight(bool highlighted) { Send<void>("highlight:", highlighted); }
void NSButton::NextState() { Send<void>("setNextState"); }
void NSButton::Push() { Send<void>("performClick:", nullptr); }

bool NSButton::AllowsMixedState() const { return Read(InitialAllowsMixedState, "allowsMixedState"); }
void NSButton::SetAllowsMixedState(bool allows) {
  Write(InitialAllowsMixedState, "setAllowsMixedState:", allows);
}

std::string NSButton::AlternateTitle() const { return Read(initialAlternateTitle, "alternateTitle"); }
void NSButton::SetAlternateTitle(const std::string& title) {
  Write(initialAlternateTitle, "setAlternateTitle:", title);
}

NSButton::NSBezelStyle NSButton::BezelStyle() const {
  // The enum is an int64_t underneath, so a number without a name, such as the field's default 0,
  // survives the casts both ways. SetStyle(4) is kept as 4 and read back here as ThickerSquare.
  return NSBezelStyle(Read(InitialButtonStyle, "bezelStyle"));
}
void NSButton::SetBezelStyle(NSBezelStyle style) {
  Write(InitialButtonStyle, "setBezelStyle:", int64_t(style));
}
int64_t NSButton::Style() const { return int64_t(BezelStyle()); }
void NSButton::SetStyle(int64_t style) { SetBezelStyle(NSBezelStyle(style)); }

bool NSButton::Bordered() const { return Read(InitialBordered, "isBordered"); }
void NSButton::SetBordered(bool bordered) { Write(InitialBordered, "setBordered:", bordered); }

// Has no matching getter because AppKit's button does not report its type; the field serves only
// to replay it on opening.
void NSButton::SetButtonType(NSButtonType type) { Write(InitialButtonType, "setButtonType:", int64_t(type)); }
void NSButton::SetType(int64_t type) { SetButtonType(NSButtonType(type)); }

int64_t NSButton::ImagePosition() const { return Read(InitialImagePosition, "imagePosition"); }
void NSButton::SetImagePosition(int64_t position) { Write(InitialImagePosition, "setImagePosition:", position); }

bool NSButton::ShowsBorderOnlyWhileMouseInside() const {
  return Read(InitialShowsBorderOnlyWhileMouseInside, "showsBorderOnlyWhileMouseInside");
}
void NSButton::SetShowsBorderOnlyWhileMouseInside(bool shows) {
  Write(InitialShowsBorderOnlyWhileMouseInside, "setShowsBorderOnlyWhileMouseInside:", shows);
}

// AppKit's numbers: 0 is off, 1 is on and -1 is mixed.
int64_t NSButton::State() const { return Read(InitialState, "state"); }
void NSButton::SetState(int64_t state) { Write(InitialState, "setState:", state); }

std::string NSButton::Title() const { return Read(initialTitle, "title"); }
void NSButton::SetTitle(const std::string& title) { Write(initialTitle, "setTitle:", title); }

bool NSButton::Transparent() const { return Read(InitialTransparent, "isTransparent"); }
void NSButton::SetTransparent(bool transparent) { Write(InitialTransparent, "setTransparent:", transparent); }

fw::Ref<fw::Picture> NSButton::ReadPicture(const fw::Ref<fw::Picture>& field, const fw::Ref<NSImage>& image) const {
  // Callers evaluate the native getter before this test, even without a native button. Its wrapper
  // is never Nil, so it can be dereferenced here, and it is simply dropped when the kept field is
  // the answer.
  return Id() ? image->MakePicture() : field;
}

void NSButton::WritePicture(fw::Ref<fw::Picture>& field, const char* selector, const fw::Ref<fw::Picture>& picture) {
  // An empty picture falls to the else branch even when a native button exists: the button keeps
  // its image, and the getter goes on reporting that image. SetNativeImage and
  // SetNativeAlternateImage are the way to clear one.
  if (Id() && picture) Send<void>(selector, fw::New<NSImage>(picture));
  else field = picture;
}

fw::Ref<fw::Picture> NSButton::Image() const { return ReadPicture(InitialImage, NativeImage()); }
void NSButton::SetImage(const fw::Ref<fw::Picture>& picture) { WritePicture(InitialImage, "setImage:", picture); }

fw::Ref<fw::Picture> NSButton::AlternateImage() const {
  return ReadPicture(InitialAlternateImage, NativeAlternateImage());
}
void NSButton::SetAlternateImage(const fw::Ref<fw::Picture>& picture) {
  WritePicture(InitialAlternateImage, "setAlternateImage:", picture);
}

fw::Ref<NSAttributedString> NSButton::AttributedTitle() const {
  return WrapAlways<NSAttributedString>(Send<id>("attributedTitle"));
}
// Nothing is kept for Event_Open to replay, so a title meant for the opened button has to be set
// once that button exists, for instance from Open.
void NSButton::SetAttributedTitle(const fw::Ref<NSAttributedString>& title) {
  Send<void>("setAttributedTitle:", title);
}

fw::Ref<NSAttributedString> NSButton::AttributedAlternateTitle() const {
  return WrapAlways<NSAttributedString>(Send<id>("attributedAlternateTitle"));
}
void NSButton::SetAttributedAlternateTitle(const fw::Ref<NSAttributedString>& title) {
  Send<void>("setAttributedAlternateTitle:", title);
}

fw::Ref<NSString> NSButton::KeyEquivalent() const {
  return fw::New<NSString>(Send<std::string>("keyEquivalent"));
}
void NSButton::SetKeyEquivalent(const fw::Ref<NSString>& key) { Send<void>("setKeyEquivalent:", key); }

uint64_t NSButton::KeyEquivalentModifierMask() const { return Send<uint64_t>("keyEquivalentModifierMask"); }
void NSButton::SetKeyEquivalentModifierMask(uint64_t mask) { Send<void>("setKeyEquivalentModifierMask:", mask); }

fw::Ref<NSImage> NSButton::NativeImage() const { return WrapAlways<NSImage>(Send<id>("image")); }
void NSButton::SetNativeImage(const fw::Ref<NSImage>& image) {
  // An absent image is turned into an explicit nil, which AppKit takes as no image; passing the
  // empty Ref would raise.
  Send<void>("setImage:", IsValid(image) ? image->Id() : nullptr);
}

fw::Ref<NSImage> NSButton::NativeAlternateImage() const { return WrapAlways<NSImage>(Send<id>("alternateImage")); }
void NSButton::SetNativeAlternateImage(const fw::Ref<NSImage>& image) {
  Send<void>("setAlternateImage:", IsValid(image) ? image->Id() : nullptr);
}

NSButton::NSImagePosition NSButton::NativeImagePosition() const {
  return Send<NSImagePosition>("imagePosition");
}
// Bypasses InitialImagePosition, so unlike SetImagePosition it leaves nothing behind for a button
// opened later.
void NSButton::SetNativeImagePosition(NSImagePosition position) { Send<void>("setImagePosition:", position); }

// GNUstep's text value of a mixed box is "1" too, so the state is asked.
bool NSButton::BooleanValue() const { return Id() && Send<int64_t>("state") == 1; }

// Relies on OnOpen having set the new native button, so that each setter sends its field instead
// of storing it. Untouched defaults are sent too: such a button gets bordered off and image
// position 0, NoImage. The type goes before the images because it can bring an image of its own,
// as a check box does; a kept picture then replaces it, while an empty one is not sent.
void NSButton::Event_Open() {
  SetStyle(InitialButtonStyle);
  SetType(InitialButtonType);
  SetTitle(initialTitle);
  SetAlternateTitle(initialAlternateTitle);
  SetImage(InitialImage);
  SetAlternateImage(InitialAlternateImage);
  SetImagePosition(InitialImagePosition);
  SetBordered(InitialBordered);
  SetTransparent(InitialTransparent);
  SetShowsBorderOnlyWhileMouseInside(InitialShowsBorderOnlyWhileMouseInside);
  // The mixed state is accepted only once it is allowed.
  SetAllowsMixedState(InitialAllowsMixedState);
  SetState(InitialState);
  // Comes last so that Open handlers find the button fully set up and their own changes are not
  // overwritten by the kept values.
  NSControl::Event_Open();
}

} // namespace Cocoa
