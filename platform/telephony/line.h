// The telephony interface at line level: a program becomes a telephony application, learns
// the phone's line devices, opens lines as owner or monitor, follows its calls through the
// line callback, makes, drops and releases calls. The phone's lines and calls are the
// device's; this is the program's side.
//
// The callback is called on the thread that called lineInitializeEx, from the hidden window
// the call makes there, so only while that thread retrieves its messages: never inside one
// of its window procedures, a SendMessage wait or a Sleep.
//
// Variable-size records follow the total/needed/used-size protocol: the caller sets
// dwTotalSize; when the record's strings do not fit, the fixed part is filled, dwNeededSize
// says how much is needed and the call succeeds; a total size below the fixed part fails
// with LINEERR_STRUCTURETOOSMALL. Strings are UTF-16 with their terminator, at byte offsets
// from the record's start.
#pragma once

#include "platform/kernel/types.h"

using HLINEAPP = DWORD;
using HLINE = DWORD;
using HCALL = DWORD;

using LINECALLBACK = void (*)(DWORD hDevice, DWORD dwMessage, DWORD dwInstance, DWORD dwParam1, DWORD dwParam2,
                              DWORD dwParam3);

// Results.
#define LINEERR_ALLOCATED 0x80000001
#define LINEERR_BADDEVICEID 0x80000002
#define LINEERR_CALLUNAVAIL 0x80000007
#define LINEERR_INCOMPATIBLEAPIVERSION 0x8000000C
#define LINEERR_INVALADDRESS 0x80000015
#define LINEERR_INVALAPPHANDLE 0x80000016
#define LINEERR_INVALCALLHANDLE 0x80000018
#define LINEERR_INVALCALLSTATE 0x8000001C
#define LINEERR_INVALLINEHANDLE 0x8000002B
#define LINEERR_INVALPARAM 0x80000032
#define LINEERR_INVALPOINTER 0x80000035
#define LINEERR_INVALPRIVSELECT 0x80000036
#define LINEERR_NODEVICE 0x80000042
#define LINEERR_NOMEM 0x80000044
#define LINEERR_OPERATIONFAILED 0x80000048
#define LINEERR_REINIT 0x80000052
#define LINEERR_STRUCTURETOOSMALL 0x8000004D
#define LINEERR_UNINITIALIZED 0x80000050

// Messages of the callback.
#define LINE_CALLINFO 1
#define LINE_CALLSTATE 2
#define LINE_CLOSE 3
#define LINE_REPLY 12

// Call states (LINE_CALLSTATE's first parameter).
#define LINECALLSTATE_IDLE 0x00000001
#define LINECALLSTATE_OFFERING 0x00000002
#define LINECALLSTATE_DIALING 0x00000010
#define LINECALLSTATE_BUSY 0x00000040
#define LINECALLSTATE_SPECIALINFO 0x00000080
#define LINECALLSTATE_CONNECTED 0x00000100
#define LINECALLSTATE_ONHOLD 0x00000200
#define LINECALLSTATE_DISCONNECTED 0x00004000

#define LINECALLINFOSTATE_CALLERID 0x00008000

#define LINECALLPRIVILEGE_NONE 0x00000001
#define LINECALLPRIVILEGE_MONITOR 0x00000002
#define LINECALLPRIVILEGE_OWNER 0x00000004

#define LINEMEDIAMODE_INTERACTIVEVOICE 0x00000004
#define LINEMEDIAMODE_AUTOMATEDVOICE 0x00000008
#define LINEMEDIAMODE_DATAMODEM 0x00000010

#define LINEBEARERMODE_VOICE 0x00000001
#define LINECALLPARAMFLAGS_IDLE 0x00000002
#define LINEADDRESSMODE_DIALABLEADDR 0x00000002

#define LINEINITIALIZEEXOPTION_USEHIDDENWINDOW 0x00000001

#define LINECALLPARTYID_BLOCKED 0x00000001
#define LINECALLPARTYID_ADDRESS 0x00000008
#define LINECALLPARTYID_NAME 0x00000010
#define LINECALLPARTYID_UNAVAIL 0x00000080

struct LINEINITIALIZEEXPARAMS {
  DWORD dwTotalSize;
  DWORD dwNeededSize;
  DWORD dwUsedSize;
  DWORD dwOptions;  // only LINEINITIALIZEEXOPTION_USEHIDDENWINDOW is offered
  HANDLE hEvent;
  DWORD dwCompletionKey;
};

