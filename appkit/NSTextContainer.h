#pragma once
// Cocoa::NSTextContainer: a native text container, the region a layout
// manager lays text out in, usually tied to a text view: its size, padding,
// tracking of the view, and the line fragments it allows.
#include <cstdint>

#include "bridge/NSObject.h"
#include "bridge/Structures.h"

namespace Cocoa {

class NSLayoutManager;
class NSTextView;

class NSTextContainer : public NSObject {
public:
  // The platform's values, passed through unchanged.
  enum class NSLineSweepDirection : uint32_t { Left = 0, Right = 1, Down = 2, Up = 3 };
  enum class NSLineMovementDirection : uint32_t { DoesntMove = 0, Left = 1, Right = 2, Down = 3, Up = 4 };

  using NSObject::NSObject;
  // A new native container of that size, owned.
  explicit NSTextContainer(const NSSize& size);

  virtual bool ContainsPoint(const NSPoint& point) const;
  virtual bool IsSimpleRectangularTextContainer() const;
  // The first line fragment within the proposed rectangle; the native
  // container writes what is left of it into `remaining`.
  virtual NSRect LineFragmentRect(const NSRect& proposed, NSLineSweepDirection sweep,
                                  NSLineMovementDirection movement, NSRect& remaining) const;
  // Nil sends nil.
  virtual void ReplaceLayoutManager(const fw::Ref<NSLayoutManager>& manager);

  NSSize ContainerSize() const;
  void SetContainerSize(const NSSize& size) const;
  bool HeightTracksTextView() const;
  void SetHeightTracksTextView(bool tracks) const;
  // Setter: nil for Nil.
  fw::Ref<NSLayoutManager> LayoutManager() const;
  void SetLayoutManager(const fw::Ref<NSLayoutManager>& manager) const;
  double LineFragmentPadding() const;
  void SetLineFragmentPadding(double padding) const;
  // Setter: NilObjectException for Nil.
  fw::Ref<NSTextView> TextView() const;
  void SetTextView(const fw::Ref<NSTextView>& view) const;
  bool WidthTracksTextView() const;
  void SetWidthTracksTextView(bool tracks) const;
};

} // namespace Cocoa
