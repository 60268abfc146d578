// One phone shared by the tests of a suite: made before the suite's first test and gone
// after its last, so that a suite of small tests pays for one phone. A suite derives from
// SharedDeviceTest<Suite>; one that needs another phone says so with its own
// `static SharedDeviceOptions DeviceOptions()`.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "tests/support/test_device.h"

namespace testing_support {

struct SharedDeviceOptions {
  std::string profile = "wvga";
  std::u16string image = u"\\Program Files\\Kelo\\kelo.exe";  // the test process connects as this program
  bool connect = true;
};

template <typename Suite>
class SharedDeviceTest : public ::testing::Test {
 public:
  static SharedDeviceOptions DeviceOptions() { return {}; }
  static void SetUpTestSuite() {
    SharedDeviceOptions o = Suite::DeviceOptions();
    device_ = std::make_unique<TestDevice>(o.profile, o.image, o.connect);
  }
  static void TearDownTestSuite() { device_.reset(); }

 protected:
  void SetUp() override { ASSERT_TRUE(device_->ok()) << device_->error(); }
  static TestDevice& device() { return *device_; }

 private:
  static inline std::unique_ptr<TestDevice> device_;
};

}  // namespace testing_support
