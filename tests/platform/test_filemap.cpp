// File mappings: page-file memory shared between views, read-only views of files, and the
// failures of both.
#include <cstring>

#include "platform/files/file_mapping.h"
#include "platform/kernel/errors.h"
#include "tests/support/file_tree_fixture.h"

namespace {

using FileMapTest = FileTreeTest;

// View a covers the mapping from byte 0 and view b starts at byte 65536, so a[65536 + i] and b[i]
// are the same byte. Writes are checked in both directions through that overlap.
TEST_F(FileMapTest, PageFileMemoryIsZeroedAndSharedByItsViews) {
  HANDLE m = CreateFileMappingW(INVALID_HANDLE_VALUE, nullptr, PAGE_READWRITE, 0, 200000, nullptr);
  ASSERT_NE(m, nullptr);
  auto* a = static_cast<unsigned char*>(MapViewOfFile(m, FILE_MAP_ALL_ACCESS, 0, 0, 0));
  // A view has to start on a multiple of 65536; an offset of 4096 is refused in the failures test
  // below.
  auto* b = static_cast<unsigned char*>(MapViewOfFile(m, FILE_MAP_WRITE, 0, 65536, 1000));
  ASSERT_NE(a, nullptr);
  ASSERT_NE(b, nullptr);
  EXPECT_NE(a, b);
  EXPECT_EQ(a[0], 0);
  // The last byte of the 200000 asked for, so the zeroing is checked at both ends.
  EXPECT_EQ(a[199999], 0);
  a[65536 + 10] = 0x5A;
  EXPECT_EQ(b[10], 0x5A);
  // The views outlive the mapping's handle.
  EXPECT_TRUE(CloseHandle(m));
  b[11] = 0xA5;
  EXPECT_EQ(a[65536 + 11], 0xA5);
  EXPECT_TRUE(UnmapViewOfFile(b));
  // The address no longer starts a view after the first unmap, so a second one fails.
  EXPECT_FALSE(UnmapViewOfFile(b));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_ADDRESS));
  // Only the start of a view is accepted. An address inside it fails and leaves the view mapped,
  // which is why unmapping a itself still succeeds.
  EXPECT_FALSE(UnmapViewOfFile(a + 1));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_ADDRESS));
  EXPECT_TRUE(UnmapViewOfFile(a));
}

TEST_F(FileMapTest, FilesAreMappedForReading) {
  std::string content(150000, '\0');
  for (size_t i = 0; i < content.size(); ++i) content[i] = static_cast<char>(i * 7);
  WriteHost("data.bin", content);
  HANDLE f = CreateFileW(u"\\DATA.bin", GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
  ASSERT_NE(f, INVALID_HANDLE_VALUE);
  // A size of 0 takes the file's own size, here 150000 bytes.
  HANDLE m = CreateFileMappingW(f, nullptr, PAGE_READONLY, 0, 0, nullptr);
  ASSERT_NE(m, nullptr);
  CloseHandle(f);  // the mapping keeps the file
  auto* all = static_cast<const char*>(MapViewOfFile(m, FILE_MAP_READ, 0, 0, 0));
  ASSERT_NE(all, nullptr);
  EXPECT_EQ(std::memcmp(all, content.data(), content.size()), 0);
  // A length of 0 maps from the offset to the end: 131072 is 2 * 65536, which leaves 150000 -
  // 131072 = 18928 bytes.
  auto* part = static_cast<const char*>(MapViewOfFile(m, FILE_MAP_READ, 0, 131072, 0));
  ASSERT_NE(part, nullptr);
  EXPECT_EQ(std::memcmp(part, content.data() + 131072, content.size() - 131072), 0);

  // A mapped file is open: this process cannot delete it until the last view and handle are gone.
  EXPECT_FALSE(DeleteFileW(u"\\data.bin"));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_SHARING_VIOLATION));
  // Two views are left once this handle is closed, and either of them keeps the file open. The
  // delete therefore still fails after the first unmap and goes through after the second.
  CloseHandle(m);
  EXPECT_TRUE(UnmapViewOfFile(all));
  EXPECT_FALSE(DeleteFileW(u"\\data.bin"));
  EXPECT_TRUE(UnmapViewOfFile(part));
  EXPECT_TRUE(DeleteFileW(u"\\data.bin"));
}

