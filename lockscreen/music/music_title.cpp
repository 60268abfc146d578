// The music player's title block in place of the date line, and the bar's pictures and open
// state that come and go with it.
#include <algorithm>

#include "library/blit.h"
#include "library/debug_on.h"
#include "library/image_loading.h"
#include "library/log_file.h"
#include "library/scale_pixels.h"
#include "library/surface_transforms.h"
#include "library/text_render.h"
#include "lockscreen/clock/clock_lines.h"
#include "lockscreen/input/touch_state.h"
#include "lockscreen/music/music_bar.h"
#include "lockscreen/paint/lock_animation.h"
#include "lockscreen/paint/panel_surfaces.h"
#include "lockscreen/window/lock_timers.h"
#include "lockscreen/paint/shadow_text.h"
#include "lockscreen/settings/lock_settings.h"
#include "lockscreen/settings/registry_byte.h"
#include "lockscreen/skin/screen_layout.h"
#include "lockscreen/window/kept_values.h"
#include "lockscreen/window/lock_state.h"
#include "platform/registry/registry.h"
#include "platform/text/wide_strings.h"

// Puts the music player's title in place of the date line and loads, opens or frees the music bar
// to match. UpdateMusicTitle is the entry: it reads the title from the registry, and an empty one
// frees the bar and brings the date back. Otherwise the pictures are loaded, the open state is
// read, and the text goes into Panels.DateSurface, the surface the date also uses. A closed bar
// gets the title alone, an open one the block of up to three lines.
MusicBarValues MusicBar;

