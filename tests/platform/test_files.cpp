// File handles, attributes, copies, moves, deletes, folders and searches.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <thread>

#include "platform/files/file_entries.h"
#include "platform/files/files.h"
#include "platform/kernel/errors.h"
#include "platform/kernel/events.h"
#include "platform/text/utf.h"
#include "tests/support/file_tree_fixture.h"

namespace {

// Short forms of the file calls for the tests below. The helpers report failure by their result
// and leave the last error for the test to read, so a test has to read it before making another
// call.
class FilesTest : public FileTreeTest {
 protected:
  // Security attributes and the template handle are passed as null in each open. A failed open
  // gives INVALID_HANDLE_VALUE, not null.
  HANDLE Open(const char16_t* path, DWORD access, DWORD share, DWORD disposition, DWORD attributes = 0) {
    return CreateFileW(path, access, share, nullptr, disposition, attributes, nullptr);
  }
  // Reads from the handle's current position. The loop ends on a read that gives nothing, which is
  // the end of a file, and also on a failed read; in both cases the caller gets what came before.
  std::string ReadAll(HANDLE h) {
    std::string out;
    char buf[4096];
    DWORD got = 0;
    while (ReadFile(h, buf, sizeof buf, &got, nullptr) && got) out.append(buf, got);
    return out;
  }
  // A write that takes only part of the text counts as failed, because the count written has to
  // equal the size asked for.
  bool Write(HANDLE h, const std::string& s) {
    DWORD done = 0;
    return WriteFile(h, s.data(), static_cast<DWORD>(s.size()), &done, nullptr) && done == s.size();
  }
  // The names a search gives, in its order.
  std::vector<std::u16string> Find(const char16_t* pattern, DWORD* error = nullptr) {
    // With error given, a search that cannot start stores its own code and returns no names. One
    // that did start stores the code that ended it, which is ERROR_NO_MORE_FILES after a full run.
    std::vector<std::u16string> names;
    WIN32_FIND_DATAW fd;
    HANDLE h = FindFirstFileW(pattern, &fd);
    if (h == INVALID_HANDLE_VALUE) {
      if (error) *error = GetLastError();
      return names;
    }
    // The first entry is already in fd when the search opens, so it is taken before the first call
    // for a next one.
    do names.push_back(fd.cFileName);
    while (FindNextFileW(h, &fd));
    // Taken before FindClose, which could change the last error.
    if (error) *error = GetLastError();
    FindClose(h);
    return names;
  }
  // lstat looks at the entry itself and does not follow a symbolic link. An entry that is not
  // there gives 0, a mode without any bits.
  mode_t HostMode(const std::string& rel) {
    struct stat st;
    return lstat(Host(rel).c_str(), &st) == 0 ? st.st_mode : 0;
  }
};

// ---- CreateFileW ----

TEST_F(FilesTest, DispositionsOnMissingAndExistingFiles) {
  // A null contentAfter means that no file may exist after the call; an empty string means an
  // existing file of no bytes.
  struct Case {
    DWORD disposition;
    bool exists;
    bool opens;
    DWORD error;  // the last error, after success too
    const char* contentAfter;
  } cases[] = {
      {CREATE_NEW, false, true, 0, ""},
      {CREATE_NEW, true, false, ERROR_FILE_EXISTS, "abc"},
      {CREATE_ALWAYS, false, true, 0, ""},
      {CREATE_ALWAYS, true, true, ERROR_ALREADY_EXISTS, ""},
      {OPEN_EXISTING, false, false, ERROR_FILE_NOT_FOUND, nullptr},
      {OPEN_EXISTING, true, true, 0, "abc"},
      {OPEN_ALWAYS, false, true, 0, ""},
      {OPEN_ALWAYS, true, true, ERROR_ALREADY_EXISTS, "abc"},
      {TRUNCATE_EXISTING, false, false, ERROR_FILE_NOT_FOUND, nullptr},
      {TRUNCATE_EXISTING, true, true, 0, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "disposition " << c.disposition << (c.exists ? " existing" : " missing"));
    // Each row starts from a known state: whatever the row before left is removed, and the file is
    // made anew with "abc" only where the row wants it.
    unlink(Host("f.txt").c_str());
    if (c.exists) WriteHost("f.txt", "abc");
    // A value no row expects. Where a row expects 0 after success, the open must have cleared the
    // last error itself.
    SetLastError(12345);
    HANDLE h = Open(u"\\f.txt", GENERIC_READ | GENERIC_WRITE, 0, c.disposition);
    EXPECT_EQ(h != INVALID_HANDLE_VALUE, c.opens);
    // Read before CloseHandle, as a later call may set the last error again.
    EXPECT_EQ(GetLastError(), c.error);
    if (h != INVALID_HANDLE_VALUE) CloseHandle(h);
    if (c.contentAfter)
      EXPECT_EQ(ReadHost("f.txt"), c.contentAfter);
    else
      EXPECT_FALSE(HostExists("f.txt"));
  }
}

TEST_F(FilesTest, OpenFailuresGiveTheirCodes) {
  WriteHost("ro.txt", "read only");
  chmod(Host("ro.txt").c_str(), 0444);
  MakeHostDir("folder");
  // A missing parent folder gives ERROR_PATH_NOT_FOUND whether the file was to be made or opened,
  // and so does a null path. Dispositions run from 1 to 5, so 0 and 6 lie just outside on either
  // side. TRUNCATE_EXISTING needs write access and is refused as a bad parameter without it, while
  // CREATE_ALWAYS on a read-only file is denied even when only reading is asked for.
  struct Case {
    const char16_t* path;
    DWORD access;
    DWORD disposition;
    DWORD error;
  } cases[] = {
      {u"\\missing\\f.txt", GENERIC_WRITE, CREATE_ALWAYS, ERROR_PATH_NOT_FOUND},
      {u"\\missing\\f.txt", GENERIC_READ, OPEN_EXISTING, ERROR_PATH_NOT_FOUND},
      {u"\\folder", GENERIC_READ, OPEN_EXISTING, ERROR_ACCESS_DENIED},
      {u"\\", GENERIC_READ, OPEN_EXISTING, ERROR_ACCESS_DENIED},
      {u"\\ro.txt", GENERIC_WRITE, OPEN_EXISTING, ERROR_ACCESS_DENIED},
      {u"\\ro.txt", GENERIC_READ, CREATE_ALWAYS, ERROR_ACCESS_DENIED},
      {u"\\ro.txt", GENERIC_READ, 0, ERROR_INVALID_PARAMETER},
      {u"\\ro.txt", GENERIC_READ, 6, ERROR_INVALID_PARAMETER},
      {u"\\ro.txt", GENERIC_READ, TRUNCATE_EXISTING, ERROR_INVALID_PARAMETER},
      {nullptr, GENERIC_READ, OPEN_EXISTING, ERROR_PATH_NOT_FOUND},
  };
  for (const Case& c : cases) {
    // The null row has no path to convert for the trace.
    SCOPED_TRACE(c.path ? platform::Utf16ToUtf8(c.path) : "null");
    EXPECT_EQ(Open(c.path, c.access, FILE_SHARE_READ, c.disposition), INVALID_HANDLE_VALUE);
    EXPECT_EQ(GetLastError(), c.error);
  }
  // The refused CREATE_ALWAYS and TRUNCATE_EXISTING rows must not have emptied the file, and a
  // read-only file still opens for reading.
  HANDLE h = Open(u"\\ro.txt", GENERIC_READ, FILE_SHARE_READ, OPEN_EXISTING);
  ASSERT_NE(h, INVALID_HANDLE_VALUE);
  EXPECT_EQ(ReadAll(h), "read only");
  CloseHandle(h);
  EXPECT_EQ(ReadHost("ro.txt"), "read only");
}

// "photo.jpeg\" names a folder, as on the phone: the file photo.jpeg is not it, and no file is
// made under such a name; a folder is found with or without the separator.
TEST_F(FilesTest, APathEndingInASeparatorNamesAFolder) {
  WriteHost("photo.jpeg", "a picture");
  MakeHostDir("album");
  // The rows cover both separators, another spelling of the name, an existing file and names not
  // yet there. Dispositions that could make a file are refused like OPEN_EXISTING, with the path
  // error and not ERROR_FILE_NOT_FOUND.
  struct Case {
    const char16_t* path;
    DWORD access;
    DWORD disposition;
  } refused[] = {
      {u"\\photo.jpeg\\", GENERIC_READ, OPEN_EXISTING},  {u"\\photo.jpeg/", GENERIC_READ, OPEN_EXISTING},
      {u"\\PHOTO.JPEG\\", GENERIC_READ, OPEN_ALWAYS},    {u"\\photo.jpeg\\", GENERIC_WRITE, CREATE_ALWAYS},
      {u"\\new.txt\\", GENERIC_WRITE, CREATE_ALWAYS},    {u"\\album\\new.txt/", GENERIC_WRITE, CREATE_NEW},
  };
  for (const Case& c : refused) {
    SCOPED_TRACE(platform::Utf16ToUtf8(c.path));
    EXPECT_EQ(Open(c.path, c.access, FILE_SHARE_READ, c.disposition), INVALID_HANDLE_VALUE);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_PATH_NOT_FOUND));
  }
  EXPECT_EQ(GetFileAttributesW(u"\\photo.jpeg\\"), INVALID_FILE_ATTRIBUTES);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_PATH_NOT_FOUND));
  EXPECT_FALSE(DeleteFileW(u"\\photo.jpeg\\"));
  EXPECT_EQ(ReadHost("photo.jpeg"), "a picture");  // untouched, and nothing else was made
  EXPECT_FALSE(HostExists("new.txt"));
  EXPECT_FALSE(HostExists("album/new.txt"));

  // A folder answers with the separator too, and its default is the directory bit alone, without
  // the archive bit that files get.
  EXPECT_EQ(GetFileAttributesW(u"\\album\\"), static_cast<DWORD>(FILE_ATTRIBUTE_DIRECTORY));
  EXPECT_TRUE(CreateDirectoryW(u"\\made\\", nullptr));
  EXPECT_EQ(GetFileAttributesW(u"\\made"), static_cast<DWORD>(FILE_ATTRIBUTE_DIRECTORY));
  HANDLE h = Open(u"\\photo.jpeg", GENERIC_READ, FILE_SHARE_READ, OPEN_EXISTING);
  ASSERT_NE(h, INVALID_HANDLE_VALUE);
  CloseHandle(h);
}

