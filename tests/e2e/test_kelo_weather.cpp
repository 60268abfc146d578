// The weather on a booted phone, one phone per source: the weather generator writes the
// source's data (registry values, the forecast file, the two databases) and the test
// pictures of the skin's weather folder, `ShowWeather` names the source, and Kelo, once its
// lock screen is up, fetches the weather on timer 1052 and draws it at the bottom: the right
// picture (its colour, size and column) with the temperature text under it. Then the data
// changes and the change shows as the source is asked again: the watcher's
// WM_ChangeUserWeather for the user weather value, the lock screen coming back for the
// others. Bad data shows no weather and Kelo goes on. The screenshots are kept in the
// build folder as kelo-weather-<source>.png.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "tests/e2e/watcher_stand_in.h"
#include "tests/support/device_process.h"
#include "tests/support/log_files.h"
#include "tests/support/png_read.h"
#include "tests/support/weather_fixtures.h"

namespace {

using namespace weather_fixtures;
using testing_support::RgbImage;

const char* kKelo = "\\Program Files\\Kelo\\kelo.exe";
const char* kKey = "HKCU\\Software\\Dovra\\Kelo";
constexpr uint32_t kChangeUserWeather = 0x8031;
constexpr uint32_t kChangeWifi = 0x8020;  // a status change: the lock screen draws a frame

uint32_t Rgb565Look(uint32_t rgb) {
  // What a colour becomes on the phone's 16-bit screen, read back as 8-bit channels.
  const uint32_t r = (rgb >> 19) & 0x1F, g = (rgb >> 10) & 0x3F, b = (rgb >> 3) & 0x1F;
  return ((r << 3 | r >> 2) << 16) | ((g << 2 | g >> 4) << 8) | (b << 3 | b >> 2);
}

// Where the pixels of one colour lie on a screenshot.
struct Found {
  int count = 0;
  int left = 1 << 20, top = 1 << 20, right = -1, bottom = -1;
  int Width() const { return right - left + 1; }
  int Height() const { return bottom - top + 1; }
};

Found FindColour(const RgbImage& image, uint32_t rgb) {
  const uint32_t want = Rgb565Look(rgb);
  Found f;
  for (int y = 0; y < image.height; ++y)
    for (int x = 0; x < image.width; ++x) {
      const uint8_t* p = image.At(x, y);
      if ((static_cast<uint32_t>(p[0]) << 16 | p[1] << 8 | p[2]) != want) continue;
      ++f.count;
      f.left = std::min(f.left, x);
      f.right = std::max(f.right, x);
      f.top = std::min(f.top, y);
      f.bottom = std::max(f.bottom, y);
    }
  return f;
}

// The pixels of a band of rows as one text, to tell two bands apart.
std::string Band(const RgbImage& image, int top, int bottom, int left, int right) {
  std::string band;
  for (int y = std::max(top, 0); y < std::min(bottom, image.height); ++y)
    for (int x = std::max(left, 0); x < std::min(right, image.width); ++x) {
      const uint8_t* p = image.At(x, y);
      band.append(reinterpret_cast<const char*>(p), 3);
    }
  return band;
}

// Where a source puts its picture on the 96-dpi screen: a single picture centred in 50
// pixels, a cell of weather.png 6 pixels in, an HTC picture at the edge, TouchFLO 3D's one
// pixel beyond it (its first column is cut).
enum class Column { Centred, Cell, Edge, BeyondEdge };

int ColumnOf(Column c, const PictureLook& look) {
  switch (c) {
    case Column::Centred: return (50 - look.width) / 2;
    case Column::Cell: return 6;
    case Column::Edge: return 0;
    case Column::BeyondEdge: return -1;
  }
  return 0;
}

struct SourceCase {
  const char* name;  // for the test's and the screenshot's name
  int source;        // ShowWeather
  std::function<Fixture(const Today&)> data;
  std::function<Fixture(const Today&)> changed;  // the same source's data after a change
  PictureLook icon, changedIcon;
  Column column, changedColumn;
};

std::vector<SpbEntry> SpbDay(const Today& t, int cell, int high) {
  return {{t.Compact(), high, 10, 1, 513, 6}, {t.Compact(), high - 2, 12, cell, 513, 14}};
}

PanelSpec Panel(const Today& t, int code, int high) {
  PanelSpec p;
  p.days = {{t.OleDay(), high, 57, code}};
  return p;
}

PocketSpec Pocket(const Today& t, int code, const char* high) {
  PocketSpec p;
  p.days = {{"WD003", t.Slashed(), high, "-3.7", code}};
  return p;
}

HtcSpec Htc(const Today& t, bool touchFlo2D, const char* icon, const char* high) {
  HtcSpec h;
  h.touchFlo2D = touchFlo2D;
  h.forecasts = {{t.Next().ShortDayName(), "1", "1", "1"}, {t.ShortDayName(), icon, high, "57"}};
  return h;
}

Flo3DSpec Flo3D(const Today& t, int icon, int high) {
  Flo3DSpec f;
  f.rows = {{12, t.DayName(), icon, high, 50, high, 10}};
  f.currentCity = 1;  // Oslo, id 12
  return f;
}

// Condition codes of the outside programs and the icon numbers they map to (MapWeatherIcon):
// 47 is 3, 2 is 1.
const SourceCase kCases[] = {
    {"spb", 1, [](const Today& t) { return SpbWeather({.entries = SpbDay(t, 3, 25)}); },
     [](const Today& t) { return SpbWeather({.entries = SpbDay(t, 4, 30)}); }, StripCell(3), StripCell(4),
     Column::Cell, Column::Cell},
    {"weather-panel", 2, [](const Today& t) { return WeatherPanel(Panel(t, 2, 77)); },
     [](const Today& t) { return WeatherPanel(Panel(t, 47, 80)); }, NumberPicture(1), NumberPicture(3),
     Column::Centred, Column::Centred},
    {"pocket-weather", 3, [](const Today& t) { return PocketWeather(Pocket(t, 47, "20.5")); },
     [](const Today& t) { return PocketWeather(Pocket(t, 2, "30.5")); }, NumberPicture(3), NumberPicture(1),
     Column::Centred, Column::Centred},
    {"htc-home", 4, [](const Today& t) { return HtcWeather(Htc(t, false, "12", "77")); },
     [](const Today& t) { return HtcWeather(Htc(t, false, "14", "80")); }, HtcPicture(12), HtcPicture(14),
     Column::Edge, Column::Edge},
    {"user-weather", 5, [](const Today&) { return UserWeather("C|12|Sunny 20\u00B0"); },
     [](const Today&) { return UserWeather("S|4|26|15"); }, NumberPicture(12), StripCell(4), Column::Centred,
     Column::Cell},
    {"touchflo-2d", 6, [](const Today& t) { return HtcWeather(Htc(t, true, "21", "77")); },
     [](const Today& t) { return HtcWeather(Htc(t, true, "22", "80")); }, HtcPicture(21), HtcPicture(22),
     Column::Edge, Column::Edge},
    {"touchflo-3d", 7, [](const Today& t) { return TouchFlo3DWeather(Flo3D(t, 3, 25)); },
     [](const Today& t) { return TouchFlo3DWeather(Flo3D(t, 5, 30)); }, HtcPicture(3), HtcPicture(5),
     Column::BeyondEdge, Column::BeyondEdge},
};

// A phone with the test pictures in the weather folder, the watcher's stand-in and Kelo.
class WeatherPhone : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(phone.ok()) << phone.error();
    today = Today::At(WallMs());
    Put(NoWeatherData());
    Put(WeatherPictures());
  }
  static int64_t WallMs() {
    // The phone's wall clock is the host's (UTC) until `time advance` moves it; none is used here.
    return static_cast<int64_t>(std::time(nullptr)) * 1000 + 11644473600000LL;
  }
  void Put(const Fixture& f) {
    Apply(
        f,
        [this](const std::vector<std::string>& args, bool mustSucceed) {
          if (mustSucceed) phone.CtlOk(args);
          else phone.Ctl(args);
        },
        phone.fs());
  }
  // The watcher's stand-in (tests/e2e/watcher_stand_in.h) and Kelo.
  void Start(int source) {
    char value[8];
    std::snprintf(value, sizeof value, "%02x", source);
    phone.CtlOk({"reg", "set", kKey, "ShowWeather", "binary", value});
    phone.CtlOk({"reg", "set", kKey, "DpadOn", "binary", "01"});  // the right-arrow key unlocks
    phone.CtlOk({"reg", "set", kKey, "DebugOn", "binary", "01"});
    watcher_stand_in::StartWatcherStandIn(phone);
    // As the watcher runs it: started hidden, then brought to the front when the phone wakes;
    // the lock screen coming up asks for the weather (timer 1052).
    phone.CtlOk({"run", kKelo, "-hide"});
    phone.CtlOk({"wait-window", "Kelo", "5000"});
    phone.CtlOk({"window", "front", "Kelo"});
    phone.CtlOk({"wait-window", "Kelo", "5000", "--visible"});
  }
  void WatcherPosts(uint32_t msg) { watcher_stand_in::WatcherPostsToKelo(phone, msg); }
  // Frame after frame (a status change draws one) until Kelo's log holds `text`; the log.
  std::string DrawUntilLogged(const std::string& text) {
    std::string log;
    for (int i = 0; i < 200 && log.find(text) == std::string::npos; ++i) {
      WatcherPosts(kChangeWifi);
      phone.Ctl({"wait-frames", "1", "100"});
      log = KeloLog();
    }
    return log;
  }
  std::string KeloLog() { return testing_support::ReadUtf16Text(phone.fs() + "/Program Files/Kelo/kelo.log"); }
  RgbImage Shot(const std::string& name) {
    const std::string file = std::string(KELO_BUILD_DIR) + "/kelo-weather-" + name + ".png";
    phone.CtlOk({"screenshot", file});
    RgbImage image;
    EXPECT_TRUE(testing_support::ReadPng(file, &image)) << file;
    return image;
  }
  // Timer 1052 is due at once; then frame after frame (a status change draws one, and the
  // weather fades in by 4 steps of 32 a frame) until the picture `look` stands whole and
  // opaque on the screen. The last screenshot.
  RgbImage WaitForPicture(const PictureLook& look, const std::string& name, Found* found) {
    phone.CtlOk({"time", "advance", "1000"});
    RgbImage image;
    for (int i = 0; i < 60; ++i) {
      WatcherPosts(kChangeWifi);
      phone.Ctl({"wait-frames", "1", "300"});
      image = Shot(name);
      *found = FindColour(image, look.rgb);
      // Whole: every pixel but the first (the key, left out, unless the screen's edge cut the
      // first column) in a box of the picture's size.
      if (found->count == 0) continue;
      const int missing = found->Width() * found->Height() - found->count;
      if (missing >= 0 && missing <= 1 && found->Height() == look.height && found->Width() >= look.width - 1)
        return image;
    }
    return image;
  }
  static void ExpectPicture(Column where, const PictureLook& look, const Found& f, const std::string& what) {
    const int column = ColumnOf(where, look);
    EXPECT_EQ(f.Height(), look.height) << what;
    EXPECT_EQ(f.left, std::max(column, 0)) << what;
    EXPECT_EQ(f.right, column + look.width - 1) << what;
  }
  // The text under the picture: the band from the picture's foot down a line of 12 pixels,
  // 50 pixels wide.
  std::string TextBand(const RgbImage& image, const Found& f) { return Band(image, f.bottom + 1, f.bottom + 16, 0, 56); }
  // The lock screen goes (the right-arrow key held down slides the knob to its end) and comes
  // back (the watcher shows it again): timer 1052 runs once more.
  void UnlockAndComeBack() {
    phone.CtlOk({"key", "right", "down"});
    phone.CtlOk({"wait-window", "Kelo", "5000", "--hidden"});
    phone.CtlOk({"key", "right", "up"});
    phone.CtlOk({"window", "front", "Kelo"});
    phone.CtlOk({"wait-window", "Kelo", "5000", "--visible"});
  }

  testing_support::DeviceProcess phone{"qvga"};
  Today today;
};

