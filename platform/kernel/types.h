// Scalar and handle types of the phone platform, as the system's code uses them.
// Everything that crosses processes (window handles, wParam, lParam) is 32 bits wide.
#pragma once

#include <cstddef>
#include <cstdint>

using BYTE = uint8_t;
using WORD = uint16_t;
using DWORD = uint32_t;
using UINT = uint32_t;
using ULONG = uint32_t;
using USHORT = uint16_t;
using UCHAR = uint8_t;
using LONG = int32_t;
using INT = int32_t;
using SHORT = int16_t;
using BOOL = int32_t;
using BOOLEAN = uint8_t;
using HRESULT = int32_t;
using LONGLONG = int64_t;
using ULONGLONG = uint64_t;
using DWORD_PTR = uintptr_t;
using UINT_PTR = uintptr_t;
using LONG_PTR = intptr_t;
using ATOM = uint16_t;
using COLORREF = uint32_t;
using LCID = uint32_t;
using LANGID = uint16_t;

using WPARAM = uint32_t;
using LPARAM = int32_t;
using LRESULT = int32_t;

using WCHAR = char16_t;
using CHAR = char;
using TCHAR = char16_t;
using LPWSTR = WCHAR*;
using LPCWSTR = const WCHAR*;
using PWSTR = WCHAR*;
using PCWSTR = const WCHAR*;
using LPSTR = char*;
using LPCSTR = const char*;
using LPVOID = void*;
using LPCVOID = const void*;
using PVOID = void*;
using LPBYTE = BYTE*;
using LPDWORD = DWORD*;
using LPLONG = LONG*;

#ifndef TRUE
#define TRUE 1
#endif
#ifndef FALSE
#define FALSE 0
#endif
#ifndef NULL
#define NULL nullptr
#endif
#define MAX_PATH 260
// The largest DWORD, so a finite time-out can be at most 0xFFFFFFFE ms.
#define INFINITE 0xFFFFFFFFu

// Each use makes a pointer to its own struct type, so the compiler rejects an HDC passed where an
// HFONT is wanted. HANDLE and HGDIOBJ are plain void*, so these handles convert to them without a
// cast, but need one on the way back.
#define KELO_DECLARE_HANDLE(name) \
  struct name##__ {               \
    int unused;                   \
  };                              \
  using name = name##__*

// Window handles are system-wide 32-bit numbers handed out by the device and
// carried in a pointer-sized handle type so that null tests read as on the phone.
KELO_DECLARE_HANDLE(HWND);
KELO_DECLARE_HANDLE(HINSTANCE);
KELO_DECLARE_HANDLE(HKEY);
KELO_DECLARE_HANDLE(HDC);
KELO_DECLARE_HANDLE(HBITMAP);
KELO_DECLARE_HANDLE(HBRUSH);
KELO_DECLARE_HANDLE(HFONT);
KELO_DECLARE_HANDLE(HPEN);
KELO_DECLARE_HANDLE(HICON);
KELO_DECLARE_HANDLE(HCURSOR);
KELO_DECLARE_HANDLE(HMENU);
KELO_DECLARE_HANDLE(HRGN);
KELO_DECLARE_HANDLE(HHOOK);
using HMODULE = HINSTANCE;
using HANDLE = void*;
using HGDIOBJ = void*;
using HLOCAL = void*;
using HGLOBAL = void*;
using LPHANDLE = HANDLE*;

// All bits set at pointer width. It is not null, so a null test alone does not catch it.
#define INVALID_HANDLE_VALUE (reinterpret_cast<HANDLE>(static_cast<intptr_t>(-1)))

inline uint32_t HwndToId(HWND hwnd) { return static_cast<uint32_t>(reinterpret_cast<uintptr_t>(hwnd)); }
// Widening through the unsigned uintptr_t fills the upper half with zeros: id 0x80000001 stays
// 0x80000001 in a 64-bit handle. HwndToId gets the same id back, and id 0 becomes the null handle.
inline HWND IdToHwnd(uint32_t id) { return reinterpret_cast<HWND>(static_cast<uintptr_t>(id)); }

struct POINT {
  LONG x;
  LONG y;
};
struct SIZE {
  LONG cx;
  LONG cy;
};
struct RECT {
  LONG left;
  LONG top;
  LONG right;
  LONG bottom;
};
using LPRECT = RECT*;
using LPCRECT = const RECT*;
using LPPOINT = POINT*;
using LPSIZE = SIZE*;

