// The key tones of Kelo's emergency dialer (WM_PlayDtmf): the dial keys' frequency pairs,
// played one at a time through the phone's tone-generating wave driver.
#pragma once

#include "platform/kernel/types.h"
#include "platform/sound/wave_out.h"

// The wave driver plays a key tone for about this long; the wait for its end allows
// kToneWaitSlackMs more before the tone is given up (the driver may never answer).
inline constexpr DWORD kKeyToneMs = 150;
inline constexpr DWORD kToneWaitSlackMs = 1000;

// The tone driver's format: tag 0x3000, one channel, block align 8, and its 10 bytes: a
// 16-bit 0, the 32-bit values 100000 and 10.
inline constexpr WORD kToneFormatTag = 0x3000;
inline constexpr WORD kToneFormatExtraBytes = 10;
struct ToneFormat {
  WAVEFORMATEX format;
  BYTE extra[kToneFormatExtraBytes];
};
ToneFormat MakeToneFormat();

// The tone buffer: four records of two 32-bit words (32 bytes).
inline constexpr size_t kToneRecordWords = 8;
void BuildToneRecords(WORD high, WORD low, DWORD records[kToneRecordWords]);

// The frequency pair of a dial key of the standard keypad: '0' to '9', 'w' (star) and 'x'
// (hash); the column frequency is the high one. False for any other character.
bool DtmfFrequencies(WCHAR key, WORD* high, WORD* low);

// The tone of a dial key: PlayDualTone's result, or the character itself when it is no
// dial key (nothing plays).
int PlayDtmfTone(WCHAR key);

// Plays one tone and waits, on the calling thread, until the driver reports it played (at
// most kKeyToneMs + kToneWaitSlackMs; a tone not reported by then is stopped). The device's
// volume is half the phone's master volume. 0 when the tone played; -1 when the wave device
// cannot be opened (no tone), the buffer cannot be written, or its end was never reported.
int PlayDualTone(WORD high, WORD low);

// The wave driver's callback: WOM_DONE sets the watcher's ToneDoneEvent.
void ToneDoneCallback(HWAVEOUT device, UINT message, DWORD_PTR instance, DWORD_PTR param1, DWORD_PTR param2);
