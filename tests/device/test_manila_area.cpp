// The home program's window: it opens in front of the desktop, opens only once, and closes
// once its WM_DESTROY has been handled; closing a closed one does nothing.
#include <gtest/gtest.h>

#include <string>

#include "tests/support/test_device.h"
#include "tests/support/text_count.h"

namespace {

using testing_support::Count;

TEST(ManilaArea, TheHomeWindowOpensInFrontOnceAndClosesForGood) {
  testing_support::TestDevice dev("wvga", u"\\Program Files\\Kelo\\kelo.exe", false);
  ASSERT_TRUE(dev.ok()) << dev.error();
  EXPECT_EQ(Count(dev.CtlOk({"windows"}), "class=Manila"), 0);

  dev.CtlOk({"manila", "open"});
  dev.CtlOk({"wait-window", "Manila", "2000", "--foreground"});
  dev.CtlOk({"manila", "open"});
  EXPECT_EQ(Count(dev.CtlOk({"windows"}), "class=Manila"), 1) << dev.CtlOk({"windows"});

  dev.CtlOk({"manila", "close"});
  dev.CtlOk({"wait-window", "Manila", "2000", "--gone"});
  dev.CtlOk({"manila", "close"});
  EXPECT_EQ(Count(dev.CtlOk({"windows"}), "class=Manila"), 0);
  std::string trace = dev.CtlOk({"trace", "dump", "--kind", "home"});
  EXPECT_EQ(Count(trace, "Manila opened"), 1) << trace;
  EXPECT_EQ(Count(trace, "Manila closed"), 1) << trace;

  // Opened again after the close: a new window.
  dev.CtlOk({"manila", "open"});
  dev.CtlOk({"wait-window", "Manila", "2000", "--foreground"});
  EXPECT_EQ(Count(dev.CtlOk({"trace", "dump", "--kind", "home"}), "Manila opened"), 2);
}

}  // namespace
