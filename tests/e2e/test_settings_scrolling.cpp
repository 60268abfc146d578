// The main list of the settings program under the finger and the arrow keys, judged by its
// screen: where the list rests is found by matching the screen against the list at rest at
// its top (and at its end), row by row. A table of drags (slow, fast, past either end, a
// tap) gives the resting offsets; a fast fling recorded frame by frame runs past the end and
// comes back to rest exactly on it; the arrow keys move the list half a row and fling on.
#include <gtest/gtest.h>

#include <unistd.h>

#include <climits>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "tests/support/device_process.h"
#include "tests/support/eventually.h"
#include "tests/support/log_files.h"
#include "tests/support/png_read.h"

namespace {

using testing_support::Eventually;
using testing_support::RgbImage;

const char* kSettings = "\\Program Files\\Kelo\\KeloSettings.exe";
// The part of a wvga screen the list scrolls in, without the status bar, the bottom bar, the
// rows' arrows and rounded box edges (where a row lit by a press shows through the
// background's translucent pixels) and the scroll thumb at the right edge.
constexpr int kTop = 40, kBottom = 700, kLeft = 40, kRight = 420;
constexpr int kMinOverlap = 40;

// The backgrounds are blended over the frame before, so the same row can come out a step of
// a colour channel apart; a row is the same while at most a few pixels differ by more.
constexpr int kChannelTolerance = 24;
constexpr int kPixelsApart = 3;

bool RowsEqual(const RgbImage& a, int ya, const RgbImage& b, int yb) {
  int apart = 0;
  for (int x = kLeft; x < kRight; ++x)
    for (int c = 0; c < 3; ++c)
      if (std::abs(a.At(x, ya)[c] - b.At(x, yb)[c]) > kChannelTolerance) {
        if (++apart > kPixelsApart) return false;
        break;
      }
  return true;
}

// The d for which every row y of `shot` shows row y + d of `reference` (the content moved up
// by d), searched in [from, to]; none when no shift matches.
std::optional<int> ShiftAgainst(const RgbImage& shot, const RgbImage& reference, int from, int to) {
  if (shot.width != reference.width || shot.height != reference.height || shot.width == 0) return std::nullopt;
  for (int d = from; d <= to; ++d) {
    const int y1 = std::max(kTop, kTop - d), y2 = std::min(kBottom, kBottom - d);
    if (y2 - y1 < kMinOverlap) continue;
    bool all = true;
    for (int y = y1; y < y2 && all; ++y) all = RowsEqual(shot, y, reference, y + d);
    if (all) return d;
  }
  return std::nullopt;
}

bool SameList(const RgbImage& a, const RgbImage& b) {
  auto d = ShiftAgainst(a, b, 0, 0);
  return d.has_value();
}

int LogNumber(const std::string& log, const std::string& key) {
  const size_t at = log.rfind(key);
  return at == std::string::npos ? INT_MIN : std::atoi(log.c_str() + at + key.size());
}

class SettingsScrolling : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(phone.ok()) << phone.error();
    phone.CtlOk({"stub-window", "Pexo2", "Pexo2"});
    phone.CtlOk({"stub-window", "Kelo", "Kelo"});
    phone.CtlOk({"reg", "set", "HKCU\\Software\\Dovra\\Kelo", "DebugOn", "binary", "01"});
    Start();
    top = Resting("top");
    const std::string log = Log();
    rowHeight = LogNumber(log, "CH=");
    end = -LogNumber(log, " MCY=");
    ASSERT_GT(rowHeight, 0) << log;
    ASSERT_GT(end, 0) << log;
  }
  void Start() {
    phone.CtlOk({"run", kSettings});
    phone.CtlOk({"wait-window", "KeloSettings", "5000", "--foreground"});
    ASSERT_TRUE(Eventually([&] { return std::stoi(phone.CtlOk({"frames"})) >= 20; }));
  }
  void Restart() {
    phone.CtlOk({"window", "close", "KeloSettings"});
    phone.CtlOk({"wait-window", "KeloSettings", "5000", "--gone"});
    Start();
  }
  std::string Log() const {
    return testing_support::ReadUtf16Text(phone.fs() + "/Program Files/Kelo/kelo Settings.log");
  }
  RgbImage Shot(const std::string& name) {
    RgbImage image;
    const std::string file = phone.root() + "/" + name + ".png";
    phone.CtlOk({"screenshot", file});
    EXPECT_TRUE(testing_support::ReadPng(file, &image)) << file;
    return image;
  }
  // The screen once the list stopped moving: two shots a few frames apart that agree.
  RgbImage Resting(const std::string& name) {
    RgbImage last = Shot(name);
    for (int i = 0; i < 40; ++i) {
      phone.Ctl({"wait-frames", "4", "2000"});
      RgbImage now = Shot(name);
      if (SameList(now, last)) return now;
      last = now;
    }
    ADD_FAILURE() << "the list never came to rest";
    return last;
  }
  // How far the list shows scrolled down from its top; INT_MIN when no offset matches.
  int OffsetOf(const RgbImage& shot) {
    if (auto d = ShiftAgainst(shot, top, -kBottom / 2, end)) return *d;
    if (endShot.width)
      if (auto d = ShiftAgainst(shot, endShot, -kBottom / 2, kBottom / 2)) return end + *d;
    return INT_MIN;
  }

  testing_support::DeviceProcess phone{"wvga"};
  RgbImage top, endShot;
  int rowHeight = 0, end = 0;
};

