// NSView's PDF and EPS of a rectangle. GNUstep's print operation puts the
// view's drawing where the view has it on a page of the shared print info's
// paper, and its pasteboard writers write nothing. Here the document is one
// page (a bounding box) of the rectangle's size, holding the view's drawing
// of the rectangle, as the view caches it into a bitmap, drawn by cairo; the
// pasteboard writers declare the type and write that document under it.
#include <cairo-pdf.h>
#include <cairo-ps.h>
#include <cairo.h>

#include <string>

#include "bridge/Messaging.h"
#include "shims/ImagePixels.h"
#include "shims/ShimTables.h"

namespace Cocoa::Shims {

namespace {

enum class Document { PDF, EPS };

cairo_status_t Gather(void* bytes, const unsigned char* data, unsigned int length) {
  static_cast<std::string*>(bytes)->append(reinterpret_cast<const char*>(data), length);
  return CAIRO_STATUS_SUCCESS;
}

cairo_surface_t* NewPage(Document document, const NSSize& size, std::string& bytes) {
  if (document == Document::PDF) return cairo_pdf_surface_create_for_stream(&Gather, &bytes, size.width, size.height);
  cairo_surface_t* page = cairo_ps_surface_create_for_stream(&Gather, &bytes, size.width, size.height);
  cairo_ps_surface_set_eps(page, 1);
  return page;
}

// The view's drawing of the rectangle as premultiplied ARGB32 pixels; NULL
// where the view makes no bitmap of it (outside a window, say).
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

// The document of the rectangle; nil where the view draws none.
id DocumentData(id view, const NSRect& rect, Document document) {
  if (!(rect.size.width > 0 && rect.size.height > 0)) return nullptr;
  cairo_surface_t* drawing = NewDrawing(view, rect);
  if (!drawing) return nullptr;
  std::string bytes;
  cairo_surface_t* page = NewPage(document, rect.size, bytes);
  cairo_t* cr = cairo_create(page);
  // A bitmap of the backing's pixels fills the page of the rectangle's points.
  cairo_scale(cr, rect.size.width / cairo_image_surface_get_width(drawing),
              rect.size.height / cairo_image_surface_get_height(drawing));
  cairo_set_source_surface(cr, drawing, 0, 0);
  cairo_paint(cr);
  cairo_destroy(cr);
  cairo_surface_finish(page);
  const bool written = cairo_surface_status(page) == CAIRO_STATUS_SUCCESS;
  cairo_surface_destroy(page);
  cairo_surface_destroy(drawing);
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
    {"NSView", "dataWithPDFInsideRect:", "@@:" LW_RECT, AsIMP(&PDFData), false, true},
    {"NSView", "dataWithEPSInsideRect:", "@@:" LW_RECT, AsIMP(&EPSData), false, true},
    {"NSView", "writePDFInsideRect:toPasteboard:", "v@:" LW_RECT "@", AsIMP(&WritePDF), false, true},
    {"NSView", "writeEPSInsideRect:toPasteboard:", "v@:" LW_RECT "@", AsIMP(&WriteEPS), false, true},
};

} // namespace

std::span<const Shim> ViewDataShims() { return kViewDataShims; }

} // namespace Cocoa::Shims
