// The texts the settings program's screens share, from `lang.ini` with their English
// defaults, and the short ones pre-rendered once at start-up into pictures: the buttons and
// the confirm dialog's words, the choice pictures of the two-choice items, the option
// pictures, the password pad's prompts, the sleep timer's words, the theme messages and
// the status bar's texts. The page titles go into the page table.
#pragma once

#include "library/surface.h"
#include "platform/files/text_files.h"
#include "platform/kernel/types.h"

inline constexpr int kOptionPictureCount = 8;

// The choice pictures, in the order of their keys.
enum ChoicePicture : BYTE {
  Choice_FullScreen, Choice_Thumbnail, Choice_Framed, Choice_Lock, Choice_Unlock, Choice_Normal, Choice_Glow,
  Choice_Float, Choice_Active, Choice_DueToday, Choice_Charging, Choice_Fenu, Choice_FenuBT, Choice_OnlyLocked,
  Choice_Always, Choice_Count
};

struct CommonTextsValues {
  // ---- texts kept (capacity with the terminator) ----
  WCHAR OK[10], No[10], Yes[10], Save[10], Default[50], Cancel[10], On[50], Off[50], Option[10];
  WCHAR Left[10], Center[10], Right[10];
  WCHAR EnterNewPw[50], ReenterPw[50], EnterOldPw[50], EnterWrongPw[50];
  WCHAR SleepFenu[50], Start[10], In[10], Hour[10], Hours[10], Min[10], Mins[10];
  WCHAR ChangeTo[20], Delete[10];
  WCHAR Settings[50], NoService[20], FlightMode[20];
  WCHAR Donate[50];
  WCHAR SaveTheme[20], LoadTheme[20], SavingTheme[50], LoadingTheme[50], InvalidTheme[50], CheckingTheme[50];
  WCHAR ChoiceTexts[Choice_Count][50];
  // ---- pictures ----
  Surface OkQuestion;                  // ", OK?": the end of the confirm dialog's question
  Surface NoPicture, YesPicture;
  Surface SavePictures[2], DefaultPictures[2];
  Surface CancelPicture;
  Surface OnPicture, OffPicture;
  Surface OptionPictures[kOptionPictureCount];  // "option 1" to "option 8"
  Surface ChoicePictures[Choice_Count];
  Surface DonatePicture;               // the About page's button text
};

extern CommonTextsValues CommonTexts;

// Reads every common text (each key's default when `lang.ini` cannot be opened) and renders
// the pictures for the settings program's display, then the fourteen page titles into the
// page table. Once, at start-up, before BuildPageItems.
void LoadCommonTexts();
// Reads the texts alone from the open file (null: the defaults), without pictures: the
// first part of LoadCommonTexts.
void ReadCommonTexts(KFILE* langFile);
// The fourteen page titles from the open file into the page table.
void ReadPageTitles(KFILE* langFile);
// Gives every picture back (program exit).
void ReleaseCommonTexts();
