// Publishing, browsing, resolving and monitoring against a real avahi daemon.
// The outer test runs this binary again inside new mount and network
// namespaces (unshare, which needs root), where nothing but the loopback
// interface exists; there the inner test starts its own system bus and avahi
// daemon, talks to them, and stops both by their process ids.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "bridge/testing/PooledTest.h"
#include "bridge/testing/RunLoopUntil.h"
#include "foundation/services/NSNetService.h"
#include "foundation/services/NSNetServiceBrowser.h"
#include "framework/Dictionary.h"
#include "framework/MemoryBlock.h"

extern char** environ;

namespace Cocoa {
namespace {

namespace fs = std::filesystem;

constexpr const char* kSandboxVariable = "LOREWRIGHT_AVAHI_SANDBOX";
constexpr const char* kServiceType = "_lorewright._tcp";

// A child process, stopped by its id when the guard goes.
class Daemon {
public:
  Daemon(const std::vector<std::string>& arguments, const fs::path& output) {
    std::vector<char*> argv;
    for (const auto& argument : arguments) argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, output.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0600);
    posix_spawn_file_actions_adddup2(&actions, 1, 2);
    if (posix_spawn(&mPid, argv[0], &actions, nullptr, argv.data(), environ) != 0) mPid = 0;
    posix_spawn_file_actions_destroy(&actions);
  }
  ~Daemon() {
    if (mPid <= 0) return;
    kill(mPid, SIGTERM);
    waitpid(mPid, nullptr, 0);
  }
  bool Started() const { return mPid > 0; }

private:
  pid_t mPid = 0;
};

int RunProgram(const std::vector<std::string>& arguments) {
  std::vector<char*> argv;
  for (const auto& argument : arguments) argv.push_back(const_cast<char*>(argument.c_str()));
  argv.push_back(nullptr);
  pid_t pid = 0;
  if (posix_spawnp(&pid, argv[0], nullptr, nullptr, argv.data(), environ) != 0) return -1;
  int status = 0;
  waitpid(pid, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

std::string FileText(const fs::path& path) {
  std::ostringstream text;
  text << std::ifstream(path).rdbuf();
  return text.str();
}

fw::Ref<fw::Dictionary> TxtRecord(const std::string& path) {
  auto record = fw::New<fw::Dictionary>();
  record->SetValue(std::string("path"), fw::Variant(fw::New<fw::MemoryBlock>(std::string_view(path))));
  return record;
}

std::string TxtPath(const fw::Ref<fw::Dictionary>& record) {
  auto value = record->Lookup(std::string("path"), {});
  auto bytes = value.IsNil() ? nullptr : value.ObjectValue<fw::MemoryBlock>();
  return bytes ? bytes->ToString() : "";
}

TEST(NetServiceLoopbackTest, PublishBrowseResolveAndMonitorOnLoopback) {
  if (geteuid() != 0) GTEST_SKIP() << "needs root for private network and mount namespaces";
  for (const char* tool : {"/usr/bin/unshare", "/usr/bin/dbus-daemon", "/usr/sbin/avahi-daemon", "/usr/sbin/ip"})
    if (!fs::exists(tool)) GTEST_SKIP() << tool << " is not installed";
  // Containers may deny new namespaces even to root.
  if (RunProgram({"/usr/bin/unshare", "--mount", "--net", "--", "/bin/true"}) != 0)
    GTEST_SKIP() << "this system does not allow private network and mount namespaces";
  setenv(kSandboxVariable, "1", 1);
  const int status = RunProgram({"/usr/bin/unshare", "--mount", "--net", "--", fs::read_symlink("/proc/self/exe").string(),
                          "--gtest_filter=NetServiceLoopbackSandbox.*"});
  unsetenv(kSandboxVariable);
  EXPECT_EQ(0, status);
}

class NetServiceLoopbackSandbox : public PooledTest {
protected:
  void SetUp() override {
    if (!std::getenv(kSandboxVariable)) GTEST_SKIP() << "runs inside the namespaces the outer test makes";
    PooledTest::SetUp();
  }
};

TEST_F(NetServiceLoopbackSandbox, Scenario) {
  // A private /run for the daemons' sockets and pid files.
  ASSERT_EQ(0, mount("tmpfs", "/run", "tmpfs", 0, "mode=0755"));
  fs::create_directories("/run/avahi-daemon");
  fs::create_directories("/run/dbus");
  const fs::path folder = "/run/lorewright";
  fs::create_directories(folder);
  ASSERT_EQ(0, RunProgram({"ip", "link", "set", "lo", "up"}));
  ASSERT_EQ(0, RunProgram({"ip", "link", "set", "lo", "multicast", "on"}));

  const fs::path bus = folder / "bus";
  std::ofstream(folder / "bus.conf") << "<busconfig><type>system</type><listen>unix:path=" << bus.string()
                                       << "</listen><auth>EXTERNAL</auth><policy context=\"default\">"
                                          "<allow user=\"*\"/><allow own=\"*\"/><allow send_destination=\"*\"/>"
                                          "<allow receive_sender=\"*\"/></policy></busconfig>\n";
  Daemon dbus({"/usr/bin/dbus-daemon", "--nofork", "--config-file=" + (folder / "bus.conf").string()},
              folder / "dbus.log");
  ASSERT_TRUE(dbus.Started());
  ASSERT_TRUE(RunLoopUntil([&] { return fs::exists(bus); }, 10)) << FileText(folder / "dbus.log");
  setenv("DBUS_SYSTEM_BUS_ADDRESS", ("unix:path=" + bus.string()).c_str(), 1);

  std::ofstream(folder / "avahi.conf") << "[server]\nhost-name=lorewright-loopback\nallow-interfaces=lo\n"
                                          "enable-dbus=yes\nuse-ipv6=no\nratelimit-burst=1000\n"
                                          "[wide-area]\nenable-wide-area=no\n"
                                          "[publish]\npublish-workstation=no\npublish-hinfo=no\n";
  Daemon avahi({"/usr/sbin/avahi-daemon", "-f", (folder / "avahi.conf").string(), "--no-drop-root", "--no-chroot",
                "--no-rlimits"},
               folder / "avahi.log");
  ASSERT_TRUE(avahi.Started());
  ASSERT_TRUE(RunLoopUntil(
      [&] { return FileText(folder / "avahi.log").find("Server startup complete") != std::string::npos; }))
      << FileText(folder / "avahi.log");

  // Publish.
  auto published = NSNetService::InitForPublishing("Lorewright Loopback", "local.", kServiceType, 5533);
  ASSERT_TRUE(IsValid(published));
  bool didPublish = false;
  published->DidPublish = [&] { didPublish = true; };
  published->SetServiceTXTDictionary(TxtRecord("/first"));
  published->Publish(false);
  ASSERT_TRUE(RunLoopUntil([&] { return didPublish; })) << FileText(folder / "avahi.log");
  EXPECT_EQ(102, published->State());

  // Browse.
  NSNetServiceBrowser browser;
  fw::Ref<NSNetService> found;
  std::string foundName;
  browser.ServiceAdded = [&](const std::string& nameAndHost, const fw::Ref<fw::Dictionary>&, bool,
                             const fw::Ref<NSNetService>& service) {
    foundName = nameAndHost;
    found = service;
  };
  bool removed = false, stopped = false;
  browser.ServiceRemoved = [&](const std::string& name, bool, const fw::Ref<NSNetService>&) {
    removed = name == "Lorewright Loopback";
  };
  browser.SearchStopped = [&] { stopped = true; };
  browser.SearchForServicesOfType(kServiceType, "local.");
  ASSERT_TRUE(RunLoopUntil([&] { return found != nullptr; }));
  EXPECT_EQ("Lorewright Loopback @ ", foundName);

  // Taken off the main run loop, a service hears nothing of the daemon's
  // answer (which takes milliseconds here). GNUstep's avahi glue may never
  // deliver a resolution begun while unscheduled, so that one is given up.
  auto unscheduled = NSNetService::InitForResolving("Lorewright Loopback", "local.", kServiceType);
  bool heard = false;
  unscheduled->SetDelegate();
  unscheduled->DidResolve = [&] { heard = true; };
  unscheduled->RemoveFromRunLoop();
  unscheduled->Resolve(10);
  EXPECT_FALSE(RunLoopUntil([&] { return heard; }, 2));
  unscheduled->Stop();

  // Resolve, on a service taken off the run loop and scheduled again.
  bool resolved = false;
  found->SetDelegate();
  found->DidResolve = [&] { resolved = true; };
  found->RemoveFromRunLoop();
  found->ScheduleInRunLoop();
  found->Resolve(10);
  ASSERT_TRUE(RunLoopUntil([&] { return resolved; }));
  EXPECT_EQ(2, found->State());
  EXPECT_EQ("lorewright-loopback.local", found->HostName());
  EXPECT_EQ(5533, found->Port());
  const auto addresses = found->Addresses();
  ASSERT_FALSE(addresses.empty());
  EXPECT_EQ("127.0.0.1:5533", addresses.front());
  EXPECT_EQ("/first", TxtPath(found->ServiceTXTDictionary()));

  // Monitor a change of the TXT record. Monitoring is under way once it has
  // reported the record as it stands: a change made before that can reach
  // the daemon ahead of the monitor and never be reported. Every report is
  // kept, since a later one (the old record leaving) may follow at once.
  std::vector<std::string> reported;
  found->DidUpdateTXTRecord = [&] { reported.push_back(TxtPath(found->ServiceTXTDictionary())); };
  found->StartMonitoring();
  ASSERT_TRUE(RunLoopUntil([&] { return !reported.empty(); }));
  EXPECT_EQ("/first", reported.front());
  published->SetServiceTXTDictionary(TxtRecord("/second"));
  ASSERT_TRUE(RunLoopUntil([&] { return std::find(reported.begin(), reported.end(), "/second") != reported.end(); }));
  // Stopping the monitor, then letting the service go: GNUstep would free
  // its record browser a second time if the service were deallocated.
  found->StopMonitoring();
  found.reset();

  // Stop publishing, then browsing.
  published->Stop();
  ASSERT_TRUE(RunLoopUntil([&] { return removed; }));
  browser.StopSearch();
  EXPECT_TRUE(RunLoopUntil([&] { return stopped; }, 5));
  unsetenv("DBUS_SYSTEM_BUS_ADDRESS");
}

} // namespace
} // namespace Cocoa
