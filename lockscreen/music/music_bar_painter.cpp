// PaintMusicBar: the bar's buttons, their glows and the volume bar with its knob.
#include <algorithm>

#include "library/blit.h"
#include "lockscreen/input/touch_state.h"
#include "lockscreen/music/music_bar.h"
#include "lockscreen/paint/panel_surfaces.h"
#include "lockscreen/paint/pressed_glow.h"
#include "lockscreen/skin/screen_layout.h"
#include "lockscreen/window/kept_values.h"
#include "lockscreen/window/lock_state.h"

namespace {

// Draws the music bar while it is open or still fading out, and moves its fade one step after each
// drawing. PaintMusicBar takes the weaker of the screen's opacity and the bar's own fade, draws
// the buttons with their glows, then the volume bar and the knob. The knob's place is left in
// MusicBar.knobX, and one glow record serves all the buttons.
constexpr BYTE kOffBarMaxOpacity = 20;
constexpr BYTE kOnBarMaxOpacity = 30;
// Opening from 0 to 32 takes eight frames at 4 a frame; closing at 8 a frame takes four.
constexpr BYTE kOpenStep = 4;
constexpr BYTE kCloseStep = 8;

void StepFade() {
  BYTE& fade = MusicBar.fade;
  if (Panels.MusicBarOpen)
    fade = static_cast<BYTE>(std::min<int>(kOpaque, fade + kOpenStep));
  else
    fade = static_cast<BYTE>(std::max<int>(0, fade - kCloseStep));
}

}  // namespace

void PaintMusicBar(BYTE opacity) {
  // A closed bar is still drawn until its fade has reached 0.
  if (!Panels.MusicBarOpen && MusicBar.fade == 0) return;
  const BYTE a = std::min(opacity, MusicBar.fade);
  Display* display = &LockState.LockDisplay;
  const ScreenLayoutValues& l = ScreenLayout;
  const Surface& play = Kept.FenuPlayState ? Panels.MusicPlay : Panels.MusicPause;
  const int32_t row = l.musicButtonsY;
  BlitSurface(&Panels.MusicForward, display, l.musicForwardX, row, BLEND_ALL, a);
  BlitSurface(&Panels.MusicBackward, display, l.musicBackwardX, row, BLEND_ALL, a);
  BlitSurface(&play, display, l.musicPlayX, row, BLEND_ALL, a);
  PaintPressedGlow(&MusicBar.glow, Touch.PlayHeld, l.musicPlayX, row, play.width, play.height, a);
  PaintPressedGlow(&MusicBar.glow, Touch.ForwardHeld, l.musicForwardX, row, Panels.MusicForward.width,
                   Panels.MusicForward.height, a);
  PaintPressedGlow(&MusicBar.glow, Touch.BackwardHeld, l.musicBackwardX, row, Panels.MusicBackward.width,
                   Panels.MusicBackward.height, a);

  // Integer share of the bar's width: volume 45 on a 200 pixel picture fills 90 pixels.
  const int32_t filled = Kept.FenuVolume * Panels.MusicVolumeOn.width / 100;
  BlitSurface(&Panels.MusicVolumeOff, display, l.musicVolumeBarX, l.musicVolumeBarY, BLEND_KEYED,
              std::min(a, kOffBarMaxOpacity));
  if (filled > 0)
    BlitSurface(&Panels.MusicVolumeOn, display, l.musicVolumeBarX, l.musicVolumeBarY, filled,
                Panels.MusicVolumeOn.height, 0, 0, BLEND_KEYED,
                std::min(a, kOnBarMaxOpacity));
  const Surface& knob = Panels.MusicVolumeKnob;
  // The knob is centred on the end of the filled part, so at volume 0 half of it stands left of
  // the bar.
  MusicBar.knobX = l.musicVolumeBarX + filled - knob.width / 2;
  BlitSurface(&knob, display, MusicBar.knobX, l.musicVolumeKnobY, BLEND_KEYED, a);
  PaintPressedGlow(&MusicBar.glow, Touch.VolumeKnobHeld, MusicBar.knobX, l.musicVolumeKnobY, knob.width, knob.height,
                   a);
  StepFade();
}
