// Device-wide control commands: status, shutdown and the message trace.
#include "device/areas.h"
#include "device/core.h"
#include "device/ctl_args.h"
#include "device/journal.h"
#include "device/process_table.h"
#include "device/profile.h"
#include "base/utf.h"

namespace device {

void InstallSessionArea(DeviceCore& core) {
  core.OnRequest(wire::Op::Journal, [&core](Session& s, uint32_t, wire::WireReader& in) {
    JournalEntry e;
    e.tick = core.Tick();
    e.kind = in.str8();
    e.text = in.str8();
    e.from = base::Utf16ToUtf8(s.image);
    if (!in.failed()) core.journal().Add(e);
  });
  core.AddCommand("status", [&core](const Args&) {
    std::string out = "profile=" + core.profile().name + " tick=" + std::to_string(core.Tick()) +
                      " programs=" + std::to_string(core.Sessions().size());
    return CtlResult::Ok(out);
  });
  core.AddCommand("shutdown", [&core](const Args&) {
    core.RequestShutdown();
    return CtlResult::Ok();
  });
  core.AddCommand("trace", [&core](const Args& a) {
    std::string sub = a.size() > 1 ? a[1] : "";
    if (sub == "on" || sub == "off") {
      core.journal().SetEnabled(sub == "on");
      return CtlResult::Ok();
    }
    if (sub == "clear") {
      core.journal().Clear();
      return CtlResult::Ok();
    }
    if (sub == "last") return CtlResult::Ok(std::to_string(core.journal().lastSeq()));
    if (sub == "dump") {
      std::string kind;
      uint32_t since = 0;
      for (size_t i = 2; i + 1 < a.size(); i += 2) {
        if (a[i] == "--kind") kind = a[i + 1];
        else if (a[i] == "--since" && ParseU32(a[i + 1], &since)) {
        } else return CtlResult::Error("usage: trace dump [--kind K] [--since SEQ]");
      }
      std::string out;
      for (const auto& line : core.journal().Dump(since, kind)) out += line + "\n";
      if (!out.empty()) out.pop_back();
      return CtlResult::Ok(out);
    }
    return CtlResult::Error("usage: trace on|off|clear|last|dump [--kind K] [--since SEQ]");
  });
  // wait-event KIND [TEXT] [--since SEQ] [--timeout MS]: waits for a trace entry of that kind whose line contains TEXT.
  core.AddDeferredCommand("wait-event", [&core](const Args& a, CtlResult* immediate) -> CtlPoll {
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
    uint32_t deadline = core.Tick() + ms;
    return [&core, kind, text, since, deadline](CtlResult* out) {
      for (const auto& line : core.journal().Dump(since, kind)) {
        if (text.empty() || line.find(text) != std::string::npos) {
          *out = CtlResult::Ok(line);
          return true;
        }
      }
      if (static_cast<int32_t>(core.Tick() - deadline) >= 0) {
        *out = CtlResult::Error("timed out waiting for " + kind + (text.empty() ? "" : " " + text));
        return true;
      }
      return false;
    };
  });
}

}  // namespace device
