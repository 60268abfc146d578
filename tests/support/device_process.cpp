// The child-process phone of the end-to-end tests.
#include "tests/support/device_process.h"

#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "device/ctl_client.h"
#include "tests/support/test_device.h"

// Runs kelo-device as child processes: RunTool for commands that finish, and Start for the
// long-lived device that Ctl then talks to through the phone folder. The constructor creates the
// folder, edits the profile, installs and starts, in that order, and a failed step leaves its
// reason in error_. pid_ is the one record of the child: zero means there is none, and Stop and
// Kill return at once on it.
extern char** environ;

namespace testing_support {

std::string DeviceProcess::ToolPath() {
  // The environment variable wins over the build folder compiled in.
  const char* build = std::getenv("KELO_BUILD_DIR");
  return std::string(build ? build : KELO_BUILD_DIR) + "/bin/kelo-device";
}

int DeviceProcess::RunTool(const std::vector<std::string>& args, std::string* output) {
  std::string out = std::filesystem::temp_directory_path() / ("kelo-tool-" + std::to_string(::getpid()) + ".out");
  std::vector<std::string> argv = {ToolPath()};
  argv.insert(argv.end(), args.begin(), args.end());
  std::vector<char*> cargv;
  // cargv points into argv's strings, so argv must not change or go away before the spawn.
  for (auto& a : argv) cargv.push_back(a.data());
  cargv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  // Standard error is joined to standard output after that has been opened on the file, so both
  // land there.
  posix_spawn_file_actions_adddup2(&actions, 1, 2);
  pid_t pid = 0;
  int rc = posix_spawn(&pid, cargv[0], &actions, nullptr, cargv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  if (rc != 0) return -1;
  int status = 0;
  ::waitpid(pid, &status, 0);
  if (output) {
    std::ifstream f(out);
    std::stringstream ss;
    ss << f.rdbuf();
    *output = ss.str();
  }
  std::remove(out.c_str());
  // -1 stands both for a spawn that failed and for a tool ended by a signal.
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

DeviceProcess::DeviceProcess(const std::string& profile, bool autostart) {
  root_ = MakeTempFolder("phone");
  std::string out;
  if (RunTool({"create", "--root", root_, "--profile", profile}, &out) != 0) {
    error_ = "create: " + out;
    return;
  }
  if (!autostart) {
    std::ofstream p(root_ + "/profile", std::ios::app);
    p << "startup =\n";
  }
  if (RunTool({"install", "--root", root_}, &out) != 0) {
    error_ = "install: " + out;
    return;
  }
  Start();
}

bool DeviceProcess::Start() {
  std::string log = root_ + "/device.out";
  std::vector<std::string> argv = {ToolPath(), "start", "--root", root_, "--headless"};
  std::vector<char*> cargv;
  for (auto& a : argv) cargv.push_back(a.data());
  cargv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  // O_APPEND keeps the output of earlier runs on this folder, so a Restart adds to the log.
  posix_spawn_file_actions_addopen(&actions, 1, log.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0644);
  posix_spawn_file_actions_adddup2(&actions, 1, 2);
  int rc = posix_spawn(&pid_, cargv[0], &actions, nullptr, cargv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  if (rc != 0) {
    error_ = "cannot start kelo-device";
    pid_ = 0;
    return false;
  }
  // Polls until the device answers, up to 500 times with 10 ms between, so about five seconds or
  // more. On giving up pid_ stays set, and the destructor's Stop still ends the child.
  for (int i = 0; i < 500; ++i) {
    if (device::SendControl(root_, {"status"}).ok) return true;
    ::usleep(10000);
  }
  error_ = "the device did not come up";
  return false;
}

void DeviceProcess::Stop() {
  if (!pid_) return;
  device::SendControl(root_, {"shutdown"});
  // Allows about three seconds (300 times 10 ms) for an orderly end, then falls back to SIGKILL.
  // waitpid also reaps the child, so no zombie stays behind.
  for (int i = 0; i < 300; ++i) {
    int status;
    if (::waitpid(pid_, &status, WNOHANG) == pid_) {
      pid_ = 0;
      return;
    }
    ::usleep(10000);
  }
  ::kill(pid_, SIGKILL);
  ::waitpid(pid_, nullptr, 0);
  pid_ = 0;
}

void DeviceProcess::Kill() {
  if (!pid_) return;
  ::kill(pid_, SIGKILL);
  ::waitpid(pid_, nullptr, 0);
  // Must be cleared once reaped: a later kill could otherwise hit an unrelated process that got
  // the same id.
  pid_ = 0;
}

bool DeviceProcess::Restart() {
  Stop();
  return Start();
}

DeviceProcess::~DeviceProcess() {
  // The device has to be gone before its folder is removed or handed over for inspection.
  Stop();
  if (std::getenv("KELO_KEEP_PHONE")) {
    std::fprintf(stderr, "phone kept at %s\n", root_.c_str());
    return;
  }
  RemoveFolder(root_);
}

device::CtlResult DeviceProcess::Ctl(const std::vector<std::string>& args) const {
  return device::SendControl(root_, args);
}

std::string DeviceProcess::CtlOk(const std::vector<std::string>& args) const { return CtlOkAt(root_, args); }

}  // namespace testing_support
