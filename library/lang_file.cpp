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

LineValueScan::LineValueScan(LineLookup* lookups, size_t count, UINT pieceUnits, bool haveText)
    : lookups_(lookups), count_(count), pieceUnits_(pieceUnits), keyLengths_(count, 0) {
  if (pieceUnits_ == 0 || pieceUnits_ > kMaxPieceUnits) pieceUnits_ = kMaxPieceUnits;
  for (size_t k = 0; k < count_; ++k) {
    LineLookup& l = lookups_[k];
    if (!l.buffer || l.capacity == 0) continue;
    size_t keyLength = l.key ? wcslen(l.key) : 0;
    if (!haveText || keyLength == 0) {
      CopyCut(l.buffer, l.defaultText, l.capacity);
      continue;
    }
    keyLengths_[k] = keyLength;
    ++open_;
  }
}

bool LineValueScan::SearchPiece() {
  piece_[pieceLength_] = 0;
  for (size_t k = 0; k < count_; ++k) {
    if (keyLengths_[k] == 0) continue;
    LineLookup& l = lookups_[k];
    if (!TakeValueFromPiece(piece_, l.key, keyLengths_[k], l.buffer, l.capacity)) continue;
    keyLengths_[k] = 0;
    if (--open_ == 0) return true;
  }
  return false;
}

bool LineValueScan::Feed(const uint8_t* bytes, size_t size) {
  for (size_t i = 0; i < size && open_ > 0; ++i) {
    if (!haveLowByte_) {
      lowByte_ = bytes[i];
      haveLowByte_ = true;
      continue;
    }
    haveLowByte_ = false;
    char16_t unit = static_cast<char16_t>(lowByte_ | (bytes[i] << 8));
    if (firstUnit_) {
      firstUnit_ = false;
      if (unit == kByteOrderMark) continue;  // the mark is no part of the first line
    }
    piece_[pieceLength_++] = unit;
    if (unit == u'\n' || pieceLength_ == pieceUnits_) {
      SearchPiece();
      pieceLength_ = 0;
    }
  }
  return open_ > 0;
}

void LineValueScan::Finish() {
  // The last line without its line feed; an odd trailing byte belongs to no unit.
  if (open_ > 0 && pieceLength_ > 0) SearchPiece();
  pieceLength_ = 0;
  for (size_t k = 0; k < count_; ++k)
    if (keyLengths_[k] > 0) CopyCut(lookups_[k].buffer, lookups_[k].defaultText, lookups_[k].capacity);
  open_ = 0;
}

void ReadLineValues(KFILE* file, LineLookup* lookups, size_t count, UINT pieceUnits) {
  LineValueScan scan(lookups, count, pieceUnits, file != nullptr);
  if (!scan.Open() || fseek(file, 0, SEEK_SET) != 0) {
    scan.Finish();
    return;
  }
  uint8_t chunk[kChunkBytes];
  for (;;) {
    size_t got = fread(chunk, 1, sizeof chunk, file);
    if (!scan.Feed(chunk, got)) break;
    if (got < sizeof chunk) break;  // the end of the file, or a read error: what was read counts
  }
  scan.Finish();
}
