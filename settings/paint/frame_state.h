// What a frame of the settings program is drawn from besides the items and the layout: the
// marks the touch handling and the dialogs set (read here; the theme jobs' are in
// settings/theme/theme_panel.h), and the values
// the drawing keeps for itself (the scroll thumb's fade, the about line's ticker).
#pragma once

#include <cstdint>

#include "platform/kernel/types.h"
#include "settings/layout/settings_layout.h"

inline constexpr BYTE kNoRow = 255;

// DialogMode: the confirm dialog shown in the bottom bar's place.
enum DialogModeValue : BYTE {
  Dialog_None = 0, Dialog_Save = 1, Dialog_Default = 2, Dialog_Exit = 3, Dialog_Language = 4, Dialog_DeleteException = 5
};

struct FrameStateValues {
  // ---- set by the touch handling and the dialogs ----
  BYTE HighlightRow = kNoRow;  // the row lit, kNoRow none
  BYTE Dragging = 0;           // a finger moves the list
  double FlingY = 0.0;         // the fling still to run; 0 none
  BYTE DialogMode = Dialog_None;
  BYTE YesPressed = 0, NoPressed = 0;
  BYTE BottomPressed[Bottom_Count] = {};
  BYTE SleepStartPressed = 0;  // the sleep timer's Start button
  BYTE ThemeSavePressed = 0, ThemeLoadPressed = 0, ThemeCancelPressed = 0;
  BYTE AddExceptionPressed = 0;  // the exceptions list's Add button
  // ---- kept by the drawing ----
  BYTE ThumbOpacity = 0;       // 0..20
  double TickerX = 100.0;      // the about line's x: it waits while above 0, once per run
  DWORD TickerTime = 0;        // the tick of its last step
};

extern FrameStateValues FrameState;
