// The lock screen's skin loader.
#include "lockscreen/skin/skin_graphics.h"

#include "library/image_loading.h"
#include "library/log_file.h"
#include "library/pixel_format.h"
#include "library/scale_pixels.h"
#include "library/surface_transforms.h"
#include "library/text_render.h"
#include "lockscreen/paint/panel_surfaces.h"
#include "lockscreen/paint/signal_bars.h"
#include "lockscreen/settings/lock_settings.h"
#include "lockscreen/skin/battery_images.h"
#include "lockscreen/skin/clock_format.h"
#include "lockscreen/skin/skin_images.h"
#include "lockscreen/window/lock_state.h"
#include "platform/text/format.h"
#include "platform/time/clock.h"

// Loads the pictures into SkinImages in one pass and prepares the cell widths, brushes, about line
// and bottom strip. Required pictures go through a wrapper that remembers the first failure yet
// lets the pass go on, so the result comes only at the end; the others may fail without changing
// it. Order counts: widths are taken after their picture is loaded, and the strip is scaled from
// topbar.png, which is loaded first.
SkinBrushesValues SkinBrushes = {};
const WCHAR* const kAboutLine = u"Kelo 1.0 lock screen by Dovra";
const WCHAR* const kAboutLineTail = u"Dovra";

namespace {

constexpr COLORREF kAboutColour = 0xC8C8C8;

bool LoadSkin(Surface* surface, const WCHAR* name) {
  WCHAR path[MAX_PATH] = {};
  _snwprintf(path, MAX_PATH, u"%s\\gfx\\%s", LockState.InstallFolder, name);
  return LoadSurface(surface, &LockState.LockDisplay, path, SCALE_NATURAL, 0, 0, 0);
}

// The first required picture that did not decode, named by its full path.
struct UndecodedPicture {
  WCHAR* path;
  UINT capacity;
  // Set even when there is no buffer for the path, because this flag alone decides the result of
  // LoadSkinGraphics.
  bool found;
};

// A picture of the required list: one that does not decode is noted (the first one only).
void LoadRequiredSkin(Surface* surface, const WCHAR* name, UndecodedPicture* undecoded) {
  // The load stands first in the test, so a picture is still loaded after an earlier one has
  // failed.
  if (LoadSkin(surface, name) || undecoded->found) return;
  undecoded->found = true;
  if (undecoded->path && undecoded->capacity)
    _snwprintf(undecoded->path, undecoded->capacity, u"%s\\gfx\\%s", LockState.InstallFolder, name);
}

void RenderAbout(const WCHAR* text) {
  RenderText(&Panels.AboutLine, &LockState.LockDisplay, ScalePixels(13), 400, kAboutColour, text, DT_SINGLELINE, 0, 0,
             0, LockSettings.ShadowColor, LockSettings.TextEffectShadow, LockSettings.TextEffectOffset);
}

void SetBrush(Brush* brush, int32_t red, int32_t green, int32_t blue) {
  InitBrush(brush);
  SetBrushColor(brush, PackColor(&LockState.LockDisplay, red, green, blue));
}

}  // namespace

void SizeBottomCurtain(int32_t height) {
  if (!LockSettings.BottomCurtain) return;
  // The height is scaled here, so callers pass it unscaled; topbar must already be loaded.
  ScaleSurface(&Panels.BottomCurtainStrip, &LockState.LockDisplay, &SkinImages.topbar, 1, ScalePixels(height), 1, 0);
}

bool LoadSkinGraphics(WCHAR* undecodedPath, UINT capacity) {
  UndecodedPicture undecoded{undecodedPath, capacity, false};
  if (LockSettings.DebugOn) LogPrintf(u"Start loading gfx");
  // The final word alone measures the tail; the whole line then takes its place.
  RenderAbout(kAboutLineTail);
  // Read between the two calls, since both render into the same surface.
  Panels.AboutTailWidth = Panels.AboutLine.width;
  RenderAbout(kAboutLine);

  SkinImagesValues& skin = SkinImages;
  LoadRequiredSkin(&skin.topbar, u"topbar.png", &undecoded);
  LoadRequiredSkin(&skin.ppressed, u"ppressed.png", &undecoded);
  LoadRequiredSkin(&skin.system, u"system.png", &undecoded);
  LoadSkin(&skin.notice, u"notice.png");
  // The division drops any remainder: a picture 200 pixels wide gives cells of 22 and leaves 2
  // columns over.
  skin.noticeCellWidth = skin.notice.width / 9;
  LoadSkin(&skin.redCircle, u"RedCircle.png");
  skin.redCircleHalfWidth = skin.redCircle.width / 2;
  LoadSkin(&skin.triangle, u"triangle.png");

  if (!LockSettings.NoSoftKey) {
    LoadRequiredSkin(&skin.arrows, u"arrows.png", &undecoded);
    // The knob is the left half, at its full width (a picture wider than 255 pixels keeps it).
    skin.knobWidth = skin.arrows.width / 2;
    // This picture is optional: without it the track is a plain surface 202 scaled pixels wide and
    // one row high, and start-up goes on.
    if (!LoadSkin(&skin.sliden, u"sliden.png"))
      CreateFilledSurface(&skin.sliden, &LockState.LockDisplay, ScalePixels(202), 1, 0, 1, 0);
    SizeBottomCurtain(60);
  }

  SetBrush(&SkinBrushes.topmostCurtain, 0, 0, 0);
  SetBrush(&SkinBrushes.signal, 230, 230, 230);
  SetBrush(&SkinBrushes.padBlue, 0, 50, 240);
  SetBrush(&SkinBrushes.padRed, 255, 0, 0);

  SetSignalBars(static_cast<BYTE>(GetSignalStrength()));
  LoadClockFormat();
  // A second clock whose skin is not found has its path emptied in the settings themselves, so
  // later readers find it unset.
  if (LockSettings.Clock2Path[0] && !ClockSkinExists(LockSettings.Clock2Path)) LockSettings.Clock2Path[0] = 0;

  LoadSkin(&skin.conicon, u"conicon.png");
  skin.conIconCellWidth = skin.conicon.width / 7;
  if (LockSettings.ShowBattery == 2) LoadBatteryImages();
  if (LockSettings.DebugOn) LogPrintf(u"gfx loaded 0x%0X", GetTickCount());
  return !undecoded.found;
}
