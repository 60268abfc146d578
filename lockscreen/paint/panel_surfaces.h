// The pictures and rendered texts of the lock screen's lines, panels and controls
// that the layout measures and the painters draw. Each group is filled by the part of
// the lock screen that loads or renders it; until then a surface is empty and measures
// 0 x 0, so every position computed from it stays defined.
#pragma once

#include <cstdint>

#include "library/surface.h"
#include "platform/types.h"

inline constexpr int kAppointmentLineCount = 6;
inline constexpr int kVolumeLabelCount = 5;
inline constexpr int kVolumeLabelSystem = 2;  // order: Vibrate, Silent, System, Ringtone, Volume

// ---- slider captions (rendered from the texts) ----
extern Surface UnlockCaption;        // the slider's caption ("slide to unlock" or "slide to view")
extern Surface AnswerCaption;        // the caller slider's answer text (or "slide to answer")
extern Surface IgnoreCaption;        // the two-way caller slider's ignore text

// ---- clock lines ----
extern Surface DateSurface;          // the date line under the clock
extern Surface NextAlarmSurface;     // the next-alarm line; no height without an alarm

// ---- appointment lines ----
extern Surface AppointmentTimeLines[kAppointmentLineCount];
extern Surface AppointmentSubjectLines[kAppointmentLineCount];
// (how many of them are shown is the settings' AppointmentLines)

// ---- last call ----
extern Surface LastCallCallerSurface;  // the caller of the last call, beside the last-call label
extern BYTE LastCallLineShown;         // the last-call line stands under the appointments

// ---- caller screen ----
extern Surface CallerPicture;

// ---- weather ----
extern Surface WeatherIcon;
extern Surface WeatherText;
extern int32_t WeatherIconX;           // the provider's icon position

// ---- music bar ----
extern Surface MusicPlay;              // pplay.png
extern Surface MusicPause;             // ppause.png
extern Surface MusicForward;           // pforward.png
extern Surface MusicBackward;          // pbackward.png
extern Surface MusicVolumeKnob;        // pbarbutton.png
extern Surface MusicVolumeOn;          // pbaron.png, the filled volume bar
extern Surface MusicVolumeOff;         // pbaroff.png, the empty volume bar
extern BYTE FenuTitleShown;            // a music title stands in place of the date line
extern BYTE MusicBarOpen;              // the user opened the music bar

// ---- battery screen (while charging) ----
extern Surface BatteryMain;            // battery1.png, or the one level picture
extern Surface Battery2;
extern Surface Battery3;
extern Surface BatteryGauge;           // batteryg.png
extern Surface BatteryCharge;          // batteryc.png
extern BYTE ChargingPictureShown;      // the charging picture flag

// ---- PIN pad ----
extern Surface PinKeyPicture;          // pwkey.png

// ---- notification panel ----
extern Surface PanelBox;

// ---- volume control ----
extern Surface VolumeBarPicture;       // vcbar.png
extern Surface VolumeButtonPicture;    // vcbutton.png
extern Surface VolumeLabels[kVolumeLabelCount];
extern int32_t VolumeSegmentHeight;    // h(vcbar.png) / 4, stored when the control opens
extern int32_t VolumeHalfButtonWidth;  // w(vcbutton.png) / 2, likewise

// ---- owner line ----
extern Surface OwnerLine;
