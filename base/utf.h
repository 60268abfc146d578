// Conversions between UTF-16 (the phone's text) and UTF-8 (the host's), and the one case
// mapping that every case-insensitive compare of the system goes through.
#pragma once

#include <string>
#include <string_view>

namespace base {

// The one UTF-8 decoder. Overlong forms, encoded surrogates and values above U+10FFFF are
// malformed; each malformed sequence (the longest start of a valid one, or one byte) becomes
// U+FFFD, or, when `strict`, ends the decoding with false. Appends to *out.
bool DecodeUtf8(std::string_view text, bool strict, std::u16string* out);
// The one UTF-8 encoder. A surrogate pair is one code point; a lone surrogate becomes U+FFFD,
// or, when `strict`, ends the encoding with false. Appends to *out.
bool EncodeUtf8(std::u16string_view text, bool strict, std::string* out);

// The lenient forms: malformed input becomes U+FFFD.
std::string Utf16ToUtf8(std::u16string_view text);
std::u16string Utf8ToUtf16(std::string_view text);
// Well-formed UTF-8 as DecodeUtf8 reads it strictly.
bool IsValidUtf8(std::string_view text);

// Simple one-to-one case mapping of the Basic Multilingual Plane, without locale (strings,
// file names, registry names, window classes).
char16_t FoldLower(char16_t c);
char16_t FoldUpper(char16_t c);
std::u16string FoldLower(std::u16string_view text);
bool EqualsNoCase(std::u16string_view a, std::u16string_view b);
// Negative, zero or positive as a sorts before, equal to or after b, case-insensitively.
int CompareNoCase(std::u16string_view a, std::u16string_view b);

}  // namespace base
