#pragma once
// Helpers shared by the collection tests: native strings from text, a
// temporary folder removed after the test, and the message of a refused nil.
#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>

#include "bridge/testing/PooledTest.h"
#include "foundation/NSString.h"
#include "framework/Exceptions.h"
#include "framework/FolderItem.h"

namespace Cocoa {

inline fw::Ref<NSString> Text(std::string_view text) { return fw::New<NSString>(text); }

// The message of the nil-object exception the action raises.
template <class F> std::string NilMessage(F action) {
  try {
    action();
  } catch (const fw::NilObjectException& e) {
    return e.Message();
  }
  return "(nothing raised)";
}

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
