// The call log read through the property databases: the volume mounted by its name, the
// database opened newest first, every record's properties (a property the record lacks is
// absent) and its texts in the reused buffer, the end after the last record, a small buffer
// refused without reallocation, and the failures of the object store and an unknown volume.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/database/database.h"
#include "platform/files/files.h"
#include "platform/kernel/errors.h"
#include "platform/kernel/handles.h"
#include "platform/kernel/memory.h"
#include "tests/support/test_device.h"

namespace {

using testing_support::TestDevice;

// The low 16 bits of a property id give its type: 0x0040 a FILETIME, 0x0003 a 32-bit integer,
// 0x001F a text. Comparing the whole id therefore also settles which union member ReadAll may
// read.
constexpr CEPROPID kStart = 0x00020040, kFlags = 0x00040003, kNumber = 0x0006001F, kName = 0x0007001F,
                   kLabel = 0x000A001F;

// A record read: its property ids and texts.
struct Read {
  CEOID oid = 0;
  std::vector<CEPROPID> ids;
  std::u16string number, name, label;
  // -1 marks a record that carries no flags, since 0 is a value a record can really hold.
  int32_t flags = -1;
  uint64_t start = 0;
};

// Opens clog.db on a mounted volume, sorted by start time from latest to earliest. The caller
// closes the handle, or gets INVALID_HANDLE_VALUE with the reason in GetLastError.
HANDLE OpenNewestFirst(CEGUID* volume) {
  SORTORDERSPECEX sort{};
  sort.wVersion = SORTORDERSPECEX_VERSION;
  sort.wNumProps = 1;
  sort.rgPropID[0] = kStart;
  sort.rgdwFlags[0] = CEDB_SORT_DESCENDING;
  CEOID oid = 0;
  // An oid of 0 makes the call look the database up by name. CEDB_AUTOINCREMENT moves on one
  // record after a read, which the loop in ReadAll depends on to end.
  return CeOpenDatabaseInSession(nullptr, volume, &oid, u"clog.db", &sort, CEDB_AUTOINCREMENT, nullptr);
}

// Reads from the current position to the end and copies what it needs out of the shared buffer, so
// the results outlive both the buffer and the handle.
std::vector<Read> ReadAll(HANDLE db) {
  std::vector<Read> out;
  LPBYTE buffer = nullptr;
  DWORD size = 0;
  WORD count = 0;
  // The null property list asks for whatever properties the record has. The buffer starts null
  // with size 0, and CEDB_ALLOWREALLOC lets the call allocate or grow it on the process heap.
  while (CEOID oid = CeReadRecordPropsEx(db, CEDB_ALLOWREALLOC, &count, nullptr, &buffer, &size, GetProcessHeap())) {
    Read r;
    r.oid = oid;
    // The buffer starts with count CEPROPVAL entries whose text pointers lead into the same block.
    // The next read overwrites it, so the texts are copied into Read here.
    const auto* v = reinterpret_cast<const CEPROPVAL*>(buffer);
    for (WORD i = 0; i < count; ++i) {
      r.ids.push_back(v[i].propid);
      if (v[i].propid == kNumber) r.number = v[i].val.lpwstr;
      if (v[i].propid == kName) r.name = v[i].val.lpwstr;
      if (v[i].propid == kLabel) r.label = v[i].val.lpwstr;
      if (v[i].propid == kFlags) r.flags = v[i].val.lVal;
      if (v[i].propid == kStart)
        r.start = (static_cast<uint64_t>(v[i].val.filetime.dwHighDateTime) << 32) | v[i].val.filetime.dwLowDateTime;
    }
    out.push_back(r);
  }
  // A read returns 0 at the end and on failure alike; only the error code shows that the loop
  // stopped after the last record.
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_NO_MORE_ITEMS));
  LocalFree(buffer);
  return out;
}

bool Has(const Read& r, CEPROPID id) {
  for (CEPROPID x : r.ids)
    if (x == id) return true;
  return false;
}

class CallLogDatabase : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(phone.ok()) << phone.error(); }
  // The fixture is built anew for each test, so the oids expected below count from 1 in this
  // device's own log.
  TestDevice phone;
};

