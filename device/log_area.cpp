// The programs' logs from control: each program keeps a UTF-16LE log beside its program
// file in \Program Files\Kelo (created anew at each start); `log` prints one as UTF-8 text,
// its last lines, or follows it as the program writes on.
#include <sys/stat.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>

#include "base/files/device_paths.h"
#include "base/utf.h"
#include "device/areas.h"
#include "device/core.h"
#include "device/ctl_args.h"

namespace device {
namespace {

struct ProgramLog {
  const char* program;  // as `log` names it
  const char* file;     // in \Program Files\Kelo
};
constexpr ProgramLog kLogs[] = {
    {"kelo", "kelo.log"}, {"pexo2", "Pexo2.log"}, {"settings", "kelo Settings.log"}, {"chooser", "keloc.log"}};

// How often a followed log is looked at.
constexpr uint32_t kFollowEveryMs = 100;

// UTF-16LE bytes as UTF-8 text with LF line ends; the byte-order mark is dropped. A unit cut
// in half, or a pair of surrogates cut between them, is left in *rest for the next read.
std::string DecodeLog(const std::string& bytes, std::string* rest) {
  size_t whole = bytes.size() & ~size_t{1};
  std::u16string units;
  for (size_t i = 0; i < whole; i += 2)
    units += static_cast<char16_t>(static_cast<uint8_t>(bytes[i]) | static_cast<uint8_t>(bytes[i + 1]) << 8);
  size_t keep = whole;
  if (!units.empty() && units.back() >= 0xD800 && units.back() <= 0xDBFF) {
    units.pop_back();
    keep -= 2;
  }
  *rest = bytes.substr(keep);
  if (!units.empty() && units.front() == 0xFEFF) units.erase(0, 1);
  std::string text = base::Utf16ToUtf8(units);
  text.erase(std::remove(text.begin(), text.end(), '\r'), text.end());
  return text;
}

std::string LastLines(const std::string& text, uint32_t count) {
  size_t at = text.size();
  if (at && text[at - 1] == '\n') --at;
  for (uint32_t n = 0; n < count; ++n) {
    size_t eol = at ? text.rfind('\n', at - 1) : std::string::npos;
    if (eol == std::string::npos) return text;
    at = eol;
  }
  return text.substr(at + 1);
}

// A log file being followed: where it was read to.
struct Follow {
  std::string host;
  size_t offset = 0;
  std::string rest;
  uint32_t nextLook = 0;
};

class LogArea {
 public:
  explicit LogArea(DeviceCore& core) : core_(core) {}

  // log PROGRAM [--follow] [--lines N]
  CtlPoll Log(const Args& a, CtlResult* immediate) {
    const ProgramLog* log = nullptr;
    for (const auto& l : kLogs)
      if (a[1] == l.program) log = &l;
    bool follow = false;
    uint32_t lines = 0;
    for (size_t i = 2; i < a.size(); ++i) {
      if (a[i] == "--follow") {
        follow = true;
      } else if (a[i] == "--lines" && i + 1 < a.size() && ParseCount(a[i + 1], &lines)) {
        ++i;
      } else {
        *immediate = CtlResult::Usage("bad argument " + a[i]);
        return nullptr;
      }
    }
    std::string devicePath = std::string("\\Program Files\\Kelo\\") + log->file;
    base::ResolvedPath r;
    uint32_t err = base::ResolveDevicePathIn(core_.folder().fs(), base::Utf8ToUtf16(devicePath), &r);
    if (err || (!follow && !r.exists)) {
      *immediate = CtlResult::Error("no log at " + devicePath + " (" + log->program + " has not run on this phone)");
      return nullptr;
    }
    std::string bytes;
    ReadAll(r.host, &bytes);
    std::string rest, text = DecodeLog(bytes, &rest);
    if (lines) text = LastLines(text, lines);
    if (!follow) {
      if (!text.empty() && text.back() == '\n') text.pop_back();
      *immediate = CtlResult::Ok(text);
      return nullptr;
    }
    // Followed: what is there now, then each part as the program writes it; a program that
    // starts again writes a new log, which is followed from its beginning.
    auto state = std::make_shared<Follow>();
    state->host = r.host;
    state->offset = bytes.size() - rest.size();
    state->rest.clear();
    auto first = std::make_shared<std::string>(text);
    return [this, state, first](CtlResult* out) {
      if (!first->empty()) {
        *out = CtlResult::More(*first);
        first->clear();
        return true;
      }
      if (static_cast<int32_t>(core_.Tick() - state->nextLook) < 0) return false;
      state->nextLook = core_.Tick() + kFollowEveryMs;
      struct stat st;
      if (::stat(state->host.c_str(), &st) != 0) return false;
      size_t size = static_cast<size_t>(st.st_size);
      if (size < state->offset) state->offset = 0;  // a new log
      if (size == state->offset) return false;
      std::string bytes;
      ReadAll(state->host, &bytes);
      if (bytes.size() <= state->offset) return false;
      std::string rest, text = DecodeLog(bytes.substr(state->offset), &rest);
      state->offset = bytes.size() - rest.size();
      if (text.empty()) return false;
      *out = CtlResult::More(text);
      return true;
    };
  }

 private:
  static void ReadAll(const std::string& path, std::string* bytes) {
    std::ifstream in(path, std::ios::binary);
    bytes->assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }

  DeviceCore& core_;
};

}  // namespace

void InstallLogArea(DeviceCore& core) {
  LogArea& area = core.Keep<LogArea>(core);
  core.AddDeferredCommand({"log",
                           {"kelo|pexo2|settings|chooser [--follow] [--lines N]"},
                           "a program's log as UTF-8 text (its last N lines; --follow goes on as it grows)"},
                          area, &LogArea::Log);
}

}  // namespace device