TEST_F(FilesTest, ShareModesAreHonouredBetweenHandles) {
  WriteHost("s.txt", "x");
  // The check runs both ways: the first handle's share must allow the second's access, and the
  // second's share must allow the first's access. In the fifth row the first handle shares
  // everything, yet the open fails because that handle writes and the second shares reading only.
  // With the first handle only reading, as in the fourth row, the same kind of second share is
  // enough.
  struct Case {
    DWORD firstAccess, firstShare, secondAccess, secondShare;
    bool secondOpens;
  } cases[] = {
      {GENERIC_WRITE, 0, GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, false},
      {GENERIC_READ, FILE_SHARE_READ, GENERIC_READ, FILE_SHARE_READ, true},
      {GENERIC_READ, FILE_SHARE_READ, GENERIC_WRITE, FILE_SHARE_READ, false},
      {GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, GENERIC_WRITE, FILE_SHARE_READ, true},
      {GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, GENERIC_READ, FILE_SHARE_READ, false},
      {GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, true},
      {GENERIC_WRITE, FILE_SHARE_READ, GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, true},
      {GENERIC_READ, 0, 0, 0, true},  // an open for information only clashes with nothing
  };
  for (const Case& c : cases) {
    HANDLE a = Open(u"\\s.txt", c.firstAccess, c.firstShare, OPEN_EXISTING);
    ASSERT_NE(a, INVALID_HANDLE_VALUE);
    // Another spelling of the name, so the two opens must be recognised as the same file.
    HANDLE b = Open(u"\\S.TXT", c.secondAccess, c.secondShare, OPEN_EXISTING);
    EXPECT_EQ(b != INVALID_HANDLE_VALUE, c.secondOpens)
        << std::hex << c.firstAccess << "/" << c.firstShare << " then " << c.secondAccess << "/" << c.secondShare;
    // A refused second open leaves nothing to close; the first handle is closed in either case, so
    // the next row meets no old handle.
    if (b != INVALID_HANDLE_VALUE)
      CloseHandle(b);
    else
      EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_SHARING_VIOLATION));
    CloseHandle(a);
  }
  // Once the exclusive handle is closed the file opens again.
  HANDLE a = Open(u"\\s.txt", GENERIC_WRITE, 0, OPEN_EXISTING);
  CloseHandle(a);
  // The same exclusive open as the one just closed: it would clash with a record of that handle
  // left behind.
  HANDLE b = Open(u"\\s.txt", GENERIC_WRITE, 0, OPEN_EXISTING);
  EXPECT_NE(b, INVALID_HANDLE_VALUE);
  CloseHandle(b);
}

TEST_F(FilesTest, CreatedFilesTakeTheAttributesAskedFor) {
  // Read-only takes effect for later opens. The handle that made the file keeps the write access
  // it was given.
  HANDLE h = Open(u"\\h.txt", GENERIC_WRITE, 0, CREATE_NEW, FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_READONLY);
  ASSERT_NE(h, INVALID_HANDLE_VALUE);
  EXPECT_TRUE(Write(h, "still writable through its handle"));
  CloseHandle(h);
  // The archive bit was not asked for; a new file gets it in addition.
  EXPECT_EQ(GetFileAttributesW(u"\\h.txt"),
            static_cast<DWORD>(FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_ARCHIVE));
  // FILE_ATTRIBUTE_NORMAL asks for nothing special, so only the archive bit of a new file remains.
  h = Open(u"\\plain.txt", GENERIC_WRITE, 0, CREATE_NEW, FILE_ATTRIBUTE_NORMAL);
  CloseHandle(h);
  EXPECT_EQ(GetFileAttributesW(u"\\plain.txt"), static_cast<DWORD>(FILE_ATTRIBUTE_ARCHIVE));
}

// ---- reading, writing, seeking ----

TEST_F(FilesTest, ReadWriteAndSeekFromEachOrigin) {
  HANDLE h = Open(u"\\rw.bin", GENERIC_READ | GENERIC_WRITE, 0, CREATE_ALWAYS);
  ASSERT_NE(h, INVALID_HANDLE_VALUE);
  ASSERT_TRUE(Write(h, "hello world"));
  // The rows depend on their order, as each read moves the position on by 5. The file is 11 bytes
  // long, so -5 from the end is 6. The third row reads "hello" and stops at 5, from where 1 more
  // gives 6 in the last row. That row leaves the position at 11, the end, where the next read
  // starts.
  struct Case {
    LONG distance;
    DWORD method;
    DWORD expected;
    const char* next5;
  } cases[] = {
      {6, FILE_BEGIN, 6, "world"}, {-5, FILE_END, 6, "world"}, {0, FILE_BEGIN, 0, "hello"}, {1, FILE_CURRENT, 6, "world"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(SetFilePointer(h, c.distance, nullptr, c.method), c.expected);
    char buf[5];
    DWORD got = 0;
    ASSERT_TRUE(ReadFile(h, buf, 5, &got, nullptr));
    EXPECT_EQ(std::string(buf, got), c.next5);
  }
  // At the end a read succeeds with nothing.
  DWORD got = 99;
  char c;
  // got starts at 99, so the 0 after it must come from the call itself.
  EXPECT_TRUE(ReadFile(h, &c, 1, &got, nullptr));
  EXPECT_EQ(got, 0u);
  // Before the start fails and leaves the position.
  EXPECT_EQ(SetFilePointer(h, -20, nullptr, FILE_END), INVALID_SET_FILE_POINTER);
  // The end is at 11, so a distance of -20 would lead to -9.
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_NEGATIVE_SEEK));
  // A move of 0 from the current place only asks for the position, still 11 after the failed seek.
  EXPECT_EQ(SetFilePointer(h, 0, nullptr, FILE_CURRENT), 11u);
  // The seek methods are 0, 1 and 2, so 7 is refused as a parameter.
  EXPECT_EQ(SetFilePointer(h, 0, nullptr, 7), INVALID_SET_FILE_POINTER);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));
  // Past the end and write: the gap reads as zeros.
  EXPECT_EQ(SetFilePointer(h, 13, nullptr, FILE_BEGIN), 13u);
  // The one byte goes to offset 13 and makes the size 14; bytes 11 and 12 were never written.
  ASSERT_TRUE(Write(h, "!"));
  EXPECT_EQ(GetFileSize(h, nullptr), 14u);
  CloseHandle(h);
  // The length is given because the text holds zero bytes; without it the string would stop after
  // "hello world".
  EXPECT_EQ(ReadHost("rw.bin"), std::string("hello world\0\0!", 14));
}

