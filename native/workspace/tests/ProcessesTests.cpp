#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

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
  EXPECT_FALSE(ReadProcess(0));
  EXPECT_FALSE(ReadProcess(-1));
  EXPECT_FALSE(ReadProcess(0x3FFFFFFF));
}

TEST(ProcessesTest, ASignalReachesOnlyTheProcessThatWasRead) {
  const pid_t child = SpawnProcess({"sleep", "30"});
  ASSERT_GT(child, 0);
  auto record = ReadProcess(child);
  ASSERT_TRUE(record);
  EXPECT_EQ("sleep", record->name);

  ProcessRecord reused = *record;
  reused.startTime += 1; // as if the pid now named a later process
  EXPECT_FALSE(SignalProcess(reused, SIGTERM));
  EXPECT_TRUE(SignalProcess(*record, SIGTERM));
  int status = 0;
  ASSERT_EQ(child, waitpid(child, &status, 0));
  EXPECT_TRUE(WIFSIGNALED(status));
  EXPECT_EQ(SIGTERM, WTERMSIG(status));
  EXPECT_FALSE(SignalProcess(*record, SIGKILL)); // gone
}

TEST(ProcessesTest, SpawnPassesArgumentsAsTheyAreAndAddsTheEnvironment) {
  const pid_t child =
      SpawnProcess({"sh", "-c", "test \"$1\" = '$(x); y' && test \"$LW_SPAWN_TEST\" = yes", "sh", "$(x); y"},
                   {"LW_SPAWN_TEST=yes"});
  ASSERT_GT(child, 0);
  int status = 0;
  ASSERT_EQ(child, waitpid(child, &status, 0));
  EXPECT_TRUE(WIFEXITED(status));
  EXPECT_EQ(0, WEXITSTATUS(status));
  EXPECT_EQ(-1, SpawnProcess({"lorewright-no-such-program"}));
  EXPECT_EQ(-1, SpawnProcess({}));
}

} // namespace
} // namespace native::workspace
