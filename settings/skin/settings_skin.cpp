// Loading the settings program's skin.
#include "settings/skin/settings_skin.h"

#include "library/display.h"
#include "library/image_loading.h"
#include "library/log_file.h"
#include "library/phone_status.h"
#include "library/pixel_format.h"
#include "library/scale_pixels.h"
#include "library/surface_transforms.h"
#include "library/text_render.h"
#include "messages/message_numbers.h"
#include "messages/peer_windows.h"
#include "messages/program_names.h"
#include "platform/gdi/gdi.h"
#include "platform/text/format.h"
#include "settings/status/status_values.h"
#include "settings/store/config_values.h"
#include "settings/store/store_state.h"
#include "settings/window/about_texts.h"
#include "settings/window/settings_state.h"

// Fills the one global set of pictures, brushes and measures that the painters read.
// LoadSettingsSkin runs the steps in order and needs the display, the program folder and the main
// window to be set up before it. Widths of single frames are worked out once from the loaded
// strips, so the painters need not know how many frames a strip has. ReleaseSettingsSkin gives the
// surfaces back.
SettingsSkinValues SettingsSkin = {};

namespace {

constexpr int32_t kAboutFontHeight = 13;
constexpr int32_t kNormalWeight = 400;
constexpr COLORREF kAboutColour = RGB(200, 200, 200);
constexpr int32_t kTitleBandHeight = 70;
constexpr UINT kAboutUnits = 128;

void RenderAboutLine() {
  uint8_t shadow = StoreState.GlowText ? 1 : 0;
  RenderText(&SettingsSkin.AboutLine, &SettingsState.SettingsDisplay, ScalePixels(kAboutFontHeight), kNormalWeight,
             kAboutColour, kMakerWebAddress, DT_SINGLELINE, 0, 0, 0, RGB(0, 0, 0), shadow, shadow);
  // The address is rendered alone first just to measure it, and its width is kept before the
  // second call replaces the surface with the full line. Both calls need the same font, weight and
  // shadow, or the width would not fit the address at the line's end.
  SettingsSkin.AboutTailWidth = SettingsSkin.AboutLine.width;
  WCHAR text[kAboutUnits] = {};
  _snwprintf(text, kAboutUnits, u"%s by %s   %s", kSettingsVersion, kSettingsMaker, kMakerWebAddress);
  RenderText(&SettingsSkin.AboutLine, &SettingsState.SettingsDisplay, ScalePixels(kAboutFontHeight), kNormalWeight,
             kAboutColour, text, DT_SINGLELINE, 0, 0, 0, RGB(0, 0, 0), shadow, shadow);
}

void LoadImages() {
  SettingsSkinValues& s = SettingsSkin;
  LoadSkinImage(&s.RowArrow, u"starrow.png");
  LoadSkinImage(&s.TitleBand, u"sttopbar.png");
  LoadSkinImage(&s.Switch, u"stonoff.png");
  // The strip holds its frames side by side, so a picture 120 wide gives frames of 60. The same
  // holds for the arrows, buttons and icons below, each with its own number of frames.
  s.SwitchFrameWidth = s.Switch.width / 2;
  LoadSkinImage(&s.LargeArrows, u"stlrL.png");
  s.LargeArrowWidth = s.LargeArrows.width / 2;
  LoadSkinImage(&s.SmallArrows, u"stlrs.png");
  s.SmallArrowWidth = s.SmallArrows.width / 2;
  LoadSkinImage(&s.ButtonStrip, u"stbutton.png");
  s.ButtonFrameWidth = s.ButtonStrip.width / 3;
  s.ButtonHeight = s.ButtonStrip.height;
  LoadSkinImage(&s.StatusIcons, u"stsystem.png");
  LoadSkinImage(&s.ConnectionIcons, u"stconicon.png");
  // Seven icons share this strip: 210 wide makes each 30. A new icon in the picture needs the
  // divisor changed too.
  s.ConnectionIconWidth = s.ConnectionIcons.width / 7;
  LoadSkinImage(&s.ChargeIcons, u"stcharge.png");
  s.ChargeIconWidth = s.ChargeIcons.width / 2;
  LoadSkinImage(&s.BackButton, u"sback.png");
  LoadSkinImage(&s.ExitButton, u"exit.png");
  LoadSkinImage(&s.PressedRow, u"ppressed.png");
  LoadSkinImage(&s.RowBox, u"stbox.png");
  // A missing row box has no height; its rows then have none either.
  s.RowHeight = static_cast<BYTE>(s.RowBox.height > 0 ? s.RowBox.height - 1 : 0);
}

void MakeBrushes() {
  // Colours are packed for this display, so it must be set up before the brushes are made.
  const Display* d = &SettingsState.SettingsDisplay;
  SetBrushColor(InitBrush(&SettingsSkin.VeilBrush), PackColor(d, 240, 240, 240));
  SetBrushColor(InitBrush(&SettingsSkin.HighlightBrush), PackColor(d, 82, 112, 246));
  SetBrushColor(InitBrush(&SettingsSkin.PadBlueBrush), PackColor(d, 0, 50, 240));
  SetBrushColor(InitBrush(&SettingsSkin.PadRedBrush), PackColor(d, 255, 0, 0));
  SettingsSkin.StatusLineColour = PackColor(d, 170, 170, 170);
}

// The watcher answers the query with the battery's state and from the registration on sends
// its status broadcasts.
void RegisterWithWatcher() {
  // The window's id travels in wParam as the address for the answers, so the main window must
  // exist by now.
  WPARAM self = static_cast<WPARAM>(HwndToId(SettingsState.MainWindow));
  PostToPeer(kWatcherWindowName, WM_QueryBattery, self, 0);
  PostToPeer(kWatcherWindowName, WM_RegisterClient, self, 0);
}

}  // namespace

