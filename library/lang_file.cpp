// The `lang.ini` reader shared by the lock screen, the settings program and the chooser.
#include "library/lang_file.h"

#include <cstdint>
#include <vector>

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
  LineLookup lookup{key, buffer, defaultText, capacity};
  ReadLineValues(file, &lookup, 1, pieceUnits);
}

void ReadLineValues(KFILE* file, LineLookup* lookups, size_t count, UINT pieceUnits) {
  if (pieceUnits == 0 || pieceUnits > kMaxPieceUnits) pieceUnits = kMaxPieceUnits;
  // The length of each key still searched for; 0 once it is settled (found, given its
  // default, or with nowhere to write).
  std::vector<size_t> keyLengths(count, 0);
  size_t open = 0;
  for (size_t k = 0; k < count; ++k) {
    LineLookup& l = lookups[k];
    if (!l.buffer || l.capacity == 0) continue;
    size_t keyLength = l.key ? wcslen(l.key) : 0;
    if (!file || keyLength == 0) {
      CopyCut(l.buffer, l.defaultText, l.capacity);
      continue;
    }
    keyLengths[k] = keyLength;
    ++open;
  }
  // Gives the default to every key not found yet.
  auto settleRest = [&] {
    for (size_t k = 0; k < count; ++k)
      if (keyLengths[k] > 0) CopyCut(lookups[k].buffer, lookups[k].defaultText, lookups[k].capacity);
  };
  if (open == 0) return;
  if (fseek(file, 0, SEEK_SET) != 0) {
    settleRest();
    return;
  }

  uint8_t chunk[kChunkBytes];
  WCHAR piece[kMaxPieceUnits + 1] = {};
  UINT pieceLength = 0;
  // Searches the piece for every key still open; true when none is left.
  auto searchPiece = [&] {
    piece[pieceLength] = 0;
    for (size_t k = 0; k < count; ++k) {
      if (keyLengths[k] == 0) continue;
      LineLookup& l = lookups[k];
      if (!TakeValueFromPiece(piece, l.key, keyLengths[k], l.buffer, l.capacity)) continue;
      keyLengths[k] = 0;
      if (--open == 0) return true;
    }
    return false;
  };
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
        if (searchPiece()) return;
        pieceLength = 0;
      }
    }
    if (got < sizeof chunk) break;  // the end of the file, or a read error: what was read counts
  }
  // The last line without its line feed; an odd trailing byte belongs to no unit.
  if (pieceLength > 0 && searchPiece()) return;
  settleRest();
}
