// The in-process phone of the settings program's screens.
#include "tests/support/settings/settings_screen_phone.h"

#include "library/display.h"
#include "library/display_angle.h"
#include "library/scale_pixels.h"
#include "library/vibrate.h"
#include "platform/kernel/system_info.h"
#include "platform/text/wide_strings.h"
#include "platform/windows/window.h"
#include "settings/layout/about_page.h"
#include "settings/layout/backgrounds.h"
#include "settings/layout/page_surfaces.h"
#include "settings/layout/settings_layout.h"
#include "settings/lists/list_screens.h"
#include "settings/pages/page_items.h"
#include "settings/pages/settings_items.h"
#include "settings/paint/frame_composition.h"
#include "settings/paint/frame_state.h"
#include "settings/skin/settings_skin.h"
#include "settings/status/clock_texts.h"
#include "settings/status/operator_line.h"
#include "settings/status/status_values.h"
#include "settings/store/load_settings.h"
#include "settings/store/store_state.h"
#include "settings/texts/common_texts.h"
#include "settings/texts/value_texts.h"
#include "settings/window/settings_state.h"
#include "settings/window/ui_state.h"
#include "tests/support/build_skin.h"

namespace settings_screen_phone {
namespace {

const char* kKey = "HKCU\\Software\\Dovra\\Kelo";
// Every sample of a format shows this moment.
const char* kPhoneTime = "2026-12-24T18:30";

// The window needs no handling of its own, because ShowMainList and ShowPage ask for their frames
// directly with RedrawAll.
LRESULT PlainProc(HWND hwnd, UINT msg, WPARAM w, LPARAM l) { return DefWindowProcW(hwnd, msg, w, l); }

// The first StartScreens, and the destructor after a failed construction, run these before
// anything was loaded, so each release must cope with having nothing to release.
void ReleaseScreens() {
  ReleasePageSurfaces();
  ReleaseValueTexts();
  ReleaseCommonTexts();
  ReleaseSettingsSkin();
  ReleaseSettingsLists();
}

}  // namespace

// Each failing step stores its reason in error_ and returns, leaving the later steps undone, so a
// test must check ok() before it calls StartScreens. The screen is turned before the window is
// made, because the window takes its size from the screen metrics.
SettingsScreenPhone::SettingsScreenPhone(const std::string& profile, int degrees) {
  device_ = std::make_unique<testing_support::TestDevice>(profile);
  if (!device_->ok()) {
    error_ = device_->error();
    return;
  }
  // With 0 degrees no command is sent and the phone keeps the orientation its profile gave it.
  if (degrees) device_->CtlOk({"rotate", std::to_string(degrees)});
  device_->CtlOk({"time", "set-local", kPhoneTime});
  error_ = testing_support::InstallBuildSkin(device_->fs() + "/Program Files/Kelo/gfx", InitPixelScale() == 1);
  if (!error_.empty()) return;
  // A key that exists keeps the first-run notice away; the value is one no program reads.
  device_->Ctl({"reg", "delete", kKey});
  device_->CtlOk({"reg", "set", kKey, "SettingsPictureTest", "dword", "1"});

  // These values are global to the process, so whatever an earlier phone left in them is cleared
  // before the new window and display are stored there.
  SettingsState = SettingsStateValues{};
  wcscpy(SettingsState.ProgramFolder, u"\\Program Files\\Kelo");
  WNDCLASSW wc{};
  wc.lpfnWndProc = PlainProc;
  wc.lpszClassName = u"SettingsPictureTest";
  RegisterClassW(&wc);  // one class table per process: a second registration fails and is fine
  SettingsState.MainWindow = CreateWindowExW(0, u"SettingsPictureTest", u"KeloSettings", WS_VISIBLE, 0, 0,
                                             GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN), nullptr,
                                             nullptr, nullptr, nullptr);
  if (!SettingsState.MainWindow) {
    error_ = "no window";
    return;
  }
  ConstructDisplay(&SettingsState.SettingsDisplay);
  // The back end goes in by pointer, so the state below takes its value from after the call and
  // not the one asked for here.
  uint8_t backEnd = BACKEND_RAW;
  if (InitDisplay(&SettingsState.SettingsDisplay, SettingsState.MainWindow, &backEnd) != 1) {
    error_ = "the display did not start";
    return;
  }
  SettingsState.BackEnd = backEnd;
}