class KeloWeather : public WeatherPhone, public ::testing::WithParamInterface<SourceCase> {};

TEST_P(KeloWeather, TheSourcesDataShowsItsPictureAndTextAndAChangeIsPickedUp) {
  const SourceCase& c = GetParam();
  Put(c.data(today));
  Start(c.source);
  if (HasFatalFailure()) return;
  Found first;
  RgbImage shown = WaitForPicture(c.icon, c.name, &first);
  ASSERT_EQ(first.Height(), c.icon.height) << "the weather picture never showed whole\n" << KeloLog();
  ExpectPicture(c.column, c.icon, first, "the first weather");
  const std::string firstText = TextBand(shown, first);

  // The data changes; the source is asked again as the Part has it.
  Put(c.changed(today));
  if (c.source == 5) {
    WatcherPosts(kChangeUserWeather);
  } else {
    UnlockAndComeBack();
  }
  Found second;
  RgbImage changed = WaitForPicture(c.changedIcon, std::string(c.name) + "-changed", &second);
  ASSERT_EQ(second.Height(), c.changedIcon.height) << "the changed weather never showed\n" << KeloLog();
  ExpectPicture(c.changedColumn, c.changedIcon, second, "the changed weather");
  EXPECT_EQ(FindColour(changed, c.icon.rgb).count, 0) << "the old picture is gone";
  EXPECT_NE(TextBand(changed, second), firstText) << "the temperature text follows the data";
  EXPECT_TRUE(phone.Ctl({"wait-window", "Kelo", "100", "--visible"}).ok) << "Kelo goes on";
}