struct FILETIME {
  DWORD dwLowDateTime;
  DWORD dwHighDateTime;
};
using LPFILETIME = FILETIME*;

// wDayOfWeek stands between wMonth and wDay, which matters when the struct is filled by position.
struct SYSTEMTIME {
  WORD wYear;
  WORD wMonth;
  WORD wDayOfWeek;
  WORD wDay;
  WORD wHour;
  WORD wMinute;
  WORD wSecond;
  WORD wMilliseconds;
};
using LPSYSTEMTIME = SYSTEMTIME*;

// Both views share the same eight bytes. On a little-endian host QuadPart 0x100000002 reads as
// LowPart 2 and HighPart 1; HighPart is signed here and carries the sign, unlike in
// ULARGE_INTEGER.
union LARGE_INTEGER {
  struct {
    DWORD LowPart;
    LONG HighPart;
  };
  LONGLONG QuadPart;
};
union ULARGE_INTEGER {
  struct {
    DWORD LowPart;
    DWORD HighPart;
  };
  ULONGLONG QuadPart;
};

struct GUID {
  uint32_t Data1;
  uint16_t Data2;
  uint16_t Data3;
  uint8_t Data4[8];
};
using IID = GUID;
using CLSID = GUID;
using REFIID = const IID&;
using REFCLSID = const CLSID&;
using REFGUID = const GUID&;
// IID and CLSID are aliases of GUID, so this also compares interface and class ids.
inline bool operator==(const GUID& a, const GUID& b) {
  if (a.Data1 != b.Data1 || a.Data2 != b.Data2 || a.Data3 != b.Data3) return false;
  for (int i = 0; i < 8; ++i)
    if (a.Data4[i] != b.Data4[i]) return false;
  return true;
}

// The halves come out unsigned: a packed -5 reads as 65531 until it is cast to SHORT.
#define LOWORD(l) (static_cast<WORD>(static_cast<DWORD>(l) & 0xFFFF))
#define HIWORD(l) (static_cast<WORD>((static_cast<DWORD>(l) >> 16) & 0xFFFF))
#define LOBYTE(w) (static_cast<BYTE>(static_cast<DWORD>(w) & 0xFF))
#define HIBYTE(w) (static_cast<BYTE>((static_cast<DWORD>(w) >> 8) & 0xFF))
// Both halves are cut to 16 bits before they are joined, so a negative low half cannot spill into
// the high one: MAKELONG(-1, 2) is 0x0002FFFF. The high half is widened to DWORD so that the shift
// is unsigned.
#define MAKELONG(a, b) (static_cast<LONG>((static_cast<DWORD>(static_cast<WORD>(a))) | (static_cast<DWORD>(static_cast<WORD>(b)) << 16)))
#define MAKELPARAM(l, h) static_cast<LPARAM>(MAKELONG(l, h))
#define MAKEWPARAM(l, h) static_cast<WPARAM>(MAKELONG(l, h))
// Red sits in the lowest byte: RGB(0x12, 0x34, 0x56) is 0x00563412. A component above 255 keeps
// its low byte only, so 256 becomes 0.
#define RGB(r, g, b) (static_cast<COLORREF>((static_cast<BYTE>(r)) | (static_cast<DWORD>(static_cast<BYTE>(g)) << 8) | (static_cast<DWORD>(static_cast<BYTE>(b)) << 16)))
#define GetRValue(c) (static_cast<BYTE>((c) & 0xFF))
#define GetGValue(c) (static_cast<BYTE>(((c) >> 8) & 0xFF))
#define GetBValue(c) (static_cast<BYTE>(((c) >> 16) & 0xFF))

#define S_OK 0
#define S_FALSE 1
// The cast to the signed HRESULT makes codes with the top bit set negative, which is what
// SUCCEEDED and FAILED test.
#define E_FAIL static_cast<HRESULT>(0x80004005u)
#define E_NOTIMPL static_cast<HRESULT>(0x80004001u)
#define E_NOINTERFACE static_cast<HRESULT>(0x80004002u)
#define E_POINTER static_cast<HRESULT>(0x80004003u)
#define E_OUTOFMEMORY static_cast<HRESULT>(0x8007000Eu)
#define E_INVALIDARG static_cast<HRESULT>(0x80070057u)
#define E_PENDING static_cast<HRESULT>(0x8000000Au)
// S_FALSE (1) also counts as success; compare with S_OK where the two differ.
#define SUCCEEDED(hr) (static_cast<HRESULT>(hr) >= 0)
#define FAILED(hr) (static_cast<HRESULT>(hr) < 0)
