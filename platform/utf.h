// Conversions between the platform's UTF-16 strings and the host's UTF-8.
#pragma once

#include <string>
#include <string_view>

namespace platform {

std::string Utf16ToUtf8(std::u16string_view text);
std::u16string Utf8ToUtf16(std::string_view text);

// Simple one-to-one case mapping of the Basic Multilingual Plane, without locale.
// Every case-insensitive compare of the system (strings, file names, registry
// names, window classes) goes through these.
char16_t FoldLower(char16_t c);
char16_t FoldUpper(char16_t c);
std::u16string FoldLower(std::u16string_view text);
bool EqualsNoCase(std::u16string_view a, std::u16string_view b);
// Negative, zero or positive as a sorts before, equal to or after b, case-insensitively.
int CompareNoCase(std::u16string_view a, std::u16string_view b);

}  // namespace platform
