// The log files against an in-process phone: paths, the older logs kept with
// DebugOn, the byte-order mark, the two line forms read back as UTF-16, cut
// lines, closing, failures, and lines of several threads at once.
#include "library/log_file.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <regex>
#include <set>
#include <thread>
#include <vector>

#include "library/debug_on.h"
#include "library/display_angle.h"
#include "platform/files/files.h"
#include "platform/kernel/errors.h"
#include "platform/kernel/handles.h"
#include "platform/kernel/system_info.h"
#include "platform/text/utf.h"
#include "platform/time/clock.h"
#include "platform/time/time_conversion.h"
#include "tests/support/shared_device.h"

namespace {

const char kConfigKey[] = "HKCU\\Software\\Dovra\\Kelo";
const char16_t kKeloLog[] = u"\\Program Files\\Kelo\\kelo.log";
// The profile's free physical memory, the same on every call.
const char kFreeMemory[] = "67108864";

class LogFileTest : public testing_support::SharedDeviceTest<LogFileTest> {
 protected:
  void SetUp() override {
    SharedDeviceTest::SetUp();
    if (HasFatalFailure()) return;
    // 1 June 2009 09:05:07 local time.
    SYSTEMTIME t{2009, 6, 1, 1, 9, 5, 7, 0};
    FILETIME f{};
    ASSERT_TRUE(SystemTimeToFileTime(&t, &f));
    int64_t v = (static_cast<int64_t>(f.dwHighDateTime) << 32) | f.dwLowDateTime;
    platform::clock::UseManualClock(1000, v / 10000);
    SetDebugOn(nullptr);
    // Every test starts from a folder without logs.
    for (const char16_t* suffix : {u"", u".1", u".2", u".3", u".4", u".5", u".6", u".7", u".8", u".9", u".10"}) {
      std::u16string p = std::u16string(kKeloLog) + suffix;
      DeleteFileW(p.c_str());
    }
    DeleteFileW(u"\\Program Files\\Kelo\\kelo Settings.log");
    ConstructLogFile(&log_);
  }
  void TearDown() override {
    CloseLogFile(&log_);
    CloseLogFile(&ProgramLog);
    ProgramDebugOn = 0;
    SetDebugOn(nullptr);
    platform::clock::UseRealClock();
  }

  // `DebugOn` as "binary 01", "dword 1", ...; null deletes it.
  static void SetDebugOn(const char* typeAndData) {
    if (!typeAndData) {
      device().Ctl({"reg", "delete", kConfigKey, "DebugOn"});
      return;
    }
    std::string s = typeAndData;
    size_t space = s.find(' ');
    device().CtlOk({"reg", "set", kConfigKey, "DebugOn", s.substr(0, space), s.substr(space + 1)});
  }

  static std::string Bytes(const std::u16string& devicePath) {
    std::string host;
    for (char16_t c : devicePath) host += c == u'\\' ? '/' : static_cast<char>(c);
    std::ifstream in(device().fs() + host, std::ios::binary);
    if (!in) return "<missing>";
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }

  // The file as UTF-16LE text (a byte-order mark dropped), in UTF-8.
  static std::string Text(const std::u16string& devicePath, bool* hadMark = nullptr) {
    std::string b = Bytes(devicePath);
    if (b == "<missing>") return b;
    EXPECT_EQ(b.size() % 2, 0u) << "not whole UTF-16 units";
    std::u16string units;
    for (size_t i = 0; i + 1 < b.size(); i += 2)
      units += static_cast<char16_t>(static_cast<uint8_t>(b[i]) | (static_cast<uint8_t>(b[i + 1]) << 8));
    bool mark = !units.empty() && units[0] == 0xFEFF;
    if (hadMark) *hadMark = mark;
    return platform::Utf16ToUtf8(mark ? units.substr(1) : units);
  }

  static std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    size_t start = 0;
    while (start < text.size()) {
      size_t end = text.find("\r\n", start);
      if (end == std::string::npos) {
        lines.push_back(text.substr(start));
        break;
      }
      lines.push_back(text.substr(start, end - start));
      start = end + 2;
    }
    return lines;
  }

