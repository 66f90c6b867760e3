/*
 * Passes text container, text storage and display settings to a native layout manager, which holds
 * all the state. Only removal by index is checked on this side before anything is sent.
 */
#include "appkit/NSLayoutManager.h"

#include "appkit/NSTextContainer.h"
#include "appkit/NSTextStorage.h"
#include "foundation/NSArray.h"
#include "framework/Exceptions.h"

namespace Cocoa {

// The native object comes from allocate and initialize, so the wrapper owns that reference, which
// `true` records.
NSLayoutManager::NSLayoutManager() : NSObject(Initialize(Allocate("NSLayoutManager")), true) {}

void NSLayoutManager::AddTextContainer(const fw::Ref<NSTextContainer>& container) {
  Send<void>("addTextContainer:", container);
}

void NSLayoutManager::InsertTextContainer(const fw::Ref<NSTextContainer>& container, int64_t index) {
  Send<void>("insertTextContainer:atIndex:", container, index);
}

// GNUstep reads past its list for an index at or past the count.
void NSLayoutManager::RemoveTextContainer(int64_t index) {
  // The unsigned count is cast so that both sides compare as signed. With two containers, 0 and 1
  // pass, while -1 and 2 throw before the native list is touched.
  if (index < 0 || index >= int64_t(Cocoa::Send<uint64_t>(Send<id>("textContainers"), "count")))
    throw fw::OutOfBoundsException("NSLayoutManager::RemoveTextContainer: the index lies past the text containers.");
  Send<void>("removeTextContainerAtIndex:", index);
}

void NSLayoutManager::ReplaceTextStorage(const fw::Ref<NSTextStorage>& storage) {
  Send<void>("replaceTextStorage:", storage);
}

bool NSLayoutManager::ShowsControlCharacters() const { return Send<bool>("showsControlCharacters"); }
// Const because only the native object changes, not the wrapper.
void NSLayoutManager::SetShowsControlCharacters(bool shows) const { Send<void>("setShowsControlCharacters:", shows); }

bool NSLayoutManager::ShowsInvisibleCharacters() const { return Send<bool>("showsInvisibleCharacters"); }
void NSLayoutManager::SetShowsInvisibleCharacters(bool shows) const {
  Send<void>("setShowsInvisibleCharacters:", shows);
}

fw::Ref<NSArray> NSLayoutManager::TextContainers() const { return WrapBorrowed<NSArray>(Send<id>("textContainers")); }
fw::Ref<NSTextStorage> NSLayoutManager::TextStorage() const {
  return WrapBorrowed<NSTextStorage>(Send<id>("textStorage"));
}

} // namespace Cocoa
