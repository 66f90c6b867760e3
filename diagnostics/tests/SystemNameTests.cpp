/*
 * Checks how the system's name is read: the pretty name out of os-release text, the distribution
 * out of a list of files, and the kernel from the running system. The first test works on literal
 * texts, the second on files it writes to a temporary folder, the third on /proc, so it needs a
 * Linux host.
 */
#include "diagnostics/SystemName.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <unistd.h>

namespace {

TEST(SystemName, ThePrettyNameOfAnOsReleaseText) {
  struct Case {
    const char *text, *name;
  };
  // Quotes of either kind are dropped, backslash escapes resolved and outer blanks ignored, and
  // the later of two assignments wins. A commented-out line or a longer key that merely ends in
  // PRETTY_NAME yields an empty name.
  const Case cases[] = {
      {"NAME=\"Debian GNU/Linux\"\nPRETTY_NAME=\"Debian GNU/Linux 12 (bookworm)\"\nVERSION_ID=\"12\"\n",
       "Debian GNU/Linux 12 (bookworm)"},
      {"PRETTY_NAME='Fedora Linux 40 (Workstation Edition)'", "Fedora Linux 40 (Workstation Edition)"},
      {"PRETTY_NAME=Gentoo", "Gentoo"},
      {"PRETTY_NAME=\"A \\\"quoted\\\" \\\\ name\"", "A \"quoted\" \\ name"},
      {"  PRETTY_NAME=\"Indented\"  \r\n", "Indented"},
      {"PRETTY_NAME=\"First\"\nPRETTY_NAME=\"Second\"", "Second"},
      {"# PRETTY_NAME=\"Commented out\"\nNAME=Other", ""},
      {"MY_PRETTY_NAME=\"Not this one\"", ""},
      {"", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(Helpers::PrettyName(c.text), c.name) << c.text;
}

TEST(SystemName, TheDistributionComesFromTheFirstFileThatNamesIt) {
  // The process id keeps test runs going on at the same time out of each other's files.
  const auto folder =
      std::filesystem::temp_directory_path() / ("systemname-" + std::to_string(::getpid()));
  std::filesystem::create_directories(folder);
  const auto write = [&](const char* name, const char* text) {
    std::ofstream(folder / name) << text;
    return (folder / name).string();
  };
  const std::string named = write("named", "PRETTY_NAME=\"Debian GNU/Linux 12 (bookworm)\"\n");
  const std::string unnamed = write("unnamed", "NAME=Debian\n");
  const std::string missing = (folder / "missing").string();
  struct Case {
    std::vector<std::string> files;
    const char* name;
  };
  // Entries that are missing or give no name are passed over; "Linux" is the answer once the list
  // is used up, even an empty one.
  const Case cases[] = {
      {{named, unnamed}, "Debian GNU/Linux 12 (bookworm)"},
      {{missing, named}, "Debian GNU/Linux 12 (bookworm)"},
      {{unnamed, named}, "Debian GNU/Linux 12 (bookworm)"},
      {{missing, unnamed}, "Linux"},
      {{folder.string()}, "Linux"}, // a folder, not a file
      {{}, "Linux"},
  };
  for (const Case& c : cases) EXPECT_EQ(Helpers::DistributionName(c.files), c.name) << c.files.size();
  std::filesystem::remove_all(folder);
}

// The kernel as the system names it, its release as /proc tells it.
TEST(SystemName, TheKernelIsNamedWithItsReleaseAndMachine) {
  std::string release;
  // getline drops the line's newline, so the release can be matched in the middle of the kernel
  // name.
  std::getline(std::ifstream("/proc/sys/kernel/osrelease"), release);
  ASSERT_FALSE(release.empty());
  const std::string kernel = Helpers::KernelName();
  EXPECT_TRUE(kernel.starts_with("Linux " + release + " (")) << kernel;
  EXPECT_TRUE(kernel.ends_with(")")) << kernel;
}

} // namespace
