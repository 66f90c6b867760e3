/*
 * Checks the process functions against live processes and hand-made ELF headers. Reading is tried
 * on the test's own process, and signalling and spawning on short-lived children that the tests
 * wait for themselves. A record pairs a pid with a start time, and the signal test relies on that
 * pair to tell a process from a later one with the same pid.
 */
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <string>

#include "native/workspace/ProcessSpawn.h"
#include "native/workspace/Processes.h"

namespace native::workspace {
namespace {

TEST(ProcessesTest, ThisProcessIsReadAndAnUnknownPidIsNot) {
  const auto self = ReadProcess(getpid());
  ASSERT_TRUE(self);
  EXPECT_EQ(getpid(), self->pid);
  EXPECT_NE("", self->executable);
  EXPECT_GT(self->startTime, 0u);
  // Neither 0 nor -1 names a single process, and 0x3FFFFFFF is far above the highest pid Linux
  // hands out.
  EXPECT_FALSE(ReadProcess(0));
  EXPECT_FALSE(ReadProcess(-1));
  EXPECT_FALSE(ReadProcess(0x3FFFFFFF));
}

// Headers of both widths and byte orders; what is no ELF file is machine 0.
TEST(ProcessesTest, TheMachineAndArchitectureComeFromTheELFHeader) {
  // Builds 64 bytes: 16 of identification, 2 of file type, the machine at offset 18 in the file's
  // byte order, then 44 zeros. Machine 258 is high 1 and low 2 (1 * 256 + 2), stored little-endian
  // as 02 01.
  const auto header = [](unsigned char width, unsigned char order, unsigned char high, unsigned char low) {
    std::string bytes = {'\x7f', 'E', 'L', 'F', char(width), char(order), 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 2, 0};
    bytes += order == 2 ? std::string{char(high), char(low)} : std::string{char(low), char(high)};
    return bytes + std::string(44, '\0');
  };
  // An architecture of 0 goes with a machine that is read but has no number in the kit. The header
  // cut to 19 bytes ends between the two machine bytes, so not even half a value may be reported.
  struct Case {
    const char* name;
    std::string contents;
    uint16_t machine;
    int32_t architecture; // the kit's number
  } const cases[] = {
      {"x86-64", header(2, 1, 0, 62), 62, 0x01000007},
      {"i386", header(1, 1, 0, 3), 3, 0x00000007},
      {"aarch64", header(2, 1, 0, 183), 183, 0x0100000c},
      {"ppc, big-endian", header(1, 2, 0, 20), 20, 0x00000012},
      {"ppc64, big-endian", header(2, 2, 0, 21), 21, 0x01000012},
      {"a machine the kit has no number for", header(2, 1, 0, 243), 243, 0},
      {"a machine above 255", header(2, 1, 1, 2), 258, 0},
      {"no ELF magic", "#!/bin/sh\necho spells\n", 0, 0},
      {"cut short", header(2, 1, 0, 62).substr(0, 19), 0, 0},
      {"empty", "", 0, 0},
  };
  const std::string path = ::testing::TempDir() + "lorewright-elf-header";
  for (const Case& c : cases) {
    // The stream is a temporary: it is flushed and closed at the end of this statement, before the
    // file is read, and opening it drops the previous case's bytes.
    std::ofstream(path, std::ios::binary) << c.contents;
    EXPECT_EQ(c.machine, ExecutableMachine(path)) << c.name;
    EXPECT_EQ(c.architecture, ExecutableArchitecture(path)) << c.name;
  }
  std::remove(path.c_str());
  EXPECT_EQ(0, ExecutableMachine(path)); // missing
  EXPECT_EQ(ExecutableMachine("/proc/self/exe"), ExecutableMachine(ReadProcess(getpid())->executable));
#if defined(__x86_64__)
  EXPECT_EQ(62, ExecutableMachine("/proc/self/exe"));
#elif defined(__aarch64__)
  EXPECT_EQ(183, ExecutableMachine("/proc/self/exe"));
#endif
}

TEST(ProcessesTest, ASignalReachesOnlyTheProcessThatWasRead) {
  const pid_t child = SpawnProcess({"sleep", "30"});
  ASSERT_GT(child, 0);
  auto record = ReadProcess(child);
  ASSERT_TRUE(record);
  // This holds only if the child already runs sleep, no longer a copy of this process, when
  // SpawnProcess returns.
  EXPECT_EQ("sleep", record->name);

  ProcessRecord reused = *record;
  reused.startTime += 1; // as if the pid now named a later process
  EXPECT_FALSE(SignalProcess(reused, SIGTERM));
  EXPECT_TRUE(SignalProcess(*record, SIGTERM));
  int status = 0;
  // Waiting also reaps the child. Until then its pid stays taken by the ended process, and the
  // last check below would not be about a process that is gone.
  ASSERT_EQ(child, waitpid(child, &status, 0));
  EXPECT_TRUE(WIFSIGNALED(status));
  EXPECT_EQ(SIGTERM, WTERMSIG(status));
  EXPECT_FALSE(SignalProcess(*record, SIGKILL)); // gone
}

TEST(ProcessesTest, SpawnPassesArgumentsAsTheyAreAndAddsTheEnvironment) {
  // The second "sh" fills $0, so the odd text arrives as $1. The script exits with 0 only if that
  // text was not expanded on the way and the added variable is set.
  const pid_t child =
      SpawnProcess({"sh", "-c", "test \"$1\" = '$(x); y' && test \"$LW_SPAWN_TEST\" = yes", "sh", "$(x); y"},
                   {"LW_SPAWN_TEST=yes"});
  ASSERT_GT(child, 0);
  int status = 0;
  ASSERT_EQ(child, waitpid(child, &status, 0));
  EXPECT_TRUE(WIFEXITED(status));
  EXPECT_EQ(0, WEXITSTATUS(status));
  // A program that cannot be found is reported by the call itself, not by a child's exit status.
  EXPECT_EQ(-1, SpawnProcess({"lorewright-no-such-program"}));
  EXPECT_EQ(-1, SpawnProcess({}));
}

} // namespace
} // namespace native::workspace
