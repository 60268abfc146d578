// The message tables, their rows and the MAPI buffers.
#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "platform/kernel/com_object.h"
#include "platform/mapi/mapi_rows.h"

namespace platform::mapi {
namespace {

// Compares the whole tag, type and id together, so the same id asked for with another type is not
// found. The first of several equal tags wins. The pointer leads into the row and holds only while
// the row is unchanged.
const Property* Find(const PropertyRow& row, ULONG tag) {
  for (const Property& p : row)
    if (p.tag == tag) return &p;
  return nullptr;
}

// Gives the bytes a value needs outside its SPropValue. Text counts its closing null: with a
// two-byte WCHAR, "abc" needs 8 bytes. The other types fit inside the value itself and need none.
size_t DataSize(const Property& p) {
  switch (PROP_TYPE(p.tag)) {
    case PT_UNICODE: return (p.text.size() + 1) * sizeof(WCHAR);
    case PT_BINARY: return p.bytes.size();
    default: return 0;
  }
}

// One buffer: the row's values, then their strings and byte runs.
SPropValue* RowBuffer(const PropertyRow& row, const std::vector<ULONG>& columns) {
  size_t extra = 0;
  // This pass must round exactly as the copying loop below does, or the copies would overrun the
  // block. A size of 10 takes 16 bytes, 16 stays 16 and 0 stays 0.
  for (ULONG tag : columns)
    if (const Property* p = Find(row, tag)) extra += (DataSize(*p) + 7) & ~size_t{7};
  void* block = nullptr;
  if (MAPIAllocateBuffer(static_cast<ULONG>(columns.size() * sizeof(SPropValue) + extra), &block) != S_OK)
    return nullptr;
  auto* values = static_cast<SPropValue*>(block);
  auto* data = reinterpret_cast<uint8_t*>(values + columns.size());
  for (size_t i = 0; i < columns.size(); ++i) {
    SPropValue& v = values[i];
    std::memset(&v, 0, sizeof v);
    const Property* p = Find(row, columns[i]);
    if (!p) {
      // A missing column still fills its slot, so values[i] answers columns[i] in every row. The
      // id is kept and the type becomes PT_ERROR. No data space is used, just as the sizing pass
      // added none.
      v.ulPropTag = PROP_TAG(PT_ERROR, PROP_ID(columns[i]));
      v.Value.err = MAPI_E_NOT_FOUND;
      continue;
    }
    v.ulPropTag = p->tag;
    switch (PROP_TYPE(p->tag)) {
      case PT_LONG: v.Value.ul = p->number; break;
      case PT_SYSTIME:
        // The 64-bit time is split into halves: 0x0000000500000007 gives high 5 and low 7.
        v.Value.ft.dwLowDateTime = static_cast<DWORD>(p->time);
        v.Value.ft.dwHighDateTime = static_cast<DWORD>(p->time >> 32);
        break;
      case PT_UNICODE:
        v.Value.lpszW = reinterpret_cast<LPWSTR>(data);
        std::memcpy(data, p->text.c_str(), DataSize(*p));
        break;
      case PT_BINARY:
        v.Value.bin.cb = static_cast<ULONG>(p->bytes.size());
        v.Value.bin.lpb = data;
        // The data pointer of an empty vector may be null, which memcpy must not be given even for
        // zero bytes.
        if (!p->bytes.empty()) std::memcpy(data, p->bytes.data(), p->bytes.size());
        break;
      default: break;
    }
    data += (DataSize(*p) + 7) & ~size_t{7};
  }
  return values;
}

// Gives out its rows in portions: SetColumns picks the properties and their order, SortTable
// orders the rows, and each QueryRows continues at cursor_, which never passes the end of rows_.
// Before SetColumns the rows come back without values.
class Table final : public com::Object<IMAPITable> {
 public:
  explicit Table(std::vector<PropertyRow> rows) : rows_(std::move(rows)) {}

  HRESULT QueryInterface(REFIID, void** object) override {
    if (object) *object = nullptr;
    return E_NOINTERFACE;
  }

  HRESULT SetColumns(LPSPropTagArray columns, ULONG) override {
    if (!columns) return E_INVALIDARG;
    // The tags are copied, so the caller's array need not outlive the call.
    columns_.assign(columns->aulPropTag, columns->aulPropTag + columns->cValues);
    return S_OK;
  }