  // One start of a program that logs: the opener, one start-up line, a line only with
  // debugging on, the angle helper (which logs itself with debugging on), and the exit.
  static void RunProgram(const std::string& startupText) {
    ConstructLogFile(&ProgramLog);
    OpenLogFile(&ProgramLog, u"kelo.log", LOG_WITH_MEMORY);
    ProgramDebugOn = ReadDebugOn();
    LogPrintf(u"start %s", platform::Utf8ToUtf16(startupText));
    if (ProgramDebugOn) LogPrintf(u"debug line");
    GetDisplayAngle();
    CloseLogFile(&ProgramLog);
  }

  LogFile log_;
};

TEST_F(LogFileTest, WithoutDebugOnTheLogHoldsTheMarkAndCopiesNothing) {
  // A log of an earlier run and an older one are there.
  OpenLogFile(&log_, u"kelo.log", LOG_WITH_MEMORY);
  WriteLogLine(&log_, u"earlier");
  CloseLogFile(&log_);
  ASSERT_TRUE(CopyFileW(kKeloLog, u"\\Program Files\\Kelo\\kelo.log.1", FALSE));
  std::string older = Bytes(u"\\Program Files\\Kelo\\kelo.log.1");

  OpenLogFile(&log_, u"kelo.log", LOG_WITH_MEMORY);
  EXPECT_EQ(Bytes(kKeloLog), std::string("\xFF\xFE"));
  EXPECT_EQ(Bytes(u"\\Program Files\\Kelo\\kelo.log.1"), older);
  EXPECT_EQ(Bytes(u"\\Program Files\\Kelo\\kelo.log.2"), "<missing>");
}

TEST_F(LogFileTest, StartsWithDebugOnKeepNineOlderLogs) {
  SetDebugOn("binary 01");
  for (int run = 1; run <= 12; ++run) RunProgram("run " + std::to_string(run));

  // The current log is run 12, ".1" the run before, ".9" run 3; nothing beyond ".9".
  auto firstLine = [](const std::u16string& path) {
    bool mark = false;
    std::vector<std::string> lines = Lines(Text(path, &mark));
    EXPECT_TRUE(mark) << platform::Utf16ToUtf8(path);
    return lines.empty() ? std::string() : lines[0];
  };
  EXPECT_EQ(firstLine(kKeloLog), std::string("09:05:07 \t") + kFreeMemory + " \tstart run 12");
  for (int n = 1; n <= 9; ++n) {
    std::u16string path = std::u16string(kKeloLog) + u"." + platform::Utf8ToUtf16(std::to_string(n));
    EXPECT_EQ(firstLine(path), std::string("09:05:07 \t") + kFreeMemory + " \tstart run " + std::to_string(12 - n))
        << n;
  }
  EXPECT_EQ(Bytes(std::u16string(kKeloLog) + u".10"), "<missing>");
}

TEST_F(LogFileTest, WithoutDebugOnOnlyTheStartUpLinesAppear) {
  RunProgram("alone");
  EXPECT_EQ(Lines(Text(kKeloLog)), (std::vector<std::string>{
                                       std::string("09:05:07 \t") + kFreeMemory + " \tstart alone",
                                       std::string("09:05:07 \t") + kFreeMemory + " \tquit",
                                   }));
  EXPECT_EQ(Bytes(std::u16string(kKeloLog) + u".1"), "<missing>");

  // With debugging on the same start writes its debug lines as well.
  SetDebugOn("binary 01");
  RunProgram("debugging");
  std::vector<std::string> lines = Lines(Text(kKeloLog));
  ASSERT_EQ(lines.size(), 4u);
  EXPECT_NE(lines[1].find("\tdebug line"), std::string::npos);
  EXPECT_NE(lines[2].find("\tAngle=0"), std::string::npos);
}

TEST_F(LogFileTest, EveryLineIsUtf16WithTheTimeFirst) {
  OpenLogFile(&log_, u"kelo.log", LOG_WITH_MEMORY);
  WriteLogLine(&log_, u"Wetter \u00FCber 20\u00B0C \u25B2");
  platform::clock::Advance(3723000);  // 1 h 2 min 3 s later
  WriteLogLine(&log_, nullptr);
  CloseLogFile(&log_);
  std::string raw = Bytes(kKeloLog);
  // UTF-16LE: "0" is 30 00 right after the mark.
  ASSERT_GE(raw.size(), 4u);
  EXPECT_EQ(raw.substr(0, 4), std::string("\xFF\xFE\x30\x00", 4));
  std::vector<std::string> lines = Lines(Text(kKeloLog));
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_EQ(lines[0], std::string("09:05:07 \t") + kFreeMemory + " \tWetter \u00FCber 20\u00B0C \u25B2");
  EXPECT_EQ(lines[1], std::string("10:07:10 \t") + kFreeMemory + " \t");
  EXPECT_EQ(lines[2], std::string("10:07:10 \t") + kFreeMemory + " \tquit");
  // The memory column is the device's value and does not move.
  MEMORYSTATUS status{};
  GlobalMemoryStatus(&status);
  EXPECT_EQ(std::to_string(status.dwAvailPhys), kFreeMemory);
}

