// The CoreGraphics members that read a file a URL names, over the places a
// caller may mislead them with: each row gives the empty provider or Nil at
// once, and the decoy, the one regular file, is read whole, as are the
// files an ordinary path names.
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "bridge/testing/PooledTest.h"
#include "bridge/testing/Sweep.h"
#include "corefoundation/CFData.h"
#include "corefoundation/CFURL.h"
#include "coregraphics/CGDataProvider.h"
#include "coregraphics/CGPDFDocument.h"
#include "native/coregraphics/tests/PDFFixture.h"

namespace CoreGraphics {
namespace {

using Cocoa::Sweep::Expect;

class CoreGraphicsFileRoadTest : public Cocoa::PooledTest {
protected:
  Cocoa::Sweep::Places places;
};

fw::Ref<CoreFoundation::CFURL> URL(const std::string& text) { return fw::New<CoreFoundation::CFURL>(text); }
fw::Ref<CoreFoundation::CFURL> URL(const Cocoa::Sweep::URLText& url) {
  return fw::New<CoreFoundation::CFURL>(url.base.empty() ? nullptr : URL(url.base), url.text);
}

TEST_F(CoreGraphicsFileRoadTest, ProvidersAndDocumentsReadOnlyTheRegularFileAURLNames) {
  std::ofstream(places.Ordinary("bytes.bin")) << "ordinary";
  std::ofstream(places.Ordinary("pages.pdf"), std::ios::binary) << PDFFixture(nullptr);
  Cocoa::Sweep::Table table;
  table.FileURLs("CGDataProvider(URL)", places, Expect::AnswersDefault,
                 [](const std::string& text) { EXPECT_FALSE(*fw::New<CGDataProvider>(URL(text))); });
  table.OrdinaryURLs("CGDataProvider(URL)", places, "bytes.bin", [](const Cocoa::Sweep::URLText& url) {
    const auto provider = fw::New<CGDataProvider>(URL(url));
    ASSERT_TRUE(*provider);
    EXPECT_EQ(provider->CopyData()->Data()->StringValue(0, 8), "ordinary");
  });
  table.FileURLs("CGPDFDocument::Create(URL)", places, Expect::AnswersDefault,
                 [](const std::string& text) { EXPECT_FALSE(CGPDFDocument::Create(URL(text))); });
  table.OrdinaryURLs("CGPDFDocument::Create(URL)", places, "pages.pdf", [](const Cocoa::Sweep::URLText& url) {
    const auto document = CGPDFDocument::Create(URL(url));
    ASSERT_TRUE(document);
    EXPECT_EQ(document->PageCount(), 3);
  });
  table.Run();
  auto decoy = fw::New<CGDataProvider>(URL("file://" + places.Decoy()));
  ASSERT_TRUE(*decoy);
  EXPECT_EQ(decoy->CopyData()->Data()->StringValue(0, 4), Cocoa::Sweep::Places::kDecoyBytes);
}

} // namespace
} // namespace CoreGraphics
