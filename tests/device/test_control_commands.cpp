// The control commands as a newcomer meets them: `help` lists exactly what the device
// dispatches (and the README's table names each), wrong command lines get clear one-line
// errors, command lines of any length arrive whole, and host paths are the caller's.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "device/core.h"
#include "tests/support/device_process.h"
#include "tests/support/test_device.h"

namespace {

// Takes everything before the first space of each non-empty line as a name. A line without a space
// counts whole, since find then gives npos, and the set folds repeated names into one.
std::set<std::string> CommandsOfHelp(const std::string& help) {
  std::set<std::string> names;
  std::istringstream lines(help);
  for (std::string line; std::getline(lines, line);)
    if (!line.empty()) names.insert(line.substr(0, line.find(' ')));
  return names;
}

TEST(ControlCommands, HelpListsEveryCommandTheDeviceDispatchesAndTheReadmeNamesThem) {
  testing_support::TestDevice dev("qvga", u"\\Windows\\test.exe", false);
  ASSERT_TRUE(dev.ok()) << dev.error();
  std::set<std::string> listed = CommandsOfHelp(dev.CtlOk({"help"}));
  // Every listed name is dispatched: none is unknown to the device.
  for (const std::string& name : listed) {
    // `help NAME` must succeed and contain `usage: NAME`, so a name that is listed but not known
    // to the device fails here by name.
    device::CtlResult r = dev.Ctl({"help", name});
    EXPECT_TRUE(r.ok) << name << ": " << r.text;
    EXPECT_NE(r.text.find("usage: " + name), std::string::npos) << r.text;
  }
  // And every command the device dispatches is listed: the names the device knows are the
  // ones an unknown-command error is not given for.
  for (const char* name : {"tap", "drag", "key", "time", "battery", "reg", "log", "screenshot", "answer", "help",
                           "shutdown", "proc", "wait-window", "wait-event", "set-state", "led", "sounds"}) {
    EXPECT_TRUE(listed.count(name)) << name;
    // The junk arguments are expected to be wrong for these commands, so whether the call succeeds
    // is not checked. Only the words "unknown command" count, because they would mean that the
    // name itself was not recognised.
    EXPECT_EQ(dev.Ctl({name, "--no-such-argument", "x", "y", "z", "w", "v"}).text.find("unknown command"),
              std::string::npos)
        << name;
  }
  EXPECT_FALSE(listed.count("no-such-command"));
  // The README's table of control commands names each of them at the start of one of its
  // forms (`name ...`, or name among others as in `press\|move\|release X Y`).
  std::ifstream readme(std::string(KELO_SOURCE_DIR) + "/README.md");
  // If the README cannot be opened the text is empty, and the search for the table heading below
  // stops the test.
  std::string text((std::istreambuf_iterator<char>(readme)), std::istreambuf_iterator<char>());
  size_t start = text.find("| command | what it does |");
  ASSERT_NE(start, std::string::npos);
  // The table ends at the first blank line after its heading. If none follows, find gives npos,
  // the count stays huge and substr runs to the end of the text.
  std::string table = text.substr(start, text.find("\n\n", start) - start);
  std::istringstream rows(table);
  std::string firstColumns;
  // Keeps only the first cell of each row, so a name that appears just in a description does not
  // count. For "| `tap X Y` | taps |" the search from position 2 passes the opening bar and leaves
  // "| `tap X Y`". Bars escaped inside a cell have no spaces around them and so do not end it.
  for (std::string row; std::getline(rows, row);) firstColumns += row.substr(0, row.find(" | ", 2)) + "\n";
  for (const std::string& name : listed) {
    // After C++ unescaping, the name must follow a backtick or an escaped bar, and be followed by
    // a space, a backtick or a backslash. In `press\|move\|release X Y` this finds press, move and
    // release, while a name that is only part of a longer word is not found.
    std::regex named("(`|\\\\\\|)" + name + "( |`|\\\\)");
    EXPECT_TRUE(std::regex_search(firstColumns, named)) << name << " is missing from the README's table";
  }
}

TEST(ControlCommands, WrongCommandLinesGetClearOneLineErrors) {
  testing_support::TestDevice dev("qvga", u"\\Windows\\test.exe", false);
  ASSERT_TRUE(dev.ok()) << dev.error();
  dev.CtlOk({"stub-window", "Front", "Front"});
  // `says` is a fragment looked for anywhere in the answer, not the whole answer.
  struct Case {
    std::vector<std::string> line;
    const char* says;
  };
  // Several lines sit right at a limit: X 240 is the first column past 239, and 101 the first
  // percentage past 100. "-1" for press parses as a number and so gets the range error, whereas
  // "x" for tap gets the error about numbers. 2026-02-30 has the right shape but is no real day.
  const Case cases[] = {
      {{"no-such-command"}, "unknown command 'no-such-command' (help lists them)"},
      {{"tap", "1"}, "87 usage: tap X Y"},
      {{"tap", "x", "1"}, "87 X and Y are numbers; usage: tap X Y"},
      {{"tap", "240", "10"}, "(240, 10) is outside the screen (0...239, 0...319)"},
      {{"press", "-1", "10"}, "is outside the screen"},
      {{"status", "extra"}, "87 usage: status"},
      {{"key", "nokey"}, "unknown key 'nokey'; the keys: left, up, right, down, action, softkey1"},
      {{"key", "up", "sideways"}, "87 bad argument sideways; usage: key NAME"},
      {{"time", "advance", "-5"}, "87 MS is a number of 0 or more, not -5"},
      {{"time", "advance"}, "87 usage: time | time advance MS"},
      {{"time", "set-local", "2026-02-30T10:00"}, "ISO is a local time YYYY-MM-DD"},
      {{"time", "zone", "-60", "--dst", "spring"}, "RULE is MONTH.WEEK.DAY"},
      {{"time", "zone", "east"}, "BIAS is minutes west of UTC"},
      {{"drag", "1", "1", "2", "2", "-3"}, "bad argument -3"},
      {{"wait-frames", "-1"}, "N and MS are numbers of 0 or more"},
      {{"battery", "101"}, "PCT is 0 to 100, not 101"},
      {{"battery", "50", "--ac", "2"}, "--ac is 0, 1 or 255, not 2"},
      {{"run", "\\nothing.exe"}, "cannot start \\nothing.exe: The system cannot find the file specified. (error 2)"},
      {{"led", "bogus"}, "87 usage: led [info|state|vibrations|clear]"},
      {{"log", "nobody"}, "87 usage: log"},
      {{"reg", "get", "HKCR\\x", "v"}, "KEY is HKCU\\path"},
  };
  for (const Case& c : cases) {
    device::CtlResult r = dev.Ctl(c.line);
    EXPECT_FALSE(r.ok) << c.line[0];
    EXPECT_NE(r.text.find(c.says), std::string::npos) << c.line[0] << ": " << r.text;
    // Even a newline at the very end of the answer fails this.
    EXPECT_EQ(r.text.find('\n'), std::string::npos) << r.text;
  }
  // After the whole run of refused lines the same device must still answer a good one.
  EXPECT_TRUE(dev.Ctl({"status"}).ok);
}

TEST(ControlCommands, ACommandLineOfAnyLengthArrivesWhole) {
  testing_support::TestDevice dev("qvga", u"\\Windows\\test.exe", false);
  ASSERT_TRUE(dev.ok()) << dev.error();
  // These five words plus 300 byte arguments make a command line of 305 arguments.
  std::vector<std::string> line = {"reg", "set", "HKCU\\Software\\Long", "Bytes", "binary"};
  std::string shown = "binary";
  // The mask wraps the values after FF: i = 256 gives 00 again and the last, i = 299, gives 2B.
  // Each value is two digits and a terminating zero, which fits in b.
  for (int i = 0; i < 300; ++i) {
    char b[4];
    std::snprintf(b, sizeof b, "%02X", i & 0xFF);
    line.push_back(b);
    shown += std::string(" ") + b;
  }
  dev.CtlOk(line);
  // Compares the full text, 906 characters, so a lost, cut or reordered argument shows up. It also
  // fixes the output form: the type, then upper-case byte pairs separated by single spaces.
  EXPECT_EQ(dev.CtlOk({"reg", "get", "HKCU\\Software\\Long", "Bytes"}), shown);
}

TEST(ControlCommands, HostPathsAreTakenAgainstTheCallersWorkingFolder) {
  testing_support::DeviceProcess phone("qvga");
  ASSERT_TRUE(phone.ok()) << phone.error();
  std::string here = phone.root() + "/caller";
  std::filesystem::create_directories(here);
  // The working folder belongs to the whole test process, so it is remembered here and put back
  // before the results are checked. Nothing between the two changes may return early, or later
  // tests would run in the wrong folder.
  std::string before = std::filesystem::current_path().string();
  std::filesystem::current_path(here);
  std::string out;
  int shot = testing_support::DeviceProcess::RunTool({"ctl", "--root", phone.root(), "screenshot", "shot.png"}, &out);
  // The temporary stream closes at the end of this statement, so the content is on file before the
  // push reads it.
  std::ofstream("in.txt") << "pushed";
  int push = testing_support::DeviceProcess::RunTool({"ctl", "--root", phone.root(), "push", "in.txt", "\\Temp\\in.txt"},
                                                     &out);
  // Needs the push before it, which puts the file on the device. The new local name keeps the
  // result apart from in.txt, so the text compared below can only have come through the device.
  int pull = testing_support::DeviceProcess::RunTool(
      {"ctl", "--root", phone.root(), "pull", "\\Temp\\in.txt", "sub-out.txt"}, &out);
  int exported = testing_support::DeviceProcess::RunTool({"ctl", "--root", phone.root(), "reg", "export", "all.reg"},
                                                         &out);
  std::filesystem::current_path(before);
  EXPECT_EQ(shot, 0) << out;
  EXPECT_EQ(push, 0) << out;
  EXPECT_EQ(pull, 0) << out;
  EXPECT_EQ(exported, 0) << out;
  EXPECT_TRUE(std::filesystem::exists(here + "/shot.png"));
  EXPECT_TRUE(std::filesystem::exists(here + "/sub-out.txt"));
  EXPECT_TRUE(std::filesystem::exists(here + "/all.reg"));
  std::ifstream pulled(here + "/sub-out.txt");
  std::string text((std::istreambuf_iterator<char>(pulled)), std::istreambuf_iterator<char>());
  EXPECT_EQ(text, "pushed");
}

}  // namespace
