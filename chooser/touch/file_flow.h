// The file flow's touch handling: the file list and its folder list, the sound menu, the
// Lock / Unlock choice and the theme, program and exceptions questions, and the values and
// messages that carry a choice to the settings program.
#pragma once

#include <cstdint>

#include "platform/kernel/types.h"

struct FileFlowValues {
  WCHAR chosenFile[MAX_PATH] = {};  // the full path of the row that opened a menu or question
  int32_t chosenRow = -1;           // the row offered for the exceptions list
};

extern FileFlowValues FileFlow;

inline constexpr BYTE kLockUnlockChoice = 8;
inline constexpr BYTE kThemeQuestion = 9;
inline constexpr BYTE kProgramQuestion = 10;
inline constexpr BYTE kExceptionQuestion = 11;

void TouchDownFileList(int32_t x, int32_t y);
void TouchUpFileList(int32_t x, int32_t y);
