// The display driver's escapes, the orientation query, system metrics and
// parameters, and the emulated modules.
#include <gtest/gtest.h>

#include <cstring>

#include "platform/display/display_escape.h"
#include "platform/gdi/gdi.h"
#include "platform/input/key_capture.h"
#include "platform/kernel/errors.h"
#include "platform/kernel/modules.h"
#include "platform/kernel/system_info.h"
#include "tests/support/screen_blocks.h"

using testing_support::ScreenBlocks;
using testing_support::ScreenBlocksOptions;

namespace {

// Exercises the display escapes, the settings query, system metrics and texts, and the module
// loader against screen blocks held in memory. A test builds a ScreenBlocks, calls the system
// function and compares the answer with the blocks; several then change a field and call again,
// because answers follow the current values. RawInfo and Query wrap ExtEscape for the escape
// tests. RawInfo passes its size on as the output size, so a test can claim a short buffer, and it
// gives back the device context it borrows.
int RawInfo(RawFrameBufferInfo* info, int size = sizeof(RawFrameBufferInfo)) {
  HDC dc = GetDC(nullptr);
  int r = ExtEscape(dc, GETRAWFRAMEBUFFER, 0, nullptr, size, reinterpret_cast<LPSTR>(info));
  ReleaseDC(nullptr, dc);
  return r;
}

// Asks whether an escape is supported by passing its number as the input data; the answer is 1 for
// yes and 0 for no. A null device context is enough for this.
int Query(int escape) { return ExtEscape(nullptr, QUERYESCSUPPORT, sizeof escape, reinterpret_cast<LPCSTR>(&escape), 0, nullptr); }

// Two functions with different results, so the module test can tell which one a lookup by ordinal
// or by name found.
int Answer7() { return 7; }
int Answer9() { return 9; }

}  // namespace

TEST(DisplayEscape, RawFrameBufferReportsPackedNativeRows) {
  for (uint32_t code : {0u, 1u}) {
    ScreenBlocks blocks(ScreenBlocksOptions{4, 3, 2, code});
    RawFrameBufferInfo info{};
    ASSERT_GT(RawInfo(&info), 0);
    EXPECT_EQ(info.wFormat, FORMAT_555);
    EXPECT_EQ(info.wBPP, 16);
    EXPECT_EQ(info.pFramePointer, blocks.pixels());
    // Strides are in bytes: 16 bits make 2 per pixel, and 4 pixels make 8 per row.
    EXPECT_EQ(info.cxStride, 2);
    EXPECT_EQ(info.cyStride, 8);  // native rows even when the screen is turned
    EXPECT_EQ(info.cxPixels, 4);
    EXPECT_EQ(info.cyPixels, 3);
    // A buffer too small for the structure gives -1, distinct from the 0 of an escape the profile
    // turns off.
    EXPECT_EQ(RawInfo(&info, 8), -1);
  }
}

TEST(DisplayEscape, RawFrameBufferProfileSwitches) {
  ScreenBlocks blocks;
  RawFrameBufferInfo info{};
  blocks.system()->rawFrameBuffer = wire::RawFrameBuffer::Fails;
  EXPECT_EQ(RawInfo(&info), 0);
  EXPECT_EQ(Query(GETRAWFRAMEBUFFER), 0);
  // The escape still succeeds with this setting; a program has to look at wFormat to learn that
  // the pixels are not 555.
  blocks.system()->rawFrameBuffer = wire::RawFrameBuffer::OtherFormat;
  ASSERT_GT(RawInfo(&info), 0);
  EXPECT_EQ(info.wFormat, FORMAT_OTHER);
  blocks.system()->rawFrameBuffer = wire::RawFrameBuffer::Works;
  EXPECT_EQ(Query(GETRAWFRAMEBUFFER), 1);
  EXPECT_EQ(Query(12345), 0);
}

