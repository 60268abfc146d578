// The phone's property databases: a database volume mounted by its name, a database of it
// opened with a sort order, and its records read one after the other as property values.
// The device holds the phone's one volume, "pim.vol", with the call log "clog.db".
#pragma once

#include "platform/kernel/types.h"

// A volume's id; all zero is the object store, which holds no database here.
struct CEGUID {
  DWORD Data1 = 0, Data2 = 0, Data3 = 0, Data4 = 0;
};
using PCEGUID = CEGUID*;
using CEOID = DWORD;
using PCEOID = CEOID*;
// A property: its id in the high word, its value type in the low word.
using CEPROPID = DWORD;

// Value types.
#define CEVT_I2 2
#define CEVT_I4 3
#define CEVT_R8 5
#define CEVT_BOOL 11
#define CEVT_UI2 18
#define CEVT_UI4 19
#define CEVT_LPWSTR 31
#define CEVT_FILETIME 64
#define CEVT_BLOB 65
#define TypeFromPropID(propid) LOWORD(propid)

struct CEBLOB {
  DWORD dwCount;
  BYTE* lpb;
};
union CEVALUNION {
  int16_t iVal;
  uint16_t uiVal;
  int32_t lVal;
  uint32_t ulVal;
  FILETIME filetime;
  LPWSTR lpwstr;
  CEBLOB blob;
  BOOL boolVal;
  double dblVal;
};
// A property of a record: texts and blobs point into the record's buffer.
struct CEPROPVAL {
  CEPROPID propid;
  WORD wLenData;
  WORD wFlags;
  CEVALUNION val;
};
// wFlags of a property the record lacks (only when properties are asked for by id).
#define CEDB_PROPNOTFOUND 0x0100

#define CEDB_MAXSORTPROP 4
#define SORTORDERSPECEX_VERSION 2
struct SORTORDERSPECEX {
  WORD wVersion;
  WORD wNumProps;
  WORD wKeyFlags;
  WORD wReserved;
  CEPROPID rgPropID[CEDB_MAXSORTPROP];
  DWORD rgdwFlags[CEDB_MAXSORTPROP];
};
// Sort flags of a key.
#define CEDB_SORT_DESCENDING 0x00000001
#define CEDB_SORT_CASEINSENSITIVE 0x00000002
#define CEDB_SORT_UNKNOWNFIRST 0x00000004

// Open flags: each read moves to the next record.
#define CEDB_AUTOINCREMENT 0x00000001
// Read flags: the buffer may be (re)allocated by the read.
#define CEDB_ALLOWREALLOC 0x00000001

struct CEVOLUMEOPTIONS;
struct CENOTIFYREQUEST;

// Mounts the volume `name` (OPEN_EXISTING: only one that exists); its id into *guid. FALSE
// with ERROR_FILE_NOT_FOUND when there is no such volume.
BOOL CeMountDBVolEx(PCEGUID guid, LPCWSTR name, CEVOLUMEOPTIONS* options, DWORD flags);
// Opens the database `name` (*oid 0) of the mounted volume, its records in the sort order
// (its first sort key; records without the key's property last, or first with
// CEDB_SORT_UNKNOWNFIRST). INVALID_HANDLE_VALUE on failure (GetLastError says why); the
// records are those of the moment of the open. Close the handle with CloseHandle.
HANDLE CeOpenDatabaseInSession(HANDLE session, PCEGUID guid, PCEOID oid, LPCWSTR name, SORTORDERSPECEX* sort,
                               DWORD flags, CENOTIFYREQUEST* request);
// Reads the current record: with no ids, all its properties; *count their number; the
// CEPROPVAL array then its texts into *buffer of *size bytes. With CEDB_ALLOWREALLOC a null
// or small buffer is (re)allocated as a local block (free it with LocalFree); without it a
// small buffer fails with ERROR_INSUFFICIENT_BUFFER and *size the bytes needed. Returns the
// record's id, 0 after the last record (ERROR_NO_MORE_ITEMS).
CEOID CeReadRecordPropsEx(HANDLE database, DWORD flags, WORD* count, CEPROPID* ids, LPBYTE* buffer, LPDWORD size,
                          HANDLE heap);