TEST_F(LogFileTest, PlainLogHasNoMarkAndTheFormWithoutMemory) {
  // A log of an earlier run is emptied.
  OpenPlainLogFile(&log_, u"kelo Settings.log", LOG_WITHOUT_MEMORY);
  WriteLogLine(&log_, u"earlier run");
  CloseLogFile(&log_);
  OpenPlainLogFile(&log_, u"kelo Settings.log", LOG_WITHOUT_MEMORY);
  WriteLogLine(&log_, u"Settings");
  CloseLogFile(&log_);
  bool mark = true;
  EXPECT_EQ(Lines(Text(u"\\Program Files\\Kelo\\kelo Settings.log", &mark)),
            (std::vector<std::string>{"09:05:07 \tSettings", "09:05:07 \tquit"}));
  EXPECT_FALSE(mark);
}

TEST_F(LogFileTest, PlainLogTakesShortAndDriveNamesUnchanged) {
  struct Case {
    const char16_t* name;
    const char16_t* where;  // the device path the file must be at
  };
  const Case cases[] = {
      {u"a.l", u"\\a.l"},            // fewer than 4 characters: the name is the path
      {u"abcd", u"\\Program Files\\Kelo\\abcd"},  // four characters: beside the program
  };
  for (const Case& c : cases) {
    DeleteFileW(c.where);
    LogFile log;
    OpenPlainLogFile(&log, c.name, LOG_WITHOUT_MEMORY);
    HANDLE h = log.handle.load();
    EXPECT_TRUE(h && h != INVALID_HANDLE_VALUE) << platform::Utf16ToUtf8(c.name);
    CloseLogFile(&log);
    EXPECT_NE(GetFileAttributesW(c.where), INVALID_FILE_ATTRIBUTES) << platform::Utf16ToUtf8(c.name);
    DeleteFileW(c.where);
  }
  // A name with ':' second is taken unchanged too; the phone's file system has no drive
  // letters and refuses the name, so the log is not created and its lines are lost.
  LogFile log;
  OpenPlainLogFile(&log, u"C:\\kelo.log", LOG_WITHOUT_MEMORY);
  EXPECT_EQ(log.handle.load(), INVALID_HANDLE_VALUE);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_NAME));
  WriteLogLine(&log, u"lost");
  CloseLogFile(&log);
}

TEST_F(LogFileTest, PathsTooLongGiveNoLog) {
  // The program's folder "\Program Files\Kelo\" is 20 characters; OpenLogFile keeps room for
  // ".9", OpenPlainLogFile needs only the path itself within 259.
  struct Case {
    bool plain;
    size_t nameLength;
    bool opens;
  };
  const Case cases[] = {
      {false, 259 - 20 - 2, true},
      {false, 259 - 20 - 1, false},
      {true, 259 - 20, true},
      {true, 259 - 20 + 1, false},
      {true, 300, false},  // a long name is never taken unchanged
  };
  for (const Case& c : cases) {
    std::u16string name(c.nameLength - 4, u'n');
    name += u".log";
    LogFile log;
    if (c.plain)
      OpenPlainLogFile(&log, name.c_str(), LOG_WITHOUT_MEMORY);
    else
      OpenLogFile(&log, name.c_str(), LOG_WITHOUT_MEMORY);
    HANDLE h = log.handle.load();
    if (c.opens) {
      EXPECT_TRUE(h && h != INVALID_HANDLE_VALUE) << c.plain << " " << c.nameLength;
    } else {
      EXPECT_EQ(h, nullptr) << c.plain << " " << c.nameLength;
    }
    CloseLogFile(&log);
    std::u16string path = u"\\Program Files\\Kelo\\" + name;
    if (c.opens) DeleteFileW(path.c_str());
  }
  // Null and empty names give no log either.
  LogFile log;
  OpenLogFile(&log, nullptr, LOG_WITH_MEMORY);
  EXPECT_EQ(log.handle.load(), nullptr);
  OpenPlainLogFile(&log, u"", LOG_WITH_MEMORY);
  EXPECT_EQ(log.handle.load(), nullptr);
}