TEST_F(FilesTest, SeekingWithTheHighPartReachesPast4GB) {
  HANDLE h = Open(u"\\big.bin", GENERIC_READ | GENERIC_WRITE, 0, CREATE_ALWAYS);
  ASSERT_NE(h, INVALID_HANDLE_VALUE);
  // The high part is passed in and handed back through the same variable. 1 and 16 together are
  // 4294967296 + 16 = 4294967312.
  LONG high = 1;
  EXPECT_EQ(SetFilePointer(h, 16, &high, FILE_BEGIN), 16u);
  EXPECT_EQ(high, 1);
  // The end is set at the current position, so the seek before it decides the size.
  ASSERT_TRUE(SetEndOfFile(h));  // sparse on the host
  DWORD sizeHigh = 0;
  EXPECT_EQ(GetFileSize(h, &sizeHigh), 16u);
  EXPECT_EQ(sizeHigh, 1u);
  // Both halves at -1 make the 64-bit distance -1. From 4294967312 that leads to 4294967311, which
  // is high part 1 and low part 15.
  high = -1;  // -1 as a 64-bit distance
  EXPECT_EQ(SetFilePointer(h, -1, &high, FILE_CURRENT), 15u);
  EXPECT_EQ(high, 1);
  // Without the high part a position past 32 bits cannot be given.
  EXPECT_EQ(SetFilePointer(h, 0, nullptr, FILE_CURRENT), INVALID_SET_FILE_POINTER);
  // A success whose low part is 0xFFFFFFFF says so with NO_ERROR.
  high = 0;
  // With a high part of 0, the low part -1 is read as unsigned: the distance is 4294967295, not a
  // step back. The value returned equals INVALID_SET_FILE_POINTER, so only the last error tells
  // this success from a failure.
  EXPECT_EQ(SetFilePointer(h, -1, &high, FILE_BEGIN), INVALID_SET_FILE_POINTER);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(NO_ERROR));
  EXPECT_EQ(high, 0);
  // Back to 0 before setting the end, which cuts the file down to nothing.
  high = 0;
  SetFilePointer(h, 0, &high, FILE_BEGIN);
  ASSERT_TRUE(SetEndOfFile(h));
  CloseHandle(h);
}

TEST_F(FilesTest, HandlesThatCannotSeekOrAreNoFiles) {
  // A pipe gives a handle that reads and writes like a file but has no position. Seeking on it is
  // ERROR_INVALID_FUNCTION, while a handle that is no file at all gives ERROR_INVALID_HANDLE
  // further down.
  int fds[2];
  ASSERT_EQ(pipe(fds), 0);
  // The descriptors belong to the handles from here on: closing the writer's handle is what ends
  // the pipe for the reader below.
  HANDLE reader = platform::AdoptHostDescriptor(fds[0], GENERIC_READ);
  HANDLE writer = platform::AdoptHostDescriptor(fds[1], GENERIC_WRITE);
  ASSERT_NE(reader, INVALID_HANDLE_VALUE);
  EXPECT_EQ(SetFilePointer(reader, 0, nullptr, FILE_CURRENT), INVALID_SET_FILE_POINTER);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_FUNCTION));
  EXPECT_TRUE(Write(writer, "piped"));
  char buf[16];
  DWORD got = 0;
  // The buffer takes 16 bytes and the pipe holds 5. The read returns with those 5 and does not
  // wait for more.
  ASSERT_TRUE(ReadFile(reader, buf, sizeof buf, &got, nullptr));
  EXPECT_EQ(std::string(buf, got), "piped");
  CloseHandle(writer);
  // With the pipe empty and its writing end closed, the read fails with ERROR_BROKEN_PIPE. The end
  // of a file is different: there a read succeeds with 0 bytes.
  EXPECT_FALSE(ReadFile(reader, buf, sizeof buf, &got, nullptr));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_BROKEN_PIPE));
  CloseHandle(reader);

  // An event's handle is open and valid but of another kind, so the file calls have to check the
  // kind of object and not only whether the handle exists.
  HANDLE event = CreateEventW(nullptr, TRUE, FALSE, nullptr);
  ASSERT_NE(event, nullptr);
  EXPECT_EQ(SetFilePointer(event, 0, nullptr, FILE_CURRENT), INVALID_SET_FILE_POINTER);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_HANDLE));
  EXPECT_FALSE(ReadFile(event, buf, 1, &got, nullptr));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_HANDLE));
  EXPECT_FALSE(WriteFile(reinterpret_cast<HANDLE>(0x7777770), buf, 1, &got, nullptr));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_HANDLE));
  // GetFileSize has its own failure value, INVALID_FILE_SIZE, and sets the last error with it.
  EXPECT_EQ(GetFileSize(INVALID_HANDLE_VALUE, nullptr), INVALID_FILE_SIZE);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_HANDLE));
  CloseHandle(event);
}

TEST_F(FilesTest, AccessIsCheckedPerCall) {
  WriteHost("a.txt", "data");
  // Both handles are on the same file, one for each access, and each shares reading and writing so
  // that they can be open together.
  HANDLE r = Open(u"\\a.txt", GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, OPEN_EXISTING);
  HANDLE w = Open(u"\\a.txt", GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, OPEN_EXISTING);
  ASSERT_NE(r, INVALID_HANDLE_VALUE);
  ASSERT_NE(w, INVALID_HANDLE_VALUE);
  char buf[4];
  DWORD n = 0;
  EXPECT_FALSE(WriteFile(r, "x", 1, &n, nullptr));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ACCESS_DENIED));
  EXPECT_FALSE(ReadFile(w, buf, 1, &n, nullptr));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ACCESS_DENIED));
  // Setting the end, flushing and setting times all count as writing, so the reading handle is
  // refused each of them.
  EXPECT_FALSE(SetEndOfFile(r));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ACCESS_DENIED));
  EXPECT_FALSE(FlushFileBuffers(r));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ACCESS_DENIED));
  // The value does not matter, as the call is refused for the handle's access.
  FILETIME t{1, 1};
  EXPECT_FALSE(SetFileTime(r, nullptr, nullptr, &t));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ACCESS_DENIED));
  EXPECT_TRUE(FlushFileBuffers(w));
  // The end goes to position 2, so the 4 bytes become 2. The reading handle sees the new size at
  // once, before the writing one is closed.
  SetFilePointer(w, 2, nullptr, FILE_BEGIN);
  EXPECT_TRUE(SetEndOfFile(w));
  EXPECT_EQ(GetFileSize(r, nullptr), 2u);
  CloseHandle(r);
  CloseHandle(w);
  EXPECT_EQ(ReadHost("a.txt"), "da");
}

// Two threads write through one handle and so share its position. A write and the move of the
// position after it must be one step, or lines would overlap or mix.
TEST_F(FilesTest, EachWriteIsOneStepAcrossThreads) {
  HANDLE h = Open(u"\\log.txt", GENERIC_WRITE, 0, CREATE_ALWAYS);
  ASSERT_NE(h, INVALID_HANDLE_VALUE);
  constexpr int kLines = 2000;
  constexpr size_t kLineSize = 1000;  // big enough for a host write to come in pieces if it could
  // The result of Write is not looked at in the threads; a lost or short write shows in the total
  // size checked after they end.
  auto writer = [&](char c) {
    // 999 letters and a line break make the 1000 bytes of a line.
    std::string line(kLineSize - 1, c);
    line += '\n';
    for (int i = 0; i < kLines; ++i) Write(h, line);
  };
  std::thread a(writer, 'A'), b(writer, 'B');
  // Both threads use the handle, so they have to end before it is closed.
  a.join();
  b.join();
  CloseHandle(h);
  std::string all = ReadHost("log.txt");
  // 2 * 2000 * 1000 is 4000000 bytes. The test stops here on another size, as the loop below needs
  // whole blocks of 1000.
  ASSERT_EQ(all.size(), 2 * kLines * kLineSize);
  int as = 0, bs = 0;
  for (size_t off = 0; off < all.size(); off += kLineSize) {
    std::string line = all.substr(off, kLineSize);
    // The first letter says whose line it is, and the other 998 letters and the line break must
    // agree with it. Which thread comes first is left open.
    char c = line[0];
    ASSERT_EQ(line, std::string(kLineSize - 1, c) + "\n") << "line at " << off << " is mixed";
    (c == 'A' ? as : bs)++;
  }
  // Equal counts rule out that one thread's line replaced one of the other's, which the total size
  // alone would not show.
  EXPECT_EQ(as, kLines);
  EXPECT_EQ(bs, kLines);
}

// ---- information and times ----

TEST_F(FilesTest, InformationByHandleMatchesTheHostFile) {
  WriteHost("info.bin", std::string(1234, 'i'));
  // Opened under another spelling, while the host's own figures below are taken from the real
  // name.
  HANDLE h = Open(u"\\INFO.bin", GENERIC_READ, FILE_SHARE_READ, OPEN_EXISTING);
  ASSERT_NE(h, INVALID_HANDLE_VALUE);
  BY_HANDLE_FILE_INFORMATION info;
  ASSERT_TRUE(GetFileInformationByHandle(h, &info));
  struct stat st;
  ASSERT_EQ(stat(Host("info.bin").c_str(), &st), 0);
  EXPECT_EQ(info.dwFileAttributes, static_cast<DWORD>(FILE_ATTRIBUTE_ARCHIVE));
  EXPECT_EQ(info.nFileSizeLow, 1234u);
  EXPECT_EQ(info.nFileSizeHigh, 0u);
  EXPECT_EQ(info.nNumberOfLinks, 1u);
  // The file index is the host's inode number cut into two halves of 32 bits, put together again
  // here.
  EXPECT_EQ((static_cast<uint64_t>(info.nFileIndexHigh) << 32) | info.nFileIndexLow, static_cast<uint64_t>(st.st_ino));
  // The host's seconds and nanoseconds are turned into a file time before comparing, so both sides
  // have the same unit and the same rounding.
  EXPECT_EQ(platform::FromFILETIME(info.ftLastWriteTime),
            platform::FileTimeFromUnix(st.st_mtim.tv_sec, static_cast<uint32_t>(st.st_mtim.tv_nsec)));
  // Without a place for the result the call fails and does not write through the null pointer.
  EXPECT_FALSE(GetFileInformationByHandle(h, nullptr));
  CloseHandle(h);
}

