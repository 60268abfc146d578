// Code-page conversions of the platform: tables of the pages 1252 and 437 (their upper
// halves; the lower halves are ASCII); UTF-8 goes through the one codec of the base library.
#include "platform/text/code_pages.h"

#include <string>

#include "base/utf.h"

namespace {

// Code page 1252, bytes 0x80..0xFF. The bytes 81 8D 8F 90 9D have no character in the
// page and map to the C1 controls of the same value, as the phone maps them.
const char16_t kCp1252High[128] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,  // 80
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,  // 88
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,  // 90
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,  // 98
    0x00A0, 0x00A1, 0x00A2, 0x00A3, 0x00A4, 0x00A5, 0x00A6, 0x00A7,  // A0
    0x00A8, 0x00A9, 0x00AA, 0x00AB, 0x00AC, 0x00AD, 0x00AE, 0x00AF,  // A8
    0x00B0, 0x00B1, 0x00B2, 0x00B3, 0x00B4, 0x00B5, 0x00B6, 0x00B7,  // B0
    0x00B8, 0x00B9, 0x00BA, 0x00BB, 0x00BC, 0x00BD, 0x00BE, 0x00BF,  // B8
    0x00C0, 0x00C1, 0x00C2, 0x00C3, 0x00C4, 0x00C5, 0x00C6, 0x00C7,  // C0
    0x00C8, 0x00C9, 0x00CA, 0x00CB, 0x00CC, 0x00CD, 0x00CE, 0x00CF,  // C8
    0x00D0, 0x00D1, 0x00D2, 0x00D3, 0x00D4, 0x00D5, 0x00D6, 0x00D7,  // D0
    0x00D8, 0x00D9, 0x00DA, 0x00DB, 0x00DC, 0x00DD, 0x00DE, 0x00DF,  // D8
    0x00E0, 0x00E1, 0x00E2, 0x00E3, 0x00E4, 0x00E5, 0x00E6, 0x00E7,  // E0
    0x00E8, 0x00E9, 0x00EA, 0x00EB, 0x00EC, 0x00ED, 0x00EE, 0x00EF,  // E8
    0x00F0, 0x00F1, 0x00F2, 0x00F3, 0x00F4, 0x00F5, 0x00F6, 0x00F7,  // F0
    0x00F8, 0x00F9, 0x00FA, 0x00FB, 0x00FC, 0x00FD, 0x00FE, 0x00FF,  // F8
};

// Code page 437 (the original PC character set), bytes 0x80..0xFF.
const char16_t kCp437High[128] = {
    0x00C7, 0x00FC, 0x00E9, 0x00E2, 0x00E4, 0x00E0, 0x00E5, 0x00E7,  // 80
    0x00EA, 0x00EB, 0x00E8, 0x00EF, 0x00EE, 0x00EC, 0x00C4, 0x00C5,  // 88
    0x00C9, 0x00E6, 0x00C6, 0x00F4, 0x00F6, 0x00F2, 0x00FB, 0x00F9,  // 90
    0x00FF, 0x00D6, 0x00DC, 0x00A2, 0x00A3, 0x00A5, 0x20A7, 0x0192,  // 98
    0x00E1, 0x00ED, 0x00F3, 0x00FA, 0x00F1, 0x00D1, 0x00AA, 0x00BA,  // A0
    0x00BF, 0x2310, 0x00AC, 0x00BD, 0x00BC, 0x00A1, 0x00AB, 0x00BB,  // A8
    0x2591, 0x2592, 0x2593, 0x2502, 0x2524, 0x2561, 0x2562, 0x2556,  // B0
    0x2555, 0x2563, 0x2551, 0x2557, 0x255D, 0x255C, 0x255B, 0x2510,  // B8
    0x2514, 0x2534, 0x252C, 0x251C, 0x2500, 0x253C, 0x255E, 0x255F,  // C0
    0x255A, 0x2554, 0x2569, 0x2566, 0x2560, 0x2550, 0x256C, 0x2567,  // C8
    0x2568, 0x2564, 0x2565, 0x2559, 0x2558, 0x2552, 0x2553, 0x256B,  // D0
    0x256A, 0x2518, 0x250C, 0x2588, 0x2584, 0x258C, 0x2590, 0x2580,  // D8
    0x03B1, 0x00DF, 0x0393, 0x03C0, 0x03A3, 0x03C3, 0x00B5, 0x03C4,  // E0
    0x03A6, 0x0398, 0x03A9, 0x03B4, 0x221E, 0x03C6, 0x03B5, 0x2229,  // E8
    0x2261, 0x00B1, 0x2265, 0x2264, 0x2320, 0x2321, 0x00F7, 0x2248,  // F0
    0x00B0, 0x2219, 0x00B7, 0x221A, 0x207F, 0x00B2, 0x25A0, 0x00A0,  // F8
};

enum class Page { Cp1252, Cp437, Utf8, Unknown };

