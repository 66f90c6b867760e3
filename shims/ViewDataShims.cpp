// NSView's PDF and EPS of a rectangle, and its bitmap for caching a
// rectangle's display. GNUstep's print operation puts the view's drawing
// where the view has it on a page of the shared print info's paper, and its
// pasteboard writers write nothing. Here the document is one page (a bounding
// box) of the rectangle's size, drawn by cairo: where the rectangle meets
// what the view shows in its window, the view's drawing as the view caches it
// into a bitmap; the rest of the page blank. So the cost is that of the
// view's drawing, whatever the rectangle's size. The pasteboard writers
// declare the type and write that document under it.
#include <cairo-pdf.h>
#include <cairo-ps.h>
#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "bridge/Messaging.h"
#include "bridge/Structures.h"
#include "shims/ImagePixels.h"
#include "shims/ShimTables.h"

namespace Cocoa::Shims {

namespace {

enum class Document { PDF, EPS };

// GNUstep reads the window's pixels for a bitmap of a rectangle, four bytes
// each, and counts the bytes in a signed 32-bit number: past 2^31 - 1 the
// count wraps and it asks for some 2^64 bytes.
constexpr double kLargestBitmapBytes = 2147483647;
// Cairo's drawing coordinates are 24.8 fixed point: the page's sides end there.
constexpr double kLargestPageSide = 8388607;

IMP gBitmapForCaching = nullptr;

// The size of a rectangle of the view in its window's base coordinates, its
// pixels, each way.
NSSize WindowPixels(id view, const NSRect& rect) {
  const NSSize size = Send<NSRect>(view, "convertRect:toView:", rect, id(nullptr)).size;
  return {std::fabs(size.width), std::fabs(size.height)};
}

// Whether GNUstep can make the bitmap of that many pixels: each side one of
// cairo's images can have (GNUstep cuts a side to its whole pixels, and read
// the window's pixels for a longer one before it refused it), and its bytes
// counted (a rounded edge may add a row and a column).
bool FitsABitmap(const NSSize& pixels) {
  return pixels.width < kLargestImageSide + 1 && pixels.height < kLargestImageSide + 1 &&
         (std::ceil(pixels.width) + 1) * (std::ceil(pixels.height) + 1) * 4 <= kLargestBitmapBytes;
}

id BitmapForCaching(id self, SEL selector, NSRect rect) {
  if (!Guarded<bool>([&] { return FitsABitmap(WindowPixels(self, rect)); })) return nullptr;
  return AsFunction<id(id, SEL, NSRect)>(gBitmapForCaching)(self, selector, rect);
}

cairo_status_t Gather(void* bytes, const unsigned char* data, unsigned int length) {
  static_cast<std::string*>(bytes)->append(reinterpret_cast<const char*>(data), length);
  return CAIRO_STATUS_SUCCESS;
}

bool IsPage(const NSRect& rect) {
  return std::isfinite(rect.origin.x) && std::isfinite(rect.origin.y) && rect.size.width > 0 &&
         rect.size.height > 0 && rect.size.width <= kLargestPageSide && rect.size.height <= kLargestPageSide;
}

NSRect Intersection(const NSRect& a, const NSRect& b) {
  const double left = std::max(a.origin.x, b.origin.x), bottom = std::max(a.origin.y, b.origin.y);
  const double right = std::min(a.origin.x + a.size.width, b.origin.x + b.size.width);
  const double top = std::min(a.origin.y + a.size.height, b.origin.y + b.size.height);
  if (!(right > left && top > bottom)) return {};
  return {{left, bottom}, {right - left, top - bottom}};
}

cairo_surface_t* NewPage(Document document, const NSSize& size, std::string& bytes) {
  if (document == Document::PDF) return cairo_pdf_surface_create_for_stream(&Gather, &bytes, size.width, size.height);
  cairo_surface_t* page = cairo_ps_surface_create_for_stream(&Gather, &bytes, size.width, size.height);
  cairo_ps_surface_set_eps(page, 1);
  // Cairo bounds an EPS by its ink; the page is the rectangle, blank or not.
  const std::string box =
      " 0 0 " + std::to_string(int64_t(std::ceil(size.width))) + " " + std::to_string(int64_t(std::ceil(size.height)));
  cairo_ps_surface_dsc_comment(page, ("%%BoundingBox:" + box).c_str());
  cairo_ps_surface_dsc_begin_page_setup(page);
  cairo_ps_surface_dsc_comment(page, ("%%PageBoundingBox:" + box).c_str());
  return page;
}

// The view's drawing of the rectangle as premultiplied ARGB32 pixels; NULL
// where the view makes no bitmap of it.
cairo_surface_t* NewDrawing(id view, const NSRect& rect) {
  id bitmap = Send<id>(view, "bitmapImageRepForCachingDisplayInRect:", rect);
  if (!bitmap || !HasMeshedBytes(bitmap)) return nullptr;
  Send<void>(view, "cacheDisplayInRect:toBitmapImageRep:", rect, bitmap);
  cairo_surface_t* pixels = cairo_image_surface_create(
      CAIRO_FORMAT_ARGB32, int(Send<int64_t>(bitmap, "pixelsWide")), int(Send<int64_t>(bitmap, "pixelsHigh")));
  cairo_surface_flush(pixels);
  CopyBitmapToARGB32(bitmap, cairo_image_surface_get_data(pixels), size_t(cairo_image_surface_get_stride(pixels)));
  cairo_surface_mark_dirty(pixels);
  return pixels;
}

// Whether the part is at least a pixel of the window each way: GNUstep
// makes no bitmap of less.
bool CoversAPixel(id view, const NSRect& part) {
  const NSSize pixels = WindowPixels(view, part);
  return pixels.width >= 1 && pixels.height >= 1;
}

// The drawing of `drawn` (a part of `rect`) where it lies on the page of `rect`.
void PaintDrawing(cairo_t* cr, cairo_surface_t* drawing, const NSRect& drawn, const NSRect& rect, bool flipped) {
  // The page's y axis runs down from its top edge.
  const double top = flipped ? drawn.origin.y - rect.origin.y
                             : (rect.origin.y + rect.size.height) - (drawn.origin.y + drawn.size.height);
  cairo_translate(cr, drawn.origin.x - rect.origin.x, top);
  // A bitmap of the backing's pixels fills the drawn part's points.
  cairo_scale(cr, drawn.size.width / cairo_image_surface_get_width(drawing),
              drawn.size.height / cairo_image_surface_get_height(drawing));
  cairo_set_source_surface(cr, drawing, 0, 0);
  cairo_paint(cr);
}

// The document of the rectangle; nil for a rectangle that is no page, and
// where the view has no window to draw in or makes no bitmap of its part.
id DocumentData(id view, const NSRect& rect, Document document) {
  if (!IsPage(rect) || !Send<id>(view, "window")) return nullptr;
  const NSRect drawn = Intersection(rect, Send<NSRect>(view, "visibleRect"));
  cairo_surface_t* drawing = nullptr;
  if (CoversAPixel(view, drawn) && !(drawing = NewDrawing(view, drawn))) return nullptr;
  std::string bytes;
  cairo_surface_t* page = NewPage(document, rect.size, bytes);
  cairo_t* cr = cairo_create(page);
  if (drawing) PaintDrawing(cr, drawing, drawn, rect, Send<bool>(view, "isFlipped"));
  cairo_destroy(cr);
  cairo_surface_finish(page);
  const bool written = cairo_surface_status(page) == CAIRO_STATUS_SUCCESS;
  cairo_surface_destroy(page);
  if (drawing) cairo_surface_destroy(drawing);
  if (!written) return nullptr;
  return Send<id>(objc_getClass("NSData"), "dataWithBytes:length:", static_cast<const void*>(bytes.data()),
                  uint64_t(bytes.size()));
}

id PDFData(id self, SEL, NSRect rect) {
  return Guarded<id>([&] { return DocumentData(self, rect, Document::PDF); });
}
id EPSData(id self, SEL, NSRect rect) {
  return Guarded<id>([&] { return DocumentData(self, rect, Document::EPS); });
}

// The pasteboard's contents become the document under its type; nothing is
// written where the view draws none.
void WriteDocument(id view, const NSRect& rect, id pasteboard, Document document, const char* typeName) {
  id data = DocumentData(view, rect, document);
  id type = ExportedString(typeName);
  if (!data || !pasteboard || !type) return;
  Send<int64_t>(pasteboard, "declareTypes:owner:", Send<id>(objc_getClass("NSArray"), "arrayWithObject:", type),
                nullptr);
  Send<bool>(pasteboard, "setData:forType:", data, type);
}
void WritePDF(id self, SEL, NSRect rect, id pasteboard) {
  Guarded<void>([&] { WriteDocument(self, rect, pasteboard, Document::PDF, "NSPasteboardTypePDF"); });
}
void WriteEPS(id self, SEL, NSRect rect, id pasteboard) {
  Guarded<void>([&] { WriteDocument(self, rect, pasteboard, Document::EPS, "NSPostScriptPboardType"); });
}

const Shim kViewDataShims[] = {
    {"NSView", "bitmapImageRepForCachingDisplayInRect:", "@@:" LW_RECT, AsIMP(&BitmapForCaching), false, true,
     &gBitmapForCaching},
    {"NSView", "dataWithPDFInsideRect:", "@@:" LW_RECT, AsIMP(&PDFData), false, true},
    {"NSView", "dataWithEPSInsideRect:", "@@:" LW_RECT, AsIMP(&EPSData), false, true},
    {"NSView", "writePDFInsideRect:toPasteboard:", "v@:" LW_RECT "@", AsIMP(&WritePDF), false, true},
    {"NSView", "writeEPSInsideRect:toPasteboard:", "v@:" LW_RECT "@", AsIMP(&WriteEPS), false, true},
};

} // namespace

std::span<const Shim> ViewDataShims() { return kViewDataShims; }

} // namespace Cocoa::Shims
