#pragma once
// ATSForFonts::ATSFont: a font of the system font service, found by its full
// or PostScript name; its names, metrics and file. The object holds only the
// service's reference, a plain number.
#include <cstdint>
#include <string>
#include <string_view>

#include "framework/FolderItem.h"
#include "framework/Ref.h"

namespace ATSForFonts {

#pragma pack(push, 1)
// The service's metrics record: normalised to the em, the italic angle in degrees.
struct ATSFontMetrics {
  uint32_t version = 0;
  double ascent = 0;
  double descent = 0;
  double leading = 0;
  double avgAdvanceWidth = 0;
  double maxAdvanceWidth = 0;
  double minLeftSideBearing = 0;
  double minRightSideBearing = 0;
  double stemWidth = 0;
  double stemHeight = 0;
  double capHeight = 0;
  double xHeight = 0;
  double italicAngle = 0;
  double underlinePosition = 0;
  double underlineThickness = 0;
};
#pragma pack(pop)
static_assert(sizeof(ATSFontMetrics) == 116);

class ATSFont {
public:
  virtual ~ATSFont() = default;

  // Nil when the service knows no font of that name.
  static fw::Ref<ATSFont> FindFromName(std::string_view name);
  static fw::Ref<ATSFont> FindFromPostScriptName(std::string_view name);

  // "" when the service cannot say.
  std::string Name() const;
  std::string PostScriptName() const;
  // The record as the service leaves it; all zero when it writes nothing.
  virtual ATSFontMetrics HorizontalMetrics() const;
  virtual ATSFontMetrics VerticalMetrics() const;
  // The file holding the font; Nil when the service cannot tell it.
  virtual fw::Ref<fw::FolderItem> File() const;
  // The service's reference.
  virtual uint32_t ConvertedReference() const { return mReference; }

private:
  // Only the finders make objects.
  explicit ATSFont(uint32_t reference) : mReference(reference) {}
  static fw::Ref<ATSFont> Find(const char* function, std::string_view name);
  std::string NameBy(const char* function) const;
  ATSFontMetrics MetricsBy(const char* function) const;

  uint32_t mReference;
};

} // namespace ATSForFonts
