// The lock screen's measured pictures and texts, empty until their parts fill them.
#include "lockscreen/paint/panel_surfaces.h"

// ---- slider captions (rendered from the texts) ----
Surface UnlockCaption = {};
Surface AnswerCaption = {};
Surface IgnoreCaption = {};

// ---- clock lines ----
Surface DateSurface = {};
Surface NextAlarmSurface = {};

// ---- appointment lines ----
Surface AppointmentTimeLines[kAppointmentLineCount] = {};
Surface AppointmentSubjectLines[kAppointmentLineCount] = {};

// ---- last call ----
Surface LastCallCallerSurface = {};
BYTE LastCallLineShown = {};

// ---- caller screen ----
Surface CallerPicture = {};

// ---- weather ----
Surface WeatherIcon = {};
Surface WeatherText = {};
int32_t WeatherIconX = {};

// ---- music bar ----
Surface MusicPlay = {};
Surface MusicPause = {};
Surface MusicForward = {};
Surface MusicBackward = {};
Surface MusicVolumeKnob = {};
Surface MusicVolumeOn = {};
Surface MusicVolumeOff = {};
BYTE FenuTitleShown = {};
BYTE MusicBarOpen = {};

// ---- battery screen (while charging) ----
Surface BatteryMain = {};
Surface Battery2 = {};
Surface Battery3 = {};
Surface BatteryGauge = {};
Surface BatteryCharge = {};
BYTE ChargingPictureShown = {};

// ---- PIN pad ----
Surface PinKeyPicture = {};

// ---- notification panel ----
Surface PanelBox = {};

// ---- volume control ----
Surface VolumeBarPicture = {};
Surface VolumeButtonPicture = {};
Surface VolumeLabels[kVolumeLabelCount] = {};
int32_t VolumeSegmentHeight = {};
int32_t VolumeHalfButtonWidth = {};

// ---- owner line ----
Surface OwnerLine = {};
