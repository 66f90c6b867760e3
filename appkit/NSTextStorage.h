#pragma once
// Cocoa::NSTextStorage: a native text storage, the attributed string behind
// text views, with the layout managers that lay it out.
//
// The inherited constructors allocate a native (mutable) attributed string,
// not a text storage: a text storage comes from a text view or a layout
// manager, or is adopted.
#include "appkit/NSMutableAttributedString.h"
#include "bridge/Structures.h"

namespace Cocoa {

class NSArray;
class NSLayoutManager;

class NSTextStorage : public NSMutableAttributedString {
public:
  using NSMutableAttributedString::NSMutableAttributedString;

  // NilObjectException for a Nil manager.
  virtual void AddLayoutManager(const fw::Ref<NSLayoutManager>& manager);
  virtual void EnsureAttributesAreFixedInRange(const NSRange& range);
  // NilObjectException for a Nil manager.
  virtual void RemoveLayoutManager(const fw::Ref<NSLayoutManager>& manager);

  NSRange EditedRange() const;
  bool FixesAttributesLazily() const;
  fw::Ref<NSArray> LayoutManagers() const;
};

} // namespace Cocoa
