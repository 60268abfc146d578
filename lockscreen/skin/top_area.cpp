// The top area under the top bar: its height from the date, next-alarm, appointment
// and last-call lines, the top curtain built to fit it, and the music bar's rows.
#include "lockscreen/skin/top_area.h"

#include "library/blit.h"
#include "library/image_loading.h"
#include "library/log_file.h"
#include "library/scale_pixels.h"
#include "library/surface_transforms.h"
#include "lockscreen/paint/panel_surfaces.h"
#include "lockscreen/settings/lock_settings.h"
#include "lockscreen/skin/screen_layout.h"
#include "lockscreen/skin/skin_images.h"
#include "lockscreen/window/lock_state.h"
#include "platform/text/format.h"

namespace {

// Stacks the text lines from the heights of their surfaces, turns the end of the stack into the
// top area's height, and passes that height to the curtain and the music bar. The text surfaces
// must be up to date before ComputeTopBarHeight runs, as it only measures them. Positions go into
// ScreenLayout, the curtain into Panels.
int32_t W(const Surface& s) { return GetSurfaceSize(&s).cx; }
int32_t H(const Surface& s) { return GetSurfaceSize(&s).cy; }
int32_t S(int32_t n) { return ScalePixels(n); }

}  // namespace

void ComputeTopBarHeight() {
  ScreenLayoutValues& l = ScreenLayout;
  // Taken from the curtain itself, not from the stored topAreaHeight, so a curtain that was never
  // built is tried again.
  const int32_t oldHeight = H(Panels.TopCurtainSurface);
  // With shadowed text the halos overlap the lines; without, the lines keep a gap.
  int32_t firstGap, lineStep;
  if (LockSettings.TextShadow) {
    firstGap = 0;
    // With scaling 1:1, a TextShadow of 1, 2 or 3 gives a step of -1, -3 or -5.
    lineStep = -(S(14) / 4) - (LockSettings.TextShadow - 2) * S(2);
  } else {
    firstGap = S(3);
    lineStep = S(3);
  }
  l.nextAlarmY = l.dateY + H(Panels.DateSurface) + (H(Panels.NextAlarmSurface) > 0 ? firstGap : 0);
  l.appointmentsY = l.nextAlarmY + H(Panels.NextAlarmSurface) + S(3);
  int32_t y = l.appointmentsY;
  int lines = LockSettings.AppointmentLines < kAppointmentLineCount ? LockSettings.AppointmentLines
                                                                    : kAppointmentLineCount;
  for (int i = 0; i < lines; ++i) {
    // The first line without a time ends the list; lines after it add no height.
    if (H(Panels.AppointmentTimeLines[i]) <= 0) break;
    y += H(Panels.AppointmentTimeLines[i]) + H(Panels.AppointmentSubjectLines[i]) + lineStep;
  }
  // Without shadow this takes back the gap after the last line, or the one above the list when it
  // is empty. Two lines of 12 + 14 rows from y 100 end at 158, less 3 is 155.
  y -= firstGap;
  int32_t height;
  if (Panels.LastCallLineShown) {
    l.lastCallY = y + S(4);
    height = l.lastCallY + H(Panels.LastCallCallerSurface) + S(2) - LayoutConstants.topBarHeight;
  } else {
    l.lastCallY = y;
    height = l.lastCallY + S(2) - LayoutConstants.topBarHeight;
  }
  // Makes room for the button row. LayoutMusicBar subtracts the same ppressed height, so the
  // buttons stay 22 scaled pixels below the height without this addition.
  if (IsFenuTitleShown() && Panels.MusicBarOpen) height += H(SkinImages.ppressed);
  l.topAreaHeight = height;
  if (LockSettings.TopCurtain && height != oldHeight) BuildTopBarBackground(height);
  LayoutMusicBar(height);
  if (LockSettings.DebugOn) LogPrintf(u"TopBar %d", height);
}

void LayoutMusicBar(int32_t topAreaHeight) {
  ScreenLayoutValues& l = ScreenLayout;
  l.musicButtonsY = topAreaHeight + S(22) - H(SkinImages.ppressed);
  l.musicVolumeBarY = l.musicButtonsY + H(Panels.MusicPlay) + H(Panels.MusicVolumeOn) + S(2);
  // Centres the knob on the bar; a knob taller than the bar starts above it, as (20 - 26) >> 1 is
  // -3.
  l.musicVolumeKnobY = l.musicVolumeBarY + ((H(Panels.MusicVolumeOn) - H(Panels.MusicVolumeKnob)) >> 1);
}

void BuildTopBarBackground(int32_t height) {
  if (LockSettings.TopCurtain == 1) {
    ScaleSurface(&Panels.TopCurtainSurface, &LockState.LockDisplay, &SkinImages.topbar, 1, height, 0, 0);
  } else if (LockSettings.TopCurtain != 0) {
    StretchThreeSlice(&Panels.TopCurtainSurface, height, u"ftopbar.png");
  }
}

bool StretchThreeSlice(Surface* target, int32_t height, const WCHAR* name) {
  WCHAR path[MAX_PATH] = {};
  // A path that does not fit is not cut: the picture is not there.
  if (_snwprintf(path, MAX_PATH, u"%s\\gfx\\%s", LockState.InstallFolder, name) < 0) return false;
  Surface picture{};
  if (!LoadSurface(&picture, &LockState.LockDisplay, path, SCALE_NATURAL, 0, 0, 0) || W(picture) <= 0 ||
      H(picture) <= 0) {
    DestroySurface(&picture);
    return false;
  }
  bool done;
  const int32_t w = W(picture), h = H(picture);
  // The copy keeps the picture's own height, which may exceed the one asked for.
  if (h >= height) {
    done = CropSurface(target, &picture, 0, 0, 0, 0, 0);
  } else {
    // Top half and bottom half of the picture at the ends, its middle row repeated between.
    const int32_t half = h / 2, extra = height - h;
    Surface row{}, middle{};
    Display* screen = &LockState.LockDisplay;
    // For a picture of 21 rows grown to 50, half is 10 and extra 29: rows 0 to 9 stay on top, row
    // 10 fills 10 to 38, and rows 10 to 20 land on 39 to 49. A picture one row high has no top
    // half, so that step is skipped. The first failing step ends the chain.
    done = CreateFilledSurface(target, screen, w, height, 0, 1, 0) &&
           (half == 0 ||
            BlitSurfaceToSurface(target, screen, &picture, 0, 0, SourceRect{0, 0, w, half}, SRCCOPY, kOpaque)) &&
           BlitSurfaceToSurface(target, screen, &picture, 0, half + extra, SourceRect{0, half, w, h - half}, SRCCOPY,
                                kOpaque) &&
           CropSurface(&row, &picture, w, 1, 0, half, 0) && ScaleSurface(&middle, screen, &row, w, extra, 0, 0) &&
           BlitSurfaceToSurface(target, screen, &middle, 0, half, SourceRect{0, 0, w, extra}, SRCCOPY, kOpaque);
    // Both start out empty, so they can be destroyed here even when the chain ended before filling
    // them.
    DestroySurface(&row);
    DestroySurface(&middle);
  }
  DestroySurface(&picture);
  return done;
}