struct LINEEXTENSIONID {
  DWORD dwExtensionID0, dwExtensionID1, dwExtensionID2, dwExtensionID3;
};

struct LINEDEVCAPS {
  DWORD dwTotalSize;
  DWORD dwNeededSize;
  DWORD dwUsedSize;
  DWORD dwPermanentLineID;
  DWORD dwLineNameSize;  // bytes, with the terminator; 0 without a name
  DWORD dwLineNameOffset;
  DWORD dwStringFormat;
  DWORD dwAddressModes;
  DWORD dwNumAddresses;
  DWORD dwBearerModes;
  DWORD dwMediaModes;
};

struct LINECALLINFO {
  DWORD dwTotalSize;
  DWORD dwNeededSize;
  DWORD dwUsedSize;
  HLINE hLine;
  DWORD dwLineDeviceID;
  DWORD dwAddressID;
  DWORD dwBearerMode;
  DWORD dwMediaMode;
  DWORD dwCallStates;
  DWORD dwCallerIDFlags;
  DWORD dwCallerIDSize;
  DWORD dwCallerIDOffset;
  DWORD dwCallerIDNameSize;
  DWORD dwCallerIDNameOffset;
  DWORD dwAppNameSize;
  DWORD dwAppNameOffset;
};

struct LINETRANSLATEOUTPUT {
  DWORD dwTotalSize;
  DWORD dwNeededSize;
  DWORD dwUsedSize;
  DWORD dwDialableStringSize;
  DWORD dwDialableStringOffset;
  DWORD dwDisplayableStringSize;
  DWORD dwDisplayableStringOffset;
  DWORD dwCurrentCountry;
  DWORD dwDestCountry;
  DWORD dwTranslateResults;
};

struct LINECALLPARAMS {
  DWORD dwTotalSize;
  DWORD dwBearerMode;
  DWORD dwMinRate;
  DWORD dwMaxRate;
  DWORD dwMediaMode;
  DWORD dwCallParamFlags;
  DWORD dwAddressMode;
  DWORD dwAddressID;
  DWORD dwOrigAddressSize;
  DWORD dwOrigAddressOffset;
  DWORD dwDisplayableAddressSize;
  DWORD dwDisplayableAddressOffset;
};

LONG lineInitializeEx(HLINEAPP* lineApp, HINSTANCE instance, LINECALLBACK callback, LPCWSTR appName,
                      DWORD* numDevices, DWORD* apiVersion, LINEINITIALIZEEXPARAMS* params);
LONG lineShutdown(HLINEAPP lineApp);
// The phone's lines speak the versions 0x10003 to 0x20000.
LONG lineNegotiateAPIVersion(HLINEAPP lineApp, DWORD device, DWORD lowVersion, DWORD highVersion, DWORD* apiVersion,
                             LINEEXTENSIONID* extensionId);
LONG lineGetDevCaps(HLINEAPP lineApp, DWORD device, DWORD apiVersion, DWORD extVersion, LINEDEVCAPS* caps);
LONG lineOpen(HLINEAPP lineApp, DWORD device, HLINE* line, DWORD apiVersion, DWORD extVersion, DWORD instance,
              DWORD privileges, DWORD mediaModes, const LINECALLPARAMS* params);
LONG lineClose(HLINE line);
// The information of a call; valid for a disconnected call until it is deallocated.
LONG lineGetCallInfo(HCALL call, LINECALLINFO* info);
// The phone dials what it is given: the dialable and the displayable string are the address.
LONG lineTranslateAddress(HLINEAPP lineApp, DWORD device, DWORD apiVersion, LPCWSTR addressIn, DWORD card,
                          DWORD options, LINETRANSLATEOUTPUT* output);
// A positive request id; LINE_REPLY with it follows, and *call is valid once its result is 0.
LONG lineMakeCall(HLINE line, HCALL* call, LPCWSTR destAddress, DWORD countryCode, const LINECALLPARAMS* params);
// A positive request id; LINE_REPLY follows.
LONG lineDrop(HCALL call, LPCSTR userUserInfo, DWORD size);
LONG lineDeallocateCall(HCALL call);
LONG lineSetCallPrivilege(HCALL call, DWORD privilege);