TEST_F(LogFileTest, LongLinesAreCutAt259Characters) {
  OpenLogFile(&log_, u"kelo.log", LOG_WITHOUT_MEMORY);
  // The prefix "09:05:07 \t" is 10 characters: 247 of text and CR LF fill 259 exactly.
  std::u16string fits(247, u'f');
  std::u16string over(248, u'o');
  std::u16string long300(300, u'x');
  WriteLogLine(&log_, fits.c_str());
  WriteLogLine(&log_, over.c_str());
  WriteLogLine(&log_, long300.c_str());
  CloseLogFile(&log_);
  std::string text = Text(kKeloLog);
  std::string first = "09:05:07 \t" + std::string(247, 'f') + "\r\n";
  // Cut lines lose their CR LF and run into the next one.
  std::string second = "09:05:07 \t" + std::string(248, 'o') + "\r";
  std::string third = "09:05:07 \t" + std::string(249, 'x');
  EXPECT_EQ(text, first + second + third + "09:05:07 \tquit\r\n");
  EXPECT_EQ(third.size(), 259u);
}

TEST_F(LogFileTest, LogPrintfWritesToTheProgramLogWithItsArguments) {
  OpenLogFile(&ProgramLog, u"kelo.log", LOG_WITHOUT_MEMORY);
  const char16_t* outside = u"%d%s%n";  // a text from outside is an argument, never a format
  LogPrintf(u"WM%d.%d %d A=%d D=%d", 5, 2, 21234, 0, 3);
  LogPrintf(u"File (%s)", outside);
  LogPrintf(u"100%% done");
  std::u16string long300(300, u'y');
  LogPrintf(u"%s", long300);
  CloseLogFile(&ProgramLog);
  std::vector<std::string> lines = Lines(Text(kKeloLog));
  ASSERT_GE(lines.size(), 4u);
  EXPECT_EQ(lines[0], "09:05:07 \tWM5.2 21234 A=0 D=3");
  EXPECT_EQ(lines[1], "09:05:07 \tFile (%d%s%n)");
  EXPECT_EQ(lines[2], "09:05:07 \t100% done");
  EXPECT_EQ(lines[3].substr(0, 10 + 249), "09:05:07 \t" + std::string(249, 'y'));
}

TEST_F(LogFileTest, FormatsWithPercentNAreRefused) {
  // LogPrintf(u"%n") does not compile; the test that decides it:
  static_assert(!IsSafeLogFormat(u"count %n"));
  static_assert(!IsSafeLogFormat(u"%5ln"));
  static_assert(!IsSafeLogFormat(u"%I64n"));
  static_assert(IsSafeLogFormat(u"100%%n"));
  static_assert(IsSafeLogFormat(u"%s %d %0X %%"));
  static_assert(IsSafeLogFormat(u"trailing %"));
  EXPECT_FALSE(IsSafeLogFormat(u"%-3hn"));
  EXPECT_TRUE(IsSafeLogFormat(nullptr));
}

TEST_F(LogFileTest, ClosingALogNeverOpenedDoesNothing) {
  LogFile log;
  CloseLogFile(&log);
  EXPECT_EQ(log.handle.load(), nullptr);
  WriteLogLine(&log, u"nowhere");
  CloseLogFile(nullptr);
  WriteLogLine(nullptr, u"nowhere");
  // A closed log takes no more lines and a second close adds no second "quit".
  OpenLogFile(&log_, u"kelo.log", LOG_WITHOUT_MEMORY);
  CloseLogFile(&log_);
  WriteLogLine(&log_, u"late");
  CloseLogFile(&log_);
  EXPECT_EQ(Lines(Text(kKeloLog)), (std::vector<std::string>{"09:05:07 \tquit"}));
}

