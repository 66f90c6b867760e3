#pragma once
// Cocoa::NSTextView: a native text view, a text object with undo coalescing,
// completion, speech, several selected ranges, typing attributes, and the
// text container and text storage behind it; reachable from a framework
// TextArea.
//
// Its own three actions send nil as the sender. The text is read through
// the inherited StringValue and set with SetStringValue.
#include <cstdint>

#include "appkit/NSText.h"

namespace fw {
class TextArea;
}

namespace Cocoa {

class NSArray;
class NSColor;
class NSDictionary;
class NSTextContainer;
class NSTextStorage;

class NSTextView : public NSText {
public:
  // The platform's values, passed through unchanged.
  enum class NSSelectionGranularity : int64_t { ByCharacter = 0, ByWord = 1, ByParagraph = 2 };

  using NSText::NSText;
  // The area's own text view (the document view of its scroll view),
  // borrowed; NilObjectException for a Nil area.
  explicit NSTextView(const fw::Ref<fw::TextArea>& area);

  virtual void BreakUndoCoalescing();
  virtual void Complete();
  virtual void StartSpeaking();
  virtual void StopSpeaking();

  // The inherited BackgroundColor sends nil for a Nil colour; this setter
  // raises NilObjectException instead.
  fw::Ref<NSColor> BacgroundColor() const;
  void SetBacgroundColor(const fw::Ref<NSColor>& color) const;
  // Setter: NilObjectException for Nil.
  fw::Ref<NSArray> SelectedRanges() const;
  void SetSelectedRanges(const fw::Ref<NSArray>& ranges) const;
  NSSelectionGranularity SelectionGranularity() const;
  void SetSelectionGranularity(NSSelectionGranularity granularity) const;
  // Setter: nil for Nil.
  fw::Ref<NSTextContainer> TextContainer() const;
  void SetTextContainer(const fw::Ref<NSTextContainer>& container) const;
  fw::Ref<NSTextStorage> TextStorage() const;
  // Setter: NilObjectException for Nil.
  fw::Ref<NSDictionary> TypingAttributes() const;
  void SetTypingAttributes(const fw::Ref<NSDictionary>& attributes) const;
};

} // namespace Cocoa
