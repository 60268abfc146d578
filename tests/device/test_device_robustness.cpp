// The phone keeps going whatever its peers do: broken frames, dead clients, bad
// control commands, damaged profile and registry files.
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstring>
#include <fstream>

#include "device/core.h"
#include "device/folder_setup.h"
#include "platform/windows/window.h"
#include "tests/support/device_process.h"
#include "tests/support/test_device.h"

namespace {

// Connects to the device's socket without sending anything, not even a hello, so the caller
// decides the very first bytes. Returns a descriptor the caller must close, or -1 with the socket
// already closed.
int RawConnect(const std::string& root) {
  int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
  sockaddr_un addr{};
  addr.sun_family = AF_UNIX;
  std::string path = root + "/run/device.sock";
  std::memcpy(addr.sun_path, path.c_str(), path.size() + 1);
  if (::connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0) {
    ::close(fd);
    return -1;
  }
  return fd;
}

TEST(DeviceRobustness, APeerThatBreaksTheProtocolIsDroppedAndTheOthersGoOn) {
  testing_support::TestDevice device;
  ASSERT_TRUE(device.ok()) << device.error();
  WNDCLASSW wc{};
  wc.lpfnWndProc = DefWindowProcW;
  wc.lpszClassName = u"Survivor";
  RegisterClassW(&wc);
  // This window belongs to the test process, a well-behaved peer of the device. Finding the same
  // handle after each case shows that its session outlived the broken one.
  HWND mine = CreateWindowExW(0, u"Survivor", u"", 0, 0, 0, 1, 1, nullptr, nullptr, nullptr, nullptr);
  ASSERT_NE(mine, nullptr);

  // `what` is more than a label: the loop looks for "gone" in it to decide which side closes the
  // connection, so rewording it can change the test.
  struct Case {
    const char* what;
    std::vector<uint8_t> bytes;
  };
  // Announces a huge payload but none is sent, so the device has to refuse it from the header
  // alone instead of waiting for the rest.
  wire::FrameHeader huge{0xFFFFFFF0u, wire::PostRequest::kOp, 0, 1};
  wire::FrameHeader noHello{4, wire::PostRequest::kOp, 0, 1};
  wire::FrameHeader unknownOp{0, 999, 0, 1};
  wire::FrameHeader shortHello{2, wire::HelloRequest::kOp, 0, 1};
  // Puts `extra` zero bytes after the header. For the two cases with a payload this equals the
  // announced length, 4 and 2, so those frames are complete and only their meaning is wrong.
  auto bytesOf = [](const wire::FrameHeader& h, size_t extra) {
    std::vector<uint8_t> v(sizeof h + extra, 0);
    std::memcpy(v.data(), &h, sizeof h);
    return v;
  };
  std::vector<Case> cases = {
      {"a frame larger than any payload", bytesOf(huge, 0)},
      {"a request before hello", bytesOf(noHello, 4)},
      {"an unknown request", bytesOf(unknownOp, 0)},
      {"a hello too short to read", bytesOf(shortHello, 2)},
      {"half a header, then gone", {1, 2, 3, 4, 5}},
  };
  for (const auto& c : cases) {
    int fd = RawConnect(device.root());
    ASSERT_GE(fd, 0) << c.what;
    // With MSG_NOSIGNAL a connection closed by the device makes send fail here, instead of raising
    // SIGPIPE and ending the test process.
    ASSERT_EQ(::send(fd, c.bytes.data(), c.bytes.size(), MSG_NOSIGNAL), static_cast<ssize_t>(c.bytes.size()));
    if (std::string(c.what).find("gone") != std::string::npos) {
      ::close(fd);
    } else {
      // The device closes a peer that broke the protocol: the read ends.
      char b;
      timeval tv{2, 0};
      setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &tv, sizeof tv);
      // Only an orderly close reads as 0. A byte sent back gives 1, and a connection still open
      // after the two-second limit gives -1.
      EXPECT_EQ(::recv(fd, &b, 1, 0), 0) << c.what;
      ::close(fd);
    }
    EXPECT_TRUE(device.Ctl({"status"}).ok) << c.what;
    EXPECT_EQ(FindWindowW(u"Survivor", nullptr), mine) << c.what;
  }
}

TEST(DeviceRobustness, BadControlCommandsGiveOneLineErrors) {
  testing_support::TestDevice device;
  ASSERT_TRUE(device.ok()) << device.error();
  // The exact wording is not checked here, only that each line is refused with a non-empty answer
  // free of newlines.
  const std::vector<std::vector<std::string>> bad = {
      {"no-such-command"}, {"tap", "x", "1"}, {"rotate", "45"}, {"wait-window"},
      {"post", "Nobody", "1", "2", "3"}, {"answer", "99", "ok"}, {"key", "nokey"}, {"screenshot"},
  };
  for (const auto& args : bad) {
    device::CtlResult r = device.Ctl(args);
    EXPECT_FALSE(r.ok) << args[0];
    EXPECT_FALSE(r.text.empty()) << args[0];
    EXPECT_EQ(r.text.find('\n'), std::string::npos) << args[0] << ": " << r.text;
  }
  EXPECT_TRUE(device.Ctl({"status"}).ok);
}

TEST(DeviceRobustness, DamagedProfileOrRegistryFilesAreNamedInTheError) {
  struct Case {
    const char* file;
    const char* content;
  };
  // The three damages are a value that is not a number, a line without an equals sign, and a dword
  // whose digits are not hexadecimal.
  for (const Case& c : {Case{"profile", "width = wide\n"}, Case{"profile", "no equals sign\n"},
                        Case{"registry.reg", "[HKEY_CURRENT_USER\\Software]\n\"A\"=dword:zz\n"}}) {
    std::string root = testing_support::MakeTempFolder("damaged");
    std::string error;
    // The folder starts out valid, so the file overwritten next is the only thing wrong with it.
    ASSERT_TRUE(device::CreateDeviceFolder(root, "qvga", &error)) << error;
    std::ofstream(root + "/" + c.file, std::ios::trunc) << c.content;
    std::string out;
    EXPECT_EQ(testing_support::DeviceProcess::RunTool({"start", "--root", root, "--headless"}, &out), 1) << out;
    EXPECT_NE(out.find(c.file), std::string::npos) << out;
    // The first newline must be the last character, which means exactly one finished line. Empty
    // output would pass, as both sides are then npos, but the check above already fails on it.
    EXPECT_EQ(out.find('\n'), out.size() - 1) << out;
    testing_support::RemoveFolder(root);
  }
}

}  // namespace