TEST_F(LogFileTest, AnOpenLogStaysOpenWhenOpenedAgain) {
  OpenLogFile(&log_, u"kelo.log", LOG_WITHOUT_MEMORY);
  HANDLE first = log_.handle.load();
  WriteLogLine(&log_, u"one");
  OpenLogFile(&log_, u"kelo.log", LOG_WITH_MEMORY);
  EXPECT_EQ(log_.handle.load(), first);
  EXPECT_EQ(log_.form, LOG_WITHOUT_MEMORY);
  WriteLogLine(&log_, u"two");
  CloseLogFile(&log_);
  EXPECT_EQ(Lines(Text(kKeloLog)), (std::vector<std::string>{"09:05:07 \tone", "09:05:07 \ttwo", "09:05:07 \tquit"}));
}

TEST_F(LogFileTest, ALogThatCannotBeCreatedLosesItsLinesSilently) {
  OpenLogFile(&log_, u"kelo.log", LOG_WITHOUT_MEMORY);
  CloseLogFile(&log_);
  ASSERT_TRUE(SetFileAttributesW(kKeloLog, FILE_ATTRIBUTE_READONLY));
  OpenLogFile(&log_, u"kelo.log", LOG_WITHOUT_MEMORY);
  EXPECT_EQ(log_.handle.load(), INVALID_HANDLE_VALUE);
  WriteLogLine(&log_, u"lost");
  CloseLogFile(&log_);
  EXPECT_EQ(log_.handle.load(), nullptr);
  ASSERT_TRUE(SetFileAttributesW(kKeloLog, FILE_ATTRIBUTE_NORMAL));
  EXPECT_EQ(Lines(Text(kKeloLog)), (std::vector<std::string>{"09:05:07 \tquit"}));
}

TEST_F(LogFileTest, LinesOfSeveralThreadsNeverMix) {
  OpenLogFile(&ProgramLog, u"kelo.log", LOG_WITH_MEMORY);
  constexpr int kThreads = 4;
  constexpr int kLines = 250;
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t) {
    threads.emplace_back([t] {
      for (int i = 0; i < kLines; ++i) LogPrintf(u"thread %d line %d of the watcher's work", t, i);
    });
  }
  for (auto& th : threads) th.join();
  CloseLogFile(&ProgramLog);
  std::vector<std::string> lines = Lines(Text(kKeloLog));
  ASSERT_EQ(lines.size(), static_cast<size_t>(kThreads * kLines + 1));
  std::regex form(std::string("09:05:07 \t") + kFreeMemory + " \tthread ([0-9]) line ([0-9]+) of the watcher's work");
  std::set<std::pair<int, int>> seen;
  for (size_t i = 0; i + 1 < lines.size(); ++i) {
    std::smatch m;
    ASSERT_TRUE(std::regex_match(lines[i], m, form)) << lines[i];
    seen.insert({std::stoi(m[1]), std::stoi(m[2])});
  }
  EXPECT_EQ(seen.size(), static_cast<size_t>(kThreads * kLines));
  EXPECT_EQ(lines.back(), std::string("09:05:07 \t") + kFreeMemory + " \tquit");
}

TEST_F(LogFileTest, DebugOnIsReadAsOneOrFourBytes) {
  struct Case {
    const char* value;  // null: missing
    uint8_t on;
  };
  const Case cases[] = {
      {nullptr, 0},       {"binary 01", 1},       {"binary 00", 0},    {"binary FF", 1},
      {"dword 1", 1},     {"dword 0", 0},         {"dword 0x100", 1},  {"binary 01 00", 0},
      {"binary 00 00 00 01", 1}, {"binary 01 00 00 00 00", 0}, {"sz0 1", 1} /* 4 bytes: "1" and NUL */,
      {"sz 1", 0} /* 2 bytes */,
  };
  for (const Case& c : cases) {
    SetDebugOn(c.value);
    EXPECT_EQ(ReadDebugOn(), c.on) << (c.value ? c.value : "missing");
  }
}

TEST_F(LogFileTest, OlderLogsAreKeptForFourByteDebugOnToo) {
  SetDebugOn("dword 1");
  RunProgram("first");
  RunProgram("second");
  std::vector<std::string> older = Lines(Text(std::u16string(kKeloLog) + u".1"));
  ASSERT_FALSE(older.empty());
  EXPECT_EQ(older[0], std::string("09:05:07 \t") + kFreeMemory + " \tstart first");
}

}  // namespace
