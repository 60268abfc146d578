// The stand-ins of the phone's own programs that the lock screen opens: the messaging
// program tmail.exe, the phone program cprog.exe and the tasks program tasks.exe, each a
// file under \Windows that the phone runs as a process listed by its name with the command
// line it was given (`proc list`).
//
// A start of tmail.exe brings the messaging window ("Messaging") forward; its command line is
// read as the phone reads one (arguments split at blanks, double quotes group, a backslash
// run before a quote halves and a lone one escapes the quote) and recorded (trace kind
// "messaging": "open" with every argument in brackets). With -to and -body it sends an SMS:
// trace kind "sms-sent" with the number and the text.
#include <string>
#include <vector>

#include "base/utf.h"
#include "device/areas.h"
#include "device/core.h"
#include "device/journal.h"
#include "device/process_table.h"
#include "device/window_server.h"

namespace device {
namespace {

constexpr const char16_t* kMessagingClass = u"MessagingWindow";

bool IsMessaging(const std::u16string& image) {
  std::string name = ProgramName(image);
  for (char& c : name) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return name == "tmail.exe";
}

// The arguments of a command line, split as the phone's programs split theirs.
std::vector<std::u16string> SplitCommandLine(const std::u16string& line) {
  std::vector<std::u16string> args;
  std::u16string current;
  bool inQuotes = false, any = false;
  for (size_t i = 0; i < line.size();) {
    char16_t c = line[i];
    if (c == u'\\') {
      size_t n = 0;
      while (i < line.size() && line[i] == u'\\') ++n, ++i;
      if (i < line.size() && line[i] == u'"') {
        current.append(n / 2, u'\\');
        if (n % 2) {
          current += u'"';
          ++i;
        }
      } else {
        current.append(n, u'\\');
      }
      any = true;
    } else if (c == u'"') {
      inQuotes = !inQuotes;
      any = true;
      ++i;
    } else if ((c == u' ' || c == u'\t') && !inQuotes) {
      if (any) args.push_back(current);
      current.clear();
      any = false;
      ++i;
    } else {
      current += c;
      any = true;
      ++i;
    }
  }
  if (any) args.push_back(current);
  return args;
}

class MessagingProgramArea {
 public:
  explicit MessagingProgramArea(DeviceCore& core) : core_(core) {}

  void Started(const ProcessRecord& r) {
    if (!IsMessaging(r.image)) return;
    WindowServer& ws = core_.windows();
    const std::u16string cls = kMessagingClass;
    if (uint32_t window = ws.FindByName(&cls, nullptr)) {
      bool was = false;
      ws.Show(window, wire::ShowCommand::Show, &was);
      ws.SetForeground(window);
    }
    std::vector<std::u16string> args = SplitCommandLine(r.parameters);
    std::string text = "open";
    for (const auto& a : args) text += " [" + base::Utf16ToUtf8(a) + "]";
    Trace("messaging", text);
    const std::u16string* to = nullptr;
    const std::u16string* body = nullptr;
    for (size_t i = 0; i + 1 < args.size(); ++i) {
      if (args[i] == u"-to") to = &args[i + 1];
      if (args[i] == u"-body") body = &args[i + 1];
    }
    if (to && body) Trace("sms-sent", "to [" + base::Utf16ToUtf8(*to) + "] body [" + base::Utf16ToUtf8(*body) + "]");
  }

 private:
  void Trace(const char* kind, const std::string& text) {
    JournalEntry e;
    e.tick = core_.Tick();
    e.kind = kind;
    e.from = "tmail.exe";
    e.text = text;
    core_.journal().Add(e);
  }

  DeviceCore& core_;
};

}  // namespace

void InstallMessagingProgramArea(DeviceCore& core) {
  MessagingProgramArea& area = core.Keep<MessagingProgramArea>(core);
  core.processes().OnOutsideStart([&area](const ProcessRecord& r) { area.Started(r); });
}

}  // namespace device
