// System metrics, parameters, version and memory status, all answered from the
// device's profile (the shared system block) without a round trip, so that
// static initialisers may ask before main. Without a device: a 240 x 320 screen
// at 96 dpi, an empty OEM text, "PocketPC".
#pragma once

#include "platform/kernel/types.h"

// GetSystemMetrics indices (SM_CXSCREEN 0 and SM_CYSCREEN 1 also stand in windows/window.h).
#ifndef SM_CXSCREEN
#define SM_CXSCREEN 0
#define SM_CYSCREEN 1
#endif

#define SPI_GETWORKAREA 48
#define SPI_GETPLATFORMTYPE 257
#define SPI_GETOEMINFO 258

#define VER_PLATFORM_WIN32_CE 3

struct OSVERSIONINFOW {
  DWORD dwOSVersionInfoSize;
  DWORD dwMajorVersion;
  DWORD dwMinorVersion;
  DWORD dwBuildNumber;
  DWORD dwPlatformId;
  WCHAR szCSDVersion[128];
};
using LPOSVERSIONINFOW = OSVERSIONINFOW*;

struct MEMORYSTATUS {
  DWORD dwLength;
  DWORD dwMemoryLoad;
  DWORD dwTotalPhys;
  DWORD dwAvailPhys;
  DWORD dwTotalPageFile;
  DWORD dwAvailPageFile;
  DWORD dwTotalVirtual;
  DWORD dwAvailVirtual;
};
using LPMEMORYSTATUS = MEMORYSTATUS*;

// SM_CXSCREEN, SM_CYSCREEN: the screen as it is seen now (native size exchanged at 90 and
// 270 degrees). Other indices give 0.
int GetSystemMetrics(int index);

// SPI_GETOEMINFO and SPI_GETPLATFORMTYPE copy the text into pvParam, whose size in bytes is
// uiParam (FALSE with ERROR_INSUFFICIENT_BUFFER when the text and its terminator do not fit);
// SPI_GETWORKAREA fills a RECT: the screen below the task bar. Other actions fail with
// ERROR_INVALID_PARAMETER.
BOOL SystemParametersInfoW(UINT action, UINT uiParam, PVOID pvParam, UINT winIni);

// dwOSVersionInfoSize must be sizeof(OSVERSIONINFOW).
BOOL GetVersionExW(LPOSVERSIONINFOW info);

void GlobalMemoryStatus(LPMEMORYSTATUS status);

namespace platform::sysinfo {

// The profile's horizontal and vertical pixels per inch (96 or 192).
int Dpi();
// The native (portrait, unturned) screen size.
int NativeWidth();
int NativeHeight();

}  // namespace platform::sysinfo
