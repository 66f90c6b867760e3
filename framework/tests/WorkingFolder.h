#pragma once
// Changes the working folder for the life of the object.
#include <filesystem>

namespace fw::testing_support {

class WorkingFolder {
public:
  explicit WorkingFolder(const std::filesystem::path& path) : mPrevious(std::filesystem::current_path()) {
    std::filesystem::current_path(path);
  }
  ~WorkingFolder() { std::filesystem::current_path(mPrevious); }
  WorkingFolder(const WorkingFolder&) = delete;
  WorkingFolder& operator=(const WorkingFolder&) = delete;

private:
  std::filesystem::path mPrevious;
};

} // namespace fw::testing_support
