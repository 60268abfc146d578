// UpdateTime: the large clock's text in the clock format (always in English, United States,
// so that the character pictures match), and only what changed is loaded again: the
// character pictures of the changed positions, or the analogue clock's hands.
#include "lockscreen/clock/clock_tick.h"

#include <algorithm>

#include "library/image_loading.h"
#include "library/log_file.h"
#include "library/scale_pixels.h"
#include "library/surface_transforms.h"
#include "lockscreen/clock/clock_letters.h"
#include "lockscreen/clock/clock_lines.h"
#include "lockscreen/clock/clock_values.h"
#include "lockscreen/screens/screen_state.h"
#include "lockscreen/settings/lock_settings.h"
#include "lockscreen/skin/clock_face.h"
#include "lockscreen/skin/screen_layout.h"
#include "lockscreen/window/lock_state.h"
#include "lockscreen/window/lock_timers.h"
#include "platform/text/format.h"
#include "platform/text/wide_strings.h"
#include "platform/time/time_conversion.h"
#include "platform/time/time_format.h"

namespace {

// The large clock's character pictures always follow the English, United States names.
constexpr LCID kClockLocale = 1033;
// The analogue clock's hands: one picture per five-second (or five-minute) step of a quarter,
// turned by the quarter (the orientation codes of a quarter, half and three-quarter turn).
constexpr int kStepsPerQuarter = 15;
constexpr uint8_t kQuarterTurns[4] = {0, 1, 2, 4};

bool LoadClockPicture(Surface* cell, const WCHAR* path) {
  return LoadSurface(cell, &LockState.LockDisplay, path, SCALE_NATURAL, 0, 0, 0);
}

void ClockFolderPath(WCHAR* path, const WCHAR* format) {
  _snwprintf(path, MAX_PATH, format, LockState.InstallFolder, LockSettings.ClockFolder);
}

void ClockFolderPath(WCHAR* path, const WCHAR* format, int number) {
  _snwprintf(path, MAX_PATH, format, LockState.InstallFolder, LockSettings.ClockFolder, number);
}

int32_t CentredX(const Surface& s) { return (ScreenLayout.screenWidth - s.width) / 2; }

// A hand's picture for `step` (0 to 59) into `cell`, turned by its quarter. False when the
// picture could not be loaded (the cell keeps its old hand).
bool LoadHand(Surface* cell, const WCHAR* format, int step) {
  WCHAR path[MAX_PATH] = {};
  ClockFolderPath(path, format, step % kStepsPerQuarter);
  Surface picture{};
  bool loaded = LoadClockPicture(&picture, path);
  if (loaded) {
    const uint8_t turn = kQuarterTurns[(step / kStepsPerQuarter) % 4];
    loaded = turn ? RotateSurfaceCopy(cell, &picture, turn) : CropSurface(cell, &picture, 0, 0, 0, 0, 0);
  }
  DestroySurface(&picture);
  return loaded;
}

// Digit and panel clocks: each changed position loads its character's picture; the row is
// centred over the pictures that are there (an empty cell takes no room).
void UpdateDigitClock(const WCHAR* newText, const WCHAR* oldText) {
  const int32_t spacing = ScalePixels(3);
  WCHAR shown[kClockTextUnits] = {};
  wcsncpy(shown, newText, kClockTextUnits - 1);
  if (shown[0] == u'0' && shown[1] != u':' && ClockFace.blankDigit) {
    shown[0] = u'B';  // a blank in place of the leading zero
    if (ClockFace.type == Clock_Panel) {
      shown[2] = u'D';
      Clock.clockText[2] = u'D';
    }
  }
  const int count = std::min<int>(static_cast<int>(wcslen(shown)), kClockCellCount);
  const int oldLength = static_cast<int>(wcslen(oldText));
  int32_t total = 0;
  for (int i = 0; i < count; ++i) {
    Surface* cell = &ClockFace.cells[i];
    if (i >= oldLength || shown[i] != oldText[i]) {
      WCHAR path[MAX_PATH] = {};
      ClockLetterPath(path, ClockImageLetter(shown[i]));
      LoadClockPicture(cell, path);
    }
    if (cell->width > 0) total += cell->width + spacing;
  }
  ClockFace.characterCount = static_cast<BYTE>(count);
  ScreenLayout.clockX = (ScreenLayout.screenWidth - (total - spacing)) / 2;
  if (!ClockFace.amPm) return;
  SYSTEMTIME now{};
  GetLocalTime(&now);
  if (now.wHour == Clock.previousHour) return;
  Clock.previousHour = now.wHour;
  WCHAR path[MAX_PATH] = {};
  ClockFolderPath(path, now.wHour < 12 ? u"%s\\gfx\\%sa.png" : u"%s\\gfx\\%sp.png");
  LoadClockPicture(&ClockFace.cells[kClockAmPmCell], path);
}

// The analogue clock: the second hand at every new text, the other hands and the marker
// when their value changed.
void UpdateAnalogueClock() {
  SYSTEMTIME now{};
  GetLocalTime(&now);
  Surface* cells = ClockFace.cells;
  ScreenLayoutValues& l = ScreenLayout;
  if (LoadHand(&cells[4], u"%s\\gfx\\%scs%d.png", now.wSecond)) l.secondHandX = CentredX(cells[4]);
  if (now.wMinute != Clock.previousMinute) {
    Clock.previousMinute = now.wMinute;
    LoadHand(&cells[3], u"%s\\gfx\\%scm%d.png", now.wMinute);
    l.minuteHandX = CentredX(cells[3]);
  }
  if (now.wHour != Clock.previousHour) {
    Clock.previousHour = now.wHour;
    WCHAR path[MAX_PATH] = {};
    ClockFolderPath(path, now.wHour < 12 ? u"%s\\gfx\\%sca.png" : u"%s\\gfx\\%scp.png");
    LoadClockPicture(&cells[1], path);
    l.markerX = CentredX(cells[1]);
  }
  const uint16_t hourHand = static_cast<uint16_t>((now.wHour % 12) * 5 + now.wMinute / 12);
  if (hourHand != Clock.previousHourHand) {
    Clock.previousHourHand = hourHand;
    LoadHand(&cells[2], u"%s\\gfx\\%sch%d.png", hourHand);
    l.hourHandX = CentredX(cells[2]);
  }
  if (LockSettings.DebugOn) LogPrintf(u"Update Time");
}

// The large clock for a new clock text.
void RefreshLargeClock(const WCHAR* newText, const WCHAR* oldText) {
  const BYTE state = LockState.ScreenState;
  if (state == Screen_PasswordPad || state == Screen_EmergencyDialer) {
    UpdateSmallTime();  // the pad borrows the clock's cells; only its small clock shows
    return;
  }
  if (state == Screen_RingVolume || state == Screen_PowerOff) UpdateSmallTime();
  if (ClockFace.type == Clock_Digits || ClockFace.type == Clock_Panel)
    UpdateDigitClock(newText, oldText);
  else
    UpdateAnalogueClock();
  RequestRedraw(0);
}

}  // namespace

void UpdateTime(BYTE quiet) {
  const BYTE state = LockState.ScreenState;
  if (state == Screen_IncomingCall || state == Screen_OutgoingCall) return;
  WCHAR text[kClockTextUnits] = {};
  if (GetTimeFormatW(kClockLocale, 0, nullptr, LockSettings.ClockFormat, text, kClockTextUnits) == 0) text[0] = 0;
  if (LockSettings.DebugOn) LogPrintf(u"time %s (%s)", text, Clock.clockText);
  // Compared over the new text's length: a failed format (empty) counts as unchanged.
  if (wcsncmp(text, Clock.clockText, wcslen(text)) != 0) {
    WCHAR oldText[kClockTextUnits] = {};
    wcsncpy(oldText, Clock.clockText, kClockTextUnits - 1);
    wcsncpy(Clock.clockText, text, kClockTextUnits - 1);
    RefreshLargeClock(text, oldText);
  }
  UpdateMinute();
  UpdateDate(quiet);
}
