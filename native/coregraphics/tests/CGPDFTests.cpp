/*
 * Opens PDF documents built in memory and checks page lookup, boxes, rotation, locking by password
 * and drawing into a bitmap. Open turns the fixture's bytes into a document that the caller owns,
 * and pages are then borrowed from that document by number. A locked document reports no pages or
 * catalog until the right password is given, and a page retained beyond its document stays a valid
 * object with null answers.
 */
#include <string>

#include "native/coregraphics/tests/CGTestSupport.h"
#include "native/coregraphics/tests/PDFFixture.h"

namespace {

// The bytes are copied into the data object, so a temporary string may be passed in. Data and
// provider are released on return, and the document has to keep what it still reads. Bytes that
// are no PDF give null.
CGPDFDocumentRef Open(const std::string& bytes) {
  Owned<CFDataRef> data(CFDataCreate(nullptr, reinterpret_cast<const uint8_t*>(bytes.data()), CFIndex(bytes.size())));
  Owned<CGDataProviderRef> provider(CGDataProviderCreateWithCFData(data.get()));
  return CGPDFDocumentCreateWithProvider(provider.get());
}

// Compares exactly, without a tolerance, which suits boxes given in whole numbers.
bool SameRect(CGRect r, double x, double y, double w, double h) {
  return r.origin.x == x && r.origin.y == y && r.size.width == w && r.size.height == h;
}

TEST(CGPDF, PagesBoxesAndRotation) {
  Owned<CGPDFDocumentRef> document(Open(PDFFixture(nullptr)));
  ASSERT_NE(document, nullptr);
  EXPECT_EQ(CGPDFDocumentGetNumberOfPages(document.get()), 3u);
  // Pages are numbered from 1, so 0 and 4 fall just outside a document of three.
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
  // A quarter turn clockwise takes (x, y) to (y, 200 − x), and the 200 × 100 page then fills the
  // rectangle at scale 1. Its top-left corner (0, 100) thus goes to (100, 200). The tolerance
  // allows for rounding in the matrix.
  EXPECT_NEAR(t.a * 0 + t.c * 100 + t.tx, 100, 1e-9);
  EXPECT_NEAR(t.b * 0 + t.d * 100 + t.ty, 200, 1e-9);
}

TEST(CGPDF, ADocumentWithAUserPasswordStaysLockedUntilUnlocked) {
  Owned<CGPDFDocumentRef> document(Open(PDFFixture("secret")));
  ASSERT_NE(document, nullptr);
  EXPECT_TRUE(CGPDFDocumentIsEncrypted(document.get()));
  EXPECT_FALSE(CGPDFDocumentIsUnlocked(document.get()));
  EXPECT_EQ(CGPDFDocumentGetNumberOfPages(document.get()), 0u);
  EXPECT_EQ(CGPDFDocumentGetCatalog(document.get()), nullptr);
  // A wrong password is refused without changing the state, and a later right one still works.
  EXPECT_FALSE(CGPDFDocumentUnlockWithPassword(document.get(), "wrong"));
  EXPECT_FALSE(CGPDFDocumentIsUnlocked(document.get()));
  EXPECT_TRUE(CGPDFDocumentUnlockWithPassword(document.get(), "secret"));
  EXPECT_TRUE(CGPDFDocumentIsUnlocked(document.get()));
  EXPECT_EQ(CGPDFDocumentGetNumberOfPages(document.get()), 3u);
  // Unlocking with the user password opens the pages but does not lift the limits on use stored in
  // the document.
  EXPECT_FALSE(CGPDFDocumentAllowsCopying(document.get()));
  EXPECT_NE(CGPDFDocumentGetID(document.get()), nullptr);
}

TEST(CGPDF, PagesDrawIntoContextsAndOutliveNothing) {
  Owned<CGPDFDocumentRef> document(Open(PDFFixture(nullptr)));
  Canvas canvas(20, 10);
  // At a tenth of the size, pixel (10, 5) shows page units 100–110 across and 50–60 up.
  CGContextScaleCTM(canvas.get(), 0.1, 0.1);
  CGContextDrawPDFPage(canvas.get(), CGPDFDocumentGetPage(document.get(), 1));
  EXPECT_EQ(canvas.At(10, 5), kRed);
  CGPDFPageRef page = CGPDFDocumentGetPage(document.get(), 3);
  // The page is borrowed from the document, so it needs its own reference before the document
  // goes. That keeps the page object alive but not the document, and it is balanced by the release
  // below.
  CFRetain(page);
  document.reset(); // a page kept past its document answers nothing
  EXPECT_EQ(CGPDFPageGetDocument(page), nullptr);
  EXPECT_EQ(CGPDFPageGetDictionary(page), nullptr);
  CFRelease(page);
  std::string garbage = "not a pdf";
  EXPECT_EQ(Open(garbage), nullptr);
}

} // namespace
