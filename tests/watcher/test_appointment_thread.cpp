// The appointment thread: a wake request exports the appointments and tells Kelo; a request
// made while an export runs is kept for the next wait (it is set, not pulsed); and the thread
// stops within its bound, also in the middle of an export.
#include <gtest/gtest.h>

#include <string>

#include "platform/registry/registry.h"
#include "tests/support/eventually.h"
#include "tests/support/text_count.h"
#include "tests/watcher/watcher_phone.h"
#include "watcher/appointment_export.h"
#include "watcher/appointment_thread.h"
#include "watcher/pim_export_state.h"
#include "watcher/poom_session.h"
#include "watcher/watcher_shutdown.h"
#include "watcher/watcher_state.h"
#include "watcher/worker_threads.h"

namespace {

using testing_support::Eventually;
using watcher_tests::WatcherPhone;

constexpr const char* kUpdatePost = "post 0x8046 0x0";
// Appointments enough that an export is still running when the test looks.
constexpr int kMany = 50;

class AppointmentThreadRun : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(phone.ok()) << phone.error();
    phone.CtlOk({"stub-window", "Kelo", "Kelo"});
    Watcher.ShowAppointment = 200;
    Watcher.AppointmentDays = 7;
    Watcher.ShowAllDay = 1;
    ASSERT_EQ(PoomLogon(nullptr), S_OK);
    ASSERT_TRUE(StartWorkerThread(&Watcher.AppointmentThread, &Watcher.AppointmentStopEvent, AppointmentThread,
                                  nullptr));
    ASSERT_TRUE(Eventually([] { return PimExport.AppointmentWakeEvent.load() != nullptr; }));
  }
  void TearDown() override {
    StopWorkerThread(&Watcher.AppointmentThread, &Watcher.AppointmentStopEvent, kAppointmentThreadStopMs, u"test");
    PoomLogoff();
  }
  void AddMany(int n) {
    for (int i = 0; i < n; ++i)
      ASSERT_TRUE(phone.Ctl({"pim", "appointment", "add", "today+1T09:00", "today+1T10:00", "A" + std::to_string(i)})
                      .ok);
  }
  int Updates() const { return testing_support::Count(phone.CtlOk({"received", "Kelo"}), kUpdatePost); }
  static bool RecordExists(int i) {
    WCHAR text[16];
    std::u16string key = std::u16string(kAppointmentsKey) + u"\\" + std::u16string(1, u'0' + i);
    return SUCCEEDED(RegistryGetString(HKEY_CURRENT_USER, key.c_str(), u"Subject", text, 16));
  }
  WatcherPhone phone;
};

TEST_F(AppointmentThreadRun, AWakeRequestExportsAndTellsKelo) {
  AddMany(1);
  ASSERT_TRUE(WakeAppointmentThread());
  ASSERT_TRUE(Eventually([this] { return Updates() == 1; }));
  EXPECT_TRUE(RecordExists(0));
  EXPECT_EQ(IsAppointmentExportRunning(), 0);
}

TEST_F(AppointmentThreadRun, ARequestMadeWhileAnExportRunsIsKeptForTheNextWait) {
  AddMany(kMany);
  ASSERT_TRUE(WakeAppointmentThread());
  ASSERT_TRUE(Eventually([] { return RecordExists(0) && IsAppointmentExportRunning() == 1; }));
  // Nobody waits on the event now: a pulse would be lost here, a set is not.
  ASSERT_TRUE(WakeAppointmentThread());
  EXPECT_TRUE(Eventually([this] { return Updates() == 2; }));
}

TEST_F(AppointmentThreadRun, TheThreadStopsWithinItsBoundInTheMiddleOfAnExport) {
  AddMany(kMany);
  ASSERT_TRUE(WakeAppointmentThread());
  ASSERT_TRUE(Eventually([] { return RecordExists(0) && IsAppointmentExportRunning() == 1; }));
  RequestAppointmentStop();
  EXPECT_TRUE(StopWorkerThread(&Watcher.AppointmentThread, &Watcher.AppointmentStopEvent, kAppointmentThreadStopMs,
                               u"appointment"));
  EXPECT_EQ(PimExport.AppointmentWakeEvent.load(), nullptr);
  // The records written before the stop stay; the export did not run to its end.
  EXPECT_TRUE(RecordExists(0));
  WCHAR text[16];
  EXPECT_FALSE(SUCCEEDED(
      RegistryGetString(HKEY_CURRENT_USER, (std::u16string(kAppointmentsKey) + u"\\49").c_str(), u"Subject", text, 16)));
}

TEST_F(AppointmentThreadRun, TheThreadEndsAtItsStopEventWhenIdle) {
  EXPECT_TRUE(StopWorkerThread(&Watcher.AppointmentThread, &Watcher.AppointmentStopEvent, kAppointmentThreadStopMs,
                               u"appointment"));
  EXPECT_EQ(PimExport.AppointmentWakeEvent.load(), nullptr);
  EXPECT_FALSE(WakeAppointmentThread());
}

}  // namespace
