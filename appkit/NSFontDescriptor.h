#pragma once
// Cocoa::NSFontDescriptor: a native font descriptor; descriptors made from
// attributes and names, descriptors derived from one, the matching
// descriptors, its attributes, and the font attribute keys.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "bridge/NSObject.h"

namespace Cocoa {

class NSAffineTransform;
class NSDictionary;
class NSSet;

class NSFontDescriptor : public NSObject {
public:
  using NSObject::NSObject;
  // A new descriptor of the attributes (nil when absent); a wrapper whatever
  // the answer.
  explicit NSFontDescriptor(const fw::Ref<NSDictionary>& attributes);

  // Absent wrapper arguments are sent as nil. Nil for a nil answer.
  static fw::Ref<NSFontDescriptor> FontDescriptorWithFontAttributes(const fw::Ref<NSDictionary>& attributes);
  static fw::Ref<NSFontDescriptor> FontDescriptorWithName(std::string_view name, double size);
  static fw::Ref<NSFontDescriptor> FontDescriptorWithName(std::string_view name,
                                                          const fw::Ref<NSAffineTransform>& matrix);

  virtual fw::Ref<NSDictionary> FontAttributes() const;
  virtual fw::Ref<NSFontDescriptor> FontDescriptorByAddingAttributes(const fw::Ref<NSDictionary>& attributes) const;
  virtual fw::Ref<NSFontDescriptor> FontDescriptorWithFace(std::string_view face) const;
  virtual fw::Ref<NSFontDescriptor> FontDescriptorWithFamily(std::string_view family) const;
  virtual fw::Ref<NSFontDescriptor> FontDescriptorWithMatrix(const fw::Ref<NSAffineTransform>& matrix) const;
  virtual fw::Ref<NSFontDescriptor> FontDescriptorWithSize(double size) const;
  virtual fw::Ref<NSFontDescriptor> FontDescriptorWithSymbolicTraits(uint32_t traits) const;
  // One wrapper per match, in the native order; empty, never Nil, when
  // nothing matches.
  virtual std::vector<fw::Ref<NSFontDescriptor>> MatchingFontDescriptorsWithMandatoryKeys(
      const fw::Ref<NSSet>& keys) const;
  virtual fw::Ref<NSFontDescriptor> MatchingFontDescriptorWithMandatoryKeys(const fw::Ref<NSSet>& keys) const;
  // The value as a plain NSObject whatever its class; Nil when there is none.
  // The key is sent as it is (the value of a key getter, not a symbol name).
  virtual fw::Ref<NSAffineTransform> Matrix() const;
  virtual fw::Ref<NSObject> ObjectForKey(std::string_view key) const;
  virtual double PointSize() const;
  virtual std::string PostscriptName() const;
  virtual uint32_t SymbolicTraits() const;

  // The values of the font attribute keys; "" for a key no loaded framework
  // exports.
  static std::string NSFontCascadeListAttribute();
  static std::string NSFontCharacterSetAttribute();
  static std::string NSFontColorAttribute();
  static std::string NSFontFaceAttribute();
  static std::string NSFontFamilyAttribute();
  static std::string NSFontFeatureSettingsAttribute();
  static std::string NSFontFixedAdvanceAttribute();
  static std::string NSFontMatrixAttribute();
  static std::string NSFontNameAttribute();
  static std::string NSFontSizeAttribute();
  static std::string NSFontTraitsAttribute();
  static std::string NSFontVariationAttribute();
  static std::string NSFontVisibleNameAttribute();

  // One borrowed wrapper per element of a native array of descriptors, in
  // order and without a class test; empty for nil.
  static std::vector<fw::Ref<NSFontDescriptor>> DescriptorsOfArray(id array);

private:
  static Class ClassRef();
};

} // namespace Cocoa
