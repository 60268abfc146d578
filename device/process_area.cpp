// Program starts requested by the programs, the process list they walk (a snapshot of the
// running processes with their file names) and the process control commands.
//
// `proc start` makes a stand-in program that runs nothing here (NAME a file name under
// \Windows or a device path), listed and seen in snapshots; with --window it owns a window
// of its own that records what it receives (`window front CLASS` brings it forward). Its
// windows go with it when it is killed.
#include <cstdio>

#include "base/error_texts.h"
#include "base/utf.h"
#include "device/areas.h"
#include "device/core.h"
#include "device/ctl_args.h"
#include "device/process_table.h"
#include "device/window_server.h"

namespace device {
namespace {

class ProcessArea {
 public:
  ProcessArea(ProcessTable& table, WindowServer& windows) : table_(table), windows_(windows) {}

  wire::StartAnswer OnStart(Session& from, const wire::StartRequest& r) {
    wire::StartAnswer answer;
    answer.ok = table_.Start(r.file, r.parameters, r.show, &from, &answer.error, &answer.processId);
    return answer;
  }

  wire::ProcessAliveAnswer OnProcessAlive(Session&, const wire::ProcessAliveRequest& r) {
    const ProcessRecord* record = table_.Find(r.processId);
    return {record && record->running, record ? static_cast<uint32_t>(record->exitCode) : 0};
  }

  wire::ProcessListAnswer OnProcessList(Session&, const wire::ProcessListRequest&) {
    wire::ProcessListAnswer answer;
    for (const auto& r : table_.list()) {
      if (!r.running) continue;
      size_t slash = r.image.find_last_of(u'\\');
      answer.processes.push_back({r.id, slash == std::u16string::npos ? r.image : r.image.substr(slash + 1)});
    }
    return answer;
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
    if (a[1] == "list") return List();
    if (a[1] == "start") return StartStandIn(a);
    uint32_t id = 0;
    if (!ParseCount(a[2], &id)) return CtlResult::Usage("ID is a number, not " + a[2]);
    return table_.Kill(id) ? CtlResult::Ok() : CtlResult::Error("no running process " + a[2]);
  }

 private:
  CtlResult List() {
    std::string out;
    for (const auto& r : table_.list()) {
      if (!r.running) continue;
      out += std::to_string(r.id) + " " + base::Utf16ToUtf8(r.image) + " \"" + base::Utf16ToUtf8(r.parameters) +
             "\"" + (r.hostPid ? " pid=" + std::to_string(r.hostPid) : "") + (r.started ? "" : " outside") + "\n";
    }
    if (!out.empty()) out.pop_back();
    return CtlResult::Ok(out);
  }

  CtlResult StartStandIn(const Args& a) {
    if (a.size() != 3 && (a.size() != 6 || a[3] != "--window"))
      return CtlResult::Usage("--window takes a CLASS and a TITLE");
    std::u16string image = base::Utf8ToUtf16(a[2]);
    if (image.find(u'\\') == std::u16string::npos) image = u"\\Windows\\" + image;
    uint32_t id = table_.StartStandIn(image, u"");
    std::string out = "process=" + std::to_string(id);
    if (a.size() == 6) {
      uint32_t hwnd = windows_.CreateStub(base::Utf8ToUtf16(a[4]), base::Utf8ToUtf16(a[5]), 0, true);
      windows_.Find(hwnd)->process = id;
      char text[16];
      std::snprintf(text, sizeof text, "0x%X", hwnd);
      out += std::string(" window=") + text;
    }
    return CtlResult::Ok(out);
  }

  ProcessTable& table_;
  WindowServer& windows_;
};

}  // namespace

void InstallProcessArea(DeviceCore& core) {
  ProcessArea& area = core.Keep<ProcessArea>(core.processes(), core.windows());
  core.Serve(area, &ProcessArea::OnStart);
  core.Serve(area, &ProcessArea::OnProcessAlive);
  core.Serve(area, &ProcessArea::OnProcessList);
  const char* run = "starts a program on the phone (the ARGS, joined by spaces, are its command line)";
  core.AddCommand({"run", {"DEVICEPATH [ARGS...]"}, run}, area, &ProcessArea::Run);
  core.AddCommand({"start", {"DEVICEPATH [ARGS...]"}, run}, area, &ProcessArea::Run);
  core.AddCommand({"proc",
                   {"list", "start NAME [--window CLASS TITLE]", "kill ID"},
                   "the running processes; a stand-in program (listed, with a window when asked); ends one"},
                  area, &ProcessArea::Proc);
}

}  // namespace device
