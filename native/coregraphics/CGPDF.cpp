// PDF documents and pages: structure on qpdf, drawing with poppler-glib.
// A document keeps its bytes; one that needs a password stays locked until
// unlocked with it. Passwords go to the libraries only, never to a log.
#include <poppler.h>
#include <qpdf/QPDF.hh>
#include <qpdf/QPDFExc.hh>
#include <qpdf/QPDFPageDocumentHelper.hh>

#include <cmath>
#include <deque>
#include <string>

#include "native/coregraphics/CGContextState.h"

// Opens PDF bytes with qpdf for structure and, on the first draw, with poppler for rendering. A
// new document tries the empty password; if that is refused, it exists without pages until an
// unlock call succeeds. Both routes go through Open, which fills in the catalog, info, identifier
// and page list. Pages point back at their document without keeping it alive, so functions that
// read a page's PDF data check that pointer first. Box and rotation lookups feed both the drawing
// transform and the drawing itself.
struct CGPDFObjectHandle {
  QPDFObjectHandle object;
};

namespace lwcg {

namespace {

struct PDFDocument;

struct PDFPage {
  static CFTypeID TypeID() { return Types().pdfPage; }
  PDFDocument* document; // cleared when the document goes
  // Not retained: the document owns its pages, so a retain here would form a cycle and neither
  // would be freed.
  CGPDFDocumentRef documentRef;
  // Counts from 1.
  size_t number;
  mutable QPDFObjectHandle dictionary; // qpdf reads through non-const handles
  // Points into the document's handles, so it dangles once the document is gone; check document
  // before using it.
  CGPDFObjectHandle* dictionaryHandle;
};

struct PDFDocument {
  static CFTypeID TypeID() { return Types().pdfDocument; }
  // Declared before pdf so that it is destroyed after it: qpdf reads from this buffer instead of
  // copying it, so it must not change while pdf lives.
  std::string bytes;
  std::string password; // the one that opened it
  std::unique_ptr<QPDF> pdf; // null while locked
  bool encrypted = false;
  CGPDFDocumentRef self = nullptr;
  std::vector<CGPDFPageRef> pages;
  // A deque because push_back leaves pointers to earlier elements valid; a vector would move them
  // when it grows.
  std::deque<CGPDFObjectHandle> handles; // handed out, owned here
  CGPDFObjectHandle *catalog = nullptr, *info = nullptr, *id = nullptr;
  GBytes* popplerBytes = nullptr;
  PopplerDocument* poppler = nullptr;

  // Callers may have retained a page past this point, so its back pointer is cleared before the
  // document drops its own reference.
  ~PDFDocument() {
    for (CGPDFPageRef page : pages) {
      Get<PDFPage>(page)->document = nullptr;
      CFRelease(page);
    }
    if (poppler != nullptr) g_object_unref(poppler);
    if (popplerBytes != nullptr) g_bytes_unref(popplerBytes);
  }

  // Processes the bytes with a password; false when it is not the document's.
  bool Open(const char* text) {
    // Parsing happens in a local, so a refused password leaves pdf null and another can be tried.
    auto candidate = std::make_unique<QPDF>();
    candidate->setSuppressWarnings(true);
    try {
      candidate->processMemoryFile("document", bytes.data(), bytes.size(), text);
    } catch (const QPDFExc& e) {
      // Other errors mean the bytes cannot be read at all; they go up to NewDocument or the unlock
      // function, which turn them into null or false.
      if (e.getErrorCode() != qpdf_e_password) throw;
      // Recorded even though nothing was parsed, so a locked document already reports itself as
      // encrypted.
      encrypted = true;
      return false;
    }
    pdf = std::move(candidate);
    // Kept because Poppler() opens the same bytes a second time and needs it again.
    password = text;
    encrypted = pdf->isEncrypted();
    catalog = Handle(pdf->getRoot());
    // A trailer without this key yields a null object, which Handle turns into a null pointer.
    info = Handle(pdf->getTrailer().getKey("/Info"));
    QPDFObjectHandle identifier = pdf->getTrailer().getKey("/ID");
    id = identifier.isArray() ? Handle(identifier) : nullptr;
    size_t number = 0;
    for (QPDFPageObjectHelper& page : QPDFPageDocumentHelper(*pdf).getAllPages()) {
      QPDFObjectHandle dictionary = page.getObjectHandle();
      // Pages copy self, so it must be set before Open runs. The pre-increment numbers the first
      // page 1.
      pages.push_back(Make<CGPDFPageRef>(new PDFPage{this, self, ++number, dictionary, Handle(dictionary)}));
    }
    return true;
  }

