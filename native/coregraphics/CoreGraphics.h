#pragma once
// Our CoreGraphics C layer. Debian has no CoreGraphics, so these functions are
// written on cairo (drawing), FreeType (fonts), qpdf (PDF structure) and
// poppler-glib (PDF pages). Every object is a custom object of our
// CoreFoundation layer, so CFRetain, CFRelease and CFGetTypeID work on it, and
// every function treats a NULL object as a no-op with a neutral result.
//
// Ownership is CoreFoundation's: Create and Copy functions return a reference
// the caller owns; Get functions return borrowed ones.
//
// Drawing contexts are y-up: user (0, 0) is the bottom-left pixel, as in CG.
#include <stdbool.h>
#include <stddef.h>
#include <stdint.h>

#include "native/corefoundation/CoreFoundation.h"

#ifdef __cplusplus
extern "C" {
#endif

typedef double CGFloat;
typedef int32_t OSStatus;

typedef struct CGPoint {
  CGFloat x;
  CGFloat y;
} CGPoint;
typedef struct CGSize {
  CGFloat width;
  CGFloat height;
} CGSize;
typedef struct CGRect {
  CGPoint origin;
  CGSize size;
} CGRect;
// x' = a·x + c·y + tx, y' = b·x + d·y + ty.
typedef struct CGAffineTransform {
  CGFloat a, b, c, d, tx, ty;
} CGAffineTransform;

typedef struct CGContext* CGContextRef;
typedef struct CGImage* CGImageRef;
typedef struct CGColorSpace* CGColorSpaceRef;
typedef struct CGColor* CGColorRef;
typedef const struct CGPath* CGPathRef;
typedef struct CGPath* CGMutablePathRef;
typedef struct CGFunction* CGFunctionRef;
typedef struct CGShading* CGShadingRef;
typedef struct CGPattern* CGPatternRef;
typedef struct CGFont* CGFontRef;
typedef struct CGDataProvider* CGDataProviderRef;
typedef struct CGPDFDocument* CGPDFDocumentRef;
typedef struct CGPDFPage* CGPDFPageRef;
// Handles owned by their document, valid while it lives.
typedef struct CGPDFObjectHandle* CGPDFDictionaryRef;
typedef struct CGPDFObjectHandle* CGPDFArrayRef;

typedef int32_t CGPathDrawingMode;
enum { kCGPathFill, kCGPathEOFill, kCGPathStroke, kCGPathFillStroke, kCGPathEOFillStroke };
typedef int32_t CGLineCap;
enum { kCGLineCapButt, kCGLineCapRound, kCGLineCapSquare };
typedef int32_t CGLineJoin;
enum { kCGLineJoinMiter, kCGLineJoinRound, kCGLineJoinBevel };
typedef int32_t CGInterpolationQuality;
enum {
  kCGInterpolationDefault = 0,
  kCGInterpolationNone = 1,
  kCGInterpolationLow = 2,
  kCGInterpolationHigh = 3,
  kCGInterpolationMedium = 4
};
typedef int32_t CGColorRenderingIntent;
enum {
  kCGRenderingIntentDefault, kCGRenderingIntentAbsoluteColorimetric, kCGRenderingIntentRelativeColorimetric,
  kCGRenderingIntentPerceptual, kCGRenderingIntentSaturation
};
typedef int32_t CGBlendMode;
enum {
  kCGBlendModeNormal, kCGBlendModeMultiply, kCGBlendModeScreen, kCGBlendModeOverlay,
  kCGBlendModeDarken, kCGBlendModeLighten, kCGBlendModeColorDodge, kCGBlendModeColorBurn,
  kCGBlendModeSoftLight, kCGBlendModeHardLight, kCGBlendModeDifference, kCGBlendModeExclusion,
  kCGBlendModeHue, kCGBlendModeSaturation, kCGBlendModeColor, kCGBlendModeLuminosity,
  kCGBlendModeClear, kCGBlendModeCopy, kCGBlendModeSourceIn, kCGBlendModeSourceOut,
  kCGBlendModeSourceAtop, kCGBlendModeDestinationOver, kCGBlendModeDestinationIn,
  kCGBlendModeDestinationOut, kCGBlendModeDestinationAtop, kCGBlendModeXOR,
  kCGBlendModePlusDarker, kCGBlendModePlusLighter
};

typedef uint32_t CGBitmapInfo;
typedef uint32_t CGImageAlphaInfo;
enum {
  kCGImageAlphaNone = 0,
  kCGImageAlphaPremultipliedLast = 1,
  kCGImageAlphaPremultipliedFirst = 2,
  kCGImageAlphaLast = 3,
  kCGImageAlphaFirst = 4,
  kCGImageAlphaNoneSkipLast = 5,
  kCGImageAlphaNoneSkipFirst = 6,
  kCGImageAlphaOnly = 7,
  kCGBitmapAlphaInfoMask = 0x1F,
  kCGBitmapByteOrderMask = 0x7000,
  kCGBitmapByteOrderDefault = 0,
  kCGBitmapByteOrder32Little = 2 << 12,
  kCGBitmapByteOrder32Big = 4 << 12
};

typedef int32_t CGPDFBox;
enum { kCGPDFMediaBox, kCGPDFCropBox, kCGPDFBleedBox, kCGPDFTrimBox, kCGPDFArtBox };
typedef int32_t CGPatternTiling;
enum { kCGPatternTilingNoDistortion, kCGPatternTilingConstantSpacingMinimalDistortion, kCGPatternTilingConstantSpacing };
typedef int32_t CGFontPostScriptFormat;
enum { kCGFontPostScriptFormatType1 = 1, kCGFontPostScriptFormatType3 = 3, kCGFontPostScriptFormatType42 = 42 };

// Callback tables: 24 bytes, fields at 0, 8 and 16.
typedef void (*CGFunctionEvaluateCallback)(void* info, const CGFloat* in, CGFloat* out);
typedef void (*CGReleaseInfoCallback)(void* info);
typedef struct CGFunctionCallbacks {
  unsigned int version;
  CGFunctionEvaluateCallback evaluate;
  CGReleaseInfoCallback releaseInfo;
} CGFunctionCallbacks;
typedef void (*CGPatternDrawPatternCallback)(void* info, CGContextRef context);
typedef struct CGPatternCallbacks {
  unsigned int version;
  CGPatternDrawPatternCallback drawPattern;
  CGReleaseInfoCallback releaseInfo;
} CGPatternCallbacks;

// Type ids.
CFTypeID CGContextGetTypeID(void);
CFTypeID CGImageGetTypeID(void);
CFTypeID CGColorSpaceGetTypeID(void);
CFTypeID CGColorGetTypeID(void);
CFTypeID CGPathGetTypeID(void);
CFTypeID CGFunctionGetTypeID(void);
CFTypeID CGShadingGetTypeID(void);
CFTypeID CGPatternGetTypeID(void);
CFTypeID CGFontGetTypeID(void);
CFTypeID CGDataProviderGetTypeID(void);
CFTypeID CGPDFDocumentGetTypeID(void);
CFTypeID CGPDFPageGetTypeID(void);

// Contexts: path construction.
void CGContextBeginPath(CGContextRef c);
void CGContextMoveToPoint(CGContextRef c, CGFloat x, CGFloat y);
void CGContextAddLineToPoint(CGContextRef c, CGFloat x, CGFloat y);
void CGContextAddCurveToPoint(CGContextRef c, CGFloat cp1x, CGFloat cp1y, CGFloat cp2x, CGFloat cp2y, CGFloat x, CGFloat y);
void CGContextAddQuadCurveToPoint(CGContextRef c, CGFloat cpx, CGFloat cpy, CGFloat x, CGFloat y);
void CGContextAddArc(CGContextRef c, CGFloat x, CGFloat y, CGFloat radius, CGFloat startAngle, CGFloat endAngle, int clockwise);
void CGContextAddArcToPoint(CGContextRef c, CGFloat x1, CGFloat y1, CGFloat x2, CGFloat y2, CGFloat radius);
void CGContextAddRect(CGContextRef c, CGRect rect);
void CGContextAddRects(CGContextRef c, const CGRect* rects, size_t count);
void CGContextAddLines(CGContextRef c, const CGPoint* points, size_t count);
void CGContextAddEllipseInRect(CGContextRef c, CGRect rect);
void CGContextAddPath(CGContextRef c, CGPathRef path);
void CGContextClosePath(CGContextRef c);
void CGContextReplacePathWithStrokedPath(CGContextRef c);
// Path queries.
bool CGContextIsPathEmpty(CGContextRef c);
CGPoint CGContextGetPathCurrentPoint(CGContextRef c);
CGRect CGContextGetPathBoundingBox(CGContextRef c);
bool CGContextPathContainsPoint(CGContextRef c, CGPoint point, CGPathDrawingMode mode);
// Painting; each consumes the current path.
void CGContextDrawPath(CGContextRef c, CGPathDrawingMode mode);
void CGContextFillPath(CGContextRef c);
void CGContextEOFillPath(CGContextRef c);
void CGContextStrokePath(CGContextRef c);
void CGContextFillRect(CGContextRef c, CGRect rect);
void CGContextFillRects(CGContextRef c, const CGRect* rects, size_t count);
void CGContextStrokeRect(CGContextRef c, CGRect rect);
void CGContextStrokeRectWithWidth(CGContextRef c, CGRect rect, CGFloat width);
void CGContextClearRect(CGContextRef c, CGRect rect);
void CGContextFillEllipseInRect(CGContextRef c, CGRect rect);
void CGContextStrokeEllipseInRect(CGContextRef c, CGRect rect);
void CGContextStrokeLineSegments(CGContextRef c, const CGPoint* points, size_t count);
void CGContextDrawImage(CGContextRef c, CGRect rect, CGImageRef image);
void CGContextDrawShading(CGContextRef c, CGShadingRef shading);
void CGContextDrawPDFPage(CGContextRef c, CGPDFPageRef page);
// Clipping.
void CGContextClip(CGContextRef c);
void CGContextEOClip(CGContextRef c);
void CGContextClipToRect(CGContextRef c, CGRect rect);
void CGContextClipToRects(CGContextRef c, const CGRect* rects, size_t count);
void CGContextClipToMask(CGContextRef c, CGRect rect, CGImageRef mask);
CGRect CGContextGetClipBoundingBox(CGContextRef c);
// Graphics state.
void CGContextSaveGState(CGContextRef c);
void CGContextRestoreGState(CGContextRef c);
void CGContextSetAlpha(CGContextRef c, CGFloat alpha);
void CGContextSetBlendMode(CGContextRef c, CGBlendMode mode);
void CGContextSetFlatness(CGContextRef c, CGFloat flatness);
void CGContextSetLineCap(CGContextRef c, CGLineCap cap);
void CGContextSetLineJoin(CGContextRef c, CGLineJoin join);
void CGContextSetLineWidth(CGContextRef c, CGFloat width);
void CGContextSetMiterLimit(CGContextRef c, CGFloat limit);
// Reads count lengths; NULL or 0 turns dashing off.
void CGContextSetLineDash(CGContextRef c, CGFloat phase, const CGFloat* lengths, size_t count);
void CGContextSetRenderingIntent(CGContextRef c, CGColorRenderingIntent intent);
void CGContextSetAllowsAntialiasing(CGContextRef c, bool allows);
void CGContextSetShouldAntialias(CGContextRef c, bool should);
void CGContextSetShouldSmoothFonts(CGContextRef c, bool should);
void CGContextSetShadow(CGContextRef c, CGSize offset, CGFloat blur);
void CGContextSetShadowWithColor(CGContextRef c, CGSize offset, CGFloat blur, CGColorRef color);
CGInterpolationQuality CGContextGetInterpolationQuality(CGContextRef c);
void CGContextSetInterpolationQuality(CGContextRef c, CGInterpolationQuality quality);
// Transforms; the CTM leaves out the context's base (y-flip) matrix.
void CGContextConcatCTM(CGContextRef c, CGAffineTransform transform);
CGAffineTransform CGContextGetCTM(CGContextRef c);
void CGContextRotateCTM(CGContextRef c, CGFloat angle);
void CGContextScaleCTM(CGContextRef c, CGFloat sx, CGFloat sy);
void CGContextTranslateCTM(CGContextRef c, CGFloat tx, CGFloat ty);
CGRect CGContextConvertRectToDeviceSpace(CGContextRef c, CGRect rect);
CGRect CGContextConvertRectToUserSpace(CGContextRef c, CGRect rect);
// Colours and patterns.
void CGContextSetRGBFillColor(CGContextRef c, CGFloat red, CGFloat green, CGFloat blue, CGFloat alpha);
void CGContextSetRGBStrokeColor(CGContextRef c, CGFloat red, CGFloat green, CGFloat blue, CGFloat alpha);
void CGContextSetFillColorWithColor(CGContextRef c, CGColorRef color);
void CGContextSetStrokeColorWithColor(CGContextRef c, CGColorRef color);
// A coloured pattern reads one component (alpha); an uncoloured one reads four (RGBA).
void CGContextSetFillPattern(CGContextRef c, CGPatternRef pattern, const CGFloat* components);
void CGContextSetStrokePattern(CGContextRef c, CGPatternRef pattern, const CGFloat* components);
void CGContextSetPatternPhase(CGContextRef c, CGSize phase);
// Text: bytes are taken as Latin-1 characters of the current font.
void CGContextSetFont(CGContextRef c, CGFontRef font);
void CGContextSetFontSize(CGContextRef c, CGFloat size);
void CGContextSetTextMatrix(CGContextRef c, CGAffineTransform matrix);
CGAffineTransform CGContextGetTextMatrix(CGContextRef c);
void CGContextSetTextPosition(CGContextRef c, CGFloat x, CGFloat y);
CGPoint CGContextGetTextPosition(CGContextRef c);
void CGContextShowText(CGContextRef c, const char* bytes, size_t length);
// Layers and flushing.
void CGContextBeginTransparencyLayer(CGContextRef c, CFDictionaryRef auxiliaryInfo);
void CGContextEndTransparencyLayer(CGContextRef c);
void CGContextFlush(CGContextRef c);

// Bitmap contexts. Supported: 8 bits per component with RGB and premultiplied
// or skipped alpha (first or last, any byte order), grey without alpha, and
// alpha only (NULL space). bytesPerRow 0 computes the row; a shorter row than
// the layout needs, or any other layout, gives NULL. NULL data allocates.
CGContextRef CGBitmapContextCreate(void* data, size_t width, size_t height, size_t bitsPerComponent,
                                   size_t bytesPerRow, CGColorSpaceRef space, CGBitmapInfo bitmapInfo);
CGImageRef CGBitmapContextCreateImage(CGContextRef c);
void* CGBitmapContextGetData(CGContextRef c);
size_t CGBitmapContextGetWidth(CGContextRef c);
size_t CGBitmapContextGetHeight(CGContextRef c);
size_t CGBitmapContextGetBitsPerComponent(CGContextRef c);
size_t CGBitmapContextGetBitsPerPixel(CGContextRef c);
size_t CGBitmapContextGetBytesPerRow(CGContextRef c);
CGColorSpaceRef CGBitmapContextGetColorSpace(CGContextRef c);
CGImageAlphaInfo CGBitmapContextGetAlphaInfo(CGContextRef c);
CGBitmapInfo CGBitmapContextGetBitmapInfo(CGContextRef c);

// Images.
CGImageRef CGImageRetain(CGImageRef image);
void CGImageRelease(CGImageRef image);
CGImageRef CGImageCreateCopy(CGImageRef image);
// NULL when the space's component count differs from the image's.
CGImageRef CGImageCreateCopyWithColorSpace(CGImageRef image, CGColorSpaceRef space);
// Reads 2 × (components of the image's space) values: minimum and maximum per component.
CGImageRef CGImageCreateWithMaskingColors(CGImageRef image, const CGFloat* components);
CGImageRef CGImageCreateWithMask(CGImageRef image, CGImageRef mask);
// Samples of 1 or 8 bits; 0 paints, the maximum masks out (a decode array of 1, 0 reverses it).
CGImageRef CGImageMaskCreate(size_t width, size_t height, size_t bitsPerComponent, size_t bitsPerPixel,
                             size_t bytesPerRow, CGDataProviderRef provider, const CGFloat* decode,
                             bool shouldInterpolate);
size_t CGImageGetWidth(CGImageRef image);
size_t CGImageGetHeight(CGImageRef image);
size_t CGImageGetBitsPerComponent(CGImageRef image);
size_t CGImageGetBitsPerPixel(CGImageRef image);
size_t CGImageGetBytesPerRow(CGImageRef image);
bool CGImageIsMask(CGImageRef image);
CGImageAlphaInfo CGImageGetAlphaInfo(CGImageRef image);
CGColorSpaceRef CGImageGetColorSpace(CGImageRef image);
CGDataProviderRef CGImageGetDataProvider(CGImageRef image);
// Icon-style transform: 0 copies, 1 (disabled) halves alpha, 0x4000 (selected) darkens.
OSStatus HICreateTransformedCGImage(CGImageRef image, uint32_t transform, CGImageRef* outImage);

// Colour spaces: "kCGColorSpaceGenericGray", "kCGColorSpaceGenericRGB" and
// "kCGColorSpaceGenericCMYK" by name. CMYK colours paint as RGB; no bitmap or
// image holds CMYK samples.
CGColorSpaceRef CGColorSpaceCreateWithName(CFStringRef name);
CGColorSpaceRef CGColorSpaceCreateDeviceRGB(void);
CGColorSpaceRef CGColorSpaceCreateDeviceGray(void);
CGColorSpaceRef CGColorSpaceCreateDeviceCMYK(void);
size_t CGColorSpaceGetNumberOfComponents(CGColorSpaceRef space);
// Colours: the space's components, then alpha.
CGColorRef CGColorCreate(CGColorSpaceRef space, const CGFloat* components);
CGColorRef CGColorCreateCopy(CGColorRef color);
CGColorRef CGColorCreateCopyWithAlpha(CGColorRef color, CGFloat alpha);
CGColorSpaceRef CGColorGetColorSpace(CGColorRef color);
const CGFloat* CGColorGetComponents(CGColorRef color);
size_t CGColorGetNumberOfComponents(CGColorRef color);
CGFloat CGColorGetAlpha(CGColorRef color);
bool CGColorEqualToColor(CGColorRef color1, CGColorRef color2);
CGPatternRef CGColorGetPattern(CGColorRef color);

// Data providers.
CGDataProviderRef CGDataProviderCreateWithCFData(CFDataRef data);
CGDataProviderRef CGDataProviderCreateWithURL(CFURLRef url);
CFDataRef CGDataProviderCopyData(CGDataProviderRef provider);

// Paths.
CGMutablePathRef CGPathCreateMutable(void);
CGPathRef CGPathCreateCopy(CGPathRef path);
void CGPathMoveToPoint(CGMutablePathRef path, const CGAffineTransform* m, CGFloat x, CGFloat y);
void CGPathAddLineToPoint(CGMutablePathRef path, const CGAffineTransform* m, CGFloat x, CGFloat y);
void CGPathAddCurveToPoint(CGMutablePathRef path, const CGAffineTransform* m, CGFloat cp1x, CGFloat cp1y,
                           CGFloat cp2x, CGFloat cp2y, CGFloat x, CGFloat y);
void CGPathAddQuadCurveToPoint(CGMutablePathRef path, const CGAffineTransform* m, CGFloat cpx, CGFloat cpy,
                               CGFloat x, CGFloat y);
void CGPathAddRect(CGMutablePathRef path, const CGAffineTransform* m, CGRect rect);
void CGPathCloseSubpath(CGMutablePathRef path);
bool CGPathIsEmpty(CGPathRef path);
bool CGPathIsRect(CGPathRef path, CGRect* rect);
CGRect CGPathGetBoundingBox(CGPathRef path);
CGPoint CGPathGetCurrentPoint(CGPathRef path);
bool CGPathContainsPoint(CGPathRef path, const CGAffineTransform* m, CGPoint point, bool eoFill);
bool CGPathEqualToPath(CGPathRef path1, CGPathRef path2);

// Functions, shadings, patterns. Domain and range are copied; info is the caller's.
CGFunctionRef CGFunctionCreate(void* info, size_t domainDimension, const CGFloat* domain, size_t rangeDimension,
                               const CGFloat* range, const CGFunctionCallbacks* callbacks);
CGShadingRef CGShadingCreateAxial(CGColorSpaceRef space, CGPoint start, CGPoint end, CGFunctionRef function,
                                  bool extendStart, bool extendEnd);
CGShadingRef CGShadingCreateRadial(CGColorSpaceRef space, CGPoint start, CGFloat startRadius, CGPoint end,
                                   CGFloat endRadius, CGFunctionRef function, bool extendStart, bool extendEnd);
CGPatternRef CGPatternCreate(void* info, CGRect bounds, CGAffineTransform matrix, CGFloat xStep, CGFloat yStep,
                             CGPatternTiling tiling, bool isColored, const CGPatternCallbacks* callbacks);

// Fonts.
CGFontRef CGFontCreateWithPlatformFont(void* platformFontReference);
CGFontRef CGFontCreateCopyWithVariations(CGFontRef font, CFDictionaryRef variations);
CFStringRef CGFontCopyPostScriptName(CGFontRef font);
CFArrayRef CGFontCopyVariationAxes(CGFontRef font);
CFDictionaryRef CGFontCopyVariations(CGFontRef font);
bool CGFontCanCreatePostScriptSubset(CGFontRef font, CGFontPostScriptFormat format);

// PDF documents and pages. Pages are numbered from 1.
CGPDFDocumentRef CGPDFDocumentCreateWithURL(CFURLRef url);
CGPDFDocumentRef CGPDFDocumentCreateWithProvider(CGDataProviderRef provider);
size_t CGPDFDocumentGetNumberOfPages(CGPDFDocumentRef document);
CGPDFPageRef CGPDFDocumentGetPage(CGPDFDocumentRef document, size_t pageNumber);
CGPDFDictionaryRef CGPDFDocumentGetCatalog(CGPDFDocumentRef document);
CGPDFDictionaryRef CGPDFDocumentGetInfo(CGPDFDocumentRef document);
CGPDFArrayRef CGPDFDocumentGetID(CGPDFDocumentRef document);
void CGPDFDocumentGetVersion(CGPDFDocumentRef document, int* majorVersion, int* minorVersion);
bool CGPDFDocumentIsEncrypted(CGPDFDocumentRef document);
bool CGPDFDocumentIsUnlocked(CGPDFDocumentRef document);
bool CGPDFDocumentUnlockWithPassword(CGPDFDocumentRef document, const char* password);
bool CGPDFDocumentAllowsCopying(CGPDFDocumentRef document);
bool CGPDFDocumentAllowsPrinting(CGPDFDocumentRef document);
CGPDFDocumentRef CGPDFPageGetDocument(CGPDFPageRef page);
size_t CGPDFPageGetPageNumber(CGPDFPageRef page);
CGRect CGPDFPageGetBoxRect(CGPDFPageRef page, CGPDFBox box);
int CGPDFPageGetRotationAngle(CGPDFPageRef page);
CGPDFDictionaryRef CGPDFPageGetDictionary(CGPDFPageRef page);
CGAffineTransform CGPDFPageGetDrawingTransform(CGPDFPageRef page, CGPDFBox box, CGRect rect, int rotate,
                                               bool preserveAspectRatio);

// The layer's own entry points (not CoreGraphics names).

// A new image of premultiplied ARGB32 pixels in host order (cairo's layout), copied.
CGImageRef LWCGImageCreateWithARGB32(size_t width, size_t height, const void* pixels, size_t bytesPerRow);
// Writes the image as premultiplied ARGB32 in host order; false for NULL or a row under width × 4.
bool LWCGImageCopyARGB32(CGImageRef image, void* pixels, size_t bytesPerRow);
// A y-up context drawing into a cairo image surface, valid while the surface is.
CGContextRef LWCGContextCreateWithSurface(struct _cairo_surface* surface);
// A context drawing through the caller's cairo_t, which it leaves as it found it
// after every call. base maps y-up default user space into the cairo_t's device space.
CGContextRef LWCGContextCreateWithCairo(struct _cairo* cr, CGAffineTransform base);
// The image surface the context draws into (not referenced); NULL for NULL or
// a context over another kind of surface. Drawing into it by other means
// lands in the context's pixels.
struct _cairo_surface* LWCGContextGetSurface(CGContextRef c);
// A font from a font file and the index of its face in the file.
CGFontRef LWCGFontCreateWithFile(const char* path, long faceIndex);
// How CGFontCreateWithPlatformFont finds the file of a system font service
// reference: the resolver fills path (NUL-terminated, at most pathSize bytes)
// and the face index, and answers false for an unknown reference.
typedef bool (*LWCGPlatformFontResolver)(uint32_t reference, char* path, size_t pathSize, long* faceIndex);
void LWCGSetPlatformFontResolver(LWCGPlatformFontResolver resolver);

// The functions above by name, for the soft-function registry.
typedef struct LWCGFunctionEntry {
  const char* name;
  void* address;
} LWCGFunctionEntry;
const LWCGFunctionEntry* LWCGFunctionTable(size_t* count);

#ifdef __cplusplus
}
#endif
