// The device waits only for the programs it started: a child that another part of the host
// process started (a test running a tool, a library waiting for its helper) keeps its exit
// status for the one who waits for it.
#include <gtest/gtest.h>

#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

#include <memory>
#include <string>

#include "device/core.h"
#include "device/folder_setup.h"
#include "device/process_table.h"
#include "tests/support/temp_folder.h"

namespace {

TEST(ProcessReaping, AChildTheDeviceDidNotStartKeepsItsExitStatusForItsParent) {
  const std::string root = testing_support::MakeTempFolder("reap");
  std::string error;
  ASSERT_TRUE(device::CreateDeviceFolder(root, "wvga", &error)) << error;
  auto core = std::make_unique<device::DeviceCore>(device::DeviceFolder{root}, true);
  ASSERT_TRUE(core->ok()) << core->error();

  pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) ::_exit(7);
  // Wait until the child has ended, without taking its status.
  siginfo_t info{};
  ASSERT_EQ(::waitid(P_PID, static_cast<id_t>(child), &info, WEXITED | WNOWAIT), 0);

  core->processes().Reap();

  int status = 0;
  EXPECT_EQ(::waitpid(child, &status, 0), child);
  EXPECT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 7);
  core.reset();
  testing_support::RemoveFolder(root);
}

}  // namespace
