// The media and speech members that read or write the file a URL names,
// over the places a caller may mislead them with: none blocks, none reads or
// writes the file before a %00 or a NUL, and speech goes only where nothing
// lies yet; the file an ordinary path names is read or written.
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "bridge/testing/PooledTest.h"
#include "bridge/testing/Sweep.h"
#include "foundation/NSURL.h"
#include "foundation/services/AVAsset.h"
#include "foundation/services/NSSpeechSynthesizer.h"
#include "foundation/services/tests/WaveFile.h"

namespace Cocoa {
namespace {

using Sweep::Expect;

class ServiceFileRoadTest : public PooledTest {
protected:
  Sweep::Places places;
};

fw::Ref<NSURL> URL(const std::string& text) { return fw::New<NSURL>(text); }
fw::Ref<NSURL> URL(const Sweep::URLText& url) {
  return url.base.empty() ? URL(url.text) : fw::New<NSURL>(url.text, URL(url.base));
}

TEST_F(ServiceFileRoadTest, MediaAndSpeechFilesAreOnlyTheOnesTheCallerNamed) {
  auto synthesizer = fw::New<NSSpeechSynthesizer>();
  ASSERT_TRUE(IsValid(synthesizer));
  std::ofstream(places.Ordinary("tagged.wav"), std::ios::binary) << TaggedWave();
  Sweep::Table table;
  table.FileURLs("AVAsset::AssetWithURL", places, Expect::AnswersDefault,
                 [](const std::string& url) { EXPECT_EQ(AVAsset::AssetWithURL(URL(url)), nullptr); });
  table.OrdinaryURLs("AVAsset::AssetWithURL", places, "tagged.wav", [](const Sweep::URLText& url) {
    const auto asset = AVAsset::AssetWithURL(URL(url));
    ASSERT_TRUE(asset);
    EXPECT_DOUBLE_EQ(asset->DurationInSeconds(), 1.0);
  });
  table.FileURLs("NSSpeechSynthesizer::StartSpeakingStringToURL", places, Expect::AnswersDefault,
                 [&](const std::string& url) {
                   EXPECT_EQ(synthesizer->StartSpeakingStringToURL("rune", URL(url)), url == "file://" + places.Missing());
                   synthesizer->StopSpeaking();
                 });
  table.OrdinaryURLs("NSSpeechSynthesizer::StartSpeakingStringToURL", places, "spoken.wav",
                     [&](const Sweep::URLText& url) {
                       EXPECT_TRUE(synthesizer->StartSpeakingStringToURL("rune", URL(url)));
                       synthesizer->StopSpeaking();
                       EXPECT_EQ(places.OrdinaryBytes("spoken.wav").substr(0, 4), "RIFF");
                     });
  table.Run();
}

} // namespace
} // namespace Cocoa