Page PageOf(UINT codePage) {
  switch (codePage) {
    case CP_ACP:
    case CP_THREAD_ACP:
    case 1252: return Page::Cp1252;
    case CP_OEMCP:
    case 437: return Page::Cp437;
    case CP_UTF8: return Page::Utf8;
    default: return Page::Unknown;
  }
}

const char16_t* HighHalf(Page page) { return page == Page::Cp437 ? kCp437High : kCp1252High; }

// The byte of a single-byte page for c, or -1 when the page has none.
int EncodeByte(Page page, char16_t c) {
  if (c < 0x80) return c;
  const char16_t* high = HighHalf(page);
  for (int i = 0; i < 128; ++i)
    if (high[i] == c) return 0x80 + i;
  return -1;
}

int Fail(DWORD error) {
  SetLastError(error);
  return 0;
}

// The checks both directions share; returns the source's length in its units, or -1.
template <typename Char>
long long SourceUnits(const Char* source, int sourceLength, const void* output, int outputSize) {
  if (!source || sourceLength == 0 || sourceLength < -1 || outputSize < 0 || (outputSize > 0 && !output) ||
      (output && static_cast<const void*>(source) == output))
    return -1;
  if (sourceLength >= 0) return sourceLength;
  long long n = 0;
  while (source[n]) ++n;
  return n + 1;  // the terminator is converted too
}

// Copies a finished conversion out under the size protocol.
template <typename Text, typename Char>
int Deliver(const Text& text, Char* output, int outputSize) {
  if (text.size() > static_cast<size_t>(INT32_MAX)) return Fail(ERROR_INVALID_PARAMETER);
  int need = static_cast<int>(text.size());
  if (outputSize == 0) return need;
  if (need > outputSize) return Fail(ERROR_INSUFFICIENT_BUFFER);
  for (int i = 0; i < need; ++i) output[i] = static_cast<Char>(text[i]);
  return need;
}

}  // namespace

int MultiByteToWideChar(UINT codePage, DWORD flags, LPCSTR source, int sourceLength, LPWSTR output, int outputSize) {
  Page page = PageOf(codePage);
  long long units = SourceUnits(source, sourceLength, output, outputSize);
  if (page == Page::Unknown || units < 0) return Fail(ERROR_INVALID_PARAMETER);
  if (flags & ~(MB_PRECOMPOSED | MB_ERR_INVALID_CHARS)) return Fail(ERROR_INVALID_FLAGS);
  const auto* bytes = reinterpret_cast<const unsigned char*>(source);
  std::u16string text;
  text.reserve(static_cast<size_t>(units));
  if (page == Page::Utf8) {
    std::string_view input(source, static_cast<size_t>(units));
    if (!base::DecodeUtf8(input, (flags & MB_ERR_INVALID_CHARS) != 0, &text))
      return Fail(ERROR_NO_UNICODE_TRANSLATION);
  } else {
    const char16_t* high = HighHalf(page);
    for (long long i = 0; i < units; ++i) text.push_back(bytes[i] < 0x80 ? bytes[i] : high[bytes[i] - 0x80]);
  }
  return Deliver(text, output, outputSize);
}

int WideCharToMultiByte(UINT codePage, DWORD flags, LPCWSTR source, int sourceLength, LPSTR output, int outputSize,
                        LPCSTR defaultChar, BOOL* usedDefaultChar) {
  Page page = PageOf(codePage);
  long long units = SourceUnits(source, sourceLength, output, outputSize);
  if (page == Page::Unknown || units < 0) return Fail(ERROR_INVALID_PARAMETER);
  if (page == Page::Utf8 && (defaultChar || usedDefaultChar)) return Fail(ERROR_INVALID_PARAMETER);
  if (flags & ~(WC_ERR_INVALID_CHARS | WC_NO_BEST_FIT_CHARS)) return Fail(ERROR_INVALID_FLAGS);
  std::string text;
  text.reserve(static_cast<size_t>(units));
  if (page == Page::Utf8) {
    if (!base::EncodeUtf8(std::u16string_view(source, static_cast<size_t>(units)), (flags & WC_ERR_INVALID_CHARS) != 0,
                          &text))
      return Fail(ERROR_NO_UNICODE_TRANSLATION);
  } else {
    char fallback = defaultChar ? defaultChar[0] : '?';
    bool used = false;
    for (long long i = 0; i < units; ++i) {
      int b = EncodeByte(page, source[i]);
      if (b < 0) {
        used = true;
        text.push_back(fallback);
      } else {
        text.push_back(static_cast<char>(b));
      }
    }
    if (usedDefaultChar) *usedDefaultChar = used ? TRUE : FALSE;
  }
  return Deliver(text, output, outputSize);
}

namespace platform {

char16_t Cp1252ToUnit(unsigned char byte) { return byte < 0x80 ? byte : kCp1252High[byte - 0x80]; }
char16_t Cp437ToUnit(unsigned char byte) { return byte < 0x80 ? byte : kCp437High[byte - 0x80]; }

}  // namespace platform
