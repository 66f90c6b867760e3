#pragma once
// Cocoa::NSParagraphStyle and Cocoa::NSMutableParagraphStyle: a native
// paragraph style, the default one, and its line-break mode.
#include <cstdint>

#include "bridge/NSObject.h"

namespace Cocoa {

class NSParagraphStyle : public NSObject {
public:
  using NSObject::NSObject;

  // A new wrapper on every call; Nil for a nil answer.
  static fw::Ref<NSParagraphStyle> Default();

  // AppKit's line-break-mode number, unchanged.
  virtual int64_t LineBreakMode() const;
};

class NSMutableParagraphStyle : public NSParagraphStyle {
public:
  using NSParagraphStyle::NSParagraphStyle;
  using NSParagraphStyle::LineBreakMode;

  virtual void SetLineBreakMode(int64_t mode);

  // Kept for callers that mark a style finished; nothing reads it.
  bool NoLongerMutable = false;
};

} // namespace Cocoa