TEST_F(FileMapTest, FailuresOfMappingsAndViews) {
  WriteHost("small.bin", "0123456789");
  WriteHost("empty.bin", "");
  // small.bin is opened twice, once to read and once to write, so both opens have to share both
  // accesses or the second would be refused.
  const DWORD share = FILE_SHARE_READ | FILE_SHARE_WRITE;
  HANDLE f = CreateFileW(u"\\small.bin", GENERIC_READ, share, nullptr, OPEN_EXISTING, 0, nullptr);
  HANDLE w = CreateFileW(u"\\small.bin", GENERIC_WRITE, share, nullptr, OPEN_EXISTING, 0, nullptr);
  HANDLE e = CreateFileW(u"\\empty.bin", GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
  ASSERT_NE(f, INVALID_HANDLE_VALUE);
  ASSERT_NE(w, INVALID_HANDLE_VALUE);
  ASSERT_NE(e, INVALID_HANDLE_VALUE);
  // The sizes are set against small.bin's 10 bytes: a read-only mapping cannot grow the file, so
  // 11 is refused. Memory without a file has no size to fall back on, so there 0 is refused.
  struct Case {
    HANDLE file;
    DWORD protect, sizeLow;
    const char16_t* name;
    DWORD error;
  } cases[] = {
      {f, PAGE_READWRITE, 0, nullptr, ERROR_NOT_SUPPORTED},
      {f, PAGE_READONLY, 11, nullptr, ERROR_INVALID_PARAMETER},
      {w, PAGE_READONLY, 0, nullptr, ERROR_ACCESS_DENIED},
      {e, PAGE_READONLY, 0, nullptr, ERROR_FILE_INVALID},
      {INVALID_HANDLE_VALUE, PAGE_READWRITE, 0, nullptr, ERROR_INVALID_PARAMETER},
      {INVALID_HANDLE_VALUE, PAGE_READWRITE, 100, u"SharedName", ERROR_NOT_SUPPORTED},
      {reinterpret_cast<HANDLE>(0x4444440), PAGE_READONLY, 0, nullptr, ERROR_INVALID_HANDLE},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(CreateFileMappingW(c.file, nullptr, c.protect, 0, c.sizeLow, c.name), nullptr);
    EXPECT_EQ(GetLastError(), c.error) << c.protect << " " << c.sizeLow;
  }
  HANDLE m = CreateFileMappingW(f, nullptr, PAGE_READONLY, 0, 0, nullptr);
  ASSERT_NE(m, nullptr);
  // These requests are made on a read-only mapping of 10 bytes. Offset 4096 is off the 65536 step,
  // offset 65536 is aligned but past the end, and a length of 11 is one byte too many.
  struct View {
    DWORD access, offset, bytes, error;
  } views[] = {
      {FILE_MAP_WRITE, 0, 0, ERROR_ACCESS_DENIED},
      {FILE_MAP_ALL_ACCESS, 0, 0, ERROR_ACCESS_DENIED},
      {FILE_MAP_READ, 4096, 0, ERROR_MAPPED_ALIGNMENT},
      {FILE_MAP_READ, 65536, 0, ERROR_ACCESS_DENIED},
      {FILE_MAP_READ, 0, 11, ERROR_ACCESS_DENIED},
  };
  for (const View& v : views) {
    EXPECT_EQ(MapViewOfFile(m, v.access, 0, v.offset, v.bytes), nullptr);
    EXPECT_EQ(GetLastError(), v.error) << v.access << " " << v.offset << " " << v.bytes;
  }
  // A private copy can be written without touching the file.
  auto* copy = static_cast<char*>(MapViewOfFile(m, FILE_MAP_COPY, 0, 0, 0));
  ASSERT_NE(copy, nullptr);
  copy[0] = 'X';
  EXPECT_TRUE(UnmapViewOfFile(copy));
  // Read from the host after the unmap, so a change written back at that point would show too.
  EXPECT_EQ(ReadHost("small.bin"), "0123456789");
  EXPECT_EQ(MapViewOfFile(f, FILE_MAP_READ, 0, 0, 0), nullptr);  // a file handle is no mapping
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_HANDLE));
  CloseHandle(m);
  CloseHandle(f);
  CloseHandle(w);
  CloseHandle(e);
}

}  // namespace
