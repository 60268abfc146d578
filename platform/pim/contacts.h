// The personal store's contact calls that contact pictures need: the store's
// application object (created by class id), its logon, the contact search
// exported by pimstore.dll at ordinal 10, and an item's picture property opened
// as a stream. The device has no personal store yet: the application class is
// not registered, so CoCreateInstance fails with REGDB_E_CLASSNOTREG and every
// lookup finds nothing. The store's own area fills these interfaces in.
#pragma once

#include "platform/imaging/stream.h"
#include "platform/kernel/types.h"
#include "platform/kernel/unknown.h"

using CEPROPID = DWORD;

// {05058F23-20BE-11D2-8F18-0000F87A4335}
inline constexpr CLSID CLSID_Application = {0x05058F23, 0x20BE, 0x11D2, {0x8F, 0x18, 0x00, 0x00, 0xF8, 0x7A, 0x43, 0x35}};
// {AF7D0DC7-3D35-424B-AA60-27A38B8B629E}
inline constexpr IID IID_IPOutlookApp = {0xAF7D0DC7, 0x3D35, 0x424B, {0xAA, 0x60, 0x27, 0xA3, 0x8B, 0x8B, 0x62, 0x9E}};

// The picture of a contact: a stream of the picture file.
#define PIMPR_PICTURE 0x00FF0064u

// Search kinds of the contact search.
#define FMCF_FINDPHONE 0x00000001u
#define FMCF_FINDEMAIL 0x00000002u
#define FMCF_FINDFILEAS 0x00000004u

// Methods an object does not override answer E_NOTIMPL, so that test doubles carry only what they use.
struct IPOutlookApp : IUnknown {
  // `window` (may be NULL) receives the store's change messages.
  virtual HRESULT Logon(LONG window) { return E_NOTIMPL; }
  virtual HRESULT Logoff() { return E_NOTIMPL; }

 protected:
  ~IPOutlookApp() = default;
};

// An item of the store (a contact).
struct IItem : IUnknown {
  // The property as a stream; fails when the item has no such property.
  virtual HRESULT OpenProperty(CEPROPID property, DWORD access, IStream** stream) { return E_NOTIMPL; }

 protected:
  ~IItem() = default;
};

// pimstore.dll ordinal 10: the contact matching `text` by `kind`; S_OK with the item and the
// property that matched, a failure when none matches.
using FindMatchingContactProc = HRESULT (*)(IPOutlookApp* app, const WCHAR* text, DWORD kind, IItem** item,
                                            CEPROPID* matched);
