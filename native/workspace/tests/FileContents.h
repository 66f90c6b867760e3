#pragma once
// The whole text of a file, for the tests that check what an operation left.
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace native::workspace::testing {

inline std::string Contents(const std::filesystem::path& path) {
  std::ifstream file(path);
  std::stringstream text;
  text << file.rdbuf();
  return text.str();
}

} // namespace native::workspace::testing
