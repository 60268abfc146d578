// The panel surfaces: the pictures and rendered texts of the lock screen's lines, panels,
// curtains and controls that the layout measures and the painters draw, and the few values
// prepared with them, in one record. Each group is filled by the part of the lock screen
// that loads or renders it; until then a surface is empty and measures 0 x 0 (and a value
// is 0), so every position computed from it stays defined and the painters draw nothing
// for it. All of it is owned by the window thread (the weather has a record of its own,
// lockscreen/weather/weather_forecast.h).
#pragma once

#include <cstdint>

#include "library/surface.h"
#include "lockscreen/window/kept_values.h"
#include "platform/kernel/types.h"

inline constexpr int kAppointmentLineCount = 6;
inline constexpr int kVolumeLabelCount = 5;
inline constexpr int kVolumeLabelSystem = 2;  // order: Vibrate, Silent, System, Ringtone, Volume
// The glint frames of a slider caption: frame 0 is the white text without alpha plane;
// frames 1..29 carry a band of light.
inline constexpr int kGlintFrameCount = 30;
// The owner line's text: the name (at most 49 characters) and the telephone (at most 29) as
// "%s (%s)", at most 81 characters; the buffer holds more than the longest line can be.
inline constexpr UINT kOwnerLineUnits = 128;

struct PanelSurfacesValues {
  // ---- slider captions (rendered from the texts) ----
  Surface UnlockCaption = {};                   // the slider's caption ("slide to unlock" or "slide to view")
  Surface CaptionGlint[kGlintFrameCount] = {};  // its glint frames
  Surface AnswerCaption = {};                   // the caller slider's answer text (or "slide to answer")
  Surface IgnoreCaption = {};                   // the two-way caller slider's ignore text
  Surface AnswerGlint[kGlintFrameCount] = {};   // (CallerID and Slide2Answer)
  Surface IgnoreGlint[kGlintFrameCount] = {};   // two-way slider only

  // ---- curtains ----
  // The top curtain: topbar.png scaled to a one-pixel strip of the top-area height
  // (`TopCurtain` 1) or gfx\ftopbar.png grown to it (`TopCurtain` 2); empty with `TopCurtain` 0.
  Surface TopCurtainSurface = {};
  // topbar.png scaled to a one-pixel-wide strip (BottomCurtain on), 60 scaled pixels high
  // (160 during call waiting); empty with BottomCurtain off.
  Surface BottomCurtainStrip = {};

  // ---- clock lines ----
  Surface DateSurface = {};        // the date line under the clock
  Surface NextAlarmSurface = {};   // the next-alarm line; no height without an alarm
  int32_t NextAlarmX = 0;          // its x
  Surface SmallClockSurface = {};  // the small clock in the top bar's centre while the slider's action runs

  // ---- appointment lines (how many of them are shown is the settings' AppointmentLines) ----
  Surface AppointmentTimeLines[kAppointmentLineCount] = {};
  Surface AppointmentSubjectLines[kAppointmentLineCount] = {};

  // ---- last call ----
  Surface LastCallCallerSurface = {};  // the caller of the last call, beside the last-call label
  Surface LastCallLabel = {};          // "  %s " of s_LastCall (CallerID)
  Surface LastCallTimeSurface = {};    // the time of the last call, right of the label
  BYTE LastCallLineShown = 0;          // the last-call line stands under the appointments

