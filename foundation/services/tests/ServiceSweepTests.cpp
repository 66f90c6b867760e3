// Every member of the service wrappers that takes an object, called with Nil,
// and every one that takes an index, count or code, called with -1 and with a
// value past 32 bits, on real native objects.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "bridge/NativeException.h"
#include "bridge/testing/MemberSweep.h"
#include "bridge/testing/PooledTest.h"
#include "foundation/NSData.h"
#include "foundation/NSDictionary.h"
#include "foundation/NSString.h"
#include "foundation/NSURL.h"
#include "foundation/services/AVAsset.h"
#include "foundation/services/AVAssetTrack.h"
#include "foundation/services/NSNetService.h"
#include "foundation/services/NSSpeechSynthesizer.h"
#include "foundation/services/NetServiceSupport.h"
#include "foundation/services/ODNode.h"
#include "foundation/services/ODSession.h"
#include "foundation/services/ServiceWrappers.h"
#include "framework/Dictionary.h"
#include "framework/Exceptions.h"
#include "framework/MemoryBlock.h"

namespace Cocoa {
namespace {

namespace fs = std::filesystem;

class ServiceSweepTest : public PooledTest {
protected:
  void SetUp() override {
    PooledTest::SetUp();
    RegisterServiceWrappers();
  }
};

// A tenth of a second of 8 kHz mono 8-bit silence: the smallest file the
// media stand-in opens as an asset with one track.
fw::Ref<AVAsset> SilentAsset() {
  auto word = [](uint32_t value, int bytes) {
    std::string text;
    for (int i = 0; i < bytes; ++i) text += char((value >> (8 * i)) & 0xFF);
    return text;
  };
  const std::string samples(800, '\x80');
  const std::string format = word(1, 2) + word(1, 2) + word(8000, 4) + word(8000, 4) + word(1, 2) + word(8, 2);
  const std::string body = "WAVEfmt " + word(16, 4) + format + "data" + word(uint32_t(samples.size()), 4) + samples;
  const fs::path path = fs::temp_directory_path() / ("lorewright-sweep-" + std::to_string(::getpid()) + ".wav");
  std::ofstream(path, std::ios::binary) << "RIFF" + word(uint32_t(body.size()), 4) + body;
  auto asset = AVAsset::AssetWithURL(NSURL::CreateWithString("file://" + path.string()));
  fs::remove(path);
  return asset;
}

TEST_F(ServiceSweepTest, MediaSpeechNetworkAndDirectory) {
  auto asset = SilentAsset();
  ASSERT_TRUE(IsValid(asset));
  ASSERT_FALSE(asset->Tracks().empty());
  auto synthesizer = fw::New<NSSpeechSynthesizer>();
  auto session = ODSession::DefaultSession();
  std::optional<NSException> error;
  std::vector<SweepRow> rows = {
      SendsNil("AVAsset::AssetWithURL(Nil)", [] { EXPECT_EQ(AVAsset::AssetWithURL(nullptr), nullptr); }),
      SendsNil("AVAsset::MetadataForFormat(Nil)", [&] { EXPECT_TRUE(asset->MetadataForFormat(nullptr).empty()); }),
      SendsNil("AVAssetTrack::MetadataForFormat(Nil)",
               [&] { EXPECT_TRUE(asset->Tracks().front()->MetadataForFormat(nullptr).empty()); }),
      Raises<fw::NilObjectException>("NSSpeechSynthesizer::StartSpeakingStringToURL(text, Nil)",
                                     [&] { synthesizer->StartSpeakingStringToURL("rune", nullptr); }),
      Answers("NSSpeechSynthesizer::ObjectForProperty(name, Nil value)", [&] {
        EXPECT_FALSE(synthesizer->ObjectForProperty("NSSpeechRateProperty", fw::Variant(), error));
        EXPECT_TRUE(error.has_value());
      }),
      Answers("NSNetService::DataFromTXTRecordDictionary(Nil)",
              [] { EXPECT_EQ(NSNetService::DataFromTXTRecordDictionary(nullptr), nullptr); }),
      Answers("NSNetService::DictionaryFromTXTRecordData(Nil)",
              [] { EXPECT_EQ(NSNetService::DictionaryFromTXTRecordData(nullptr), nullptr); }),
      Raises<fw::NilObjectException>("NSNetService::SocketAddressText(Nil)", [] { NSNetService::SocketAddressText(nullptr); }),
      SendsNil("NSNetService::SetTXTData(Nil)", [] {
        auto service = NSNetService::InitForPublishing("Sweep", "local.", "_sweep._tcp.", 4000);
        service->SetTXTData(nullptr);
      }),
      Answers("NSNetService::SetServiceTXTDictionary(Nil)", [] {
        auto service = NSNetService::InitForPublishing("Sweep", "local.", "_sweep._tcp.", 4000);
        service->SetServiceTXTDictionary(nullptr);
        EXPECT_EQ(service->ServiceTXTDictionary()->Count(), 0);
      }),
      Answers("VariantDictionary(Nil)", [] { EXPECT_EQ(VariantDictionary(nullptr)->Count(), 0); }),
      Raises<fw::NilObjectException>("ODNode::CreateFromSessionAndName(Nil, name)",
                                     [] { ODNode::CreateFromSessionAndName(nullptr, "/Local/Default"); }),
      Raises<fw::NilObjectException>("ODNode::CreateFromSessionAndType(Nil, type)",
                                     [] { ODNode::CreateFromSessionAndType(nullptr, 0x2200); }),
  };
  for (int64_t index : kSweptIndexes) {
    const std::string n = "(" + std::to_string(index) + ")";
    rows.push_back(Raises<fw::OutOfBoundsException>("NSSpeechSynthesizer::PauseSpeakingAtBoundary" + n,
                                                    [&, index] { synthesizer->PauseSpeakingAtBoundary(index); }));
    rows.push_back(Raises<fw::OutOfBoundsException>("NSSpeechSynthesizer::StopSpeakingAtBoundary" + n,
                                                    [&, index] { synthesizer->StopSpeakingAtBoundary(index); }));
    rows.push_back(Raises<NativeException>("ODNode::CreateFromSessionAndType(session" + n + ")",
                                                    [&, index] { ODNode::CreateFromSessionAndType(session, index); }));
  }
  // The port is a signed native int: -1 is one, 2^32+3 is not.
  rows.push_back(Answers("NSNetService::InitForPublishing(port -1)", [] {
    EXPECT_EQ(NSNetService::InitForPublishing("Sweep", "local.", "_sweep._tcp.", kMinusOne)->Port(), -1);
  }));
  rows.push_back(Raises<fw::OutOfBoundsException>("NSNetService::InitForPublishing(port 2^32+3)", [] {
    NSNetService::InitForPublishing("Sweep", "local.", "_sweep._tcp.", kPast32Bits);
  }));
  RunSweep(rows);
}

} // namespace
} // namespace Cocoa
