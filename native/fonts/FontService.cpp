/*
 * Finds installed fonts through fontconfig and reads their names, metrics and glyphs through
 * FreeType. A finder enters the face it picks in a process-wide table and returns its position
 * plus one; the other font calls turn that number back into a file and a face index. Calls that
 * need data from the font itself open the file anew and close it before they return. One mutex
 * guards both the table and the FreeType library, so font reads run one at a time.
 */
#include "native/fonts/FontService.h"

#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_TRUETYPE_TABLES_H

#include <cstring>
#include <mutex>
#include <string>
#include <vector>

#include "native/carbon/FileReferences.h"

namespace {

// The file and the index together identify a face. The full name is kept from the fontconfig
// listing, so ATSFontGetName can answer without opening the file.
struct Face {
  std::string file;
  int index = 0;
  std::string fullName;
};

// The table of faces and the FreeType library, shared by every thread.
struct FaceTable {
  std::mutex mutex;
  // Only ever appended to: a reference is a position in this vector, so removing or reordering
  // entries would make references already handed out name other faces.
  std::vector<Face> faces;
  // Null when FreeType failed to start. The finders still work then, but each call that goes
  // through WithFreeTypeFace fails.
  FT_Library freetype = nullptr;
};

// Never destroyed: references stay valid while the process exits.
FaceTable& Table() {
  // The static is initialised once, even when several threads make the first call together.
  static FaceTable* table = [] {
    auto* created = new FaceTable;
    if (FT_Init_FreeType(&created->freetype) != 0) created->freetype = nullptr;
    return created;
  }();
  return *table;
}

// The UTF-8 text of the string; "" for one holding a NUL, which fontconfig's C
// strings cannot carry: cut there, it would name another font.
std::string TextOf(CFStringRef string) {
  const CFIndex size = CFStringGetMaximumSizeForEncoding(CFStringGetLength(string), kCFStringEncodingUTF8) + 1;
  std::string text(size_t(size), '\0');
  if (!CFStringGetCString(string, text.data(), size, kCFStringEncodingUTF8)) return {};
  // Drops the unused zero bytes of the buffer, and also whatever follows a NUL inside the text.
  text.resize(std::strlen(text.c_str()));
  // The shortened text is turned back into a string to compare lengths. "A", NUL, "B" has length 3
  // but comes back as "A" with length 1, so it is refused.
  CFStringRef cut = CFStringCreateWithCString(nullptr, text.c_str(), kCFStringEncodingUTF8);
  const bool whole = cut && CFStringGetLength(cut) == CFStringGetLength(string);
  if (cut) CFRelease(cut);
  return whole ? text : std::string();
}

// The first value of the property, copied out of the pattern so that it outlives the font set; ""
// when the pattern has none.
std::string StringProperty(FcPattern* pattern, const char* property) {
  FcChar8* value = nullptr;
  if (FcPatternGetString(pattern, property, 0, &value) != FcResultMatch || !value) return {};
  return reinterpret_cast<const char*>(value);
}

// The reference of the face, entered in the table on first sight.
ATSFontRef Enter(Face face) {
  FaceTable& table = Table();
  // Held over both the search and the append, so two threads that find the same face cannot enter
  // it twice.
  std::lock_guard lock(table.mutex);
  for (size_t i = 0; i < table.faces.size(); ++i) {
    if (table.faces[i].file == face.file && table.faces[i].index == face.index) return ATSFontRef(i + 1);
  }
  table.faces.push_back(std::move(face));
  // The size after the append is the new index plus one: the first face gets 1, which leaves 0
  // free to mean not found.
  return ATSFontRef(table.faces.size());
}

// An exact listing query on one name property; never a best match, which
// would always answer some font. Of several faces the one first in file
// order wins, so the answer does not depend on fontconfig's cache order.
ATSFontRef Find(CFStringRef name, const char* property) {
  if (!name) return 0;
  const std::string text = TextOf(name);
  if (text.empty()) return 0;
  FcPattern* query = FcPatternCreate();
  FcPatternAddString(query, property, reinterpret_cast<const FcChar8*>(text.c_str()));
  // The listed patterns carry only the properties named here, so one that the loop below reads
  // must be added to this list too.
  FcObjectSet* objects = FcObjectSetBuild(FC_FILE, FC_INDEX, FC_FULLNAME, static_cast<char*>(nullptr));
  FcFontSet* fonts = FcFontList(nullptr, query, objects);
  FcObjectSetDestroy(objects);
  FcPatternDestroy(query);
  if (!fonts) return 0;
  Face best;
  bool found = false;
  for (int i = 0; i < fonts->nfont; ++i) {
    Face face{StringProperty(fonts->fonts[i], FC_FILE), 0, StringProperty(fonts->fonts[i], FC_FULLNAME)};
    // The index stays 0 when the pattern does not give one.
    FcPatternGetInteger(fonts->fonts[i], FC_INDEX, 0, &face.index);
    if (face.file.empty()) continue;
    // Compares by file name, then by face index: "a.ttc" face 1 loses to "a.ttc" face 0 but wins
    // over "b.ttf" face 0.
    if (!found || face.file < best.file || (face.file == best.file && face.index < best.index)) {
      best = std::move(face);
      found = true;
    }
  }
  FcFontSetDestroy(fonts);
  return found ? Enter(std::move(best)) : 0;
}

// Copies the entry out under the lock, since a pointer into the vector could dangle once another
// thread appends. Reference 0 and numbers past the end of the table are refused, and `face` is
// then left as it was.
bool Lookup(ATSFontRef font, Face& face) {
  FaceTable& table = Table();
  std::lock_guard lock(table.mutex);
  if (font == 0 || font > table.faces.size()) return false;
  face = table.faces[font - 1];
  return true;
}

// The new string carries a reference that passes to the caller of the ATS function.
CFStringRef NewString(const std::string& text) {
  return CFStringCreateWithCString(nullptr, text.c_str(), kCFStringEncodingUTF8);
}

// Runs `use` on the opened FreeType face of the reference; the status of the
// whole call.
template <class Use> OSStatus WithFreeTypeFace(ATSFontRef font, Use use) {
  Face face;
  // Lookup takes the same mutex and has released it by the time it returns. It has to come before
  // the lock below, because a std::mutex cannot be locked twice by one thread.
  if (!Lookup(font, face)) return kATSFontServiceInvalidReference;
  FaceTable& table = Table();
  // Held until the face is closed, as FreeType does not allow faces of one library to be opened
  // and closed concurrently. `use` runs under this lock, so it must not call Lookup, Enter or
  // another function that locks the table.
  std::lock_guard lock(table.mutex);
  FT_Face opened = nullptr;
  if (!table.freetype || FT_New_Face(table.freetype, face.file.c_str(), face.index, &opened) != 0)
    return kATSFontServiceInvalidReference;
  use(opened);
  FT_Done_Face(opened);
  return 0;
}

// Font units as a fraction of the em: 1024 units in a face of 2048 per em give 0.5. A face that
// states no em size, such as a bitmap-only one, gives 0 instead of dividing by zero.
double PerEm(FT_Face face, double units) { return face->units_per_EM ? units / face->units_per_EM : 0.0; }

// The top of the character's glyph in font units; 0 when the face lacks it.
double GlyphTop(FT_Face face, FT_ULong character) {
  const FT_UInt glyph = FT_Get_Char_Index(face, character);
  // Without scaling, the metrics come in font units and no character size has to be set first.
  if (glyph == 0 || FT_Load_Glyph(face, glyph, FT_LOAD_NO_SCALE) != 0) return 0;
  return double(face->glyph->metrics.horiBearingY);
}

// Prefers the font's own tables and falls back on FreeType's general face fields or on measured
// glyphs. A field with no source, such as the stem sizes, keeps what the caller's record held.
void FillHorizontal(FT_Face face, ATSFontMetrics& metrics) {
  metrics.version = 1;
  // FreeType returns null for a table the face lacks. The tables belong to the face, so these
  // pointers must not be kept after it is closed.
  const auto* hhea = static_cast<const TT_HoriHeader*>(FT_Get_Sfnt_Table(face, FT_SFNT_HHEA));
  const auto* os2 = static_cast<const TT_OS2*>(FT_Get_Sfnt_Table(face, FT_SFNT_OS2));
  const auto* post = static_cast<const TT_Postscript*>(FT_Get_Sfnt_Table(face, FT_SFNT_POST));
  if (hhea) {
    metrics.ascent = PerEm(face, hhea->Ascender);
    metrics.descent = PerEm(face, hhea->Descender);
    metrics.leading = PerEm(face, hhea->Line_Gap);
    metrics.maxAdvanceWidth = PerEm(face, hhea->advance_Width_Max);
    metrics.minLeftSideBearing = PerEm(face, hhea->min_Left_Side_Bearing);
    metrics.minRightSideBearing = PerEm(face, hhea->min_Right_Side_Bearing);
  } else {
    metrics.ascent = PerEm(face, face->ascender);
    metrics.descent = PerEm(face, face->descender);
    // FreeType's height is the distance between baselines and its descender is negative below the
    // baseline, so this is the remaining gap: 1200 - 900 + (-200) = 100.
    metrics.leading = PerEm(face, face->height - face->ascender + face->descender);
    metrics.maxAdvanceWidth = PerEm(face, face->max_advance_width);
  }
  // FreeType marks an absent OS/2 table with version 0xFFFF, so a pointer that is not null does
  // not prove that there is one.
  if (os2 && os2->version != 0xFFFF) metrics.avgAdvanceWidth = PerEm(face, os2->xAvgCharWidth);
  // Older OS/2 tables have no cap and x heights: the glyphs of "H" and "x" tell them.
  if (os2 && os2->version != 0xFFFF && os2->version >= 2) {
    metrics.capHeight = PerEm(face, os2->sCapHeight);
    metrics.xHeight = PerEm(face, os2->sxHeight);
  } else {
    metrics.capHeight = PerEm(face, GlyphTop(face, 'H'));
    metrics.xHeight = PerEm(face, GlyphTop(face, 'x'));
  }
  if (post) {
    // The angle is a 16.16 fixed-point number: -786432 / 65536 gives -12 degrees.
    metrics.italicAngle = double(post->italicAngle) / 65536.0;
    metrics.underlinePosition = PerEm(face, post->underlinePosition);
    metrics.underlineThickness = PerEm(face, post->underlineThickness);
  } else {
    metrics.underlinePosition = PerEm(face, face->underline_position);
    metrics.underlineThickness = PerEm(face, face->underline_thickness);
  }
}

// The record has no fields of its own for vertical text: the greatest advance height goes into
// maxAdvanceWidth, and the top and bottom bearings into the left and right ones.
void FillVertical(FT_Face face, ATSFontMetrics& metrics) {
  const auto* vhea = static_cast<const TT_VertHeader*>(FT_Get_Sfnt_Table(face, FT_SFNT_VHEA));
  if (!vhea) return;
  metrics.version = 1;
  metrics.ascent = PerEm(face, vhea->Ascender);
  metrics.descent = PerEm(face, vhea->Descender);
  metrics.leading = PerEm(face, vhea->Line_Gap);
  metrics.maxAdvanceWidth = PerEm(face, vhea->advance_Height_Max);
  metrics.minLeftSideBearing = PerEm(face, vhea->min_Top_Side_Bearing);
  metrics.minRightSideBearing = PerEm(face, vhea->min_Bottom_Side_Bearing);
}

// The first character of the face's character map that shows the glyph; 0
// for none (the missing glyph included).
uint32_t FirstCharacterOf(FT_Face face, FT_UInt glyph) {
  // Glyph 0 is also what FreeType answers for a name it does not know, so unknown names end here.
  if (glyph == 0) return 0;
  FT_UInt shown = 0;
  // FreeType steps through the map in rising character order and sets `shown` to 0 at its end. A
  // glyph mapped from several characters therefore gives the lowest one, and a glyph without any
  // costs a walk over the whole map.
  for (FT_ULong character = FT_Get_First_Char(face, &shown); shown != 0;
       character = FT_Get_Next_Char(face, character, &shown))
    if (shown == glyph) return uint32_t(character);
  return 0;
}

} // namespace

