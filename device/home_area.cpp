// The phone's own screens: the home screen the desktop shows (a dark background, the time,
// the date and "Home") and the thin task bar over its top. Both are painted when the
// desktop comes to the front and again when the minute changes while it stays there, so a
// screen after an unlock shows the home screen instead of the last frame of the lock.
#include <cstdio>
#include <string>

#include "base/text/draw_text_format.h"
#include "base/time/calendar.h"
#include "base/utf.h"
#include "device/areas.h"
#include "device/core.h"
#include "device/journal.h"
#include "device/profile.h"
#include "device/screen_canvas.h"
#include "device/screen_memory.h"
#include "device/window_server.h"

namespace device {
namespace {

constexpr Colour kHomeBackground{22, 30, 44};
constexpr Colour kHomeText{236, 240, 246};
constexpr Colour kHomeQuiet{150, 162, 180};
constexpr Colour kTaskBar{8, 12, 20};

const char* const kWeekdays[7] = {"Sunday", "Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday"};
const char* const kMonths[12] = {"January", "February", "March",     "April",   "May",      "June",
                                 "July",    "August",   "September", "October", "November", "December"};

struct LocalTime {
  int64_t minuteCount;  // minutes since 1 Jan 1601, to tell a new minute
  std::string clock;    // "08:05"
  std::string date;     // "Sunday, 27 December 2026"
};

LocalTime LocalTimeOf(int64_t ms1601) {
  int64_t ms1970 = ms1601 - base::kMs1601To1970;
  int64_t days = ms1970 >= 0 ? ms1970 / base::kMsPerDay : -((-ms1970 + base::kMsPerDay - 1) / base::kMsPerDay);
  int64_t inDay = ms1970 - days * base::kMsPerDay;
  int64_t year;
  unsigned month, day;
  base::CivilFromDays(days, &year, &month, &day);
  char clock[16], date[64];
  std::snprintf(clock, sizeof clock, "%02d:%02d", static_cast<int>(inDay / 3600000), static_cast<int>(inDay / 60000 % 60));
  std::snprintf(date, sizeof date, "%s, %u %s %lld", kWeekdays[base::DayOfWeek(days)], day, kMonths[month - 1],
                static_cast<long long>(year));
  return LocalTime{ms1601 / 60000, clock, date};
}

class HomeArea {
 public:
  explicit HomeArea(DeviceCore& core) : core_(core), ws_(core.windows()), screen_(core.screen()) {}

  void ForegroundChanged(uint32_t hwnd) {
    if (hwnd == ws_.desktop()) Paint();
  }

  // A new minute while the home screen is in front: the clock moves on.
  void Turn() {
    if (ws_.foreground() != ws_.desktop()) return;
    if (core_.LocalWallMs() / 60000 != paintedMinute_) Paint();
  }

  void Paint() {
    int w = screen_.width(), h = screen_.height();
    if (w <= 0 || h <= 0) return;
    int scale = core_.profile().dpi >= 192 ? 2 : 1;
    LocalTime now = LocalTimeOf(core_.LocalWallMs());
    paintedMinute_ = now.minuteCount;
    ScreenCanvas canvas(w, h, kHomeBackground);
    int bar = TaskBarHeight(scale);
    int clockHeight = std::min(w / 5, h / 8);
    int clockTop = bar + h / 6;
    canvas.Text(base::Utf8ToUtf16(now.clock), {0, clockTop, w, clockTop + clockHeight * 3 / 2},
                DT_SINGLELINE | DT_CENTER | DT_NOPREFIX, clockHeight, true, kHomeText);
    int dateTop = clockTop + clockHeight * 3 / 2;
    canvas.Text(base::Utf8ToUtf16(now.date), {0, dateTop, w, dateTop + 20 * scale},
                DT_SINGLELINE | DT_CENTER | DT_NOPREFIX, 12 * scale, false, kHomeQuiet);
    canvas.Text(u"Home", {0, h / 2, w, h / 2 + 30 * scale}, DT_SINGLELINE | DT_CENTER | DT_NOPREFIX, 20 * scale,
                false, kHomeText);
    if (TaskBarShown()) PaintTaskBar(&canvas, bar, scale, now);
    canvas.PutOnScreen(screen_, 0, 0);
    JournalEntry e;
    e.tick = core_.Tick();
    e.kind = "home";
    e.text = "painted " + now.clock;
    core_.journal().Add(e);
  }

 private:
  int TaskBarHeight(int scale) const { return core_.profile().taskBarHeight * scale; }

  bool TaskBarShown() const {
    std::u16string cls = u"HHTaskBar";
    uint32_t bar = ws_.FindByName(&cls, nullptr);
    return bar && ws_.Visible(bar);
  }

  // The thin bar over the top: the time at its right end.
  void PaintTaskBar(ScreenCanvas* canvas, int height, int scale, const LocalTime& now) {
    int w = canvas->width();
    canvas->Fill({0, 0, w, height}, kTaskBar);
    canvas->Text(base::Utf8ToUtf16(now.clock), {0, 0, w - 6 * scale, height},
                 DT_SINGLELINE | DT_RIGHT | DT_VCENTER | DT_NOPREFIX, height * 3 / 5, false, kHomeText);
  }

  DeviceCore& core_;
  WindowServer& ws_;
  ScreenMemory& screen_;
  int64_t paintedMinute_ = -1;
};

}  // namespace

void InstallHomeArea(DeviceCore& core) {
  HomeArea& area = core.Keep<HomeArea>(core);
  core.windows().SetForegroundObserver([&area](uint32_t hwnd) { area.ForegroundChanged(hwnd); });
  core.OnTurn([&area] { area.Turn(); });
}

}  // namespace device