// Takes things down in the reverse order of their making: the screens' resources, the display, its
// window and last the device. The global states are set back to their defaults so that the next
// phone in the same process starts as the first did.
SettingsScreenPhone::~SettingsScreenPhone() {
  ReleaseScreens();
  // The display is constructed only after the window was made, so without a window there is none
  // to close. A display that failed to start is still closed and destroyed here.
  if (SettingsState.MainWindow) {
    CloseDisplay(&SettingsState.SettingsDisplay);
    DestroyDisplay(&SettingsState.SettingsDisplay);
    DestroyWindow(SettingsState.MainWindow);
  }
  SettingsState = SettingsStateValues{};
  SettingsLayout = SettingsLayoutValues{};
  FrameState = FrameStateValues{};
  SetPixelScaleShift(0);
  device_.reset();
}

// This changes only the phone's registry; the program's loaded settings follow at the next
// StartScreens, which reads them all again.
void SettingsScreenPhone::Set(const std::string& name, const std::string& type, const std::string& data) const {
  device_->CtlOk({"reg", "set", kKey, name, type, data});
}

// May be called repeatedly: it first releases what the former run loaded, then reads the screen's
// size and angle afresh. The settings are loaded before the skin, texts and items, and the layout
// is computed once all of these and the status values are in place.
void SettingsScreenPhone::StartScreens() {
  ReleaseScreens();
  SettingsState.ScreenWidth = GetSystemMetrics(SM_CXSCREEN);
  SettingsState.ScreenHeight = GetSystemMetrics(SM_CYSCREEN);
  const int32_t angle = GetDisplayAngle();
  SettingsState.CurrentAngle = SettingsState.DrawingAngle = SettingsState.LayoutAngle = angle;
  SettingsLayout = SettingsLayoutValues{};
  FrameState = FrameStateValues{};
  VibrationLED = FindVibrationLed(&StoreState.LedMax);
  LoadAllSettings();
  SettingsState.HalfHeight = SettingsState.ScreenHeight >> 1;
  LoadSettingsSkin();
  LoadCommonTexts();
  BuildPageItems();
  // The status bar as the start-up reads it: the clock drawn anew, the phone's state.
  SettingsStatus.clockText[0] = SettingsStatus.clock2Text[0] = 0;
  UpdateClockTexts();
  BuildMainBackground();
  SettingsState.UiState = State_Menu;
  UpdateStatusIcons();
  BuildOperatorLine();
  ComputeSettingsLayout();
  // The first background was built before the status icons, the operator line and the layout were
  // computed; this one is built with all three in place.
  BuildMainBackground();
}

// Needs StartScreens first, as the scroll bounds copied here are the main list's own from the
// layout, which StartScreens clears and computes.
void SettingsScreenPhone::ShowMainList() {
  SettingsState.UiState = State_Menu;
  SettingsState.ScrollOffset = 0;
  SettingsLayout.ScrollMin = SettingsLayout.MenuScrollMin;
  SettingsLayout.OverscrollRoom = SettingsLayout.MenuOverscrollRoom;
  SettingsLayout.ScrollLimit = SettingsLayout.MenuScrollLimit;
  // A cleared frame state keeps anything of the screen shown before from carrying over into this
  // frame.
  FrameState = FrameStateValues{};
  RedrawAll();
}

// The page number is stored before its background is built and the frame drawn. The about page has
// a builder of its own; the other pages share one that takes the number.
void SettingsScreenPhone::ShowPage(int page) {
  SettingsItems.currentPage = static_cast<BYTE>(page);
  SettingsState.UiState = State_Page;
  SettingsState.ScrollOffset = 0;
  if (page == kAboutPage) BuildAboutPage();
  else BuildPageBackground(page);
  FrameState = FrameStateValues{};
  RedrawAll();
}

// The picture lies in the phone's temporary folder, beside its file system, and is deleted with
// the phone, so it must be read or compared while this object lives.
std::string SettingsScreenPhone::Screenshot(const std::string& name) {
  const std::string shot = device_->root() + "/" + name;
  device_->CtlOk({"screenshot", shot});
  return shot;
}

}  // namespace settings_screen_phone
