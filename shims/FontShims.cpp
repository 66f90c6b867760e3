// NSFont: GNUstep has no vertical fonts, so no font is vertical and a font's
// vertical variant is the font itself.
//
// GNUstep's cairo fonts leave the cap height, the underline's position and
// thickness, the number of glyphs and the glyphs' names at 0: the font
// service reads them from the font's file, whose face GNUstep's font name
// (a PostScript name) finds. GNUstep numbers a glyph by the character it
// shows, so a named glyph is the first character the file maps to it.
//
// The font machinery takes sizes up to 65,535 points (FreeType's sizes are
// 16.16 fixed-point numbers): a font asked for at a larger scale, by size,
// matrix or descriptor, was no font, and left GNUstep's fonts unable to lay
// out the next ordinary text. Its font information is refused before the
// machinery sees the scale, and the font is none; so is one asked for at a
// size that is no size (negative, or of no width or height). GNUstep's
// fonts by role (system, label, menu, ...) put their default size in place
// of any size the font check would refuse, before it sees it: there such a
// size is no font either, and 0 still asks for the role's default.
#include <array>
#include <cmath>
#include <mutex>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "bridge/Messaging.h"
#include "native/fonts/FontService.h"
#include "shims/ShimTables.h"

namespace Cocoa::Shims {

namespace {

constexpr uint32_t kUTF8 = 4; // NSUTF8StringEncoding

unsigned char IsVertical(id, SEL) { return 0; }
id VerticalFont(id self, SEL) { return self; }

// The font service's face of the font; 0 when it finds none.
uint32_t FaceOf(id font) {
  id name = Send<id>(font, "fontName");
  return name ? ATSFontFindFromPostScriptName(reinterpret_cast<CFStringRef>(name), 0) : 0;
}

// What the font's file says of its face, per em; all zeros without a face.
struct FaceFacts {
  ATSFontMetrics metrics{};
  long glyphs = 0;
};

// The facts of each font name, read once: finding the face searches the
// installed fonts and reading it opens the file.
FaceFacts FactsOf(id font) {
  static std::mutex mutex;
  static auto* known = new std::unordered_map<std::string, FaceFacts>;
  const std::string name = Send<std::string>(font, "fontName");
  std::lock_guard lock(mutex);
  if (auto found = known->find(name); found != known->end()) return found->second;
  FaceFacts facts;
  const uint32_t face = FaceOf(font);
  if (ATSFontGetHorizontalMetrics(face, 0, &facts.metrics) != 0 || !LWATSFontGetGlyphCount(face, &facts.glyphs))
    facts = {};
  return known->emplace(name, facts).first->second;
}

// A metric of the font's face, in the font's points.
template <class Field> double Metric(id font, Field field) {
  return field(FactsOf(font).metrics) * Send<double>(font, "pointSize");
}

double CapHeight(id self, SEL) {
  return Metric(self, [](const ATSFontMetrics& metrics) { return double(metrics.capHeight); });
}
double UnderlinePosition(id self, SEL) {
  return Metric(self, [](const ATSFontMetrics& metrics) { return double(metrics.underlinePosition); });
}
double UnderlineThickness(id self, SEL) {
  return Metric(self, [](const ATSFontMetrics& metrics) { return double(metrics.underlineThickness); });
}

uint64_t NumberOfGlyphs(id self, SEL) { return uint64_t(FactsOf(self).glyphs); }

// The name's bytes with its length: a NUL inside stays in it.
uint32_t GlyphWithName(id self, SEL, id name) {
  id bytes = name ? Send<id>(name, "dataUsingEncoding:", kUTF8) : nullptr;
  if (!bytes) return 0;
  uint32_t character = 0;
  const auto* text = static_cast<const char*>(Send<const void*>(bytes, "bytes"));
  return LWATSFontGetCharacterOfGlyphName(FaceOf(self), text, Send<uint64_t>(bytes, "length"), &character) ? character
                                                                                                           : 0;
}

constexpr double kLargestScale = 65535;

// Whether the machinery takes the matrix, and it gives the font a size:
// GNUstep answers the first entry as the font's point size, so that is
// positive (a size of -1 points made a font of -1 points), and the font has
// both a width and a height.
bool IsSizedMatrix(const double* matrix) {
  for (int scale = 0; scale < 4; ++scale)
    if (!(std::fabs(matrix[scale]) <= kLargestScale)) return false;
  return matrix[0] > 0 && matrix[0] * matrix[3] != matrix[1] * matrix[2];
}

IMP gFontInfoForFontName = nullptr;

id FontInfoForFontName(id self, SEL selector, id name, const double* matrix, unsigned char screenFont) {
  if (matrix && !IsSizedMatrix(matrix)) return nullptr;
  return AsFunction<id(id, SEL, id, const double*, unsigned char)>(gFontInfoForFontName)(self, selector, name, matrix,
                                                                                         screenFont);
}

constexpr const char* kFontsByRole[] = {
    "systemFontOfSize:",        "boldSystemFontOfSize:",   "userFontOfSize:",     "userFixedPitchFontOfSize:",
    "titleBarFontOfSize:",      "menuFontOfSize:",         "menuBarFontOfSize:",  "messageFontOfSize:",
    "paletteFontOfSize:",       "toolTipsFontOfSize:",     "controlContentFontOfSize:", "labelFontOfSize:"};
constexpr size_t kRoles = std::size(kFontsByRole);
IMP gFontOfRole[kRoles] = {};

// The role's font as GNUstep makes it, for 0 (its default size) or a size
// the font check takes.
template <size_t Role> id FontOfRole(id self, SEL selector, double size) {
  const double scale[] = {size, 0, 0, size};
  if (size != 0 && !IsSizedMatrix(scale)) return nullptr;
  return AsFunction<id(id, SEL, double)>(gFontOfRole[Role])(self, selector, size);
}

template <size_t... Role> std::array<Shim, kRoles> FontsByRoleShims(std::index_sequence<Role...>) {
  return {Shim{"NSFont", kFontsByRole[Role], "@@:d", AsIMP(&FontOfRole<Role>), true, true, &gFontOfRole[Role]}...};
}

} // namespace

std::span<const Shim> FontShims() {
  static const std::vector<Shim> shims = [] {
    std::vector<Shim> all = {
        {"NSFont", "isVertical", "C@:", AsIMP(&IsVertical)},
        {"NSFont", "verticalFont", "@@:", AsIMP(&VerticalFont)},
        {"NSFont", "capHeight", "d@:", GuardedIMP<&CapHeight>(), false, true},
        {"NSFont", "underlinePosition", "d@:", GuardedIMP<&UnderlinePosition>(), false, true},
        {"NSFont", "underlineThickness", "d@:", GuardedIMP<&UnderlineThickness>(), false, true},
        {"NSFont", "numberOfGlyphs", "Q@:", GuardedIMP<&NumberOfGlyphs>(), false, true},
        {"NSFont", "glyphWithName:", "I@:@", GuardedIMP<&GlyphWithName>(), false, true},
        {"GSFontInfo", "fontInfoForFontName:matrix:screenFont:", "@@:@^dC", AsIMP(&FontInfoForFontName), true, true,
         &gFontInfoForFontName},
    };
    for (const Shim& byRole : FontsByRoleShims(std::make_index_sequence<kRoles>())) all.push_back(byRole);
    return all;
  }();
  return shims;
}

} // namespace Cocoa::Shims
