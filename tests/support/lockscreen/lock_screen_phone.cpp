// The in-process phone of the layout and wallpaper tests.
#include "tests/support/lockscreen/lock_screen_phone.h"

#include <filesystem>
#include <fstream>

#include "library/display.h"
#include "library/display_angle.h"
#include "library/scale_pixels.h"
#include "library/surface_transforms.h"
#include "lockscreen/input/slider_state.h"
#include "lockscreen/paint/panel_surfaces.h"
#include "lockscreen/screens/screen_state.h"
#include "lockscreen/settings/lock_settings.h"
#include "lockscreen/skin/clock_face.h"
#include "lockscreen/skin/screen_layout.h"
#include "lockscreen/skin/skin_images.h"
#include "lockscreen/skin/wallpaper.h"
#include "lockscreen/skin/wallpaper_folder.h"
#include "lockscreen/weather/weather_forecast.h"
#include "lockscreen/window/lock_state.h"
#include "platform/kernel/system_info.h"
#include "platform/text/wide_strings.h"
#include "platform/windows/window.h"
#include "tests/support/build_skin.h"

namespace lock_screen_phone {
namespace {

namespace fs = std::filesystem;

// Sets up and takes down the lock screen's process-wide state around one test device. The
// constructor works in steps, from device through skin, settings, window and display to the layout
// values; a step found to fail leaves its text in error_, which ok() reads, and ends the set-up
// there. The results live in globals such as LockState, ScreenLayout and Panels, so two phones
// alive at once would overwrite each other. ResetLayoutInputs runs at both ends of a phone's life,
// so each test starts from the same values.
LRESULT PlainProc(HWND hwnd, UINT msg, WPARAM w, LPARAM l) { return DefWindowProcW(hwnd, msg, w, l); }

// Releases first and overwrites second, because the release works from the fields that the fresh
// value replaces.
void Empty(Surface& s) {
  ReleaseSurface(&s, true);
  s = Surface{};
}

}  // namespace

void ResetLayoutInputs() {
  // These pictures are emptied one by one before the whole struct is assigned below; once it is
  // overwritten, their old values are no longer there to release.
  for (Surface* s : {&SkinImages.topbar, &SkinImages.ppressed, &SkinImages.system, &SkinImages.notice,
                     &SkinImages.redCircle, &SkinImages.triangle, &SkinImages.arrows, &SkinImages.sliden,
                     &SkinImages.conicon})
    Empty(*s);
  SkinImages = SkinImagesValues{};
  for (Surface& s : ClockFace.cells) Empty(s);
  ClockFace = ClockFaceValues{};
  for (Surface* s : {&Panels.UnlockCaption,
                     &Panels.AnswerCaption,
                     &Panels.IgnoreCaption,
                     &Panels.DateSurface,
                     &Panels.NextAlarmSurface,
                     &Panels.LastCallCallerSurface,
                     &Panels.CallerPicture,
                     &WeatherForecast.Icon,
                     &WeatherForecast.Text,
                     &Panels.MusicPlay,
                     &Panels.MusicPause,
                     &Panels.MusicForward,
                     &Panels.MusicBackward,
                     &Panels.MusicVolumeKnob,
                     &Panels.MusicVolumeOn,
                     &Panels.MusicVolumeOff,
                     &Panels.BatteryMain,
                     &Panels.Battery2,
                     &Panels.Battery3,
                     &Panels.BatteryGauge,
                     &Panels.BatteryCharge,
                     &Panels.PinKeyPicture,
                     &Panels.PanelBox,
                     &Panels.VolumeBarPicture,
                     &Panels.VolumeButtonPicture,
                     &Panels.OwnerLine,
                     &Panels.TopCurtainSurface,
                     &Wallpapers.Picture})
    Empty(*s);
  for (Surface& s : Panels.AppointmentTimeLines) Empty(s);
  for (Surface& s : Panels.AppointmentSubjectLines) Empty(s);
  for (Surface& s : Panels.VolumeLabels) Empty(s);
  Panels.LastCallLineShown = 0;
  WeatherForecast.IconX = 0;
  Panels.FenuTitleShown = 0;
  Panels.MusicBarOpen = 0;
  Panels.ChargingPictureShown = 0;
  Panels.VolumeSegmentHeight = 0;
  Panels.VolumeHalfButtonWidth = 0;
  LockState.ScreenState = Screen_Locked;
  LockState.CallType = 0;
  Slider.KnobX = Slider.SliderRest = Slider.SliderEnd = Slider.SliderMiddle = 0;
  CloseWallpaperSearches();
  for (WallpaperSideValues* side : {&Wallpapers.Portrait, &Wallpapers.Landscape}) {
    side->cycling = false;
    // A zero first character is enough to make the file name an empty string; the characters
    // behind it stay in the buffer.
    side->currentFile[0] = 0;
  }
  Wallpapers.FrameCount = 0;
  Wallpapers.FrameWidth = 0;
  Wallpapers.FramePosition = 1.0;
  Wallpapers.LastFrameTick = 0;
}

LockScreenPhone::LockScreenPhone(const std::string& profile, int degrees) {
  device_ = std::make_unique<testing_support::TestDevice>(profile);
  if (!device_->ok()) {
    error_ = device_->error();
    return;
  }
  // The turn comes before the window is made, so that the sizes and the angle read further down
  // belong to the turned screen. Zero degrees leaves the device as its profile starts it.
  if (degrees) device_->CtlOk({"rotate", std::to_string(degrees)});

  // The default skin of this build, the high-resolution pictures over the normal ones on
  // 192 dpi phones, as the installation lays them out.
  error_ = testing_support::InstallBuildSkin(InstallPath("gfx"), InitPixelScale() == 1);
  if (!error_.empty()) return;
  const char16_t* folder = u"\\Program Files\\Kelo";
  // The + 1 copies the terminating zero as well, so LockState.InstallFolder ends as a proper
  // string.
  std::copy(folder, folder + wcslen(folder) + 1, LockState.InstallFolder);

  // The key has to go before ReadSettings, or values stored there would reach the settings. The
  // result of the call is ignored.
  device_->Ctl({"reg", "delete", "HKCU\\Software\\Dovra\\Kelo"});
  ReadSettings();

  WNDCLASSW wc{};
  // Every message goes to the system's default handling, so a test drives the lock screen by
  // direct calls and not through this window.
  wc.lpfnWndProc = PlainProc;
  wc.lpszClassName = u"LayoutTest";
  RegisterClassW(&wc);  // one class table per process: a second registration fails and is fine
  LockState.LockWindow = CreateWindowExW(0, u"LayoutTest", u"Kelo", WS_VISIBLE, 0, 0, GetSystemMetrics(SM_CXSCREEN),
                                         GetSystemMetrics(SM_CYSCREEN), nullptr, nullptr, nullptr, nullptr);
  if (!LockState.LockWindow) {
    error_ = "no window";
    return;
  }
  ConstructDisplay(&LockState.LockDisplay);
  uint8_t backEnd = BACKEND_RAW;
  if (InitDisplay(&LockState.LockDisplay, LockState.LockWindow, &backEnd) != 1) {
    error_ = "the display did not start";
    return;
  }

  // Start-up's first steps: the screen size and the angle at start.
  ScreenLayout = ScreenLayoutValues{};
  ScreenLayout.screenWidth = GetSystemMetrics(SM_CXSCREEN);
  ScreenLayout.screenHeight = GetSystemMetrics(SM_CYSCREEN);
  int32_t angle = GetDisplayAngle();
  // All three angles start equal. Turn later changes the input and drawing angles only, so
  // StartupAngle keeps the angle the phone started with.
  LockState.InputAngle = LockState.DrawingAngle = LockState.StartupAngle = angle;
  ScreenLayout.orientation = static_cast<uint8_t>(angle);
  InitLayoutConstants();
  ResetLayoutInputs();
}

// Undoes the constructor in reverse: surfaces, display, window and, last, the device that the
// earlier calls still run on. It also runs after a failed start, since the constructor returns
// normally then; the window check covers a start that ended before the window was made.
LockScreenPhone::~LockScreenPhone() {
  ResetLayoutInputs();
  if (LockState.LockWindow) {
    CloseDisplay(&LockState.LockDisplay);
    DestroyDisplay(&LockState.LockDisplay);
    DestroyWindow(LockState.LockWindow);
    LockState.LockWindow = nullptr;
  }
  SetPixelScaleShift(0);
  device_.reset();
}

std::string LockScreenPhone::InstallPath(const std::string& relative) const {
  return device_->fs() + "/Program Files/Kelo/" + relative;
}

// The error code overload keeps a folder failure from throwing; such a failure shows only in the
// file not being written. An existing file is replaced.
void LockScreenPhone::WriteInstallFile(const std::string& relative, const std::string& bytes) const {
  fs::path p = InstallPath(relative);
  std::error_code ec;
  fs::create_directories(p.parent_path(), ec);
  std::ofstream(p, std::ios::binary) << bytes;
}

// The device is turned first, so that GetDisplayAngle reports the new angle for the two fields and
// the display. Turn itself does not write ScreenLayout, whose sizes and orientation were set in
// the constructor.
void LockScreenPhone::Turn(int degrees) {
  device_->CtlOk({"rotate", std::to_string(degrees)});
  int32_t angle = GetDisplayAngle();
  LockState.InputAngle = LockState.DrawingAngle = angle;
  ApplyOrientationUnlessGdi(&LockState.LockDisplay, static_cast<uint8_t>(angle));
}

}  // namespace lock_screen_phone
