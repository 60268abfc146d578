// Program starts requested by the programs and the process control commands.
#include "device/areas.h"
#include "device/core.h"
#include "device/ctl_args.h"
#include "device/process_table.h"
#include "base/utf.h"

namespace device {

void InstallProcessArea(DeviceCore& core) {
  ProcessTable& table = core.processes();
  core.OnRequest(wire::Op::Start, [&core, &table](Session& s, uint32_t seq, wire::WireReader& in) {
    std::u16string file = in.str16(), params = in.str16();
    int32_t show = in.i32();
    if (in.failed()) return;
    uint32_t error = 0, id = 0;
    bool ok = table.Start(file, params, show, &s, &error, &id);
    wire::WireWriter r;
    r.u8(ok ? 1 : 0).u32(error).u32(id);
    core.Reply(s, seq, r);
  });
  core.OnRequest(wire::Op::ProcessAlive, [&core, &table](Session& s, uint32_t seq, wire::WireReader& in) {
    const ProcessRecord* r = table.Find(in.u32());
    wire::WireWriter w;
    w.u8(r && r->running ? 1 : 0).u32(r ? static_cast<uint32_t>(r->exitCode) : 0);
    core.Reply(s, seq, w);
  });
  // run DEVICEPATH [ARGS...]: the arguments are joined by spaces into the one parameter string.
  auto run = [&table](const Args& a) {
    if (a.size() < 2) return CtlResult::Error("usage: run DEVICEPATH [ARGS...]");
    std::string params;
    for (size_t i = 2; i < a.size(); ++i) params += (i > 2 ? " " : "") + a[i];
    uint32_t error = 0, id = 0;
    if (!table.Start(base::Utf8ToUtf16(a[1]), base::Utf8ToUtf16(params), 1, nullptr, &error, &id))
      return CtlResult::Error("cannot start " + a[1] + " (error " + std::to_string(error) + ")");
    return CtlResult::Ok("process=" + std::to_string(id));
  };
  core.AddCommand("run", run);
  core.AddCommand("start", run);
  core.AddCommand("proc", [&table](const Args& a) {
    if (a.size() == 2 && a[1] == "list") {
      std::string out;
      for (const auto& r : table.list()) {
        if (!r.running) continue;
        out += std::to_string(r.id) + " " + base::Utf16ToUtf8(r.image) + " \"" +
               base::Utf16ToUtf8(r.parameters) + "\"" + (r.hostPid ? " pid=" + std::to_string(r.hostPid) : "") +
               "\n";
      }
      if (!out.empty()) out.pop_back();
      return CtlResult::Ok(out);
    }
    uint32_t id;
    if (a.size() == 3 && a[1] == "kill" && ParseU32(a[2], &id))
      return table.Kill(id) ? CtlResult::Ok() : CtlResult::Error("no running process " + a[2]);
    return CtlResult::Error("usage: proc list | proc kill ID");
  });
}

}  // namespace device