TEST_F(FilesTest, FileTimesAreSetAndReadBack) {
  // 1 January 2001 00:00 UTC and 2 February 2002 as FILETIMEs.
  const uint64_t t2001 = 126227808000000000ULL, t2002 = 126570816000000000ULL;
  HANDLE h = Open(u"\\t.txt", GENERIC_WRITE, 0, CREATE_ALWAYS);
  ASSERT_NE(h, INVALID_HANDLE_VALUE);
  // A FILETIME counts steps of 100 nanoseconds from 1601, which is 11644473600 seconds before the
  // Unix epoch. For t2002 that is 1012608000 + 11644473600 = 12657081600 seconds, times 10000000.
  FILETIME creation = platform::ToFILETIME(t2001), write = platform::ToFILETIME(t2002);
  // A null pointer leaves that time out of the change, here the access time.
  ASSERT_TRUE(SetFileTime(h, &creation, nullptr, &write));
  FILETIME c{}, a{}, w{};
  ASSERT_TRUE(GetFileTime(h, &c, &a, &w));
  EXPECT_EQ(platform::FromFILETIME(c), t2001);
  EXPECT_EQ(platform::FromFILETIME(w), t2002);
  CloseHandle(h);
  struct stat st;
  ASSERT_EQ(stat(Host("t.txt").c_str(), &st), 0);
  // The last write time is kept as the host file's own modification time, so host programs see it
  // too.
  EXPECT_EQ(st.st_mtim.tv_sec, 1012608000);  // 2002-02-02 00:00 UTC
  WIN32_FIND_DATAW fd;
  HANDLE f = FindFirstFileW(u"\\t.txt", &fd);
  ASSERT_NE(f, INVALID_HANDLE_VALUE);
  FindClose(f);
  // The search has to give the same times as the handle did. The entry was filled in when the
  // search opened, so closing it first does no harm.
  EXPECT_EQ(platform::FromFILETIME(fd.ftCreationTime), t2001);
  EXPECT_EQ(platform::FromFILETIME(fd.ftLastWriteTime), t2002);
  // The creation time stays through rewriting the file in place.
  h = Open(u"\\t.txt", GENERIC_WRITE, 0, CREATE_ALWAYS);
  // CREATE_ALWAYS on an existing file empties it but does not make a new one, so it keeps its
  // creation time. Times not wanted are passed as null.
  ASSERT_TRUE(GetFileTime(h, &c, nullptr, nullptr));
  EXPECT_EQ(platform::FromFILETIME(c), t2001);
  CloseHandle(h);
}

// ---- attributes ----

TEST_F(FilesTest, AttributesComeFromTheHostAndTheFoldersTable) {
  // The attributes of these entries come from the host alone: a plain file has the archive bit, a
  // folder the directory bit, and a file without write permission the read-only bit as well.
  WriteHost("d/file.txt", "f");
  MakeHostDir("d/sub");
  WriteHost("d/ro.txt", "r");
  chmod(Host("d/ro.txt").c_str(), 0444);
  EXPECT_EQ(GetFileAttributesW(u"\\d\\file.txt"), static_cast<DWORD>(FILE_ATTRIBUTE_ARCHIVE));
  EXPECT_EQ(GetFileAttributesW(u"\\d\\sub"), static_cast<DWORD>(FILE_ATTRIBUTE_DIRECTORY));
  EXPECT_EQ(GetFileAttributesW(u"\\d\\ro.txt"), static_cast<DWORD>(FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_ARCHIVE));

  // The call replaces the whole set. The archive bit was not given, so it is gone afterwards.
  ASSERT_TRUE(SetFileAttributesW(u"\\D\\FILE.TXT", FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM));
  EXPECT_EQ(GetFileAttributesW(u"\\d\\file.txt"), static_cast<DWORD>(FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM));
  // Hidden and system are kept in a file in the folder that holds the entry, made once an entry
  // there differs from its defaults.
  EXPECT_TRUE(HostExists("d/.kelo-attrs"));
  // The directory bit is not passed and cannot be lost this way; it comes from what the entry is.
  ASSERT_TRUE(SetFileAttributesW(u"\\d\\sub", FILE_ATTRIBUTE_HIDDEN));
  EXPECT_EQ(GetFileAttributesW(u"\\d\\sub"), static_cast<DWORD>(FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_HIDDEN));
  // The table is never listed or matched.
  EXPECT_EQ(Find(u"\\d\\*"), (std::vector<std::u16string>{u"file.txt", u"ro.txt", u"sub"}));
  DWORD err = 0;
  // The pattern fits the table's name, yet the search answers as if nothing matched.
  EXPECT_TRUE(Find(u"\\d\\.kelo*", &err).empty());
  EXPECT_EQ(err, static_cast<DWORD>(ERROR_FILE_NOT_FOUND));
  EXPECT_EQ(Find(u"\\d\\*attrs*", &err), std::vector<std::u16string>{});

  // Read-only goes to the host's permission bits, both ways.
  ASSERT_TRUE(SetFileAttributesW(u"\\d\\ro.txt", FILE_ATTRIBUTE_NORMAL));
  // Dropping read-only gives the owner write permission back.
  EXPECT_TRUE(HostMode("d/ro.txt") & S_IWUSR);
  ASSERT_TRUE(SetFileAttributesW(u"\\d\\ro.txt", FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_ARCHIVE));
  // 0222 is the write bit for owner, group and others; read-only clears all three.
  EXPECT_FALSE(HostMode("d/ro.txt") & 0222);

  // Back to the defaults everywhere: no table is left.
  ASSERT_TRUE(SetFileAttributesW(u"\\d\\file.txt", FILE_ATTRIBUTE_ARCHIVE));
  // The defaults differ by kind: for a file it is the archive bit, for a folder no bit beyond the
  // directory one, which is asked for here with NORMAL.
  ASSERT_TRUE(SetFileAttributesW(u"\\d\\sub", FILE_ATTRIBUTE_NORMAL));
  ASSERT_TRUE(SetFileAttributesW(u"\\d\\ro.txt", FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_ARCHIVE));
  // The folder's own record was in this table too, so the table can go only after both entries are
  // back to their defaults.
  EXPECT_FALSE(HostExists("d/.kelo-attrs"));
  // A cleared archive bit is kept too; NORMAL is only given when nothing else is set.
  ASSERT_TRUE(SetFileAttributesW(u"\\d\\file.txt", FILE_ATTRIBUTE_NORMAL));
  EXPECT_EQ(GetFileAttributesW(u"\\d\\file.txt"), static_cast<DWORD>(FILE_ATTRIBUTE_NORMAL));

  // A missing file and a missing folder on the way to it give different codes, as in the opens.
  EXPECT_FALSE(SetFileAttributesW(u"\\d\\none.txt", FILE_ATTRIBUTE_HIDDEN));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_FILE_NOT_FOUND));
  EXPECT_FALSE(SetFileAttributesW(u"\\x\\none.txt", FILE_ATTRIBUTE_HIDDEN));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_PATH_NOT_FOUND));
}

TEST_F(FilesTest, ADamagedTableIsReadAsFarAsItMakesSense) {
  WriteHost("d/a.txt", "a");
  WriteHost("d/b c.txt", "b");
  // A record is a value, a dash and a name that runs to the end of the line, spaces included. The
  // record for "b c.txt" counts, and its 2 is FILE_ATTRIBUTE_HIDDEN. The line with zz has no
  // number to use, so a.txt keeps its defaults. The remaining lines are passed over and do not
  // spoil the good one.
  WriteHost("d/.kelo-attrs", "kelo-attrs 1\nzz - a.txt\n2 - b c.txt\nnonsense\n\n6\n");
  EXPECT_EQ(GetFileAttributesW(u"\\d\\a.txt"), static_cast<DWORD>(FILE_ATTRIBUTE_ARCHIVE));
  EXPECT_EQ(GetFileAttributesW(u"\\d\\b c.txt"), static_cast<DWORD>(FILE_ATTRIBUTE_HIDDEN));
}

// ---- delete, move, copy ----

