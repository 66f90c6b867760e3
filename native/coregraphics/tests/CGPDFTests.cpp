#include <cairo-pdf.h>
#include <qpdf/Buffer.hh>
#include <qpdf/QPDF.hh>
#include <qpdf/QPDFPageDocumentHelper.hh>
#include <qpdf/QPDFWriter.hh>

#include <string>

#include "native/coregraphics/tests/CGTestSupport.h"

namespace {

cairo_status_t Append(void* closure, const unsigned char* data, unsigned int length) {
  static_cast<std::string*>(closure)->append(reinterpret_cast<const char*>(data), length);
  return CAIRO_STATUS_SUCCESS;
}

// Three 200 × 100 pages, the first red all over, the second turned a quarter;
// encrypted with a user password when one is given.
std::string Fixture(const char* userPassword) {
  std::string drawn;
  cairo_surface_t* surface = cairo_pdf_surface_create_for_stream(Append, &drawn, 200, 100);
  cairo_t* cr = cairo_create(surface);
  cairo_set_source_rgb(cr, 1, 0, 0);
  cairo_paint(cr);
  for (int page = 0; page < 3; page++) cairo_show_page(cr);
  cairo_destroy(cr);
  cairo_surface_destroy(surface);

  QPDF pdf;
  pdf.processMemoryFile("fixture", drawn.data(), drawn.size());
  QPDFPageDocumentHelper(pdf).getAllPages()[1].getObjectHandle().replaceKey("/Rotate", QPDFObjectHandle::newInteger(450));
  QPDFWriter writer(pdf);
  writer.setOutputMemory();
  writer.setStaticID(true); // writes an /ID
  if (userPassword != nullptr)
    writer.setR6EncryptionParameters(userPassword, "owner", true, false, true, true, true, true, qpdf_r3p_full, true);
  writer.write();
  auto buffer = writer.getBufferSharedPointer();
  return std::string(reinterpret_cast<const char*>(buffer->getBuffer()), buffer->getSize());
}

CGPDFDocumentRef Open(const std::string& bytes) {
  Owned<CFDataRef> data(CFDataCreate(nullptr, reinterpret_cast<const uint8_t*>(bytes.data()), CFIndex(bytes.size())));
  Owned<CGDataProviderRef> provider(CGDataProviderCreateWithCFData(data.get()));
  return CGPDFDocumentCreateWithProvider(provider.get());
}

bool SameRect(CGRect r, double x, double y, double w, double h) {
  return r.origin.x == x && r.origin.y == y && r.size.width == w && r.size.height == h;
}

TEST(CGPDF, PagesBoxesAndRotation) {
  Owned<CGPDFDocumentRef> document(Open(Fixture(nullptr)));
  ASSERT_NE(document, nullptr);
  EXPECT_EQ(CGPDFDocumentGetNumberOfPages(document.get()), 3u);
  EXPECT_EQ(CGPDFDocumentGetPage(document.get(), 0), nullptr);
  EXPECT_EQ(CGPDFDocumentGetPage(document.get(), 4), nullptr);
  EXPECT_NE(CGPDFDocumentGetID(document.get()), nullptr);
  EXPECT_NE(CGPDFDocumentGetCatalog(document.get()), nullptr);
  EXPECT_FALSE(CGPDFDocumentIsEncrypted(document.get()));
  EXPECT_TRUE(CGPDFDocumentIsUnlocked(document.get()));
  EXPECT_TRUE(CGPDFDocumentAllowsPrinting(document.get()));
  int major = 0, minor = -1;
  CGPDFDocumentGetVersion(document.get(), &major, &minor);
  EXPECT_EQ(major, 1);
  EXPECT_GE(minor, 0);

  CGPDFPageRef second = CGPDFDocumentGetPage(document.get(), 2);
  EXPECT_EQ(CGPDFPageGetPageNumber(second), 2u);
  EXPECT_EQ(CGPDFPageGetDocument(second), document.get());
  EXPECT_EQ(CGPDFPageGetRotationAngle(second), 90); // 450 normalised
  EXPECT_EQ(CGPDFPageGetRotationAngle(CGPDFDocumentGetPage(document.get(), 1)), 0);
  for (CGPDFBox box : {kCGPDFMediaBox, kCGPDFCropBox, kCGPDFTrimBox, kCGPDFArtBox})
    EXPECT_TRUE(SameRect(CGPDFPageGetBoxRect(second, box), 0, 0, 200, 100)) << box; // crop falls back to media, the rest to crop
  // The turned page fits a 100 × 200 rectangle upright: its top-left corner lands at the rectangle's top-right.
  CGAffineTransform t = CGPDFPageGetDrawingTransform(second, kCGPDFMediaBox, {{0, 0}, {100, 200}}, 0, true);
  EXPECT_NEAR(t.a * 0 + t.c * 100 + t.tx, 100, 1e-9);
  EXPECT_NEAR(t.b * 0 + t.d * 100 + t.ty, 200, 1e-9);
}

TEST(CGPDF, ADocumentWithAUserPasswordStaysLockedUntilUnlocked) {
  Owned<CGPDFDocumentRef> document(Open(Fixture("secret")));
  ASSERT_NE(document, nullptr);
  EXPECT_TRUE(CGPDFDocumentIsEncrypted(document.get()));
  EXPECT_FALSE(CGPDFDocumentIsUnlocked(document.get()));
  EXPECT_EQ(CGPDFDocumentGetNumberOfPages(document.get()), 0u);
  EXPECT_EQ(CGPDFDocumentGetCatalog(document.get()), nullptr);
  EXPECT_FALSE(CGPDFDocumentUnlockWithPassword(document.get(), "wrong"));
  EXPECT_FALSE(CGPDFDocumentIsUnlocked(document.get()));
  EXPECT_TRUE(CGPDFDocumentUnlockWithPassword(document.get(), "secret"));
  EXPECT_TRUE(CGPDFDocumentIsUnlocked(document.get()));
  EXPECT_EQ(CGPDFDocumentGetNumberOfPages(document.get()), 3u);
  EXPECT_FALSE(CGPDFDocumentAllowsCopying(document.get()));
  EXPECT_NE(CGPDFDocumentGetID(document.get()), nullptr);
}

TEST(CGPDF, PagesDrawIntoContextsAndOutliveNothing) {
  Owned<CGPDFDocumentRef> document(Open(Fixture(nullptr)));
  Canvas canvas(20, 10);
  CGContextScaleCTM(canvas.get(), 0.1, 0.1);
  CGContextDrawPDFPage(canvas.get(), CGPDFDocumentGetPage(document.get(), 1));
  EXPECT_EQ(canvas.At(10, 5), kRed);
  CGPDFPageRef page = CGPDFDocumentGetPage(document.get(), 3);
  CFRetain(page);
  document.reset(); // a page kept past its document answers nothing
  EXPECT_EQ(CGPDFPageGetDocument(page), nullptr);
  EXPECT_EQ(CGPDFPageGetDictionary(page), nullptr);
  CFRelease(page);
  std::string garbage = "not a pdf";
  EXPECT_EQ(Open(garbage), nullptr);
}

} // namespace
