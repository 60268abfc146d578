// The property databases (database.h): the volume and the records come from the device; the
// open database is a handle of this process holding the records in their sort order and the
// read position.
#include "platform/database/database.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "base/utf.h"
#include "platform/files/files.h"
#include "platform/kernel/errors.h"
#include "platform/kernel/handles.h"
#include "platform/kernel/memory.h"
#include "platform/link/device_link.h"

namespace {

// The call log's properties, as its records hold them.
constexpr CEPROPID kPropStart = 0x00020040, kPropFlags = 0x00040003, kPropEnd = 0x00030040,
                   kPropNumber = 0x0006001F, kPropName = 0x0007001F, kPropLabel = 0x000A001F;

// The low word of id gives the type and so says which field counts: text for CEVT_LPWSTR, number
// for the others. The unused field stays 0 or empty.
struct Property {
  CEPROPID id = 0;
  uint64_t number = 0;  // a FILETIME or an integer
  std::u16string text;
};
struct Record {
  CEOID oid = 0;
  std::vector<Property> properties;
};

// Start and end are put into each record; the other four only when the device sent them. One left
// out is absent from the list, so Find gives null for it, while a present but empty text still
// counts as found.
Record RecordOf(const wire::CallLogRecord& r) {
  Record out;
  out.oid = r.id;
  out.properties.push_back({kPropStart, r.start, {}});
  out.properties.push_back({kPropEnd, r.end, {}});
  if (r.flags) out.properties.push_back({kPropFlags, *r.flags, {}});
  if (r.number) out.properties.push_back({kPropNumber, 0, *r.number});
  if (r.name) out.properties.push_back({kPropName, 0, *r.name});
  if (r.label) out.properties.push_back({kPropLabel, 0, *r.label});
  return out;
}

// The pointer leads into the record's own vector, so it holds only while that vector is unchanged.
const Property* Find(const Record& r, CEPROPID id) {
  for (const Property& p : r.properties)
    if (p.id == id) return &p;
  return nullptr;
}

// -1, 0 or 1 for two present values of one property.
int Compare(const Property& a, const Property& b, bool caseInsensitive) {
  // Texts compare by UTF-16 code units, not by the rules of a language.
  if (TypeFromPropID(a.id) == CEVT_LPWSTR) {
    const std::u16string x = caseInsensitive ? base::FoldLower(a.text) : a.text;
    const std::u16string y = caseInsensitive ? base::FoldLower(b.text) : b.text;
    return x < y ? -1 : x == y ? 0 : 1;
  }
  // The cast brings back the sign: a stored 0xFFFFFFFF compares as -1 and comes before 0.
  if (TypeFromPropID(a.id) == CEVT_I4) {
    const auto x = static_cast<int32_t>(a.number), y = static_cast<int32_t>(b.number);
    return x < y ? -1 : x == y ? 0 : 1;
  }
  return a.number < b.number ? -1 : a.number == b.number ? 0 : 1;
}

// The records are a snapshot taken at opening and do not change afterwards, so a pointer from
// Current stays good while the object lives, even across Read.
class Database final : public platform::KernelObject {
 public:
  Database(std::vector<Record> records, bool autoIncrement)
      : records_(std::move(records)), autoIncrement_(autoIncrement) {}
  // The record at the read position, null past the last one.
  const Record* Current() const { return position_ < records_.size() ? &records_[position_] : nullptr; }
  // After a read: with autoincrement the position moves to the next record.
  void Read() {
    // Without autoincrement the next read gives the same record again.
    if (autoIncrement_) ++position_;
  }

 private:
  std::vector<Record> records_;
  bool autoIncrement_;
  size_t position_ = 0;
};

bool IsZero(const CEGUID& g) { return !g.Data1 && !g.Data2 && !g.Data3 && !g.Data4; }

// Orders by the first property of the sort order. Records with equal keys keep the order in which
// the device sent them.
void Sort(std::vector<Record>* records, const SORTORDERSPECEX& sort) {
  if (sort.wNumProps == 0) return;
  const CEPROPID key = sort.rgPropID[0];
  const DWORD flags = sort.rgdwFlags[0];
  std::stable_sort(records->begin(), records->end(), [&](const Record& a, const Record& b) {
    const Property* x = Find(a, key);
    const Property* y = Find(b, key);
    // Records without the key go to the end, or to the front with CEDB_SORT_UNKNOWNFIRST, whether
    // or not the order is descending. Two such records count as equal, which std::stable_sort
    // needs for a consistent order.
    if (!x || !y) return (flags & CEDB_SORT_UNKNOWNFIRST) ? (!x && y) : (x && !y);
    const int c = Compare(*x, *y, flags & CEDB_SORT_CASEINSENSITIVE);
    return (flags & CEDB_SORT_DESCENDING) ? c > 0 : c < 0;
  });
}

}  // namespace

BOOL CeMountDBVolEx(PCEGUID guid, LPCWSTR name, CEVOLUMEOPTIONS*, DWORD flags) {
  if (!guid || !name || flags != OPEN_EXISTING) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  wire::DatabaseMountAnswer answer;
  // A failed link and a refusal by the device look the same to the caller, and guid is then left
  // untouched.
  if (!platform::link::Call(wire::DatabaseMountRequest{name}, &answer) || !answer.ok) {
    SetLastError(ERROR_FILE_NOT_FOUND);
    return FALSE;
  }
  *guid = CEGUID{answer.volume, 0, 0, 0};
  return TRUE;
}

