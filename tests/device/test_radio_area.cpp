// The phone's radios through the shell's radio functions: the profile's radios in their
// order, each with the state its system state value holds (so `set-state` switches them),
// a switch written back into that value without touching its other bits, and the
// functions reached by ordinal through ossvcs.dll.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/kernel/modules.h"
#include "platform/radio/radio.h"
#include "platform/text/utf.h"
#include "tests/support/test_device.h"

namespace {

// The defaulted comparison lets whole lists be compared at once, which checks the number and the
// order of the radios as well as their fields.
struct Radio {
  DWORD type;
  DWORD state;
  std::string name;
  bool operator==(const Radio&) const = default;
};

std::vector<Radio> Radios() {
  RDD* devices = nullptr;
  // EXPECT is used since an ASSERT needs a function that returns nothing, and this one returns the
  // list.
  EXPECT_EQ(GetWirelessDevices(&devices, 0), 0);
  std::vector<Radio> out;
  // The values are copied out, and the name converted, before the list is freed, so the result
  // holds no pointer into it.
  for (RDD* d = devices; d; d = d->pNext) out.push_back({d->DeviceType, d->dwState, platform::Utf16ToUtf8(d->szDeviceName)});
  FreeDeviceList(devices);
  return out;
}

// Switches the first radio of `type`; its result.
HRESULT Switch(DWORD type, DWORD state) {
  RDD* devices = nullptr;
  GetWirelessDevices(&devices, 0);
  // Stays -1 when no radio has this type, so a test that expects 0 fails and does not pass
  // unnoticed.
  HRESULT result = -1;
  for (RDD* d = devices; d; d = d->pNext)
    if (d->DeviceType == type) {
      result = ChangeRadioState(d, state, 1);
      break;
    }
  // The entry handed to ChangeRadioState belongs to this list, so the list is freed only after the
  // call.
  FreeDeviceList(devices);
  return result;
}

// Any failed read gives "absent". A number comes back in hexadecimal and then decimal, as in
// "dword 0x00000004 4".
std::string Stored(const testing_support::TestDevice& phone, const char* key, const char* name) {
  auto r = phone.Ctl({"reg", "get", key, name});
  return r.ok ? r.text : "absent";
}

// These paths name the root key for "reg get"; the set-state command takes the same paths without
// it.
constexpr const char* kHardware = "HKLM\\System\\State\\Hardware";
constexpr const char* kPhone = "HKLM\\System\\State\\Phone";

TEST(RadioArea, EachRadioHasTheStateOfItsSystemValue) {
  testing_support::TestDevice phone;
  ASSERT_TRUE(phone.ok()) << phone.error();
  // A phone at rest: the phone radio on, Wi-Fi and Bluetooth off.
  EXPECT_EQ(Radios(), (std::vector<Radio>{{RADIODEVICES_PHONE, 1, "Phone"},
                                          {RADIODEVICES_MANAGED, 0, "Wi-Fi"},
                                          {RADIODEVICES_BLUETOOTH, 0, "Bluetooth"}}));
  // Bluetooth is on when bit 0 is set, and 5 has bits 0 and 2. Wi-Fi is on when bit 1 is set, so 2
  // switches it on. The phone works the other way round: bit 0x10 means off.
  phone.CtlOk({"set-state", "System\\State\\Hardware", "Bluetooth", "dword", "5"});
  phone.CtlOk({"set-state", "System\\State\\Hardware", "Wifi", "dword", "2"});
  phone.CtlOk({"set-state", "System\\State\\Phone", "Status", "dword", "0x10"});
  EXPECT_EQ(Radios(), (std::vector<Radio>{{RADIODEVICES_PHONE, 0, "Phone"},
                                          {RADIODEVICES_MANAGED, 1, "Wi-Fi"},
                                          {RADIODEVICES_BLUETOOTH, 1, "Bluetooth"}}));
  phone.CtlOk({"set-state", "System\\State\\Hardware", "Wifi", "dword", "1"});  // bit 0 is not Wi-Fi's
  EXPECT_EQ(Radios()[1].state, 0u);
}

TEST(RadioArea, ASwitchChangesOnlyItsOwnBit) {
  testing_support::TestDevice phone;
  ASSERT_TRUE(phone.ok()) << phone.error();
  phone.CtlOk({"set-state", "System\\State\\Hardware", "Bluetooth", "dword", "5"});  // on, with stereo
  phone.CtlOk({"set-state", "System\\State\\Phone", "Status", "dword", "0x10000"});   // a call rings
  // Clearing bit 0 of 5 leaves 4, so the stereo bit survives the switch.
  EXPECT_EQ(Switch(RADIODEVICES_BLUETOOTH, 0), 0);
  EXPECT_EQ(Stored(phone, kHardware, "Bluetooth"), "dword 0x00000004 4");
  EXPECT_EQ(Switch(RADIODEVICES_MANAGED, 1), 0);  // a value not there yet is made
  EXPECT_EQ(Stored(phone, kHardware, "Wifi"), "dword 0x00000002 2");
  // Switching the phone off sets a bit: 0x10000 with 0x10 is 0x10010, or 65552. Switching it on
  // clears that bit again, and the ringing call's bit stays throughout.
  EXPECT_EQ(Switch(RADIODEVICES_PHONE, 0), 0);
  EXPECT_EQ(Stored(phone, kPhone, "Status"), "dword 0x00010010 65552");
  EXPECT_EQ(Switch(RADIODEVICES_PHONE, 1), 0);
  EXPECT_EQ(Stored(phone, kPhone, "Status"), "dword 0x00010000 65536");
  std::string trace = phone.CtlOk({"trace", "dump", "--kind", "radio"});
  // The trace gives each radio's number, which here is its place in the profile's order: Wi-Fi is
  // second and Bluetooth third.
  EXPECT_NE(trace.find("bluetooth 3 off"), std::string::npos) << trace;
  EXPECT_NE(trace.find("wifi 2 on"), std::string::npos) << trace;
  // Only on and off.
  EXPECT_NE(Switch(RADIODEVICES_BLUETOOTH, 2), 0);
  RDD stray{};
  // The radio is looked up by this id, and none of the phone's three has 9, so an entry that did
  // not come from the list is refused.
  stray.dwRadioId = 9;
  EXPECT_NE(ChangeRadioState(&stray, 0, 1), 0);
}

TEST(RadioArea, TheProfileSaysWhichRadiosThereAre) {
  {
    // The profile decides both which radios exist and their order, and a repeated kind gets a
    // number after its name. The block ends this phone before the next one starts.
    testing_support::TestDevice phone("wvga", u"\\Program Files\\Kelo\\Pexo2.exe", true,
                                      "radios = bluetooth, phone, bluetooth\n");
    ASSERT_TRUE(phone.ok()) << phone.error();
    EXPECT_EQ(Radios(), (std::vector<Radio>{{RADIODEVICES_BLUETOOTH, 0, "Bluetooth"},
                                            {RADIODEVICES_PHONE, 1, "Phone"},
                                            {RADIODEVICES_BLUETOOTH, 0, "Bluetooth 2"}}));
  }
  testing_support::TestDevice none("wvga", u"\\Program Files\\Kelo\\Pexo2.exe", true, "radios = none\n");
  ASSERT_TRUE(none.ok()) << none.error();
  // A phone without radios is no error: the call still returns 0, which Radios checks, and the
  // list is empty.
  EXPECT_TRUE(Radios().empty());
}

TEST(RadioArea, TheFunctionsAreOssvcsOrdinals) {
  testing_support::TestDevice phone;
  ASSERT_TRUE(phone.ok()) << phone.error();
  HMODULE ossvcs = LoadLibraryW(u"ossvcs.dll");
  ASSERT_NE(ossvcs, nullptr);
  // MAKEINTRESOURCE passes the number in place of a name. Comparing addresses shows that the
  // ordinal leads to the very function the platform declares.
  EXPECT_EQ(reinterpret_cast<void*>(GetProcAddress(ossvcs, MAKEINTRESOURCE(276))),
            reinterpret_cast<void*>(&GetWirelessDevices));
  EXPECT_EQ(reinterpret_cast<void*>(GetProcAddress(ossvcs, MAKEINTRESOURCE(273))),
            reinterpret_cast<void*>(&ChangeRadioState));
  EXPECT_EQ(reinterpret_cast<void*>(GetProcAddress(ossvcs, MAKEINTRESOURCE(280))),
            reinterpret_cast<void*>(&FreeDeviceList));
  EXPECT_EQ(GetProcAddress(ossvcs, u"GetWirelessDevices"), nullptr);  // by ordinal only
  FreeLibrary(ossvcs);
}

}  // namespace
