// The programs' trace entries and the device-wide control commands: status, shutdown and
// the message trace.
#include "base/utf.h"
#include "device/areas.h"
#include "device/core.h"
#include "device/ctl_args.h"
#include "device/journal.h"
#include "device/process_table.h"
#include "device/profile.h"

namespace device {

namespace {

class SessionArea {
 public:
  explicit SessionArea(DeviceCore& core) : core_(core) {}

  void OnJournal(Session& from, const wire::JournalNotice& notice) {
    JournalEntry e;
    e.tick = core_.Tick();
    e.kind = notice.kind;
    e.text = notice.text;
    e.from = base::Utf16ToUtf8(from.image);
    core_.journal().Add(e);
  }

  CtlResult Status(const Args&) {
    std::string out = "profile=" + core_.profile().name + " tick=" + std::to_string(core_.Tick()) +
                      " programs=" + std::to_string(core_.Sessions().size());
    return CtlResult::Ok(out);
  }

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
    if (sub == "last") return CtlResult::Ok(std::to_string(core_.journal().lastSeq()));
    if (sub == "dump") {
      std::string kind;
      uint32_t since = 0;
      for (size_t i = 2; i + 1 < a.size(); i += 2) {
        if (a[i] == "--kind") kind = a[i + 1];
        else if (a[i] == "--since" && ParseU32(a[i + 1], &since)) {
        } else return CtlResult::Error("usage: trace dump [--kind K] [--since SEQ]");
      }
      std::string out;
      for (const auto& line : core_.journal().Dump(since, kind)) out += line + "\n";
      if (!out.empty()) out.pop_back();
      return CtlResult::Ok(out);
    }
    return CtlResult::Error("usage: trace on|off|clear|last|dump [--kind K] [--since SEQ]");
  }

  // wait-event KIND [TEXT] [--since SEQ] [--timeout MS]: waits for a trace entry of that kind whose line contains TEXT.
  CtlPoll WaitEvent(const Args& a, CtlResult* immediate) {
    if (a.size() < 2) {
      *immediate = CtlResult::Error("usage: wait-event KIND [TEXT] [--since SEQ] [--timeout MS]");
      return nullptr;
    }
    std::string kind = a[1], text;
    uint32_t since = 0, ms = 5000;
    for (size_t i = 2; i < a.size(); ++i) {
      if ((a[i] == "--since" || a[i] == "--timeout") && i + 1 < a.size()) {
        uint32_t v;
        if (!ParseU32(a[i + 1], &v)) {
          *immediate = CtlResult::Error("bad number " + a[i + 1]);
          return nullptr;
        }
        (a[i] == "--since" ? since : ms) = v;
        ++i;
      } else {
        text = a[i];
      }
    }
    uint32_t deadline = core_.Tick() + ms;
    return [this, kind, text, since, deadline](CtlResult* out) {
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
  core.AddCommand("status", area, &SessionArea::Status);
  core.AddCommand("shutdown", area, &SessionArea::Shutdown);
  core.AddCommand("trace", area, &SessionArea::Trace);
  core.AddDeferredCommand("wait-event", area, &SessionArea::WaitEvent);
}

}  // namespace device
