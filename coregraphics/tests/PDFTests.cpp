// PDF documents and pages over the fixture: three 200 × 100 pages, the
// second turned a quarter, with an /ID; or the same locked by a user password.
#include <unistd.h>

#include "corefoundation/CFURL.h"
#include "coregraphics/tests/CoreGraphicsTesting.h"
#include "framework/FolderItem.h"

namespace CoreGraphics {
namespace {

using namespace Testing;

class CGPDFTest : public Cocoa::PooledTest {};

TEST_F(CGPDFTest, PagesAndTheirBoxes) {
  auto document = PDFDocument();
  ASSERT_NE(nullptr, document);
  EXPECT_EQ(3, document->PageCount());
  EXPECT_EQ(1, document->MajorVersion());
  EXPECT_FALSE(document->IsEncrypted());
  EXPECT_TRUE(document->IsUnlocked());
  EXPECT_TRUE(document->AllowsPrinting());
  EXPECT_TRUE(document->AllowsCopying());
  ASSERT_NE(nullptr, document->ID());
  EXPECT_NE(nullptr, document->ID()->Handle());
  EXPECT_NE(nullptr, document->Catalog()->Handle());
  EXPECT_NE(nullptr, document->Info());

  EXPECT_EQ(nullptr, document->Page(0));
  EXPECT_EQ(nullptr, document->Page(4));
  auto first = document->Page(1), second = document->Page(2);
  EXPECT_EQ(1, first->Number());
  EXPECT_EQ(0, first->RotationAngleInDegrees());
  EXPECT_EQ(2, second->Number());
  EXPECT_EQ(90, second->RotationAngleInDegrees());
  EXPECT_EQ(CGRectMake(0, 0, 200, 100), second->BoxRect(CGPDFBox::MediaBox));
  EXPECT_EQ(CGRectMake(0, 0, 200, 100), second->BoxRect(CGPDFBox::TrimBox)); // falls back to the crop box
  EXPECT_NE(nullptr, second->Dictionary()->Handle());
  EXPECT_EQ(document->Reference(), second->Document()->Reference());
  // The turned page fits a 100 × 200 rectangle: its top-left corner lands at the top-right.
  const CGAffineTransform t = second->DrawingTransform(CGPDFBox::MediaBox, CGRectMake(0, 0, 100, 200), 0, true);
  EXPECT_NEAR(100, t.c * 100 + t.tx, 1e-9);
  EXPECT_NEAR(200, t.d * 100 + t.ty, 1e-9);
}

// A page holds a count of its own, not its document's: once the document is
// gone the page still answers, and its document is a wrapper holding nothing.
TEST_F(CGPDFTest, PagesOutliveTheirDocument) {
  auto document = PDFDocument();
  auto page = document->Page(3);
  ASSERT_NE(nullptr, page);
  EXPECT_EQ(3, page->Document()->PageCount());
  document.reset();
  EXPECT_EQ(3, page->Number());
  auto gone = page->Document();
  ASSERT_NE(nullptr, gone);
  EXPECT_FALSE(IsValid(gone));
}

TEST_F(CGPDFTest, AUserPasswordLocksTheDocumentUntilUnlocked) {
  auto document = PDFDocument("secret");
  ASSERT_NE(nullptr, document);
  EXPECT_TRUE(document->IsEncrypted());
  EXPECT_FALSE(document->IsUnlocked());
  EXPECT_EQ(0, document->PageCount());
  EXPECT_EQ(nullptr, document->Catalog()->Handle());
  document->Unlock("wrong");
  EXPECT_FALSE(document->IsUnlocked());
  document->Unlock("secret");
  EXPECT_TRUE(document->IsUnlocked());
  EXPECT_EQ(3, document->PageCount());
}

TEST_F(CGPDFTest, OpeningFromAURL) {
  char path[] = "/tmp/lorewright-cgpdf-XXXXXX";
  const int fd = mkstemp(path);
  ASSERT_GE(fd, 0);
  const std::string bytes = PDFFixture(nullptr);
  ASSERT_EQ(ssize_t(bytes.size()), write(fd, bytes.data(), bytes.size()));
  close(fd);
  auto document = CGPDFDocument::Create(fw::New<CoreFoundation::CFURL>(fw::New<fw::FolderItem>(path), false));
  auto remote = CGPDFDocument::Create(fw::New<CoreFoundation::CFURL>("https://localhost" + std::string(path)));
  unlink(path);
  ASSERT_NE(nullptr, document);
  EXPECT_EQ(3, document->PageCount());
  EXPECT_EQ(nullptr, remote) << "not a file URL";
}

TEST_F(CGPDFTest, CreateAnswersNilForWhatCannotOpen) {
  EXPECT_EQ(nullptr, CGPDFDocument::Create(fw::Ref<CoreFoundation::CFURL>()));
  EXPECT_EQ(nullptr, CGPDFDocument::Create(fw::Ref<CGDataProvider>()));
  EXPECT_EQ(nullptr, CGPDFDocument::Create(Empty<CGDataProvider>()));
  EXPECT_EQ(nullptr, CGPDFDocument::Create(ProviderOf("not a PDF")));
}

} // namespace
} // namespace CoreGraphics
