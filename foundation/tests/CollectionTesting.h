#pragma once
// Helpers shared by the collection tests: native strings from text and a
// temporary folder removed after the test.
#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>

#include "bridge/testing/PooledTest.h"
#include "foundation/NSString.h"
#include "framework/FolderItem.h"

namespace Cocoa {

inline fw::Ref<NSString> Text(std::string_view text) { return fw::New<NSString>(text); }

class CollectionTest : public PooledTest {
protected:
  void TearDown() override {
    if (!mFolder.empty()) std::filesystem::remove_all(mFolder);
    PooledTest::TearDown();
  }
  // A file of that name in a fresh folder of this test.
  fw::Ref<fw::FolderItem> TemporaryFile(std::string_view name) {
    if (mFolder.empty()) {
      std::string pattern = (std::filesystem::temp_directory_path() / "lorewright-fc.XXXXXX").string();
      mFolder = mkdtemp(pattern.data());
    }
    return fw::FolderItem::FromNativePath((mFolder / name).string());
  }

private:
  std::filesystem::path mFolder;
};

} // namespace Cocoa
