// The screen the settings program shows.
#pragma once

#include "platform/kernel/types.h"

enum UiStateValue : BYTE {
  State_Menu = 0,       // the main list of the 14 settings pages
  State_Page = 1,       // one settings page
  State_Password = 2,   // the four-digit password pad
  State_Timer = 3,      // the sleep timer's hour and minute wheels
  State_Theme = 4,      // the theme page: save, load, progress
  State_Language = 5,   // the language list
  State_Exception = 6,  // the exceptions list
};
