#pragma once
// Cocoa::NSFontManager: the process's one native font manager; the installed
// fonts, families and collections, conversions of fonts to other faces,
// families, traits, sizes and weights, the selected font, and fonts built
// from a family, traits and a size.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "bridge/NSObject.h"

namespace Cocoa {

class NSArray;
class NSFont;
class NSFontDescriptor;

class NSFontManager : public NSObject {
public:
  // AppKit's font-trait bits used by GetFont.
  static constexpr uint32_t ItalicTrait = 1;
  static constexpr uint32_t BoldTrait = 2;
  // The regular weight the family-based factories ask for.
  static constexpr int64_t RegularWeight = 5;

  using NSObject::NSObject;
  // A new wrapper of the shared manager, with a reference of its own;
  // NilObjectException when there is no shared manager.
  NSFontManager();

  // One wrapper for the process, made on the first call; Nil for good when
  // that first call failed.
  static fw::Ref<NSFontManager> SharedManager();

  virtual bool AddCollection(std::string_view name, int64_t options) const;
  // NilObjectException for an empty list or a Nil element.
  virtual void AddFontDescriptors(const std::vector<fw::Ref<NSFontDescriptor>>& descriptors,
                                  std::string_view collection) const;
  // TypeMismatchException for an element that is not a native string.
  virtual std::vector<std::string> AvailableFontFamilies() const;
  // Overloads: a subclass overriding one adds `using NSFontManager::AvailableFonts;` to keep the others.
  virtual std::vector<std::string> AvailableFonts() const;
  // Every element read as a native string; empty for a nil answer.
  virtual std::vector<std::string> AvailableFonts(const fw::Ref<NSFontDescriptor>& descriptor) const;
  virtual std::vector<std::string> AvailableFonts(uint32_t traits) const;
  // The font name of each member of the family.
  virtual std::vector<std::string> AvailableMembersOfFontFamily(std::string_view family) const;
  virtual std::vector<std::string> CollectionNames() const;
  // Absent fonts are sent as nil.
  virtual fw::Ref<NSFont> ConvertFontToFace(const fw::Ref<NSFont>& font, std::string_view face) const;
  virtual fw::Ref<NSFont> ConvertFontToFamily(const fw::Ref<NSFont>& font, std::string_view family) const;
  // Nil, with nothing sent, for a Nil font; otherwise always a wrapper.
  virtual fw::Ref<NSFont> ConvertFontToHaveTrait(const fw::Ref<NSFont>& font, int64_t trait) const;
  virtual fw::Ref<NSFont> ConvertFontToNotHaveTrait(const fw::Ref<NSFont>& font, uint32_t trait) const;
  virtual fw::Ref<NSFont> ConvertFontToSize(const fw::Ref<NSFont>& font, double size) const;
  virtual fw::Ref<NSFont> ConvertWeight(const fw::Ref<NSFont>& font, bool up) const;
  // Empty for a collection that does not exist.
  virtual std::vector<fw::Ref<NSFontDescriptor>> FontDescriptorsInCollection(std::string_view name) const;
  virtual bool FontHasTraits(std::string_view fontName, uint32_t traits) const;
  // "System" and "SmallSystem" (any case) give the system fonts, the second
  // at the small system size whatever the size; any other name is a family,
  // and gives a wrapper, empty when the system has no such family.
  virtual fw::Ref<NSFont> GetFont(std::string_view name, double size, bool bold, bool italic);
  virtual fw::Ref<NSFont> GetFontFromFamily(std::string_view family, int64_t traits, double size) const;
  virtual bool IsMultiple() const;
  // An empty face is sent as nil.
  virtual std::string LocalizedName(std::string_view family, std::string_view face) const;
  virtual bool RemoveCollection(std::string_view name) const;
  virtual void RemoveFontDescriptor(const fw::Ref<NSFontDescriptor>& descriptor, std::string_view collection) const;
  virtual fw::Ref<NSFont> SelectedFont() const;
  virtual void SetSelectedFont(const fw::Ref<NSFont>& font, bool isMultiple) const;
  virtual uint32_t TraitsOfFont(const fw::Ref<NSFont>& font) const;
  virtual int64_t WeightOfFont(const fw::Ref<NSFont>& font) const;
  bool Enabled() const;
  void SetEnabled(bool value) const;

private:
  static std::vector<std::string> GetStringValues(const fw::Ref<NSArray>& array);
  std::vector<std::string> StringValuesOf(const char* selector) const;
  fw::Ref<NSFont> SystemFont(double size, bool bold, bool italic);
};

} // namespace Cocoa