// A file made by an open is in the table of open files as any other: while its handle is
// open, without sharing, no other open (by another spelling, or by a host link made to it
// meanwhile), delete, move or copy over it goes through; once it is closed they all do.
TEST_F(FilesTest, AFileJustMadeIsOpenToTheSharingChecksUntilItsHandleCloses) {
  // Each round ends with m.txt, linked.txt and moved.txt gone, so each of the three dispositions
  // really makes the file.
  for (DWORD disposition : {CREATE_NEW, CREATE_ALWAYS, OPEN_ALWAYS}) {
    SCOPED_TRACE(testing::Message() << "disposition " << disposition);
    HANDLE made = Open(u"\\m.txt", GENERIC_WRITE, 0, disposition);
    ASSERT_NE(made, INVALID_HANDLE_VALUE);
    // This open would share everything; it is refused because the first handle shares nothing.
    HANDLE other = Open(u"\\M.TXT", GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, OPEN_EXISTING);
    EXPECT_EQ(other, INVALID_HANDLE_VALUE);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_SHARING_VIOLATION));
    // A hard link is a second name for the same file. The refusal that follows shows that open
    // files are told apart by the file itself and not by its path.
    ASSERT_EQ(link(Host("m.txt").c_str(), Host("linked.txt").c_str()), 0);
    other = Open(u"\\linked.txt", GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, OPEN_EXISTING);
    EXPECT_EQ(other, INVALID_HANDLE_VALUE);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_SHARING_VIOLATION));
    EXPECT_FALSE(DeleteFileW(u"\\m.txt"));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_SHARING_VIOLATION));
    EXPECT_FALSE(MoveFileW(u"\\m.txt", u"\\moved.txt"));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_SHARING_VIOLATION));
    // Made inside the loop by the host, out of the platform's sight; only the destination of the
    // copy is open, so the refusal is about that one.
    WriteHost("source.txt", "s");
    EXPECT_FALSE(CopyFileW(u"\\source.txt", u"\\m.txt", FALSE));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_SHARING_VIOLATION));
    EXPECT_TRUE(Write(made, "made"));
    EXPECT_TRUE(CloseHandle(made));
    // The link and m.txt are one file, so the text written through the first handle is read here
    // under the other name.
    other = Open(u"\\linked.txt", GENERIC_READ, 0, OPEN_EXISTING);
    ASSERT_NE(other, INVALID_HANDLE_VALUE);
    EXPECT_EQ(ReadAll(other), "made");
    CloseHandle(other);
    // Removing the link leaves m.txt in place, so the copy that follows overwrites an existing
    // file.
    EXPECT_TRUE(DeleteFileW(u"\\linked.txt"));
    EXPECT_TRUE(CopyFileW(u"\\source.txt", u"\\m.txt", FALSE));
    EXPECT_TRUE(MoveFileW(u"\\m.txt", u"\\moved.txt"));
    EXPECT_TRUE(DeleteFileW(u"\\moved.txt"));
  }
}

TEST_F(FilesTest, DeleteFailsWhileOpenOrHeldAndOnReadOnlyFiles) {
  WriteHost("p/pic.jpg", "jpeg");
  WriteHost("p/ro.txt", "r");
  chmod(Host("p/ro.txt").c_str(), 0444);
  MakeHostDir("p/folder");
  // The rows need no open handle: the codes come from what is at the path. A folder is refused
  // with ERROR_ACCESS_DENIED, as a read-only file is.
  struct Case {
    const char16_t* path;
    DWORD error;
  } cases[] = {
      {u"\\p\\none.jpg", ERROR_FILE_NOT_FOUND},
      {u"\\q\\none.jpg", ERROR_PATH_NOT_FOUND},
      {u"\\p\\ro.txt", ERROR_ACCESS_DENIED},
      {u"\\p\\folder", ERROR_ACCESS_DENIED},
  };
  for (const Case& c : cases) {
    EXPECT_FALSE(DeleteFileW(c.path));
    EXPECT_EQ(GetLastError(), c.error) << platform::Utf16ToUtf8(c.path);
  }
  EXPECT_TRUE(HostExists("p/ro.txt"));

  // Even a handle that shares deleting keeps the file from being deleted.
  HANDLE h = Open(u"\\p\\pic.jpg", GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, OPEN_EXISTING);
  ASSERT_NE(h, INVALID_HANDLE_VALUE);
  EXPECT_FALSE(DeleteFileW(u"\\P\\PIC.JPG"));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_SHARING_VIOLATION));
  CloseHandle(h);

  // Two holds are taken and both have to be released. After the first release the delete still
  // fails, after the second it would pass, and a third release returns false because nothing is
  // held any more.
  ASSERT_TRUE(platform::HoldFile(u"\\p\\pic.jpg"));
  ASSERT_TRUE(platform::HoldFile(u"/P/Pic.jpg"));  // holds count, in any spelling
  EXPECT_FALSE(DeleteFileW(u"\\p\\pic.jpg"));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_SHARING_VIOLATION));
  EXPECT_FALSE(MoveFileW(u"\\p\\pic.jpg", u"\\p\\moved.jpg"));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_SHARING_VIOLATION));
  // A held file still opens, for reading and for writing.
  h = Open(u"\\p\\pic.jpg", GENERIC_READ | GENERIC_WRITE, 0, OPEN_EXISTING);
  // The open asks for no sharing at all and still succeeds, so a hold does not count as an open
  // handle; it only stops deletes and moves.
  EXPECT_NE(h, INVALID_HANDLE_VALUE);
  CloseHandle(h);
  ASSERT_TRUE(platform::ReleaseHeldFile(u"\\p\\pic.jpg"));
  EXPECT_FALSE(DeleteFileW(u"\\p\\pic.jpg"));
  ASSERT_TRUE(platform::ReleaseHeldFile(u"\\p\\PIC.jpg"));
  EXPECT_FALSE(platform::ReleaseHeldFile(u"\\p\\pic.jpg"));
  // A hold needs a file that exists.
  EXPECT_FALSE(platform::HoldFile(u"\\p\\none.jpg"));

  EXPECT_TRUE(DeleteFileW(u"\\p\\pic.jpg"));
  EXPECT_FALSE(HostExists("p/pic.jpg"));
}

TEST_F(FilesTest, ARecreatedFileDoesNotInheritTheOldOnesAttributes) {
  WriteHost("h.txt", "h");
  ASSERT_TRUE(SetFileAttributesW(u"\\h.txt", FILE_ATTRIBUTE_HIDDEN));
  ASSERT_TRUE(DeleteFileW(u"\\h.txt"));
  // The only record in the table was that of the deleted file, so the table is removed with it.
  EXPECT_FALSE(HostExists(".kelo-attrs"));
  HANDLE h = Open(u"\\h.txt", GENERIC_WRITE, 0, CREATE_NEW);
  CloseHandle(h);
  EXPECT_EQ(GetFileAttributesW(u"\\h.txt"), static_cast<DWORD>(FILE_ATTRIBUTE_ARCHIVE));
  // Removed behind the platform's back (the record stays): a new file of that name starts clean too.
  ASSERT_TRUE(SetFileAttributesW(u"\\h.txt", FILE_ATTRIBUTE_HIDDEN));
  // Removed through the host, so no platform call has the chance to drop the record.
  unlink(Host("h.txt").c_str());
  // The other spelling would still find the old record, as names are matched without regard to
  // case. It has to be dropped because the file is new, although CREATE_ALWAYS also accepts an
  // existing one.
  h = Open(u"\\H.txt", GENERIC_WRITE, 0, CREATE_ALWAYS);
  CloseHandle(h);
  EXPECT_EQ(GetFileAttributesW(u"\\H.txt"), static_cast<DWORD>(FILE_ATTRIBUTE_ARCHIVE));
}

// Writes a host file outside the fixture, its folders made first.
void PutHostFile(const std::string& path, const std::string& text) {
  std::filesystem::create_directories(std::filesystem::path(path).parent_path());
  std::ofstream(path, std::ios::binary | std::ios::trunc) << text;
}

