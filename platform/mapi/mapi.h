// The phone's message stores as programs reach them: a logon session, the table of stores,
// each store's receive folder (inbox) and its contents table, property rows, and messages
// whose flags can be set. The stores are the device's; every object here reads them when it
// is made (a table is a snapshot) and each call of a program makes its own objects.
#pragma once

#include "platform/kernel/types.h"
#include "platform/kernel/unknown.h"

using SCODE = LONG;
using ULONG_PTR = uintptr_t;

// Property tags: the id in the high word, the type in the low word.
#define PROP_TYPE(tag) (static_cast<ULONG>(tag) & 0xFFFFu)
#define PROP_ID(tag) (static_cast<ULONG>(tag) >> 16)
#define PROP_TAG(type, id) ((static_cast<ULONG>(id) << 16) | static_cast<ULONG>(type))
#define PT_LONG 0x0003u
#define PT_ERROR 0x000Au
#define PT_UNICODE 0x001Fu
#define PT_SYSTIME 0x0040u
#define PT_BINARY 0x0102u

#define PR_DISPLAY_NAME 0x3001001Fu
#define PR_ENTRYID 0x0FFF0102u
#define PR_SENDER_NAME 0x0C1A001Fu
#define PR_SENDER_EMAIL_ADDRESS 0x0C1F001Fu
#define PR_SUBJECT 0x0037001Fu
#define PR_MESSAGE_DELIVERY_TIME 0x0E060040u
#define PR_MESSAGE_FLAGS 0x0E070003u

#define MSGFLAG_READ 0x1u
#define MSGFLAG_HASATTACH 0x10u

#define MAPI_UNICODE 0x80000000u
#define TABLE_SORT_ASCEND 0x0u
#define TABLE_SORT_DESCEND 0x1u

#define MAPI_E_NOT_FOUND static_cast<HRESULT>(0x8004010Fu)
#define MAPI_E_LOGON_FAILED static_cast<HRESULT>(0x80040111u)
#define MAPI_E_INVALID_ENTRYID static_cast<HRESULT>(0x80040107u)
#define MAPI_E_TOO_COMPLEX static_cast<HRESULT>(0x80040117u)
#define MAPI_E_NOT_ENOUGH_MEMORY E_OUTOFMEMORY

struct ENTRYID {
  BYTE abFlags[4];
  BYTE ab[1];
};
using LPENTRYID = ENTRYID*;

struct SBinary {
  ULONG cb;
  BYTE* lpb;
};

union PV {
  LONG l;
  ULONG ul;
  FILETIME ft;
  LPWSTR lpszW;
  SBinary bin;
  SCODE err;
};

struct SPropValue {
  ULONG ulPropTag;
  ULONG dwAlignPad;
  PV Value;
};
using LPSPropValue = SPropValue*;

struct SRow {
  ULONG ulAdrEntryPad;
  ULONG cValues;
  SPropValue* lpProps;
};

struct SRowSet {
  ULONG cRows;
  SRow aRow[1];
};
using LPSRowSet = SRowSet*;

struct SPropTagArray {
  ULONG cValues;
  ULONG aulPropTag[1];
};
using LPSPropTagArray = SPropTagArray*;
// A tag array of n tags, declared in place.
#define SizedSPropTagArray(n, name) \
  struct _SPropTagArray_##name {    \
    ULONG cValues;                  \
    ULONG aulPropTag[n];            \
  } name

struct SSortOrder {
  ULONG ulPropTag;
  ULONG ulOrder;
};
struct SSortOrderSet {
  ULONG cSorts;
  ULONG cCategories;
  ULONG cExpanded;
  SSortOrder aSort[1];
};
using LPSSortOrderSet = SSortOrderSet*;

struct SPropProblemArray;

// A table of rows: the columns set, optionally sorted, read a few rows at a time from its
// cursor. A column the row lacks comes back tagged PROP_TAG(PT_ERROR, id) with MAPI_E_NOT_FOUND.
struct IMAPITable : IUnknown {
  virtual HRESULT SetColumns(LPSPropTagArray columns, ULONG flags) = 0;
  // One sort key; the sort is stable. MAPI_E_TOO_COMPLEX for a property the table cannot sort.
  virtual HRESULT SortTable(LPSSortOrderSet order, ULONG flags) = 0;
  // Up to `count` rows from the cursor on (none at the end); the caller frees them with FreeProws.
  virtual HRESULT QueryRows(LONG count, ULONG flags, LPSRowSet* rows) = 0;

 protected:
  ~IMAPITable() = default;
};

struct IMAPIFolder : IUnknown {
  virtual HRESULT GetContentsTable(ULONG flags, IMAPITable** table) = 0;

 protected:
  ~IMAPIFolder() = default;
};

struct IMessage : IUnknown {
  // Only PR_MESSAGE_FLAGS can be set; the store keeps it at once.
  virtual HRESULT SetProps(ULONG count, LPSPropValue values, SPropProblemArray** problems) = 0;

 protected:
  ~IMessage() = default;
};

struct IMsgStore : IUnknown {
  // The entry identifier of the inbox (free it with MAPIFreeBuffer); `messageClass` NULL, the default.
  virtual HRESULT GetReceiveFolder(const WCHAR* messageClass, ULONG flags, ULONG* entryIdSize, LPENTRYID* entryId,
                                   LPWSTR* explicitClass) = 0;
  // The inbox (an IMAPIFolder) or one of its messages (an IMessage).
  virtual HRESULT OpenEntry(ULONG entryIdSize, LPENTRYID entryId, const IID* iid, ULONG flags, ULONG* objectType,
                            IUnknown** object) = 0;

 protected:
  ~IMsgStore() = default;
};

struct IMAPISession : IUnknown {
  // The stores with PR_DISPLAY_NAME and PR_ENTRYID.
  virtual HRESULT GetMsgStoresTable(ULONG flags, IMAPITable** table) = 0;
  virtual HRESULT OpenMsgStore(ULONG_PTR uiParam, ULONG entryIdSize, LPENTRYID entryId, const IID* iid, ULONG flags,
                               IMsgStore** store) = 0;
  virtual HRESULT Logoff(ULONG_PTR uiParam, ULONG flags, ULONG reserved) = 0;

 protected:
  ~IMAPISession() = default;
};

#define MAPI_FOLDER 3u
#define MAPI_MESSAGE 5u

HRESULT MAPILogonEx(ULONG_PTR uiParam, LPWSTR profileName, LPWSTR password, ULONG flags, IMAPISession** session);
SCODE MAPIAllocateBuffer(ULONG size, void** buffer);
ULONG MAPIFreeBuffer(void* buffer);
// Frees every row's properties and the set.
void FreeProws(LPSRowSet rows);
// The messaging program shows the message of that entry identifier.
HRESULT MailDisplayMessage(ULONG entryIdSize, LPENTRYID entryId);
