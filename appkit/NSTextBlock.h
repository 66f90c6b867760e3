#pragma once
// Cocoa::NSTextBlock: a native text block, a rectangular block of text in a
// paragraph's layout: content width, values per dimension, widths per layer
// and edge, border and background colours, vertical alignment; where its
// content goes, how large its frame is, and drawing its background.
//
// Values pass to the native block unchanged. Absent colours, containers and
// layout managers are sent as nil; the view is a native pointer sent as it is.
#include <cstdint>

#include "appkit/NSRectEdge.h"
#include "bridge/NSObject.h"
#include "bridge/Structures.h"

namespace Cocoa {

class NSColor;
class NSLayoutManager;
class NSTextContainer;

class NSTextBlock : public NSObject {
public:
  // The platform's values.
  enum class NSTextBlockValueType : uint32_t { Absolute = 0, Percentage = 1 };
  enum class NSTextBlockDimension : uint32_t {
    Width = 0, MinimumWidth = 1, MaximumWidth = 2, Height = 3, MinimumHeight = 4, MaximumHeight = 5 };
  enum class NSTextBlockLayer : int64_t { Padding = 0, Border = 1, Margin = 2 };
  enum class NSTextBlockVerticalAlignment : uint32_t { Top = 0, Middle = 1, Bottom = 2, Baseline = 3 };

  using NSObject::NSObject;
  // A new native text block.
  NSTextBlock();

  // Every edge's border colour.
  // Overloads: a subclass overriding one adds `using NSTextBlock::SetBorderColor;` to keep the others.
  virtual void SetBorderColor(const fw::Ref<NSColor>& color);
  virtual fw::Ref<NSColor> BorderColor(NSRectEdge edge) const;
  virtual void SetBorderColor(NSRectEdge edge, const fw::Ref<NSColor>& color);
  // Rectangles are zeros for a wrapper without a block.
  virtual NSRect Bounds(const NSRect& contentRect, const NSRect& rect, const fw::Ref<NSTextContainer>& container,
                        const NSRange& characterRange) const;
  virtual double ContentWidth() const;
  virtual void SetContentWidth(NSTextBlockValueType type, double width);
  virtual NSTextBlockValueType ContentWidthValueType() const;
  virtual void DrawBackground(const NSRect& frame, id view, const NSRange& characterRange,
                              const fw::Ref<NSLayoutManager>& layoutManager) const;
  virtual NSRect Rect(const NSPoint& point, const NSRect& rect, const fw::Ref<NSTextContainer>& container,
                      const NSRange& characterRange) const;
  virtual double Value(NSTextBlockDimension dimension) const;
  virtual void SetValue(NSTextBlockValueType type, NSTextBlockDimension dimension, double value);
  virtual NSTextBlockValueType ValueType(NSTextBlockDimension dimension) const;
  virtual double Width(NSTextBlockLayer layer, NSRectEdge edge) const;
  // Overloads: a subclass overriding one adds `using NSTextBlock::SetWidth;` to keep the others.
  virtual void SetWidth(NSTextBlockValueType type, NSTextBlockLayer layer, NSRectEdge edge, double width);
  // Every edge of the layer.
  virtual void SetWidth(NSTextBlockValueType type, NSTextBlockLayer layer, double width);
  virtual NSTextBlockValueType WidthValueType(NSTextBlockLayer layer, NSRectEdge edge) const;

  fw::Ref<NSColor> BackgroundColor() const;
  void SetBackgroundColor(const fw::Ref<NSColor>& color) const;
  NSTextBlockVerticalAlignment VerticalAlignment() const;
  void SetVerticalAlignment(NSTextBlockVerticalAlignment alignment) const;
};

} // namespace Cocoa
