// The codec of the device socket: little-endian scalars, counted strings and byte runs,
// and the field-by-field writing and reading of every typed message (messages.h).
//
// A message is a plain record (an aggregate): its fields cross the socket in the order in
// which the record declares them, so that a field is written down once, in the record.
//   integers and enums   their fixed width (an enum: its underlying type)
//   bool                 u8 0 or 1 (any other value reads as true)
//   std::u16string       u32 unit count, then the UTF-16 units
//   std::string          u32 byte count, then the bytes
//   std::vector<T>       u32 count, then each item (std::vector<uint8_t>: the bytes)
//   std::optional<T>     u8 present, then the value when present
//   a record             its fields in turn
#pragma once

#include <cstdint>
#include <cstring>
#include <optional>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

namespace wire {

class Writer {
 public:
  // A payload's first bytes need no growth of the buffer. (It also keeps GCC 12 from a false
  // -Wstringop-overflow report in std::vector's range insert on an empty buffer, which it
  // made for the first count of a message whose leading field is a vector of records.)
  Writer() { buf_.reserve(kFirstReserve); }
  Writer& u8(uint8_t v) { return raw(&v, 1); }
  Writer& u16(uint16_t v) { return raw(&v, 2); }
  Writer& u32(uint32_t v) { return raw(&v, 4); }
  Writer& i32(int32_t v) { return raw(&v, 4); }
  Writer& u64(uint64_t v) { return raw(&v, 8); }
  Writer& i64(int64_t v) { return raw(&v, 8); }
  Writer& str16(const std::u16string& s) {
    u32(static_cast<uint32_t>(s.size()));
    return raw(s.data(), s.size() * 2);
  }
  Writer& str8(const std::string& s) {
    u32(static_cast<uint32_t>(s.size()));
    return raw(s.data(), s.size());
  }
  Writer& bytes(const std::vector<uint8_t>& v) {
    u32(static_cast<uint32_t>(v.size()));
    return raw(v.data(), v.size());
  }
  Writer& raw(const void* p, size_t n) {
    const auto* b = static_cast<const uint8_t*>(p);
    buf_.insert(buf_.end(), b, b + n);
    return *this;
  }
  const std::vector<uint8_t>& data() const { return buf_; }
  std::vector<uint8_t> take() { return std::move(buf_); }

 private:
  static constexpr size_t kFirstReserve = 64;
  std::vector<uint8_t> buf_;
};

// Reads a payload; a short or malformed payload sets failed() and yields zeros, so that a
// peer that breaks the protocol is detected instead of read past the end.
class Reader {
 public:
  Reader(const uint8_t* data, size_t size) : p_(data), end_(data + size) {}
  explicit Reader(const std::vector<uint8_t>& v) : Reader(v.data(), v.size()) {}
  uint8_t u8() { return scalar<uint8_t>(); }
  uint16_t u16() { return scalar<uint16_t>(); }
  uint32_t u32() { return scalar<uint32_t>(); }
  int32_t i32() { return scalar<int32_t>(); }
  uint64_t u64() { return scalar<uint64_t>(); }
  int64_t i64() { return scalar<int64_t>(); }
  std::u16string str16() {
    uint32_t n = u32();
    if (failed_ || remaining() / 2 < n) return fail<std::u16string>();
    std::u16string s(n, u'\0');
    std::memcpy(s.data(), p_, n * 2u);
    p_ += n * 2u;
    return s;
  }
  std::string str8() {
    uint32_t n = u32();
    if (failed_ || remaining() < n) return fail<std::string>();
    std::string s(reinterpret_cast<const char*>(p_), n);
    p_ += n;
    return s;
  }
  std::vector<uint8_t> bytes() {
    uint32_t n = u32();
    if (failed_ || remaining() < n) return fail<std::vector<uint8_t>>();
    std::vector<uint8_t> v(p_, p_ + n);
    p_ += n;
    return v;
  }
  size_t remaining() const { return static_cast<size_t>(end_ - p_); }
  bool failed() const { return failed_; }
  void Fail() { fail<int>(); }
  template <typename T>
  T scalar() {
    if (failed_ || remaining() < sizeof(T)) return fail<T>();
    T v;
    std::memcpy(&v, p_, sizeof(T));
    p_ += sizeof(T);
    return v;
  }

