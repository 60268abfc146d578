// The slider caption and its glint frames.
#include "lockscreen/paint/slider_caption.h"

#include <algorithm>

#include "library/scale_pixels.h"
#include "library/surface_transforms.h"
#include "library/tahoma_font.h"
#include "library/text_render.h"
#include "lockscreen/paint/lock_animation.h"
#include "lockscreen/paint/panel_surfaces.h"
#include "lockscreen/screens/screen_state.h"
#include "lockscreen/skin/lang_texts.h"
#include "lockscreen/skin/screen_layout.h"
#include "lockscreen/skin/skin_images.h"
#include "lockscreen/window/lock_state.h"
#include "platform/gdi/gdi.h"

namespace {

// Prepares the slider's caption and the sweep of light across it. SetUnlockCaption and
// SetViewCaption choose the text and the slider's action; RenderSliderCaption renders the text in
// grey and in white, and BuildCaptionGlint cuts the moving band from the white one. The results
// stay in Panels, ScreenLayout and LockAnimation, where the painters pick them up.
constexpr COLORREF kCaptionGrey = 0x969696;
constexpr COLORREF kGlintWhite = 0xFFFFFF;
constexpr int32_t kCaptionSteps = 15;

}  // namespace

void BuildCaptionGlint() {
  const Surface& first = Panels.CaptionGlint[0];
  const int32_t w = first.width;
  const int32_t band = std::min(ScalePixels(48), w);
  for (int i = 1; i < kGlintFrameCount; ++i) {
    Surface* frame = &Panels.CaptionGlint[i];
    // The band enters from beyond the left edge and leaves on the right. With w = 150 and a band
    // of 48 it starts at -48 on frame 1, -38 on frame 2 and 142 on frame 20; frame 21 would start
    // at 152, past the end, and is emptied.
    int32_t start = ((i - 1) * w) / kCaptionSteps - band;
    if (w > 0 && start < w && CropSurface(frame, &first, 0, 0, 0, 0, 0) && MakeAlphaBand(frame, start, band)) continue;
    // No band on this frame (past the caption's end, or a caption too narrow for one).
    ReleaseSurface(frame, false);
  }
  LockAnimation.glintPosition = 0;
}

void RenderSliderCaption(const WCHAR* text) {
  if (text && text[0]) {
    HFONT font = CreateTahomaFont(ScalePixels(19), 500);
    // Grey caption and white frame 0 must both succeed, since the glint is drawn at the caption's
    // position and has to match it.
    bool rendered = font &&
                    RenderTextFont(&Panels.UnlockCaption, &LockState.LockDisplay, font, kCaptionGrey, text,
                                   DT_SINGLELINE, 0, 0, 0, 0, 0, 0) &&
                    RenderTextFont(&Panels.CaptionGlint[0], &LockState.LockDisplay, font, kGlintWhite, text,
                                   DT_SINGLELINE, 0, 0, 0, 0, 0, 0);
    if (font) DeleteObject(font);
    if (rendered) {
      BuildCaptionGlint();
    } else {
      // A caption that cannot be rendered shows nothing rather than an old text.
      ReleaseSurface(&Panels.UnlockCaption, false);
      for (Surface& frame : Panels.CaptionGlint) ReleaseSurface(&frame, false);
    }
  } else {
    ReleaseSurface(&Panels.UnlockCaption, false);
    for (Surface& frame : Panels.CaptionGlint) ReleaseSurface(&frame, false);
  }
  const int32_t knobWidth = SkinImages.knobWidth;
  // Centres the caption in the track's part right of the knob: track at 10 and 300 wide, knob 60,
  // caption 140 gives 10 + 60 + 50 = 120. It runs after the rendering because it needs the new
  // width; an emptied caption counts as 0 wide.
  ScreenLayout.captionX =
      ScreenLayout.trackX + knobWidth + (SkinImages.sliden.width - knobWidth - Panels.UnlockCaption.width) / 2;
}

void SetUnlockCaption() {
  RenderSliderCaption(LangTexts.QxUText);
  LockState.SliderAction = Action_Unlock;
  LockAnimation.glintPassCounter = 1;
  ResetUnreadHighlights();
}

// Unlike SetUnlockCaption, this leaves the unread highlights as they are.
void SetViewCaption(BYTE action) {
  RenderSliderCaption(LangTexts.QxVText);
  LockState.SliderAction = action;
  LockAnimation.glintPassCounter = 1;
}