bool LoadSkinImage(Surface* surface, const char16_t* name) {
  WCHAR path[MAX_PATH] = {};
  // The names are relative to the gfx folder under the program's own, so exit.png becomes
  // ProgramFolder\gfx\exit.png.
  _snwprintf(path, MAX_PATH, u"%s\\gfx\\%s", SettingsState.ProgramFolder, name);
  // LoadImages does not look at the result, so one picture that fails does not stop the others
  // from loading.
  return LoadSurface(surface, &SettingsState.SettingsDisplay, path, SCALE_NATURAL, 0, 0, 0);
}

void LoadSettingsSkin() {
  if (ConfigValues.DebugOn) LogPrintf(u"Start loading gfx");
  RenderAboutLine();
  LoadImages();
  MakeBrushes();
  SetSignalBars(ReadSignalStrength());
  RegisterWithWatcher();
  // Must follow LoadImages, as TitleBand is its source. The result is one pixel wide, and the list
  // screens spread it over the whole width.
  ScaleSurface(&SettingsSkin.TitleBandColumn, &SettingsState.SettingsDisplay, &SettingsSkin.TitleBand, 1,
               ScalePixels(kTitleBandHeight), 0, 0);
  if (ConfigValues.DebugOn) LogPrintf(u"gfx loaded");
}

void ReleaseSettingsSkin() {
  SettingsSkinValues& s = SettingsSkin;
  // A surface added to the skin has to be added to this list as well, the derived TitleBandColumn
  // and the rendered AboutLine included.
  for (Surface* surface : {&s.RowArrow, &s.TitleBand, &s.TitleBandColumn, &s.Switch, &s.LargeArrows, &s.SmallArrows,
                           &s.ButtonStrip, &s.StatusIcons, &s.ConnectionIcons, &s.ChargeIcons, &s.BackButton,
                           &s.ExitButton, &s.PressedRow, &s.RowBox, &s.AboutLine})
    ReleaseSurface(surface, true);
}
