// The chooser's texts: each read once from lang.ini with its English default and kept to its
// maximum length, and the labels rendered from them (the buttons' words, the notices, the
// browse hint and the Done button).
#pragma once

#include <cstdint>

#include "library/surface.h"
#include "platform/kernel/types.h"

enum ChooserTextId : int {
  Text_OK,
  Text_NoService,
  Text_FlightMode,
  Text_KeloWallpaperFolder,
  Text_KeloWallpaper,
  Text_Portrait,
  Text_Landscape,
  Text_Cancel,
  Text_Delete,
  Text_SortByTime,
  Text_SortByName,
  Text_Refresh,
  Text_KeloSound,
  Text_Play,
  Text_Stop,
  Text_Lock,
  Text_Unlock,
  Text_LoadThisTheme,
  Text_UnlockRunExe,
  Text_AddThisExe,
  Text_NoPicture,
  Text_FileCorrupt,
  Text_AscendSymbol,
  Text_DescendSymbol,
  Text_BrowseHints,
  kChooserTextCount,
};

struct ChooserTextEntry {
  const char16_t* key;           // with its "="
  const char16_t* defaultText;
  UINT maximum;                  // units with the terminator
};

extern const ChooserTextEntry kChooserTexts[kChooserTextCount];

inline constexpr UINT kLongestChooserText = 80;

struct ChooserTextValues {
  WCHAR text[kChooserTextCount][kLongestChooserText] = {};
  Surface questionLabel = {};     // " ?" white, bold
  Surface okLabel = {};           // dark on the light background, bold
  Surface dotsLabel = {};         // "..." dark on the light background, bold
  Surface cancelDarkLabel = {};   // dark on the light background, bold
  Surface cancelWhiteLabel = {};  // white, bold
  Surface lockLabel = {};
  Surface unlockLabel = {};
  Surface noPictureLabel = {};
  Surface fileCorruptLabel = {};
  Surface browseHintLabel = {};
  Surface doneButton = {};        // pbutton.png with " Done " drawn on it
};

extern ChooserTextValues ChooserTexts;

const WCHAR* ChooserText(ChooserTextId id);
void LoadChooserTexts();
// The text drawn white, centred, into the button, which is widened to the text when narrower.
void DrawButtonText(Surface* button, const WCHAR* text);
// The button widened to `width` by stretching its middle column.
void WidenButton(Surface* button, int32_t width);
void ReleaseChooserTexts();
