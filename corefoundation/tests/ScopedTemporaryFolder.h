#pragma once
// A fresh folder under the system's temporary folder, removed with its
// contents when the test ends.
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "framework/FolderItem.h"
#include "framework/Ref.h"

namespace CoreFoundation::testing {

class ScopedTemporaryFolder {
public:
  ScopedTemporaryFolder() {
    std::string pattern = (std::filesystem::temp_directory_path() / "lorewright-cf-XXXXXX").string();
    mPath = mkdtemp(pattern.data());
  }
  ~ScopedTemporaryFolder() {
    std::error_code ignored;
    std::filesystem::remove_all(mPath, ignored);
  }
  ScopedTemporaryFolder(const ScopedTemporaryFolder&) = delete;
  ScopedTemporaryFolder& operator=(const ScopedTemporaryFolder&) = delete;

  std::string Path(const std::string& name = "") const { return name.empty() ? mPath : mPath + "/" + name; }
  fw::Ref<fw::FolderItem> Item(const std::string& name = "") const { return fw::FolderItem::FromNativePath(Path(name)); }
  // Writes a file of the bytes and answers its path.
  std::string WriteFile(const std::string& name, const std::string& bytes) const {
    std::ofstream(Path(name), std::ios::binary) << bytes;
    return Path(name);
  }

private:
  std::string mPath;
};

} // namespace CoreFoundation::testing
