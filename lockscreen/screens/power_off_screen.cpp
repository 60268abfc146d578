// StartLoadShutDown and AnimateShutDown.
#include "lockscreen/screens/power_off_screen.h"

#include "library/blit.h"
#include "library/display.h"
#include "library/image_loading.h"
#include "library/log_file.h"
#include "library/scale_pixels.h"
#include "library/surface_transforms.h"
#include "library/text_render.h"
#include "lockscreen/clock/clock_lines.h"
#include "lockscreen/input/slider_state.h"
#include "lockscreen/input/touch_state.h"
#include "lockscreen/paint/lock_animation.h"
#include "lockscreen/paint/opacities.h"
#include "lockscreen/paint/panel_surfaces.h"
#include "lockscreen/paint/redraw_screen.h"
#include "lockscreen/paint/slider_caption.h"
#include "lockscreen/screens/screen_state.h"
#include "lockscreen/screens/transition_frames.h"
#include "lockscreen/settings/lock_settings.h"
#include "lockscreen/skin/lang_texts.h"
#include "lockscreen/skin/screen_layout.h"
#include "lockscreen/skin/skin_images.h"
#include "lockscreen/skin/wallpaper.h"
#include "lockscreen/window/kept_values.h"
#include "lockscreen/window/lock_state.h"
#include "lockscreen/window/lock_timers.h"
#include "lockscreen/window/watcher_link.h"
#include "messages/message_numbers.h"
#include "platform/text/format.h"
#include "platform/time/clock.h"
#include "platform/windows/window.h"

// Opens the power-off screen, slides it in and out, and tests and frees its Cancel button.
// StartLoadShutDown takes the snapshot first, then loads the pictures and texts, places them by
// their sizes, and has AnimateShutDown bring them in. The slider, knob and caption are the lock
// screen's own, so their pictures and positions in ScreenLayout, SkinImages and Panels are
// overwritten here. AnimateShutDown moves those shared positions themselves, since RedrawScreen
// takes just the opacities, and puts them back afterwards.
PowerOffScreenValues PowerOffScreen;

namespace {

constexpr int kFrames = 6;
constexpr DWORD kFrameMs = 60;
// Six steps of 5 reach 30, not 32, so the way in needs one more redraw at kOpaque after the loop.
constexpr int kOpacityStep = 5;           // 32 / 6
constexpr int32_t kTravelUnits = 60;      // the top group comes down from this far above the screen
constexpr int32_t kSliderBelowTopBar = 13;
constexpr int32_t kCancelAboveBottom = 47;
constexpr int32_t kTopBarRestUnits = 16;
constexpr int32_t kLabelHeightUnits = 18;
constexpr int32_t kLabelWeight = 700;
constexpr COLORREF kLabelInk = 0x000000;         // the lock screen's background colour
constexpr COLORREF kLabelBackground = 0xC8C8C8;  // left out by the keyed drawing
constexpr uint8_t kSnapshotBrightness = 9;

int32_t S(int32_t n) { return ScalePixels(n); }
Display* Screen() { return &LockState.LockDisplay; }

void LoadGfx(Surface* surface, const WCHAR* name) {
  WCHAR path[MAX_PATH] = {};
  _snwprintf(path, MAX_PATH, u"%s\\gfx\\%s", LockState.InstallFolder, name);
  LoadSurface(surface, Screen(), path, SCALE_NATURAL, 0, 0, 0);
}

// Whatever the phone shows, dark grey, in the wallpaper surface.
void TakeGreySnapshot() {
  CaptureScreen(&Wallpapers.Picture, Screen());
  // The picture goes by way of the back buffer: it is copied there darkened and turned grey there,
  // before the last call, given no file name, sets up the wallpaper surface again.
  CopyToBackBuffer(&Wallpapers.Picture, Screen(), kSnapshotBrightness);
  GreyBackBuffer(Screen());
  LoadSurface(&Wallpapers.Picture, Screen(), nullptr, SCALE_NATURAL, 0, 0, 0);
}

// The slider moved to the top, the knob at rest, the cancel button at the bottom.
void LayOutPowerOff() {
  ScreenLayoutValues& l = ScreenLayout;
  const int32_t track = SkinImages.sliden.height;
  l.sliderRowY = l.topBarY + S(kSliderBelowTopBar);
  // Half the difference in height centres the caption on the track: a track of 60 and a caption of
  // 20 put it 20 pixels below the track's top.
  l.captionY = l.sliderRowY + (track - Panels.UnlockCaption.height) / 2;
  Slider.KnobX = Slider.SliderRest;
  l.knobY = l.sliderRowY + (track - SkinImages.arrows.height) / 2;
  PowerOffScreen.CancelButtonY = l.screenHeight - S(kCancelAboveBottom);
}

}  // namespace

