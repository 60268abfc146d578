// The language list and the change of language. The pack `KeloLanguagePack.zip` beside the
// programs holds one complete `lang.ini` per language, as the item "lang.<key name>.ini"
// (names compared in either case). The list shows the 39 languages by the `l_<key name>=`
// texts of the current `lang.ini` (their own names without it); choosing one installs its
// item as `lang.ini`, which every program reads at its next start.
#pragma once

#include "platform/kernel/types.h"

inline constexpr int kLanguageCount = 39;

// The list widget filled with the 39 languages, the screen's title rendered into the pad's
// prompt slot and the list's scroll range set. Called when the Language page opens.
void BuildLanguageList();
// The selected language's item of the pack installed as `lang.ini`: written in full under a
// temporary name and put in the old file's place only then, so that a damaged pack, a missing
// item or a file that cannot be written leaves `lang.ini` as it was (logged; no message).
// The selection is cleared.
void ChangeLanguage();
