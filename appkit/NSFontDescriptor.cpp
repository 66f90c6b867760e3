/*
 * Wraps the native font descriptor by turning calls into Objective-C messages and their answers
 * into wrappers, strings or numbers. Factories message the class object from ClassRef, while the
 * remaining queries message the wrapped object. Object answers are borrowed, so they pass through
 * WrapBorrowed, and a nil answer becomes a Nil reference. Lists take another path through
 * DescriptorsOfArray, which NSFontManager uses too. The key getters supply the attribute names
 * that ObjectForKey expects. Nothing is cached here apart from the class lookup.
 */
#include "appkit/NSFontDescriptor.h"

#include "appkit/NSAffineTransform.h"
#include "corefoundation/Frameworks.h"
#include "foundation/NSArray.h"
#include "foundation/NSDictionary.h"
#include "foundation/NSSet.h"

namespace Cocoa {

// The true says that the reference from alloc and init is already owned, so the wrapper takes it
// over. The factories below receive borrowed objects and go through WrapBorrowed instead. Unlike
// them, a constructor cannot answer Nil, so a failed init leaves a wrapper around nil.
NSFontDescriptor::NSFontDescriptor(const fw::Ref<NSDictionary>& attributes)
    : NSObject(Cocoa::Send<id>(Allocate("NSFontDescriptor"), "initWithFontAttributes:", IdOf(attributes)), true) {}

Class NSFontDescriptor::ClassRef() { return CachedClass<"NSFontDescriptor">(); }

fw::Ref<NSFontDescriptor> NSFontDescriptor::FontDescriptorWithFontAttributes(const fw::Ref<NSDictionary>& attributes) {
  return WrapBorrowed<NSFontDescriptor>(
      Cocoa::Send<id>(ClassRef(), "fontDescriptorWithFontAttributes:", IdOf(attributes)));
}

fw::Ref<NSFontDescriptor> NSFontDescriptor::FontDescriptorWithName(std::string_view name, double size) {
  return WrapBorrowed<NSFontDescriptor>(Cocoa::Send<id>(ClassRef(), "fontDescriptorWithName:size:", name, size));
}

fw::Ref<NSFontDescriptor> NSFontDescriptor::FontDescriptorWithName(std::string_view name,
                                                                   const fw::Ref<NSAffineTransform>& matrix) {
  return WrapBorrowed<NSFontDescriptor>(Cocoa::Send<id>(ClassRef(), "fontDescriptorWithName:matrix:", name, IdOf(matrix)));
}

fw::Ref<NSDictionary> NSFontDescriptor::FontAttributes() const {
  return WrapBorrowed<NSDictionary>(Send<id>("fontAttributes"));
}

// Like the FontDescriptorWith methods below, this answers with another descriptor and leaves the
// receiver as it was, so a caller must use the result; calls can be chained as long as each result
// is tested for Nil.
fw::Ref<NSFontDescriptor> NSFontDescriptor::FontDescriptorByAddingAttributes(
    const fw::Ref<NSDictionary>& attributes) const {
  return WrapBorrowed<NSFontDescriptor>(Send<id>("fontDescriptorByAddingAttributes:", IdOf(attributes)));
}

fw::Ref<NSFontDescriptor> NSFontDescriptor::FontDescriptorWithFace(std::string_view face) const {
  return WrapBorrowed<NSFontDescriptor>(Send<id>("fontDescriptorWithFace:", face));
}

fw::Ref<NSFontDescriptor> NSFontDescriptor::FontDescriptorWithFamily(std::string_view family) const {
  return WrapBorrowed<NSFontDescriptor>(Send<id>("fontDescriptorWithFamily:", family));
}

fw::Ref<NSFontDescriptor> NSFontDescriptor::FontDescriptorWithMatrix(const fw::Ref<NSAffineTransform>& matrix) const {
  return WrapBorrowed<NSFontDescriptor>(Send<id>("fontDescriptorWithMatrix:", IdOf(matrix)));
}

fw::Ref<NSFontDescriptor> NSFontDescriptor::FontDescriptorWithSize(double size) const {
  return WrapBorrowed<NSFontDescriptor>(Send<id>("fontDescriptorWithSize:", size));
}

// The mask is 32 bits wide both here and in SymbolicTraits, matching the native type.
// NSFontManager's trait masks are a different set of native arguments, which that class widens to
// 64 bits in its trait queries.
fw::Ref<NSFontDescriptor> NSFontDescriptor::FontDescriptorWithSymbolicTraits(uint32_t traits) const {
  return WrapBorrowed<NSFontDescriptor>(Send<id>("fontDescriptorWithSymbolicTraits:", traits));
}

std::vector<fw::Ref<NSFontDescriptor>> NSFontDescriptor::DescriptorsOfArray(id array) {
  // fw::New makes a wrapper even around nil, so nil is turned away here and the caller gets an
  // empty vector.
  if (!array) return {};
  // The false marks the array as borrowed. Its temporary wrapper lives until the end of the full
  // expression, so the vector is complete before that wrapper goes.
  return fw::New<NSArray>(array, false)->WrappedElements<NSFontDescriptor>();
}

std::vector<fw::Ref<NSFontDescriptor>> NSFontDescriptor::MatchingFontDescriptorsWithMandatoryKeys(
    const fw::Ref<NSSet>& keys) const {
  return DescriptorsOfArray(Send<id>("matchingFontDescriptorsWithMandatoryKeys:", IdOf(keys)));
}

// Asks for a single match, so finding none shows as a Nil reference, where the plural method gives
// an empty vector.
fw::Ref<NSFontDescriptor> NSFontDescriptor::MatchingFontDescriptorWithMandatoryKeys(const fw::Ref<NSSet>& keys) const {
  return WrapBorrowed<NSFontDescriptor>(Send<id>("matchingFontDescriptorWithMandatoryKeys:", IdOf(keys)));
}

fw::Ref<NSAffineTransform> NSFontDescriptor::Matrix() const {
  return WrapBorrowed<NSAffineTransform>(Send<id>("matrix"));
}

fw::Ref<NSObject> NSFontDescriptor::ObjectForKey(std::string_view key) const {
  return WrapBorrowed<NSObject>(Send<id>("objectForKey:", key));
}

double NSFontDescriptor::PointSize() const { return Send<double>("pointSize"); }
std::string NSFontDescriptor::PostscriptName() const { return Send<std::string>("postscriptName"); }
uint32_t NSFontDescriptor::SymbolicTraits() const { return Send<uint32_t>("symbolicTraits"); }

// StringConstant looks the exported symbol up by name and gives the string it holds. Pass that
// result to ObjectForKey, not the symbol's name, since the two need not be the same text.
std::string NSFontDescriptor::NSFontCascadeListAttribute() { return StringConstant("NSFontCascadeListAttribute"); }
std::string NSFontDescriptor::NSFontCharacterSetAttribute() { return StringConstant("NSFontCharacterSetAttribute"); }
std::string NSFontDescriptor::NSFontColorAttribute() { return StringConstant("NSFontColorAttribute"); }
std::string NSFontDescriptor::NSFontFaceAttribute() { return StringConstant("NSFontFaceAttribute"); }
std::string NSFontDescriptor::NSFontFamilyAttribute() { return StringConstant("NSFontFamilyAttribute"); }
std::string NSFontDescriptor::NSFontFeatureSettingsAttribute() {
  return StringConstant("NSFontFeatureSettingsAttribute");
}
std::string NSFontDescriptor::NSFontFixedAdvanceAttribute() { return StringConstant("NSFontFixedAdvanceAttribute"); }
std::string NSFontDescriptor::NSFontMatrixAttribute() { return StringConstant("NSFontMatrixAttribute"); }
std::string NSFontDescriptor::NSFontNameAttribute() { return StringConstant("NSFontNameAttribute"); }
std::string NSFontDescriptor::NSFontSizeAttribute() { return StringConstant("NSFontSizeAttribute"); }
std::string NSFontDescriptor::NSFontTraitsAttribute() { return StringConstant("NSFontTraitsAttribute"); }
std::string NSFontDescriptor::NSFontVariationAttribute() { return StringConstant("NSFontVariationAttribute"); }
std::string NSFontDescriptor::NSFontVisibleNameAttribute() { return StringConstant("NSFontVisibleNameAttribute"); }

} // namespace Cocoa