void StartLoadShutDown() {
  PostToWatcher(WM_ShutDown, 0, 0);
  // Saved before the next line replaces it, so that the screen from before is still known.
  LockState.StateBeforePowerOff = LockState.ScreenState;
  LockState.ScreenState = Screen_PowerOff;
  Kept.PreviousForeground = GetForegroundWindow();
  // Taken before this function redraws or resumes anything, while the display still shows what the
  // user was looking at.
  TakeGreySnapshot();
  UpdateSmallTime();
  if (LockSettings.DebugOn) LogPrintf(u"Start Load Shut Down");
  ResumeDisplay(Screen());
  RequestRedraw(0);
  SetFocus(LockState.LockWindow);

  LoadGfx(&SkinImages.arrows, u"arrowR.png");
  // The knob's width must follow the picture just loaded, which replaces the one used until now.
  SkinImages.knobWidth = SkinImages.arrows.width;
  LoadGfx(&PowerOffScreen.CancelButton, u"buttonG.png");
  PowerOffScreen.CancelHalfWidth = PowerOffScreen.CancelButton.width / 2;
  RenderText(&PowerOffScreen.CancelLabel, Screen(), S(kLabelHeightUnits), kLabelWeight, kLabelInk, LangTexts.Cancel,
             DT_SINGLELINE, 0, 0, 0, kLabelBackground, 0, 0);

  RenderSliderCaption(LangTexts.QxPOText);
  // Comes after the knob picture and the caption are made, because their heights go into the
  // positions.
  LayOutPowerOff();
  SetTimer(LockState.LockWindow, kTimerPowerOffClose, kPowerOffCloseMs, nullptr);
  LockAnimation.glintPassCounter = 1;
  Touch.EndHeld = 0;
  AnimateShutDown(true, +1);
  // The count starts at zero together with its timer, after the blocking animation.
  Kept.RepeatTicks = 0;
  SetTimer(LockState.LockWindow, kTimerRepeatCaller, kRepeatCallerMs, nullptr);
}

// Blocks for six frames. The steps are worked out from the positions at rest in both directions,
// so the layout must be at rest on entry: going in, the items are first moved off the screen and
// travel back; going out, they start where they stand.
void AnimateShutDown(bool fadeBackground, int direction) {
  if (LockSettings.DebugOn) LogPrintf(u"AnimateShutDown");
  const bool wasSuspended = ResumeDisplayForTransition();
  ScreenLayoutValues& l = ScreenLayout;
  const bool in = direction > 0;
  LockAnimation.glintPassCounter = 1;
  LockAnimation.glintPosition = kGlintHidden;
  SetOffLCD(0, 0);
  LockState.RelockAfterCall = 0;
  // Set while the frames run and cleared after them, so the slider counts as done in between.
  Slider.SliderDone = 1;

  int32_t* top[] = {&l.topBarY, &l.sliderRowY, &l.captionY, &l.knobY};
  int32_t* bottom[] = {&l.bottomAreaTop, &PowerOffScreen.CancelButtonY};
  // topBarY is left out because it gets its fixed rest position at the end; the order here is the
  // one the restoring lines index by.
  const int32_t saved[] = {l.bottomAreaTop, l.sliderRowY, l.captionY, l.knobY, PowerOffScreen.CancelButtonY};
  const int32_t D = S(kTravelUnits), H = l.screenHeight;
  int32_t topStep[4], bottomStep[2];
  // Whole-number division loses a remainder. Unscaled, a top bar at 16 gets (60 + 16) / 6 = 12 per
  // frame and comes from -60 to 12, four short; the positions set after the loop close such gaps.
  for (int i = 0; i < 4; ++i) topStep[i] = (D + *top[i]) / kFrames;
  for (int i = 0; i < 2; ++i) bottomStep[i] = (H - *bottom[i]) / kFrames;
  if (in) {
    for (int32_t* v : top) *v = -D;
    for (int32_t* v : bottom) *v = H;
  }
  // The snapshot runs from 0 up to 30 or from 30 down to 0, in step with the layers; without
  // `fadeBackground` this value stays unused and the picture is drawn at kOpaque.
  int bg = in ? 0 : 30;
  for (int frame = 1; frame <= kFrames; ++frame) {
    const DWORD start = GetTickCount();
    for (int i = 0; i < 4; ++i) *top[i] += direction * topStep[i];
    for (int i = 0; i < 2; ++i) *bottom[i] -= direction * bottomStep[i];
    if (fadeBackground) bg += direction * kOpacityStep;
    const int fg = in ? kOpacityStep * frame : 30 - kOpacityStep * frame;
    RedrawScreen(static_cast<uint8_t>(fg), fadeBackground ? static_cast<uint8_t>(bg) : kOpaque);
    const DWORD spent = GetTickCount() - start;
    // Drawing time counts towards the 60 ms, and a frame that took longer is followed by the next
    // at once.
    if (spent < kFrameMs) Sleep(kFrameMs - spent);
  }
  LockAnimation.glintPosition = 0;
  l.topBarY = S(kTopBarRestUnits);
  l.bottomAreaTop = saved[0];
  l.sliderRowY = saved[1];
  l.captionY = saved[2];
  l.knobY = saved[3];
  PowerOffScreen.CancelButtonY = saved[4];
  // Shows the exact rest positions at full opacity. Going out there is no such redraw, as it would
  // bring the faded layers back.
  if (in) RedrawScreen(kOpaque, kOpaque);
  // The slider takes the finger again in both directions once the frames are over.
  Slider.SliderDone = 0;
  EndDisplayForTransition(wasSuspended);
}

bool IsInPowerOffCancel(int32_t x, int32_t y) {
  const int32_t left = ScreenLayout.trackX, top = PowerOffScreen.CancelButtonY;
  // The right and bottom edges lie outside the area, so a button 100 wide at x = 10 takes 10 to
  // 109.
  return x >= left && x < left + PowerOffScreen.CancelHalfWidth && y >= top &&
         y < top + PowerOffScreen.CancelButton.height;
}

void ReleasePowerOffSurfaces() {
  ReleaseSurface(&PowerOffScreen.CancelButton, true);
  ReleaseSurface(&PowerOffScreen.CancelLabel, true);
  // With a width of zero IsInPowerOffCancel is false for every point, so the button cannot be hit
  // once its surfaces are gone.
  PowerOffScreen.CancelHalfWidth = 0;
}
