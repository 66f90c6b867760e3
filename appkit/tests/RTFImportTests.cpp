// GNUstep's RTF converter under its guard, without a display: the inputs that
// crashed it answer Nil on every way RTF reaches it (data, files, RTFD), and
// the fuzzer's seeds, ordinary documents, are still read. Built with the
// sanitizers too, this replays the fuzzer's corpus through the real importer.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <unistd.h>

#include "appkit/AppKitWrappers.h"
#include "appkit/NSAttributedString.h"
#include "bridge/services/NSError.h"
#include "bridge/testing/PooledTest.h"
#include "foundation/NSData.h"
#include "foundation/NSDictionary.h"
#include "framework/FolderItem.h"

// GNUstep GUI's start of its back end, which the converter's fonts need; it
// opens no display.
extern "C" unsigned char initialize_gnustep_backend(void);

namespace Cocoa {
namespace {

namespace fs = std::filesystem;

std::vector<fs::path> Inputs(const char* folder) {
  std::vector<fs::path> inputs;
  for (const auto& entry : fs::directory_iterator(folder)) inputs.push_back(entry.path());
  return inputs;
}

std::string Contents(const fs::path& path) {
  std::ostringstream contents;
  contents << std::ifstream(path, std::ios::binary).rdbuf();
  return contents.str();
}

class RTFImportTest : public PooledTest {
protected:
  static void SetUpTestSuite() {
    RegisterAppKitWrappers();
    initialize_gnustep_backend();
  }
  void SetUp() override {
    PooledTest::SetUp();
    mFolder = fs::temp_directory_path() / ("rtf-import-" + std::to_string(::getpid()));
    fs::create_directories(mFolder / "document.rtfd");
  }
  void TearDown() override {
    fs::remove_all(mFolder);
    PooledTest::TearDown();
  }

  // The RTF read as data (both forms), as data of no named type, from an RTF
  // file and from an RTFD folder: Nil from each way, or from none.
  std::vector<bool> Imported(const std::string& rtf) {
    auto data = fw::New<NSData>(rtf);
    fw::Ref<NSDictionary> attributes;
    fw::Ref<NSError> error;
    std::ofstream(mFolder / "document.rtf", std::ios::binary) << rtf;
    std::ofstream(mFolder / "document.rtfd" / "TXT.rtf", std::ios::binary) << rtf;
    const auto file = [&](const char* name) { return fw::FolderItem::FromNativePath((mFolder / name).string()); };
    return {bool(NSAttributedString::CreateFromRTF(data)), bool(NSAttributedString::CreateFromRTF(data, attributes)),
            IsValid(fw::New<NSAttributedString>(data, nullptr, attributes, error)),
            bool(NSAttributedString::CreateFromFile(file("document.rtf"), attributes)),
            bool(NSAttributedString::CreateFromFile(file("document.rtfd"), attributes))};
  }

  fs::path mFolder;
};

TEST_F(RTFImportTest, InputsThatCrashedTheConverterAnswerNil) {
  for (const fs::path& input : Inputs(LOREWRIGHT_RTF_REGRESSIONS)) {
    SCOPED_TRACE(input.filename());
    EXPECT_EQ(Imported(Contents(input)), std::vector<bool>(5, false));
  }
}

TEST_F(RTFImportTest, OrdinaryDocumentsAreRead) {
  for (const fs::path& input : Inputs(LOREWRIGHT_RTF_CORPUS)) {
    SCOPED_TRACE(input.filename());
    EXPECT_EQ(Imported(Contents(input)), std::vector<bool>(5, true));
  }
}

// Shapes of a file that the converter reads without harm give their text.
TEST_F(RTFImportTest, HarmlessShapesOfAFileGiveTheirText) {
  for (const std::string& rtf : {std::string("\n{\\rtf1\\ansi hello}"), std::string("{\\rtf1\\ansi hello"),
                                 std::string("{\\rtf1\\ansi hello}}"), std::string("{\\rtf1\\ansi hello}\x1a")}) {
    SCOPED_TRACE(rtf);
    const fw::Ref<NSAttributedString> text = NSAttributedString::CreateFromRTF(fw::New<NSData>(rtf));
    ASSERT_TRUE(text);
    EXPECT_EQ(text->StringValue(), "hello");
  }
}

} // namespace
} // namespace Cocoa
