// Building and reading frame payloads; both ends of the device socket use these.
#pragma once

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "device/protocol.h"

namespace wire {

// Packs values into a flat byte payload and unpacks them, with no type tags or padding, so a
// reader must ask for the same types in the order they were written. The writer appends everything
// to one buffer through raw(); the reader moves a cursor over it. Strings and byte blocks carry a
// 32-bit count in front. Failure is sticky, so a caller can read a whole message and test failed()
// once at the end.
class WireWriter {
 public:
  WireWriter& u8(uint8_t v) { return raw(&v, 1); }
  WireWriter& u16(uint16_t v) { return raw(&v, 2); }
  WireWriter& u32(uint32_t v) { return raw(&v, 4); }
  WireWriter& i32(int32_t v) { return raw(&v, 4); }
  WireWriter& u64(uint64_t v) { return raw(&v, 8); }
  WireWriter& i64(int64_t v) { return raw(&v, 8); }
  // The count is in UTF-16 units, not bytes: u"ab" writes 2, then 4 bytes.
  WireWriter& str16(const std::u16string& s) {
    u32(static_cast<uint32_t>(s.size()));
    return raw(s.data(), s.size() * 2);
  }
  WireWriter& str8(const std::string& s) {
    u32(static_cast<uint32_t>(s.size()));
    return raw(s.data(), s.size());
  }
  WireWriter& bytes(const void* data, size_t n) {
    u32(static_cast<uint32_t>(n));
    return raw(data, n);
  }
  WireWriter& bytes(const std::vector<uint8_t>& v) { return bytes(v.data(), v.size()); }
  const std::vector<uint8_t>& data() const { return buf_; }
  std::vector<uint8_t> take() { return std::move(buf_); }

 private:
  // Copies the value's in-memory bytes, so numbers travel in the host's byte order.
  WireWriter& raw(const void* p, size_t n) {
    const auto* b = static_cast<const uint8_t*>(p);
    buf_.insert(buf_.end(), b, b + n);
    return *this;
  }
  std::vector<uint8_t> buf_;
};

// Reads a payload; a short or malformed payload sets failed() and yields zeros,
// so a peer that breaks the protocol is detected instead of read past the end.
class WireReader {
 public:
  WireReader(const uint8_t* data, size_t size) : p_(data), end_(data + size) {}
  explicit WireReader(const std::vector<uint8_t>& v) : WireReader(v.data(), v.size()) {}
  uint8_t u8() { return scalar<uint8_t>(); }
  uint16_t u16() { return scalar<uint16_t>(); }
  uint32_t u32() { return scalar<uint32_t>(); }
  int32_t i32() { return scalar<int32_t>(); }
  uint64_t u64() { return scalar<uint64_t>(); }
  int64_t i64() { return scalar<int64_t>(); }
  std::u16string str16() {
    uint32_t n = u32();
    // Halving the remaining bytes avoids overflow from doubling n: with 5 bytes left, 2 units fit
    // and n = 3 fails.
    if (failed_ || static_cast<size_t>(end_ - p_) / 2 < n) return fail<std::u16string>();
    std::u16string s(n, u'\0');
    std::memcpy(s.data(), p_, n * 2u);
    p_ += n * 2u;
    return s;
  }
  std::string str8() {
    uint32_t n = u32();
    if (failed_ || static_cast<size_t>(end_ - p_) < n) return fail<std::string>();
    std::string s(reinterpret_cast<const char*>(p_), n);
    p_ += n;
    return s;
  }
  std::vector<uint8_t> bytes() {
    uint32_t n = u32();
    if (failed_ || static_cast<size_t>(end_ - p_) < n) return fail<std::vector<uint8_t>>();
    std::vector<uint8_t> v(p_, p_ + n);
    p_ += n;
    return v;
  }
  // Stays false when unread bytes remain after the last read.
  bool failed() const { return failed_; }

 private:
  template <typename T>
  T scalar() {
    if (failed_ || static_cast<size_t>(end_ - p_) < sizeof(T)) return fail<T>();
    T v;
    // memcpy because p_ may be unaligned, for instance after an odd-length str8.
    std::memcpy(&v, p_, sizeof(T));
    p_ += sizeof(T);
    return v;
  }
  template <typename T>
  T fail() {
    failed_ = true;
    p_ = end_;
    return T{};
  }
  // Borrowed: the buffer must outlive the reader and not be reallocated meanwhile.
  const uint8_t* p_;
  const uint8_t* end_;
  bool failed_ = false;
};

}  // namespace wire
