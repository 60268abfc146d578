// The `reg` control commands of the device and the state values of a new phone.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/shared_device.h"

namespace {

// Each test that writes keeps to its own sub-key of Software\Cmd (Set, Odd, List, Saved and so
// on), so values one test leaves behind do not change what another reads. A new test needs a
// sub-key of its own too.
class RegistryCommandsTest : public testing_support::SharedDeviceTest<RegistryCommandsTest> {
 public:
  // Only control commands: the test process does not connect as a program.
  static testing_support::SharedDeviceOptions DeviceOptions() { return {"wvga", u"\\Windows\\test.exe", false}; }

 protected:

  std::string Ok(const std::vector<std::string>& args) { return device().CtlOk(args); }
  // The check for failure is non-fatal, so the answer text comes back even when the command
  // wrongly succeeded. The callers' searches in that text then still run and report as well.
  std::string Fails(const std::vector<std::string>& args) {
    device::CtlResult r = device().Ctl(args);
    EXPECT_FALSE(r.ok) << r.text;
    return r.text;
  }
};

struct SetGetCase {
  std::vector<std::string> set;  // after "reg set KEY NAME"
  // The whole answer of `reg get`, with the type name first. It is compared for equality, so
  // spacing and letter case count.
  std::string shown;
};

TEST_F(RegistryCommandsTest, SetThenGetShowsTypeAndData) {
  // `sz` joins its words with one blank and stores no terminator, while `sz0` stores one. Numbers
  // may be given in decimal or hex and are shown both ways: 42 is 0x0000002A. `binary` takes its
  // bytes with or without blanks, and with no bytes at all it stores an empty value.
  const SetGetCase cases[] = {
      {{"dword", "42"}, "dword 0x0000002A 42"},
      {{"dword", "0xFFFFFFFF"}, "dword 0xFFFFFFFF 4294967295"},
      {{"binary", "01 02 ff"}, "binary 01 02 FF"},
      {{"binary", "0102"}, "binary 01 02"},
      {{"binary"}, "binary"},
      {{"sz", "hello", "world"}, "sz hello world"},
      {{"sz0", "\\My Documents\\a.jpg"}, "sz0 \\My Documents\\a.jpg"},
      {{"sz0"}, "sz0"},
      {{"sz", "caf\xC3\xA9"}, "sz caf\xC3\xA9"},
  };
  for (const auto& c : cases) {
    // The cases share one value, so each set also replaces data of the previous case, often of
    // another type.
    std::vector<std::string> args = {"reg", "set", "HKCU\\Software\\Cmd\\Set", "Value"};
    args.insert(args.end(), c.set.begin(), c.set.end());
    Ok(args);
    // The read spells the same place differently, with the long root name, lower case and a
    // trailing backslash. It finds the value only if all these forms lead to one key.
    EXPECT_EQ(Ok({"reg", "get", "HKEY_CURRENT_USER\\software\\cmd\\set\\", "value"}), c.shown);
  }
}

TEST_F(RegistryCommandsTest, OtherFormsShowTheirBytes) {
  // A dword of another size and a string with an embedded NUL keep their exact bytes visible.
  std::string file = device().root() + "/odd.reg";
  // The stream is a temporary that closes at the end of this statement, so the text is on disk
  // before the import reads it. "Short" has type 4 but two bytes instead of four, and "Nul" holds
  // the units 0041, 0000, 0042.
  std::ofstream(file) << "Windows Registry Editor Version 5.00\n\n[HKLM\\Software\\Cmd\\Odd]\n\"Short\"=hex(4):01,02\n"
                         "\"Nul\"=hex(1):41,00,00,00,42,00\n\"Multi\"=hex(7):61,00,00,00,00,00\n\"Eleven\"=hex(b):\n";
  Ok({"reg", "import", file});
  // Two bytes do not make a 32-bit number, so the answer falls back to the type name with ":hex"
  // and the raw bytes.
  EXPECT_EQ(Ok({"reg", "get", "HKLM\\Software\\Cmd\\Odd", "Short"}), "dword:hex 01 02");
  EXPECT_EQ(Ok({"reg", "get", "HKLM\\Software\\Cmd\\Odd", "Nul"}), "sz:hex 41 00 00 00 42 00");
  EXPECT_EQ(Ok({"reg", "get", "HKLM\\Software\\Cmd\\Odd", "Multi"}), "multi_sz:hex 61 00 00 00 00 00");
  // The type in hex(b) is itself hexadecimal, so it is 11. It is shown by number, and the empty
  // list leaves nothing after "hex".
  EXPECT_EQ(Ok({"reg", "get", "HKLM\\Software\\Cmd\\Odd", "Eleven"}), "type11:hex");
}

TEST_F(RegistryCommandsTest, ListDeleteAndDump) {
  // Zeta is made before alpha, so finding alpha first in the listing below proves name order and
  // not order of creation.
  Ok({"reg", "set", "HKCU\\Software\\Cmd\\List\\Zeta", "x", "dword", "1"});
  Ok({"reg", "set", "HKCU\\Software\\Cmd\\List\\alpha", "x", "dword", "1"});
  Ok({"reg", "set", "HKCU\\Software\\Cmd\\List", "Missed Call Count", "dword", "3"});
  Ok({"reg", "set", "HKCU\\Software\\Cmd\\List", "Name", "sz", "Ann"});
  // Sub-keys come first, each with a trailing backslash, then the values with quoted names. The
  // last line has no line end.
  EXPECT_EQ(Ok({"reg", "list", "HKCU\\Software\\Cmd\\List"}),
            "alpha\\\nZeta\\\n\"Missed Call Count\" dword 0x00000003 3\n\"Name\" sz Ann");

  std::string dump = Ok({"reg", "dump"});
  EXPECT_EQ(dump.rfind("Windows Registry Editor Version 5.00\n\n", 0), 0u) << dump;
  // `sz` stored "Ann" without a terminator, so the dump gives it as hex(1) with the UTF-16LE bytes
  // of the three letters. The number 3 is written as eight digits, most significant first.
  EXPECT_NE(dump.find("[HKEY_CURRENT_USER\\Software\\Cmd\\List]\n\"Missed Call Count\"=dword:00000003\n"
                      "\"Name\"=hex(1):41,00,6e,00,6e,00\n"),
            std::string::npos)
      << dump;
  EXPECT_NE(dump.find("[HKEY_CURRENT_USER\\Software\\Cmd\\List\\alpha]\n\"x\"=dword:00000001\n"), std::string::npos)
      << dump;

  Ok({"reg", "delete", "HKCU\\Software\\Cmd\\List", "NAME"});
  Fails({"reg", "get", "HKCU\\Software\\Cmd\\List", "Name"});
  // Without a value name the command deletes the key with all below it, which the failing list of
  // alpha confirms. Deleting the key a second time is an error, not a silent success.
  Ok({"reg", "delete", "HKCU\\Software\\Cmd\\List"});
  Fails({"reg", "list", "HKCU\\Software\\Cmd\\List"});
  Fails({"reg", "list", "HKCU\\Software\\Cmd\\List\\alpha"});
  Fails({"reg", "delete", "HKCU\\Software\\Cmd\\List"});
}

TEST_F(RegistryCommandsTest, ExportThenImportRestores) {
  Ok({"reg", "set", "HKCU\\Software\\Cmd\\Saved", "Keep", "sz0", "kept"});
  std::string file = device().root() + "/saved.reg";
  Ok({"reg", "export", file});
  // The key must be gone before the import, or the final read would succeed without the file
  // having restored anything.
  Ok({"reg", "delete", "HKCU\\Software\\Cmd\\Saved"});
  Ok({"reg", "import", file});
  EXPECT_EQ(Ok({"reg", "get", "HKCU\\Software\\Cmd\\Saved", "Keep"}), "sz0 kept");
}

TEST_F(RegistryCommandsTest, BadCommandsSayWhy) {
  EXPECT_NE(Fails({"reg"}).find("usage"), std::string::npos);
  EXPECT_NE(Fails({"reg", "frobnicate"}).find("usage"), std::string::npos);
  EXPECT_NE(Fails({"reg", "get", "HKCR\\Software", "x"}).find("usage"), std::string::npos);
  EXPECT_NE(Fails({"reg", "get", "HKCU\\Software\\Cmd\\None", "x"}).find("not found"), std::string::npos);
  EXPECT_NE(Fails({"reg", "set", "HKCU\\Software\\Cmd", "x", "qword", "1"}).find("unknown type"), std::string::npos);
  EXPECT_NE(Fails({"reg", "set", "HKCU\\Software\\Cmd", "x", "dword", "ten"}).find("number"), std::string::npos);
  // One digit is only half a byte, so "1" is refused just as the non-hex "zz" is.
  EXPECT_NE(Fails({"reg", "set", "HKCU\\Software\\Cmd", "x", "binary", "1"}).find("hex"), std::string::npos);
  EXPECT_NE(Fails({"reg", "set", "HKCU\\Software\\Cmd", "x", "binary", "zz"}).find("hex"), std::string::npos);
  // After C++ escaping the path reads HKCU\Bad\\Name, which has an empty key name between the two
  // backslashes.
  EXPECT_NE(Fails({"reg", "set", "HKCU\\Bad\\\\Name", "x", "dword", "1"}).find("bad key name"), std::string::npos);
  EXPECT_NE(Fails({"reg", "delete", "HKCU"}).find("root"), std::string::npos);

  std::string broken = device().root() + "/broken.reg";
  std::ofstream(broken) << "Windows Registry Editor Version 5.00\n[HKCU\\Software\\Cmd\\Broken]\nnot a value\n";
  std::string why = Fails({"reg", "import", broken});
  EXPECT_NE(why.find(broken + " line 3:"), std::string::npos) << why;
  Fails({"reg", "list", "HKCU\\Software\\Cmd\\Broken"});  // nothing of it was applied
  EXPECT_NE(Fails({"reg", "import", device().root() + "/absent.reg"}).find("cannot be read"), std::string::npos);
}

// A small reader of the standard registry form, as another tool would read an export:
// UTF-16LE after its byte-order mark, [KEY] sections, "name"=value lines. Each value comes
// out as `reg get` shows it.
std::map<std::string, std::string> ReadStandardReg(const std::string& file) {
  // Binary mode keeps every byte as stored, including the carriage returns checked below.
  std::ifstream in(file, std::ios::binary);
  std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  std::map<std::string, std::string> values;
  EXPECT_EQ(bytes.substr(0, 2), "\xFF\xFE") << "a UTF-16LE byte-order mark";
  std::string text;
  // The loop starts behind the two mark bytes and takes one UTF-16 unit per step, low byte first.
  // For ASCII the high byte is 0 and the low byte is the character.
  for (size_t i = 2; i + 1 < bytes.size(); i += 2) {
    EXPECT_EQ(bytes[i + 1], 0) << "this reader keeps to ASCII";
    text += bytes[i];
  }
  std::istringstream lines(text);
  std::string line, key;
  std::getline(lines, line);
  // getline removes only the line feed, so the carriage return left at the end shows that lines
  // end in CRLF.
  EXPECT_EQ(line, "Windows Registry Editor Version 5.00\r");
  auto hexBytes = [](const std::string& list) {
    std::vector<int> out;
    // Each item takes three characters, two digits and a comma. "00,7f,ff" is read at offsets 0, 3
    // and 6, and an empty list gives no bytes.
    for (size_t i = 0; i + 1 < list.size(); i += 3) out.push_back(std::stoi(list.substr(i, 2), nullptr, 16));
    return out;
  };
  while (std::getline(lines, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.empty()) continue;
    if (line.front() == '[') {
      key = line.substr(1, line.size() - 2);
      continue;
    }
    // The first quote followed by '=' ends the name. In "Count"=dword:0000000c it is at offset 6,
    // so the name is the five characters from offset 1 and the data starts at offset 8.
    size_t close = line.find("\"=");
    std::string name = line.substr(1, close - 1), data = line.substr(close + 2), shown;
    // A quoted text stands for a string with its terminator, hence sz0. A string without one has
    // to come as hex(1), handled below.
    if (data.front() == '"') {
      shown = "sz0 ";
      for (size_t i = 1; i + 1 < data.size(); ++i) shown += data[i] == '\\' ? data[++i] : data[i];
    } else if (data.rfind("dword:", 0) == 0) {
      unsigned long n = std::stoul(data.substr(6), nullptr, 16);
      char b[40];
      std::snprintf(b, sizeof b, "dword 0x%08lX %lu", n, n);
      shown = b;
    } else if (data.rfind("hex:", 0) == 0) {
      // There is no blank after the word, because each byte brings its own. An empty list
      // therefore gives plain "binary", as `reg get` does.
      shown = "binary";
      char b[4];
      for (int v : hexBytes(data.substr(4))) {
        std::snprintf(b, sizeof b, " %02X", v);
        shown += b;
      }
    } else if (data.rfind("hex(1):", 0) == 0) {
      shown = "sz ";
      std::vector<int> units = hexBytes(data.substr(7));
      // Every second byte is the low half of a unit, enough for ASCII: 72,00,61,00,77,00 gives
      // "raw".
      for (size_t i = 0; i + 1 < units.size(); i += 2) shown += static_cast<char>(units[i]);
    }
    values[key + "|" + name] = shown;
  }
  return values;
}

TEST_F(RegistryCommandsTest, TheExportIsTheStandardFormAndReadsAsRegGetShows) {
  // The long root name is needed here, since the section lines of the export use it and the lookup
  // in the map compares exactly.
  const std::string key = "HKEY_CURRENT_USER\\Software\\Cmd\\Export";
  Ok({"reg", "set", key, "Text", "sz0", "say \"hi\" C:\\path"});
  Ok({"reg", "set", key, "Count", "dword", "0x1234ABCD"});
  Ok({"reg", "set", key, "Bytes", "binary", "00 7f ff"});
  Ok({"reg", "set", key, "Empty", "binary"});
  Ok({"reg", "set", key, "Bare", "sz", "raw"});  // no terminator: only hex(1) keeps it exact
  Ok({"reg", "set", key + "\\Sub", "Deep", "dword", "7"});
  std::string file = device().root() + "/export.reg";
  Ok({"reg", "export", file});
  std::map<std::string, std::string> read = ReadStandardReg(file);
  // The map serves only as a list of places, and its empty values are ignored. The expected text
  // comes from `reg get`, so two separate ways of reading the same value are compared.
  for (const auto& [where, value] : std::map<std::string, std::string>{
           {key + "|Text", ""}, {key + "|Count", ""}, {key + "|Bytes", ""}, {key + "|Empty", ""}, {key + "|Bare", ""},
           {key + "\\Sub|Deep", ""}}) {
    (void)value;
    std::string k = where.substr(0, where.find('|')), name = where.substr(where.find('|') + 1);
    // This must stop the test, because read[where] would add an empty entry for a missing place
    // and hide the cause.
    ASSERT_TRUE(read.count(where)) << where;
    EXPECT_EQ(read[where], Ok({"reg", "get", k, name})) << where;
  }
}

TEST_F(RegistryCommandsTest, AHandWrittenStandardFileImports) {
  const std::string text =
      "Windows Registry Editor Version 5.00\r\n"
      "\r\n"
      "; written by hand\r\n"
      "[HKEY_CURRENT_USER\\Software\\Cmd\\Hand]\r\n"
      "\"Name\"=\"caf\xC3\xA9 \\\"quoted\\\"\"\r\n"
      "\"Count\"=dword:0000000c\r\n"
      "\"Long\"=hex:01,02,03,\\\r\n"
      "  04,05\r\n"
      "@=\"default\"\r\n"
      "\"Path\"=hex(2):25,00,00,00\r\n"
      "\r\n"
      "[HKEY_LOCAL_MACHINE\\Software\\Cmd\\Hand\\Gone]\r\n"
      "\"x\"=dword:1\r\n"
      "[-HKEY_LOCAL_MACHINE\\Software\\Cmd\\Hand\\Gone]\r\n";
  const std::string key = "HKCU\\Software\\Cmd\\Hand";
  // The check ends by deleting the key, so the second import has to create every value again and
  // cannot pass on what the first one left.
  auto check = [&](const char* how) {
    EXPECT_EQ(Ok({"reg", "get", key, "Name"}), "sz0 caf\xC3\xA9 \"quoted\"") << how;
    EXPECT_EQ(Ok({"reg", "get", key, "Count"}), "dword 0x0000000C 12") << how;
    EXPECT_EQ(Ok({"reg", "get", key, "Long"}), "binary 01 02 03 04 05") << how;
    EXPECT_EQ(Ok({"reg", "get", key, ""}), "sz0 default") << how;
    // The bytes 25,00,00,00 are a percent sign and a terminator, and type 2 with a terminator is
    // shown as expand_sz0.
    EXPECT_EQ(Ok({"reg", "get", key, "Path"}), "expand_sz0 %") << how;
    // Gone is filled by one section and removed by a later one, so its absence shows that sections
    // apply in file order.
    Fails({"reg", "list", "HKLM\\Software\\Cmd\\Hand\\Gone"});
    Ok({"reg", "delete", key});
  };
  // As registry editors save it: UTF-16LE with its mark.
  std::u16string units;
  for (size_t i = 0; i < text.size();) {
    unsigned char c = static_cast<unsigned char>(text[i]);
    if (c < 0x80) {
      units += static_cast<char16_t>(c);
      ++i;
    } else {  // the two-byte é
      // The lead byte gives its low five bits and the next byte its low six: C3 A9 becomes 0xC0 |
      // 0x29 = 0xE9.
      units += static_cast<char16_t>(((c & 0x1F) << 6) | (static_cast<unsigned char>(text[i + 1]) & 0x3F));
      i += 2;
    }
  }
  std::string utf16 = "\xFF\xFE";
  for (char16_t u : units) {
    // The low byte goes first, to match the FF FE mark: 0xE9 is written as E9 00.
    utf16 += static_cast<char>(u & 0xFF);
    utf16 += static_cast<char>(u >> 8);
  }
  std::string file = device().root() + "/hand.reg";
  std::ofstream(file, std::ios::binary) << utf16;
  Ok({"reg", "import", file});
  check("UTF-16");
  // As a text editor saves it: UTF-8.
  std::ofstream(file, std::ios::binary | std::ios::trunc) << text;
  Ok({"reg", "import", file});
  check("UTF-8");
}

TEST_F(RegistryCommandsTest, WrongStandardFilesAreRefusedWhole) {
  struct Case {
    const char* what;
    std::string content;
    const char* says;
  };
  const std::string header = "Windows Registry Editor Version 5.00\n";
  const Case cases[] = {
      {"no header", "[HKEY_CURRENT_USER\\Software\\Cmd\\W]\n", "does not begin with"},
      {"a bad dword", header + "[HKCU\\Software\\Cmd\\W]\n\"a\"=dword:xyz\n", "line 3: dword"},
      {"a bad hex list", header + "[HKCU\\Software\\Cmd\\W]\n\"a\"=hex:1,2\n", "line 3: hex"},
      {"another root", header + "[HKEY_CLASSES_ROOT\\x]\n", "line 2: unknown root"},
      {"an unquoted text", header + "[HKCU\\Software\\Cmd\\W]\n\"a\"=text\n", "line 3:"},
  };
  std::string file = device().root() + "/wrong.reg";
  for (const Case& c : cases) {
    std::ofstream(file, std::ios::binary | std::ios::trunc) << c.content;
    std::string why = Fails({"reg", "import", file});
    EXPECT_NE(why.find(c.says), std::string::npos) << c.what << ": " << why;
    // In several cases a valid line for key W comes before the bad one, so this shows that the
    // good part was not applied either.
    Fails({"reg", "list", "HKCU\\Software\\Cmd\\W"});
  }
}

TEST_F(RegistryCommandsTest, ANewPhoneHasTheSystemStateValues) {
  EXPECT_EQ(Ok({"reg", "get", "HKLM\\System\\State\\Phone", "Status"}), "dword 0x00000000 0");
  EXPECT_EQ(Ok({"reg", "get", "HKCU\\System\\State\\Phone", "Missed Call Count"}), "dword 0x00000000 0");
  // Each entry is a path below Messages, and the voice mail counter lies one level deeper than the
  // others.
  for (const char* counter : {"SMS\\Unread", "MMS\\Unread", "VMail\\Total\\Unread", "TotalEmail\\Unread"})
    EXPECT_EQ(Ok({"reg", "get", std::string("HKCU\\System\\State\\Messages\\") + counter, "Count"}),
              "dword 0x00000000 0");
  // The value exists and holds an empty string with its terminator. A missing value would make the
  // command fail instead.
  EXPECT_EQ(Ok({"reg", "get", "HKCU\\ControlPanel\\Owner", "Name"}), "sz0");
  EXPECT_EQ(Ok({"reg", "get", "HKCU\\ControlPanel\\Owner", "Telephone"}), "sz0");
  EXPECT_EQ(Ok({"reg", "get", "HKCU\\ControlPanel\\Keybd", "StylusOutStatus"}), "dword 0x00000000 0");
  EXPECT_EQ(Ok({"reg", "get", "HKCU\\ControlPanel\\SoundCategories\\Ring", "InitVol"}), "dword 0x00000003 3");
}

}  // namespace
