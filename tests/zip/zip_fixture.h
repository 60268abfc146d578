// The fixture of the zip library's tests: a temporary device file tree (device path
// "\x\y" is <folder>/fs/x/y), the manual clock, and small helpers for host files,
// peer programs and the little-endian fields of archive bytes.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <thread>
#include <vector>

#include "platform/kernel/types.h"
#include "zip/archive.h"

// Defined under AddressSanitizer, which reserves more address space than the tests that
// hold a process to little of it allow.
#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define KELO_ZIP_TEST_UNDER_ASAN 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__)
#define KELO_ZIP_TEST_UNDER_ASAN 1
#endif

namespace zip_test {

using Bytes = std::vector<uint8_t>;

// The manual clock's wall time in the tests: 1 Jun 2009 12:00:00 local time.
constexpr int64_t kManualClockUnixSeconds = 1243857600;
constexpr int64_t kManualClockWallMs = (kManualClockUnixSeconds + 11644473600LL) * 1000;

class ZipTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  // Host path of a device path ("\a\b" or "a/b") inside the test's file tree.
  std::string Host(const std::string& devicePath) const;
  void WriteHostFile(const std::string& devicePath, const Bytes& data) const;
  void WriteHostFile(const std::string& devicePath, const std::string& text) const;
  Bytes ReadHostFile(const std::string& devicePath) const;
  bool HostExists(const std::string& devicePath) const;
  void MakeHostFolder(const std::string& devicePath) const;

  std::string root_;
};

// Device path of a narrow ASCII text.
std::u16string Wide(const std::string& text);
std::string Narrow(const WCHAR* text);

Bytes ToBytes(const std::string& text);
// Pseudo-random bytes (the same for the same seed): data that deflate cannot shrink.
Bytes NoiseBytes(size_t length, uint32_t seed);
// Text that deflates well.
Bytes TextBytes(size_t length);

uint16_t Le16(const Bytes& bytes, size_t offset);
uint32_t Le32(const Bytes& bytes, size_t offset);

// Runs a shell command; its exit status (-1 when it could not run) and its output.
int RunCommand(const std::string& command, std::string* output = nullptr);
// The text quoted for the shell.
std::string Quote(const std::string& text);

// An output that cannot seek: a pipe whose far end a thread collects.
class PipeOutput {
 public:
  PipeOutput();
  ~PipeOutput();
  PipeOutput(const PipeOutput&) = delete;
  PipeOutput& operator=(const PipeOutput&) = delete;
  HANDLE handle() const { return handle_; }
  // Closes the writing end and gives everything that came through.
  const Bytes& Finish();

 private:
  int readEnd_ = -1;
  HANDLE handle_ = nullptr;
  std::thread reader_;
  Bytes bytes_;
};

// Writes a memory archive and gives its bytes; items as (name, data) with an empty
// name ending in "/" for a folder.
Bytes WriteMemoryArchive(const std::vector<std::pair<std::string, Bytes>>& items, const char* password = nullptr);
// Extracts item `index` whole into memory; the last result in *result.
Bytes ExtractWhole(ArchiveHandle archive, int32_t index, ArchiveResult* result);

}  // namespace zip_test
