// Every member of the service wrappers that takes an object, called with Nil,
// and every one that takes an index, count or code, called with -1 and with a
// value past 32 bits, on real native objects.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <algorithm>
#include <cmath>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "bridge/Exceptions.h"
#include "bridge/NativeException.h"
#include "bridge/testing/NestedCollections.h"
#include "bridge/testing/PooledTest.h"
#include "bridge/testing/Sweep.h"
#include "foundation/NSData.h"
#include "foundation/NSDictionary.h"
#include "foundation/NSString.h"
#include "foundation/NSURL.h"
#include "foundation/services/AVAsset.h"
#include "foundation/services/AVAssetTrack.h"
#include "foundation/services/NSNetService.h"
#include "foundation/services/NSNetServiceBrowser.h"
#include "foundation/services/NSSpeechSynthesizer.h"
#include "foundation/services/NetServiceSupport.h"
#include "foundation/services/ODNode.h"
#include "foundation/services/ODSession.h"
#include "foundation/services/ServiceWrappers.h"
#include "framework/Dictionary.h"
#include "framework/Exceptions.h"
#include "framework/MemoryBlock.h"
#include "framework/tests/NestedValues.h"

namespace Cocoa {
namespace {

using Sweep::Expect;
using Sweep::kMinusOne;
using Sweep::kPast32Bits;

namespace fs = std::filesystem;

// Both tests below run on this fixture, and gtest builds a fresh one for each, so SetUp runs once
// per test and the registration in it is repeated within one process.
class ServiceSweepTest : public PooledTest {
protected:
  // The base fixture comes first, then the service wrappers are registered, so both are done
  // before a test body makes its first native object.
  void SetUp() override {
    PooledTest::SetUp();
    RegisterServiceWrappers();
  }
};

// A tenth of a second of 8 kHz mono 8-bit silence: the smallest file the
// media stand-in opens as an asset with one track.
fw::Ref<AVAsset> SilentAsset() {
  // Writes the low bytes of a number with the least significant first, as RIFF wants them:
  // word(8000, 4) gives 40 1F 00 00 in hex. The mask keeps a single byte per step.
  auto word = [](uint32_t value, int bytes) {
    std::string text;
    for (int i = 0; i < bytes; ++i) text += char((value >> (8 * i)) & 0xFF);
    return text;
  };
  // Unsigned 8-bit samples rest at 0x80, not at 0, so this is silence; 800 of them at 8000 a
  // second last 0.1 seconds.
  const std::string samples(800, '\x80');
  // The fields are PCM, one channel, 8000 samples a second, 8000 bytes a second, one byte a frame
  // and 8 bits a sample. They add up to 2 + 2 + 4 + 4 + 2 + 2 = 16 bytes, the chunk length written
  // in front of them; a change here must keep the two equal.
  const std::string format = word(1, 2) + word(1, 2) + word(8000, 4) + word(8000, 4) + word(1, 2) + word(8, 2);
  // The body counts from "WAVE" on: 8 + 4 + 16 + 4 + 4 + 800 = 836 bytes. That is the size written
  // after "RIFF", and the whole file is 8 bytes longer, 844.
  const std::string body = "WAVEfmt " + word(16, 4) + format + "data" + word(uint32_t(samples.size()), 4) + samples;
  // The process id in the name keeps test processes running side by side from writing or removing
  // each other's file.
  const fs::path path = fs::temp_directory_path() / ("lorewright-sweep-" + std::to_string(::getpid()) + ".wav");
  // The stream is a temporary, so it is flushed and closed at the end of this statement, before
  // the asset is opened from the path. A named stream would still hold the bytes in its buffer at
  // that point.
  std::ofstream(path, std::ios::binary) << "RIFF" + word(uint32_t(body.size()), 4) + body;
  auto asset = AVAsset::AssetWithURL(NSURL::CreateWithString("file://" + path.string()));
  fs::remove(path);
  return asset;
}

// Goes through the object arguments with Nil, then nesting depth, then the integers. The rows
// capture the asset, synthesizer, session and error by reference, so these are declared ahead of
// the table and live until Run at the end.
TEST_F(ServiceSweepTest, MediaSpeechNetworkAndDirectory) {
  auto asset = SilentAsset();
  ASSERT_TRUE(IsValid(asset));
  // A precondition, hence ASSERT: a later row calls front() on the tracks, which is undefined on
  // an empty list.
  ASSERT_FALSE(asset->Tracks().empty());
  auto synthesizer = fw::New<NSSpeechSynthesizer>();
  auto session = ODSession::DefaultSession();
  std::optional<NSException> error;
  // Each row has a label, the outcome expected of the call, and the call itself. Checks inside a
  // call cover the value it answers, which the outcome alone does not tell.
  Sweep::Table table;
  // Nil is passed on to the platform here and the answer is Nil again, whereas the rows marked
  // NilObject expect the wrapper to refuse the argument.
  table.Row("AVAsset::AssetWithURL(Nil)", Expect::SendsNilOn,
            [] { EXPECT_EQ(AVAsset::AssetWithURL(nullptr), nullptr); });
  table.Row("AVAsset::MetadataForFormat(Nil)", Expect::SendsNilOn,
            [&] { EXPECT_TRUE(asset->MetadataForFormat(nullptr).empty()); });
  table.Row("AVAssetTrack::MetadataForFormat(Nil)", Expect::SendsNilOn,
            [&] { EXPECT_TRUE(asset->Tracks().front()->MetadataForFormat(nullptr).empty()); });
  table.Row("NSSpeechSynthesizer::StartSpeakingStringToURL(text, Nil)", Expect::NilObject,
            [&] { synthesizer->StartSpeakingStringToURL("rune", nullptr); });
  // With three arguments this member sets the property. An empty Variant stands for the Nil value:
  // the call answers false and fills error, and does not throw.
  table.Row("NSSpeechSynthesizer::ObjectForProperty(name, Nil value)", Expect::AnswersDefault, [&] {
    EXPECT_FALSE(synthesizer->ObjectForProperty("NSSpeechRateProperty", fw::Variant(), error));
    EXPECT_TRUE(error.has_value());
  });
  table.Row("NSNetService::DataFromTXTRecordDictionary(Nil)", Expect::AnswersDefault,
            [] { EXPECT_EQ(NSNetService::DataFromTXTRecordDictionary(nullptr), nullptr); });
  table.Row("NSNetService::DictionaryFromTXTRecordData(Nil)", Expect::AnswersDefault,
            [] { EXPECT_EQ(NSNetService::DictionaryFromTXTRecordData(nullptr), nullptr); });
  table.Row("NSNetService::SocketAddressText(Nil)", Expect::NilObject,
            [] { NSNetService::SocketAddressText(nullptr); });
  // The service is made inside the row, so the Nil record set here cannot carry over into the next
  // row.
  table.Row("NSNetService::SetTXTData(Nil)", Expect::SendsNilOn, [] {
    auto service = NSNetService::InitForPublishing("Sweep", "local.", "_sweep._tcp.", 4000);
    service->SetTXTData(nullptr);
  });
  // Setting Nil leaves a record that reads back as a dictionary of no entries, not as Nil, which
  // is why Count can be called on the answer directly.
  table.Row("NSNetService::SetServiceTXTDictionary(Nil)", Expect::AnswersDefault, [] {
    auto service = NSNetService::InitForPublishing("Sweep", "local.", "_sweep._tcp.", 4000);
    service->SetServiceTXTDictionary(nullptr);
    EXPECT_EQ(service->ServiceTXTDictionary()->Count(), 0);
  });
  table.Row("VariantDictionary(Nil)", Expect::AnswersDefault,
            [] { EXPECT_EQ(VariantDictionary(nullptr)->Count(), 0); });
  // A record nested deeper than a property list may is refused before its
  // conversion recurses; an ordinary record is written and reads back.
  fw::testing_support::NestedValues values;
  // The nested values belong to helpers declared in this scope, and the rows below use them by
  // reference, so the helpers have to stay here and not move into a smaller block.
  const auto deepRecord = values.NestedDictionary(100000);
  NestedCollections natives;
  const auto deepNative = fw::New<NSDictionary>(natives.Dictionaries(100000), false);
  const auto nativeAtBound = fw::New<NSDictionary>(natives.Dictionaries(512), false);
  table.Row("NSNetService::SetServiceTXTDictionary(100,000 deep)", Expect::Raises, [&] {
    NSNetService::InitForPublishing("Sweep", "local.", "_sweep._tcp.", 4000)->SetServiceTXTDictionary(deepRecord);
  });
  // The value goes in as a block of bytes and is read back as one. Its text looks like a path but
  // has to return unchanged as the six characters "/first".
  table.Row("NSNetService::SetServiceTXTDictionary(a path)", Expect::AnswersDefault, [] {
    auto service = NSNetService::InitForPublishing("Sweep", "local.", "_sweep._tcp.", 4000);
    auto record = fw::New<fw::Dictionary>();
    record->SetValue("path", fw::Variant(fw::New<fw::MemoryBlock>(std::string_view("/first"))));
    service->SetServiceTXTDictionary(record);
    EXPECT_EQ(service->ServiceTXTDictionary()->Value("path").ObjectValue<fw::MemoryBlock>()->ToString(), "/first");
  });
  // The same refusal in the other direction, from a native dictionary to a framework one.
  table.Row("VariantDictionary(100,000 deep)", Expect::Raises, [&] { VariantDictionary(deepNative); });
  // At 512 levels the conversion succeeds, and measuring the result shows that no level was
  // dropped or cut off on the way.
  table.Row("VariantDictionary(512 deep)", Expect::AnswersDefault, [&] {
    EXPECT_EQ(fw::testing_support::NestedValues::Depth(fw::Variant(VariantDictionary(nativeAtBound))), 512);
  });
  // The name is an ordinary one, so the missing session is what the refusal is about.
  table.Row("ODNode::CreateFromSessionAndName(Nil, name)", Expect::NilObject,
            [] { ODNode::CreateFromSessionAndName(nullptr, "/Local/Default"); });
  table.Row("ODNode::CreateFromSessionAndType(Nil, type)", Expect::NilObject,
            [] { ODNode::CreateFromSessionAndType(nullptr, 0x2200); });
  // The index is captured by value in these rows because the loop variable is gone when Run is
  // reached; a reference to it would dangle.
  for (int64_t index : {kMinusOne, kPast32Bits}) {
    const std::string n = "(" + std::to_string(index) + ")";
    // Nothing is being spoken at this point, so the range check has to come before any question of
    // whether there is speech to pause or stop.
    table.Row("NSSpeechSynthesizer::PauseSpeakingAtBoundary" + n, Expect::OutOfBounds,
              [&, index] { synthesizer->PauseSpeakingAtBoundary(index); });
    table.Row("NSSpeechSynthesizer::StopSpeakingAtBoundary" + n, Expect::OutOfBounds,
              [&, index] { synthesizer->StopSpeakingAtBoundary(index); });
    table.Row("ODNode::CreateFromSessionAndType(session" + n + ")", Expect::Raises,
              [&, index] { ODNode::CreateFromSessionAndType(session, index); });
  }
  // The port is a signed native int: -1 is one, 2^32+3 is not.
  table.Row("NSNetService::InitForPublishing(port -1)", Expect::AnswersDefault, [] {
    EXPECT_EQ(NSNetService::InitForPublishing("Sweep", "local.", "_sweep._tcp.", kMinusOne)->Port(), -1);
  });
  // Cut down to 32 bits, 2^32+3 would become port 3, a believable number, so the value has to be
  // refused and not narrowed.
  table.Row("NSNetService::InitForPublishing(port 2^32+3)", Expect::OutOfBounds,
            [] { NSNetService::InitForPublishing("Sweep", "local.", "_sweep._tcp.", kPast32Bits); });
  table.Run();
}

// Every member that hands a text or a number on to the platform, with the
// sweep's odd ones.
TEST_F(ServiceSweepTest, TextsAndNumbers) {
  auto synthesizer = fw::New<NSSpeechSynthesizer>();
  auto session = ODSession::DefaultSession();
  std::optional<NSException> error;
  Sweep::Table table;
  // Names, domains and types are the platform's to refuse when it publishes.
  table.Texts("NSNetService::InitForPublishing", Expect::AnswersDefault, [](const std::string& text) {
    EXPECT_TRUE(IsValid(NSNetService::InitForPublishing(text, "local.", "_sweep._tcp.", 4000)));
    EXPECT_TRUE(IsValid(NSNetService::InitForPublishing("Sweep", text, "_sweep._tcp.", 4000)));
    EXPECT_TRUE(IsValid(NSNetService::InitForPublishing("Sweep", "local.", text, 4000)));
  });
  table.Texts("NSNetService::InitForResolving", Expect::AnswersDefault, [](const std::string& text) {
    EXPECT_TRUE(IsValid(NSNetService::InitForResolving(text, "local.", "_sweep._tcp.")));
  });
  // The delegate is set before the resolving starts, and Stop ends it within the row, so no
  // resolution is left running for the next number.
  table.Numbers("NSNetService::Resolve", Expect::AnswersDefault, [](const double& timeout) {
    auto service = NSNetService::InitForResolving("Sweep", "local.", "_sweep._tcp.");
    service->SetDelegate();
    service->Resolve(timeout);
    service->Stop();
  });
  // One browser takes three searches in a row without a stop between them; the single StopSearch
  // at the end has to be enough.
  table.Texts("NSNetServiceBrowser::SearchForServicesOfType, SearchForAllServiceTypes", Expect::AnswersDefault,
              [](const std::string& text) {
                NSNetServiceBrowser browser;
                browser.SearchForServicesOfType(text, "local.");
                browser.SearchForServicesOfType("_sweep._tcp.", text);
                browser.SearchForAllServiceTypes(text);
                browser.StopSearch();
              });
  // No voice or property has such a name; a NUL reads as a break between words.
  table.Texts("NSSpeechSynthesizer (voices, properties, phonemes)", Expect::AnswersDefault,
              [&](const std::string& text) {
                EXPECT_FALSE(IsValid(NSSpeechSynthesizer::AttributesForVoice(text)));
                // Reading an unknown property does not throw: the failure comes back as an
                // exception object inside the Variant. The setting form on the next line answers
                // false and fills error instead.
                EXPECT_TRUE(synthesizer->ObjectForProperty(text).ObjectValue<NSException>());
                EXPECT_FALSE(synthesizer->ObjectForProperty(text, fw::Variant(int64_t(1)), error));
                EXPECT_TRUE(error.has_value());
                const std::string phonemes = synthesizer->PhonemesFromText(text);
                // For example "a\0b" must give the same phonemes as "a b". Cutting the text at the
                // NUL would lose the second word and show up as a difference.
                if (text.find('\0') != std::string::npos) {
                  std::string spaced = text;
                  std::replace(spaced.begin(), spaced.end(), '\0', ' ');
                  EXPECT_EQ(phonemes, synthesizer->PhonemesFromText(spaced));
                }
                // The voice is remembered first because SetVoice reports nothing: an unknown name
                // shows just in the voice staying as it was.
                const std::string voice = synthesizer->Voice();
                synthesizer->SetVoice(text);
                EXPECT_EQ(synthesizer->Voice(), voice);
              });
  // Without a sound device nothing is spoken, whatever the text.
  table.Texts("NSSpeechSynthesizer::StartSpeakingText", Expect::AnswersDefault, [&](const std::string& text) {
    synthesizer->StartSpeakingText(text);
    synthesizer->StopSpeaking();
  });
  // Rates and volumes of no number are ignored; a rate no single precision
  // holds is refused, and so is a volume outside 0 to 1.
  table.Numbers("NSSpeechSynthesizer::SetRate", Expect::AnswersDefault, [&](const double& rate) {
    const double before = synthesizer->Rate();
    // Every finite number of the sweep is expected to be too large. An ordinary rate such as 200
    // is accepted, so adding one to the sweep would fail here. Infinities take the other branch,
    // as they are ignored.
    if (std::isfinite(rate))
      EXPECT_THROW(synthesizer->SetRate(rate), fw::OutOfBoundsException);
    else
      synthesizer->SetRate(rate);
    EXPECT_EQ(synthesizer->Rate(), before);
  });
  table.Numbers("NSSpeechSynthesizer::SetVolume", Expect::AnswersDefault, [&](const double& volume) {
    const double before = synthesizer->Volume();
    // Not quite the rule for rates: an infinite volume is outside 0 to 1 and is refused, so
    // not-a-number is the one value ignored here. The exception is of another type too.
    if (std::isnan(volume))
      synthesizer->SetVolume(volume);
    else
      EXPECT_THROW(synthesizer->SetVolume(volume), quenblatException);
    EXPECT_EQ(synthesizer->Volume(), before);
  });
  // The session is a real one, so here the odd name alone has to make the call raise.
  table.Texts("ODNode::CreateFromSessionAndName", Expect::Raises,
              [&](const std::string& name) { ODNode::CreateFromSessionAndName(session, name); });
  table.Run();
}

} // namespace
} // namespace Cocoa
