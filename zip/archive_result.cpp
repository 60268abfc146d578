// The result texts of the zip archive library and the last result of each half.
#include "zip/archive_result.h"

#include <cstddef>

// Turns result codes into readable text, in wide characters for the reading half and in 8 bits for
// the writing half. Both text functions first swap ArchiveLastResult for their own half's stored
// result, then look the code up in one shared table and copy the text into the caller's buffer.
// The two stored results start as success, so asking before any operation gives "Success".
std::atomic<ArchiveResult> LastReadResult{ArchiveSuccess};
std::atomic<ArchiveResult> LastWriteResult{ArchiveSuccess};

namespace {

struct ResultText {
  ArchiveResult code;
  const char* text;
};

// One table serves both functions (the texts are plain ASCII); the 8-bit function
// skips the password entry, which only the reading half can give.
constexpr ResultText kResultTexts[] = {
    {ArchiveSuccess, "Success"},
    {ArchiveNoDuplicate, "Culdn't duplicate handle"},
    {ArchiveCannotOpen, "Couldn't create/open file"},
    {ArchiveNoMemory, "Failed to allocate memory"},
    {ArchiveWriteFailed, "Error writing to file"},
    {ArchiveNameNotFound, "File not found in the zipfile"},
    {ArchiveMoreData, "Still more data to unzip"},
    {ArchiveCorrupt, "Zipfile is corrupt or not a zipfile"},
    {ArchiveReadFailed, "Error reading file"},
    {ArchivePasswordRequired, "Correct password required"},
    {ArchiveBadArguments, "Caller: faulty arguments"},
    {ArchiveNotInMemory, "Caller: can only get memory of a memory zipfile"},
    {ArchiveMemoryTooSmall, "Caller: not enough space allocated for memory zipfile"},
    {ArchivePreviousError, "Caller: there was a previous error"},
    {ArchiveAlreadyEnded, "Caller: additions to the zip have already been ended"},
    {ArchiveSizeMisjudged, "Zip-bug: the anticipated size turned out wrong"},
    {ArchivePartlyUnpacked, "Caller: the file had already been partially unzipped"},
    {ArchiveMixedHalves, "Caller: mixing creation and opening of zip"},
    {ArchiveNotInitialised, "Zip-bug: internal initialisation not completed"},
    {ArchiveCannotSeek, "Zip-bug: trying to seek the unseekable"},
    {ArchiveMindChanged, "Zip-bug: tried to change mind, but not allowed"},
    {ArchiveFlationFailed, "Zip-bug: an internal error during flation"},
};

constexpr const char* kUnknownText = "unknown zip result code";

// A linear search through the table; a code without an entry gets the fallback text, so the result
// is never null.
const char* FindResultText(ArchiveResult code, bool wideTable) {
  if (code == ArchivePasswordRequired && !wideTable) return kUnknownText;
  for (const ResultText& entry : kResultTexts)
    if (entry.code == code) return entry.text;
  return kUnknownText;
}

template <typename Unit>
DWORD CopyResultText(const char* text, Unit* buffer, DWORD size) {
  // The whole text is measured before the buffer is looked at, so a call with a null buffer or
  // size 0 tells how much room is needed, less the terminating zero.
  DWORD length = 0;
  while (text[length] != '\0') ++length;
  if (buffer == nullptr || size == 0) return length;
  // One unit is kept for the terminating zero. With "Success" (7) and size 5, four characters are
  // copied, the zero goes to index 4 and 7 is returned; a return value of `size` or more means the
  // text was cut.
  DWORD copied = length < size - 1 ? length : size - 1;
  for (DWORD i = 0; i < copied; ++i) buffer[i] = static_cast<Unit>(static_cast<unsigned char>(text[i]));
  buffer[copied] = 0;
  return length;
}

}  // namespace

DWORD GetArchiveResultText(ArchiveResult code, WCHAR* buffer, DWORD size) {
  // The swap must come before the lookup, as ArchiveLastResult has no table entry of its own and
  // would give the unknown text.
  if (code == ArchiveLastResult) code = LastReadResult.load();
  return CopyResultText(FindResultText(code, true), buffer, size);
}

DWORD GetArchiveResultTextAnsi(ArchiveResult code, char* buffer, DWORD size) {
  if (code == ArchiveLastResult) code = LastWriteResult.load();
  return CopyResultText(FindResultText(code, false), buffer, size);
}
