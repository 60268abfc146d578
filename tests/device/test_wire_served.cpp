// The device serves every request and notice the wire lists, so that a message added to
// the wire without its handler is caught here rather than by a program that waits forever.
#include <gtest/gtest.h>

#include <string>
#include <typeinfo>

#include "device/core.h"
#include "device/folder_setup.h"
#include "tests/support/test_device.h"
#include "wire/messages.h"

namespace {

TEST(WireServed, EveryRequestAndNoticeHasItsHandler) {
  std::string root = testing_support::MakeTempFolder("served");
  std::string error;
  ASSERT_TRUE(device::CreateDeviceFolder(root, "qvga", &error)) << error;
  {
    device::DeviceCore core(device::DeviceFolder{root});
    ASSERT_TRUE(core.ok()) << core.error();
    auto expectServed = [&core](auto* message) {
      using M = std::remove_pointer_t<decltype(message)>;
      EXPECT_TRUE(core.Serves(M::kOp)) << typeid(M).name() << " (" << M::kOp << ")";
    };
    wire::Requests::ForEach(expectServed);
    wire::Notices::ForEach(expectServed);
    EXPECT_FALSE(core.Serves(wire::kReplyOp));
  }
  testing_support::RemoveFolder(root);
}

}  // namespace