  // Gives the object a stable address for the C interface; a PDF null becomes a null pointer
  // instead of a handle.
  CGPDFObjectHandle* Handle(QPDFObjectHandle object) {
    if (object.isNull()) return nullptr;
    handles.push_back({object});
    return &handles.back();
  }

  // Opened on the first draw and kept for later ones; a locked document gives null. An empty
  // password is passed as null.
  PopplerDocument* Poppler() {
    if (poppler == nullptr && pdf) {
      popplerBytes = g_bytes_new(bytes.data(), bytes.size());
      poppler = poppler_document_new_from_bytes(popplerBytes, password.empty() ? nullptr : password.c_str(), nullptr);
    }
    return poppler;
  }
};

// Only an exception counts as failure. When Open returns false the document is still handed back,
// locked, so that the caller can supply a password.
CGPDFDocumentRef NewDocument(CFDataRef data) {
  if (data == nullptr) return nullptr;
  auto* document = new PDFDocument;
  document->bytes.assign(reinterpret_cast<const char*>(CFDataGetBytePtr(data)), static_cast<size_t>(CFDataGetLength(data)));
  CGPDFDocumentRef ref = Make<CGPDFDocumentRef>(document);
  document->self = ref;
  try {
    document->Open("");
  } catch (const std::exception&) { // not a PDF qpdf can read
    CFRelease(ref);
    return nullptr;
  }
  return ref;
}

// A key of the page, or of the nearest page-tree node above it that has one.
QPDFObjectHandle Inherited(QPDFObjectHandle node, const char* key) {
  // The depth limit ends the walk if /Parent links form a loop. A page without /Rotate under a
  // node with /Rotate 90 gets 90; a missing parent is not a dictionary and stops the search.
  for (int depth = 0; depth < 64 && node.isDictionary(); depth++, node = node.getKey("/Parent"))
    if (node.hasKey(key)) return node.getKey(key);
  return QPDFObjectHandle::newNull();
}

// Writes rect only on success, so a caller's default survives a missing or malformed box. Corners
// may come in either order: [612 792 0 0] gives origin (0, 0) and size 612 by 792.
bool AsRect(QPDFObjectHandle box, CGRect* rect) {
  if (!box.isArray() || box.getArrayNItems() != 4) return false;
  double v[4];
  for (int i = 0; i < 4; i++) {
    QPDFObjectHandle item = box.getArrayItem(i);
    if (!item.isNumber()) return false;
    v[i] = item.getNumericValue();
  }
  *rect = NormalisedRect(v[0], v[1], v[2], v[3]);
  return true;
}

// Media box inherited (US Letter when absent), crop box inherited or the
// media box, the others the page's own or the crop box.
CGRect Box(const PDFPage& page, CGPDFBox box) {
  CGRect media{{0, 0}, {612, 792}}, crop;
  AsRect(Inherited(page.dictionary, "/MediaBox"), &media);
  if (box == kCGPDFMediaBox) return media;
  if (!AsRect(Inherited(page.dictionary, "/CropBox"), &crop)) crop = media;
  static const char* const kOwnBoxes[] = {"/BleedBox", "/TrimBox", "/ArtBox"};
  CGRect own;
  // The index relies on the bleed, trim and art constants being consecutive and in the order of
  // kOwnBoxes. These boxes are read from the page alone, not from its ancestors.
  if (box >= kCGPDFBleedBox && box <= kCGPDFArtBox && AsRect(page.dictionary.getKey(kOwnBoxes[box - kCGPDFBleedBox]), &own))
    return own;
  // A value outside the known boxes gives the null rectangle.
  return box >= kCGPDFCropBox && box <= kCGPDFArtBox ? crop : NullRect();
}

// Brings an angle to 0, 90, 180 or 270, rounding down to a quarter turn. Adding 360 handles the
// negative remainder C++ gives: -90 becomes 270, 450 becomes 90 and 100 becomes 90.
int NormalisedRotation(long long degrees) {
  long long r = (degrees % 360 + 360) % 360;
  return static_cast<int>(r - r % 90);
}

int Rotation(const PDFPage& page) {
  QPDFObjectHandle rotate = Inherited(page.dictionary, "/Rotate");
  return rotate.isInteger() ? NormalisedRotation(rotate.getIntValue()) : 0;
}

PDFDocument* DocumentOf(CGPDFDocumentRef document) { return Get<PDFDocument>(document); }
PDFPage* PageOf(CGPDFPageRef page) { return Get<PDFPage>(page); }

} // namespace

} // namespace lwcg

using namespace lwcg;

