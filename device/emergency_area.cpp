// The shell's emergency numbers (SHGetEmergencyCallList): the profile's list
// (`emergency-numbers = 112,911`), which `ctl emergency-list` replaces for the phone's run,
// makes fail, or makes fill the caller's buffer exactly (no closing empty entry, and the last
// entry without its terminator) so that a reader that walks past its buffer is caught.
// Request: EmergencyList (wire/messages.h).
#include <string>
#include <vector>

#include "base/utf.h"
#include "device/areas.h"
#include "device/core.h"
#include "device/profile.h"

namespace device {
namespace {

enum class ListMode { Numbers, Fail, Fill };

class EmergencyArea {
 public:
  explicit EmergencyArea(const Profile& profile) : numbers_(profile.emergencyNumbers) {}

  wire::EmergencyListAnswer OnEmergencyList(Session&, const wire::EmergencyListRequest& r) {
    wire::EmergencyListAnswer answer;
    if (mode_ == ListMode::Fail || r.units == 0) return answer;
    std::u16string list;
    for (const std::string& number : numbers_) {
      list += base::Utf8ToUtf16(number);
      list += u'\0';
    }
    if (mode_ == ListMode::Fill) {
      // Entries of nines after the numbers until every unit of the buffer is taken.
      while (list.size() < r.units) {
        list += u"999";
        list += u'\0';
      }
      list.resize(r.units);
      if (list.back() == u'\0') list.back() = u'9';
    } else {
      list += u'\0';
      // A buffer too small for the list gets the list's start.
      if (list.size() > r.units) list.resize(r.units);
    }
    answer.ok = true;
    answer.list = std::move(list);
    return answer;
  }

  CtlResult EmergencyList(const Args& a) {
    // a[0] is the command's name.
    if (a.size() == 2 && a[1] == "fail") {
      mode_ = ListMode::Fail;
      return CtlResult::Ok("emergency list fails");
    }
    if (a.size() == 2 && a[1] == "fill") {
      mode_ = ListMode::Fill;
      return CtlResult::Ok(Text());
    }
    if (a.size() == 1) return CtlResult::Ok(Text());
    for (size_t i = 1; i < a.size(); ++i)
      if (!IsDialableNumber(a[i])) return CtlResult::Usage("not a number: " + a[i]);
    numbers_.assign(a.begin() + 1, a.end());
    mode_ = ListMode::Numbers;
    return CtlResult::Ok(Text());
  }

 private:
  std::string Text() const {
    std::string text = "emergency list";
    for (const std::string& number : numbers_) text += " " + number;
    if (mode_ == ListMode::Fill) text += " (fills the buffer)";
    return text;
  }

  std::vector<std::string> numbers_;
  ListMode mode_ = ListMode::Numbers;
};

}  // namespace

void InstallEmergencyArea(DeviceCore& core) {
  EmergencyArea& area = core.Keep<EmergencyArea>(core.profile());
  core.Serve(area, &EmergencyArea::OnEmergencyList);
  core.AddCommand({"emergency-list",
                   {"", "NUMBER...", "fail", "fill"},
                   "the emergency numbers the shell lists: shown, replaced, the list failing, or filling the "
                   "caller's buffer exactly"},
                  area, &EmergencyArea::EmergencyList);
}

}  // namespace device