 private:
  template <typename T>
  T fail() {
    failed_ = true;
    p_ = end_;
    return T{};
  }
  const uint8_t* p_;
  const uint8_t* end_;
  bool failed_ = false;
};

// ---- the fields of a record, in declaration order ----

namespace detail {

// Converts to any field type: a record takes N of them in braces when it has N fields.
struct AnyField {
  template <typename T>
  operator T&() const&& noexcept;
  template <typename T>
  operator T&&() const&& noexcept;
};

template <typename T, typename... Fields>
constexpr int CountFields() {
  if constexpr (requires { T{std::declval<Fields>()..., AnyField{}}; })
    return CountFields<T, Fields..., AnyField>();
  else
    return static_cast<int>(sizeof...(Fields));
}

}  // namespace detail

template <typename T>
concept Record = std::is_aggregate_v<T> && std::is_class_v<T>;

// The number of fields of a record.
template <Record T>
constexpr int kFieldCount = detail::CountFields<T>();

// Calls visit(field) for each field of `record` in order (the record const or not).
template <typename R, typename Visit>
void ForEachField(R& record, Visit&& visit) {
  constexpr int n = kFieldCount<std::remove_const_t<R>>;
  static_assert(n <= 16, "a message record of more than 16 fields: group some into a record of their own");
  // clang-format off
  if constexpr (n == 0) {
  } else if constexpr (n == 1) { auto& [a] = record; visit(a);
  } else if constexpr (n == 2) { auto& [a, b] = record; visit(a); visit(b);
  } else if constexpr (n == 3) { auto& [a, b, c] = record; visit(a); visit(b); visit(c);
  } else if constexpr (n == 4) { auto& [a, b, c, d] = record; visit(a); visit(b); visit(c); visit(d);
  } else if constexpr (n == 5) { auto& [a, b, c, d, e] = record; visit(a); visit(b); visit(c); visit(d); visit(e);
  } else if constexpr (n == 6) {
    auto& [a, b, c, d, e, f] = record; visit(a); visit(b); visit(c); visit(d); visit(e); visit(f);
  } else if constexpr (n == 7) {
    auto& [a, b, c, d, e, f, g] = record; visit(a); visit(b); visit(c); visit(d); visit(e); visit(f); visit(g);
  } else if constexpr (n == 8) {
    auto& [a, b, c, d, e, f, g, h] = record;
    visit(a); visit(b); visit(c); visit(d); visit(e); visit(f); visit(g); visit(h);
  } else if constexpr (n == 9) {
    auto& [a, b, c, d, e, f, g, h, i] = record;
    visit(a); visit(b); visit(c); visit(d); visit(e); visit(f); visit(g); visit(h); visit(i);
  } else if constexpr (n == 10) {
    auto& [a, b, c, d, e, f, g, h, i, j] = record;
    visit(a); visit(b); visit(c); visit(d); visit(e); visit(f); visit(g); visit(h); visit(i); visit(j);
  } else if constexpr (n == 11) {
    auto& [a, b, c, d, e, f, g, h, i, j, k] = record;
    visit(a); visit(b); visit(c); visit(d); visit(e); visit(f); visit(g); visit(h); visit(i); visit(j); visit(k);
  } else if constexpr (n == 12) {
    auto& [a, b, c, d, e, f, g, h, i, j, k, l] = record;
    visit(a); visit(b); visit(c); visit(d); visit(e); visit(f); visit(g); visit(h); visit(i); visit(j); visit(k);
    visit(l);
  } else if constexpr (n == 13) {
    auto& [a, b, c, d, e, f, g, h, i, j, k, l, m] = record;
    visit(a); visit(b); visit(c); visit(d); visit(e); visit(f); visit(g); visit(h); visit(i); visit(j); visit(k);
    visit(l); visit(m);
  } else if constexpr (n == 14) {
    auto& [a, b, c, d, e, f, g, h, i, j, k, l, m, o] = record;
    visit(a); visit(b); visit(c); visit(d); visit(e); visit(f); visit(g); visit(h); visit(i); visit(j); visit(k);
    visit(l); visit(m); visit(o);
  } else if constexpr (n == 15) {
    auto& [a, b, c, d, e, f, g, h, i, j, k, l, m, o, p] = record;
    visit(a); visit(b); visit(c); visit(d); visit(e); visit(f); visit(g); visit(h); visit(i); visit(j); visit(k);
    visit(l); visit(m); visit(o); visit(p);
  } else {
    auto& [a, b, c, d, e, f, g, h, i, j, k, l, m, o, p, q] = record;
    visit(a); visit(b); visit(c); visit(d); visit(e); visit(f); visit(g); visit(h); visit(i); visit(j); visit(k);
    visit(l); visit(m); visit(o); visit(p); visit(q);
  }
  // clang-format on
}

// ---- one value ----

template <typename T>
struct IsVector : std::false_type {};
template <typename T>
struct IsVector<std::vector<T>> : std::true_type {};
template <typename T>
struct IsOptional : std::false_type {};
template <typename T>
struct IsOptional<std::optional<T>> : std::true_type {};

template <typename T>
void Put(Writer& w, const T& value) {
  if constexpr (std::is_same_v<T, bool>) {
    w.u8(value ? 1 : 0);
  } else if constexpr (std::is_enum_v<T>) {
    Put(w, static_cast<std::underlying_type_t<T>>(value));
  } else if constexpr (std::is_integral_v<T>) {
    static_assert(sizeof(T) == 1 || sizeof(T) == 2 || sizeof(T) == 4 || sizeof(T) == 8);
    w.raw(&value, sizeof value);
  } else if constexpr (std::is_same_v<T, std::u16string>) {
    w.str16(value);
  } else if constexpr (std::is_same_v<T, std::string>) {
    w.str8(value);
  } else if constexpr (std::is_same_v<T, std::vector<uint8_t>>) {
    w.bytes(value);
  } else if constexpr (IsVector<T>::value) {
    w.u32(static_cast<uint32_t>(value.size()));
    for (const auto& item : value) Put(w, item);
  } else if constexpr (IsOptional<T>::value) {
    w.u8(value ? 1 : 0);
    if (value) Put(w, *value);
  } else {
    static_assert(Record<T>, "a field type the codec does not know");
    ForEachField(value, [&w](const auto& field) { Put(w, field); });
  }
}

template <typename T>
void Get(Reader& r, T* value) {
  if constexpr (std::is_same_v<T, bool>) {
    *value = r.u8() != 0;
  } else if constexpr (std::is_enum_v<T>) {
    std::underlying_type_t<T> v{};
    Get(r, &v);
    *value = static_cast<T>(v);
  } else if constexpr (std::is_integral_v<T>) {
    *value = r.scalar<T>();
  } else if constexpr (std::is_same_v<T, std::u16string>) {
    *value = r.str16();
  } else if constexpr (std::is_same_v<T, std::string>) {
    *value = r.str8();
  } else if constexpr (std::is_same_v<T, std::vector<uint8_t>>) {
    *value = r.bytes();
  } else if constexpr (IsVector<T>::value) {
    uint32_t n = r.u32();
    value->clear();
    // Every item takes at least one byte: a count beyond the rest of the payload is a lie.
    if (n > r.remaining()) return r.Fail();
    value->resize(n);
    for (auto& item : *value) Get(r, &item);
  } else if constexpr (IsOptional<T>::value) {
    if (r.u8()) {
      value->emplace();
      Get(r, &**value);
    } else {
      value->reset();
    }
  } else {
    static_assert(Record<T>, "a field type the codec does not know");
    ForEachField(*value, [&r](auto& field) { Get(r, &field); });
  }
}

// ---- whole payloads ----

template <typename M>
std::vector<uint8_t> Encode(const M& message) {
  Writer w;
  Put(w, message);
  return w.take();
}

// False when the payload is short, malformed or longer than the message (*message is then
// left as read, partly zero).
template <typename M>
bool Decode(const uint8_t* data, size_t size, M* message) {
  Reader r(data, size);
  Get(r, message);
  return !r.failed() && r.remaining() == 0;
}

template <typename M>
bool Decode(const std::vector<uint8_t>& payload, M* message) {
  return Decode(payload.data(), payload.size(), message);
}

}  // namespace wire