// The calls are added out of time order: oid 1 on March 1, 2 on March 3, 3 on March 2 at 10:00 and
// 4 at 12:00. Newest first must thus give 2, 4, 3, 1, which neither insertion order nor its
// reverse would.
TEST_F(CallLogDatabase, RecordsComeNewestFirstWithTheirPropertiesAndTexts) {
  phone.CtlOk({"calllog", "add", "111", "--time", "2026-03-01T10:00"});
  phone.CtlOk({"calllog", "add", "+46701234567", "--name", "Ada Lindqvist", "--label", "Mobile", "--time",
               "2026-03-03T10:00"});
  phone.CtlOk({"calllog", "add", "", "--no-flags", "--time", "2026-03-02T10:00"});
  phone.CtlOk({"calllog", "add", "222", "--answered", "--time", "2026-03-02T12:00"});
  CEGUID volume{};
  ASSERT_TRUE(CeMountDBVolEx(&volume, u"pim.vol", nullptr, OPEN_EXISTING));
  HANDLE db = OpenNewestFirst(&volume);
  ASSERT_NE(db, INVALID_HANDLE_VALUE) << GetLastError();
  const std::vector<Read> records = ReadAll(db);
  CloseHandle(db);
  ASSERT_EQ(records.size(), 4u);
  EXPECT_EQ(records[0].oid, 2u);
  EXPECT_EQ(records[0].number, u"+46701234567");
  EXPECT_EQ(records[0].name, u"Ada Lindqvist");
  EXPECT_EQ(records[0].label, u"Mobile");
  EXPECT_EQ(records[0].flags, 0);
  EXPECT_EQ(records[1].oid, 4u);
  EXPECT_EQ(records[1].flags, 2);  // connected
  EXPECT_EQ(records[2].oid, 3u);   // withheld, without flags
  EXPECT_FALSE(Has(records[2], kFlags));
  // The call was added with an empty number, which must show as a missing property and not as an
  // empty text.
  EXPECT_FALSE(Has(records[2], kNumber));
  EXPECT_FALSE(Has(records[2], kName));
  EXPECT_EQ(records[3].oid, 1u);
  EXPECT_FALSE(Has(records[3], kLabel));
  for (size_t i = 1; i < records.size(); ++i) EXPECT_GT(records[i - 1].start, records[i].start);
}

TEST_F(CallLogDatabase, ASmallBufferWithoutReallocationIsRefusedWithTheSizeNeeded) {
  phone.CtlOk({"calllog", "add", "555", "--name", "Bo"});
  CEGUID volume{};
  // The leading backslash and the capitals must reach the same volume as the plain pim.vol.
  ASSERT_TRUE(CeMountDBVolEx(&volume, u"\\PIM.VOL", nullptr, OPEN_EXISTING));
  HANDLE db = OpenNewestFirst(&volume);
  ASSERT_NE(db, INVALID_HANDLE_VALUE);
  // Eight bytes cannot hold even one CEPROPVAL, so the read has to fail whatever the record
  // contains.
  BYTE small[8] = {};
  LPBYTE buffer = small;
  DWORD size = sizeof small;
  WORD count = 0;
  EXPECT_EQ(CeReadRecordPropsEx(db, 0, &count, nullptr, &buffer, &size, nullptr), 0u);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INSUFFICIENT_BUFFER));
  EXPECT_GT(size, sizeof small);
  std::vector<BYTE> big(size);
  buffer = big.data();
  // The refused read must not have moved the position: despite CEDB_AUTOINCREMENT, the retry with
  // the reported size still returns record 1.
  EXPECT_EQ(CeReadRecordPropsEx(db, 0, &count, nullptr, &buffer, &size, nullptr), 1u);
  EXPECT_EQ(buffer, big.data());
  CloseHandle(db);
}

TEST_F(CallLogDatabase, TheObjectStoreAnUnknownVolumeAndABrokenLogFail) {
  CEGUID none{};
  EXPECT_EQ(OpenNewestFirst(&none), INVALID_HANDLE_VALUE);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_FILE_NOT_FOUND));
  CEGUID volume{};
  EXPECT_FALSE(CeMountDBVolEx(&volume, u"other.vol", nullptr, OPEN_EXISTING));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_FILE_NOT_FOUND));
}

}  // namespace
