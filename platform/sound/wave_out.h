// Wave output: the phone's tone-generating wave driver and the master volume. A program
// opens the driver with a format, writes buffers to it and hears back through its callback
// when each buffer has played; the device plays them in phone time and lists every tone
// (`ctl sounds`).
//
// The callback runs on a driver thread of the calling process, one per open device: WOM_OPEN
// once the device is open, WOM_DONE (parameter 1: the WAVEHDR) for each buffer that played or
// that waveOutReset gave back, WOM_CLOSE when it is closed. A callback must not call the
// waveOut functions of its own device.
#pragma once

#include "platform/kernel/types.h"

KELO_DECLARE_HANDLE(HWAVEOUT);
using LPHWAVEOUT = HWAVEOUT*;
using MMRESULT = UINT;

// Results.
#define MMSYSERR_NOERROR 0
#define MMSYSERR_ERROR 1
#define MMSYSERR_BADDEVICEID 2
#define MMSYSERR_INVALHANDLE 5
#define MMSYSERR_NODRIVER 6
#define MMSYSERR_INVALPARAM 11
#define WAVERR_BADFORMAT 32
#define WAVERR_STILLPLAYING 33
#define WAVERR_UNPREPARED 34

// The device "any device that takes the format".
#define WAVE_MAPPER 0xFFFFFFFFu
// waveOutOpen's kind of callback.
#define CALLBACK_NULL 0x00000000u
#define CALLBACK_FUNCTION 0x00030000u

// Callback messages.
#define WOM_OPEN 0x3BB
#define WOM_CLOSE 0x3BC
#define WOM_DONE 0x3BD

// WAVEHDR flags.
#define WHDR_DONE 0x00000001u
#define WHDR_PREPARED 0x00000002u
#define WHDR_INQUEUE 0x00000010u

// The format record; cbSize bytes of the format's own follow it in memory.
#pragma pack(push, 1)
struct WAVEFORMATEX {
  WORD wFormatTag;
  WORD nChannels;
  DWORD nSamplesPerSec;
  DWORD nAvgBytesPerSec;
  WORD nBlockAlign;
  WORD wBitsPerSample;
  WORD cbSize;
};
#pragma pack(pop)
static_assert(sizeof(WAVEFORMATEX) == 18);

struct WAVEHDR {
  LPSTR lpData;
  DWORD dwBufferLength;
  DWORD dwBytesRecorded;
  DWORD_PTR dwUser;
  DWORD dwFlags;
  DWORD dwLoops;
  WAVEHDR* lpNext;
  DWORD_PTR reserved;
};
using LPWAVEHDR = WAVEHDR*;

using WAVEOUTPROC = void (*)(HWAVEOUT device, UINT message, DWORD_PTR instance, DWORD_PTR param1, DWORD_PTR param2);

// Opens device `deviceId` (WAVE_MAPPER or 0, the phone's one driver) for `format`, with
// CALLBACK_FUNCTION and `callback` or CALLBACK_NULL. MMSYSERR_NODRIVER when the phone has no
// tone driver, WAVERR_BADFORMAT for a format it does not play.
MMRESULT waveOutOpen(LPHWAVEOUT device, UINT deviceId, const WAVEFORMATEX* format, DWORD_PTR callback,
                     DWORD_PTR instance, DWORD flags);
// Marks the header prepared (WHDR_PREPARED); MMSYSERR_INVALPARAM without data.
MMRESULT waveOutPrepareHeader(HWAVEOUT device, LPWAVEHDR header, UINT size);
// WAVERR_STILLPLAYING while the buffer is queued; clears WHDR_PREPARED.
MMRESULT waveOutUnprepareHeader(HWAVEOUT device, LPWAVEHDR header, UINT size);
// Queues a prepared buffer (WHDR_INQUEUE); WAVERR_UNPREPARED for one that is not prepared.
MMRESULT waveOutWrite(HWAVEOUT device, LPWAVEHDR header, UINT size);
// Stops playing: every queued buffer is marked done before the call returns; its WOM_DONE
// follows on the driver thread (before the device's WOM_CLOSE).
MMRESULT waveOutReset(HWAVEOUT device);
// WAVERR_STILLPLAYING while a buffer is queued; otherwise the device and its driver thread end.
MMRESULT waveOutClose(HWAVEOUT device);
// The volume, left in the low word and right in the high word: of an open device, or with a
// null device (device 0) the phone's master volume.
MMRESULT waveOutGetVolume(HWAVEOUT device, LPDWORD volume);
MMRESULT waveOutSetVolume(HWAVEOUT device, DWORD volume);