// A folder listed without a table is taken to have none until a change of the table's name
// says otherwise: a table put there behind the platform's back, in any of the ways a name
// comes into a folder, is read by the next call (its records of gone files are dropped as
// the files are made or removed), as is the table of a folder put in the place of another.
TEST_F(FilesTest, ATablePutInAListedFolderBehindThePlatformsBackIsReadByTheNextCall) {
  // Both records say hidden. old.txt exists when the table is put in place, new.txt does not.
  const std::string table = "kelo-attrs 1\n2 - new.txt\n2 - old.txt\n";
  // The place where tables and folders are prepared. It lies in the same tree because rename and
  // link work only within one file system.
  WriteHost("elsewhere/keep", "");
  // put is a plain function pointer, so the lambdas capture nothing and are given the tree's host
  // path as an argument.
  const struct {
    const char* how;
    void (*put)(const std::string& fs, const std::string& folder, const std::string& text);
  } ways[] = {
      {"written in place",
       [](const std::string& fs, const std::string& folder, const std::string& text) {
         // The name is created in the folder itself and the text written to it afterwards.
         PutHostFile(fs + "/" + folder + "/.kelo-attrs", text);
       }},
      {"renamed over its name",
       [](const std::string& fs, const std::string& folder, const std::string& text) {
         const std::string path = fs + "/" + folder + "/.kelo-attrs";
         // The text is complete under a temporary name before the rename gives it the table's
         // name, so no half-written table is seen there.
         PutHostFile(path + ".new.1.1", text);
         ASSERT_EQ(rename((path + ".new.1.1").c_str(), path.c_str()), 0);
       }},
      {"linked to it",
       [](const std::string& fs, const std::string& folder, const std::string& text) {
         PutHostFile(fs + "/elsewhere/" + folder, text);
         // The table's name appears by linking alone: the file was written in another folder under
         // another name.
         ASSERT_EQ(link((fs + "/elsewhere/" + folder).c_str(), (fs + "/" + folder + "/.kelo-attrs").c_str()), 0);
       }},
      {"moved in from another folder",
       [](const std::string& fs, const std::string& folder, const std::string& text) {
         // Here the table already has its final name and only changes folders.
         PutHostFile(fs + "/elsewhere/.kelo-attrs", text);
         ASSERT_EQ(rename((fs + "/elsewhere/.kelo-attrs").c_str(), (fs + "/" + folder + "/.kelo-attrs").c_str()), 0);
       }},
      {"with a folder put in the listed one's place",
       [](const std::string& fs, const std::string& folder, const std::string& text) {
         // The new folder needs the files the checks below use, old.txt and first.txt, since those
         // of the listed folder go away with it.
         PutHostFile(fs + "/elsewhere/swap/old.txt", "o");
         PutHostFile(fs + "/elsewhere/swap/first.txt", "");
         PutHostFile(fs + "/elsewhere/swap/.kelo-attrs", text);
         // The listed folder is moved aside first, because a rename does not replace a folder that
         // has files in it. The path then leads to another folder than the one the platform
         // listed.
         ASSERT_EQ(rename((fs + "/" + folder).c_str(), (fs + "/elsewhere/gone-" + folder).c_str()), 0);
         ASSERT_EQ(rename((fs + "/elsewhere/swap").c_str(), (fs + "/" + folder).c_str()), 0);
       }},
  };
  int n = 0;
  for (const auto& way : ways) {
    SCOPED_TRACE(way.how);
    // A folder for each way, t0 to t4, so none starts with what was learned about another.
    const std::string folder = "t" + std::to_string(n++);
    const std::u16string device = u"\\" + platform::Utf8ToUtf16(folder);
    WriteHost(folder + "/old.txt", "o");
    // Listed, and its lack of a table seen, by the calls before.
    ASSERT_EQ(GetFileAttributesW((device + u"\\old.txt").c_str()), static_cast<DWORD>(FILE_ATTRIBUTE_ARCHIVE));
    // Making a file is a change of the platform's own in the folder, which must not hide the later
    // change from outside.
    HANDLE h = Open((device + u"\\first.txt").c_str(), GENERIC_WRITE, 0, CREATE_NEW);
    ASSERT_NE(h, INVALID_HANDLE_VALUE);
    CloseHandle(h);
    way.put(fs_, folder, table);
    // The first call after the change: it has to give hidden, where the same question gave the
    // archive bit above.
    EXPECT_EQ(GetFileAttributesW((device + u"\\old.txt").c_str()), static_cast<DWORD>(FILE_ATTRIBUTE_HIDDEN));
    // The record of a file that is not there goes when a file of its name is made, and that
    // of a file removed goes with it.
    h = Open((device + u"\\new.txt").c_str(), GENERIC_WRITE, 0, CREATE_NEW);
    ASSERT_NE(h, INVALID_HANDLE_VALUE);
    CloseHandle(h);
    // A file made by the platform starts with the defaults, so the hidden record waiting under its
    // name must be gone.
    EXPECT_EQ(GetFileAttributesW((device + u"\\new.txt").c_str()), static_cast<DWORD>(FILE_ATTRIBUTE_ARCHIVE));
    ASSERT_TRUE(DeleteFileW((device + u"\\old.txt").c_str()));
    // Put back through the host, so nothing but the delete can have removed the old record.
    WriteHost(folder + "/old.txt", "again");
    EXPECT_EQ(GetFileAttributesW((device + u"\\old.txt").c_str()), static_cast<DWORD>(FILE_ATTRIBUTE_ARCHIVE));
    // Both records gone, the table went with them; one put there again is read again.
    EXPECT_FALSE(HostExists(folder + "/.kelo-attrs"));
    // A second table is put where the platform itself removed the first, so the table's absence
    // must not be remembered as final either.
    WriteHost(folder + "/.kelo-attrs", "kelo-attrs 1\n2 - first.txt\n");
    EXPECT_EQ(GetFileAttributesW((device + u"\\first.txt").c_str()), static_cast<DWORD>(FILE_ATTRIBUTE_HIDDEN));
    // The same check for the second table: the record goes with the deleted file, and the file put
    // back by the host has the defaults.
    ASSERT_TRUE(DeleteFileW((device + u"\\first.txt").c_str()));
    WriteHost(folder + "/first.txt", "f");
    EXPECT_EQ(GetFileAttributesW((device + u"\\first.txt").c_str()), static_cast<DWORD>(FILE_ATTRIBUTE_ARCHIVE));
  }
}

TEST_F(FilesTest, MoveRenamesCarriesAttributesAndRefusesToReplace) {
  WriteHost("a/one.txt", "1");
  WriteHost("a/two.txt", "2");
  MakeHostDir("b");
  ASSERT_TRUE(SetFileAttributesW(u"\\a\\one.txt", FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_ARCHIVE));

  // The target differs from two.txt only in case and counts as taken. A move has no way to ask for
  // replacing it.
  EXPECT_FALSE(MoveFileW(u"\\a\\one.txt", u"\\a\\TWO.txt"));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ALREADY_EXISTS));
  EXPECT_FALSE(MoveFileW(u"\\a\\none.txt", u"\\a\\x.txt"));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_FILE_NOT_FOUND));
  EXPECT_FALSE(MoveFileW(u"\\a\\one.txt", u"\\c\\x.txt"));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_PATH_NOT_FOUND));

  // The source is found under another spelling, while the new name is stored just as given. Its
  // record has to go from one folder's table to the other's, or the hidden bit would be lost.
  ASSERT_TRUE(MoveFileW(u"\\A\\ONE.TXT", u"\\b\\Moved.txt"));
  EXPECT_EQ(ReadHost("b/Moved.txt"), "1");
  EXPECT_FALSE(HostExists("a/one.txt"));
  EXPECT_EQ(GetFileAttributesW(u"\\b\\moved.txt"), static_cast<DWORD>(FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_ARCHIVE));

  // A change of case only.
  ASSERT_TRUE(MoveFileW(u"\\b\\moved.txt", u"\\b\\MOVED.TXT"));
  // A single entry with the new spelling: the file's own old name must not count as a target
  // already there.
  EXPECT_EQ(HostNames("b"), (std::vector<std::string>{".kelo-attrs", "MOVED.TXT"}));
  EXPECT_EQ(GetFileAttributesW(u"\\b\\moved.txt"), static_cast<DWORD>(FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_ARCHIVE));

  // Folders move with what is in them.
  ASSERT_TRUE(MoveFileW(u"\\b", u"\\a\\b2"));
  // The record of the file is kept inside the folder, so it moves along with the contents.
  EXPECT_EQ(ReadHost("a/b2/MOVED.TXT"), "1");
  // A folder cannot go into a folder inside itself.
  EXPECT_FALSE(MoveFileW(u"\\a", u"\\a\\b2\\inside"));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ACCESS_DENIED));

  // An open file cannot be moved, even when its handle shares reading; once the handle is closed
  // the same move succeeds.
  HANDLE h = Open(u"\\a\\two.txt", GENERIC_READ, FILE_SHARE_READ, OPEN_EXISTING);
  EXPECT_FALSE(MoveFileW(u"\\a\\two.txt", u"\\a\\three.txt"));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_SHARING_VIOLATION));
  CloseHandle(h);
  EXPECT_TRUE(MoveFileW(u"\\a\\two.txt", u"\\a\\three.txt"));
}

