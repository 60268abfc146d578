// LoadGfx: the chooser's pictures, colours, the watcher's battery answer and registration,
// and the surfaces the menus, the viewer and the grid draw on.
#include "chooser/skin/chooser_skin.h"

#include "chooser/lists/list_limits.h"
#include "chooser/window/chooser_state.h"
#include "library/display.h"
#include "library/blit.h"
#include "library/image_loading.h"
#include "library/log_file.h"
#include "library/path_helpers.h"
#include "library/phone_status.h"
#include "library/pixel_format.h"
#include "library/surface_transforms.h"
#include "messages/message_numbers.h"
#include "messages/peer_windows.h"
#include "messages/program_names.h"
#include "platform/text/format.h"

// Holds the chooser's pictures, colours and drawing surfaces, and fills and empties them. LoadGfx
// finds the install folder first, since the picture paths are built from it, then loads the
// pictures and derives the menu background from two of them. It needs the display, the screen's
// sides and the main window to be set already. The caption fields of the skin are filled later, by
// LoadChooserTexts. The grid's background is separate and is drawn for a height the caller gives.
ChooserSkinValues ChooserSkin;

int32_t TopBarHeight() { return S(16); }

namespace {

const Display* D() { return &ChooserState.ChooserDisplay; }

// A path that does not fit leaves the surface untouched, and the load's result is not passed on,
// so one missing picture does not stop the rest.
void LoadSkinPicture(Surface* surface, const WCHAR* name) {
  WCHAR path[MAX_PATH];
  if (_snwprintf(path, MAX_PATH, u"%s\\gfx\\%s", ChooserState.InstallFolder, name) < 0) return;
  LoadSurface(surface, D(), path, 0, 0, 0, 0);
}

// Both messages carry the main window's id, so that window must exist before LoadGfx runs.
void RegisterWithWatcher() {
  const WPARAM self = static_cast<WPARAM>(HwndToId(ChooserState.MainWindow));
  PostToPeer(kWatcherWindowName, WM_QueryBattery, self, 0);
  PostToPeer(kWatcherWindowName, WM_RegisterClient, self, 0);
}

}  // namespace

void LoadGfx() {
  ChooserSkinValues& k = ChooserSkin;
  if (ChooserState.DebugOn) LogPrintf(u"Start loading gfx");
  GetInstallFolder(ChooserState.InstallFolder, MAX_PATH);
  LoadSkinPicture(&k.topBar, u"sttopbar.png");
  LoadSkinPicture(&k.buttons, u"stbutton.png");
  LoadSkinPicture(&k.subButton, u"subbutton.png");
  LoadSkinPicture(&k.menuItem, u"stbuttonL.png");
  LoadSkinPicture(&k.systemIcons, u"stsystem.png");
  LoadSkinPicture(&k.folderIcon, u"iconfolder.png");
  LoadSkinPicture(&k.connections, u"stconicon.png");
  LoadSkinPicture(&k.charge, u"stcharge.png");
  LoadSkinPicture(&k.zoomInOut, u"zoominout.png");
  LoadSkinPicture(&k.arrows, u"sarrows.png");
  LoadSkinPicture(&k.pressed, u"ppressed.png");
  LoadSkinPicture(&k.back, u"sback.png");
  LoadSkinPicture(&k.menu, u"smenu.png");
  LoadSkinPicture(&k.addMark, u"add.png");
  InitBrush(&k.lightBrush);
  InitBrush(&k.blueBrush);
  SetBrushColor(&k.lightBrush, PackColor(D(), 240, 240, 240));
  SetBrushColor(&k.blueBrush, PackColor(D(), 82, 112, 246));
  k.statusLine = PackColor(D(), 170, 170, 170);
  ChooserState.SignalBars = SignalBarsOf(static_cast<BYTE>(ReadSignalStrength()));
  RegisterWithWatcher();
  const int32_t itemHeight = k.menuItem.height;
  // A strip one pixel wide and high enough for seven items with their gaps: with items 30 high and
  // no scaling, (30 + 4) * 7 + 15 = 253. It reads the top bar and the menu item, so both must be
  // loaded by now.
  ScaleSurface(&k.menuBackground, D(), &k.topBar, 1, (itemHeight + S(4)) * 7 + S(15), 0, 0);
  // The first viewer surface takes the screen's sides as they are at load time. The other two are
  // made from it, so it has to come first.
  CreateFilledSurface(&k.viewer[0], D(), ChooserState.ScreenWidth, ChooserState.ScreenHeight, 0, 1, kOpaque);
  CropSurface(&k.viewer[1], &k.viewer[0], 0, 0, 0, 0, 0);
  CropSurface(&k.viewer[2], &k.viewer[0], 0, 0, 0, 0, 0);
  if (ChooserState.DebugOn) LogPrintf(u"gfx loaded (z=%d)", static_cast<int>(ChooserState.ZoomFactor));
}

void ReleaseChooserSkin() {
  ChooserSkinValues& k = ChooserSkin;
  // The list is kept by hand: a surface added to ChooserSkinValues has to be added here as well to
  // be given back.
  Surface* all[] = {&k.topBar,   &k.buttons,   &k.subButton, &k.menuItem, &k.systemIcons,    &k.folderIcon,
                    &k.connections, &k.charge, &k.zoomInOut, &k.arrows,   &k.pressed,        &k.back,
                    &k.menu,     &k.addMark,   &k.menuBackground, &k.captionBand, &k.viewer[0], &k.viewer[1],
                    &k.viewer[2]};
  for (Surface* surface : all) DestroySurface(surface);
}

Surface GridBackground = {};

void DrawChooserBackground(int32_t height) {
  WCHAR path[MAX_PATH];
  Surface picture{};
  const bool named = _snwprintf(path, MAX_PATH, u"%s\\gfx\\pbg.png", ChooserState.InstallFolder) > 0;
  // A load that succeeds but yields no width also falls through to the plain fill, so the scaling
  // does not start from an empty picture.
  if (named && LoadSurface(&picture, D(), path, 0, 0, 0, 0) && picture.width > 0)
    ScaleSurface(&GridBackground, D(), &picture, ChooserState.ScreenWidth, height, 0, 0);
  else
    CreateFilledSurface(&GridBackground, D(), ChooserState.ScreenWidth, height, 0, 0, 0);
  // The zeroed start value of the picture lets this run on both paths, even when nothing was
  // loaded.
  DestroySurface(&picture);
}
