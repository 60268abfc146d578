// The programs' trace entries and the device-wide control commands: help, status,
// shutdown and the message trace.
#include "base/utf.h"
#include "device/areas.h"
#include "device/core.h"
#include "device/ctl_args.h"
#include "device/journal.h"
#include "device/process_table.h"
#include "device/profile.h"

namespace device {

namespace {

// Adds the programs' own entries to the journal and answers the control commands that concern the
// whole device. Help, Status, Shutdown and Trace give their result at once from the core's state.
// WaitEvent instead returns a function that looks through the journal each time it is called,
// until an entry matches or the deadline passes. The class holds nothing but the core reference,
// so what the commands change lives in the core and its journal.
class SessionArea {
 public:
  explicit SessionArea(DeviceCore& core) : core_(core) {}

  // The tick and the sender's name come from the device and the session, not from the notice, so a
  // program supplies only the kind and the text.
  void OnJournal(Session& from, const wire::JournalNotice& notice) {
    JournalEntry e;
    e.tick = core_.Tick();
    e.kind = notice.kind;
    e.text = notice.text;
    e.from = base::Utf16ToUtf8(from.image);
    core_.journal().Add(e);
  }

  // help [COMMAND]: the commands with their forms, from the table that dispatches them.
  CtlResult Help(const Args& a) {
    if (a.size() == 1) return CtlResult::Ok(HelpText(core_.Commands()));
    const CommandSpec* spec = core_.CommandOf(a[1]);
    if (!spec) return CtlResult::Error("unknown command '" + a[1] + "' (help lists them)");
    return CtlResult::Ok(UsageText(*spec) + "\n" + spec->summary);
  }

  CtlResult Status(const Args&) {
    std::string out = "profile=" + core_.profile().name + " tick=" + std::to_string(core_.Tick()) +
                      " programs=" + std::to_string(core_.Sessions().size());
    return CtlResult::Ok(out);
  }

  // Only raises the request. SocketServer::Run tests it before its next Poll, so the turn that
  // carried this command still runs to its end.
  CtlResult Shutdown(const Args&) {
    core_.RequestShutdown();
    return CtlResult::Ok();
  }

  CtlResult Trace(const Args& a) {
    std::string sub = a.size() > 1 ? a[1] : "";
    if (sub == "on" || sub == "off") {
      core_.journal().SetEnabled(sub == "on");
      return CtlResult::Ok();
    }
    if (sub == "clear") {
      core_.journal().Clear();
      return CtlResult::Ok();
    }
    // Gives the journal's latest sequence number, which a script can note before an action and
    // pass as --since to `trace dump` or `wait-event`.
    if (sub == "last") return CtlResult::Ok(std::to_string(core_.journal().lastSeq()));
    if (sub == "dump") {
      std::string kind;
      uint32_t since = 0;
      // Options come in pairs of name and value, hence the step of 2; a name left without its
      // value gets the usage text.
      for (size_t i = 2; i < a.size(); i += 2) {
        if (i + 1 >= a.size()) return CtlResult::Usage();
        if (a[i] == "--kind") kind = a[i + 1];
        else if (a[i] == "--since" && ParseCount(a[i + 1], &since)) {
        } else return CtlResult::Usage("bad argument " + a[i] + " " + a[i + 1]);
      }
      std::string out;
      for (const auto& line : core_.journal().Dump(since, kind)) out += line + "\n";
      if (!out.empty()) out.pop_back();
      return CtlResult::Ok(out);
    }
    return CtlResult::Usage();
  }

  // wait-event KIND [TEXT] [--since SEQ] [--timeout MS]: waits for a trace entry of that kind whose line contains TEXT.
  CtlPoll WaitEvent(const Args& a, CtlResult* immediate) {
    // Bad arguments are answered through `immediate` with a null poll; otherwise `immediate` stays
    // untouched and the returned function gives the answer.
    std::string kind = a[1], text;
    uint32_t since = 0, ms = 5000;
    for (size_t i = 2; i < a.size(); ++i) {
      if ((a[i] == "--since" || a[i] == "--timeout") && i + 1 < a.size()) {
        uint32_t v;
        if (!ParseCount(a[i + 1], &v)) {
          *immediate = CtlResult::Usage(a[i] + " takes a number of 0 or more, not " + a[i + 1]);
          return nullptr;
        }
        (a[i] == "--since" ? since : ms) = v;
        ++i;
      } else if (text.empty()) {
        text = a[i];
      } else {
        *immediate = CtlResult::Usage("one TEXT only: " + a[i]);
        return nullptr;
      }
    }
    // The sum may wrap past 32 bits, which the signed difference below allows for. From tick
    // 0xFFFFFF00 a wait of 5000 ends at 0x1288: at 0x1287 the difference is -1 and the wait goes
    // on, at 0x1288 it is 0 and the wait times out.
    uint32_t deadline = core_.Tick() + ms;
    return [this, kind, text, since, deadline](CtlResult* out) {
      // The journal is searched before the clock is tested, so an entry already there wins even
      // with --timeout 0.
      for (const auto& line : core_.journal().Dump(since, kind)) {
        if (text.empty() || line.find(text) != std::string::npos) {
          *out = CtlResult::Ok(line);
          return true;
        }
      }
      if (static_cast<int32_t>(core_.Tick() - deadline) >= 0) {
        *out = CtlResult::Error("timed out waiting for " + kind + (text.empty() ? "" : " " + text));
        return true;
      }
      return false;
    };
  }

 private:
  DeviceCore& core_;
};

}  // namespace

void InstallSessionArea(DeviceCore& core) {
  SessionArea& area = core.Keep<SessionArea>(core);
  core.Serve(area, &SessionArea::OnJournal);
  core.AddCommand({"help", {"[COMMAND]"}, "the control commands and their arguments, or one command's"}, area,
                  &SessionArea::Help);
  core.AddCommand({"status", {""}, "the profile, the tick count and the number of connected programs"}, area,
                  &SessionArea::Status);
  core.AddCommand({"shutdown", {""}, "stops the phone and its programs"}, area, &SessionArea::Shutdown);
  core.AddCommand({"trace",
                   {"on|off|clear|last", "dump [--kind KIND] [--since SEQ]"},
                   "the message trace: posts, sends, program starts, message boxes, keys, ..."},
                  area, &SessionArea::Trace);
  // Deferred, because the answer may come turns later and the loop's one thread must go on serving
  // the programs whose entries are awaited.
  core.AddDeferredCommand({"wait-event",
                           {"KIND [TEXT] [--since SEQ] [--timeout MS]"},
                           "waits for a trace entry of that kind (whose line holds TEXT)"},
                          area, &SessionArea::WaitEvent);
}

}  // namespace device
