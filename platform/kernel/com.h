// COM start-up per thread and the creation of the platform's COM classes by class id.
#pragma once

#include "platform/kernel/types.h"
#include "platform/kernel/unknown.h"

#define COINIT_MULTITHREADED 0x0
#define COINIT_APARTMENTTHREADED 0x2
#define CLSCTX_INPROC_SERVER 0x1

// Automation's text and truth values: a BSTR is allocated by SysAllocString and freed by
// SysFreeString; VARIANT_TRUE is all bits set.
using BSTR = WCHAR*;
using VARIANT_BOOL = SHORT;
#define VARIANT_TRUE static_cast<VARIANT_BOOL>(-1)
#define VARIANT_FALSE static_cast<VARIANT_BOOL>(0)
// NULL for a NULL text.
BSTR SysAllocString(const WCHAR* text);
void SysFreeString(BSTR text);

// S_OK on the thread's first call, S_FALSE on later ones; each call is paired with CoUninitialize.
HRESULT CoInitializeEx(LPVOID reserved, DWORD coInit);
void CoUninitialize();
// Creates an object of a registered class; the thread must have called CoInitializeEx.
HRESULT CoCreateInstance(REFCLSID clsid, IUnknown* outer, DWORD context, REFIID iid, LPVOID* object);

namespace platform::com {

// Makes a new object and queries it for `iid` into *object (S_OK) or fails with its HRESULT.
using ClassCreator = HRESULT (*)(REFIID iid, void** object);

// Adds or replaces a class. The classes of the layer itself are in the built-in table of
// com.cpp, so that they exist whatever object files the linker keeps.
void RegisterClassCreator(const CLSID& clsid, ClassCreator creator);

}  // namespace platform::com