TEST(DisplayEscape, DisplayPowerSwitchesTheScreen) {
  ScreenBlocks blocks;
  EXPECT_EQ(Query(SETPOWERMANAGEMENT), 1);
  VIDEO_POWER_MANAGEMENT vpm{sizeof(VIDEO_POWER_MANAGEMENT), 1, VideoPowerOff};
  EXPECT_EQ(ExtEscape(nullptr, SETPOWERMANAGEMENT, sizeof vpm, reinterpret_cast<LPCSTR>(&vpm), 0, nullptr), 1);
  EXPECT_EQ(blocks.header()->displayPower, wire::DisplayPower::Off);
  vpm.PowerState = VideoPowerOn;
  EXPECT_EQ(ExtEscape(nullptr, SETPOWERMANAGEMENT, sizeof vpm, reinterpret_cast<LPCSTR>(&vpm), 0, nullptr), 1);
  EXPECT_EQ(blocks.header()->displayPower, wire::DisplayPower::On);
  // Four bytes cannot hold the whole structure, so the call fails and the screen state is not the
  // subject here.
  EXPECT_EQ(ExtEscape(nullptr, SETPOWERMANAGEMENT, 4, reinterpret_cast<LPCSTR>(&vpm), 0, nullptr), -1);
  // The very call that worked above now answers 0, in agreement with the support query.
  blocks.system()->displayPowerEscape = 0;
  EXPECT_EQ(Query(SETPOWERMANAGEMENT), 0);
  EXPECT_EQ(ExtEscape(nullptr, SETPOWERMANAGEMENT, sizeof vpm, reinterpret_cast<LPCSTR>(&vpm), 0, nullptr), 0);
}

TEST(DisplaySettings, TestQueryGivesTheOrientation) {
  for (uint32_t code : {0u, 1u, 2u, 4u}) {
    ScreenBlocks blocks(ScreenBlocksOptions{4, 3, 1, code});
    DEVMODEW mode{};
    mode.dmSize = sizeof mode;
    mode.dmFields = DM_DISPLAYORIENTATION | DM_PELSWIDTH;
    // CDS_TEST turns the call into a query that fills mode; without that flag it is refused as
    // DISP_CHANGE_BADFLAGS.
    ASSERT_EQ(ChangeDisplaySettingsEx(nullptr, &mode, nullptr, CDS_TEST, nullptr), DISP_CHANGE_SUCCESSFUL);
    EXPECT_EQ(mode.dmDisplayOrientation, code);
    // Codes 1 and 4 are quarter turns, which swap the sides: the native 4 by 3 screen is then 3
    // wide.
    EXPECT_EQ(mode.dmPelsWidth, (code == 1 || code == 4) ? 3u : 4u);
    EXPECT_EQ(ChangeDisplaySettingsEx(nullptr, &mode, nullptr, 0, nullptr), DISP_CHANGE_BADFLAGS);
    mode.dmSize = 100;
    EXPECT_EQ(ChangeDisplaySettingsEx(nullptr, &mode, nullptr, CDS_TEST, nullptr), DISP_CHANGE_BADPARAM);
  }
}

TEST(SystemInfo, MetricsAreTheTurnedSize) {
  ScreenBlocks blocks(ScreenBlocksOptions{480, 800, 1, 0, 192});
  EXPECT_EQ(GetSystemMetrics(SM_CXSCREEN), 480);
  EXPECT_EQ(GetSystemMetrics(SM_CYSCREEN), 800);
  // The metrics are worked out from the header at each call, so changing this field alone swaps
  // 480 and 800.
  blocks.header()->orientation = wire::Orientation::Turned270;
  EXPECT_EQ(GetSystemMetrics(SM_CXSCREEN), 800);
  EXPECT_EQ(GetSystemMetrics(SM_CYSCREEN), 480);
  // An index that is not offered gives 0.
  EXPECT_EQ(GetSystemMetrics(77), 0);
  RECT work{};
  ASSERT_TRUE(SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0));
  // The work area begins 26 pixels down and reaches the right and bottom edges of the turned
  // screen.
  EXPECT_EQ(work.top, 26);
  EXPECT_EQ(work.right, 800);
  EXPECT_EQ(work.bottom, 480);
}

TEST(SystemInfo, TextsFromTheProfile) {
  ScreenBlocks blocks;
  blocks.SetOem(u"HTC Touch HD T8282");
  WCHAR buffer[128];
  ASSERT_TRUE(SystemParametersInfoW(SPI_GETOEMINFO, sizeof buffer, buffer, 0));
  EXPECT_EQ(std::u16string(buffer), u"HTC Touch HD T8282");
  // The size counts bytes, not characters: 10 bytes hold five UTF-16 units, too few for the text
  // set above.
  EXPECT_FALSE(SystemParametersInfoW(SPI_GETOEMINFO, 10, buffer, 0));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INSUFFICIENT_BUFFER));
  ASSERT_TRUE(SystemParametersInfoW(SPI_GETPLATFORMTYPE, sizeof buffer, buffer, 0));
  EXPECT_EQ(std::u16string(buffer), u"PocketPC");
  EXPECT_FALSE(SystemParametersInfoW(9999, 0, buffer, 0));
}

