// The telephony interface at phone level: the phone device's hook switch (which of handset,
// speaker and headset the call goes through) and the volume and gain of each, for the
// in-call sound. The phone's one phone device is device 0.
#pragma once

#include "platform/kernel/types.h"

using HPHONEAPP = DWORD;
using HPHONE = DWORD;
using PHONECALLBACK = void (*)(DWORD hDevice, DWORD dwMessage, DWORD dwInstance, DWORD dwParam1, DWORD dwParam2,
                               DWORD dwParam3);

#define PHONEERR_BADDEVICEID 0x90000002
#define PHONEERR_INCOMPATIBLEAPIVERSION 0x90000003
#define PHONEERR_INVALAPPHANDLE 0x90000007
#define PHONEERR_INVALHOOKSWITCHDEV 0x9000000F
#define PHONEERR_INVALPARAM 0x90000012
#define PHONEERR_INVALPHONEHANDLE 0x90000013
#define PHONEERR_INVALPOINTER 0x90000015
#define PHONEERR_INVALPRIVILEGE 0x90000016
#define PHONEERR_STRUCTURETOOSMALL 0x90000018
#define PHONEERR_NODEVICE 0x90000020

#define PHONEINITIALIZEEXOPTION_USEEVENT 0x00000002
#define PHONEPRIVILEGE_MONITOR 0x00000001
#define PHONEPRIVILEGE_OWNER 0x00000002

#define PHONEHOOKSWITCHDEV_HANDSET 0x00000001
#define PHONEHOOKSWITCHDEV_SPEAKER 0x00000002
#define PHONEHOOKSWITCHDEV_HEADSET 0x00000004

#define PHONEHOOKSWITCHMODE_ONHOOK 0x00000001
#define PHONEHOOKSWITCHMODE_MIC 0x00000002
#define PHONEHOOKSWITCHMODE_SPEAKER 0x00000004
#define PHONEHOOKSWITCHMODE_MICSPEAKER 0x00000006

struct PHONEINITIALIZEEXPARAMS {
  DWORD dwTotalSize;
  DWORD dwNeededSize;
  DWORD dwUsedSize;
  DWORD dwOptions;  // only PHONEINITIALIZEEXOPTION_USEEVENT is offered
  HANDLE hEvent;    // set by phoneInitializeEx: signalled when a phone message waits
  DWORD dwCompletionKey;
};

struct PHONEEXTENSIONID {
  DWORD dwExtensionID0, dwExtensionID1, dwExtensionID2, dwExtensionID3;
};

struct PHONESTATUS {
  DWORD dwTotalSize;
  DWORD dwNeededSize;
  DWORD dwUsedSize;
  DWORD dwStatusFlags;
  DWORD dwHandsetHookSwitchMode;
  DWORD dwHandsetVolume;
  DWORD dwHandsetGain;
  DWORD dwSpeakerHookSwitchMode;
  DWORD dwSpeakerVolume;
  DWORD dwSpeakerGain;
  DWORD dwHeadsetHookSwitchMode;
  DWORD dwHeadsetVolume;
  DWORD dwHeadsetGain;
};

LONG phoneInitializeEx(HPHONEAPP* phoneApp, HINSTANCE instance, PHONECALLBACK callback, LPCWSTR appName,
                       DWORD* numDevices, DWORD* apiVersion, PHONEINITIALIZEEXPARAMS* params);
LONG phoneShutdown(HPHONEAPP phoneApp);
LONG phoneNegotiateAPIVersion(HPHONEAPP phoneApp, DWORD device, DWORD lowVersion, DWORD highVersion,
                              DWORD* apiVersion, PHONEEXTENSIONID* extensionId);
LONG phoneOpen(HPHONEAPP phoneApp, DWORD device, HPHONE* phone, DWORD apiVersion, DWORD extVersion, DWORD instance,
               DWORD privilege);
LONG phoneClose(HPHONE phone);
LONG phoneGetStatus(HPHONE phone, PHONESTATUS* status);
// Levels 0 to 0xFFFF of one hook-switch device.
LONG phoneSetVolume(HPHONE phone, DWORD hookSwitchDevice, DWORD volume);
LONG phoneSetGain(HPHONE phone, DWORD hookSwitchDevice, DWORD gain);
LONG phoneGetVolume(HPHONE phone, DWORD hookSwitchDevice, DWORD* volume);
LONG phoneGetGain(HPHONE phone, DWORD hookSwitchDevice, DWORD* gain);