  // ---- caller screen (the caller's name, number and number label and the picture's frame
  // lie in the clock's cells 0 to 3 while it is up) ----
  Surface CallerPicture = {};
  // The caller line: the name (or the number) in bold, copied into the last-call line when
  // the call is answered.
  Surface CallerLine = {};
  // topbar.png scaled to a one-pixel-wide strip of the caller curtain's height (TopCurtain on).
  Surface CallerTopCurtain = {};
  // The caller buttons image: buttons.png (answer, answer pressed, ignore, ignore pressed) or,
  // during call waiting, buttonL.png (normal, pressed); and the width of one of its cells.
  Surface CallerButtons = {};
  int32_t CallerButtonCellWidth = 0;
  // The shared wide button, its normal and its pressed look side by side (buttonR.png during
  // call waiting, buttonD.png while dialling out; the emergency dialer's and the power-off
  // screen's own), and half its width.
  Surface WideButton = {};
  int32_t WideButtonHalfWidth = 0;
  // The labels of the three buttons of call waiting: Ignore, Hold Call + Answer, End Call +
  // Answer.
  Surface CallerIgnoreLabel = {};
  Surface CallerHoldLabel = {};
  Surface CallerEndLabel = {};

  // ---- counters ----
  Surface UnreadCountText[kUnreadCounterCount] = {};  // each counter's count for its badge (DrawUnreadCount)

  // ---- music bar ----
  Surface MusicPlay = {};        // pplay.png
  Surface MusicPause = {};       // ppause.png
  Surface MusicForward = {};     // pforward.png
  Surface MusicBackward = {};    // pbackward.png
  Surface MusicVolumeKnob = {};  // pbarbutton.png
  Surface MusicVolumeOn = {};    // pbaron.png, the filled volume bar
  Surface MusicVolumeOff = {};   // pbaroff.png, the empty volume bar
  BYTE FenuTitleShown = 0;       // a music title stands in place of the date line
  BYTE FenuTitleBlank = 0;       // ... but it is a single blank, so the date line keeps the date
  BYTE MusicBarOpen = 0;         // the user opened the music bar
  BYTE AlbumBackground = 0;      // the music album picture is the background (the wallpaper surface holds it)

  // ---- battery screen (while charging) ----
  Surface BatteryMain = {};  // battery1.png, or the one level picture
  Surface Battery2 = {};
  Surface Battery3 = {};
  Surface BatteryGauge = {};      // batteryg.png
  Surface BatteryCharge = {};     // batteryc.png
  BYTE ChargingPictureShown = 0;  // the charging picture flag
  BYTE BatteryPowerState = 0;     // 0 on battery, 1 on external power, 2 on external power at 100 %

  // ---- PIN pad ----
  Surface PinKeyPicture = {};  // pwkey.png

  // ---- notification panel and the busy-SMS offer ----
  Surface PanelBox = {};
  // The panel's fade, 0 (not shown) to 32: a loader sets 2; it rises while the panel's screen
  // lasts and falls once the lock screen is the screen again, until the panel is unloaded.
  BYTE PanelOpacity = 0;
  int32_t PanelIconCellX = 0;  // the source x of the panel's cell of notice.png
  // ptbutton.png (normal and pressed) of the busy-SMS offer; empty for every other panel. Its
  // cell width and the gap between the buttons and the box's edges.
  Surface PanelButtons = {};
  int32_t PanelButtonCellWidth = 0;
  int32_t PanelButtonGap = 0;
  Surface BusySmsSendLabel = {};  // s_Send and s_Cancel on the busy-SMS buttons (CallerID, SendBusySMS)
  Surface BusySmsCancelLabel = {};

  // ---- volume control ----
  Surface VolumeBarPicture = {};                 // vcbar.png
  Surface VolumeButtonPicture = {};              // vcbutton.png
  Surface VolumeLabels[kVolumeLabelCount] = {};  // Vibrate, Silent, System, Ringtone, Volume
  int32_t VolumeSegmentHeight = 0;               // h(vcbar.png) / 4, stored when the control opens
  int32_t VolumeHalfButtonWidth = 0;             // w(vcbutton.png) / 2, likewise

  // ---- the owner line (ShowOwnerInfo) and the about line ----
  Surface OwnerLine = {};
  WCHAR OwnerLineText[kOwnerLineUnits] = {};
  // The about line (the program's name, version and maker) and the width of its final word
  // alone, which the power-off screen leaves showing at the left edge.
  Surface AboutLine = {};
  int32_t AboutTailWidth = 0;
};

extern PanelSurfacesValues Panels;
