/*
 * Exercises the System services that reach outside the program or depend on installed hooks:
 * opening URLs, logging, modifier keys and the version record. Hooks are swapped through
 * Installed, which restores the earlier one when its scope ends. The default opener is tested with
 * a real child process, by pointing PATH at a folder that holds a scripted xdg-open or nothing at
 * all. Failures found after the child has started arrive as posted calls, so those tests must run
 * the posted calls themselves.
 */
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
#include "framework/tests/RunPostedCalls.h"

namespace fw {
namespace {

// Installs a replacement for the test and puts the previous one back.
template <class Setter, class Function> struct Installed {
  // The setter returns the function it displaces, so a single call both installs the new one and
  // yields the one to restore.
  Installed(Setter setter, Function function)
      : set(setter), previous(setter(std::move(function))) {}
  ~Installed() { set(std::move(previous)); }
  // Must stay declared before previous: members are initialized in declaration order, and the
  // destructor needs both.
  Setter set;
  Function previous;
};

TEST(System, ShowURLHandsTheWholeURLToTheOpener) {
  std::vector<std::string> opened;
  Installed guard(&System::SetURLOpener,
                  System::URLOpener([&](const std::string &url, const System::OpenFailed &) {
                    opened.push_back(url);
                  }));
  // The spaces, semicolon and tilde would mean something to a shell; the opener must get them
  // unchanged.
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

// A folder of our own with an xdg-open script in it, made for one test.
struct FakeOpener {
  // The process id and test name in the folder name keep test programs running side by side apart.
  explicit FakeOpener(const std::string &script)
      : folder(std::filesystem::temp_directory_path() /
               ("fwa-opener-" + std::to_string(getpid()) + "-" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name())) {
    std::filesystem::create_directories(folder);
    // An empty script leaves the folder without an xdg-open, which is how a missing program is
    // staged.
    if (script.empty()) return;
    // The temporary stream closes at the end of this statement, so the script is complete and no
    // longer open for writing when it is run.
    std::ofstream(folder / "xdg-open") << "#!/bin/sh\n" << script << "\n";
    std::filesystem::permissions(folder / "xdg-open", std::filesystem::perms::owner_all);
  }
  ~FakeOpener() { std::filesystem::remove_all(folder); }
  std::filesystem::path folder;
};

TEST(System, DefaultOpenerRunsXdgOpenWithTheURLAsOneArgumentAndItsOutputGoesNowhere) {
  // Records the argument count and then each argument, all followed by a bar. Writing to argv.tmp
  // and renaming it means argv appears only once it is whole, so the wait below can't read half a
  // record. mv needs its full path because PATH holds nothing but this folder.
  FakeOpener opener("echo noise; echo more noise >&2; "
                    "printf '%s|' \"$#\" \"$@\" > \"${0%/*}/argv.tmp\" && "
                    "/bin/mv \"${0%/*}/argv.tmp\" \"${0%/*}/argv\"");
  const auto record = opener.folder / "argv";
  ::testing::internal::CaptureStdout();
  ::testing::internal::CaptureStderr();
  {
    // PATH needs to point here only while ShowURL starts the program; the script itself finds its
    // folder through $0.
    ScopedPath path(opener.folder);
    System::ShowURL("https://example.org/a b?x=1&y=$(touch pwned);`id`");
  }
  // The opener runs on its own; wait for what it wrote.
  for (int i = 0; i < 500 && !std::filesystem::exists(record); ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  // Checked after the wait, when the script's two echo lines have already run, so leaked output
  // would have been captured.
  EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");
  EXPECT_EQ(::testing::internal::GetCapturedStdout(), "");
  std::stringstream text;
  text << std::ifstream(record).rdbuf();
  // The leading 1 shows that the space in the URL did not split it into two arguments.
  EXPECT_EQ(text.str(), "1|https://example.org/a b?x=1&y=$(touch pwned);`id`|");
  EXPECT_FALSE(std::filesystem::exists(opener.folder / "pwned"));
}

TEST(System, AMissingXdgOpenRaisesOrGoesToTheFailureAtOnce) {
  FakeOpener empty("");
  ScopedPath path(empty.folder);
  // Without a failure callback, a program that can't be started raises from the call itself.
  EXPECT_THROW(System::ShowURL("https://example.org"), IOException);
  std::vector<std::string> reasons;
  // With a callback the same failure is passed to it before ShowURL returns: no posted calls are
  // run before the check.
  System::ShowURL("https://example.org",
                  [&](const std::string &reason) { reasons.push_back(reason); });
  EXPECT_EQ(reasons,
            std::vector<std::string>{"Could not start xdg-open: No such file or directory"});
}

TEST(System, AnOpenerThatFailsLaterIsReportedOnTheMainThread) {
  struct Case {
    std::string script, reason;
  };
  // Exit status 3 has a reason of its own, another nonzero status gets the general one, and death
  // by a signal names the signal.
  const Case cases[] = {
      {"echo \"xdg-open: no method available\" >&2; exit 3",
       "no browser or mail program was found"},
      {"exit 4", "the program that should open it failed"},
      {"kill -9 $$", "xdg-open was ended by signal 9"},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.script);
    // Each round uses the same folder name; the destructor removes it before the next round
    // creates it anew.
    FakeOpener opener(c.script);
    std::vector<std::string> reasons;
    {
      ScopedPath path(opener.folder);
      System::ShowURL("mailto:someone@example.org",
                      [&](const std::string &reason) { reasons.push_back(reason); });
    }
    // Even if the script has already ended, its failure waits as a posted call until this thread
    // runs it.
    EXPECT_TRUE(reasons.empty());
    ASSERT_TRUE(RunPostedCallsUntil([&] { return !reasons.empty(); }));
    EXPECT_EQ(reasons, std::vector<std::string>{c.reason});
  }
}

TEST(System, LogLinesGoToTheInstalledSink) {
  // Declared outside the block because the sink holds a reference to it and must not outlive it.
  std::vector<std::string> lines;
  {
    Installed guard(&System::SetLogSink,
                    System::LogSink([&](const std::string &line) { lines.push_back(line); }));
    System::Log("<debug>   [x] hello");
  }
  // The guard has gone, so this line must not show up in lines.
  System::Log("to syslog, not captured");
  EXPECT_EQ(lines, std::vector<std::string>{"<debug>   [x] hello"});
}

TEST(System, ModifierKeysReadUpUntilAProviderIsInstalled) {
  // Has to come before the guard, while no provider is installed.
  EXPECT_FALSE(System::IsKeyDown(System::ModifierKey::Shift));
  Installed guard(&System::SetModifierKeyProvider,
                  System::ModifierKeyProvider(
                      [](System::ModifierKey key) { return key == System::ModifierKey::Option; }));
  EXPECT_TRUE(System::IsKeyDown(System::ModifierKey::Option));
  EXPECT_FALSE(System::IsKeyDown(System::ModifierKey::Shift));
}

TEST(System, VersionFieldsAreWhatTheApplicationSet) {
  System::AppVersion version;
  version.Minor = 9;
  version.StageCode = System::Stage::Final;
  version.ShortVersion = "v0.9";
  System::SetVersion(version);
  EXPECT_EQ(System::Version().Minor, 9);
  // Compares the stage as a number, which pins Final to 3.
  EXPECT_EQ(int(System::Version().StageCode), 3);
  EXPECT_EQ(System::Version().ShortVersion, "v0.9");
}

} // namespace
} // namespace fw
