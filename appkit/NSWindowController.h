#pragma once
// Cocoa::NSWindowController: a native window controller. Its object results
// are always wrappers, without an object when the native answer is nil.
#include <cstdint>

#include "appkit/NSResponder.h"
#include "framework/Ref.h"

namespace Cocoa {

class NSDocument;
class NSString;
class NSWindow;

class NSWindowController : public NSResponder {
public:
  using NSResponder::NSResponder;
  // A new controller of the window; NilObjectException for Nil, before
  // anything is allocated.
  explicit NSWindowController(const fw::Ref<NSWindow>& window);

  virtual void Close();
  // The controller is the sender.
  virtual void ShowWindow();
  virtual void SynchronizeWindowTitleWithDocumentName();
  virtual void SetDocumentEdited(bool value);
  // A new string of the same text as the native answer; NilObjectException
  // for Nil, before anything is sent.
  virtual fw::Ref<NSString> WindowTitleForDocumentDisplayName(const fw::Ref<NSString>& displayName);

  fw::Ref<NSDocument> Document() const;
  void SetDocument(const fw::Ref<NSDocument>& document);
  fw::Ref<NSWindow> Window() const;
  void SetWindow(const fw::Ref<NSWindow>& window);
  fw::Ref<NSString> WindowFrameAutosaveName() const;
  void SetWindowFrameAutosaveName(const fw::Ref<NSString>& name);
  bool IsWindowLoaded() const;
  bool ShouldCascadeWindows() const;
  void SetShouldCascadeWindows(bool value);
  bool ShouldCloseDocument() const;
  void SetShouldCloseDocument(bool value);
};

} // namespace Cocoa
