// The media and speech members that read or write the file a URL names,
// over the places a caller may mislead them with: none blocks, none reads or
// writes the file before a %00 or a NUL, and speech goes only where nothing
// lies yet.
#include <gtest/gtest.h>

#include <string>

#include "bridge/testing/PooledTest.h"
#include "bridge/testing/Sweep.h"
#include "foundation/NSURL.h"
#include "foundation/services/AVAsset.h"
#include "foundation/services/NSSpeechSynthesizer.h"

namespace Cocoa {
namespace {

using Sweep::Expect;

class ServiceFileRoadTest : public PooledTest {
protected:
  Sweep::Places places;
};

fw::Ref<NSURL> URL(const std::string& text) { return fw::New<NSURL>(text); }

TEST_F(ServiceFileRoadTest, MediaAndSpeechFilesAreOnlyTheOnesTheCallerNamed) {
  auto synthesizer = fw::New<NSSpeechSynthesizer>();
  ASSERT_TRUE(IsValid(synthesizer));
  Sweep::Table table;
  table.FileURLs("AVAsset::AssetWithURL", places, Expect::AnswersDefault,
                 [](const std::string& url) { EXPECT_EQ(AVAsset::AssetWithURL(URL(url)), nullptr); });
  table.FileURLs("NSSpeechSynthesizer::StartSpeakingStringToURL", places, Expect::AnswersDefault,
                 [&](const std::string& url) {
                   EXPECT_EQ(synthesizer->StartSpeakingStringToURL("rune", URL(url)), url == "file://" + places.Missing());
                   synthesizer->StopSpeaking();
                 });
  table.Run();
}

} // namespace
} // namespace Cocoa