// The caller passes the guid filled by CeMountDBVolEx and an oid of 0. Success sets the oid to 1,
// so it must be set back to 0 before the same variable serves another opening by name.
HANDLE CeOpenDatabaseInSession(HANDLE, PCEGUID guid, PCEOID oid, LPCWSTR name, SORTORDERSPECEX* sort, DWORD flags,
                               CENOTIFYREQUEST*) {
  // A null name passes here only with a nonzero oid, which the next check turns away, so the name
  // is not null when the request is built.
  if (!guid || !oid || (*oid == 0 && !name) ||
      (sort && (sort->wVersion != SORTORDERSPECEX_VERSION || sort->wNumProps > CEDB_MAXSORTPROP))) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return INVALID_HANDLE_VALUE;
  }
  // Only a database named on a mounted volume is found (the object store holds none).
  if (IsZero(*guid) || *oid != 0) {
    SetLastError(ERROR_FILE_NOT_FOUND);
    return INVALID_HANDLE_VALUE;
  }
  wire::DatabaseRecordsAnswer answer;
  // A link failure becomes an ordinary error code, so the one check below covers both cases.
  if (!platform::link::Call(wire::DatabaseRecordsRequest{guid->Data1, name}, &answer))
    answer.error = ERROR_FILE_NOT_FOUND;
  if (answer.error) {
    SetLastError(answer.error);
    return INVALID_HANDLE_VALUE;
  }
  std::vector<Record> records;
  for (const wire::CallLogRecord& r : answer.records) records.push_back(RecordOf(r));
  if (sort) Sort(&records, *sort);
  *oid = 1;
  return platform::RegisterHandle(std::make_shared<Database>(std::move(records), flags & CEDB_AUTOINCREMENT));
}

// Fills one block: the CEPROPVAL array, then the texts it points to, so the texts live no longer
// than the buffer. A failed read returns 0 and leaves the position where it was.
CEOID CeReadRecordPropsEx(HANDLE database, DWORD flags, WORD* count, CEPROPID* ids, LPBYTE* buffer, LPDWORD size,
                          HANDLE heap) {
  auto db = platform::LookupHandleAs<Database>(database);
  if (!db || !count || !buffer || !size || (ids && *count == 0)) {
    SetLastError(db ? ERROR_INVALID_PARAMETER : ERROR_INVALID_HANDLE);
    return 0;
  }
  const Record* r = db->Current();
  if (!r) {
    SetLastError(ERROR_NO_MORE_ITEMS);
    return 0;
  }
  // The properties asked for (all of them without ids), a missing one marked as such.
  std::vector<Property> chosen;
  std::vector<bool> missing;
  if (ids) {
    for (WORD i = 0; i < *count; ++i) {
      const Property* p = Find(*r, ids[i]);
      // The placeholder keeps the results in step with the request: value i answers ids[i].
      chosen.push_back(p ? *p : Property{ids[i], 0, {}});
      missing.push_back(p == nullptr);
    }
  } else {
    chosen = r->properties;
    missing.assign(chosen.size(), false);
  }
  // For a start, an end and the number "555" this is three CEPROPVALs plus 8 bytes, four 2-byte
  // characters with the closing zero.
  size_t needed = chosen.size() * sizeof(CEPROPVAL);
  for (size_t i = 0; i < chosen.size(); ++i)
    if (!missing[i] && TypeFromPropID(chosen[i].id) == CEVT_LPWSTR)
      needed += (chosen[i].text.size() + 1) * sizeof(WCHAR);
  if (*buffer == nullptr || *size < needed) {
    // The caller learns the needed size and can read the same record again with a larger buffer.
    if (!(flags & CEDB_ALLOWREALLOC)) {
      *size = static_cast<DWORD>(needed);
      SetLastError(ERROR_INSUFFICIENT_BUFFER);
      return 0;
    }
    void* grown = nullptr;
    if (heap && heap != GetProcessHeap())
      grown = *buffer ? HeapReAlloc(heap, 0, *buffer, needed) : HeapAlloc(heap, 0, needed);
    else
      grown = *buffer ? LocalReAlloc(*buffer, needed, LMEM_MOVEABLE) : LocalAlloc(LMEM_FIXED, needed);
    // The old block, if there was one, is still valid and still the caller's, as buffer and size
    // have not been changed yet.
    if (!grown) {
      SetLastError(ERROR_NOT_ENOUGH_MEMORY);
      return 0;
    }
    *buffer = static_cast<LPBYTE>(grown);
    *size = static_cast<DWORD>(needed);
  }
  auto* values = reinterpret_cast<CEPROPVAL*>(*buffer);
  auto* texts = reinterpret_cast<WCHAR*>(*buffer + chosen.size() * sizeof(CEPROPVAL));
  for (size_t i = 0; i < chosen.size(); ++i) {
    CEPROPVAL& v = values[i];
    std::memset(&v, 0, sizeof v);
    v.propid = chosen[i].id;
    if (missing[i]) {
      v.wFlags = CEDB_PROPNOTFOUND;
      continue;
    }
    switch (TypeFromPropID(v.propid)) {
      case CEVT_LPWSTR:
        std::memcpy(texts, chosen[i].text.data(), chosen[i].text.size() * sizeof(WCHAR));
        texts[chosen[i].text.size()] = 0;
        v.val.lpwstr = texts;
        texts += chosen[i].text.size() + 1;
        break;
      case CEVT_FILETIME:
        // The low half goes first: 0x0000000500000007 becomes {7, 5}.
        v.val.filetime = FILETIME{static_cast<DWORD>(chosen[i].number), static_cast<DWORD>(chosen[i].number >> 32)};
        break;
      default:
        v.val.ulVal = static_cast<uint32_t>(chosen[i].number);
        break;
    }
  }
  *count = static_cast<WORD>(chosen.size());
  // Moving on comes last, so just a completed read uses up the record; r still points to the one
  // that was read.
  db->Read();
  return r->oid;
}
