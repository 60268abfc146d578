// Round trips: archives written to files, handles, pipes and memory from files,
// handles, streams, memory blocks and folder entries, stored and deflated, with and
// without a password, read back through files, handles and memory byte for byte.
#include <gtest/gtest.h>

#include <unistd.h>

#include <thread>

#include "platform/files/files.h"
#include "platform/kernel/handles.h"
#include "tests/zip/zip_fixture.h"
#include "zip/archive.h"

namespace zip_test {
namespace {

// Writes the same ten items through each kind of output and reads every archive back through each
// kind of reader. Write makes an archive and returns its bytes; CheckAllReaders opens those bytes
// from memory, from a file and from a handle, and passes each reader to CheckArchive. Both ends
// call Items() afresh, so its order and contents must be the same on every call: an item's place
// in the list is its index in the archive.
enum class Output { File, Handle, Pipe, CallerMemory, OwnMemory };
enum class Input { File, Handle, Stream, Memory, Folder };

struct Item {
  std::string name;
  Input input;
  Bytes data;
};

const char* OutputName(Output output) {
  switch (output) {
    case Output::File: return "file";
    case Output::Handle: return "handle";
    case Output::Pipe: return "pipe";
    case Output::CallerMemory: return "caller memory";
    case Output::OwnMemory: return "own memory";
  }
  return "?";
}

class RoundTrip : public ZipTest {
 protected:
  // The folders come before the files inside them. The data covers an empty file, a single byte
  // and blocks of up to 70000 bytes, and "packed.zip" has a suffix that is stored instead of
  // deflated.
  std::vector<Item> Items() {
    return {
        {"gfx/", Input::Folder, {}},
        {"gfx/clock/", Input::Folder, {}},
        {"gfx/bg.png", Input::File, NoiseBytes(70000, 5)},
        {"gfx/clock/0.png", Input::Handle, NoiseBytes(3000, 6)},
        {"theme.reg", Input::File, TextBytes(20000)},
        {"empty.txt", Input::File, {}},
        {"memory.txt", Input::Memory, TextBytes(33000)},
        {"packed.zip", Input::Memory, NoiseBytes(5000, 7)},
        {"stream.txt", Input::Stream, TextBytes(30000)},
        {"one.bin", Input::Memory, Bytes{0x42}},
    };
  }