namespace {

constexpr const WCHAR* kFenuKey = u"Software\\Dovra\\Fenu";
constexpr UINT kFenuTextUnits = 260;
constexpr int32_t kLineFontUnits = 14;
constexpr int32_t kLineWeight = 500;
constexpr int32_t kMarginUnits = 6;
constexpr COLORREF kSecondLineColour = RGB(200, 200, 200);
constexpr COLORREF kLockBackground = 0x000000;
constexpr UINT kWordEllipsis = 0x40000;

// A text value of the player; empty when it cannot be read.
void ReadFenuText(const WCHAR* name, WCHAR* text) {
  // Emptied first and again on failure, so a failed read never leaves old or partial text; the
  // last unit is then forced to 0. The caller's buffer must hold kFenuTextUnits units.
  text[0] = 0;
  if (RegistryGetString(HKEY_CURRENT_USER, kFenuKey, name, text, kFenuTextUnits) != S_OK) text[0] = 0;
  text[kFenuTextUnits - 1] = 0;
}

bool LoadBarPicture(Surface* surface, const WCHAR* name) {
  WCHAR path[MAX_PATH] = {};
  // A negative result means the path did not fit, and no picture is loaded from a cut path.
  if (_snwprintf(path, MAX_PATH, u"%s\\gfx\\%s", LockState.InstallFolder, name) < 0) return false;
  return LoadSurface(surface, &LockState.LockDisplay, path, SCALE_NATURAL, 0, 0, 0);
}

// FreeMusicBar releases just what is listed here, so a picture added to LoadMusicBar has to be
// added here too.
Surface* const kBarPictures[] = {&Panels.MusicPlay,       &Panels.MusicPause,     &Panels.MusicForward,
                                 &Panels.MusicBackward,   &Panels.MusicVolumeKnob, &Panels.MusicVolumeOn,
                                 &Panels.MusicVolumeOff};

// One line of the block, at the date's font: with the shadow when `TextShadow` is on; a line
// wider than `maxWidth` again into a box of that width, ending in an ellipsis.
bool RenderMusicLine(Surface* target, COLORREF colour, const WCHAR* text, int32_t maxWidth, bool shorten) {
  const int32_t font = ScalePixels(kLineFontUnits);
  auto render = [&](UINT format, int32_t width, int32_t height) {
    if (LockSettings.TextShadow)
      return DrawShadowText(target, font, kLineWeight, colour, text, format, width, height, 0, kLockBackground);
    return RenderText(target, &LockState.LockDisplay, font, kLineWeight, colour, text, format, width, height, 0,
                      kLockBackground, 0, 0);
  };
  // The first pass has no box and gives the natural size. With maxWidth 300, a 420 by 20 line is
  // rendered again into a box of 300 by 20, reusing the height just measured.
  bool ok = render(DT_SINGLELINE, 0, 0);
  if (ok && shorten && target->width > maxWidth)
    ok = render(DT_SINGLELINE | kWordEllipsis, maxWidth, target->height);
  return ok;
}

// The player has no title: the date comes back, the bar's open state is kept for the next
// title and the appointment lines return.
void GiveDateBack() {
  FreeMusicBar();
  Panels.FenuTitleShown = 0;
  Panels.FenuTitleBlank = 0;
  UpdateDateOnly();
  // Has to be written before the next line clears the flag; ShowWMPControl reads this value.
  WriteRegistryByte(HKEY_CURRENT_USER, kConfigurationKey, u"LastFenuControl", Panels.MusicBarOpen);
  Panels.MusicBarOpen = 0;
  // UpdateMusicTitle hides the appointment lines only for an open bar, and the bar opens only with
  // FenuControl, so without it there is nothing to bring back.
  if (LockSettings.FenuControl && LockSettings.ShowAppointment) {
    Touch.AppointmentLinesShown = LockSettings.ShowAppointment;
    LockAnimation.appointmentAlpha = 0;
  }
}

// Title, artist and album name as one surface: artist on top, then the title, then the album
// name, each centred and overlapping the one above by the shadow's overlap.
void RenderTitleBlock(const WCHAR* title, int32_t maxWidth) {
  WCHAR artist[kFenuTextUnits], album[kFenuTextUnits];
  ReadFenuText(u"CurrentArtist", artist);
  ReadFenuText(u"CurrentAlbumName", album);
  Surface lines[3] = {};  // artist, title, album name
  RenderMusicLine(&lines[1], LockSettings.TextColor, title, maxWidth, true);
  if (artist[0]) RenderMusicLine(&lines[0], kSecondLineColour, artist, maxWidth, true);
  if (album[0]) RenderMusicLine(&lines[2], kSecondLineColour, album, maxWidth, true);
  // Taken from the title, the one line that is always asked for. A title 24 high with TextShadow 3
  // and a scaled 2 of 2 pixels gives 6 + 2 = 8, so lines of that height start at 0, 16 and 32.
  const int32_t overlap =
      LockSettings.TextShadow ? lines[1].height / 4 + (LockSettings.TextShadow - 2) * ScalePixels(2) : 0;
  int32_t width = 0, height = 0;
  for (const Surface& line : lines) {
    // A missing artist or album name leaves its surface zeroed and takes no room in the block.
    if (line.height <= 0) continue;
    width = std::max(width, line.width);
    height += line.height - overlap;
  }
  Surface& date = Panels.DateSurface;
  if (width > 0 && height > 0 && CreateFilledSurface(&date, &LockState.LockDisplay, width, height, 0, 1, 0)) {
    int32_t y = 0;
    for (const Surface& line : lines) {
      if (line.height <= 0) continue;
      BlitSurfaceToSurface(&date, &LockState.LockDisplay, &line, (width - line.width) / 2, y, 0, 0, 0, 0, SRCCOPY,
                           kOpaque);
      y += line.height - overlap;
    }
  } else {
    // With nothing to show or no surface to hold it, the earlier date or title must not stay on
    // screen.
    ReleaseSurface(&date, true);
  }
  for (Surface& line : lines) DestroySurface(&line);
}

}  // namespace

// The limit is applied before narrowing: 300 becomes 100, where a cast first would make it 44.
BYTE ClampMusicVolume(WPARAM volume) { return static_cast<BYTE>(std::min<WPARAM>(volume, 100)); }

