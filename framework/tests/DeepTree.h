#pragma once
// A chain of folders whose path is longer than PATH_MAX, with one file at
// the bottom. The system takes no such path at once, so the chain is made
// and removed a folder at a time, each relative to the one above it.
#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace fw::testing_support {

class DeepTree {
public:
  DeepTree(const std::string& base, const std::string& fileName, const std::string& text) : mPath(base) {
    int folder = ::open(base.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    const std::string name(200, 'd');
    while (mPath.size() <= PATH_MAX) {
      EXPECT_EQ(::mkdirat(folder, name.c_str(), 0755), 0);
      const int next = ::openat(folder, name.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
      mFolders.push_back(folder);
      folder = next;
      mPath += "/" + name;
    }
    const int file = ::openat(folder, fileName.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    EXPECT_EQ(::write(file, text.data(), text.size()), ssize_t(text.size()));
    ::close(file);
    mFolders.push_back(folder);
    mFileName = fileName;
    mPath += "/" + fileName;
  }
  ~DeepTree() {
    ::unlinkat(mFolders.back(), mFileName.c_str(), 0);
    const std::string name(200, 'd');
    for (size_t i = mFolders.size(); i-- > 0;) {
      if (i + 1 < mFolders.size()) ::unlinkat(mFolders[i], name.c_str(), AT_REMOVEDIR);
      ::close(mFolders[i]);
    }
  }
  DeepTree(const DeepTree&) = delete;
  DeepTree& operator=(const DeepTree&) = delete;

  // The file's path, longer than PATH_MAX.
  const std::string& FilePath() const { return mPath; }

private:
  std::string mPath;
  std::string mFileName;
  std::vector<int> mFolders; // base first, the bottom folder last
};

} // namespace fw::testing_support
