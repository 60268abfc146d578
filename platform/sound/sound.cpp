// Sounds over the device link: the program reads the WAV header itself (the file tree is
// its own), the device keeps what plays and records it.
#include "platform/sound/sound.h"

#include <cstdint>
#include <cstring>
#include <vector>

#include "platform/files/files.h"
#include "platform/kernel/errors.h"
#include "platform/link/device_link.h"

namespace {

// A RIFF header and the chunks before the data seldom pass a few hundred bytes.
constexpr DWORD kHeaderBytes = 4096;

// Builds the value least significant byte first, whatever the host's byte order: 10 01 00 00 in
// hex gives 0x110. The casts come before the shifts because a byte would otherwise widen to a
// signed int.
uint32_t Le32(const uint8_t* p) {
  return static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 | static_cast<uint32_t>(p[2]) << 16 |
         static_cast<uint32_t>(p[3]) << 24;
}

bool Request(wire::SoundKind kind, LPCWSTR path, UINT flags, DWORD durationMs, UINT beepType) {
  std::u16string file = path ? std::u16string(path) : std::u16string();
  return platform::link::Ask(wire::SoundPlayRequest{kind, file, flags, durationMs, beepType}).ok;
}

}  // namespace

namespace platform {

bool WavDurationMs(LPCWSTR path, DWORD* durationMs) {
  if (!path || !durationMs) return false;
  HANDLE file = CreateFileW(path, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
  if (file == INVALID_HANDLE_VALUE) return false;
  std::vector<uint8_t> head(kHeaderBytes);
  DWORD got = 0;
  BOOL read = ReadFile(file, head.data(), kHeaderBytes, &got, nullptr);
  CloseHandle(file);
  // The first 12 bytes are "RIFF", a four-byte size and "WAVE"; the size between them is not
  // checked.
  if (!read || got < 12 || std::memcmp(head.data(), "RIFF", 4) != 0 || std::memcmp(head.data() + 8, "WAVE", 4) != 0)
    return false;
  uint32_t bytesPerSecond = 0;
  // Each turn needs a whole 8-byte chunk header in the bytes read, so a data chunk that starts
  // beyond the first 4096 bytes is not found.
  for (size_t at = 12; at + 8 <= got;) {
    const uint8_t* chunk = head.data() + at;
    uint32_t size = Le32(chunk + 4);
    if (std::memcmp(chunk, "fmt ", 4) == 0) {
      // Sixteen bytes of the format must be present, since the byte rate is read from offset 8 of
      // the chunk's body.
      if (size < 16 || at + 8 + 16 > got) return false;
      bytesPerSecond = Le32(chunk + 8 + 8);
    } else if (std::memcmp(chunk, "data", 4) == 0) {
      // The format has to come before the data; this also keeps a zero rate out of the division.
      if (bytesPerSecond == 0) return false;
      // Rounds up in 64 bits: 100 bytes at 8000 a second give 107999 / 8000 = 13 ms for 12.5.
      uint64_t ms = (static_cast<uint64_t>(size) * 1000 + bytesPerSecond - 1) / bytesPerSecond;
      *durationMs = ms > 0xFFFFFFFFu ? 0xFFFFFFFFu : static_cast<DWORD>(ms);
      return true;
    }
    // Chunks are padded to an even size.
    at += 8 + static_cast<size_t>(size) + (size & 1);
  }
  return false;
}

}  // namespace platform

BOOL sndPlaySoundW(LPCWSTR path, UINT flags) {
  if (!path) return Request(wire::SoundKind::Stop, nullptr, flags, 0, 0) ? TRUE : FALSE;
  DWORD durationMs = 0;
  if (!platform::WavDurationMs(path, &durationMs)) {
    // The default sound changes nothing for the caller, who still gets FALSE and
    // ERROR_FILE_NOT_FOUND.
    if (!(flags & SND_NODEFAULT)) Request(wire::SoundKind::Default, path, flags, 0, 0);
    SetLastError(ERROR_FILE_NOT_FOUND);
    return FALSE;
  }
  return Request(wire::SoundKind::Play, path, flags, durationMs, 0) ? TRUE : FALSE;
}

BOOL MessageBeep(UINT type) {
  Request(wire::SoundKind::Beep, nullptr, 0, 0, type);
  return TRUE;
}

HRESULT SndStop(DWORD scope, void* sound) {
  if (scope != 1 || sound != nullptr) return E_INVALIDARG;
  sndPlaySoundW(nullptr, SND_ASYNC);
  return S_OK;
}
