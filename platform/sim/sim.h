// The SIM manager of cellcore.dll (reached by ordinal through kernel/modules.h): its session
// with the card, the phone book's status and entries, and the card's notifications, which
// come to the session's callback on a thread of the SIM manager in the calling process.
#pragma once

#include "platform/kernel/types.h"

// SimInitialize's flag: the card's notifications go to the callback.
#define SIM_INIT_SIMCARD_NOTIFICATIONS 0x00000001u
// The phone book on the SIM card.
#define SIM_PBSTORAGE_SIM 0x00000010u
// Notification codes: a phone-book entry was stored or deleted (data: the entry's index, a DWORD).
#define SIM_NOTIFY_PBE_STORED 0x00000104u
#define SIM_NOTIFY_PBE_DELETED 0x00000105u
// Failures.
#define SIM_E_NOSIM static_cast<HRESULT>(0x8800002Bu)
#define SIM_E_NOTFOUND static_cast<HRESULT>(0x88000034u)

#define MAX_LENGTH_ADDRESS 256
#define MAX_LENGTH_PHONEBOOKENTRYTEXT 256

// The ordinals of cellcore.dll.
#define CELLCORE_SIM_INITIALIZE 1
#define CELLCORE_SIM_DEINITIALIZE 2
#define CELLCORE_SIM_READ_PHONEBOOK_ENTRY 4
#define CELLCORE_SIM_GET_PHONEBOOK_STATUS 5

struct SIMPHONEBOOKENTRY {
  DWORD cbSize;
  DWORD dwParams;
  WCHAR lpszAddress[MAX_LENGTH_ADDRESS];  // the number, terminated
  DWORD dwAddressType;
  DWORD dwNumPlan;
  WCHAR lpszText[MAX_LENGTH_PHONEBOOKENTRYTEXT];  // the name, terminated
};

using HSIM = HANDLE;
using SIMCALLBACK = void (*)(DWORD notifyCode, const void* data, DWORD dataSize, DWORD parameter);

// A session with the card; with SIM_INIT_SIMCARD_NOTIFICATIONS the callback gets the
// phone book's changes until SimDeinitialize.
HRESULT SimInitialize(DWORD flags, SIMCALLBACK callback, DWORD parameter, HSIM* sim);
// Ends the session; a callback that runs meanwhile returns first (unless it is the caller).
HRESULT SimDeinitialize(HSIM sim);
// The used and total entries of the storage (SIM_PBSTORAGE_SIM); SIM_E_NOSIM without a card.
HRESULT SimGetPhonebookStatus(HSIM sim, DWORD location, DWORD* used, DWORD* total);
// The entry at `index` (from 1); SIM_E_NOTFOUND for a free index. The entry is left as it was
// on failure.
HRESULT SimReadPhonebookEntry(HSIM sim, DWORD location, DWORD index, SIMPHONEBOOKENTRY* entry);

using SimInitializeFunction = HRESULT (*)(DWORD, SIMCALLBACK, DWORD, HSIM*);
using SimDeinitializeFunction = HRESULT (*)(HSIM);
using SimGetPhonebookStatusFunction = HRESULT (*)(HSIM, DWORD, DWORD*, DWORD*);
using SimReadPhonebookEntryFunction = HRESULT (*)(HSIM, DWORD, DWORD, SIMPHONEBOOKENTRY*);
