// PaintLockScreen: the lock screen's layers over its background, in their fixed order, and
// the fades of its own layers.
#include "lockscreen/paint/paint_lock_screen.h"

#include <algorithm>
#include <cstdint>

#include "library/blit.h"
#include "library/scale_pixels.h"
#include "lockscreen/input/slider_state.h"
#include "lockscreen/input/touch_state.h"
#include "lockscreen/music/music_bar.h"
#include "lockscreen/paint/about_line.h"
#include "lockscreen/paint/appointment_lines.h"
#include "lockscreen/paint/last_call_line.h"
#include "lockscreen/paint/lock_animation.h"
#include "lockscreen/paint/opacities.h"
#include "lockscreen/paint/panel_surfaces.h"
#include "lockscreen/paint/pressed_glow.h"
#include "lockscreen/settings/lock_settings.h"
#include "lockscreen/skin/clock_face.h"
#include "lockscreen/skin/screen_layout.h"
#include "lockscreen/skin/skin_images.h"
#include "lockscreen/weather/weather_forecast.h"
#include "lockscreen/window/kept_values.h"
#include "lockscreen/window/lock_state.h"

namespace {

int32_t S(int32_t n) { return ScalePixels(n); }

Display* Screen() { return &LockState.LockDisplay; }

void Keyed(const Surface& s, int32_t x, int32_t y, uint8_t o) { BlitSurface(&s, Screen(), x, y, BLEND_KEYED, o); }

// The bottom curtain (unless DrawLockBackgroundUnderCurtains drew it), the track, the caption
// with its glint and the knob.
void PaintSlider(uint8_t a, bool curtainDrawn) {
  const ScreenLayoutValues& l = ScreenLayout;
  const LockAnimationValues& anim = LockAnimation;
  if (!curtainDrawn)
    BlitSurfacePart(&Panels.BottomCurtainStrip, Screen(), 0, l.bottomAreaTop, l.screenWidth, 0, BLEND_ALL,
                    LockSettings.CurtainAlpha);
  // Of the slider's parts only the knob follows the frame's opacity `a`; the track has a fixed one
  // and the caption follows the knob's travel.
  Keyed(SkinImages.sliden, l.trackX, l.sliderRowY, kTrackOpacity);
  // The hidden value has to be ruled out first: 3360 / 112 gives 30, one past the last glint
  // frame, 29.
  if (anim.glintPosition != kGlintHidden) {
    // At rest captionAlpha is 32, so the caption is drawn at its cap of 20 while the glint over it
    // gets the full 32.
    Keyed(Panels.UnlockCaption, l.captionX, l.captionY, std::min(anim.captionAlpha, kCaptionOpacityMax));
    // Position 1120 gives frame 10. The range test below keeps the index inside CaptionGlint.
    const int32_t frame = anim.glintPosition / kGlintStep;
    if (!Slider.KnobGrabbed && frame >= 0 && frame < kGlintFrameCount)
      BlitSurface(&Panels.CaptionGlint[frame], Screen(), l.captionX, l.captionY, BLEND_KEYED_ALPHA, anim.captionAlpha);
  }
  BlitSurface(&SkinImages.arrows, Screen(), Slider.KnobX, l.knobY, SourceRect{0, 0, SkinImages.knobWidth, 0},
              BLEND_KEYED, a);
}

void PaintWeather(uint8_t a) {
  if (!IsWeatherShown()) return;
  const uint8_t w = std::min(a, LockAnimation.weatherAlpha);
  Keyed(WeatherForecast.Icon, WeatherForecast.IconX, ScreenLayout.weatherIconY, w);
  Keyed(WeatherForecast.Text, WeatherForecast.TextX, ScreenLayout.weatherTextY, w);
}

// The counters from the last icon down to 0: only a counter with a count or a highlight left
// is drawn (and stepped); one that is 0 and faded out takes no room.
int LastCounterIndex() { return std::min<int>(LockSettings.LastIconIndex, kUnreadCounterCount - 1); }
// The highlight keeps a counter in the row after its count fell to 0, until its icon has faded.
// PaintCounters and StepCounterFades share this test, so what is drawn and what is stepped stay
// the same set.
bool IsCounterDrawn(const UnreadCounter& counter) { return counter.count != 0 || counter.highlight != 0; }

// The unread counters from the right.
void PaintCounters(uint8_t a) {
  const ScreenLayoutValues& l = ScreenLayout;
  const int32_t cell = SkinImages.noticeCellWidth;
  const int32_t half = SkinImages.redCircleHalfWidth;
  const int32_t badgeY = l.counterRowY + S(17);
  int32_t x = l.firstCounterX;
  for (int t = LastCounterIndex(); t >= 0; --t) {
    const UnreadCounter& counter = Kept.UnreadCounters[t];
    if (!IsCounterDrawn(counter)) continue;
    const uint8_t icon = std::min(a, counter.highlight);
    BlitSurface(&SkinImages.notice, Screen(), x, l.counterRowY, SourceRect{t * cell, 0, cell, 0}, BLEND_KEYED, icon);
    // The circle picture has two halves: the left one for counts of 1 to 9, the right one for 10
    // and more.
    BlitSurface(&SkinImages.redCircle, Screen(), x + S(10), badgeY,
                SourceRect{counter.count < 10 ? 0 : half, 0, half, 0}, BLEND_KEYED, icon);
    const Surface& text = Panels.UnreadCountText[t];
    // The number is centred on the badge by its own size; a text taller than the circle starts
    // above it.
    Keyed(text, x + S(10) + (half - text.width) / 2, badgeY + (SkinImages.redCircle.height - text.height) / 2,
          std::min(a, LockAnimation.counterTextAlpha[t]));
    PaintPressedGlow(&MusicBar.glow, counter.pressed, x, l.counterRowY, cell, SkinImages.notice.height, a);
    // Only a drawn counter moves x, so the row closes up without gaps. A cell of 48 gives a stride
    // of 57, the fraction being cut off.
    x -= static_cast<int32_t>(1.2 * cell);
  }
}

void PaintTopCurtainStrip() {
  const ScreenLayoutValues& l = ScreenLayout;
  const Surface& curtain = Panels.TopCurtainSurface;
  // Only this full-width form can already have been drawn with the background. For other settings
  // the curtain keeps its own width and is centred: 300 wide on a 480 screen starts at x 90.
  if (LockSettings.TopCurtain == 1)
    BlitSurfacePart(&curtain, Screen(), 0, l.topBarY, l.screenWidth, 0, BLEND_ALL, LockSettings.CurtainAlpha);
  else
    BlitSurface(&curtain, Screen(), (l.screenWidth - curtain.width) / 2, l.topBarY, BLEND_ALL,
                LockSettings.CurtainAlpha);
}

void PaintClock(uint8_t a) {
  const ScreenLayoutValues& l = ScreenLayout;
  // What a cell index means depends on ClockFace.type: characters in a row, characters with a
  // panel and an AM/PM mark, or the parts of a face with hands.
  const Surface* cells = ClockFace.cells;
  const uint8_t c = std::min(LockAnimation.clockAlpha, a);
  const int32_t spacing = S(3);
  int32_t y = l.topBarY + S(7);
  switch (ClockFace.type) {
    case Clock_Digits: {
      // The count is capped at the array's size, so a longer character count can't read past the
      // cells.
      const int count = std::min<int>(ClockFace.characterCount, kClockCellCount);
      int32_t x = l.clockX;
      // A picture that did not load takes no room, as in the row's centring.
      for (int i = 0; i < count; ++i) {
        if (cells[i].width == 0) continue;
        Keyed(cells[i], x, y, c);
        x += cells[i].width + spacing;
      }
      break;
    }
    case Clock_Panel: {
      Keyed(cells[kClockPanelCell], l.clockPanelX, y, c);
      // From here on y is the top of the characters, centred on the panel by the first cell's
      // height: a panel of 100 and a cell of 60 move it down by 20.
      y += (cells[kClockPanelCell].height - cells[0].height) / 2;
      // The character cells lie below the panel picture's cell.
      const int count = std::min<int>(ClockFace.characterCount, kClockPanelCell);
      int32_t x = l.clockX;
      for (int i = 0; i < count; ++i) {
        if (cells[i].width == 0) continue;
        Keyed(cells[i], x, y, c);
        x += cells[i].width + spacing;
      }
      // The mark shares the first character's left edge and stands on the characters' bottom line.
      if (ClockFace.amPm)
        Keyed(cells[kClockAmPmCell], l.clockX, y + cells[0].height - cells[kClockAmPmCell].height, c);
      break;
    }
    default: {
      // The parts are keyed over one another, so the order matters: face, marker, hour, minute and
      // second hand on top. The hands are centred on ClockFace.height, not on the face picture's
      // own height.
      const int32_t height = ClockFace.height;
      Keyed(cells[0], l.clockX, y, c);
      // With a height of 200 and a marker of 15 the marker starts at 170, which leaves one marker
      // height free below it.
      Keyed(cells[1], l.markerX, y + height - 2 * cells[1].height, c);
      Keyed(cells[2], l.hourHandX, y + (height - cells[2].height) / 2, c);
      Keyed(cells[3], l.minuteHandX, y + (height - cells[3].height) / 2, c);
      Keyed(cells[4], l.secondHandX, y + (height - cells[4].height) / 2, c);
      break;
    }
  }
}

void PaintNextAlarm(uint8_t a) {
  if (!LockSettings.ShowAlarm || Panels.NextAlarmSurface.height <= 0) return;
  const int32_t y = ScreenLayout.nextAlarmY;
  const SourceRect alarmMark{LayoutConstants.alarmIconX, 0, LayoutConstants.alarmIconWidth, 0};
  // Mark and text are set off by 6 scaled pixels to either side of NextAlarmX. The mark stops at
  // 29 while the text goes up to the full `a`.
  BlitSurface(&SkinImages.system, Screen(), Panels.NextAlarmX - S(6), y, alarmMark, BLEND_KEYED,
              std::min(a, kTopBarIconOpacity));
  Keyed(Panels.NextAlarmSurface, Panels.NextAlarmX + S(6), y, a);
}

// The owner line keeps right of the scrolling about line until that has gone.
void PaintOwnerLine(uint8_t a) {
  if (!LockSettings.ShowOwnerInfo) return;
  const ScreenLayoutValues& l = ScreenLayout;
  // A positive offset means the about line still stands at x 0. With a width of 300 and a gap of
  // 10 the owner line then starts at 310 or later; at offset -120 it may start at 190, and at -300
  // only ownerX counts, provided it is at least 10.
  const int32_t afterAbout =
      static_cast<int32_t>(std::min(LockAnimation.aboutScrollOffset, 0.0)) + Panels.AboutLine.width + S(10);
  Keyed(Panels.OwnerLine, std::max(l.ownerX, afterAbout), l.ownerY, std::min(a, kOwnerLineOpacity));
}

}  // namespace

