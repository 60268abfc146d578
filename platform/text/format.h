// The one UTF-16 printf engine of the platform and its phone-named faces
// (swprintf, _snwprintf, wsprintfW, StringCchPrintfW and their v-forms), the
// swscanf reader, and platform::Format for the layer's own messages.
//
// Arguments are captured by a type-checked variadic template into tagged records
// (FormatArg), so the engine always knows what it was given:
// - %s %ls %ws: a UTF-16 string; %S %hs: an 8-bit string (code page 1252). A string
//   is read by its own type whatever the conversion says; a null string prints "(null)".
// - %c %lc %wc: one UTF-16 unit; %C %hc: one 8-bit character (code page 1252).
// - d i u x X o: integers of any width, and pointers (handles print their value).
//   Size prefixes h hh l ll I I32 I64 z j t L q; without one, and with l, the
//   conversion is 32 bits as on the phone: a 64-bit argument prints its low 32 bits.
// - f F e E g G: floating point (C's forms: "1.5e+07", "inf", "nan").
// - p: an address as upper-case hexadecimal of the host's pointer width.
// - %%: a percent sign.
// - %n is refused: it consumes its argument and prints nothing.
// A conversion whose argument is missing or of the wrong kind (a string conversion given
// an integer, a number conversion given a string view or a double) prints nothing; a
// width or an integer or floating precision above kFormatMaxWidth prints nothing; an
// unknown conversion is copied to the output as written. Every form terminates its
// output whenever the buffer has room for at least the terminator.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <type_traits>

#include "platform/kernel/types.h"
#include "platform/text/wide_strings.h"

namespace platform {

inline constexpr size_t kFormatMaxWidth = 65536;
// wsprintfW writes at most this many units including the terminator, as on the phone.
inline constexpr size_t kWsprintfLimit = 1024;

enum class FormatArgKind : uint8_t { Signed, Unsigned, Pointer, Text16, Text8, Real };

struct FormatArg {
  static constexpr size_t kTerminated = SIZE_MAX;
  FormatArgKind kind = FormatArgKind::Signed;
  union {
    int64_t signedValue;
    uint64_t unsignedValue;
    const void* pointer;
    const char16_t* text16;
    const char* text8;
    double real;
  };
  size_t length = kTerminated;  // units of a text that need not be terminated (a view)
  FormatArg() : signedValue(0) {}
};

struct FormatArgs {
  const FormatArg* items = nullptr;
  size_t count = 0;
};

template <typename T>
  requires std::is_integral_v<T>
FormatArg MakeFormatArg(T value) {
  FormatArg a;
  if constexpr (std::is_signed_v<T>) {
    a.kind = FormatArgKind::Signed;
    a.signedValue = static_cast<int64_t>(value);
  } else {
    a.kind = FormatArgKind::Unsigned;
    a.unsignedValue = static_cast<uint64_t>(value);
  }
  return a;
}

template <typename T>
  requires std::is_enum_v<T>
FormatArg MakeFormatArg(T value) {
  return MakeFormatArg(static_cast<std::underlying_type_t<T>>(value));
}

inline FormatArg MakeFormatArg(double value) {
  FormatArg a;
  a.kind = FormatArgKind::Real;
  a.real = value;
  return a;
}
inline FormatArg MakeFormatArg(long double value) { return MakeFormatArg(static_cast<double>(value)); }

inline FormatArg MakeFormatArg(const void* pointer) {
  FormatArg a;
  a.kind = FormatArgKind::Pointer;
  a.pointer = pointer;
  return a;
}
inline FormatArg MakeFormatArg(std::nullptr_t) { return MakeFormatArg(static_cast<const void*>(nullptr)); }

inline FormatArg MakeFormatArg(const char16_t* text) {
  FormatArg a;
  a.kind = FormatArgKind::Text16;
  a.text16 = text;
  return a;
}
inline FormatArg MakeFormatArg(const char* text) {
  FormatArg a;
  a.kind = FormatArgKind::Text8;
  a.text8 = text;
  return a;
}
inline FormatArg MakeFormatArg(std::u16string_view text) {
  FormatArg a = MakeFormatArg(text.data());
  a.length = text.size();
  return a;
}
inline FormatArg MakeFormatArg(const std::u16string& text) { return MakeFormatArg(std::u16string_view(text)); }
inline FormatArg MakeFormatArg(std::string_view text) {
  FormatArg a = MakeFormatArg(text.data());
  a.length = text.size();
  return a;
}
inline FormatArg MakeFormatArg(const std::string& text) { return MakeFormatArg(std::string_view(text)); }

// Captures a call's arguments; the records point into the arguments, so they live
// as long as the call's full expression.
template <typename... A>
std::array<FormatArg, sizeof...(A)> CaptureFormatArgs(const A&... args) {
  return {MakeFormatArg(args)...};
}

template <size_t N>
FormatArgs ArgList(const std::array<FormatArg, N>& items) {
  return FormatArgs{items.data(), N};
}

// The engine: formats into buf (capacity units including the terminator; SIZE_MAX for
// no bound), keeps what fits, terminates when capacity > 0, and returns the length the
// whole output needs (without terminator). A null format formats nothing.
size_t FormatInto(char16_t* buf, size_t capacity, const char16_t* format, FormatArgs args);

std::u16string VFormat(const char16_t* format, FormatArgs args);

template <typename... A>
std::u16string Format(const char16_t* format, const A&... args) {
  auto items = CaptureFormatArgs(args...);
  return VFormat(format, ArgList(items));
}

// ---- swscanf's targets ----
enum class ScanKind : uint8_t { Int8, UInt8, Int16, UInt16, Int32, UInt32, Int64, UInt64, Float, Double, Text16, Text8 };

struct ScanTarget {
  ScanKind kind;
  void* pointer;
};

struct ScanTargets {
  const ScanTarget* items = nullptr;
  size_t count = 0;
};

template <typename T>
ScanTarget MakeScanTarget(T* pointer) {
  static_assert(!std::is_const_v<T>, "swscanf needs writable targets");
  if constexpr (std::is_same_v<T, char16_t>) {
    return {ScanKind::Text16, pointer};
  } else if constexpr (std::is_same_v<T, char>) {
    return {ScanKind::Text8, pointer};
  } else if constexpr (std::is_same_v<T, float>) {
    return {ScanKind::Float, pointer};
  } else if constexpr (std::is_same_v<T, double>) {
    return {ScanKind::Double, pointer};
  } else {
    static_assert(std::is_integral_v<T> && !std::is_same_v<T, bool> && !std::is_same_v<T, wchar_t>,
                  "swscanf targets are integers, float, double, char16_t or char buffers");
    constexpr bool s = std::is_signed_v<T>;
    if constexpr (sizeof(T) == 1) return {s ? ScanKind::Int8 : ScanKind::UInt8, pointer};
    if constexpr (sizeof(T) == 2) return {s ? ScanKind::Int16 : ScanKind::UInt16, pointer};
    if constexpr (sizeof(T) == 4) return {s ? ScanKind::Int32 : ScanKind::UInt32, pointer};
    if constexpr (sizeof(T) == 8) return {s ? ScanKind::Int64 : ScanKind::UInt64, pointer};
  }
}

}  // namespace platform

