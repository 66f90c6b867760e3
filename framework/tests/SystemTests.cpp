#include "framework/System.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>
#include <vector>

#include "framework/Exceptions.h"

namespace fw {
namespace {

// Installs a replacement for the test and puts the previous one back.
template <class Setter, class Function> struct Installed {
  Installed(Setter setter, Function function)
      : set(setter), previous(setter(std::move(function))) {}
  ~Installed() { set(std::move(previous)); }
  Setter set;
  Function previous;
};

TEST(System, ShowURLHandsTheWholeURLToTheOpener) {
  std::vector<std::string> opened;
  Installed guard(&System::SetURLOpener,
                  System::URLOpener([&](const std::string &url) { opened.push_back(url); }));
  System::ShowURL("mailto:a@b.example?subject=%5BBug%20Report%5D; rm -rf ~");
  EXPECT_EQ(opened,
            std::vector<std::string>{"mailto:a@b.example?subject=%5BBug%20Report%5D; rm -rf ~"});
}

// Points PATH at a folder of our own for the test.
struct ScopedPath {
  explicit ScopedPath(const std::filesystem::path &folder) : saved(std::getenv("PATH")) {
    setenv("PATH", folder.c_str(), 1);
  }
  ~ScopedPath() { setenv("PATH", saved.c_str(), 1); }
  std::string saved;
};

TEST(System, DefaultOpenerRunsXdgOpenWithTheURLAsOneArgument) {
  auto folder = std::filesystem::temp_directory_path() / ("fwa-opener-" + std::to_string(getpid()));
  std::filesystem::create_directories(folder);
  auto record = folder / "argv";
  {
    std::ofstream script(folder / "xdg-open");
    script << "#!/bin/sh\nprintf '%s|' \"$#\" \"$@\" > " << record << ".tmp && /bin/mv " << record
           << ".tmp " << record << "\n";
  }
  std::filesystem::permissions(folder / "xdg-open", std::filesystem::perms::owner_all);
  {
    ScopedPath path(folder);
    System::ShowURL("https://example.org/a b?x=1&y=$(touch pwned);`id`");
  }
  // The opener runs on its own; wait for what it wrote.
  for (int i = 0; i < 500 && !std::filesystem::exists(record); ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  std::stringstream text;
  text << std::ifstream(record).rdbuf();
  EXPECT_EQ(text.str(), "1|https://example.org/a b?x=1&y=$(touch pwned);`id`|");
  EXPECT_FALSE(std::filesystem::exists(folder / "pwned"));
  std::filesystem::remove_all(folder);
}

TEST(System, DefaultOpenerReportsAMissingXdgOpen) {
  auto folder = std::filesystem::temp_directory_path() / ("fwa-empty-" + std::to_string(getpid()));
  std::filesystem::create_directories(folder);
  {
    ScopedPath path(folder);
    EXPECT_THROW(System::ShowURL("https://example.org"), IOException);
  }
  std::filesystem::remove_all(folder);
}

TEST(System, LogLinesGoToTheInstalledSink) {
  std::vector<std::string> lines;
  {
    Installed guard(&System::SetLogSink,
                    System::LogSink([&](const std::string &line) { lines.push_back(line); }));
    System::Log("<debug>   [x] hello");
  }
  System::Log("to syslog, not captured");
  EXPECT_EQ(lines, std::vector<std::string>{"<debug>   [x] hello"});
}

TEST(System, ModifierKeysReadUpUntilAProviderIsInstalled) {
  EXPECT_FALSE(System::IsKeyDown(System::ModifierKey::Shift));
  Installed guard(&System::SetModifierKeyProvider,
                  System::ModifierKeyProvider(
                      [](System::ModifierKey key) { return key == System::ModifierKey::Option; }));
  EXPECT_TRUE(System::IsKeyDown(System::ModifierKey::Option));
  EXPECT_FALSE(System::IsKeyDown(System::ModifierKey::Shift));
}

TEST(System, VersionFieldsAreWhatTheApplicationSet) {
  System::SetVersion({0, 9, 0, System::Stage::Final, 0, "v0.9"});
  EXPECT_EQ(System::Version().Minor, 9);
  EXPECT_EQ(int(System::Version().StageCode), 3);
  EXPECT_EQ(System::Version().ShortVersion, "v0.9");
}

} // namespace
} // namespace fw
