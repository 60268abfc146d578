// The texts file `lang.ini` beside each program: one "key=value" entry per line, read
// by every program of the system with the same lookup. The file is UTF-16 little-endian
// and read in binary mode; a byte-order mark is allowed at its very start (it belongs to
// the first line only and is not part of it). Lines end with CR LF; a bare LF ends a line
// as well. Any other line (comments, section headers, blanks) is simply never found.
//
// Lookup: the file is read from its start in pieces of at most kLangPieceUnits units, a
// piece ending after its line feed; a longer line comes in several pieces, each searched
// on its own (a key split across two pieces is not found). The key, which includes its
// "=", is searched anywhere in a piece, case-sensitive, and the first piece that contains
// it wins. The value is what follows the key up to the first CR, LF or NUL or the end of
// the piece, cut to the buffer's capacity less one. A key written in a comment therefore
// counts as an entry: shipped files never mention keys in comments.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/files/text_files.h"
#include "platform/kernel/types.h"

// The most units of one piece (the reader's line buffer holds one more for the terminator).
constexpr UINT kLangPieceUnits = 259;
// The size of the path buffer the programs build "%s\lang.ini" into.
constexpr UINT kLangPathUnits = MAX_PATH;

// Opens "<folder>\lang.ini" for binary reading; null when it cannot be opened.
KFILE* OpenLangFile(const WCHAR* folder);

// Fills `buffer` (capacity units, the terminator included) with the value of `key` from
// the open file, or with `defaultText` when there is no file (null) or no piece holds the
// key; both are cut to capacity - 1 units. Nothing is written for a null buffer or a
// capacity of 0; a null default counts as empty, and a null or empty key is never found.
// A file that is not UTF-16 (an odd byte count, any bytes at all) only finds nothing.
void ReadLangValue(KFILE* file, const WCHAR* key, WCHAR* buffer, const WCHAR* defaultText, UINT capacity);

// The most units of a piece that ReadLineValue takes.
constexpr UINT kMaxPieceUnits = 1024;
// The same lookup over any such UTF-16 text file (theme.reg too) with pieces of `pieceUnits`
// units (1 to kMaxPieceUnits; others count as kMaxPieceUnits), so that a line that holds a
// whole path is searched as one piece. ReadLangValue is this with kLangPieceUnits.
void ReadLineValue(KFILE* file, const WCHAR* key, WCHAR* buffer, const WCHAR* defaultText, UINT capacity,
                   UINT pieceUnits);

// One key of ReadLineValues and where its value goes, as ReadLineValue takes them.
struct LineLookup {
  const WCHAR* key;
  WCHAR* buffer;
  const WCHAR* defaultText;
  UINT capacity;
};
// Every lookup of `lookups` in one pass over the file: each gets what ReadLineValue would
// give it alone (the first piece that holds its key wins), and the file is read from its
// start once, up to the piece where the last key is found.
void ReadLineValues(KFILE* file, LineLookup* lookups, size_t count, UINT pieceUnits);

// The lookup itself, over a text's bytes handed in as they come (from its first byte on),
// for text that is not in a file of its own. Lookups without a buffer or a key are settled
// at once, and all of them when there is no text at all (`haveText` false).
class LineValueScan {
 public:
  LineValueScan(LineLookup* lookups, size_t count, UINT pieceUnits, bool haveText);
  // True while a key is still searched for.
  bool Open() const { return open_ > 0; }
  // The next bytes of the text; false once every key is found (further bytes change nothing).
  bool Feed(const uint8_t* bytes, size_t size);
  // The end of the text: its last line, then the default for every key not found.
  void Finish();

 private:
  bool SearchPiece();

  LineLookup* lookups_;
  size_t count_;
  UINT pieceUnits_;
  // The length of each key still searched for; 0 once it is settled.
  std::vector<size_t> keyLengths_;
  size_t open_ = 0;
  WCHAR piece_[kMaxPieceUnits + 1];
  UINT pieceLength_ = 0;
  bool firstUnit_ = true;
  bool haveLowByte_ = false;
  uint8_t lowByte_ = 0;
};
