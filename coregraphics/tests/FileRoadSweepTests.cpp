// The CoreGraphics members that read a file a URL names, over the places a
// caller may mislead them with: each row gives the empty provider or Nil at
// once, and the decoy, the one regular file, is read whole.
#include <gtest/gtest.h>

#include <string>

#include "bridge/testing/PooledTest.h"
#include "bridge/testing/Sweep.h"
#include "corefoundation/CFData.h"
#include "corefoundation/CFURL.h"
#include "coregraphics/CGDataProvider.h"
#include "coregraphics/CGPDFDocument.h"

namespace CoreGraphics {
namespace {

using Cocoa::Sweep::Expect;

class CoreGraphicsFileRoadTest : public Cocoa::PooledTest {
protected:
  Cocoa::Sweep::Places places;
};

fw::Ref<CoreFoundation::CFURL> URL(const std::string& text) { return fw::New<CoreFoundation::CFURL>(text); }

TEST_F(CoreGraphicsFileRoadTest, ProvidersAndDocumentsReadOnlyTheRegularFileAURLNames) {
  Cocoa::Sweep::Table table;
  table.FileURLs("CGDataProvider(URL)", places, Expect::AnswersDefault,
                 [](const std::string& text) { EXPECT_FALSE(*fw::New<CGDataProvider>(URL(text))); });
  table.FileURLs("CGPDFDocument::Create(URL)", places, Expect::AnswersDefault,
                 [](const std::string& text) { EXPECT_FALSE(CGPDFDocument::Create(URL(text))); });
  table.Run();
  auto decoy = fw::New<CGDataProvider>(URL("file://" + places.Decoy()));
  ASSERT_TRUE(*decoy);
  EXPECT_EQ(decoy->CopyData()->Data()->StringValue(0, 4), Cocoa::Sweep::Places::kDecoyBytes);
}

} // namespace
} // namespace CoreGraphics
