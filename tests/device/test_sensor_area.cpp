// The maker's sensors by profile: the G-sensor service reports tilts only between its start
// and stop events (as registry changes the notifications carry), the wheel posts its steps
// only to the window it was opened at in step mode, and a phone without them takes the
// commands and does nothing.
#include <gtest/gtest.h>

#include <vector>

#include "platform/kernel/errors.h"
#include "platform/kernel/events.h"
#include "platform/kernel/handles.h"
#include "platform/kernel/modules.h"
#include "platform/registry/registry.h"
#include "platform/registry/registry_notify.h"
#include "platform/sensors/nav_wheel.h"
#include "platform/windows/window.h"
#include "tests/support/eventually.h"
#include "tests/support/test_device.h"

namespace {

// The fixture's window is the ear of these tests: control commands act on the phone, what they
// cause comes back as posted messages, and ListeningProc collects those in g_heard. Drain pumps
// the test's own thread, waits for a marker and empties the list, so a call returns just what came
// since the previous one. The tilt test links the window to a registry value, while the wheel test
// passes it to functions looked up in a loaded module. SensorlessPhone stands outside the fixture
// because it needs a phone with another profile.
constexpr UINT kSensorMessage = WM_APP + 60;
constexpr UINT kWheelMessage = 0x4C8;
// Must differ from the sensor and wheel messages, since Drain strips it from the result, and must
// be at least WM_USER, or ListeningProc would not record it and Drain would wait in vain.
constexpr UINT kMarker = WM_APP + 0x7F;
constexpr WCHAR kSensorKey[] = u"Software\\HTC\\HTCSensor\\GSensor";

struct Heard {
  UINT msg;
  WPARAM w;
};
// Global because the window procedure has no way to the fixture; SetUp clears it so that nothing
// carries over from an earlier test.
std::vector<Heard> g_heard;

LRESULT ListeningProc(HWND hwnd, UINT msg, WPARAM w, LPARAM l) {
  // System messages such as those of creation lie below WM_USER and are left out, which lets a
  // test expect an empty list when the phone stays quiet.
  if (msg >= WM_USER) g_heard.push_back({msg, w});
  return DefWindowProcW(hwnd, msg, w, l);
}

class SensorArea : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(phone.ok()) << phone.error();
    g_heard.clear();
    WNDCLASSW wc{};
    wc.lpfnWndProc = ListeningProc;
    wc.lpszClassName = u"SensorListener";
    // The result is not checked, as the class may still be registered from an earlier test in the
    // same process; a class that is really absent shows up as a null window below.
    RegisterClassW(&wc);
    window = CreateWindowExW(0, u"SensorListener", u"SensorListener", 0, 0, 0, 10, 10, nullptr, nullptr, nullptr,
                             nullptr);
    ASSERT_NE(window, nullptr);
  }
  // Runs even when SetUp stopped at a failed assertion, so the window may still be null here.
  void TearDown() override {
    if (window) DestroyWindow(window);
  }
  // What the window heard up to a marker posted after it (the device delivers in order).
  std::vector<Heard> Drain() {
    phone.CtlOk({"post", "SensorListener", std::to_string(kMarker), "0", "0"});
    bool marked = false;
    // The pumping is part of the repeated condition: posted messages reach ListeningProc only when
    // this thread takes and dispatches them.
    testing_support::Eventually([&] {
      MSG m;
      while (PeekMessageW(&m, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&m);
      for (const Heard& h : g_heard)
        if (h.msg == kMarker) marked = true;
      return marked;
    });
    EXPECT_TRUE(marked) << "the marker never came";
    std::vector<Heard> out;
    for (const Heard& h : g_heard)
      if (h.msg != kMarker) out.push_back(h);
    g_heard.clear();
    return out;
  }
  // Sets one of the service's events the way a program does: it must exist already.
  bool SignalExisting(const WCHAR* name) {
    // CreateEventW opens an event that already has this name and otherwise makes a new one, and
    // only the last error tells the two apart, so it is read before any other call. An event made
    // here is closed again without being set.
    HANDLE e = CreateEventW(nullptr, TRUE, FALSE, name);
    bool existed = e && GetLastError() == ERROR_ALREADY_EXISTS;
    if (existed) EventModify(e, EVENT_SET);
    if (e) CloseHandle(e);
    return existed;
  }

  testing_support::TestDevice phone{"wvga-sensors", u"\\Program Files\\Kelo\\keloc.exe"};
  HWND window = nullptr;
};

TEST_F(SensorArea, TheServiceReportsTiltsOnlyBetweenItsStartAndStopEvents) {
  // The value is there from boot: that is how a program finds the sensor.
  DWORD value = 99;
  ASSERT_EQ(RegistryGetDWORD(HKEY_LOCAL_MACHINE, kSensorKey, u"EventChanged", &value), S_OK);
  // The variable started at 99, so a zero proves that the value was really read.
  EXPECT_EQ(value, 0u);
  HREGNOTIFY h = nullptr;
  ASSERT_EQ(RegistryNotifyWindow(HKEY_LOCAL_MACHINE, kSensorKey, u"EventChanged", window, kSensorMessage, 0, nullptr,
                                 &h),
            S_OK);

  EXPECT_EQ(phone.CtlOk({"tilt", "1"}), "not reported: the sensor service is not started");
  EXPECT_TRUE(Drain().empty());

  ASSERT_TRUE(SignalExisting(u"HTC_GSENSOR_SERVICESTART"));
  // Three changes in a row, each to a value unlike the one before; all three must arrive, in
  // order, with the new value in wParam. A notification that told only of the latest state would
  // give fewer.
  phone.CtlOk({"tilt", "2"});
  phone.CtlOk({"gsensor", "0x13"});
  phone.CtlOk({"tilt", "0"});
  std::vector<Heard> heard = Drain();
  ASSERT_EQ(heard.size(), 3u);
  const WPARAM expected[] = {2, 0x13, 0};
  for (size_t i = 0; i < heard.size(); ++i) {
    EXPECT_EQ(heard[i].msg, kSensorMessage) << i;
    EXPECT_EQ(heard[i].w, expected[i]) << i;
  }

  ASSERT_TRUE(SignalExisting(u"HTC_GSENSOR_SERVICESTOP"));
  phone.CtlOk({"tilt", "3"});
  EXPECT_TRUE(Drain().empty());
  // Reads the value itself, so the silence is not just a lost notification: it still holds the 0
  // of the last reported tilt, not the 3 sent after the stop.
  ASSERT_EQ(RegistryGetDWORD(HKEY_LOCAL_MACHINE, kSensorKey, u"EventChanged", &value), S_OK);
  EXPECT_EQ(value, 0u);
  RegistryCloseNotification(h);
}