// ---- the phone-named faces; all return what the phone's returned ----

// Unbounded, as on the phone: the caller's buffer must be large enough. Returns the
// units written without terminator (-1 for a null buffer).
int vswprintf(char16_t* buf, const char16_t* format, platform::FormatArgs args);
// Returns the length when it fits with its terminator; else -1 with the output cut to
// count - 1 units and terminated (count 0: nothing written).
int _vsnwprintf(char16_t* buf, size_t count, const char16_t* format, platform::FormatArgs args);
// At most kWsprintfLimit units including the terminator; returns the units written.
int wvsprintfW(LPWSTR buf, LPCWSTR format, platform::FormatArgs args);
// S_OK; STRSAFE_E_INSUFFICIENT_BUFFER when cut (terminated); STRSAFE_E_INVALID_PARAMETER
// for a null buffer or format, cch 0 or cch above STRSAFE_MAX_CCH.
HRESULT StringCchVPrintfW(LPWSTR buf, size_t cch, LPCWSTR format, platform::FormatArgs args);

template <typename... A>
int swprintf(char16_t* buf, const char16_t* format, const A&... args) {
  auto items = platform::CaptureFormatArgs(args...);
  return vswprintf(buf, format, platform::ArgList(items));
}

template <typename... A>
int _snwprintf(char16_t* buf, size_t count, const char16_t* format, const A&... args) {
  auto items = platform::CaptureFormatArgs(args...);
  return _vsnwprintf(buf, count, format, platform::ArgList(items));
}

template <typename... A>
int wsprintfW(LPWSTR buf, LPCWSTR format, const A&... args) {
  auto items = platform::CaptureFormatArgs(args...);
  return wvsprintfW(buf, format, platform::ArgList(items));
}

template <typename... A>
HRESULT StringCchPrintfW(LPWSTR buf, size_t cch, LPCWSTR format, const A&... args) {
  auto items = platform::CaptureFormatArgs(args...);
  return StringCchVPrintfW(buf, cch, format, platform::ArgList(items));
}

// Reads text by format: %d %i %u %x %X %o integers, %f %e %g floating point, %s a word
// (into a char16_t buffer, or a char buffer in code page 1252), %c units (width, default
// 1, no terminator), %n the units read so far, %% a percent sign; '*' skips a field and
// a width bounds it. White space in the format matches any white space. The target's
// type decides how a number is stored (a wider value keeps its low bits). Returns the
// fields assigned, or -1 when the text ended before the first field. Scanning stops at
// the first field that does not match, or whose target is missing or of the wrong kind.
int vswscanf(const char16_t* text, const char16_t* format, platform::ScanTargets targets);

template <typename... P>
int swscanf(const char16_t* text, const char16_t* format, P*... targets) {
  std::array<platform::ScanTarget, sizeof...(P)> items{platform::MakeScanTarget(targets)...};
  return vswscanf(text, format, platform::ScanTargets{items.data(), items.size()});
}
