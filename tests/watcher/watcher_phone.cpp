// The watcher tests' phone.
#include "tests/watcher/watcher_phone.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <cstring>
#include <fstream>
#include <iterator>

#include "device/ctl_client.h"
#include "device/folder_setup.h"
#include "device/server.h"
#include "platform/clock.h"
#include "platform/device_link.h"
#include "platform/utf.h"
#include "platform/window.h"
#include "tests/support/test_device.h"
#include "watcher/watcher_state.h"

namespace watcher_tests {

WatcherPhone::WatcherPhone(const std::u16string& image, const std::string& profileLines) {
  ConstructWatcherState(&Watcher);
  root_ = testing_support::MakeTempFolder("watcher");
  if (root_.empty()) {
    error_ = "no temporary folder";
    return;
  }
  if (!device::CreateDeviceFolder(root_, "wvga", &error_)) return;
  std::ofstream(root_ + "/profile", std::ios::app) << profileLines;
  core_ = std::make_unique<device::DeviceCore>(device::DeviceFolder{root_}, true);
  if (!core_->ok()) {
    error_ = core_->error();
    return;
  }
  auto server = std::make_shared<device::SocketServer>(*core_);
  if (!server->Listen(&error_)) return;
  thread_ = std::thread([this, server] { server->Run([this] { return stop_.load(); }, nullptr); });
  if (!platform::link::ConnectTo(root_, image)) error_ = "cannot connect to the watcher's phone";
}

WatcherPhone::~WatcherPhone() {
  DrainQuit();
  platform::clock::UseRealClock();
  platform::link::Disconnect();
  stop_ = true;
  if (thread_.joinable()) thread_.join();
  core_.reset();
  testing_support::RemoveFolder(root_);
  ConstructWatcherState(&Watcher);
}

std::string WatcherPhone::HostPath(const std::string& devicePath) const {
  std::string p = devicePath;
  for (auto& c : p)
    if (c == '\\') c = '/';
  return fs() + (p.empty() || p[0] != '/' ? "/" : "") + p;
}

void WatcherPhone::MakeFile(const std::string& devicePath) const {
  std::filesystem::create_directories(std::filesystem::path(HostPath(devicePath)).parent_path());
  std::ofstream(HostPath(devicePath), std::ios::binary) << "MZ";
}

void WatcherPhone::RemoveFile(const std::string& devicePath) const {
  std::error_code ec;
  std::filesystem::remove(HostPath(devicePath), ec);
}

device::CtlResult WatcherPhone::Ctl(const std::vector<std::string>& args) const {
  return device::SendControl(root_, args);
}

std::string WatcherPhone::CtlOk(const std::vector<std::string>& args) const {
  device::CtlResult r = Ctl(args);
  std::string line;
  for (const auto& a : args) line += a + " ";
  EXPECT_TRUE(r.ok) << line << "-> " << r.text;
  return r.text;
}

std::string WatcherPhone::Trace(const std::string& kind) const { return CtlOk({"trace", "dump", "--kind", kind}); }

std::string WatcherPhone::ReadLog(const std::string& devicePath) const {
  std::ifstream f(HostPath(devicePath), std::ios::binary);
  std::string bytes((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
  std::u16string text(bytes.size() / 2, u'\0');
  if (!text.empty()) std::memcpy(text.data(), bytes.data(), text.size() * 2);
  return platform::Utf16ToUtf8(text);
}

void DrainQuit() {
  MSG m;
  while (PeekMessageW(&m, nullptr, 0, 0, PM_REMOVE))
    if (m.message == WM_QUIT) break;
}

}  // namespace watcher_tests
