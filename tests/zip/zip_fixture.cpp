// The zip tests' fixture and helpers.
#include "tests/zip/zip_fixture.h"

#include <sys/stat.h>
#include <unistd.h>
#include <sys/wait.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "platform/files/files.h"
#include "platform/kernel/handles.h"
#include "platform/link/device_link.h"
#include "platform/time/clock.h"
#include "tests/support/test_device.h"

namespace zip_test {

// Gives each test its own temporary tree. The "fs" folder is made before the device file layer is
// pointed at root_, because Host() maps device paths below it. The manual clock and a zone bias of
// 0 make times the same on every run.
void ZipTest::SetUp() {
  root_ = testing_support::MakeTempFolder("zip");
  // A failed assertion leaves SetUp here; with an empty root_ the next line would create "/fs" at
  // the top of the host's own file system.
  ASSERT_FALSE(root_.empty());
  std::filesystem::create_directories(root_ + "/fs");
  platform::link::SetHostRootForTests(root_);
  platform::clock::UseManualClock(1000, kManualClockWallMs);
  platform::clock::SetZoneBiasMinutes(0);
}

void ZipTest::TearDown() {
  platform::clock::SetZoneBiasMinutes(0);
  testing_support::RemoveFolder(root_);
}

// "\big\huge.bin" and "big/huge.bin" both become root_ + "/fs/big/huge.bin". Letter case and ".."
// are passed on unchanged.
std::string ZipTest::Host(const std::string& devicePath) const {
  std::string path = devicePath;
  for (char& c : path)
    if (c == '\\') c = '/';
  if (path.empty() || path[0] != '/') path = "/" + path;
  return root_ + "/fs" + path;
}

// Creates missing parent folders and replaces an existing file. The stream closes on return, so
// the data can then be opened through the device path.
void ZipTest::WriteHostFile(const std::string& devicePath, const Bytes& data) const {
  std::filesystem::path path(Host(devicePath));
  std::filesystem::create_directories(path.parent_path());
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(data.data()), static_cast<std::streamsize>(data.size()));
}

void ZipTest::WriteHostFile(const std::string& devicePath, const std::string& text) const {
  WriteHostFile(devicePath, ToBytes(text));
}

