// Fonts on FreeType faces (drawn through cairo-ft), and text drawing.
#include <cairo-ft.h>
#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_MULTIPLE_MASTERS_H
#include FT_FONT_FORMATS_H

#include <cstring>
#include <string>

#include "native/coregraphics/CGContextState.h"

namespace lwcg {

// Opens font files as FreeType faces, wraps each in a cairo font face, and draws text with them.
// The font-creating calls go through NewFont, which ties the FreeType face's lifetime to the cairo
// face, so a Font destroys just the cairo face. Variation values cross between 16.16 fixed point
// in FreeType and plain doubles in CF numbers. CGContextShowText takes the font, size, fill and
// text matrix that earlier calls left on the context, draws inside a Scope, then moves the text
// position by the advance it measured.
struct Font {
  static CFTypeID TypeID() { return Types().font; }
  std::string path;
  long faceIndex = 0;
  FT_Face face = nullptr;
  cairo_font_face_t* cairoFace = nullptr;
  ~Font() { cairo_font_face_destroy(cairoFace); } // the face goes with the cairo face
};

namespace {

// Glyph of a Latin-1 character and its advance in em units.
unsigned long FontGlyph(const Font& font, unsigned char character, double* advance) {
  // Latin-1 codes equal the first 256 Unicode code points, so the byte is looked up as it is. A
  // character the font lacks gives glyph 0, the missing-glyph shape. Unscaled loading reports the
  // advance in font units: 1024 in a face of 2048 units per em gives 0.5. A glyph that fails to
  // load advances by 0.
  FT_UInt glyph = FT_Get_Char_Index(font.face, character);
  *advance = FT_Load_Glyph(font.face, glyph, FT_LOAD_NO_SCALE) == 0
                 ? double(font.face->glyph->metrics.horiAdvance) / font.face->units_per_EM
                 : 0;
  return glyph;
}

FT_Library Library() {
  // Initialised on the first call and kept for the life of the process. If FreeType fails to
  // start, the null is kept too, and NewFont then returns NULL for each request.
  static FT_Library library = [] {
    FT_Library l = nullptr;
    FT_Init_FreeType(&l);
    return l;
  }();
  return library;
}

// Cairo identifies user data by the key's address, not its contents, so the key needs static
// storage.
const cairo_user_data_key_t kFaceKey{};

LWCGPlatformFontResolver sResolver;

CGFontRef NewFont(const char* path, long faceIndex, const FT_Fixed* designCoordinates, FT_UInt coordinateCount) {
  FT_Face face = nullptr;
  // Until the cairo face below takes the FreeType face over, nothing else would free it; a failure
  // here returns before there is anything to free.
  if (path == nullptr || Library() == nullptr || FT_New_Face(Library(), path, faceIndex, &face) != 0) return nullptr;
  // The coordinates go on before cairo gets the face, so measuring and drawing see the same
  // instance.
  if (designCoordinates != nullptr) FT_Set_Var_Design_Coordinates(face, coordinateCount, const_cast<FT_Fixed*>(designCoordinates));
  auto* font = new Font;
  font->path = path, font->faceIndex = faceIndex, font->face = face;
  font->cairoFace = cairo_ft_font_face_create_for_ft_face(face, 0);
  // Cairo may still hold the font face, for instance in a scaled font, after our Font is gone.
  // Hanging FT_Done_Face on the cairo face delays it until the last such reference is dropped;
  // calling it from ~Font could leave cairo with a freed face.
  cairo_font_face_set_user_data(font->cairoFace, &kFaceKey, face, [](void* f) { FT_Done_Face(static_cast<FT_Face>(f)); });
  return Make<CGFontRef>(font);
}

CFStringRef NewString(const char* text) { return CFStringCreateWithCString(nullptr, text, kCFStringEncodingUTF8); }

CFNumberRef NewNumber(double value) { return CFNumberCreate(nullptr, kCFNumberDoubleType, &value); }

void SetNumber(CFMutableDictionaryRef dictionary, CFTypeRef key, double value) {
  CFNumberRef number = NewNumber(value);
  CFDictionarySetValue(dictionary, key, number);
  CFRelease(number);
}

// The variation axes of a variable font; NULL for any other.
FT_MM_Var* Axes(const Font& font) {
  // The caller owns a non-null result and must give it back with FT_Done_MM_Var.
  FT_MM_Var* axes = nullptr;
  if (!FT_HAS_MULTIPLE_MASTERS(font.face) || FT_Get_MM_Var(font.face, &axes) != 0) return nullptr;
  return axes;
}

} // namespace

} // namespace lwcg