INSTANTIATE_TEST_SUITE_P(EverySource, KeloWeather, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<SourceCase>& info) {
                           std::string name = info.param.name;
                           for (char& ch : name)
                             if (ch == '-') ch = '_';
                           return name;
                         });

using KeloWeatherBadData = WeatherPhone;

TEST_F(KeloWeatherBadData, ADamagedForecastDatabaseHidesTheWeatherAndKeloGoesOn) {
  Put(TouchFlo3DWeather(Flo3D(today, 3, 25)));
  Start(7);
  if (HasFatalFailure()) return;
  Found shown;
  WaitForPicture(HtcPicture(3), "touchflo-3d-before-damage", &shown);
  ASSERT_EQ(shown.Height(), HtcPicture(3).height) << KeloLog();
  Flo3DSpec damaged = Flo3D(today, 3, 25);
  damaged.damagedForecastDatabase = std::string("SQLite format 3", 16) + std::string(4080, '\x5A');
  Put(TouchFlo3DWeather(damaged));
  UnlockAndComeBack();
  phone.CtlOk({"time", "advance", "1000"});
  const std::string log = DrawUntilLogged("SQL error: ");
  EXPECT_NE(log.find("SQL error: "), std::string::npos) << log;
  WatcherPosts(kChangeWifi);
  phone.Ctl({"wait-frames", "1", "300"});
  EXPECT_EQ(FindColour(Shot("touchflo-3d-damaged"), HtcPicture(3).rgb).count, 0) << "the weather is hidden";
  EXPECT_TRUE(phone.Ctl({"wait-window", "Kelo", "100", "--visible"}).ok) << "Kelo goes on";
}

TEST_F(KeloWeatherBadData, AUserWeatherCellOutsideTheStripShowsNoPictureAndKeloGoesOn) {
  Put(UserWeather("S|40|25|14"));
  Start(5);
  if (HasFatalFailure()) return;
  phone.CtlOk({"time", "advance", "1000"});
  // No cell of the strip shows, nor anything read beyond it.
  const std::string log = DrawUntilLogged("Update Weather 5");
  ASSERT_NE(log.find("Update Weather 5"), std::string::npos) << log;
  for (int i = 0; i < 10; ++i) {
    WatcherPosts(kChangeWifi);
    phone.Ctl({"wait-frames", "1", "100"});
  }
  RgbImage image = Shot("user-weather-outside-the-strip");
  for (int cell = 0; cell < 31; ++cell) EXPECT_EQ(FindColour(image, StripCell(cell).rgb).count, 0) << cell;
  EXPECT_TRUE(phone.Ctl({"wait-window", "Kelo", "100", "--visible"}).ok) << "Kelo goes on";
}

}  // namespace