extern "C" {

CGPDFDocumentRef CGPDFDocumentCreateWithURL(CFURLRef url) {
  CGDataProviderRef provider = CGDataProviderCreateWithURL(url);
  CGPDFDocumentRef document = CGPDFDocumentCreateWithProvider(provider);
  // The document has copied the bytes by now, so the provider is no longer needed.
  if (provider != nullptr) CFRelease(provider);
  return document;
}

CGPDFDocumentRef CGPDFDocumentCreateWithProvider(CGDataProviderRef provider) {
  DataProvider* p = Get<DataProvider>(provider);
  return p != nullptr ? NewDocument(p->data.get()) : nullptr;
}

size_t CGPDFDocumentGetNumberOfPages(CGPDFDocumentRef document) {
  PDFDocument* d = DocumentOf(document);
  return d != nullptr ? d->pages.size() : 0;
}

// Page numbers start at 1. The page is returned without a retain, and a locked document has no
// pages, so it gives null for every number.
CGPDFPageRef CGPDFDocumentGetPage(CGPDFDocumentRef document, size_t pageNumber) {
  PDFDocument* d = DocumentOf(document);
  if (d == nullptr || pageNumber == 0 || pageNumber > d->pages.size()) return nullptr;
  return d->pages[pageNumber - 1];
}

CGPDFDictionaryRef CGPDFDocumentGetCatalog(CGPDFDocumentRef document) {
  PDFDocument* d = DocumentOf(document);
  return d != nullptr ? d->catalog : nullptr;
}

CGPDFDictionaryRef CGPDFDocumentGetInfo(CGPDFDocumentRef document) {
  PDFDocument* d = DocumentOf(document);
  return d != nullptr ? d->info : nullptr;
}

CGPDFArrayRef CGPDFDocumentGetID(CGPDFDocumentRef document) {
  PDFDocument* d = DocumentOf(document);
  return d != nullptr ? d->id : nullptr;
}

void CGPDFDocumentGetVersion(CGPDFDocumentRef document, int* majorVersion, int* minorVersion) {
  PDFDocument* d = DocumentOf(document);
  int major = 0, minor = 0;
  // A version such as 1.7 splits into 1 and 7; a locked document reports 0 and 0.
  if (d != nullptr && d->pdf) sscanf(d->pdf->getPDFVersion().c_str(), "%d.%d", &major, &minor);
  if (majorVersion != nullptr) *majorVersion = major;
  if (minorVersion != nullptr) *minorVersion = minor;
}

bool CGPDFDocumentIsEncrypted(CGPDFDocumentRef document) {
  PDFDocument* d = DocumentOf(document);
  return d != nullptr && d->encrypted;
}

// Also true for a document that was never encrypted, since the empty password opened it at
// creation.
bool CGPDFDocumentIsUnlocked(CGPDFDocumentRef document) {
  PDFDocument* d = DocumentOf(document);
  return d != nullptr && d->pdf != nullptr;
}

bool CGPDFDocumentUnlockWithPassword(CGPDFDocumentRef document, const char* password) {
  PDFDocument* d = DocumentOf(document);
  if (d == nullptr || password == nullptr) return false;
  // Once open, any password is accepted unchecked. Running Open again would append the pages a
  // second time.
  if (d->pdf) return true;
  try {
    return d->Open(password);
  } catch (const std::exception&) {
    return false;
  }
}

bool CGPDFDocumentAllowsCopying(CGPDFDocumentRef document) {
  PDFDocument* d = DocumentOf(document);
  return d != nullptr && d->pdf && d->pdf->allowExtractAll();
}

bool CGPDFDocumentAllowsPrinting(CGPDFDocumentRef document) {
  PDFDocument* d = DocumentOf(document);
  return d != nullptr && d->pdf && d->pdf->allowPrintLowRes();
}

CGPDFDocumentRef CGPDFPageGetDocument(CGPDFPageRef page) {
  PDFPage* p = PageOf(page);
  return p != nullptr && p->document != nullptr ? p->documentRef : nullptr;
}

// The number is stored in the page, so it stays available after the document has gone.
size_t CGPDFPageGetPageNumber(CGPDFPageRef page) {
  PDFPage* p = PageOf(page);
  return p != nullptr ? p->number : 0;
}

CGRect CGPDFPageGetBoxRect(CGPDFPageRef page, CGPDFBox box) {
  PDFPage* p = PageOf(page);
  return p != nullptr && p->document != nullptr ? Box(*p, box) : NullRect();
}

int CGPDFPageGetRotationAngle(CGPDFPageRef page) {
  PDFPage* p = PageOf(page);
  return p != nullptr && p->document != nullptr ? Rotation(*p) : 0;
}

CGPDFDictionaryRef CGPDFPageGetDictionary(CGPDFPageRef page) {
  PDFPage* p = PageOf(page);
  return p != nullptr && p->document != nullptr ? p->dictionaryHandle : nullptr;
}

CGAffineTransform CGPDFPageGetDrawingTransform(CGPDFPageRef page, CGPDFBox box, CGRect rect, int rotate,
                                               bool preserveAspectRatio) {
  PDFPage* p = PageOf(page);
  if (p == nullptr || p->document == nullptr) return {1, 0, 0, 1, 0, 0};
  // Box would give an infinite origin for such a value, which would spoil the matrix.
  if (box < kCGPDFMediaBox || box > kCGPDFArtBox) return {1, 0, 0, 1, 0, 0};
  CGRect b = Box(*p, box);
  // The page's own rotation and the caller's add up; the wider type keeps the sum from
  // overflowing.
  int angle = NormalisedRotation(Rotation(*p) + static_cast<long long>(rotate));
  bool quarter = angle == 90 || angle == 270;
  // A quarter turn swaps the sides that must fit the rectangle.
  double width = quarter ? b.size.height : b.size.width, height = quarter ? b.size.width : b.size.height;
  // Capped at 1 so a small page is not enlarged. A 612 by 792 page in a 306 by 306 rectangle gets
  // 0.5 and about 0.386; keeping the aspect ratio uses 0.386 for both.
  double sx = width > 0 ? std::fmin(1, rect.size.width / width) : 1;
  double sy = height > 0 ? std::fmin(1, rect.size.height / height) : 1;
  if (preserveAspectRatio) sx = sy = std::fmin(sx, sy);
  // Box centre to the origin, turn clockwise (as the page shows), scale down only, onto the rect's centre.
  cairo_matrix_t toOrigin, turn, scale, toRect;
  cairo_matrix_init_translate(&toOrigin, -(b.origin.x + b.size.width / 2), -(b.origin.y + b.size.height / 2));
  cairo_matrix_init_rotate(&turn, -angle * M_PI / 180);
  if (quarter) turn.xx = turn.yy = 0; // exact zeros
  if (angle == 180) turn.yx = turn.xy = 0;
  cairo_matrix_init_scale(&scale, sx, sy);
  cairo_matrix_init_translate(&toRect, rect.origin.x + rect.size.width / 2, rect.origin.y + rect.size.height / 2);
  // Multiply applies its first argument first, so this order matters. With no rotation, a 612 by
  // 792 box and a 306 by 396 rectangle at the origin, corner (0, 0) goes to (-306, -396), then
  // (-153, -198), then back to (0, 0).
  return FromCairo(Multiply(Multiply(Multiply(toOrigin, turn), scale), toRect));
}

void CGContextDrawPDFPage(CGContextRef c, CGPDFPageRef page) {
  Context* context = Get<Context>(c);
  PDFPage* p = PageOf(page);
  if (context == nullptr || p == nullptr || p->document == nullptr) return;
  PopplerDocument* poppler = p->document->Poppler();
  // poppler counts pages from 0. The page returned is a new reference, dropped at the end.
  PopplerPage* rendered = poppler != nullptr ? poppler_document_get_page(poppler, static_cast<int>(p->number - 1)) : nullptr;
  if (rendered == nullptr) return;
  // poppler draws the crop box turned by /Rotate, top-left first; this undoes both.
  CGRect crop = Box(*p, kCGPDFCropBox);
  double x0 = crop.origin.x, y0 = crop.origin.y, x1 = x0 + crop.size.width, y1 = y0 + crop.size.height;
  cairo_matrix_t popplerToPage;
  // Each matrix sends poppler's origin to the page corner shown at the top left: upper left
  // unrotated, lower left at 90, lower right at 180, upper right at 270. The page is thus drawn
  // unrotated; turning it is left to the drawing transform.
  switch (Rotation(*p)) {
  case 90: cairo_matrix_init(&popplerToPage, 0, 1, 1, 0, x0, y0); break;
  case 180: cairo_matrix_init(&popplerToPage, -1, 0, 0, 1, x1, y0); break;
  case 270: cairo_matrix_init(&popplerToPage, 0, -1, -1, 0, x1, y1); break;
  default: cairo_matrix_init(&popplerToPage, 1, 0, 0, -1, x0, y1); break;
  }
  {
    Scope scope(*context, PathUse::kAside, true);
    if (scope.Drawable()) {
      cairo_transform(scope.cr(), &popplerToPage);
      Composite(*context, [&] { poppler_page_render(rendered, scope.cr()); });
    }
  }
  g_object_unref(rendered);
}

} // extern "C"
