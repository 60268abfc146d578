// The message table: every private number is written once, in the one header, and
// nowhere else in the system's code; the names the programs find each other by (windows,
// program files, switches, events) and the messages' names are written only in the
// messages folder; numbers mean something only per receiver.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "messages/message_table.h"
#include "platform/text/utf.h"

namespace {

namespace fs = std::filesystem;

const fs::path kSource = KELO_SOURCE_DIR;
const fs::path kHeader = kSource / "messages" / "message_numbers.h";

std::string ReadText(const fs::path& p) {
  std::ifstream f(p, std::ios::binary);
  std::stringstream ss;
  ss << f.rdbuf();
  return ss.str();
}

// The private numbers of a table (its rows for the standard messages, WM_CLOSE, carry the
// platform's numbers).
template <size_t N>
void AddNumbers(const MessageRow (&rows)[N], std::set<UINT>* out) {
  for (const auto& r : rows)
    if (r.number >= WM_USER) out->insert(r.number);
}

std::set<UINT> AllTableNumbers() {
  std::set<UINT> numbers;
  AddNumbers(kWatcherMessages, &numbers);
  AddNumbers(kLockMessages, &numbers);
  AddNumbers(kSettingsMessages, &numbers);
  AddNumbers(kChooserMessages, &numbers);
  AddNumbers(kPhoneProgramMessages, &numbers);
  AddNumbers(kViewerMessages, &numbers);
  return numbers;
}

bool IsIdentifierChar(char c) {
  return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_' || c == '.';
}

// Reads a number literal at `i` (hexadecimal with 0x, or decimal; suffixes u and l are
// skipped); false when none starts there.
bool ReadNumber(const std::string& text, size_t* i, uint64_t* value) {
  size_t p = *i;
  if (p >= text.size() || text[p] < '0' || text[p] > '9') return false;
  uint64_t v = 0;
  if (text[p] == '0' && p + 1 < text.size() && (text[p + 1] == 'x' || text[p + 1] == 'X')) {
    p += 2;
    size_t digits = 0;
    while (p < text.size() && std::isxdigit(static_cast<unsigned char>(text[p]))) {
      v = v * 16 + static_cast<uint64_t>(std::isdigit(static_cast<unsigned char>(text[p])) ? text[p] - '0'
                                                                                     : std::tolower(text[p]) - 'a' + 10);
      ++p;
      ++digits;
    }
    if (!digits) return false;
  } else {
    while (p < text.size() && text[p] >= '0' && text[p] <= '9') v = v * 10 + static_cast<uint64_t>(text[p++] - '0');
  }
  while (p < text.size() && (text[p] == 'u' || text[p] == 'U' || text[p] == 'l' || text[p] == 'L')) ++p;
  if (p < text.size() && IsIdentifierChar(text[p])) return false;  // part of a longer token
  *i = p;
  *value = v;
  return true;
}

// Every number a source text writes: its literals, and WM_APP + n and WM_USER + n as the
// numbers they make. Returns (number, count).
std::map<uint64_t, int> NumbersWritten(const std::string& text) {
  std::map<uint64_t, int> out;
  size_t i = 0;
  while (i < text.size()) {
    bool start = i == 0 || !IsIdentifierChar(text[i - 1]);
    if (start) {
      for (const auto& [word, base] : {std::pair<const char*, uint64_t>{"WM_APP", WM_APP}, {"WM_USER", WM_USER}}) {
        size_t n = std::strlen(word);
        if (text.compare(i, n, word) != 0 || (i + n < text.size() && IsIdentifierChar(text[i + n]))) continue;
        size_t p = i + n;
        while (p < text.size() && (text[p] == ' ' || text[p] == '\t')) ++p;
        if (p < text.size() && text[p] == '+') {
          ++p;
          while (p < text.size() && (text[p] == ' ' || text[p] == '\t')) ++p;
          uint64_t offset = 0;
          if (ReadNumber(text, &p, &offset)) {
            ++out[base + offset];
            i = p;
            goto next;
          }
        }
      }
      {
        uint64_t v = 0;
        size_t p = i;
        if (ReadNumber(text, &p, &v)) {
          ++out[v];
          i = p;
          continue;
        }
      }
    }
    ++i;
  next:;
  }
  return out;
}

// Every source file under the folders, with its path relative to the tree and its text.
std::vector<std::pair<std::string, std::string>> SourcesUnder(std::initializer_list<const char*> folders) {
  std::vector<std::pair<std::string, std::string>> files;
  for (const char* folder : folders) {
    fs::path root = kSource / folder;
    if (!fs::exists(root)) continue;
    for (const auto& entry : fs::recursive_directory_iterator(root)) {
      if (!entry.is_regular_file()) continue;
      std::string ext = entry.path().extension().string();
      if (ext != ".h" && ext != ".cpp" && ext != ".c" && ext != ".inc") continue;
      files.emplace_back(fs::relative(entry.path(), kSource).string(), ReadText(entry.path()));
    }
  }
  return files;
}

std::string Lines(const std::vector<std::string>& lines) {
  std::string all;
  for (const auto& line : lines) all += line + "\n";
  return all;
}

TEST(MessageTable, EveryNumberIsWrittenOnlyInTheOneHeader) {
  std::set<UINT> numbers = AllTableNumbers();
  ASSERT_GT(numbers.size(), 90u);
  // The system's code and everything it is built on. The tests quote numbers as the
  // phone's trace prints them and are not part of it; the platform's Unicode tables hold
  // character codes, not messages.
  const std::set<std::string> kCharacterTables = {"base/case_table.cpp", "platform/text/char_class_table.cpp"};
  const std::string header = fs::relative(kHeader, kSource).string();
  std::vector<std::string> offenders;
  int files = 0;
  for (const auto& [relative, text] : SourcesUnder({"base", "wire", "platform", "device", "library", "lockscreen",
                                                    "watcher", "settings", "chooser", "zip", "bench", "assets",
                                                    "messages"})) {
    if (relative == header || kCharacterTables.count(relative)) continue;
    ++files;
    for (const auto& [n, count] : NumbersWritten(text))
      if (numbers.count(static_cast<UINT>(n)) && n <= 0xFFFF) {
        char line[160];
        std::snprintf(line, sizeof line, "0x%04X in %s", static_cast<unsigned>(n), relative.c_str());
        offenders.push_back(line);
      }
  }
  EXPECT_GT(files, 50);
  EXPECT_TRUE(offenders.empty()) << Lines(offenders);
}

TEST(MessageTable, InTheHeaderEachNumberIsWrittenOncePerConstant) {
  std::string header = ReadText(kHeader);
  ASSERT_FALSE(header.empty());
  // Constants: "inline constexpr UINT NAME = 0xNNNN;".
  std::regex constant(R"(inline constexpr UINT (\w+) = (0x[0-9A-Fa-f]+);)");
  std::map<uint64_t, int> constants;
  std::set<std::string> names;
  for (auto it = std::sregex_iterator(header.begin(), header.end(), constant); it != std::sregex_iterator(); ++it) {
    EXPECT_TRUE(names.insert((*it)[1]).second) << (*it)[1];
    ++constants[std::stoul((*it)[2], nullptr, 16)];
  }
  std::set<UINT> numbers = AllTableNumbers();
  std::map<uint64_t, int> written = NumbersWritten(header);
  for (UINT n : numbers) {
    ASSERT_TRUE(constants.count(n)) << std::hex << n << " is in a table but has no constant";
    EXPECT_EQ(written[n], constants[n]) << std::hex << "0x" << n << " is written outside its constants";
  }
  // And every constant is in some receiver's table.
  for (const auto& [n, count] : constants) EXPECT_TRUE(numbers.count(static_cast<UINT>(n))) << std::hex << "0x" << n;
}

TEST(MessageTable, ANumberMeansSomethingOnlyForItsReceiver) {
  struct Case {
    const char16_t* receiver;
    UINT number;
    const char16_t* name;  // null: nothing at that receiver
  };
  const Case cases[] = {
      {u"Pexo2", WM_MarkReadMessage, u"WM_MarkReadMessage"},
      {u"KeloC", WM_ChooseItem, u"WM_ChooseItem"},
      {u"KeloSettings", WM_ThemeChosen, u"WM_ThemeChosen"},
      {u"kelo", WM_UpdateBattery, u"WM_UpdateBattery"},  // class names in any case
      {u"MSCprog", WM_DialerKey, u"WM_DialerKey"},
      {u"MSCprog", WM_DialerShowHistory, u"WM_DialerShowHistory"},
      {u"Pexo2", WM_DialingChanged, u"WM_DialingChanged"},
      {u"KeloSettings", WM_ExceptionChosen, u"WM_ExceptionChosen"},
      {u"Kelo", WM_ChangeFenuAlbum, u"WM_ChangeFenuAlbum"},
      {u"Pexo2", WM_BatteryToViewer, u"WM_BatteryToViewer"},
      {u"KeloSettings", WM_LockSoundChanged, u"WM_LockSoundChanged"},
      {u"KeloC", WM_NavWheel, u"WM_NavWheel"},
      {u"Kelo", WM_WeatherReady, u"WM_WeatherReady"},
      // Numbers of another receiver's table.
      {u"Pexo2", WM_LockNow, nullptr},
      {u"Pexo2", WM_UpdateBattery, nullptr},
      {u"Kelo", WM_RegisterClient, nullptr},
      {u"KeloC", WM_ThemeChosen + 1, nullptr},
      {u"QxV", WM_UpdateBattery, u"WM_UpdateBattery"},
      {u"Dialog", WM_UpdateBattery, nullptr},
      {nullptr, WM_UpdateBattery, nullptr},
  };
  for (const auto& c : cases) {
    const char16_t* got = MessageName(c.receiver, c.number);
    std::string where = platform::Utf16ToUtf8(c.receiver ? c.receiver : u"(none)") + " " + std::to_string(c.number);
    if (!c.name) {
      EXPECT_EQ(got, nullptr) << where;
    } else {
      ASSERT_NE(got, nullptr) << where;
      EXPECT_EQ(std::u16string(got), std::u16string(c.name)) << where;
    }
  }
}

TEST(MessageTable, TheWatchersRowsHoldWM_CLOSEAndNoNumberOfAnotherReceiver) {
  EXPECT_NE(FindMessageRow(kWatcherTable, WM_CLOSE), nullptr);
  EXPECT_EQ(FindMessageRow(kWatcherTable, WM_LockNow), nullptr);
  EXPECT_EQ(FindMessageRow(kWatcherTable, WM_SETFOCUS), nullptr);
}

TEST(MessageTable, TheNamesProgramsFindEachOtherByAreWrittenOnlyInTheirHeaders) {
  // The literal of every named text of the three headers: "u\"Fenu\"", "u\"-vc\"", ...
  const std::set<std::string> kNameHeaders = {"messages/program_names.h", "messages/command_lines.h",
                                              "messages/named_events.h"};
  std::regex constant(R"(inline constexpr const char16_t\* (\w+) = (u"[^"]*");)");
  std::map<std::string, std::string> literals;  // literal -> constant
  for (const std::string& header : kNameHeaders) {
    std::string text = ReadText(kSource / header);
    for (auto it = std::sregex_iterator(text.begin(), text.end(), constant); it != std::sregex_iterator(); ++it)
      literals[(*it)[2]] = (*it)[1];
  }
  ASSERT_GT(literals.size(), 30u);
  ASSERT_TRUE(literals.count(R"(u"Fenu")") && literals.count(R"(u"-vc")") && literals.count(R"(u"HHTaskBar")"));
  // And every message's name as a text: the rows take it from the constant itself.
  std::set<std::string> names;
  for (const MessageTable* table : {&kWatcherTable, &kLockTable, &kSettingsTable, &kChooserTable,
                                    &kPhoneProgramTable, &kViewerTable})
    for (size_t i = 0; i < table->count; ++i) names.insert("\"" + platform::Utf16ToUtf8(table->rows[i].name) + "\"");
  std::vector<std::string> offenders;
  int files = 0;
  // The four programs' folders, their library and the messages folder.
  for (const auto& [relative, text] :
       SourcesUnder({"lockscreen", "watcher", "settings", "chooser", "library", "messages"})) {
    if (kNameHeaders.count(relative)) continue;
    ++files;
    for (const auto& [literal, name] : literals)
      if (text.find(literal) != std::string::npos) offenders.push_back(literal + " (" + name + ") in " + relative);
    for (const std::string& name : names)
      if (text.find(name) != std::string::npos) offenders.push_back(name + " in " + relative);
  }
  EXPECT_GT(files, 50);
  EXPECT_TRUE(offenders.empty()) << Lines(offenders);
}

TEST(MessageTable, OnlyAnACStatusOfOneIsExternalPower) {
  const struct {
    LPARAM status;
    bool external;
  } cases[] = {{0, false}, {1, true}, {255, false}, {2, false}, {0x101, true}, {-1, false}};
  for (const auto& c : cases) EXPECT_EQ(IsExternalPower(c.status), c.external) << c.status;
}

}  // namespace
