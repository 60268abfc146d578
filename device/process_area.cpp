// Program starts requested by the programs and the process control commands.
#include "base/error_texts.h"
#include "base/utf.h"
#include "device/areas.h"
#include "device/core.h"
#include "device/ctl_args.h"
#include "device/process_table.h"

namespace device {
namespace {

class ProcessArea {
 public:
  explicit ProcessArea(ProcessTable& table) : table_(table) {}

  wire::StartAnswer OnStart(Session& from, const wire::StartRequest& r) {
    wire::StartAnswer answer;
    answer.ok = table_.Start(r.file, r.parameters, r.show, &from, &answer.error, &answer.processId);
    return answer;
  }

  wire::ProcessAliveAnswer OnProcessAlive(Session&, const wire::ProcessAliveRequest& r) {
    const ProcessRecord* record = table_.Find(r.processId);
    return {record && record->running, record ? static_cast<uint32_t>(record->exitCode) : 0};
  }

  // run DEVICEPATH [ARGS...]: the arguments are joined by spaces into the one parameter string.
  CtlResult Run(const Args& a) {
    std::string params;
    for (size_t i = 2; i < a.size(); ++i) params += (i > 2 ? " " : "") + a[i];
    uint32_t error = 0, id = 0;
    if (!table_.Start(base::Utf8ToUtf16(a[1]), base::Utf8ToUtf16(params), 1, nullptr, &error, &id))
      return CtlResult::Error("cannot start " + a[1] + ": " + base::DescribeError(error));
    return CtlResult::Ok("process=" + std::to_string(id));
  }

  CtlResult Proc(const Args& a) {
    if (a[1] == "list") {
      std::string out;
      for (const auto& r : table_.list()) {
        if (!r.running) continue;
        out += std::to_string(r.id) + " " + base::Utf16ToUtf8(r.image) + " \"" +
               base::Utf16ToUtf8(r.parameters) + "\"" + (r.hostPid ? " pid=" + std::to_string(r.hostPid) : "") +
               (r.started ? "" : " outside") + "\n";
      }
      if (!out.empty()) out.pop_back();
      return CtlResult::Ok(out);
    }
    uint32_t id;
    if (!ParseCount(a[2], &id)) return CtlResult::Usage("ID is a number, not " + a[2]);
    return table_.Kill(id) ? CtlResult::Ok() : CtlResult::Error("no running process " + a[2]);
  }

 private:
  ProcessTable& table_;
};

}  // namespace

void InstallProcessArea(DeviceCore& core) {
  ProcessArea& area = core.Keep<ProcessArea>(core.processes());
  core.Serve(area, &ProcessArea::OnStart);
  core.Serve(area, &ProcessArea::OnProcessAlive);
  const char* run = "starts a program on the phone (the ARGS, joined by spaces, are its command line)";
  core.AddCommand({"run", {"DEVICEPATH [ARGS...]"}, run}, area, &ProcessArea::Run);
  core.AddCommand({"start", {"DEVICEPATH [ARGS...]"}, run}, area, &ProcessArea::Run);
  core.AddCommand({"proc", {"list", "kill ID"}, "the running processes; ends one"}, area, &ProcessArea::Proc);
}

}  // namespace device