int32_t TopOfLayersUnderTopStrip() {
  const ScreenLayoutValues& l = ScreenLayout;
  int32_t top = INT32_MAX;
  const auto under = [&top](int32_t y) { top = std::min(top, y); };
  // These conditions mirror the layers PaintLockScreen draws before the top strip. A new layer put
  // there must be added here too, or a strip drawn early could end up under it.
  if (!LockSettings.NoSoftKey) {
    under(l.sliderRowY);
    under(l.captionY);
    under(l.knobY);
  }
  if (IsWeatherShown()) {
    under(ScreenLayout.weatherIconY);
    under(ScreenLayout.weatherTextY);
  }
  // The counter rows count even when no counter is drawn, so the result can err only towards
  // drawing the strip later.
  const int32_t badgeY = l.counterRowY + S(17);
  under(l.counterRowY);
  under(badgeY);
  // A number taller than its badge begins above it: a text of 24 on a circle of 20 starts 2 rows
  // higher.
  for (const Surface& text : Panels.UnreadCountText) under(badgeY + (SkinImages.redCircle.height - text.height) / 2);
  return top;
}

void PaintLockScreen(uint8_t a, CurtainsDrawn drawn) {
  if (!LockSettings.NoSoftKey) PaintSlider(a, drawn.bottom);
  PaintWeather(a);
  PaintCounters(a);
  // The strip covers the slider, weather and counters but lies under the clock and all that
  // follows, so it can't move further down this list.
  if (!drawn.top) PaintTopCurtainStrip();
  DrawAppointmentLines(a);
  if (Panels.LastCallLineShown) DrawLastCallLine(a);
  PaintClock(a);
  PaintNextAlarm(a);
  PaintOwnerLine(a);
  ScrollAboutLine();
  Keyed(Panels.DateSurface, ScreenLayout.dateX, ScreenLayout.dateY, a);
  if (IsFenuTitleShown()) PaintMusicBar(a);
}

