// The kinds of the page items: what an item holds, how it steps and how it is shown.
#pragma once

#include "platform/kernel/types.h"

enum ItemKind : BYTE {
  Kind_Caption = 0,          // a caption line, holds nothing
  Kind_Switch = 1,           // 0 or 1, a tap flips it
  Kind_Seconds = 2,          // 0 or 5-60 seconds in steps of 1 and 5
  Kind_CallerScreen = 3,     // 0 off, 1-3 the caller screen's three layouts
  Kind_SlideToAnswer = 4,    // 0-2 "Only Locked", "Always"
  Kind_FullBattery = 5,      // 0-2 "Charging", "Always"
  Kind_Hundreds = 6,         // hundreds of milliseconds
  Kind_ActionOnAC = 7,       // 0-2 "Unlock", "Lock"
  Kind_HeadphoneClose = 8,   // 0-2 "Fenu", "Fenu & BT"
  Kind_PasswordSwitch = 9,   // 0 or 1, a tap opens the password pad
  Kind_WholeSeconds = 10,    // seconds, plain stepper
  Kind_Speed = 11,           // a number, plain stepper
  Kind_Minutes = 12,         // 0-60 minutes in steps of 1, 5 and 10
  Kind_Count = 13,           // a number, plain stepper
  Kind_Days = 14,            // 0-100 days in steps of 1, 7 and 10
  Kind_Led = 15,             // an LED index up to LedMax
  Kind_TextShadow = 16,      // 0-2 "Normal", "Glow"
  Kind_Opacity = 17,         // a number, plain stepper
  Kind_CountryCode = 18,     // 1-998, wrapping
  Kind_Tasks = 19,           // 0-2 "Active", "Due Today"
  Kind_DisplayMode = 20,     // 0-2 the display back-end
  Kind_Alignment = 21,       // 0-2 left, centre, right
  Kind_Curtain = 23,         // 0-2 "Normal", "Float"
  Kind_ExceptionList = 29,   // a tap opens the exceptions list
  Kind_DateFormat = 30,      // the five format choosers' index 0-2
  Kind_TimeFormat = 31,
  Kind_AptTimeFormat = 32,
  Kind_AptDateFormat = 34,
  Kind_Time2Format = 35,
  Kind_Weather = 50,         // weather provider 0-7
  Kind_ClockFolder = 53,     // clock folder index 0-5
  Kind_PasswordTime = 54,    // password time index 0-6
  Kind_Clock2Folder = 55,
  Kind_WallpaperPortrait = 61,
  Kind_WallpaperLandscape = 62,
  Kind_LockSound = 63,
  Kind_UnlockSound = 64,
  Kind_SleepTimer = 65,
  Kind_UnlockProgram = 66,
  Kind_TextLine = 98,        // a tappable line of text
  Kind_Button = 99,          // a button
};

// The values an item of the kind can hold: the kind's fixed limits, or 0 to the item's
// maximum for the plain steppers.
struct ItemRange {
  int32_t low;
  int32_t high;
};
ItemRange ItemRangeOf(BYTE kind, int32_t maximum);

// True for the kinds that take two rows of a page.
bool IsTwoRowKind(BYTE kind);