void LoadMusicBar() {
  // UpdateMusicTitle calls this for each title that is not empty; the flag keeps the pictures from
  // being loaded again.
  if (MusicBar.loaded) return;
  LoadBarPicture(&Panels.MusicPlay, u"pplay.png");
  LoadBarPicture(&Panels.MusicPause, u"ppause.png");
  LoadBarPicture(&Panels.MusicForward, u"pforward.png");
  LoadBarPicture(&Panels.MusicBackward, u"pbackward.png");
  LoadBarPicture(&Panels.MusicVolumeKnob, u"pbarbutton.png");
  LoadBarPicture(&Panels.MusicVolumeOn, u"pbaron.png");
  LoadBarPicture(&Panels.MusicVolumeOff, u"pbaroff.png");
  // Set whatever the single loads returned, so a missing picture is not tried again until
  // FreeMusicBar clears the flag.
  MusicBar.loaded = 1;
  DWORD status = 0;
  // The play state is read only along with the pictures; an unreadable status counts as 0.
  if (RegistryGetDWORD(HKEY_CURRENT_USER, kFenuKey, u"Status", &status) != S_OK) status = 0;
  Kept.FenuPlayState = static_cast<BYTE>(status);
  LayoutMusicButtons();
}

void FreeMusicBar() {
  for (Surface* picture : kBarPictures) ReleaseSurface(picture, true);
  MusicBar.loaded = 0;
}

void ShowWMPControl() {
  BYTE value = 0;
  if (ReadRegistryByte(HKEY_CURRENT_USER, kConfigurationKey, u"LastFenuControl", &value)) {
    // Only a stored 1 opens the bar; any other stored value closes it.
    Panels.MusicBarOpen = value == 1 ? 1 : 0;
    if (LockSettings.DebugOn) LogPrintf(u"ShowWMPControl %d(%d)", Panels.MusicBarOpen, value);
  } else {
    Panels.MusicBarOpen = 1;
  }
  // Comes last because it overrides both the stored state and the default.
  if (!LockSettings.FenuControl) Panels.MusicBarOpen = 0;
}

void UpdateMusicTitle() {
  WCHAR title[kFenuTextUnits];
  ReadFenuText(u"CurrentTitle", title);
  if (!title[0]) {
    GiveDateBack();
  } else {
    const int32_t margin = ScalePixels(kMarginUnits);
    const int32_t maxWidth =
        (LockSettings.TopCurtain == 2 ? Panels.TopCurtainSurface.width : ScreenLayout.screenWidth) - margin;
    // ShowWMPControl sets MusicBarOpen, which the tests below rely on, so it has to run before
    // them.
    LoadMusicBar();
    ShowWMPControl();
    if (Panels.MusicBarOpen) Touch.AppointmentLinesShown = 0;
    Panels.FenuTitleShown = 1;
    // A title of one single space counts as shown but blank, and the date is drawn in its place.
    Panels.FenuTitleBlank = wcscmp(title, u" ") == 0 ? 1 : 0;
    if (Panels.FenuTitleBlank) {
      UpdateDateOnly();
    } else if (!Panels.MusicBarOpen) {
      // Not shortened: with the bar closed the title keeps its full width even beyond maxWidth.
      RenderMusicLine(&Panels.DateSurface, LockSettings.TextColor, title, maxWidth, false);
    } else {
      RenderTitleBlock(title, maxWidth);
    }
  }
  // Every branch above may change the surface's width, so the line is centred again at the end: a
  // 200 pixel surface on a 480 pixel screen starts at 140.
  ScreenLayout.dateX = (ScreenLayout.screenWidth - Panels.DateSurface.width) / 2;
  if (LockSettings.DebugOn) LogPrintf(u"UpdateMusicTitle");
  RequestRedraw(0);
}
