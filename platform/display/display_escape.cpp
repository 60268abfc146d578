// Display driver escapes over the device's screen memory, and the orientation query.
#include "platform/display/display_escape.h"

#include <cstring>
#include <string>

#include "platform/display/screen_view.h"
#include "platform/kernel/errors.h"
#include "platform/link/device_link.h"

namespace {

// The screen header keeps its orientation in the display orientation codes.
static_assert(DMDO_90 == static_cast<int>(wire::Orientation::Turned90) &&
              DMDO_180 == static_cast<int>(wire::Orientation::Turned180) &&
              DMDO_270 == static_cast<int>(wire::Orientation::Turned270));

// Answers driver escapes and the display settings query from the device's shared memory. ExtEscape
// picks the handler by escape number, and its support query uses the same profile checks as
// GetRawFrameBuffer and SetDisplayPower, so the two agree. ChangeDisplaySettingsEx changes nothing
// on the device; it fills the caller's structure from the current screen view, or with default
// sizes when there is no screen.
bool RawFrameBufferWorks() {
  const wire::SystemBlock* sys = platform::link::System();
  return sys && sys->rawFrameBuffer != wire::RawFrameBuffer::Fails;
}

bool PowerEscapeWorks() {
  const wire::SystemBlock* sys = platform::link::System();
  return sys && sys->displayPowerEscape != 0;
}

int GetRawFrameBuffer(int outputBytes, LPSTR output) {
  // Tested before the driver's support, so a short output gives -1 even where the escape would
  // answer 0.
  if (!output || outputBytes < static_cast<int>(sizeof(RawFrameBufferInfo))) return -1;
  platform::screen::ScreenView view;
  if (!RawFrameBufferWorks() || !platform::screen::Current(&view)) return 0;
  RawFrameBufferInfo info{};
  if (platform::link::System()->rawFrameBuffer == wire::RawFrameBuffer::OtherFormat)
    info.wFormat = FORMAT_OTHER;  // the profile of a driver with a format the library cannot use
  else
    info.wFormat = view.format == wire::PixelFormat::Rgb555 ? FORMAT_555 : FORMAT_565;
  info.wBPP = 16;
  info.pFramePointer = view.pixels;
  info.cxStride = 2;
  // The strides and sizes stay native whatever the orientation: a 240 pixel wide screen gives 480
  // here even when turned.
  info.cyStride = 2 * view.nativeWidth;
  info.cxPixels = view.nativeWidth;
  info.cyPixels = view.nativeHeight;
  std::memcpy(output, &info, sizeof info);
  return 1;
}

int SetDisplayPower(int inputBytes, LPCSTR input) {
  // Here support is tested first, so an unsupported escape gives 0 even with bad input.
  if (!PowerEscapeWorks()) return 0;
  if (!input || inputBytes < static_cast<int>(sizeof(VIDEO_POWER_MANAGEMENT))) return -1;
  VIDEO_POWER_MANAGEMENT vpm;
  std::memcpy(&vpm, input, sizeof vpm);
  // A Length above the structure's 12 bytes is accepted. Power states 1 to 4 pass, and all but
  // VideoPowerOn switch the display off below.
  if (vpm.Length < sizeof vpm || vpm.PowerState < VideoPowerOn || vpm.PowerState > VideoPowerOff) return -1;
  wire::ScreenHeader* screen = platform::link::Screen();
  if (!screen) return 0;
  bool on = vpm.PowerState == VideoPowerOn;
  screen->displayPower = on ? wire::DisplayPower::On : wire::DisplayPower::Off;
  platform::link::Tell(wire::JournalNotice{"display-power", on ? "on" : "off"});
  return 1;
}

}  // namespace

void NotifyFramePresented() { platform::screen::CountPresent(); }

int ExtEscape(HDC, int escape, int inputBytes, LPCSTR input, int outputBytes, LPSTR output) {
  switch (escape) {
    case QUERYESCSUPPORT: {
      if (!input || inputBytes < static_cast<int>(sizeof(int))) return 0;
      int asked;
      // Copied bytewise because a char pointer promises no alignment for an int.
      std::memcpy(&asked, input, sizeof asked);
      if (asked == QUERYESCSUPPORT) return 1;
      if (asked == GETRAWFRAMEBUFFER) return RawFrameBufferWorks() ? 1 : 0;
      if (asked == SETPOWERMANAGEMENT) return PowerEscapeWorks() ? 1 : 0;
      return 0;
    }
    case GETRAWFRAMEBUFFER: return GetRawFrameBuffer(outputBytes, output);
    case SETPOWERMANAGEMENT: return SetDisplayPower(inputBytes, input);
    default: return 0;
  }
}

LONG ChangeDisplaySettingsEx(LPCWSTR deviceName, LPDEVMODEW mode, HWND, DWORD flags, LPVOID param) {
  // Checked before the flags, so a device name together with unsupported flags gives
  // DISP_CHANGE_BADPARAM.
  if (deviceName || param) return DISP_CHANGE_BADPARAM;
  if (flags != CDS_TEST) return DISP_CHANGE_BADFLAGS;
  if (!mode || mode->dmSize != sizeof(DEVMODEW)) return DISP_CHANGE_BADPARAM;
  platform::screen::ScreenView view;
  bool haveScreen = platform::screen::Current(&view);
  if (mode->dmFields & DM_DISPLAYORIENTATION)
    mode->dmDisplayOrientation = haveScreen ? static_cast<DWORD>(view.orientation) : DMDO_0;
  // The size as seen: a 240 x 320 screen turned by 90 degrees reports width 320 and height 240.
  // Fields not asked for keep the caller's values.
  if (mode->dmFields & DM_PELSWIDTH)
    mode->dmPelsWidth = static_cast<DWORD>(haveScreen ? view.width() : platform::screen::kDefaultNativeWidth);
  if (mode->dmFields & DM_PELSHEIGHT)
    mode->dmPelsHeight = static_cast<DWORD>(haveScreen ? view.height() : platform::screen::kDefaultNativeHeight);
  if (mode->dmFields & DM_BITSPERPEL) mode->dmBitsPerPel = 16;
  return DISP_CHANGE_SUCCESSFUL;
}
