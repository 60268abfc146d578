// The value texts of the items that show a text rather than a number: the clock folders,
// the weather provider, the display mode, the appointment alignment, the password grace time
// and the five paths the chooser writes, each rendered once into a picture when its value
// changes; the pictures of the format samples; and the items a path or a wallpaper keeps in
// step (the sounds and the unlock program on, Unlock to Home and the GIF items usable).
#pragma once

#include "library/surface.h"
#include "platform/kernel/types.h"

// The five format samples: the format and a sample of it on two lines.
enum FormatSample : BYTE {
  Sample_Date, Sample_Time, Sample_AppointmentTime, Sample_AppointmentDate, Sample_Time2, Sample_Count
};

struct ValueTextsValues {
  Surface ClockFolderText, Clock2FolderText, WeatherProviderText, DisplayModeText, AlignmentText, PasswordTimeText;
  Surface WallpaperText, WallpaperLText, LockSoundText, UnlockSoundText, UnlockRunText;
  Surface SleepTimerText;  // the time the sleep timer has left, or nothing
  Surface Samples[Sample_Count];
};

extern ValueTextsValues ValueTexts;

// The weather provider names of ShowWeather 0..7 (0 none).
inline constexpr int kWeatherProviderCount = 8;
extern const char16_t* const kWeatherProviderNames[kWeatherProviderCount];
// The display back-ends' names of DisplayMode 0..2.
inline constexpr int kDisplayModeCount = 3;
extern const char16_t* const kDisplayModeNames[kDisplayModeCount];

// Each stores the index (taken as a byte) and renders its text. A provider beyond the
// table shows an empty name; a display mode or alignment beyond 2 is stored as 2; a grace
// time beyond the table is stored and shown as its first step.
void SetWeatherProvider(int index);
void SetDisplayMode(int index);
void SetAppointmentAlignment(int index);
void SetPasswordTime(int index);
// The clock folders' texts, from ClockPath and Clock2Path as they stand.
void RenderClockFolderText();
void RenderClock2FolderText();

// Each reads its value from the configuration key (empty when it cannot be read) and renders
// it; the sounds set their items on while a path is set, the unlock program its item and
// Unlock to Home's depends-on.
void RenderWallpaperText();
void RenderWallpaperLText();
void RenderLockSoundText();
void RenderUnlockSoundText();
void RenderUnlockRunText();
// The five above (after a change of the screen's width).
void RenderPathTexts();
// The sleep timer's time left in dark type on the key, one line; an empty text empties it.
void RenderSleepTimerText(const WCHAR* text);
// The GIF items are usable while either wallpaper names a GIF file.
void UpdateGifItems();

// A format sample: "format\nsample" in two centred lines, a screen wide and one row high.
void RenderFormatSample(FormatSample which, const WCHAR* format, const WCHAR* sample);
// The date format's sample: today in DateFormat.
void RenderDateSample();
// The appointment formats' samples: the time now, and today's date (the system's short date
// for the empty format).
void RenderAppointmentTimeSample();
void RenderAppointmentDateSample();

// Gives every picture back (program exit).
void ReleaseValueTexts();
