/*
 * Passes layout manager registration, attribute fixing and edit state queries on to the native
 * text storage, which holds the state.
 */
#include "appkit/NSTextStorage.h"

#include "appkit/NSLayoutManager.h"
#include "foundation/NSArray.h"

namespace Cocoa {

// The reference is sent without IdOf, so a Nil manager raises instead of reaching the native
// storage as nil.
void NSTextStorage::AddLayoutManager(const fw::Ref<NSLayoutManager>& manager) {
  Send<void>("addLayoutManager:", manager);
}

void NSTextStorage::EnsureAttributesAreFixedInRange(const NSRange& range) {
  Send<void>("ensureAttributesAreFixedInRange:", range);
}

void NSTextStorage::RemoveLayoutManager(const fw::Ref<NSLayoutManager>& manager) {
  Send<void>("removeLayoutManager:", manager);
}

NSRange NSTextStorage::EditedRange() const { return Send<NSRange>("editedRange"); }
bool NSTextStorage::FixesAttributesLazily() const { return Send<bool>("fixesAttributesLazily"); }
fw::Ref<NSArray> NSTextStorage::LayoutManagers() const { return WrapBorrowed<NSArray>(Send<id>("layoutManagers")); }

} // namespace Cocoa
