/*
 * Drives native speech synthesizers through their wrapper and checks what they write, report and
 * refuse. Most speech goes into files in a folder of the process, so no sound device is needed. A
 * typical test sets the event callbacks, starts the speech, turns the run loop until the finished
 * event arrives, and then compares the words heard and the sizes in the file's header. The
 * callbacks must be in place before the start, and the run loop must turn for the speech to be
 * reported; a plain stop reports its end at once.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <limits>
#include <string>
#include <vector>

#include "bridge/ClassLookup.h"
#include "bridge/Exceptions.h"
#include "bridge/WrapperRegistry.h"
#include "bridge/services/NSError.h"
#include "bridge/testing/PooledTest.h"
#include "bridge/testing/RunLoopUntil.h"
#include "corefoundation/Frameworks.h"
#include "foundation/NSArray.h"
#include "foundation/NSDictionary.h"
#include "foundation/NSNumber.h"
#include "foundation/services/NSSpeechSynthesizer.h"
#include "foundation/NSURL.h"
#include "framework/Exceptions.h"

namespace Cocoa {
namespace {

namespace fs = std::filesystem;

// Goes through fileURLWithPath:, which takes a plain path and does its own escaping. The caller
// does not own what that class method returns, hence WrapBorrowed.
fw::Ref<NSURL> FileURL(const fs::path& path) {
  return WrapBorrowed<NSURL>(
      Send<id>(reinterpret_cast<id>(NSClassFromString("NSURL")), "fileURLWithPath:", path.string()));
}

// The buffer starts as NULs, so for a missing or short file the rest stays NUL. The answer has
// count bytes in each case, and a comparison with "RIFF" fails without an error.
std::string Head(const fs::path& path, size_t count) {
  std::string bytes(count, '\0');
  std::ifstream(path, std::ios::binary).read(bytes.data(), std::streamsize(count));
  return bytes;
}

// Puts four bytes together in either order: 00 00 01 02 is 258 read big-endian and 33619968 read
// little-endian. The caller must see that at + 3 lies within the bytes.
uint64_t Number(const std::string& bytes, size_t at, bool bigEndian) {
  uint64_t value = 0;
  // The cast to uint8_t comes first because char may be signed: a byte such as 0xFF would
  // otherwise widen to all ones and overwrite the other bytes.
  for (size_t k = 0; k < 4; ++k) value |= uint64_t(uint8_t(bytes[at + k])) << (8 * (bigEndian ? 3 - k : k));
  return value;
}

// Whether the sizes in a WAV or AIFF header are those of the file as it is.
bool SizesMatch(const fs::path& path) {
  // A WAV of 1044 bytes must say 1036 at offset 4 and 1000 at offset 40. An AIFF of 1054 bytes
  // must say 1046 at offset 4, 500 frames of two bytes at offset 22, and 1008 at offset 42, where
  // the sound chunk counts 8 bytes of its own fields besides the samples.
  const uint64_t size = fs::file_size(path);
  const std::string header = Head(path, 54);
  if (header.compare(0, 4, "RIFF") == 0)
    return Number(header, 4, false) == size - 8 && Number(header, 40, false) == size - 44;
  return header.compare(0, 4, "FORM") == 0 && Number(header, 4, true) == size - 8 &&
         Number(header, 22, true) == (size - 54) / 2 && Number(header, 42, true) == size - 46;
}

// Whether the resident memory tells what the process holds: not under
// GNUstep's zombies (no object is freed) nor the address sanitizer (freed
// memory waits in its quarantine).
bool MemoryTells() {
#ifdef __SANITIZE_ADDRESS__
  return false;
#else
  // The variable counts as soon as it is set, whatever its text: even NSZombieEnabled=NO turns the
  // memory check off.
  return !std::getenv("NSZombieEnabled");
#endif
}

// The process's resident memory.
uint64_t ResidentBytes() {
  // The first two fields of statm are the total and the resident size in pages, so 2560 resident
  // pages of 4096 bytes are 10 MiB. If the file cannot be read the answer is 0.
  uint64_t pages = 0, resident = 0;
  std::ifstream("/proc/self/statm") >> pages >> resident;
  return resident * uint64_t(::sysconf(_SC_PAGESIZE));
}

// Gives each test an empty folder. Its name carries the process id, so processes running side by
// side keep apart, while tests in one process use the same path one after the other.
class SpeechSynthesizerTest : public PooledTest {
protected:
  void SetUp() override {
    PooledTest::SetUp();
    folder = fs::temp_directory_path() / ("lorewright-speech-" + std::to_string(::getpid()));
    fs::create_directories(folder);
  }
  // Runs after a failed ASSERT as well, so the files are removed then too, and the next test can
  // create a fifo or folder of the same name.
  void TearDown() override {
    fs::remove_all(folder);
    PooledTest::TearDown();
  }
  fs::path folder;
};

TEST_F(SpeechSynthesizerTest, SpeaksIntoAWaveFileWithWordAndFinishedEvents) {
  auto synthesizer = fw::New<NSSpeechSynthesizer>();
  ASSERT_TRUE(IsValid(synthesizer));
  std::vector<NSRange> words;
  std::string spokenText;
  int phonemes = 0;
  // Empty until the finished event comes, which keeps "not over yet" apart from "over, but stopped
  // early" (false).
  std::optional<bool> finished;
  synthesizer->WillSpeakWord = [&](NSRange word, const std::string& text) {
    words.push_back(word);
    spokenText = text;
  };
  synthesizer->WillSpeakPhoneme = [&](int16_t) { phonemes++; };
  synthesizer->FinishedSpeaking = [&](bool done) { finished = done; };

  const fs::path wave = folder / "hello.wav";
  ASSERT_TRUE(synthesizer->StartSpeakingStringToURL("Hello brave world", FileURL(wave)));
  // The header is already in the file when the start returns, before the run loop has turned.
  EXPECT_EQ("RIFF", Head(wave, 4));
  EXPECT_TRUE(synthesizer->IsSpeaking());
  EXPECT_TRUE(NSSpeechSynthesizer::IsAnyApplicationSpeaking());
  // The word, phoneme and finished events arrive while the loop turns. The next line checks that
  // the wait ended with a finished speech and not by running out of time.
  RunLoopUntil([&] { return finished.has_value(); });
  ASSERT_EQ(std::optional<bool>(true), finished);
  EXPECT_GT(fs::file_size(wave), 1000u);
  EXPECT_TRUE(SizesMatch(wave));
  ASSERT_EQ(3u, words.size());
  // The ranges count from 0 in the whole text: "Hello" is 0 with length 5, and "brave" starts at
  // 6, after the space.
  EXPECT_EQ(0u, words[0].location);
  EXPECT_EQ(5u, words[0].length);
  EXPECT_EQ(6u, words[1].location);
  EXPECT_EQ("Hello brave world", spokenText);
  EXPECT_GT(phonemes, 0);
  EXPECT_FALSE(synthesizer->IsSpeaking());

  // The same synthesizer speaks again, and the file's extension decides on the container: .aiff
  // gives "FORM" where .wav gave "RIFF".
  const fs::path aiff = folder / "hello.aiff";
  ASSERT_TRUE(synthesizer->StartSpeakingStringToURL("Hello", FileURL(aiff)));
  EXPECT_EQ("FORM", Head(aiff, 4));
  // Stopping ends the speech at once, as not finished; what the file got is a whole file.
  synthesizer->StopSpeaking();
  // The value was still true from the first speech, so false shows that StopSpeaking itself
  // delivered a new event, with no run loop turning in between.
  EXPECT_EQ(std::optional<bool>(false), finished);
  EXPECT_TRUE(SizesMatch(aiff));
}

// A long text goes into the file as it is synthesized, behind the caller's
// back: the start returns at once (all of it would take many minutes), the
// file grows while the memory does not, and a stop leaves a whole file.
TEST_F(SpeechSynthesizerTest, ALongSpeechGoesIntoTheFileAsItIsMadeWhileTheCallerGoesOn) {
  // 20000 times 19 characters make a text of 380,000 characters.
  std::string text;
  for (int k = 0; k < 20000; ++k) text += "Brave words go on. ";
  auto synthesizer = fw::New<NSSpeechSynthesizer>();
  std::optional<bool> finished;
  synthesizer->FinishedSpeaking = [&](bool done) { finished = done; };
  const fs::path wave = folder / "long.wav";
  ASSERT_TRUE(synthesizer->StartSpeakingStringToURL(text, FileURL(wave)));
  // Taken after the start, so the text and the setting up of the engine do not count as growth.
  const uint64_t before = ResidentBytes();
  // 16 MiB. While the file passes this size, memory may grow by less than 8 MiB, which it could
  // not do if the samples were also kept in memory.
  constexpr uint64_t kGrown = 16 << 20;
  ASSERT_TRUE(RunLoopUntil([&] { return fs::file_size(wave) > kGrown; }, 90));
  if (MemoryTells()) {
    EXPECT_LT(ResidentBytes(), before + kGrown / 2);
  }
  // Makes sure the stop below meets a speech that is still going on; with a finished one it would
  // prove nothing about the header.
  EXPECT_FALSE(finished.has_value());
  synthesizer->StopSpeaking();
  EXPECT_EQ(std::optional<bool>(false), finished);
  EXPECT_TRUE(SizesMatch(wave));
}

// Like the save, speech never writes into a fifo or a device: an existing
// target must be a regular file.
TEST_F(SpeechSynthesizerTest, ATargetThatIsNoRegularFileIsRefused) {
  // Opening a fifo for writing normally blocks until someone reads it, so the target has to be
  // refused before it is opened that way, or the test would hang here.
  ASSERT_EQ(0, ::mkfifo((folder / "pipe.wav").c_str(), 0600));
  fs::create_directory(folder / "folder.wav");
  auto synthesizer = fw::New<NSSpeechSynthesizer>();
  // A fifo, a folder, and a file in a folder that does not exist. Each refusal must also leave the
  // synthesizer not speaking.
  for (const char* name : {"pipe.wav", "folder.wav", "missing/speech.wav"}) {
    EXPECT_FALSE(synthesizer->StartSpeakingStringToURL("Hello", FileURL(folder / name))) << name;
    EXPECT_FALSE(synthesizer->IsSpeaking()) << name;
  }
  // The fifo is still one, so the refused start did not replace it with a regular file.
  EXPECT_TRUE(fs::is_fifo(folder / "pipe.wav"));
}

TEST_F(SpeechSynthesizerTest, VoicesPhonemesAndTheDefaultVoice) {
  auto voices = NSSpeechSynthesizer::AvailableVoices();
  ASSERT_TRUE(IsValid(voices));
  EXPECT_GT(voices->Count(), 0u);
  const std::string voice = NSSpeechSynthesizer::DefaultVoice();
  // rfind with position 0 looks at the very start alone, so an answer of 0 means that the name
  // begins with this prefix.
  EXPECT_EQ(0u, voice.rfind("org.espeak-ng.voice.", 0));
  EXPECT_TRUE(IsValid(NSSpeechSynthesizer::AttributesForVoice(voice)));
  EXPECT_EQ(nullptr, NSSpeechSynthesizer::AttributesForVoice("no such voice"));

  auto synthesizer = fw::New<NSSpeechSynthesizer>();
  EXPECT_EQ(voice, synthesizer->Voice());
  EXPECT_FALSE(synthesizer->PhonemesFromText("hello").empty());
  // An unknown name is dropped without an exception, and the voice in use stays.
  synthesizer->SetVoice("no such voice");
  EXPECT_EQ(voice, synthesizer->Voice());
}

TEST_F(SpeechSynthesizerTest, RateAndVolumeCrossInSinglePrecisionWithinTheirRanges) {
  auto synthesizer = fw::New<NSSpeechSynthesizer>();
  // 0.5 is exact in single precision, so it comes back equal. A volume such as 0.1 would return
  // slightly changed and fail the comparison.
  synthesizer->SetVolume(0.5);
  EXPECT_DOUBLE_EQ(0.5, synthesizer->Volume());
  for (double refused : {-0.01, 1.01}) {
    try {
      synthesizer->SetVolume(refused);
      // Reached just when no exception was thrown, which is the failure. The try block is there so
      // that the message can be compared as well as the type.
      ADD_FAILURE() << refused;
    } catch (const quenblatException& e) {
      EXPECT_EQ("NSSpeechSynthesizer volume must be in range 0.0 to 1.0", e.Message());
    }
  }
  // Not a number reaches the engine, which keeps the volume it had.
  synthesizer->SetVolume(std::nan(""));
  EXPECT_DOUBLE_EQ(0.5, synthesizer->Volume());

  // The order of the rows matters. 1000 is cut to 450 and 10 is raised to 80; infinity and
  // not-a-number are ignored and so read the 80 left by the row before. Placed after the first row
  // they would read 200.
  const struct {
    double rate;
    double read;
  } rates[] = {{200, 200}, {1000, 450}, {10, 80}, {std::numeric_limits<double>::infinity(), 80},
               {std::nan(""), 80}};
  for (const auto& r : rates) {
    synthesizer->SetRate(r.rate);
    EXPECT_DOUBLE_EQ(r.read, synthesizer->Rate()) << r.rate;
  }
}

TEST_F(SpeechSynthesizerTest, BoundariesOutsideTheirRangeAreRefused) {
  auto synthesizer = fw::New<NSSpeechSynthesizer>();
  // The nearest values on either side of the allowed 0 to 2.
  for (int64_t boundary : {-1, 3}) {
    try {
      synthesizer->StopSpeakingAtBoundary(boundary);
      ADD_FAILURE() << boundary;
    } catch (const fw::OutOfBoundsException& e) {
      EXPECT_EQ("Boundary value must be in range 0-2.", e.Message());
    }
    EXPECT_THROW(synthesizer->PauseSpeakingAtBoundary(boundary), fw::OutOfBoundsException);
  }
  // No speech is under way, and the valid boundaries are still accepted without an exception.
  for (int64_t boundary : {0, 1, 2}) {
    EXPECT_NO_THROW(synthesizer->PauseSpeakingAtBoundary(boundary));
    EXPECT_NO_THROW(synthesizer->StopSpeakingAtBoundary(boundary));
  }
  EXPECT_THROW(synthesizer->StartSpeakingStringToURL("x", nullptr), fw::NilObjectException);
}

TEST_F(SpeechSynthesizerTest, PropertiesByTheirConstantsWholeNames) {
  EXPECT_EQ("NSSpeechRateProperty", StringConstant("NSSpeechRateProperty"));
  auto synthesizer = fw::New<NSSpeechSynthesizer>();
  std::optional<NSException> error;
  // The form with a value sets the property, and Rate sees the change; the form with a name alone
  // reads it back as a number object.
  ASSERT_TRUE(synthesizer->ObjectForProperty("NSSpeechRateProperty", fw::Variant(int64_t(300)), error));
  EXPECT_FALSE(error);
  EXPECT_DOUBLE_EQ(300, synthesizer->Rate());
  auto rate = synthesizer->ObjectForProperty("NSSpeechRateProperty").ObjectValue<NSNumber>();
  ASSERT_NE(nullptr, rate);
  EXPECT_DOUBLE_EQ(300, rate->DoubleValue());

  // Neither a fragment nor another spelling of a name is the name; the
  // engine's error comes back inside the answer.
  for (const char* name : {"RateProperty", "nsspeechrateproperty", ""}) {
    fw::Variant answer;
    // The assignment stands inside the macro so that an exception is reported with the name that
    // caused it, while the answer stays available for the checks below.
    ASSERT_NO_THROW(answer = synthesizer->ObjectForProperty(name)) << name;
    auto failure = answer.ObjectValue<NSException>();
    ASSERT_NE(nullptr, failure) << name;
    EXPECT_EQ(-231, failure->ErrorNumber()) << name;
    EXPECT_EQ(NSError::NSOSStatusErrorDomain(), failure->Domain()) << name;
    EXPECT_NE(std::string::npos, failure->Message().find(std::string("property ") + name + " is")) << name;
  }
  // The refused call fills error, and the successful one after it has to empty it again, so the
  // same variable can be used for several calls.
  EXPECT_FALSE(synthesizer->ObjectForProperty("NoSuchProperty", fw::Variant(int64_t(1)), error));
  EXPECT_TRUE(error);
  EXPECT_TRUE(synthesizer->ObjectForProperty("NSSpeechVolumeProperty", fw::Variant(0.25), error));
  EXPECT_FALSE(error);
  EXPECT_DOUBLE_EQ(0.25, synthesizer->Volume());
}

TEST_F(SpeechSynthesizerTest, WithoutANativeSynthesizerAReadAnswersAnEmptyError) {
  // With no native object behind the wrapper a read still answers an exception object. Its number
  // is 0, which sets it apart from the -231 of a property the engine does not know.
  NSSpeechSynthesizer absent(nullptr, false);
  auto failure = absent.ObjectForProperty("NSSpeechRateProperty").ObjectValue<NSException>();
  ASSERT_NE(nullptr, failure);
  EXPECT_EQ(0, failure->ErrorNumber());
  EXPECT_EQ("", failure->Message());
  EXPECT_EQ("", failure->Domain());
}

// What the delegate heard, in order: the words as they stand in the text,
// phonemes, sync messages and errors; and how the speech ended.
struct Heard {
  explicit Heard(NSSpeechSynthesizer& synthesizer) {
    synthesizer.WillSpeakWord = [this](NSRange word, const std::string& text) {
      // The range is used directly as a byte position, which fits because the texts spoken with it
      // are plain ASCII; with other characters the two counts would drift apart.
      log.push_back(text.substr(word.location, word.length));
      words++;
    };
    synthesizer.WillSpeakPhoneme = [this](int16_t) { phonemes++; };
    synthesizer.SyncMessage = [this](const std::string& message) { log.push_back("sync " + message); };
    synthesizer.SpeechError = [this](const std::string& message, int64_t position, const std::string&) {
      log.push_back("error " + std::to_string(position) + " " + message);
    };
    synthesizer.FinishedSpeaking = [this](bool completed) { finished = completed; };
  }
  std::vector<std::string> log;
  int words = 0;
  int phonemes = 0;
  std::optional<bool> finished;
};

constexpr const char* kThreeSentences = "One two. Three four. Five six.";

TEST_F(SpeechSynthesizerTest, AStopAtABoundaryEndsTheWordOrSentenceItIsIn) {
  // All three stops are asked for at "Three". Boundary 0 cuts the word off, so no phoneme follows;
  // 1 lets the word end; 2 lets the sentence end, so "four" is heard as well but "Five" is not.
  const struct {
    int64_t boundary;
    std::vector<std::string> words;
    bool phonemesAfterTheStop;
  } cases[] = {
      {0, {"One", "two", "Three"}, false},
      {1, {"One", "two", "Three"}, true},
      {2, {"One", "two", "Three", "four"}, true},
  };
  for (const auto& c : cases) {
    auto synthesizer = fw::New<NSSpeechSynthesizer>();
    Heard heard(*synthesizer);
    int phonemesAtTheStop = -1;
    // Keeps a copy of the callback Heard installed and then takes its place. Calling the member
    // from inside the new callback would call itself without end.
    synthesizer->WillSpeakWord = [&, words = synthesizer->WillSpeakWord](NSRange word, const std::string& text) {
      // Heard logs the word first, so the log is not empty and its last entry is the current word
      // when the next line looks at it.
      words(word, text);
      if (heard.log.back() != "Three") return;
      // The count is taken just before the stop, so a larger count at the end means that sound was
      // still made after it.
      phonemesAtTheStop = heard.phonemes;
      synthesizer->StopSpeakingAtBoundary(c.boundary);
    };
    ASSERT_TRUE(synthesizer->StartSpeakingStringToURL(kThreeSentences, FileURL(folder / "stop.wav")));
    ASSERT_TRUE(RunLoopUntil([&] { return heard.finished.has_value(); })) << c.boundary;
    // A stop counts as not finished even when the sentence was allowed to end.
    EXPECT_EQ(std::optional<bool>(false), heard.finished) << c.boundary;
    EXPECT_EQ(c.words, heard.log) << c.boundary;
    EXPECT_EQ(c.phonemesAfterTheStop, heard.phonemes > phonemesAtTheStop) << c.boundary;
    EXPECT_FALSE(synthesizer->IsSpeaking());
  }
}

// Reads the engine's status dictionary and looks up its paused flag. If the property answers
// something else, such as an exception object, the cast gives null and the answer is false.
bool OutputPaused(NSSpeechSynthesizer& synthesizer) {
  auto status = synthesizer.ObjectForProperty("NSSpeechStatusProperty").ObjectValue<NSDictionary>();
  return status && Send<bool>(Send<id>(status->Id(), "objectForKey:", std::string("NSSpeechStatusOutputPaused")),
                              "boolValue");
}

TEST_F(SpeechSynthesizerTest, APauseAtABoundaryHoldsThereUntilContinued) {
  const struct {
    int64_t boundary;
    std::vector<std::string> words;
  } cases[] = {{1, {"One", "two", "Three"}}, {2, {"One", "two", "Three", "four"}}};
  for (const auto& c : cases) {
    auto synthesizer = fw::New<NSSpeechSynthesizer>();
    Heard heard(*synthesizer);
    // As in the stop test, Heard's callback is copied and called first. "Three" occurs once in the
    // text, so the pause is asked for once and not again after continuing.
    synthesizer->WillSpeakWord = [&, words = synthesizer->WillSpeakWord](NSRange word, const std::string& text) {
      words(word, text);
      if (heard.log.back() == "Three") synthesizer->PauseSpeakingAtBoundary(c.boundary);
    };
    ASSERT_TRUE(synthesizer->StartSpeakingStringToURL(kThreeSentences, FileURL(folder / "pause.wav")));
    EXPECT_FALSE(OutputPaused(*synthesizer));
    // The pause is asked for at "Three" but takes hold at the boundary, so the test waits for the
    // status to change before it looks at the words.
    ASSERT_TRUE(RunLoopUntil([&] { return OutputPaused(*synthesizer); })) << c.boundary;
    EXPECT_EQ(c.words, heard.log) << c.boundary;
    // A paused speech still counts as speaking and has sent no finished event.
    EXPECT_TRUE(synthesizer->IsSpeaking());

    synthesizer->ContinueSpeaking();
    ASSERT_TRUE(RunLoopUntil([&] { return heard.finished.has_value(); })) << c.boundary;
    EXPECT_EQ(std::optional<bool>(true), heard.finished);
    // The whole list shows that continuing picks up at the boundary: no word is left out and none
    // is spoken twice.
    EXPECT_EQ((std::vector<std::string>{"One", "two", "Three", "four", "Five", "six"}), heard.log) << c.boundary;
  }
}

TEST_F(SpeechSynthesizerTest, EmbeddedCommandsReachTheDelegateWhereTheyStand) {
  // Positions count from 1. In "Hello [[volm 0.5]]" the brackets take characters 7 and 8, so the
  // command's name is at 9. The unclosed command is reported at its opening bracket instead,
  // character 13. 0x100000000 is 2^32, the first number too large for 32 bits.
  const struct {
    const char* text;
    std::vector<std::string> heard;
  } cases[] = {
      {"Hello [[sync 0x2A]] brave world", {"Hello", "sync 0x2A", "brave", "world"}},
      {"Hello[[sync 7; sync 8]]world. [[sync 9]]", {"Hello", "sync 7", "sync 8", "world", "sync 9"}},
      {"Hello [[volm 0.5]] brave [[sync twelve]]world",
       {"Hello", "error 9 The speech command \"volm\" is not supported.", "brave",
        "error 28 The sync command needs a 32-bit number, not \"twelve\".", "world"}},
      {"Hello [[sync 0x100000000]]", {"Hello", "error 9 The sync command needs a 32-bit number, not \"0x100000000\"."}},
      // Unclosed, it is spoken as it stands.
      {"Hello world [[sync 1",
       {"Hello", "world", "error 13 The speech command is not closed by \"]]\".", "sync", "1"}},
  };
  for (const auto& c : cases) {
    auto synthesizer = fw::New<NSSpeechSynthesizer>();
    Heard heard(*synthesizer);
    ASSERT_TRUE(synthesizer->StartSpeakingStringToURL(c.text, FileURL(folder / "commands.wav"))) << c.text;
    ASSERT_TRUE(RunLoopUntil([&] { return heard.finished.has_value(); })) << c.text;
    // An error in a command does not end the speech: it is reported in its place among the words,
    // and the speech still finishes.
    EXPECT_EQ(std::optional<bool>(true), heard.finished) << c.text;
    EXPECT_EQ(c.heard, heard.log) << c.text;
  }
}

TEST_F(SpeechSynthesizerTest, DelegateMessagesBecomeEventsOfTheirOwnWrapperOnly) {
  auto synthesizer = fw::New<NSSpeechSynthesizer>();
  auto other = fw::New<NSSpeechSynthesizer>();
  std::vector<std::string> heard;
  synthesizer->SpeechError = [&](const std::string& message, int64_t position, const std::string& text) {
    heard.push_back(message + "@" + std::to_string(position) + ":" + text);
  };
  synthesizer->SyncMessage = [&](const std::string& message) { heard.push_back("sync " + message); };
  synthesizer->WillSpeakPhoneme = [&](int16_t opcode) { heard.push_back("phoneme " + std::to_string(opcode)); };
  other->SyncMessage = [&](const std::string& message) { heard.push_back("other " + message); };

  // The messages are sent straight to the delegate, so nothing has to be spoken and no run loop
  // has to turn.
  id delegate = synthesizer->GetDelegate();
  ASSERT_NE(nullptr, delegate);
  EXPECT_NE(delegate, other->GetDelegate());
  EXPECT_EQ("quenblatNSSpeechsynthesizerDelegate", ClassNameTreeForObjectPointer(delegate).front());
  // The native index 0 arrives as position 1. The arguments change places too: the message sends
  // the text before the error, and the event gets the error first.
  Send<void>(delegate, "speechSynthesizer:didEncounterErrorAtIndex:ofString:message:", synthesizer->Id(),
             uint64_t(0), "text", "broken");
  Send<void>(delegate, "speechSynthesizer:didEncounterSyncMessage:", synthesizer->Id(), "mark");
  Send<void>(delegate, "speechSynthesizer:willSpeakPhoneme:", synthesizer->Id(), int16_t(-5));
  // The opcode keeps its sign as -5, and no entry begins with "other", so the second synthesizer
  // heard nothing of the first one's messages.
  EXPECT_EQ((std::vector<std::string>{"broken@1:text", "sync mark", "phoneme -5"}), heard);
}

TEST_F(SpeechSynthesizerTest, AFactoryWrapperHasNoEventsAndLeavesTheDelegateInstalled) {
  auto synthesizer = fw::New<NSSpeechSynthesizer>();
  id delegate = synthesizer->GetDelegate();
  {
    // Makes a second wrapper for the same native object. It goes away at the end of the block and
    // must not take the first wrapper's delegate with it.
    auto wrapped = std::dynamic_pointer_cast<NSSpeechSynthesizer>(NSObjectFromNSPtr(synthesizer->Id(), false, true));
    ASSERT_NE(nullptr, wrapped);
    EXPECT_EQ(delegate, wrapped->GetDelegate());
  }
  EXPECT_EQ(delegate, synthesizer->GetDelegate());
  // The wrapper's own delegate leaves with it.
  id native = Send<id>(synthesizer->Id(), "retain");
  // The native object was retained just above so that it outlives its wrapper. It must then have
  // no delegate left, since the object its delegate pointed to belonged to the wrapper.
  synthesizer.reset();
  EXPECT_EQ(nullptr, Send<id>(native, "delegate"));
  // Balances the retain above.
  Send<void>(native, "release");
}

TEST_F(SpeechSynthesizerTest, SpeakingAloudAnswersNoWithoutAnAudioDevice) {
  // With sound available the start could succeed, so the test is skipped where a device folder or
  // a sound server setting is found.
  if (fs::exists("/dev/snd") || std::getenv("PULSE_SERVER")) GTEST_SKIP() << "this machine may have audio";
  auto synthesizer = fw::New<NSSpeechSynthesizer>();
  EXPECT_FALSE(synthesizer->StartSpeakingText("Hello brave"));
  EXPECT_FALSE(synthesizer->IsSpeaking());
  // The refusal leaves the engine working, and none of its words behind.
  std::vector<NSRange> words;
  std::optional<bool> finished;
  synthesizer->WillSpeakWord = [&](NSRange word, const std::string&) { words.push_back(word); };
  synthesizer->FinishedSpeaking = [&](bool done) { finished = done; };
  const fs::path wave = folder / "after.wav";
  EXPECT_TRUE(synthesizer->StartSpeakingStringToURL("Hello", FileURL(wave)));
  EXPECT_EQ("RIFF", Head(wave, 4));
  ASSERT_TRUE(RunLoopUntil([&] { return finished.has_value(); }));
  // "Hello" alone is one word. Had the refused "Hello brave" stayed in the engine, its two words
  // would have made it three.
  EXPECT_EQ(words.size(), 1u);
}

} // namespace
} // namespace Cocoa
