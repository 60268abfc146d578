/*
 * Runs the three items of the sound menu on the path that the file flow keeps in
 * FileFlow.chosenFile. The first closes the menu and hands over to the Lock / Unlock choice, whose
 * buttons the file flow handles; the other two start and stop playback.
 */
#include "chooser/touch/sound_menu.h"

#include "chooser/chrome/chrome_state.h"
#include "chooser/skin/chooser_skin.h"
#include "chooser/texts/chooser_texts.h"
#include "chooser/touch/file_flow.h"
#include "chooser/window/chooser_state.h"
#include "library/log_file.h"
#include "library/text_render.h"
#include "platform/gdi/text.h"
#include "platform/sound/sound.h"

namespace {

// SND_ASYNC returns at once, so the touch handler is not held up while the file plays.
constexpr UINT kSoundFlags = SND_ASYNC | SND_NODEFAULT;
constexpr DWORD kProcessScope = 1;
using SndStopFunction = HRESULT (*)(DWORD scope, void* sound);

}  // namespace

void SoundMenuAction(int32_t item) {
  switch (item) {
    case 0:
      ChooserChrome.menuTop = ChooserLayout.menuStartTop;
      ChooserState.MenuOpen = 0;
      ChooserState.MenuState = kLockUnlockChoice;
      RenderText(&ChooserChrome.titleLabel, &ChooserState.ChooserDisplay, ChooserState.FontHeight, 700,
                 RGB(255, 255, 255), ChooserText(Text_KeloSound), DT_LEFT | DT_TOP, 0, 0, 0, RGB(0, 0, 0), 0, 0);
      return;
    case 1:
      if (ChooserState.DebugOn) LogPrintf(u"Play %s", FileFlow.chosenFile);
      sndPlaySoundW(FileFlow.chosenFile, kSoundFlags);
      return;
    // A null name stops what is playing.
    case 2: sndPlaySoundW(nullptr, kSoundFlags); return;
    default: return;
  }
}

void StopProcessSounds() {
  if (!ChooserState.SndStop) return;
  reinterpret_cast<SndStopFunction>(ChooserState.SndStop)(kProcessScope, nullptr);
}
