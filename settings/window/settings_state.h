// The settings program's program-wide state: its folder, window and display, the screen
// size and angles, the screen shown, the life flags of start-up and leaving, and the task
// bar it moved away. All of it is owned by the window thread.
#pragma once

#include <cstdint>

#include "library/display.h"
#include "platform/kernel/types.h"

// DisplayOverride: the back-end the command line asked for.
inline constexpr BYTE kNoOverride = 0;
inline constexpr BYTE kOverrideDirectDraw = 1;  // "-ddraw"
inline constexpr BYTE kOverrideGdi = 2;         // "-gdi"

struct SettingsStateValues {
  // ---- the program and its window ----
  HINSTANCE Instance = nullptr;
  HWND MainWindow = nullptr;
  WCHAR ProgramFolder[MAX_PATH] = {};  // the folder of the program file, without the trailing backslash
  Display SettingsDisplay = {};        // the one display back-end of the program
  uint8_t BackEnd = 0;                 // the back-end kind InitDisplay took
  BYTE DisplayOverride = kNoOverride;

  // ---- the screen ----
  int32_t ScreenWidth = 0;
  int32_t ScreenHeight = 0;
  int32_t HalfHeight = 0;
  // The orientation codes: the current one, the drawing angle and the layout's.
  int32_t CurrentAngle = 0;
  int32_t DrawingAngle = 0;
  int32_t LayoutAngle = 0;
  BYTE UiState = 0;  // UiStateValue
  // The vertical scroll position of the list or page shown (the slide-in moves it too).
  int32_t ScrollOffset = 0;

  // ---- life ----
  BYTE Started = 0;         // the slide-in has run once; before it size, activation and focus do nothing
  BYTE Leaving = 0;         // FinishSettings ran: the arrow keys no longer scroll
  BYTE ChooserStarted = 0;  // KeloC was started or asked to choose; cleared on the next focus
  BYTE Ended = 0;           // ExitSettings ran: a second call does nothing

  // ---- the task bar while it is moved away ----
  HWND HiddenTaskBar = nullptr;
  RECT TaskBarRect = {};
};

extern SettingsStateValues SettingsState;