TEST(SystemInfo, VersionAndMemory) {
  ScreenBlocks blocks;
  OSVERSIONINFOW v{};
  // The zeroed structure states a size of 0, so it is refused until dwOSVersionInfoSize is filled
  // in.
  EXPECT_FALSE(GetVersionExW(&v));
  v.dwOSVersionInfoSize = sizeof v;
  ASSERT_TRUE(GetVersionExW(&v));
  EXPECT_EQ(v.dwMajorVersion, 5u);
  EXPECT_EQ(v.dwMinorVersion, 2u);
  EXPECT_EQ(v.dwBuildNumber, 21234u);
  EXPECT_EQ(v.dwPlatformId, static_cast<DWORD>(VER_PLATFORM_WIN32_CE));
  MEMORYSTATUS m{};
  GlobalMemoryStatus(&m);
  EXPECT_EQ(m.dwLength, sizeof m);
  EXPECT_EQ(m.dwTotalPhys, 128u << 20);
  EXPECT_EQ(m.dwAvailPhys, 32u << 20);
  // The load is the used share in percent: (128 - 32) / 128 = 75.
  EXPECT_EQ(m.dwMemoryLoad, 75u);
}

TEST(Modules, PresentByMarkerFile) {
  ScreenBlocks withGx(ScreenBlocksOptions{4, 3, 1, 0, 96, true, false});
  HMODULE gx = LoadLibraryW(u"gx.DLL");
  ASSERT_NE(gx, nullptr);
  // Lookup ignores letter case, the directory and a missing .dll ending, so these spellings reach
  // one module and one handle.
  EXPECT_EQ(LoadLibraryW(u"\\Windows\\GX.dll"), gx);
  EXPECT_EQ(GetModuleHandleW(u"GX"), gx);
  EXPECT_NE(GetProcAddress(gx, u"?GXOpenInput@@YAHXZ"), nullptr);
  EXPECT_NE(GetProcAddress(gx, u"?GXCloseInput@@YAHXZ"), nullptr);
  // The export is listed under its decorated C++ name, and the plain name does not find it.
  EXPECT_EQ(GetProcAddress(gx, u"GXOpenInput"), nullptr);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_PROC_NOT_FOUND));
  EXPECT_EQ(LoadLibraryW(u"ddraw.dll"), nullptr);  // no marker
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_MOD_NOT_FOUND));
  EXPECT_EQ(LoadLibraryW(u"nothere.dll"), nullptr);
  // The two successful loads each took a reference and GetModuleHandleW took none, so two frees
  // succeed and a third fails.
  EXPECT_TRUE(FreeLibrary(gx));
  EXPECT_TRUE(FreeLibrary(gx));
  EXPECT_FALSE(FreeLibrary(gx));  // every load given back
  EXPECT_EQ(GetModuleHandleW(u"GX.dll"), nullptr);
  EXPECT_EQ(GetProcAddress(gx, u"?GXOpenInput@@YAHXZ"), nullptr);
  EXPECT_EQ(GetModuleHandleW(nullptr), KELO_PROGRAM_MODULE);
}

TEST(Modules, RegisteredModulesWithOrdinals) {
  ScreenBlocks blocks;
  // The module must be registered before its exports; RegisterExport returns false for a module
  // name it does not know.
  platform::modules::RegisterModule(u"testmod.dll", [] { return true; });
  ASSERT_TRUE(platform::modules::RegisterOrdinal(u"testmod.dll", 4, platform::modules::AsExport(&Answer7)));
  ASSERT_TRUE(platform::modules::RegisterExport(u"testmod.dll", u"Nine", platform::modules::AsExport(&Answer9)));
  EXPECT_FALSE(platform::modules::RegisterExport(u"unknown.dll", u"Nine", platform::modules::AsExport(&Answer9)));
  HMODULE m = LoadLibraryW(u"TESTMOD");
  ASSERT_NE(m, nullptr);
  // MAKEINTRESOURCE carries the ordinal in the pointer value itself, so it must never be read as
  // text.
  auto byOrdinal = reinterpret_cast<int (*)()>(GetProcAddress(m, MAKEINTRESOURCE(4)));
  ASSERT_NE(byOrdinal, nullptr);
  EXPECT_EQ(byOrdinal(), 7);
  auto byName = reinterpret_cast<int (*)()>(GetProcAddress(m, u"Nine"));
  ASSERT_NE(byName, nullptr);
  EXPECT_EQ(byName(), 9);
  EXPECT_EQ(GetProcAddress(m, MAKEINTRESOURCE(5)), nullptr);
  FreeLibrary(m);
}

TEST(KeyCapture, WithoutADeviceNothingIsTaken) {
  ScreenBlocks blocks;  // the blocks only: no socket behind them
  EXPECT_FALSE(AllKeys(TRUE));
  EXPECT_EQ(platform::gx::GXOpenInput(), 0);
}
