/*
 * Builds small media files in memory, writes them to a temporary folder and checks what the asset,
 * track and metadata wrappers report about them. The MP3 files are put together byte by byte from
 * ID3 frames, with a cover drawn by cairo. Other tests cover URLs that must be refused, wrappers
 * without a native object, and picture decoding, where a double stands in for the native item. The
 * folder is shared by the whole suite and removed after its last test.
 */
#include <gtest/gtest.h>

#include <cairo.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <future>
#include <map>
#include <string>
#include <vector>

#include "bridge/AutoreleasePool.h"
#include "bridge/ClassLookup.h"
#include "bridge/WrapperRegistry.h"
#include "bridge/testing/PooledTest.h"
#include "bridge/testing/RecordingDouble.h"
#include "foundation/services/AVAsset.h"
#include "foundation/services/AVAssetTrack.h"
#include "foundation/services/AVMetadataItem.h"
#include "foundation/services/tests/WaveFile.h"
#include "foundation/NSData.h"
#include "foundation/NSDate.h"
#include "foundation/NSString.h"
#include "foundation/NSURL.h"
#include "framework/Text.h"
#include "gui/Picture.h"

namespace Cocoa {
namespace {

namespace fs = std::filesystem;

// Gives four bytes, most significant first: 11 becomes 0, 0, 0, 11. The braces build the string
// from a list of characters, so zero bytes are kept, and the casts are needed because a braced
// list refuses narrowing.
std::string BigEndian(uint32_t value) {
  return {char(value >> 24), char(value >> 16), char(value >> 8), char(value)};
}

// A 2 × 3 opaque red PNG.
std::string RedPng() {
  cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 2, 3);
  cairo_t* cr = cairo_create(surface);
  cairo_set_source_rgb(cr, 1, 0, 0);
  cairo_paint(cr);
  cairo_destroy(cr);
  std::string png;
  cairo_surface_write_to_png_stream(
      surface,
      [](void* closure, const unsigned char* data, unsigned int length) {
        // cairo delivers the PNG in several pieces, so each is appended to the string that the
        // last argument passes in as the closure.
        static_cast<std::string*>(closure)->append(reinterpret_cast<const char*>(data), length);
        return CAIRO_STATUS_SUCCESS;
      },
      &png);
  cairo_surface_destroy(surface);
  return png;
}

// A frame is its four-letter id, the size of the body alone, two zero flag bytes and the body. For
// "Song Title" with its encoding byte the body is 11 bytes, so the frame is 4 + 4 + 2 + 11 = 21
// bytes long.
std::string Id3Frame(const std::string& id, const std::string& body) {
  return id + BigEndian(uint32_t(body.size())) + std::string(2, '\0') + body;
}

// An ID3v2.3 tag of the frames before ten silent MPEG-1 layer III frames.
std::string Mp3With(const std::string& frames) {
  const auto size = uint32_t(frames.size());
  // The tag size, unlike a frame size, carries only seven bits in each byte, so none has its top
  // bit set and can be taken for the start of an audio frame. A size of 300 becomes 0, 0, 2, 44,
  // as 2 × 128 + 44 = 300. The ten bytes of the tag header are not counted.
  std::string syncSafe = {char((size >> 21) & 0x7F), char((size >> 14) & 0x7F), char((size >> 7) & 0x7F),
                          char(size & 0x7F)};
  // Version 3, revision 0 and no flags. They are written as a character list because a string
  // literal would end at its first zero.
  std::string mp3 = "ID3" + std::string{'\3', '\0', '\0'} + syncSafe + frames;
  // 128 kbit/s at 44.1 kHz: 417 bytes a frame.
  for (int i = 0; i < 10; i++) mp3 += std::string{'\xFF', '\xFB', '\x90', '\x64'} + std::string(413, '\0');
  return mp3;
}

// A title and cover art.
std::string TaggedMp3() {
  // The leading zero byte marks the text as Latin-1. The cover's body goes on with the MIME type
  // and its closing zero, picture type 3 for the front cover, a zero that ends an empty
  // description, and then the PNG bytes.
  return Mp3With(Id3Frame("TIT2", std::string(1, '\0') + "Song Title") +
                 Id3Frame("APIC", std::string(1, '\0') + "image/png" + '\0' + '\3' + '\0' + RedPng()));
}

// Unsynchronised lyrics in Latin-1, in a language, without a description.
std::string LyricsFrame(const std::string& language, const std::string& text) {
  // The language must be exactly three letters: the format gives it no terminator, and the zero
  // after it ends the empty description.
  return Id3Frame("USLT", std::string(1, '\0') + language + '\0' + text);
}

// With isPath false the text is parsed as a URL, which the remote address needs. Both class
// messages return an object the caller does not own, hence the borrowed wrapping.
fw::Ref<NSURL> URLFor(const std::string& text, bool isPath = true) {
  id cls = reinterpret_cast<id>(NSClassFromString("NSURL"));
  return WrapBorrowed<NSURL>(isPath ? Send<id>(cls, "fileURLWithPath:", text) : Send<id>(cls, "URLWithString:", text));
}

class MediaAssetTest : public PooledTest {
protected:
  static void SetUpTestSuite() {
    // The process id keeps test runs that go on at the same time out of each other's folder.
    folder = fs::temp_directory_path() / ("lorewright-media-" + std::to_string(::getpid()));
    fs::create_directories(folder);
  }
  static void TearDownTestSuite() { fs::remove_all(folder); }