// A rename of an entry without a record, in a folder whose table changes are held back,
// keeps those changes: they are in the table once the hold ends.
TEST_F(FilesTest, ARenameWhileTableWritesAreHeldKeepsTheFoldersHeldChanges) {
  WriteHost("a/one.txt", "1");
  WriteHost("a/two.txt", "2");
  platform::HoldAttrTableWrites();
  // The changed entry and the renamed one are in the same folder and share one table. The rename
  // comes before the release, so it runs while this change is still held back.
  ASSERT_TRUE(SetFileAttributesW(u"\\a\\one.txt", FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_ARCHIVE));
  ASSERT_TRUE(MoveFileW(u"\\a\\two.txt", u"\\a\\three.txt"));
  EXPECT_EQ(platform::ReleaseAttrTableWrites(), 0u);
  // The reads come after the release, so they see the hidden record kept and the renamed file
  // still at its defaults.
  EXPECT_EQ(GetFileAttributesW(u"\\a\\one.txt"), static_cast<DWORD>(FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_ARCHIVE));
  EXPECT_EQ(GetFileAttributesW(u"\\a\\three.txt"), static_cast<DWORD>(FILE_ATTRIBUTE_ARCHIVE));
}

TEST_F(FilesTest, CopyKeepsContentsAttributesAndWriteTime) {
  WriteHost("src.txt", "source contents");
  ASSERT_TRUE(SetFileAttributesW(u"\\src.txt", FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_READONLY));
  // The first time is the access time, the second the write time. Both are long past, so a copy
  // stamped with the current time would be noticed.
  struct timespec times[2] = {{1000000000, 0}, {1000000000, 0}};
  utimensat(AT_FDCWD, Host("src.txt").c_str(), times, 0);

  // TRUE forbids overwriting, and the first copy succeeds because the target is not there yet.
  ASSERT_TRUE(CopyFileW(u"\\SRC.txt", u"\\copy.txt", TRUE));
  EXPECT_EQ(ReadHost("copy.txt"), "source contents");
  // The source was set without the archive bit; the copy gets it in addition to the bits carried
  // over.
  EXPECT_EQ(GetFileAttributesW(u"\\copy.txt"),
            static_cast<DWORD>(FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_ARCHIVE));
  struct stat st;
  ASSERT_EQ(stat(Host("copy.txt").c_str(), &st), 0);
  EXPECT_EQ(st.st_mtim.tv_sec, 1000000000);

  // With TRUE the existing target is the reason for the refusal. With FALSE overwriting is
  // allowed, and the read-only bit copied from the source is what stops it.
  EXPECT_FALSE(CopyFileW(u"\\src.txt", u"\\copy.txt", TRUE));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_FILE_EXISTS));
  EXPECT_FALSE(CopyFileW(u"\\src.txt", u"\\copy.txt", FALSE));  // the copy is read-only now
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ACCESS_DENIED));
  EXPECT_FALSE(CopyFileW(u"\\none.txt", u"\\x.txt", FALSE));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_FILE_NOT_FOUND));
  EXPECT_FALSE(CopyFileW(u"\\src.txt", u"\\nofolder\\x.txt", FALSE));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_PATH_NOT_FOUND));
  // The same file under another spelling is both source and target, and the copy is refused before
  // it can empty its own source.
  EXPECT_FALSE(CopyFileW(u"\\src.txt", u"\\SRC.TXT", FALSE));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_SHARING_VIOLATION));

  // Overwriting replaces the contents; an open destination refuses.
  WriteHost("log.1", "older log");
  WriteHost("log.2", "oldest log, longer");
  // The old target is longer: 18 bytes against 9. Without cutting it down, the last 9 old bytes
  // would follow the new text.
  ASSERT_TRUE(CopyFileW(u"\\log.1", u"\\log.2", FALSE));
  EXPECT_EQ(ReadHost("log.2"), "older log");
  // The handle shares reading and writing, and the copy over the file is refused all the same.
  HANDLE h = Open(u"\\log.2", GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, OPEN_EXISTING);
  EXPECT_FALSE(CopyFileW(u"\\log.1", u"\\log.2", FALSE));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_SHARING_VIOLATION));
  CloseHandle(h);
  // A source open for writing without shared reading cannot be copied.
  h = Open(u"\\log.1", GENERIC_WRITE, 0, OPEN_EXISTING);
  // The copy has to open its source for reading, which the exclusive writer does not allow.
  EXPECT_FALSE(CopyFileW(u"\\log.1", u"\\log.3", FALSE));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_SHARING_VIOLATION));
  CloseHandle(h);
}

// ---- folders ----

TEST_F(FilesTest, FoldersAreCreatedAndRemoved) {
  ASSERT_TRUE(CreateDirectoryW(u"\\New Folder", nullptr));
  // Names that differ only in case are the same folder. A file takes up a name just as a folder
  // does, as the next case shows.
  EXPECT_FALSE(CreateDirectoryW(u"\\new folder", nullptr));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ALREADY_EXISTS));
  WriteHost("file", "f");
  EXPECT_FALSE(CreateDirectoryW(u"\\FILE", nullptr));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ALREADY_EXISTS));
  // Only the last folder of a path is made; a missing one before it is an error.
  EXPECT_FALSE(CreateDirectoryW(u"\\a\\b", nullptr));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_PATH_NOT_FOUND));

  WriteHost("New Folder/inner.txt", "i");
  EXPECT_FALSE(RemoveDirectoryW(u"\\new folder"));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_DIR_NOT_EMPTY));
  // Three different refusals: a file is no folder, a missing name is ERROR_FILE_NOT_FOUND, and the
  // root cannot be removed.
  EXPECT_FALSE(RemoveDirectoryW(u"\\file"));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_DIRECTORY));
  EXPECT_FALSE(RemoveDirectoryW(u"\\nothing"));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_FILE_NOT_FOUND));
  EXPECT_FALSE(RemoveDirectoryW(u"\\"));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ACCESS_DENIED));

  // A folder whose only host entries are attribute tables counts as empty.
  ASSERT_TRUE(DeleteFileW(u"\\New Folder\\inner.txt"));
  // The record is of a file that is not there. The table and the temporary file beside it are in
  // the host folder and would make a plain removal fail, so they have to be deleted along with it.
  WriteHost("New Folder/.kelo-attrs", "kelo-attrs 1\n2 - gone.txt\n");
  WriteHost("New Folder/.kelo-attrs.new.99.1", "left by a writer that died");
  ASSERT_TRUE(RemoveDirectoryW(u"\\New Folder"));
  EXPECT_FALSE(HostExists("New Folder"));
}

// ---- searches ----

TEST_F(FilesTest, SearchesListInCaseInsensitiveNameOrder) {
  // The names mix capitals and small letters, so an order by character code would put A.png,
  // Folder and README first.
  for (const char* name : {"b.jpg", "A.png", "c.JPG", "a2.txt", "README", "d.jpeg", "x.jpg.bak"}) WriteHost(std::string("p/") + name, "x");
  MakeHostDir("p/Folder");
  // The pattern *.* also gives names without a dot, and *. gives only those. A pattern has to fit
  // the whole name, so *.jpg leaves out d.jpeg and x.jpg.bak, and ? stands for one character.
  // A.png comes before a2.txt because, with case ignored, the dot sorts before the 2.
  struct Case {
    const char16_t* pattern;
    std::vector<std::u16string> names;
  } cases[] = {
      {u"\\p\\*", {u"A.png", u"a2.txt", u"b.jpg", u"c.JPG", u"d.jpeg", u"Folder", u"README", u"x.jpg.bak"}},
      {u"\\p\\*.*", {u"A.png", u"a2.txt", u"b.jpg", u"c.JPG", u"d.jpeg", u"Folder", u"README", u"x.jpg.bak"}},
      {u"\\p\\*.jpg", {u"b.jpg", u"c.JPG"}},
      {u"/P/*.JPG", {u"b.jpg", u"c.JPG"}},
      {u"\\p\\a*", {u"A.png", u"a2.txt"}},
      {u"\\p\\?.jpg", {u"b.jpg", u"c.JPG"}},
      {u"\\p\\a?.txt", {u"a2.txt"}},
      {u"\\p\\*.jp?", {u"b.jpg", u"c.JPG"}},
      {u"\\p\\*e*", {u"d.jpeg", u"Folder", u"README"}},
      {u"\\p\\*.", {u"Folder", u"README"}},
      {u"\\p\\a2*.*", {u"a2.txt"}},
      {u"\\p\\readme", {u"README"}},
      {u"\\p\\folder", {u"Folder"}},
  };
  for (const Case& c : cases) {
    DWORD err = 0;
    EXPECT_EQ(Find(c.pattern, &err), c.names) << platform::Utf16ToUtf8(c.pattern);
    // A search that found something ends with ERROR_NO_MORE_FILES, even when the pattern has no
    // wildcard and fits one name.
    EXPECT_EQ(err, static_cast<DWORD>(ERROR_NO_MORE_FILES)) << platform::Utf16ToUtf8(c.pattern);
  }
}