extern "C" {

ATSFontRef ATSFontFindFromName(CFStringRef name, ATSOptionFlags) { return Find(name, FC_FULLNAME); }

ATSFontRef ATSFontFindFromPostScriptName(CFStringRef name, ATSOptionFlags) {
  return Find(name, FC_POSTSCRIPT_NAME);
}

OSStatus ATSFontGetName(ATSFontRef font, ATSOptionFlags, CFStringRef* name) {
  Face face;
  if (!name || !Lookup(font, face)) return kATSFontServiceInvalidReference;
  *name = NewString(face.fullName);
  return 0;
}

OSStatus ATSFontGetPostScriptName(ATSFontRef font, ATSOptionFlags, CFStringRef* name) {
  if (!name) return kATSFontServiceInvalidReference;
  std::string text;
  OSStatus status = WithFreeTypeFace(font, [&text](FT_Face face) {
    // The name belongs to the open face, so it is copied before WithFreeTypeFace closes it. A face
    // without a PostScript name leaves the text empty, and the call still succeeds.
    if (const char* postScript = FT_Get_Postscript_Name(face)) text = postScript;
  });
  // On failure the caller's variable stays untouched and there is nothing to release.
  if (status == 0) *name = NewString(text);
  return status;
}

OSStatus ATSFontGetHorizontalMetrics(ATSFontRef font, ATSOptionFlags, ATSFontMetrics* metrics) {
  if (!metrics) return kATSFontServiceInvalidReference;
  return WithFreeTypeFace(font, [metrics](FT_Face face) { FillHorizontal(face, *metrics); });
}

OSStatus ATSFontGetVerticalMetrics(ATSFontRef font, ATSOptionFlags, ATSFontMetrics* metrics) {
  if (!metrics) return kATSFontServiceInvalidReference;
  return WithFreeTypeFace(font, [metrics](FT_Face face) { FillVertical(face, *metrics); });
}

OSStatus ATSFontGetFileReference(ATSFontRef font, void* fileReference) {
  Face face;
  if (!fileReference || !Lookup(font, face)) return kATSFontServiceInvalidReference;
  native::carbon::MakePathFSRef(face.file, fileReference);
  return 0;
}

bool LWATSFontGetFace(uint32_t reference, char* path, size_t pathSize, long* faceIndex) {
  Face face;
  // The size must exceed the path's length to leave room for the NUL: a path of 10 bytes needs a
  // buffer of 11. On failure neither output is written.
  if (!path || !faceIndex || !Lookup(reference, face) || face.file.size() >= pathSize) return false;
  std::memcpy(path, face.file.c_str(), face.file.size() + 1);
  *faceIndex = face.index;
  return true;
}

bool LWATSFontGetGlyphCount(uint32_t reference, long* count) {
  if (!count) return false;
  return WithFreeTypeFace(reference, [count](FT_Face face) { *count = face->num_glyphs; }) == 0;
}

bool LWATSFontGetCharacterOfGlyphName(uint32_t reference, const char* name, size_t length, uint32_t* character) {
  if (!character || (!name && length > 0)) return false;
  // FreeType reads the name up to its first NUL, which would name another glyph.
  const std::string text(name ? name : "", length);
  // A name without a glyph or character is still a successful call that stores 0; when the face
  // cannot be opened, `character` is not written.
  return WithFreeTypeFace(reference, [&](FT_Face face) {
           *character = text.find('\0') == std::string::npos && FT_HAS_GLYPH_NAMES(face)
                            ? FirstCharacterOf(face, FT_Get_Name_Index(face, text.c_str()))
                            : 0;
         }) == 0;
}

const LWATSFunctionEntry* LWATSFunctionTable(size_t* count) {
  static const LWATSFunctionEntry entries[] = {
      {"ATSFontFindFromName", reinterpret_cast<void*>(&ATSFontFindFromName)},
      {"ATSFontFindFromPostScriptName", reinterpret_cast<void*>(&ATSFontFindFromPostScriptName)},
      {"ATSFontGetName", reinterpret_cast<void*>(&ATSFontGetName)},
      {"ATSFontGetPostScriptName", reinterpret_cast<void*>(&ATSFontGetPostScriptName)},
      {"ATSFontGetHorizontalMetrics", reinterpret_cast<void*>(&ATSFontGetHorizontalMetrics)},
      {"ATSFontGetVerticalMetrics", reinterpret_cast<void*>(&ATSFontGetVerticalMetrics)},
      {"ATSFontGetFileReference", reinterpret_cast<void*>(&ATSFontGetFileReference)},
  };
  *count = sizeof entries / sizeof entries[0];
  // The entries are static, so the pointer stays valid for the whole process and the caller frees
  // nothing.
  return entries;
}

} // extern "C"
