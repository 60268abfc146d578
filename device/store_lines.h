// The line form of the phone's own store files (the personal store, the message stores):
// tab-separated fields, text as UTF-8 with tab, newline and backslash escaped, and the whole
// file replaced through a temporary file so that a failed write keeps the old one.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace device {

std::string Escape(const std::u16string& text);
std::u16string Unescape(const std::string& text);
std::vector<std::string> SplitTabs(const std::string& line);
// A decimal number, nothing else.
bool ToU64(const std::string& s, uint64_t* out);
// The same, no larger than 32 bits.
bool ToU32(const std::string& s, uint32_t* out);
// Writes `text` as the whole file.
bool ReplaceStoreFile(const std::string& file, const std::string& text);

}  // namespace device