void StepWeatherFade() {
  // While the weather is hidden its opacity stands still, so the fade goes on from there when it
  // shows. From 0 it takes eight frames to 32, from 12 five.
  if (!IsWeatherShown()) return;
  BYTE& alpha = LockAnimation.weatherAlpha;
  if (alpha != kOpaque) alpha = FadeUp(alpha, 4);
}

void StepCounterFades() {
  for (int t = LastCounterIndex(); t >= 0; --t) {
    UnreadCounter& counter = Kept.UnreadCounters[t];
    if (!IsCounterDrawn(counter)) continue;
    BYTE& textAlpha = LockAnimation.counterTextAlpha[t];
    if (counter.count > 0) {
      // The icon stops rising once it has reached 24, while its number goes on to 32: from 0 that
      // is three frames for the icon and four for the number.
      if (counter.highlight < 24) counter.highlight = FadeUp(counter.highlight, 8);
      if (textAlpha != kOpaque) textAlpha = FadeUp(textAlpha, 8);
    } else {
      // An icon at 24 is gone after three frames; from then on IsCounterDrawn skips the counter
      // and the ones after it move up.
      counter.highlight = FadeDown(counter.highlight, 8);
      textAlpha = FadeDown(textAlpha, 8);
    }
  }
}

void StepClockFade() {
  BYTE& alpha = LockAnimation.clockAlpha;
  // After a reset to 0 the clock is back at 32 in four frames.
  if (alpha != kOpaque) alpha = FadeUp(alpha, 8);
}
