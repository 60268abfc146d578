// Where the items' bytes lie: each item's local header and data, as the core finds them,
// against every other item's and against the central directory. An archive whose entries
// share or cross one another's bytes, or reach into the directory, is not a set of items
// but a way to make a small file unpack into a huge one; such items are refused.
#include <algorithm>

#include "platform/text/format.h"
#include "zip/archive_reader.h"

namespace {

constexpr uint64_t kLocalHeaderLength = 30;
constexpr uint32_t kMaxStoredName = kArchiveNameLength - 1;  // as much of a name as the core gives

struct Span {
  uint64_t start;
  uint64_t end;
  int32_t index;
};

// Keeps the central entry of item `index`, the next one in turn, with its stored name as
// far as the core gave it; left unkept when the names would not fit their offsets.
void KeepEntry(ArchiveReader* reader, int32_t index, const unz_file_info& read, const char* name) {
  KeptEntries& kept = reader->spans.kept;
  if (kept.entries.size() != static_cast<size_t>(index)) return;
  const size_t length = read.size_filename < kMaxStoredName ? read.size_filename : kMaxStoredName;
  const bool fits = kept.names.size() + length < kEntryNotKept;
  kept.entries.push_back(CoreEntryOf(read));
  kept.nameAt.push_back(fits ? static_cast<uint32_t>(kept.names.size()) : kEntryNotKept);
  if (fits) kept.names.insert(kept.names.end(), name, name + length);
}

// The core's current item: its local header and data. False when the core refuses its
// local header (then extracting it fails on its own, with the corrupt-archive code).
bool SpanOfCurrentItem(ArchiveReader* reader, int32_t index, Span* span) {
  unz_file_info info;
  char name[kMaxStoredName + 1];
  if (unzGetCurrentFileInfo(reader->core, &info, name, kMaxStoredName, nullptr, 0, nullptr, 0) != UNZ_OK) return false;
  KeepEntry(reader, index, info, name);
  int method = 0;
  if (unzOpenCurrentFile2(reader->core, &method, nullptr, 1) != UNZ_OK) return false;
  uint64_t data = unzGetCurrentFileZStreamPos64(reader->core);
  int extra = unzGetLocalExtrafield(reader->core, nullptr, 0);
  // The field lies beside the local header just read: its times are kept now, so that
  // describing the item does not go back through the archive for it.
  if (extra >= 0 && (extra == 0 || unzGetLocalExtrafield(reader->core, reader->extraField,
                                                         static_cast<unsigned>(extra)) == extra))
    reader->spans.localTimes.back() = ReadLocalTimes(reader->extraField, static_cast<uint32_t>(extra));
  unzCloseCurrentFile(reader->core);
  // The core checks that the local name is as long as the central one.
  uint64_t header = kLocalHeaderLength + info.size_filename + static_cast<uint64_t>(extra < 0 ? 0 : extra);
  if (data < header) return false;
  *span = Span{data - header, data + info.compressed_size, index};
  reader->spans.dataAt.back() = data;
  reader->spans.localExtraLength.back() = static_cast<uint32_t>(extra < 0 ? 0 : extra);
  return true;
}

bool Overlap(const Span& a, uint64_t start, uint64_t end) { return a.start < end && start < a.end; }

void JudgeSpans(ArchiveReader* reader) {
  ItemSpans& spans = reader->spans;
  std::vector<Span> found;
  spans.overlaps.clear();
  spans.dataAt.clear();
  spans.localExtraLength.clear();
  spans.localTimes.clear();
  spans.kept = KeptEntries{};
  reader->coreIndex = -1;
  for (int32_t index = 0; index < reader->itemCount; ++index) {
    if (MoveCoreToItem(reader, index) != ArchiveSuccess) break;
    spans.overlaps.push_back(kOverlapsNothing);
    spans.dataAt.push_back(kDataNotFound);
    spans.localExtraLength.push_back(0);
    spans.localTimes.push_back(LocalTimes{});
    Span span;
    if (SpanOfCurrentItem(reader, index, &span)) found.push_back(span);
  }
  std::sort(found.begin(), found.end(),
            [](const Span& a, const Span& b) { return a.start != b.start ? a.start < b.start : a.index < b.index; });
  // Sorted by start, an item overlaps an earlier one exactly when it starts before the
  // furthest end so far.
  const Span* furthest = nullptr;
  for (const Span& span : found) {
    if (Overlap(span, spans.centralStart, spans.centralEnd)) spans.overlaps[span.index] = kOverlapsDirectory;
    if (furthest && span.start < furthest->end) {
      if (spans.overlaps[span.index] == kOverlapsNothing) spans.overlaps[span.index] = furthest->index;
      if (spans.overlaps[furthest->index] == kOverlapsNothing) spans.overlaps[furthest->index] = span.index;
    }
    if (!furthest || span.end > furthest->end) furthest = &span;
  }
  spans.judged = true;
}

}  // namespace

void JudgeItemSpans(ArchiveReader* reader) {
  if (!reader->spans.judged) JudgeSpans(reader);
}

ArchiveResult CheckItemSpan(ArchiveReader* reader, int32_t index) {
  JudgeItemSpans(reader);
  // An item the check did not reach is refused by the core when it is moved there.
  if (static_cast<size_t>(index) >= reader->spans.overlaps.size()) return ArchiveSuccess;
  int32_t other = reader->spans.overlaps[static_cast<size_t>(index)];
  if (other == kOverlapsNothing) return ArchiveSuccess;
  if (other == kOverlapsDirectory)
    _snwprintf(reader->finding, kArchiveFindingLength, u"item %d overlaps the central directory", index);
  else
    _snwprintf(reader->finding, kArchiveFindingLength, u"item %d overlaps the data of item %d", index, other);
  return ArchiveCorrupt;
}

uint64_t JudgedDataAt(const ArchiveReader* reader, int32_t index) {
  const ItemSpans& spans = reader->spans;
  if (!spans.judged || index < 0 || static_cast<size_t>(index) >= spans.dataAt.size()) return kDataNotFound;
  return spans.dataAt[static_cast<size_t>(index)];
}
