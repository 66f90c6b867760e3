#pragma once
// Cocoa::NSButton: an AppKit button (push button, check box, radio button…)
// hosted in a canvas.
//
// Until the native button exists, the values of the properties backed by a
// field (titles, images, style, type, …) are kept in the wrapper; when the
// control opens they are pushed to the new button in a fixed order, and then
// Open is raised. A wrapper made around an existing button acts on it at once.
#include <cstdint>
#include <string>

#include "appkit/controls/NSControl.h"

namespace fw {
class Picture;
}

namespace Cocoa {

class NSAttributedString;
class NSImage;
class NSString;

class NSButton : public NSControl {
public:
  // AppKit's numbers for these settings.
  enum class NSBezelStyle : int64_t {
    Rounded = 1,
    RegularSquare = 2,
    ThickSquare = 3,
    ThickerSquare = 4,
    Disclosure = 5,
    ShadowlessSquare = 6,
    Circular = 7,
    TexturedSquare = 8,
    HelpButton = 9,
    SmallSquare = 10,
    TexturedRounded = 11,
    RoundRect = 12,
    Recessed = 13,
    RoundedDisclosure = 14,
  };
  enum class NSButtonType : int64_t {
    MomentaryLight = 0,
    PushOnPushOff = 1,
    Toggle = 2,
    Switch = 3,
    Radio = 4,
    MomentaryChange = 5,
    OnOff = 6,
    MomentaryPushIn = 7,
  };
  enum class NSImagePosition : int64_t {
    NoImage = 0,
    ImageOnly = 1,
    ImageLeft = 2,
    ImageRight = 3,
    ImageBelow = 4,
    ImageAbove = 5,
    ImageOverlaps = 6,
  };

  explicit NSButton(std::string name = {});
  NSButton(std::string name, int64_t left, int64_t top, int64_t width, int64_t height);
  NSButton(id button, bool hasOwnership);

  void Highlight(bool highlighted);
  void NextState();
  // A click, with its action.
  void Push();

  // Backed by a field until the native button exists.
  bool AllowsMixedState() const;
  void SetAllowsMixedState(bool allows);
  std::string AlternateTitle() const;
  void SetAlternateTitle(const std::string& title);
  NSBezelStyle BezelStyle() const;
  void SetBezelStyle(NSBezelStyle style);
  int64_t Style() const;
  void SetStyle(int64_t style);
  bool Bordered() const;
  void SetBordered(bool bordered);
  void SetButtonType(NSButtonType type);
  void SetType(int64_t type);
  int64_t ImagePosition() const;
  void SetImagePosition(int64_t position);
  bool ShowsBorderOnlyWhileMouseInside() const;
  void SetShowsBorderOnlyWhileMouseInside(bool shows);
  int64_t State() const;
  void SetState(int64_t state);
  std::string Title() const;
  void SetTitle(const std::string& title);
  bool Transparent() const;
  void SetTransparent(bool transparent);
  // An empty picture is only kept: it never clears a native image.
  fw::Ref<fw::Picture> Image() const;
  void SetImage(const fw::Ref<fw::Picture>& picture);
  fw::Ref<fw::Picture> AlternateImage() const;
  void SetAlternateImage(const fw::Ref<fw::Picture>& picture);

  // Native only. The wrapper getters answer a new wrapper on every call
  // (holding nothing without a native button); setting an empty Ref raises
  // fw::NilObjectException, except for the images, which it clears.
  fw::Ref<NSAttributedString> AttributedTitle() const;
  void SetAttributedTitle(const fw::Ref<NSAttributedString>& title);
  fw::Ref<NSAttributedString> AttributedAlternateTitle() const;
  void SetAttributedAlternateTitle(const fw::Ref<NSAttributedString>& title);
  fw::Ref<NSString> KeyEquivalent() const;
  void SetKeyEquivalent(const fw::Ref<NSString>& key);
  uint64_t KeyEquivalentModifierMask() const;
  void SetKeyEquivalentModifierMask(uint64_t mask);
  fw::Ref<NSImage> NativeImage() const;
  void SetNativeImage(const fw::Ref<NSImage>& image);
  fw::Ref<NSImage> NativeAlternateImage() const;
  void SetNativeAlternateImage(const fw::Ref<NSImage>& image);
  NSImagePosition NativeImagePosition() const;
  void SetNativeImagePosition(NSImagePosition position);

  // The box is ticked: its state is on. A mixed box and a button without
  // its native button answer false.
  bool BooleanValue() const;

protected:
  // Pushes the kept values to the new native button, then raises Open.
  void Event_Open() override;
  std::string Event_NSClassName() override { return "NSButton"; }

private:
  // The kept value without a native button, else the native one.
  template <class T> T Read(const T& field, const char* selector) const {
    return Id() ? Send<T>(selector) : field;
  }
  template <class T> void Write(T& field, const char* selector, const T& value) {
    if (Id()) Send<void>(selector, value);
    else field = value;
  }
  fw::Ref<fw::Picture> ReadPicture(const fw::Ref<fw::Picture>& field, const fw::Ref<NSImage>& image) const;
  void WritePicture(fw::Ref<fw::Picture>& field, const char* selector, const fw::Ref<fw::Picture>& picture);

  bool InitialAllowsMixedState = false;
  fw::Ref<fw::Picture> InitialAlternateImage;
  std::string initialAlternateTitle;
  bool InitialBordered = false;
  int64_t InitialButtonStyle = 0;
  int64_t InitialButtonType = 0;
  fw::Ref<fw::Picture> InitialImage;
  int64_t InitialImagePosition = 0;
  bool InitialShowsBorderOnlyWhileMouseInside = false;
  int64_t InitialState = 0;
  std::string initialTitle;
  bool InitialTransparent = false;
};

} // namespace Cocoa
