/*
 * Checks the tables of video, sound, image and archive file types against the lists, accessors and
 * registry entries made from them. Each set has an Initialize function that fills its list and
 * gives its accessors something to return; before that the lists are empty and the accessors give
 * null. A snapshot taken while the program loads records that earlier state, and the other tests
 * call DeclareOnce first, so they can run in any order. Counts and sample rows are written out by
 * hand, so that a slip in a table cannot agree with itself.
 */
#include "shell/FileTypeArchives.h"
#include "shell/FileTypeImages.h"
#include "shell/FileTypeSounds.h"
#include "shell/FileTypeVideos.h"

#include <gtest/gtest.h>

#include "framework/Text.h"

#include <algorithm>
#include <utility>

namespace {

using Accessor = fw::Ref<fw::FileType> (*)();

// Each table macro applies the macro it is given to every one of its rows. These four keep the
// row's name, drop the other columns through the variadic parameter, and end in a comma, so that a
// whole table expands into an initializer list of accessor addresses.
#define VIDEO_ACCESSOR(Name, ...) &FileTypeVideos::Name,
#define SOUND_ACCESSOR(Name, ...) &FileTypeSounds::Name,
#define IMAGE_ACCESSOR(Name, ...) &FileTypeImages::Name,
#define ARCHIVE_ACCESSOR(Name, ...) &FileTypeArchives::Name,

// One set with what is expected of it.
struct Set {
  const char* name;
  // A pointer, because the list is still empty when this table is built and fills later.
  std::vector<fw::Ref<fw::FileType>>* all;
  // Expanded from the same table that the set is made from, so it follows the table's row order.
  std::vector<Accessor> accessors;
  void (*initialize)();
  // Adding or removing a row in a table means changing these numbers too; withUTI counts the types
  // whose UTI is not empty.
  size_t count, withUTI;
  const char *first, *last;
};

// Must stay above kHeldAtLoad, which walks it during start-up: objects in one source file are
// initialized in the order of their definition.
const Set kSets[] = {
    {"videos", &FileTypeVideos::pAllFileTypes, {LOREWRIGHT_VIDEO_FILE_TYPES(VIDEO_ACCESSOR)},
     &FileTypeVideos::Initialize, 28, 3, "video/x-matroska", "video/dvd"},
    {"sounds", &FileTypeSounds::pAllFileTypes, {LOREWRIGHT_SOUND_FILE_TYPES(SOUND_ACCESSOR)},
     &FileTypeSounds::Initialize, 40, 5, "audio/mp3", "audio/basic"},
    {"images", &FileTypeImages::pAllFileTypes, {LOREWRIGHT_IMAGE_FILE_TYPES(IMAGE_ACCESSOR)},
     &FileTypeImages::Initialize, 5, 5, "image/jpeg", "image/tbn"},
    {"archives", &FileTypeArchives::pAllFileTypes, {LOREWRIGHT_ARCHIVE_FILE_TYPES(ARCHIVE_ACCESSOR)},
     &FileTypeArchives::Initialize, 7, 0, "application/zip", "application/7z"},
};

// Start-up declares each set once, in this order.
void DeclareOnce() {
  // A static local runs its initializer once per process, so any number of tests can call this
  // without registering the types again.
  static bool declared = [] {
    for (const Set& set : kSets) set.initialize();
    return true;
  }();
  (void)declared;
}

// What each set held when the program was loaded, before any test could
// declare it: its list's size and how many accessors answered a type.
std::vector<std::pair<size_t, size_t>> HeldAtLoad() {
  std::vector<std::pair<size_t, size_t>> held;
  for (const Set& set : kSets)
    held.emplace_back(set.all->size(), std::count_if(set.accessors.begin(), set.accessors.end(),
                                                     [](Accessor accessor) { return accessor() != nullptr; }));
  return held;
}
// Filled before the tests run, so it still shows the undeclared state when they do. Moving the
// call into a test would make the result depend on which test came first.
const auto kHeldAtLoad = HeldAtLoad();

// Reads the snapshot and not the live sets, which another test may have declared by now.
TEST(FileTypeSets, AccessorsAreNilAndListsEmptyBeforeInitialize) {
  for (size_t i = 0; i < std::size(kSets); ++i)
    EXPECT_EQ(kHeldAtLoad[i], (std::pair<size_t, size_t>{0, 0})) << kSets[i].name;
}

TEST(FileTypeSets, EachSetListsItsTypesInTableOrderAsTheAccessorsHoldThem) {
  DeclareOnce();
  for (const Set& set : kSets) {
    // These two stop the test on a mismatch, because front, back and the indexing below need lists
    // of the expected length.
    ASSERT_EQ(set.all->size(), set.count) << set.name;
    ASSERT_EQ(set.accessors.size(), set.count) << set.name;
    EXPECT_EQ(set.all->front()->Name(), set.first);
    EXPECT_EQ(set.all->back()->Name(), set.last);
    // Position i in the list must hold what accessor i returns, which ties both to the order of
    // the table.
    for (size_t i = 0; i < set.count; ++i) EXPECT_EQ((*set.all)[i], set.accessors[i]()) << set.name << " " << i;
    const auto withUTI = std::count_if(set.all->begin(), set.all->end(), [](auto& t) { return !t->UTI().empty(); });
    EXPECT_EQ(static_cast<size_t>(withUTI), set.withUTI) << set.name;
    // Holds for all rows of all four sets; a type with a MIME type of its own, or one that is not
    // imported, would need this loop changed.
    for (const auto& type : *set.all) {
      EXPECT_EQ(type->MIMEType(), "") << type->Name();
      EXPECT_EQ(type->ConformsTo(), "") << type->Name();
      EXPECT_TRUE(type->IsImported()) << type->Name();
    }
  }
}

TEST(FileTypeSets, EveryTypeIsRegisteredOnceWithItsFinalFields) {
  DeclareOnce();
  const auto registered = fw::RegisteredFileTypes();
  for (const Set& set : kSets)
    for (const auto& type : *set.all) {
      // Entries are matched by the type's address, since several types share their codes and
      // extensions.
      auto entries = std::count_if(registered.begin(), registered.end(), [&](auto& e) { return e.Type == type.get(); });
      EXPECT_EQ(entries, 1) << type->Name();
      auto entry = std::find_if(registered.begin(), registered.end(), [&](auto& e) { return e.Type == type.get(); });
      // The count above has already reported a missing entry without stopping the test; the end
      // iterator must not be dereferenced.
      if (entry == registered.end()) continue;
      // The entry has fields of its own. If a type were registered before its codes were set, they
      // would differ from the type's here.
      EXPECT_EQ(entry->Name, type->Name());
      EXPECT_EQ(entry->MacType, type->MacType());
      EXPECT_EQ(entry->UTI, type->UTI());
    }
}

TEST(FileTypeSets, RowsKeepTheirCodesExactly) {
  DeclareOnce();
  // Expected values for one accessor; the extensions are joined by semicolons, so their order
  // counts as well.
  struct Row {
    Accessor type;
    const char *name, *extensions, *macType, *macCreator, *uti;
  };
  // Chosen for their irregular spellings. Some codes carry a trailing blank, as "Mp3 " does, while
  // "FLV", "RAR" and "7z" stay short. Extensions keep their case and repeats: video/avi lists .avi
  // twice, and zip has both .zip and .ZIP. Tidying any of these in the table fails here.
  const Row rows[] = {
      {&FileTypeSounds::Mp3, "audio/mp3", ".mp3;.swa", "Mp3 ", "TVOD", "public.mp3"},
      {&FileTypeSounds::AudioWav, "audio/wav", ".wav;.bwf", ".WAV", "TVOD", ""},
      {&FileTypeSounds::AudioXPnRealaudio, "audio/x-pn-realaudio", ".ra;.ram;.rm", "PNRM", "PNst", ""},
      {&FileTypeSounds::AudioAMR, "audio/AMR", ".AMR", "amr ", "TVOD", ""},
      {&FileTypeSounds::AudioM4p, "audio/m4p", ".m4p", "M4P ", "hook", "com.apple.protected-mpeg-4-audio"},
      {&FileTypeVideos::VideoAvi, "video/avi", ".avi;.vfw;.avi", "VfW ", "TVOD", ""},
      {&FileTypeVideos::VideoXMsvideo, "video/x-msvideo", ".vfw;.avi", "VfW ", "TVOD", ""},
      {&FileTypeVideos::VideoFlv, "video/flash", ".flv;.swf", "FLV", "TVOD", ""},
      {&FileTypeVideos::VideoRealplayer, "video/realplayer", ".ram;.rm;.rmvb;.ts;.strm", "????", "????", ""},
      {&FileTypeVideos::VideoXM4v, "video/x-m4v", ".m4v", "M4V ", "hook", ""},
      {&FileTypeVideos::VideoXDv, "video/x-dv", ".dv;.dif", "dvc!", "TVOD", ""},
      {&FileTypeVideos::VideoQuicktime, "video/quicktime", ".moov;.mov;.qt;.mqv;.movie", "MooV", "TVOD",
       "com.apple.quicktime-movie"},
      {&FileTypeImages::ImageTiff, "image/tiff", ".jfx;.tif;.tiff", "TIFF", "????", "public.tiff"},
      {&FileTypeImages::ImageTbn, "image/tbn", ".tbn", "JPEG", "prvw", "public.tbn"},
      {&FileTypeArchives::ApplicationZip, "application/zip", ".zip;.ZIP;.cbz", "ZIP ", "SITx", ""},
      {&FileTypeArchives::ApplicationRar, "application/rar", ".rar;.RAR;.cbr", "RAR", "SITx", ""},
      {&FileTypeArchives::Application7z, "application/7z", ".7z", "7z", "SITx", ""},
      {&FileTypeArchives::VirtualDiskimage, "virtual/diskimage", ".iso;.img", "????", "????", ""},
  };
  for (const Row& row : rows) {
    const auto type = row.type();
    // Stops at a null type, which the lines below would dereference.
    ASSERT_NE(type, nullptr) << row.name;
    EXPECT_EQ(type->Name(), row.name);
    EXPECT_EQ(fw::Join(type->Extensions(), ";"), row.extensions) << row.name;
    EXPECT_EQ(type->MacType(), row.macType) << row.name;
    EXPECT_EQ(type->MacCreator(), row.macCreator) << row.name;
    EXPECT_EQ(type->UTI(), row.uti) << row.name;
  }
}

TEST(FileTypeSets, TypesSharingTheirCodesStayDistinct) {
  DeclareOnce();
  // The first entry is the one that the others are compared with, so the loop starts at 1.
  const Accessor sharing[] = {&FileTypeSounds::Mp3, &FileTypeSounds::AudioMpeg3, &FileTypeSounds::AudioXMp3,
                              &FileTypeSounds::AudioXMpeg3};
  for (size_t i = 1; i < std::size(sharing); ++i) {
    EXPECT_NE(sharing[i](), sharing[0]());
    EXPECT_NE(sharing[i]()->Name(), sharing[0]()->Name());
    EXPECT_EQ(sharing[i]()->Extensions(), sharing[0]()->Extensions());
  }
  // ImageTbn carries the code "JPEG", yet it must not be the same type as Jpeg.
  EXPECT_NE(FileTypeImages::Jpeg(), FileTypeImages::ImageTbn());
  EXPECT_EQ(FileTypeVideos::VideoXMsAsf()->Extensions(), FileTypeVideos::VideoXMsWvx()->Extensions());
  EXPECT_NE(FileTypeVideos::VideoXMsAsf()->Name(), FileTypeVideos::VideoXMsWvx()->Name());
}

} // namespace