TEST_F(FilesTest, SearchFailuresAndTheEntriesTheyGive) {
  WriteHost("p/one.txt", "12345");
  MakeHostDir("p/sub");
  ASSERT_TRUE(SetFileAttributesW(u"\\p\\sub", FILE_ATTRIBUTE_HIDDEN));
  // A pattern ending in the separator has no name to look for and finds nothing. Wildcards may
  // stand only in the last part, so one in the folder's name is ERROR_INVALID_NAME, as is a colon.
  // An empty folder gives ERROR_FILE_NOT_FOUND because there are no entries for "." and "..". A
  // file in the place of a folder is a path error.
  struct Case {
    const char16_t* pattern;
    DWORD error;
  } cases[] = {
      {u"\\p\\*.gif", ERROR_FILE_NOT_FOUND}, {u"\\p\\none.txt", ERROR_FILE_NOT_FOUND},
      {u"\\q\\*", ERROR_PATH_NOT_FOUND},     {u"\\q\\x.txt", ERROR_PATH_NOT_FOUND},
      {u"\\p\\", ERROR_FILE_NOT_FOUND},      {u"\\p*\\x", ERROR_INVALID_NAME},
      {u"\\p\\a:*", ERROR_INVALID_NAME},     {u"\\p\\sub\\*", ERROR_FILE_NOT_FOUND},
      {u"\\p\\one.txt\\*", ERROR_PATH_NOT_FOUND},
  };
  for (const Case& c : cases) {
    WIN32_FIND_DATAW fd;
    EXPECT_EQ(FindFirstFileW(c.pattern, &fd), INVALID_HANDLE_VALUE) << platform::Utf16ToUtf8(c.pattern);
    EXPECT_EQ(GetLastError(), c.error) << platform::Utf16ToUtf8(c.pattern);
  }
  // A folder's own entry, with its attributes; a file's with its size.
  WIN32_FIND_DATAW fd;
  HANDLE h = FindFirstFileW(u"\\P\\SUB", &fd);
  ASSERT_NE(h, INVALID_HANDLE_VALUE);
  // The entry gives the name as it is stored, not as the pattern spelled it.
  EXPECT_EQ(std::u16string(fd.cFileName), u"sub");
  EXPECT_EQ(fd.dwFileAttributes, static_cast<DWORD>(FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_HIDDEN));
  EXPECT_FALSE(FindNextFileW(h, &fd));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_NO_MORE_FILES));
  EXPECT_TRUE(CloseHandle(h));  // CloseHandle closes searches too
  h = FindFirstFileW(u"\\p\\*.txt", &fd);
  ASSERT_NE(h, INVALID_HANDLE_VALUE);
  EXPECT_EQ(fd.nFileSizeLow, 5u);
  EXPECT_EQ(fd.dwFileAttributes, static_cast<DWORD>(FILE_ATTRIBUTE_ARCHIVE));
  EXPECT_TRUE(FindClose(h));
  // The handle is gone after the first close, so closing it again or asking for a next entry is
  // ERROR_INVALID_HANDLE.
  EXPECT_FALSE(FindClose(h));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_HANDLE));
  EXPECT_FALSE(FindNextFileW(h, &fd));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_HANDLE));
}

TEST_F(FilesTest, ASearchSkipsEntriesRemovedWhileItRuns) {
  // Each file holds its own name, one byte.
  for (const char* n : {"a", "b", "c"}) WriteHost(std::string("s/") + n, n);
  WIN32_FIND_DATAW fd;
  HANDLE h = FindFirstFileW(u"\\s\\*", &fd);
  ASSERT_NE(h, INVALID_HANDLE_VALUE);
  EXPECT_EQ(std::u16string(fd.cFileName), u"a");
  // b would be next in order. It is removed by the time its turn comes, so the search goes on to c
  // and does not end or fail there.
  ASSERT_TRUE(DeleteFileW(u"\\s\\b"));
  ASSERT_TRUE(FindNextFileW(h, &fd));
  EXPECT_EQ(std::u16string(fd.cFileName), u"c");
  EXPECT_FALSE(FindNextFileW(h, &fd));
  FindClose(h);
  // The root can be searched like any folder.
  WriteHost("top.txt", "t");
  EXPECT_EQ(Find(u"\\*.*"), (std::vector<std::u16string>{u"s", u"top.txt"}));
  // A pattern without a separator in front is looked up in the root.
  EXPECT_EQ(Find(u"*.txt"), (std::vector<std::u16string>{u"top.txt"}));
}

// The descriptors kept of the folders files were made and removed in stay few however many
// folders there are, and each goes when its folder does.
TEST_F(FilesTest, TheFoldersDescriptorsStayFewAndGoWithTheirFolders) {
  // Counts the entries of /proc/self/fd. The walk opens a descriptor of its own, which is in each
  // count alike and so drops out when two counts are compared.
  const auto openDescriptors = [] {
    const std::filesystem::directory_iterator fds("/proc/self/fd");
    return static_cast<size_t>(std::distance(begin(fds), end(fds)));
  };
  base::DropCachedListings();  // none kept from the trees of the tests before
  // A first call on the root, so what stays open for it is already part of the count taken next.
  ASSERT_NE(GetFileAttributesW(u"\\"), INVALID_FILE_ATTRIBUTES);
  const size_t before = openDescriptors();
  constexpr int kFolders = 200;
  // Making and deleting a file in each folder gives the platform reason to keep a descriptor of
  // it. The file is gone again at the end, so the folders can be removed below.
  for (int i = 0; i < kFolders; ++i) {
    const std::u16string folder = u"\\f" + platform::Utf8ToUtf16(std::to_string(i));
    ASSERT_TRUE(CreateDirectoryW(folder.c_str(), nullptr));
    HANDLE h = Open((folder + u"\\x.txt").c_str(), GENERIC_WRITE, 0, CREATE_NEW);
    ASSERT_NE(h, INVALID_HANDLE_VALUE);
    CloseHandle(h);
    ASSERT_TRUE(DeleteFileW((folder + u"\\x.txt").c_str()));
  }
  // The difference is unsigned: with fewer descriptors than before it would wrap to a huge number
  // and fail the upper limit.
  const size_t kept = openDescriptors() - before;
  EXPECT_GT(kept, 0u);
  EXPECT_LT(kept, 100u);  // far fewer than the folders
  for (int i = 0; i < kFolders; ++i)
    ASSERT_TRUE(RemoveDirectoryW((u"\\f" + platform::Utf8ToUtf16(std::to_string(i))).c_str()));
  ASSERT_NE(GetFileAttributesW(u"\\"), INVALID_FILE_ATTRIBUTES);  // the removals taken in
  // Exactly as many as at the start, so none of the removed folders is still held open.
  EXPECT_EQ(openDescriptors(), before);
}

TEST_F(FilesTest, ASearchGivesEachEntryAsItIsWhenHandedOutAndLetsGoOfTheFolder) {
  const auto openDescriptors = [] {
    const std::filesystem::directory_iterator fds("/proc/self/fd");
    return static_cast<size_t>(std::distance(begin(fds), end(fds)));
  };
  // Each file has one byte to begin with, which the sizes below rely on.
  for (const char* n : {"a", "b", "c"}) WriteHost(std::string("s/") + n, n);
  ASSERT_NE(GetFileAttributesW(u"\\s\\a"), INVALID_FILE_ATTRIBUTES);  // what the file calls keep open is open
  // The count without a search, for comparing once the search has given its last entry and again
  // after it is closed.
  const size_t before = openDescriptors();
  WIN32_FIND_DATAW fd;
  HANDLE h = FindFirstFileW(u"\\s\\*", &fd);
  ASSERT_NE(h, INVALID_HANDLE_VALUE);
  EXPECT_EQ(std::u16string(fd.cFileName), u"a");
  // Grown after the search began: the entry handed out later gives its size by then.
  WriteHost("s/c", "longer");
  // b was not touched and still has its 1 byte. c was rewritten with the 6 bytes of "longer" after
  // the search began, so its 6 shows that the size is read when the entry is handed out.
  ASSERT_TRUE(FindNextFileW(h, &fd));
  EXPECT_EQ(std::u16string(fd.cFileName), u"b");
  EXPECT_EQ(fd.nFileSizeLow, 1u);
  ASSERT_TRUE(FindNextFileW(h, &fd));
  EXPECT_EQ(std::u16string(fd.cFileName), u"c");
  EXPECT_EQ(fd.nFileSizeLow, 6u);
  // Every entry handed out: the search holds nothing of the host's any more, though open.
  EXPECT_EQ(openDescriptors(), before);
  // The search handle is still valid here, so running out gives ERROR_NO_MORE_FILES and not
  // ERROR_INVALID_HANDLE.
  EXPECT_FALSE(FindNextFileW(h, &fd));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_NO_MORE_FILES));
  EXPECT_TRUE(FindClose(h));
  // The descriptors were given back before the close, so closing does not change the count.
  EXPECT_EQ(openDescriptors(), before);
}

}  // namespace