TEST_F(SettingsScrolling, ATableOfDragsComesToRestWhereTheFingerAndTheFlingLeaveIt) {
  struct Row {
    const char* what;
    std::vector<std::string> gesture;  // ctl arguments
    bool atEnd;                        // rests at the list's end, else at `offset`
    int offset;
  } rows[] = {
      // 10 pixels every 200 ms: the finger rests too long before each move for a fling.
      {"slow drag up", {"drag", "240", "500", "240", "380", "2400", "--steps", "12"}, false, 120},
      {"a tap", {"tap", "240", "500"}, false, 0},
      {"slow pull past the top", {"drag", "240", "300", "240", "450", "3000", "--steps", "15"}, false, 0},
      {"slow drag past the end", {"drag", "240", "690", "240", "30", "2200", "--steps", "11"}, true, 0},
      {"fast drag up", {"drag", "240", "600", "240", "400", "100", "--steps", "5"}, true, 0},
      {"fast drag past the top", {"drag", "240", "200", "240", "500", "100", "--steps", "5"}, false, 0},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.what);
    ASSERT_EQ(OffsetOf(Resting("before")), 0);
    std::vector<std::string> command = r.gesture;
    phone.CtlOk(command);
    const RgbImage rest = Resting(r.what);
    EXPECT_EQ(OffsetOf(rest), r.atEnd ? end : r.offset);
    Restart();
  }
}

TEST_F(SettingsScrolling, AFastFlingRunsPastTheEndAndComesBackToRestOnIt) {
  // The list at rest at its end, reached by a slow drag past it.
  phone.CtlOk({"drag", "240", "690", "240", "30", "2200", "--steps", "11"});
  endShot = Resting("end");
  ASSERT_EQ(OffsetOf(endShot), end);
  Restart();
  ASSERT_EQ(OffsetOf(Resting("before")), 0);
  phone.CtlOk({"frames", "start"});
  phone.CtlOk({"drag", "240", "600", "240", "400", "100", "--steps", "5"});
  const RgbImage rest = Resting("after");
  phone.CtlOk({"frames", "stop"});
  const std::string folder = phone.root() + "/fling";
  phone.CtlOk({"frames", "save", folder});
  std::vector<int> offsets;
  for (int i = 1;; ++i) {
    char name[32];
    std::snprintf(name, sizeof name, "/frame-%03d.png", i);
    RgbImage frame;
    if (!testing_support::ReadPng(folder + name, &frame)) break;
    offsets.push_back(OffsetOf(frame));
  }
  ASSERT_GT(offsets.size(), 5u);
  std::string seen;
  for (int o : offsets) seen += std::to_string(o) + " ";
  // The first frames show the list still at rest (a slow machine may record one before the
  // press is drawn) or the pressed row lit; from the first move on every frame shows the list
  // at an offset.
  size_t moving = 0;
  while (moving < offsets.size() && (offsets[moving] == INT_MIN || offsets[moving] == 0)) ++moving;
  ASSERT_LE(moving, 4u) << seen;
  int deepest = INT_MIN;
  for (size_t i = moving; i < offsets.size(); ++i) {
    EXPECT_NE(offsets[i], INT_MIN) << "a frame that shows no offset of the list: " << seen;
    deepest = std::max(deepest, offsets[i]);
  }
  EXPECT_GT(deepest, end) << "no frame beyond the end: " << seen;  // the bounce
  EXPECT_EQ(offsets.back(), end) << seen;
  EXPECT_EQ(OffsetOf(rest), end);
}

TEST_F(SettingsScrolling, TheArrowKeysMoveHalfARowAndFlingOnAfterTheRelease) {
  phone.CtlOk({"key", "down", "down"});
  EXPECT_EQ(OffsetOf(Resting("held")), rowHeight / 2);  // while held, no fling
  phone.CtlOk({"key", "down", "up"});
  const int after = OffsetOf(Resting("released"));
  EXPECT_GT(after, rowHeight / 2);
  EXPECT_LE(after, end);
  Restart();
  // Up at the top pulls the list half a row beyond it, and it comes back to the top.
  phone.CtlOk({"key", "up", "down"});
  EXPECT_EQ(OffsetOf(Resting("up-held")), -(rowHeight / 2));
  phone.CtlOk({"key", "up", "up"});
  EXPECT_EQ(OffsetOf(Resting("up-released")), 0);
}

}  // namespace
