#pragma once
// Cocoa::NSLayoutManager: a native layout manager, which lays a text storage
// out into text containers.
//
// Indexes go unchanged, unchecked against the number of containers.
#include <cstdint>

#include "bridge/NSObject.h"

namespace Cocoa {

class NSArray;
class NSTextContainer;
class NSTextStorage;

class NSLayoutManager : public NSObject {
public:
  using NSObject::NSObject;
  // A new native layout manager, owned.
  NSLayoutManager();

  // NilObjectException for a Nil container.
  virtual void AddTextContainer(const fw::Ref<NSTextContainer>& container);
  virtual void InsertTextContainer(const fw::Ref<NSTextContainer>& container, int64_t index);
  // OutOfBoundsException for an index outside the containers.
  virtual void RemoveTextContainer(int64_t index);
  // NilObjectException for a Nil storage.
  virtual void ReplaceTextStorage(const fw::Ref<NSTextStorage>& storage);

  bool ShowsControlCharacters() const;
  void SetShowsControlCharacters(bool shows) const;
  bool ShowsInvisibleCharacters() const;
  void SetShowsInvisibleCharacters(bool shows) const;
  fw::Ref<NSArray> TextContainers() const;
  fw::Ref<NSTextStorage> TextStorage() const;
};

} // namespace Cocoa
