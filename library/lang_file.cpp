// The `lang.ini` reader shared by the lock screen, the settings program and the chooser.
#include "library/lang_file.h"

#include <cstdint>

#include "platform/text/format.h"
#include "platform/text/wide_strings.h"

namespace {

constexpr char16_t kByteOrderMark = 0xFEFF;
// Bytes read from the file per step; pieces are assembled from them.
constexpr size_t kChunkBytes = 4096;

void CopyCut(WCHAR* buffer, const WCHAR* text, UINT capacity) {
  UINT n = 0;
  if (text)
    while (n + 1 < capacity && text[n]) {
      buffer[n] = text[n];
      ++n;
    }
  buffer[n] = 0;
}

// Searches one piece (a terminated string; a NUL inside it ends the search there) for the
// key and, on a match, copies the value. True on a match.
bool TakeValueFromPiece(const WCHAR* piece, const WCHAR* key, size_t keyLength, WCHAR* buffer, UINT capacity) {
  const WCHAR* at = wcsstr(piece, key);
  if (!at) return false;
  const WCHAR* value = at + keyLength;
  UINT n = 0;
  while (n + 1 < capacity && value[n] && value[n] != u'\r' && value[n] != u'\n') {
    buffer[n] = value[n];
    ++n;
  }
  buffer[n] = 0;
  return true;
}

}  // namespace

KFILE* OpenLangFile(const WCHAR* folder) {
  if (!folder) return nullptr;
  WCHAR path[kLangPathUnits] = {};
  _snwprintf(path, kLangPathUnits, u"%s\\lang.ini", folder);
  return _wfopen(path, u"rb");
}

void ReadLangValue(KFILE* file, const WCHAR* key, WCHAR* buffer, const WCHAR* defaultText, UINT capacity) {
  ReadLineValue(file, key, buffer, defaultText, capacity, kLangPieceUnits);
}

void ReadLineValue(KFILE* file, const WCHAR* key, WCHAR* buffer, const WCHAR* defaultText, UINT capacity,
                   UINT pieceUnits) {
  if (!buffer || capacity == 0) return;
  if (pieceUnits == 0 || pieceUnits > kMaxPieceUnits) pieceUnits = kMaxPieceUnits;
  size_t keyLength = key ? wcslen(key) : 0;
  if (!file || keyLength == 0) {
    CopyCut(buffer, defaultText, capacity);
    return;
  }
  if (fseek(file, 0, SEEK_SET) != 0) {
    CopyCut(buffer, defaultText, capacity);
    return;
  }

  uint8_t chunk[kChunkBytes];
  WCHAR piece[kMaxPieceUnits + 1] = {};
  UINT pieceLength = 0;
  bool firstUnit = true;
  bool haveLowByte = false;
  uint8_t lowByte = 0;
  for (;;) {
    size_t got = fread(chunk, 1, sizeof chunk, file);
    for (size_t i = 0; i < got; ++i) {
      if (!haveLowByte) {
        lowByte = chunk[i];
        haveLowByte = true;
        continue;
      }
      haveLowByte = false;
      char16_t unit = static_cast<char16_t>(lowByte | (chunk[i] << 8));
      if (firstUnit) {
        firstUnit = false;
        if (unit == kByteOrderMark) continue;  // the mark is no part of the first line
      }
      piece[pieceLength++] = unit;
      if (unit == u'\n' || pieceLength == pieceUnits) {
        piece[pieceLength] = 0;
        if (TakeValueFromPiece(piece, key, keyLength, buffer, capacity)) return;
        pieceLength = 0;
      }
    }
    if (got < sizeof chunk) break;  // the end of the file, or a read error: what was read counts
  }
  // The last line without its line feed; an odd trailing byte belongs to no unit.
  if (pieceLength > 0) {
    piece[pieceLength] = 0;
    if (TakeValueFromPiece(piece, key, keyLength, buffer, capacity)) return;
  }
  CopyCut(buffer, defaultText, capacity);
}
