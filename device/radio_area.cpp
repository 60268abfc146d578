// The phone's radios, as the shell's radio functions (ossvcs.dll) list and switch them: the
// profile's radios (`radios = phone,wifi,bluetooth`) in their order. A radio's state is the
// system state value that the phone keeps for its kind, so that `set-state` switches a radio
// as the phone's own settings would and a switch through the radio functions is seen by
// every reader and watcher of that value:
//
//   phone      HKLM System\State\Phone "Status", bit 0x10 set while the radio is off
//   wifi       HKLM System\State\Hardware "Wifi", bit 0x2 on
//   bluetooth  HKLM System\State\Hardware "Bluetooth", bit 0x1 on
//
// Radios of one kind share that value. Requests: RadioList, RadioChange (wire/messages.h);
// every change is in the trace (kind "radio").
// GCC 12 at -O2 reports -Wstringop-overflow inside std::vector::insert when the codec writes
// this area's radio list (the first u32 into the still empty answer buffer, "a region of size
// 0"): the vector grows before it copies, so no write can overflow. The check is off for
// this file only, and only for GCC before 13.
#if defined(__GNUC__) && !defined(__clang__) && __GNUC__ < 13
#pragma GCC diagnostic ignored "-Wstringop-overflow"
#endif
#include <string>
#include <vector>

#include "base/error_codes.h"
#include "base/utf.h"
#include "device/areas.h"
#include "device/core.h"
#include "device/journal.h"
#include "device/profile.h"
#include "device/registry_store.h"

namespace device {
namespace {

using wire::RadioType;
constexpr wire::RegistryRoot HKLM = wire::RegistryRoot::LocalMachine;

// Where the phone keeps a kind's state, and the bit that says so.
struct RadioValue {
  const char16_t* key;
  const char16_t* name;
  uint32_t bit;
  bool bitMeansOff;
};

RadioValue ValueOf(RadioType type) {
  switch (type) {
    case RadioType::Phone: return {u"System\\State\\Phone", u"Status", 0x10, true};
    case RadioType::WiFi: return {u"System\\State\\Hardware", u"Wifi", 0x2, false};
    case RadioType::Bluetooth: return {u"System\\State\\Hardware", u"Bluetooth", 0x1, false};
  }
  return {u"", u"", 0, false};
}

const char16_t* DisplayName(RadioType type) {
  switch (type) {
    case RadioType::Phone: return u"Phone";
    case RadioType::WiFi: return u"Wi-Fi";
    case RadioType::Bluetooth: return u"Bluetooth";
  }
  return u"";
}

class RadioArea {
 public:
  explicit RadioArea(DeviceCore& core) : core_(core) {}

  wire::RadioListAnswer OnRadioList(Session&, const wire::RadioListRequest&) {
    wire::RadioListAnswer answer;
    const std::vector<RadioType>& radios = core_.profile().radios;
    for (size_t i = 0; i < radios.size(); ++i) {
      // A second radio of a kind is told apart by its number.
      int same = 0;
      for (size_t j = 0; j < i; ++j) same += radios[j] == radios[i];
      std::u16string name = DisplayName(radios[i]);
      if (same) name += u" " + base::Utf8ToUtf16(std::to_string(same + 1));
      answer.radios.push_back({static_cast<uint32_t>(i + 1), radios[i], IsOn(radios[i]) ? 1u : 0u, name});
    }
    return answer;
  }

  wire::RadioChangeAnswer OnRadioChange(Session& from, const wire::RadioChangeRequest& r) {
    const std::vector<RadioType>& radios = core_.profile().radios;
    if (r.radio == 0 || r.radio > radios.size() || r.state > 1) return {ERROR_INVALID_PARAMETER};
    const RadioType type = radios[r.radio - 1];
    const RadioValue v = ValueOf(type);
    uint32_t bits = Bits(v);
    const bool bitSet = (r.state == 1) != v.bitMeansOff;
    bits = bitSet ? bits | v.bit : bits & ~v.bit;
    core_.registry().CreateKey(HKLM, v.key, nullptr);
    std::vector<uint8_t> data(4);
    for (size_t i = 0; i < data.size(); ++i) data[i] = static_cast<uint8_t>(bits >> (8 * i));
    uint32_t err = core_.registry().SetValue(HKLM, v.key, v.name, wire::RegistryType::Dword, std::move(data));
    JournalEntry e;
    e.tick = core_.Tick();
    e.kind = "radio";
    e.from = ProgramName(from.image);
    e.text = std::string(RadioWord(type)) + " " + std::to_string(r.radio) + (r.state ? " on" : " off") +
             (err ? " failed=" + std::to_string(err) : "");
    core_.journal().Add(e);
    return {err};
  }

 private:
  // The value's bits; a missing value or one of another form counts as 0.
  uint32_t Bits(const RadioValue& v) const {
    RegValue value;
    uint32_t bits = 0;
    if (core_.registry().QueryValue(HKLM, v.key, v.name, &value) != ERROR_SUCCESS || !DwordOf(value, &bits)) return 0;
    return bits;
  }
  bool IsOn(RadioType type) const {
    const RadioValue v = ValueOf(type);
    return ((Bits(v) & v.bit) != 0) != v.bitMeansOff;
  }

  DeviceCore& core_;
};

}  // namespace

void InstallRadioArea(DeviceCore& core) {
  RadioArea& area = core.Keep<RadioArea>(core);
  core.Serve(area, &RadioArea::OnRadioList);
  core.Serve(area, &RadioArea::OnRadioChange);
}

}  // namespace device
