// The in-process phone of the tests.
#include "tests/support/test_device.h"

#include <gtest/gtest.h>

#include <unistd.h>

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

std::string CtlOkAt(const std::string& root, const std::vector<std::string>& args) {
  device::CtlResult r = device::SendControl(root, args);
  std::string line;
  for (const auto& a : args) line += a + " ";
  EXPECT_TRUE(r.ok) << line << "-> " << r.text;
  return r.text;
}

}  // namespace testing_support