// A file that cannot be opened gives empty bytes, just as an empty file does; HostExists tells the
// two apart.
Bytes ZipTest::ReadHostFile(const std::string& devicePath) const {
  std::ifstream in(Host(devicePath), std::ios::binary);
  return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

bool ZipTest::HostExists(const std::string& devicePath) const {
  std::error_code ec;
  return std::filesystem::exists(Host(devicePath), ec);
}

void ZipTest::MakeHostFolder(const std::string& devicePath) const {
  std::filesystem::create_directories(Host(devicePath));
}

// Each char becomes one unit without any decoding, so only ASCII comes out right.
std::u16string Wide(const std::string& text) { return std::u16string(text.begin(), text.end()); }

// Keeps the low byte of each unit, so U+65E5 would come out as 0xE5.
std::string Narrow(const WCHAR* text) {
  std::string out;
  for (; *text; ++text) out.push_back(static_cast<char>(*text));
  return out;
}

Bytes ToBytes(const std::string& text) { return Bytes(text.begin(), text.end()); }

// A xorshift generator that gives out the low byte of each state. A state of 0 would stay 0 for
// good; the + 1 keeps seed 0 from that.
Bytes NoiseBytes(size_t length, uint32_t seed) {
  Bytes out(length);
  uint32_t state = seed * 2654435761u + 1;
  for (size_t i = 0; i < length; ++i) {
    state ^= state << 13;
    state ^= state >> 17;
    state ^= state << 5;
    out[i] = static_cast<uint8_t>(state);
  }
  return out;
}

Bytes TextBytes(size_t length) {
  static const char kWords[] = "the lock screen shows the clock and the date over the wallpaper; ";
  Bytes out(length);
  // sizeof counts the closing null, hence the - 1: the phrase repeats every 65 bytes and no zero
  // byte gets in.
  for (size_t i = 0; i < length; ++i) out[i] = static_cast<uint8_t>(kWords[i % (sizeof kWords - 1)]);
  return out;
}

// The bytes 50 4B give 0x4B50. at() throws when the field reaches past the end, so a short archive
// fails the test instead of reading stray memory.
uint16_t Le16(const Bytes& bytes, size_t offset) {
  return static_cast<uint16_t>(bytes.at(offset) | bytes.at(offset + 1) << 8);
}

uint32_t Le32(const Bytes& bytes, size_t offset) {
  // The high half is widened before the shift, so a top bit never lands in the sign of an int.
  return static_cast<uint32_t>(Le16(bytes, offset)) | static_cast<uint32_t>(Le16(bytes, offset + 2)) << 16;
}

// Output is read to its end before pclose, or a command could block on a full pipe. A command the
// shell cannot find gives the shell's own status, 127; death by a signal gives -1.
int RunCommand(const std::string& command, std::string* output) {
  FILE* pipe = popen((command + " 2>&1").c_str(), "r");
  if (pipe == nullptr) return -1;
  std::string text;
  char buffer[4096];
  size_t got;
  while ((got = fread(buffer, 1, sizeof buffer, pipe)) > 0) text.append(buffer, got);
  int status = pclose(pipe);
  if (output) *output = text;
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// A single quote cannot be escaped inside single quotes, so the string is closed, an escaped quote
// added and the string reopened: it's becomes 'it'\''s'.
std::string Quote(const std::string& text) {
  std::string out = "'";
  for (char c : text) {
    if (c == '\'')
      out += "'\\''";
    else
      out += c;
  }
  return out + "'";
}

PipeOutput::PipeOutput() {
  int fds[2];
  if (pipe(fds) != 0) return;
  readEnd_ = fds[0];
  handle_ = platform::AdoptHostDescriptor(fds[1], GENERIC_WRITE);
  // A pipe holds only a limited amount, so without a reader running alongside, a large archive
  // would block its writer. Until the join in Finish, bytes_ belongs to this thread.
  reader_ = std::thread([this] {
    uint8_t buffer[8192];
    ssize_t got;
    while ((got = read(readEnd_, buffer, sizeof buffer)) > 0) bytes_.insert(bytes_.end(), buffer, buffer + got);
  });
}

PipeOutput::~PipeOutput() { Finish(); }

// The order matters: closing the writing end lets read return 0, which ends the thread; joining
// first would wait forever. A second call finds nothing left to do, so the destructor may follow
// an explicit Finish.
const Bytes& PipeOutput::Finish() {
  if (handle_ != nullptr) CloseHandle(handle_);
  handle_ = nullptr;
  if (reader_.joinable()) reader_.join();
  if (readEnd_ >= 0) close(readEnd_);
  readEnd_ = -1;
  return bytes_;
}

// Any failure to create or add gives empty bytes. The whole archive must fit in 1 MB, and the data
// of a folder item is ignored.
Bytes WriteMemoryArchive(const std::vector<std::pair<std::string, Bytes>>& items, const char* password) {
  std::vector<uint8_t> buffer(1 << 20);
  ArchiveHandle archive = CreateArchiveInMemory(buffer.data(), static_cast<DWORD>(buffer.size()), password);
  if (archive == nullptr) return {};
  for (const auto& [name, data] : items) {
    std::u16string wide = Wide(name);
    ArchiveResult result = !name.empty() && name.back() == '/'
                               ? AddFolderToArchive(archive, wide.c_str())
                               : AddMemoryToArchive(archive, wide.c_str(), data.data(), static_cast<DWORD>(data.size()));
    if (result != ArchiveSuccess) {
      CloseArchiveWriter(archive);
      return {};
    }
  }
  void* bytes = nullptr;
  DWORD length = 0;
  GetArchiveMemory(archive, &bytes, &length);
  // Copied out here because the local buffer is gone after the return.
  Bytes out(static_cast<uint8_t*>(bytes), static_cast<uint8_t*>(bytes) + length);
  CloseArchiveWriter(archive);
  return out;
}

Bytes ExtractWhole(ArchiveHandle archive, int32_t index, ArchiveResult* result) {
  Bytes out;
  uint8_t piece[4096];
  // Each call delivers the next piece until ArchiveSuccess marks the last. The guard ends the loop
  // after 100000 pieces if that never comes, leaving ArchiveMoreData in *result.
  for (int guard = 0; guard < 100000; ++guard) {
    *result = ExtractItemToMemory(archive, index, piece, sizeof piece);
    if (*result != ArchiveSuccess && *result != ArchiveMoreData) return out;
    // The last piece's length is not reported: the item's size tells where it ends.
    out.insert(out.end(), piece, piece + sizeof piece);
    if (*result == ArchiveSuccess) break;
  }
  ArchiveItemInfo info;
  // An item of 5000 bytes arrives as two pieces, 8192 bytes in all, and is cut back to 5000.
  if (GetArchiveItemInfo(archive, index, &info) == ArchiveSuccess && out.size() > info.uncompressedSize)
    out.resize(info.uncompressedSize);
  return out;
}

}  // namespace zip_test
