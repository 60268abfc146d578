// PlayDtmfTone, PlayDualTone and the wave driver's callback.
#include "watcher/key_tones.h"

#include <cstring>

#include "platform/kernel/events.h"
#include "platform/kernel/waits.h"
#include "watcher/watcher_state.h"

namespace {

// The keypad's rows (low frequencies) and columns (high frequencies), in hertz.
constexpr WORD kRows[] = {697, 770, 852, 941};
constexpr WORD kColumns[] = {1209, 1336, 1477};

// The keys row by row, column by column: 'w' is the star key, 'x' the hash key.
constexpr char16_t kKeypad[4][3] = {{u'1', u'2', u'3'}, {u'4', u'5', u'6'}, {u'7', u'8', u'9'}, {u'w', u'0', u'x'}};

// The driver's words of the tone records.
constexpr DWORD kToneStart = 0x207F0000;
constexpr DWORD kToneHold = 0x307F0000;
constexpr DWORD kToneHoldCount = 5;

void PutLe(BYTE* at, DWORD value, int bytes) {
  for (int i = 0; i < bytes; ++i) at[i] = static_cast<BYTE>(value >> (8 * i));
}

}  // namespace

ToneFormat MakeToneFormat() {
  ToneFormat t{};
  t.format.wFormatTag = kToneFormatTag;
  t.format.nChannels = 1;
  t.format.nSamplesPerSec = 0;
  t.format.nAvgBytesPerSec = 0;
  t.format.nBlockAlign = 8;
  t.format.wBitsPerSample = 0;
  t.format.cbSize = kToneFormatExtraBytes;
  PutLe(t.extra, 0, 2);
  PutLe(t.extra + 2, 100000, 4);
  PutLe(t.extra + 6, 10, 4);
  return t;
}

void BuildToneRecords(WORD high, WORD low, DWORD records[kToneRecordWords]) {
  const DWORD words[kToneRecordWords] = {
      0, kToneStart | high, 0, kToneStart | low, kToneHoldCount, kToneHold | high, 0, kToneHold | low,
  };
  std::memcpy(records, words, sizeof words);
}

bool DtmfFrequencies(WCHAR key, WORD* high, WORD* low) {
  for (int row = 0; row < 4; ++row)
    for (int column = 0; column < 3; ++column)
      if (kKeypad[row][column] == key) {
        *high = kColumns[column];
        *low = kRows[row];
        return true;
      }
  return false;
}

int PlayDtmfTone(WCHAR key) {
  WORD high = 0, low = 0;
  if (!DtmfFrequencies(key, &high, &low)) return key;
  return PlayDualTone(high, low);
}

int PlayDualTone(WORD high, WORD low) {
  static_assert(offsetof(ToneFormat, extra) == sizeof(WAVEFORMATEX), "the format's bytes follow it");
  ToneFormat format = MakeToneFormat();
  HWAVEOUT device = nullptr;
  if (waveOutOpen(&device, WAVE_MAPPER, &format.format, reinterpret_cast<DWORD_PTR>(&ToneDoneCallback), 0,
                  CALLBACK_FUNCTION) != MMSYSERR_NOERROR)
    return -1;

  // Half the phone's volume, taken from one channel, on both.
  DWORD volume = 0;
  waveOutGetVolume(nullptr, &volume);
  const DWORD half = (volume & 0xFFFF) / 2;
  waveOutSetVolume(device, half | half << 16);

  DWORD records[kToneRecordWords];
  BuildToneRecords(high, low, records);
  WAVEHDR header{};
  header.lpData = reinterpret_cast<LPSTR>(records);
  header.dwBufferLength = sizeof records;
  header.dwFlags = 0;
  waveOutPrepareHeader(device, &header, sizeof header);
  HANDLE done = Watcher.ToneDoneEvent;
  ResetEvent(done);
  int result = -1;
  if (waveOutWrite(device, &header, sizeof header) == MMSYSERR_NOERROR) {
    // Bounded: a driver that never reports the tone must not hold the window thread.
    if (WaitForSingleObject(done, kKeyToneMs + kToneWaitSlackMs) == WAIT_OBJECT_0) result = 0;
    else waveOutReset(device);
  }
  waveOutUnprepareHeader(device, &header, sizeof header);
  waveOutClose(device);
  return result;
}

void ToneDoneCallback(HWAVEOUT, UINT message, DWORD_PTR, DWORD_PTR, DWORD_PTR) {
  if (message == WOM_DONE) SetEvent(Watcher.ToneDoneEvent);
}
