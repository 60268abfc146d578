// The personal store's contacts: the contact search exported by pimstore.dll at ordinal 10
// (by phone number, e-mail address or file-as name), the contact's interface for its display name and its picture property
// opened as a stream (the application object and items are in outlook.h). The contacts
// come from the device's store.
#pragma once

#include "platform/imaging/stream.h"
#include "platform/kernel/types.h"
#include "platform/kernel/unknown.h"
#include "platform/pim/outlook.h"

// Search kinds of the contact search.
#define FMCF_FINDPHONE 0x00000001u
#define FMCF_FINDEMAIL 0x00000002u
#define FMCF_FINDFILEAS 0x00000004u

// {7F804E40-2FF1-11D2-8F18-0000F87A4335}
inline constexpr IID IID_IContact = {0x7F804E40, 0x2FF1, 0x11D2, {0x8F, 0x18, 0x00, 0x00, 0xF8, 0x7A, 0x43, 0x35}};

// The properties a phone-number match names: the kind of the number that matched.
#define PIMPR_MOBILE_TELEPHONE_NUMBER 0x0040001Fu
#define PIMPR_BUSINESS_TELEPHONE_NUMBER 0x0041001Fu
#define PIMPR_HOME_TELEPHONE_NUMBER 0x0042001Fu
#define PIMPR_OTHER_TELEPHONE_NUMBER 0x0043001Fu
// ... and those of an e-mail and a file-as match.
#define PIMPR_EMAIL1_ADDRESS 0x0083001Fu
#define PIMPR_FILEAS 0x0002001Fu

// A contact of the store (the item of a match is queried for it).
struct IContact : IUnknown {
  // The name the contact is shown by; the caller frees it with SysFreeString.
  virtual HRESULT get_FileAs(BSTR* name) { return E_NOTIMPL; }

 protected:
  ~IContact() = default;
};

// The ordinal of the contact search in pimstore.dll.
#define PIMSTORE_FIND_MATCHING_CONTACT 10

// pimstore.dll ordinal 10: the contact matching `text` by `kind`; S_OK with the item and the
// property that matched, a failure when none matches.
using FindMatchingContactProc = HRESULT (*)(IPOutlookApp* app, const WCHAR* text, DWORD kind, IItem** item,
                                            CEPROPID* matched);
// The search itself, by the FMCF_ kinds asked (phone, then e-mail, then file-as); no match
// gives E_FAIL with *item null and *matched 0.
HRESULT FindMatchingContact(IPOutlookApp* app, const WCHAR* text, DWORD kind, IItem** item, CEPROPID* matched);
