/* The system font service (ATS) of this platform, on fontconfig and FreeType.
   A font reference is the index of a face (file and face index) in a
   process-wide table, plus 1; 0 means not found. The finders look names up
   exactly: an unknown name is not matched to some other font. */
#pragma once
#include <stdbool.h>
#include <stddef.h>
#include <stdint.h>

#include "native/corefoundation/CoreFoundation.h"

#ifdef __cplusplus
extern "C" {
#endif

typedef uint32_t ATSFontRef;
typedef uint32_t ATSOptionFlags;
typedef int32_t OSStatus;

/* The status of every call given a reference the table does not hold. */
enum { kATSFontServiceInvalidReference = -50 };

/* Metrics normalised to the em (the italic angle in degrees); packed, 116 bytes. */
#pragma pack(push, 1)
typedef struct ATSFontMetrics {
  uint32_t version;
  double ascent;
  double descent;
  double leading;
  double avgAdvanceWidth;
  double maxAdvanceWidth;
  double minLeftSideBearing;
  double minRightSideBearing;
  double stemWidth;
  double stemHeight;
  double capHeight;
  double xHeight;
  double italicAngle;
  double underlinePosition;
  double underlineThickness;
} ATSFontMetrics;
#pragma pack(pop)

/* The ATS functions are found through the soft-function registry only
   (LWATSFunctionTable), never by dlsym, so that taking one out of the
   registry makes it missing as on a system without it. */
#define LWATS_REGISTERED __attribute__((visibility("hidden")))

/* The face whose full name, or PostScript name, is exactly the name; 0 when
   none is installed. */
LWATS_REGISTERED ATSFontRef ATSFontFindFromName(CFStringRef name, ATSOptionFlags options);
LWATS_REGISTERED ATSFontRef ATSFontFindFromPostScriptName(CFStringRef name, ATSOptionFlags options);
/* A new string the caller releases. */
LWATS_REGISTERED OSStatus ATSFontGetName(ATSFontRef font, ATSOptionFlags options, CFStringRef* name);
LWATS_REGISTERED OSStatus ATSFontGetPostScriptName(ATSFontRef font, ATSOptionFlags options, CFStringRef* name);
/* Vertical metrics are all zero (status 0) for a face without vertical tables. */
LWATS_REGISTERED OSStatus ATSFontGetHorizontalMetrics(ATSFontRef font, ATSOptionFlags options, ATSFontMetrics* metrics);
LWATS_REGISTERED OSStatus ATSFontGetVerticalMetrics(ATSFontRef font, ATSOptionFlags options, ATSFontMetrics* metrics);
/* Writes an 80-byte FSRef record that names the font's file. */
LWATS_REGISTERED OSStatus ATSFontGetFileReference(ATSFontRef font, void* fileReference);

/* The font's file (NUL-terminated, at most pathSize bytes) and the index of
   its face in the file; false for an unknown reference or a short buffer.
   CoreGraphics opens its fonts of platform fonts with it. */
bool LWATSFontGetFace(uint32_t reference, char* path, size_t pathSize, long* faceIndex);

/* The number of glyphs of the font's face; false for an unknown reference. */
bool LWATSFontGetGlyphCount(uint32_t reference, long* count);
/* The first character the face maps to the glyph of that glyph name
   (`length` bytes): 0 for a name the face does not have (a NUL inside names
   none) or whose glyph no character shows; false for an unknown reference. */
bool LWATSFontGetCharacterOfGlyphName(uint32_t reference, const char* name, size_t length, uint32_t* character);

/* The ATS functions above by name, for the soft-function registry. */
typedef struct LWATSFunctionEntry {
  const char* name;
  void* address;
} LWATSFunctionEntry;
const LWATSFunctionEntry* LWATSFunctionTable(size_t* count);

#ifdef __cplusplus
}
#endif