TEST_F(SensorArea, TheWheelPostsItsStepsToTheWindowItWasOpenedAtInStepMode) {
  HMODULE api = LoadLibraryW(u"HTCAPI.dll");
  ASSERT_NE(api, nullptr);
  // The functions are looked up by name at run time, so the pointers are valid only while the
  // module stays loaded; FreeLibrary therefore comes last.
  auto open = reinterpret_cast<HTCNavOpenFunction>(GetProcAddress(api, u"HTCNavOpen"));
  auto mode = reinterpret_cast<HTCNavSetModeFunction>(GetProcAddress(api, u"HTCNavSetMode"));
  auto close = reinterpret_cast<HTCNavCloseFunction>(GetProcAddress(api, u"HTCNavClose"));
  ASSERT_TRUE(open && mode && close);

  EXPECT_EQ(phone.CtlOk({"wheel", "cw"}), "not reported: the wheel is not open");
  ASSERT_TRUE(open(window, 1));
  // Open but not yet in step mode: quiet.
  EXPECT_EQ(phone.CtlOk({"wheel", "cw"}), "not reported: the wheel is not open");
  ASSERT_TRUE(mode(window, 4));
  // A count of 2 gives two separate messages rather than one carrying the count, hence three in
  // all with the single step back.
  phone.CtlOk({"wheel", "cw", "2"});
  phone.CtlOk({"wheel", "ccw"});
  std::vector<Heard> heard = Drain();
  ASSERT_EQ(heard.size(), 3u);
  const WPARAM expected[] = {0x800, 0x800, 0x900};
  for (size_t i = 0; i < heard.size(); ++i) {
    EXPECT_EQ(heard[i].msg, kWheelMessage) << i;
    // Only the bits under 0xF00 tell the direction here, 0x800 for cw and 0x900 for ccw; the other
    // bits of wParam are left unchecked.
    EXPECT_EQ(heard[i].w & 0xF00, expected[i]) << i;
  }

  ASSERT_TRUE(close(4));
  EXPECT_EQ(phone.CtlOk({"wheel", "ccw"}), "not reported: the wheel is not open");
  EXPECT_TRUE(Drain().empty());
  FreeLibrary(api);
}

TEST_F(SensorArea, CommandsOutsideTheirFormsAreRefused) {
  // Values just past the accepted ones and words of the wrong kind: tilts 0 to 3 are taken in the
  // test above, so 4 is the first too high, and a wheel count of 0 is no step.
  for (const std::vector<std::string>& line : std::vector<std::vector<std::string>>{
           {"tilt", "4"}, {"tilt", "up"}, {"wheel", "left"}, {"wheel", "cw", "0"}, {"gsensor", "x"}}) {
    device::CtlResult r = phone.Ctl(line);
    EXPECT_FALSE(r.ok) << line[0] << " " << line[1];
    // Searching backwards from position 0 can match only at the very start, so the text must begin
    // with the error number.
    EXPECT_EQ(r.text.rfind("87 ", 0), 0u) << r.text;
  }
}

TEST(SensorlessPhone, HasNoSensorValueNoWheelModuleAndIgnoresTheCommands) {
  testing_support::TestDevice phone{"wvga", u"\\Program Files\\Kelo\\keloc.exe"};
  ASSERT_TRUE(phone.ok()) << phone.error();
  DWORD value = 0;
  EXPECT_NE(RegistryGetDWORD(HKEY_LOCAL_MACHINE, kSensorKey, u"EventChanged", &value), S_OK);
  EXPECT_EQ(LoadLibraryW(u"HTCAPI.dll"), nullptr);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_MOD_NOT_FOUND));
  HANDLE start = CreateEventW(nullptr, TRUE, FALSE, u"HTC_GSENSOR_SERVICESTART");
  // The event must be new: had the phone made it, a program would take the sensor service to be
  // present.
  EXPECT_NE(GetLastError(), static_cast<DWORD>(ERROR_ALREADY_EXISTS));
  CloseHandle(start);
  EXPECT_EQ(phone.CtlOk({"tilt", "2"}), "ignored: the phone has no G-sensor");
  EXPECT_EQ(phone.CtlOk({"gsensor", "1"}), "ignored: the phone has no G-sensor");
  EXPECT_EQ(phone.CtlOk({"wheel", "cw", "3"}), "ignored: the phone has no navigation wheel");
  // Asked again after the commands, since an ignored tilt must not create the value either.
  EXPECT_NE(RegistryGetDWORD(HKEY_LOCAL_MACHINE, kSensorKey, u"EventChanged", &value), S_OK);
}

}  // namespace