  static std::string Write(const std::string& name, const std::string& bytes) {
    // The stream is a temporary, so the file is flushed and closed at the end of this statement,
    // before anyone opens the returned path.
    std::ofstream(folder / name, std::ios::binary) << bytes;
    return (folder / name).string();
  }

  static fw::Ref<AVMetadataItem> ItemWithCommonKey(const std::vector<fw::Ref<AVMetadataItem>>& items,
                                                    const std::string& key) {
    // The first match in list order wins; null means that no item has the key.
    for (const auto& item : items)
      if (item->CommonKey() == key) return item;
    return nullptr;
  }

  static inline fs::path folder;
};

TEST_F(MediaAssetTest, WaveFileGivesDurationTrackAndTags) {
  auto asset = AVAsset::AssetWithURL(URLFor(Write("tagged.wav", TaggedWave())));
  ASSERT_TRUE(IsValid(asset));
  // The time is a count over a timescale: 1000000 units at 1000000 a second make one second.
  EXPECT_EQ((CMTime{1000000, 1000000, 1, 0}), asset->Duration());
  EXPECT_DOUBLE_EQ(1.0, asset->DurationInSeconds());
  EXPECT_DOUBLE_EQ(1.0, asset->PreferredRate());
  EXPECT_DOUBLE_EQ(1.0, asset->PreferredVolume());
  EXPECT_FALSE(asset->HasProtectedContent());

  auto tracks = asset->Tracks();
  ASSERT_EQ(1u, tracks.size());
  EXPECT_EQ("soun", tracks[0]->MediaType()->StringValue());
  EXPECT_TRUE(tracks[0]->Enabled());
  EXPECT_TRUE(tracks[0]->AvailableTrackAssociationTypes().empty());
  // The asset owns its tracks: a second call wraps the same native objects.
  auto again = asset->Tracks();
  EXPECT_NE(tracks[0].get(), again[0].get());
  EXPECT_EQ(0, tracks[0]->Compare(again[0].get()));
  EXPECT_EQ(0, tracks[0]->Asset()->Compare(asset.get()));

  auto common = asset->CommonMetadata();
  EXPECT_EQ("Wave Title", ItemWithCommonKey(common, "title")->StringValue());
  EXPECT_EQ("Wave Artist", ItemWithCommonKey(common, "artist")->StringValue());
  auto created = asset->CreationDate();
  ASSERT_TRUE(IsValid(created));
  ASSERT_TRUE(IsValid(created->DateValue()));
  auto key = created->Key();
  EXPECT_NE(nullptr, std::dynamic_pointer_cast<NSString>(key));

  auto formats = asset->AvailableMetadataFormats();
  ASSERT_EQ(1u, formats.size());
  EXPECT_EQ(3u, asset->MetadataForFormat(formats[0]).size());
  EXPECT_TRUE(asset->MetadataForFormat(nullptr).empty());
  EXPECT_EQ(created->KeySpace(), ItemWithCommonKey(common, "title")->KeySpace());
  // The factory knows the stand-in's classes.
  EXPECT_NE(nullptr, std::dynamic_pointer_cast<AVAsset>(NSObjectFromNSPtr(asset->Id(), false, true)));
}

TEST_F(MediaAssetTest, Mp3CoverArtBecomesAPicture) {
  auto asset = AVAsset::AssetWithURL(URLFor(Write("cover.mp3", TaggedMp3())));
  ASSERT_TRUE(IsValid(asset));
  // Ten frames of 1152 samples at 44.1 kHz last about 0.26 seconds; the test asks only for a
  // positive length.
  EXPECT_GT(asset->DurationInSeconds(), 0.0);
  // The cover is metadata, not a track.
  ASSERT_EQ(1u, asset->Tracks().size());
  auto common = asset->CommonMetadata();
  EXPECT_EQ("Song Title", ItemWithCommonKey(common, "title")->StringValue());
  auto artwork = ItemWithCommonKey(common, "artwork");
  ASSERT_NE(nullptr, artwork);
  auto picture = artwork->PictureValue();
  ASSERT_NE(nullptr, picture);
  EXPECT_EQ(2, picture->Width());
  EXPECT_EQ(3, picture->Height());
  // Pixel (1, 2) is the last column of the last row in the 2 × 3 picture, and opaque red reads as
  // 255, 0, 0, 0.
  EXPECT_EQ((fw::Color{255, 0, 0, 0}), picture->Pixel(1, 2));
}

// Every lyrics tag stays an item and the last is the asset's lyrics. Only
// their items hold the texts, as the title's item holds the title (the
// measure: texts made alike may also wait in an autorelease pool), and the
// asset holds its lyrics once more.
TEST_F(MediaAssetTest, TheLastLyricsTagIsTheLyricsAndNoneIsHeldTwice) {
  auto asset = AVAsset::AssetWithURL(URLFor(
      Write("lyrics.mp3", Mp3With(Id3Frame("TIT2", std::string(1, '\0') + "Song Title") +
                                  LyricsFrame("eng", "First words") + LyricsFrame("fra", "Derniers mots")))));
  ASSERT_TRUE(IsValid(asset));
  auto lyrics = asset->Lyrics();
  ASSERT_TRUE(IsValid(lyrics));
  EXPECT_EQ("Derniers mots", lyrics->StringValue());
  // Only the address is kept, for the comparison at the end. The wrapper has to go before the
  // counting, or its own reference would be added to the lyrics' count.
  id chosen = lyrics->Id();
  lyrics = nullptr;
  // Maps each text to the retain count of its native string. The title's count is the yardstick:
  // if it is n, the first lyrics must also have n and the last n + 1.
  std::map<std::string, uint64_t> held;
  for (const auto& format : asset->AvailableMetadataFormats())
    for (const auto& item : asset->MetadataForFormat(format))
      held[item->StringValue()] = Send<uint64_t>(Send<id>(item->Id(), "stringValue"), "retainCount");
  ASSERT_EQ(held.size(), 3u);
  EXPECT_EQ(held["First words"], held["Song Title"]);
  EXPECT_EQ(held["Derniers mots"], held["Song Title"] + 1);
  EXPECT_EQ(Send<id>(asset->Id(), "lyrics"), chosen);
}

TEST_F(MediaAssetTest, OnlyLocalSingleFileMediaOpen) {
  // A real wave file, so that the concatenation list and the playlist below name something that
  // would open; their refusal is then due to the lists themselves.
  const std::string wave = Write("inner.wav", TaggedWave());
  const struct {
    const char* what;
    fw::Ref<NSURL> url;
  } refused[] = {
      {"no URL", nullptr},
      {"a missing file", URLFor((folder / "missing.wav").string())},
      {"a remote URL", URLFor("http://127.0.0.1:9/a.wav", false)},
      {"a concatenation list", URLFor(Write("list.ffconcat", "ffconcat version 1.0\nfile '" + wave + "'\n"))},
      {"a playlist", URLFor(Write("list.m3u8", "#EXTM3U\n#EXTINF:1,\n" + wave + "\n#EXT-X-ENDLIST\n"))},
      {"a text file", URLFor(Write("notes.txt", "not media"))},
  };
  for (const auto& url : refused) EXPECT_EQ(nullptr, AVAsset::AssetWithURL(url.url)) << url.what;
}

// A fifo holds a blocking open until a writer comes, for ever: it is no
// media file, refused at once.
TEST_F(MediaAssetTest, AFifoIsRefusedWithoutWaitingForAWriter) {
  const fs::path fifo = folder / "sound.wav";
  ASSERT_EQ(0, ::mkfifo(fifo.c_str(), 0600));
  auto url = URLFor(fifo.string());
  // The opening runs on a second thread so that the test can stop waiting for it. Autorelease
  // pools belong to a thread, so that thread makes its own, and it hands back a plain bool so that
  // no wrapper outlives the pool.
  auto opening = std::async(std::launch::async, [&] {
    AutoreleasePool pool;
    return IsValid(AVAsset::AssetWithURL(url));
  });
  // Thirty seconds is a limit, not a delay: the wait ends as soon as the result is there. On a
  // timeout the blocked open must be released before the test returns, because the destructor of a
  // future from std::async waits for its task.
  if (opening.wait_for(std::chrono::seconds(30)) != std::future_status::ready) {
    ::close(::open(fifo.c_str(), O_RDWR | O_NONBLOCK)); // a writer comes and goes: the open ends
    opening.wait();
    FAIL() << "opening a fifo waited for a writer";
  }
  EXPECT_FALSE(opening.get());
}

TEST_F(MediaAssetTest, WrappersWithoutAnObjectAnswerZeroAndEmpty) {
  AVAsset asset;
  EXPECT_EQ(CMTime{}, asset.Duration());
  EXPECT_TRUE(asset.Tracks().empty());
  EXPECT_EQ(nullptr, asset.CreationDate());
  AVAssetTrack track;
  EXPECT_TRUE(track.AvailableTrackAssociationTypes().empty());
  EXPECT_EQ(nullptr, track.Asset());
  AVMetadataItem item;
  EXPECT_EQ("", item.StringValue());
  EXPECT_EQ(nullptr, item.PictureValue());
}

// An item whose data value is whatever the test puts in `bytes`.
std::string gItemBytes;
// A native method implementation is a plain function that captures nothing, so the bytes come from
// a global. They are read anew at each call, which lets one item serve every case of the test.
id ItemData(id, SEL) {
  return Send<id>(reinterpret_cast<id>(NSClassFromString("NSData")), "dataWithBytes:length:", static_cast<const void*>(gItemBytes.data()),
                  uint64_t(gItemBytes.size()));
}

TEST_F(MediaAssetTest, PictureValueDecodesImagesAndPropertyListsHoldingThem) {
  // The encoding "@@:" stands for a method that returns an object and takes only the receiver and
  // the selector. The cast goes through a plain void function type, the usual way to convert
  // between unlike function pointers without a compiler warning.
  RecordingDouble itemClass("LorewrightTestMetadataItem",
                            {{"dataValue", "@@:", reinterpret_cast<IMP>(reinterpret_cast<void (*)()>(&ItemData))}});
  auto item = fw::New<AVMetadataItem>(itemClass.NewInstance(), true);
  const std::string png = RedPng();
  auto plist = [](const std::string& root) {
    return "<?xml version=\"1.0\"?><plist version=\"1.0\">" + root + "</plist>";
  };
  // Data counts as a picture if it is an image itself, or a property list whose root dictionary
  // holds image data under "data". The other cases each miss one of these conditions and must give
  // null, not raise.
  const struct {
    const char* what;
    std::string bytes;
    bool decodes;
  } cases[] = {
      {"image bytes", png, true},
      {"no bytes", "", false},
      {"neither image nor list", "garbage", false},
      {"a list holding the image", plist("<dict><key>data</key><data>" + fw::EncodeBase64(png, 0) + "</data></dict>"),
       true},
      {"a list whose root is an array", plist("<array><string>data</string></array>"), false},
      {"a list without the key", plist("<dict><key>other</key><string>x</string></dict>"), false},
      {"an empty entry", plist("<dict><key>data</key><string></string></dict>"), false},
  };
  for (const auto& c : cases) {
    gItemBytes = c.bytes;
    EXPECT_EQ(c.decodes, item->PictureValue() != nullptr) << c.what;
  }
}

} // namespace
} // namespace Cocoa