using namespace lwcg;

extern "C" {

CGFontRef LWCGFontCreateWithFile(const char* path, long faceIndex) { return NewFont(path, faceIndex, nullptr, 0); }

void LWCGSetPlatformFontResolver(LWCGPlatformFontResolver resolver) { sResolver = resolver; }

CGFontRef CGFontCreateWithPlatformFont(void* platformFontReference) {
  // Without a resolver set beforehand no platform font can be found, and the result is NULL.
  if (platformFontReference == nullptr || sResolver == nullptr) return nullptr;
  uint32_t reference;
  // Copying the bytes reads the 32-bit reference without assuming that the pointer is aligned for
  // it.
  memcpy(&reference, platformFontReference, sizeof reference);
  char path[4096];
  long faceIndex = 0;
  if (!sResolver(reference, path, sizeof path, &faceIndex)) return nullptr;
  // Ends the string even if the resolver filled the whole buffer.
  path[sizeof path - 1] = '\0';
  return LWCGFontCreateWithFile(path, faceIndex);
}

CGFontRef CGFontCreateCopyWithVariations(CGFontRef font, CFDictionaryRef variations) {
  Font* f = Get<Font>(font);
  if (f == nullptr) return nullptr;
  FT_MM_Var* axes = Axes(*f);
  // A font without axes, or a call without a dictionary, gets a fresh face of the same file at its
  // default instance.
  if (axes == nullptr || variations == nullptr) {
    if (axes != nullptr) FT_Done_MM_Var(Library(), axes);
    return NewFont(f->path.c_str(), f->faceIndex, nullptr, 0);
  }
  // Axes the dictionary names take its value; the others keep their default.
  std::vector<FT_Fixed> coordinates(axes->num_axis);
  for (FT_UInt i = 0; i < axes->num_axis; i++) {
    // The start is the axis default, not the source font's present setting. Values are 16.16 fixed
    // point: 700 becomes 700 * 65536 = 45875200.
    coordinates[i] = axes->axis[i].def;
    CFStringRef name = NewString(axes->axis[i].name);
    auto value = static_cast<CFNumberRef>(CFDictionaryGetValue(variations, name));
    double number;
    if (value != nullptr && CFGetTypeID(value) == CFNumberGetTypeID() &&
        CFNumberGetValue(value, kCFNumberDoubleType, &number))
      coordinates[i] = static_cast<FT_Fixed>(number * 65536.0);
    CFRelease(name);
  }
  // The count is read first because the next line frees the structure that holds it. The file is
  // then opened again, since design coordinates belong to a face and setting them on the shared
  // one would change the source font.
  FT_UInt count = axes->num_axis;
  FT_Done_MM_Var(Library(), axes);
  return NewFont(f->path.c_str(), f->faceIndex, coordinates.data(), count);
}

CFStringRef CGFontCopyPostScriptName(CGFontRef font) {
  Font* f = Get<Font>(font);
  // FreeType's string belongs to the face, so the caller gets a CF copy that can outlive the font.
  const char* name = f != nullptr ? FT_Get_Postscript_Name(f->face) : nullptr;
  return name != nullptr ? NewString(name) : nullptr;
}

CFArrayRef CGFontCopyVariationAxes(CGFontRef font) {
  Font* f = Get<Font>(font);
  FT_MM_Var* axes = f != nullptr ? Axes(*f) : nullptr;
  if (axes == nullptr) return nullptr;
  CFMutableArrayRef array = CFArrayCreateMutable(nullptr, 0, nullptr);
  CFStringRef nameKey = NewString("kCGFontVariationAxisName"), minKey = NewString("kCGFontVariationAxisMinValue"),
              maxKey = NewString("kCGFontVariationAxisMaxValue"),
              defaultKey = NewString("kCGFontVariationAxisDefaultValue");
  for (FT_UInt i = 0; i < axes->num_axis; i++) {
    CFMutableDictionaryRef axis = CFDictionaryCreateMutable(nullptr, 0, nullptr, nullptr);
    CFStringRef name = NewString(axes->axis[i].name);
    CFDictionarySetValue(axis, nameKey, name);
    CFRelease(name);
    // Back from 16.16 fixed point: 26214400 / 65536 = 400.
    SetNumber(axis, minKey, axes->axis[i].minimum / 65536.0);
    SetNumber(axis, maxKey, axes->axis[i].maximum / 65536.0);
    SetNumber(axis, defaultKey, axes->axis[i].def / 65536.0);
    CFArrayAppendValue(array, axis);
    CFRelease(axis);
  }
  for (CFStringRef key : {nameKey, minKey, maxKey, defaultKey}) CFRelease(key);
  FT_Done_MM_Var(Library(), axes);
  return array;
}

CFDictionaryRef CGFontCopyVariations(CGFontRef font) {
  Font* f = Get<Font>(font);
  FT_MM_Var* axes = f != nullptr ? Axes(*f) : nullptr;
  if (axes == nullptr) return nullptr;
  std::vector<FT_Fixed> coordinates(axes->num_axis);
  // Reads the settings in force on this face, in the same order as the axes, which lets the loop
  // pair them by index.
  FT_Get_Var_Design_Coordinates(f->face, axes->num_axis, coordinates.data());
  CFMutableDictionaryRef variations = CFDictionaryCreateMutable(nullptr, 0, nullptr, nullptr);
  for (FT_UInt i = 0; i < axes->num_axis; i++) {
    CFStringRef name = NewString(axes->axis[i].name);
    SetNumber(variations, name, coordinates[i] / 65536.0);
    CFRelease(name);
  }
  FT_Done_MM_Var(Library(), axes);
  return variations;
}

bool CGFontCanCreatePostScriptSubset(CGFontRef font, CGFontPostScriptFormat format) {
  Font* f = Get<Font>(font);
  if (f == nullptr) return false;
  const char* kind = FT_Get_Font_Format(f->face);
  if (kind == nullptr) return false;
  // FreeType names the outline format, not the file type: an OpenType file with PostScript
  // outlines reports "CFF" and so counts for Type 1, not for Type 42.
  if (format == kCGFontPostScriptFormatType42) return strcmp(kind, "TrueType") == 0;
  if (format == kCGFontPostScriptFormatType1) return strcmp(kind, "CFF") == 0 || strcmp(kind, "Type 1") == 0;
  return false;
}

void CGContextSetFont(CGContextRef c, CGFontRef font) {
  Context* context = Get<Context>(c);
  // A null or a reference of another kind leaves the current font in place. The font sits in the
  // graphics state, so it is saved and restored with it.
  if (context != nullptr && Get<Font>(font) != nullptr) context->state.font = Retained<CGFontRef>(font);
}

void CGContextSetFontSize(CGContextRef c, CGFloat size) {
  if (Context* context = Get<Context>(c); context != nullptr && IsFinite(size)) context->state.fontSize = size;
}

void CGContextSetTextMatrix(CGContextRef c, CGAffineTransform matrix) {
  if (Context* context = Get<Context>(c); context != nullptr && IsFinite(matrix)) context->textMatrix = ToCairo(matrix);
}

CGAffineTransform CGContextGetTextMatrix(CGContextRef c) {
  Context* context = Get<Context>(c);
  return context != nullptr ? FromCairo(context->textMatrix) : CGAffineTransform{1, 0, 0, 1, 0, 0};
}

void CGContextSetTextPosition(CGContextRef c, CGFloat x, CGFloat y) {
  // Replaces the translation alone; scale and rotation set by CGContextSetTextMatrix stay.
  if (Context* context = Get<Context>(c); context != nullptr && IsFinite(x, y))
    context->textMatrix.x0 = x, context->textMatrix.y0 = y;
}

CGPoint CGContextGetTextPosition(CGContextRef c) {
  Context* context = Get<Context>(c);
  return context != nullptr ? CGPoint{context->textMatrix.x0, context->textMatrix.y0} : CGPoint{0, 0};
}

void CGContextShowText(CGContextRef c, const char* bytes, size_t length) {
  Context* context = Get<Context>(c);
  Font* font = context != nullptr ? Get<Font>(context->state.font.get()) : nullptr;
  if (font == nullptr || bytes == nullptr || length == 0) return;
  double size = context->state.fontSize;
  // One glyph per byte, with no UTF-8 decoding: a two-byte UTF-8 character comes out as two
  // glyphs.
  std::vector<cairo_glyph_t> glyphs(length);
  double pen = 0; // text space
  for (size_t i = 0; i < length; i++) {
    double advance;
    glyphs[i] = {FontGlyph(*font, static_cast<unsigned char>(bytes[i]), &advance), pen, 0};
    // At size 12, advances of 0.5 and 0.25 em put the second glyph at 6 and leave the pen at 9.
    pen += advance * size;
  }
  {
    // Text leaves the current path alone. The block ends the Scope, and with it the changes to the
    // cairo_t, before the text position is updated.
    Scope scope(*context, PathUse::kAside, true);
    cairo_t* cr = scope.cr();
    cairo_matrix_t fontMatrix; // glyph outlines are y-down in cairo
    cairo_matrix_init_scale(&fontMatrix, size, -size);
    cairo_matrix_t userToDevice;
    cairo_get_matrix(cr, &userToDevice);
    // Glyphs cairo cannot scale to the device (a size near the largest
    // number) would stop it drawing on this context for good.
    const cairo_matrix_t textToDevice = Multiply(context->textMatrix, userToDevice);
    // A font size of 0 also fails here, as its font matrix has no inverse. The pen stayed at 0 as
    // well, so the position does not move.
    if (scope.Drawable() && IsInvertible(context->textMatrix) && IsInvertible(textToDevice) &&
        IsInvertible(Multiply(fontMatrix, textToDevice))) {
      // From here cr's user space is text space, where the glyph positions were measured.
      // SetSource runs later, inside Composite, so it fits the fill to this matrix.
      cairo_transform(cr, &context->textMatrix);
      cairo_set_font_face(cr, font->cairoFace);
      cairo_set_font_matrix(cr, &fontMatrix);
      // Unsmoothed glyphs are whole pixels, on or off.
      const GState& s = context->state;
      cairo_font_options_t* options = cairo_font_options_create();
      cairo_font_options_set_antialias(options, context->allowsAntialiasing && s.shouldAntialias && s.smoothFonts
                                                    ? CAIRO_ANTIALIAS_DEFAULT
                                                    : CAIRO_ANTIALIAS_NONE);
      cairo_set_font_options(cr, options);
      cairo_font_options_destroy(options);
      Composite(*context, [&] {
        SetSource(*context, context->state.fill);
        cairo_show_glyphs(cr, glyphs.data(), static_cast<int>(glyphs.size()));
      });
    }
  }
  // The text position moves by the advance, through the text matrix.
  context->textMatrix.x0 += context->textMatrix.xx * pen;
  // This also happens when nothing could be drawn. With xx = 2 and a pen of 9, x0 grows by 18, and
  // the next call carries on from there.
  context->textMatrix.y0 += context->textMatrix.yx * pen;
}

} // extern "C"
