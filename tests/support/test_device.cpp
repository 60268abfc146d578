// The in-process phone of the tests.
#include "tests/support/test_device.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <fstream>

#include "device/ctl_client.h"
#include "device/folder_setup.h"
#include "device/process_table.h"
#include "device/server.h"
#include "platform/link/device_link.h"

namespace testing_support {

TestDevice::TestDevice(const std::string& profile, const std::u16string& image, bool connect,
                       const std::string& profileLines) {
  root_ = MakeTempFolder("device");
  if (root_.empty()) {
    error_ = "no temporary folder";
    return;
  }
  if (!device::CreateDeviceFolder(root_, profile, &error_)) return;
  if (!profileLines.empty()) std::ofstream(root_ + "/profile", std::ios::app) << profileLines;
  core_ = std::make_unique<device::DeviceCore>(device::DeviceFolder{root_}, true);
  if (!core_->ok()) {
    error_ = core_->error();
    return;
  }
  // This process runs the program it connects as: the device counts it as one it started.
  if (connect) core_->processes().Adopt(static_cast<int32_t>(::getpid()), image);
  auto server = std::make_shared<device::SocketServer>(*core_);
  if (!server->Listen(&error_)) return;
  thread_ = std::thread([this, server] { server->Run([this] { return stop_.load(); }, nullptr); });
  if (connect && !platform::link::ConnectTo(root_, image)) error_ = "cannot connect to the test device";
}

TestDevice::~TestDevice() {
  platform::link::Disconnect();
  stop_ = true;
  if (thread_.joinable()) thread_.join();
  core_.reset();
  RemoveFolder(root_);
}

std::string TestDevice::HostPath(const std::string& devicePath) const {
  std::string p = devicePath;
  for (auto& c : p)
    if (c == '\\') c = '/';
  if (!p.empty() && p[0] != '/') p = "/" + p;
  return fs() + p;
}

device::CtlResult TestDevice::Ctl(const std::vector<std::string>& args) const { return device::SendControl(root_, args); }

std::string TestDevice::CtlOk(const std::vector<std::string>& args) const { return CtlOkAt(root_, args); }

namespace {

// Under the sanitizers a loaded machine runs the phone's programs several times slower, so the
// stages that run them set KELO_TEST_WAIT_SCALE and the waits a test expects to succeed get that
// many times their bound. A wait returns as soon as its condition holds, so a passing test is not
// slower for it; a wait that is meant to time out goes through Ctl and keeps its bound.
unsigned WaitScale() {
  const char* v = std::getenv("KELO_TEST_WAIT_SCALE");
  if (!v) return 1;
  long n = std::strtol(v, nullptr, 10);
  return n >= 1 && n <= 20 ? static_cast<unsigned>(n) : 1;
}

bool IsCount(const std::string& s) { return !s.empty() && s.size() < 9 && s.find_first_not_of("0123456789") == std::string::npos; }

std::string Scaled(const std::string& ms, unsigned scale) { return std::to_string(std::stoul(ms) * scale); }

// The wait commands with their bounds multiplied; every other command as it is.
std::vector<std::string> WithScaledWait(const std::vector<std::string>& args, unsigned scale) {
  if (scale == 1 || args.empty()) return args;
  std::vector<std::string> a = args;
  const std::string& command = a[0];
  if (command == "wait-frames") {
    if (a.size() == 1) a.push_back("1");
    if (a.size() == 2) a.push_back("5000");
    if (IsCount(a[2])) a[2] = Scaled(a[2], scale);
    return a;
  }
  if (command != "wait-window" && command != "wait-event") return a;
  bool bounded = false;
  for (size_t i = 1; i + 1 < a.size(); ++i)
    if (a[i] == "--timeout" && IsCount(a[i + 1])) {
      a[i + 1] = Scaled(a[i + 1], scale);
      bounded = true;
    }
  if (command == "wait-window" && a.size() > 2 && IsCount(a[2])) {
    a[2] = Scaled(a[2], scale);
    bounded = true;
  }
  if (!bounded) {
    a.push_back("--timeout");
    a.push_back(Scaled("5000", scale));
  }
  return a;
}

}  // namespace

std::string CtlOkAt(const std::string& root, const std::vector<std::string>& args) {
  device::CtlResult r = device::SendControl(root, WithScaledWait(args, WaitScale()));
  std::string line;
  for (const auto& a : args) line += a + " ";
  EXPECT_TRUE(r.ok) << line << "-> " << r.text;
  return r.text;
}

}  // namespace testing_support