  ArchiveResult AddItem(ArchiveHandle archive, const Item& item) {
    std::u16string name = Wide(item.name);
    // Hashing the item name gives a flat file name, so "gfx/clock/0.png" needs no folders below
    // \src.
    std::string source = "\\src\\" + std::to_string(std::hash<std::string>{}(item.name));
    switch (item.input) {
      case Input::Folder:
        return AddFolderToArchive(archive, name.c_str());
      case Input::Memory:
        return AddMemoryToArchive(archive, name.c_str(), item.data.data(), static_cast<DWORD>(item.data.size()));
      case Input::File:
        WriteHostFile(source, item.data);
        return AddFileToArchive(archive, name.c_str(), Wide(source).c_str());
      case Input::Handle: {
        WriteHostFile(source, item.data);
        HANDLE file = CreateFileW(Wide(source).c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
        // The size argument is 0 although this item has 3000 bytes. CheckArchive later expects all
        // of them back.
        ArchiveResult result = AddHandleToArchive(archive, name.c_str(), file, 0);
        // The handle stays the caller's after the add, so it is closed here.
        CloseHandle(file);
        return result;
      }
      case Input::Stream: {
        int fds[2];
        // Any result but success makes the check in Write fail, so a pipe that cannot be made
        // shows up as a failed item.
        if (pipe(fds) != 0) return ArchiveNotInitialised;
        // The feeder runs beside the add because a pipe holds only a limited amount: writing all
        // 30000 bytes first could block with nobody reading. It uses fds and item by reference, so
        // it must be joined before this block ends.
        std::thread feeder([&] {
          size_t at = 0;
          while (at < item.data.size()) {
            // write may take only part of the data, so the loop goes on from where it stopped.
            ssize_t put = write(fds[1], item.data.data() + at, item.data.size() - at);
            if (put <= 0) break;
            at += static_cast<size_t>(put);
          }
          // Closing the write end is what tells the reader that the stream is over. Without it the
          // add would wait for more data.
          close(fds[1]);
        });
        HANDLE stream = platform::AdoptHostDescriptor(fds[0], GENERIC_READ);
        ArchiveResult result = AddStreamToArchive(archive, name.c_str(), stream);
        feeder.join();
        CloseHandle(stream);
        return result;
      }
    }
    return ArchiveBadArguments;
  }

  // Writes the items through `output` and gives the archive's bytes.
  Bytes Write(Output output, const char* password) {
    std::vector<Item> items = Items();
    Bytes bytes;
    // 1 MiB leaves ample room: the items come to 161001 bytes before compression.
    Bytes callerBuffer(1 << 20);
    ArchiveHandle archive = nullptr;
    HANDLE handle = nullptr;
    int pipeRead = -1;
    std::thread collector;
    switch (output) {
      case Output::File:
        archive = CreateArchiveFile(u"\\out.zip", password);
        break;
      case Output::Handle:
        handle = CreateFileW(u"\\out.zip", GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
        archive = CreateArchiveOnHandle(handle, password);
        break;
      case Output::Pipe: {
        int fds[2];
        if (pipe(fds) != 0) return {};
        pipeRead = fds[0];
        handle = platform::AdoptHostDescriptor(fds[1], GENERIC_WRITE);
        // The collector must drain the pipe while the archive is being written, or the writer
        // would block once the pipe is full. It appends to bytes by reference, so this thread must
        // leave bytes alone until the join.
        collector = std::thread([&] {
          uint8_t buffer[8192];
          ssize_t got;
          while ((got = read(pipeRead, buffer, sizeof buffer)) > 0) bytes.insert(bytes.end(), buffer, buffer + got);
        });
        archive = CreateArchiveOnHandle(handle, password);
        break;
      }
      case Output::CallerMemory:
        archive = CreateArchiveInMemory(callerBuffer.data(), static_cast<DWORD>(callerBuffer.size()), password);
        break;
      case Output::OwnMemory:
        archive = CreateArchiveInMemory(nullptr, 1 << 20, password);
        break;
    }
    EXPECT_NE(archive, nullptr);
    if (archive == nullptr) return {};
    // Items are added in list order, which CheckArchive relies on when it uses the list position
    // as the index.
    for (const Item& item : items) EXPECT_EQ(AddItem(archive, item), ArchiveSuccess) << item.name;
    if (output == Output::CallerMemory || output == Output::OwnMemory) {
      void* memory = nullptr;
      DWORD length = 0;
      // The bytes are copied before the writer is closed, so this call has to yield a complete
      // archive, central directory included.
      EXPECT_EQ(GetArchiveMemory(archive, &memory, &length), ArchiveSuccess);
      if (output == Output::CallerMemory) {
        // With a caller's buffer the archive is built in place, so the same address comes back.
        EXPECT_EQ(memory, callerBuffer.data());
      }
      bytes.assign(static_cast<uint8_t*>(memory), static_cast<uint8_t*>(memory) + length);
    }
    EXPECT_EQ(CloseArchiveWriter(archive), ArchiveSuccess);
    // This must come after the writer's close and before the join. The collector's read returns 0
    // only when the pipe's write end is closed, so joining first would wait for ever.
    if (handle != nullptr) CloseHandle(handle);
    if (collector.joinable()) collector.join();
    if (pipeRead >= 0) close(pipeRead);
    if (output == Output::File || output == Output::Handle) bytes = ReadHostFile("\\out.zip");
    return bytes;
  }

  // Reads every item back through memory pieces and through files.
  void CheckArchive(ArchiveHandle archive, const std::string& where) {
    std::vector<Item> items = Items();
    ArchiveItemInfo info;
    // Index -1 asks about the archive as a whole, and info.index then holds the number of items.
    ASSERT_EQ(GetArchiveItemInfo(archive, -1, &info), ArchiveSuccess) << where;
    ASSERT_EQ(info.index, static_cast<int32_t>(items.size())) << where;
    // Each pass extracts into a folder of its own, so a file left by an earlier pass cannot make a
    // failed extraction look right. Five outputs with three readers each use \x0 to \x14.
    std::string folder = "\\x" + std::to_string(checks_++);
    ASSERT_EQ(SetExtractFolder(archive, Wide(folder).c_str()), ArchiveSuccess);
    for (size_t i = 0; i < items.size(); ++i) {
      const Item& item = items[i];
      int32_t index = static_cast<int32_t>(i);
      ASSERT_EQ(GetArchiveItemInfo(archive, index, &info), ArchiveSuccess) << where << item.name;
      EXPECT_EQ(Narrow(info.name), item.name) << where;
      EXPECT_EQ(info.uncompressedSize, item.data.size()) << where << item.name;
      bool folderItem = item.input == Input::Folder;
      EXPECT_EQ((info.attributes & ArchiveAttributeFolder) != 0, folderItem) << where << item.name;
      // info.name is relative and lands below the folder set above. Folder items are extracted
      // too, but have no contents to compare.
      EXPECT_EQ(ExtractItemToFile(archive, index, info.name), ArchiveSuccess) << where << item.name;
      if (folderItem) continue;
      EXPECT_EQ(ReadHostFile(folder + "\\" + item.name), item.data) << where << item.name;
      ArchiveResult result;
      if (!item.data.empty()) {
        // The same item is extracted a second time, now in memory, so having gone to a file must
        // not use it up. Empty items are left out of this step.
        EXPECT_EQ(ExtractWhole(archive, index, &result), item.data) << where << item.name;
        EXPECT_EQ(result, ArchiveSuccess) << where << item.name;
      }
    }
  }

  // The three readers run one after another on the same bytes. A failed ASSERT in CheckArchive
  // leaves only that function, so the remaining readers are still tried.
  void CheckAllReaders(const Bytes& bytes, const char* password, const std::string& where) {
    ArchiveHandle archive = OpenArchiveMemory(bytes.data(), static_cast<DWORD>(bytes.size()), password);
    ASSERT_NE(archive, nullptr) << where;
    CheckArchive(archive, where + " memory ");
    EXPECT_EQ(CloseArchiveReader(archive), ArchiveSuccess);
    WriteHostFile("\\read.zip", bytes);
    archive = OpenArchiveFile(u"\\read.zip", password);
    ASSERT_NE(archive, nullptr) << where;
    CheckArchive(archive, where + " file ");
    EXPECT_EQ(CloseArchiveReader(archive), ArchiveSuccess);
    HANDLE file = CreateFileW(u"\\read.zip", GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
    archive = OpenArchiveHandle(file, password);
    ASSERT_NE(archive, nullptr) << where;
    CheckArchive(archive, where + " handle ");
    EXPECT_EQ(CloseArchiveReader(archive), ArchiveSuccess);
    // The reader was opened on a handle the caller owns, so the handle is closed separately and
    // after the reader.
    CloseHandle(file);
  }

  // Counts CheckArchive calls within one test. GoogleTest builds a new fixture for each test, so
  // it starts at 0 again.
  int checks_ = 0;
};

TEST_F(RoundTrip, EveryOutputWithoutPassword) {
  for (Output output : {Output::File, Output::Handle, Output::Pipe, Output::CallerMemory, Output::OwnMemory}) {
    Bytes bytes = Write(output, nullptr);
    // Write returns no bytes when the archive could not be created, and there is then nothing for
    // the readers to open.
    ASSERT_FALSE(bytes.empty()) << OutputName(output);
    CheckAllReaders(bytes, nullptr, OutputName(output));
  }
}

TEST_F(RoundTrip, EveryOutputWithPassword) {
  for (Output output : {Output::File, Output::Handle, Output::Pipe, Output::CallerMemory, Output::OwnMemory}) {
    // The password has a byte outside ASCII. The hex escape ends before the "t", which is no hex
    // digit, so it yields the single byte 0xE9.
    Bytes bytes = Write(output, "s3cr\xE9t pass");
    ASSERT_FALSE(bytes.empty()) << OutputName(output);
    CheckAllReaders(bytes, "s3cr\xE9t pass", std::string(OutputName(output)) + " encrypted");
  }
}

TEST_F(RoundTrip, EmptyPasswordMeansNone) {
  Bytes bytes = Write(Output::OwnMemory, "");
  // Nothing encrypted: no item has flag bit 0, and it reads without a password.
  CheckAllReaders(bytes, nullptr, "empty password");
}

}  // namespace
}  // namespace zip_test