  HRESULT SortTable(LPSSortOrderSet order, ULONG) override {
    if (!order || order->cSorts != 1) return MAPI_E_TOO_COMPLEX;
    const SSortOrder key = order->aSort[0];
    if (PROP_TYPE(key.ulPropTag) != PT_SYSTIME && PROP_TYPE(key.ulPropTag) != PT_LONG) return MAPI_E_TOO_COMPLEX;
    auto valueOf = [&key](const PropertyRow& r) -> uint64_t {
      const Property* p = Find(r, key.ulPropTag);
      // A row without the property counts as 0, so it comes first when ascending and last when
      // descending.
      return !p ? 0 : PROP_TYPE(key.ulPropTag) == PT_LONG ? p->number : p->time;
    };
    std::stable_sort(rows_.begin(), rows_.end(), [&](const PropertyRow& a, const PropertyRow& b) {
      return key.ulOrder == TABLE_SORT_DESCEND ? valueOf(a) > valueOf(b) : valueOf(a) < valueOf(b);
    });
    // The old position means nothing in the new order, so reading starts again at the first row.
    cursor_ = 0;
    return S_OK;
  }

  HRESULT QueryRows(LONG count, ULONG, LPSRowSet* out) override {
    if (!out || count <= 0) return E_INVALIDARG;
    *out = nullptr;
    // With 10 rows, the cursor at 8 and a count of 5, n is 2. At the end n is 0 and the caller
    // gets S_OK with an empty set.
    const size_t n = std::min(static_cast<size_t>(count), rows_.size() - cursor_);
    void* block = nullptr;
    if (MAPIAllocateBuffer(static_cast<ULONG>(sizeof(SRowSet) + n * sizeof(SRow)), &block) != S_OK)
      return MAPI_E_NOT_ENOUGH_MEMORY;
    auto* set = static_cast<SRowSet*>(block);
    set->cRows = 0;
    for (size_t i = 0; i < n; ++i) {
      SPropValue* values = RowBuffer(rows_[cursor_ + i], columns_);
      if (!values) {
        FreeProws(set);
        return MAPI_E_NOT_ENOUGH_MEMORY;
      }
      set->aRow[i] = {0, static_cast<ULONG>(columns_.size()), values};
      // cRows counts only rows whose values are in place, so FreeProws can clean up a half-filled
      // set when a later row fails.
      set->cRows = static_cast<ULONG>(i + 1);
    }
    // The cursor moves only once all rows are built, so a failed call can be repeated without
    // losing rows.
    cursor_ += n;
    *out = set;
    return S_OK;
  }

 private:
  std::vector<PropertyRow> rows_;
  std::vector<ULONG> columns_;
  size_t cursor_ = 0;
};

}  // namespace

// Lays out nine bytes: four zeros, the kind, then the number with its lowest byte first.
// 0x01020304 ends as 04 03 02 01. ReadEntryId relies on this layout.
std::vector<uint8_t> MakeEntryId(EntryKind kind, uint32_t number) {
  std::vector<uint8_t> id(9, 0);
  id[4] = static_cast<uint8_t>(kind);
  for (int i = 0; i < 4; ++i) id[5 + i] = static_cast<uint8_t>(number >> (8 * i));
  return id;
}

// Accepts only an id of exactly nine bytes and the expected kind. On failure *number is left as it
// was.
bool ReadEntryId(ULONG size, const ENTRYID* id, EntryKind kind, uint32_t* number) {
  if (!id || size != 9) return false;
  const BYTE* b = id->abFlags;
  if (b[4] != static_cast<uint8_t>(kind)) return false;
  *number = 0;
  for (int i = 0; i < 4; ++i) *number |= static_cast<uint32_t>(b[5 + i]) << (8 * i);
  return true;
}

IMAPITable* NewTable(std::vector<PropertyRow> rows) { return new Table(std::move(rows)); }

}  // namespace platform::mapi

SCODE MAPIAllocateBuffer(ULONG size, void** buffer) {
  if (!buffer) return E_INVALIDARG;
  *buffer = std::calloc(1, size ? size : 1);
  return *buffer ? S_OK : MAPI_E_NOT_ENOUGH_MEMORY;
}

ULONG MAPIFreeBuffer(void* buffer) {
  std::free(buffer);
  return 0;
}

// Each row's strings and bytes lie in the same block as its values, so one free per row is enough.
// The set goes last because the loop still reads the row pointers from it.
void FreeProws(LPSRowSet rows) {
  if (!rows) return;
  for (ULONG i = 0; i < rows->cRows; ++i) MAPIFreeBuffer(rows->aRow[i].lpProps);
  MAPIFreeBuffer(rows);
}
