// The weather thread and the requests that wake it.
#include "lockscreen/weather/weather_thread.h"

#include "library/log_file.h"
#include "library/signal_event.h"
#include "lockscreen/settings/lock_settings.h"
#include "lockscreen/weather/weather_forecast.h"
#include "lockscreen/weather/weather_pictures.h"
#include "lockscreen/weather/weather_sources.h"
#include "lockscreen/window/lock_state.h"
#include "messages/message_numbers.h"
#include "platform/kernel/events.h"
#include "platform/kernel/handles.h"
#include "platform/kernel/threads.h"
#include "platform/kernel/waits.h"
#include "platform/windows/window.h"

WeatherWorkerValues WeatherWorker;

namespace {

// What one start of the thread needs; the thread frees it. The window and the quit event are
// handed over here rather than read from the window's state, which the window thread changes.
struct WeatherThreadStart {
  HWND window;
  HANDLE quit;
};

// The start record no thread has taken yet. A thread stopped before it ran never takes its
// record, so whoever starts or stops the thread frees one left here; a thread that finds its
// record gone was stopped that way and ends at once.
std::atomic<WeatherThreadStart*> UnclaimedStart{nullptr};

WeatherThreadStart* ClaimStart(LPVOID parameter) {
  auto* start = static_cast<WeatherThreadStart*>(parameter);
  return UnclaimedStart.compare_exchange_strong(start, nullptr) ? start : nullptr;
}

enum class Staging : uint8_t { Free, Pending, Quit };

// Waits, bounded, until the window has taken over the last result.
Staging WaitForStaging(HANDLE quit) {
  if (!WeatherWorker.StagingInUse.load()) return Staging::Free;
  HANDLE freed = WeatherWorker.StagingFreed.load();
  if (freed && quit) {
    HANDLE waits[2] = {freed, quit};
    while (WeatherWorker.StagingInUse.load()) {
      DWORD r = WaitForMultipleObjects(2, waits, FALSE, kStagingWaitMs);
      if (r == WAIT_OBJECT_0 + 1) return Staging::Quit;
      if (r != WAIT_OBJECT_0) break;
    }
  }
  if (!WeatherWorker.StagingInUse.load()) return Staging::Free;
  // Still in use: the request is kept for the window to renew when it gives the staging back.
  // Should the window have given it back meanwhile, the request is taken back and served now.
  WeatherWorker.UpdatePending.store(1);
  if (!WeatherWorker.StagingInUse.load() && WeatherWorker.UpdatePending.exchange(0)) return Staging::Free;
  if (LockSettings.DebugOn) LogPrintf(u"Weather staging in use, update kept");
  return Staging::Pending;
}

}  // namespace

bool StartWeatherThread(HWND window) {
  if (!LockState.WeatherQuitEvent) return false;
  if (!WeatherWorker.StagingFreed.load()) WeatherWorker.StagingFreed.store(CreateEventW(nullptr, FALSE, FALSE, nullptr));
  WeatherWorker.StagingInUse.store(0);
  WeatherWorker.UpdatePending.store(0);
  auto* start = new WeatherThreadStart{window, LockState.WeatherQuitEvent};
  delete UnclaimedStart.exchange(start);
  LockState.WeatherThread = CreateThread(nullptr, 0, WeatherThreadProc, start, 0, nullptr);
  if (!LockState.WeatherThread) {
    FreeUnclaimedWeatherStart();
    return false;
  }
  return true;
}

void FreeUnclaimedWeatherStart() { delete UnclaimedStart.exchange(nullptr); }

DWORD WeatherThreadProc(LPVOID parameter) {
  WeatherThreadStart* start = ClaimStart(parameter);
  if (!start) return 0;
  HANDLE update = CreateEventW(nullptr, FALSE, FALSE, nullptr);
  if (!update) {
    delete start;
    return 0;
  }
  WeatherWorker.UpdateEvent.store(update);
  HANDLE waits[2] = {update, start->quit};
  while (!ThreadStopRequested()) {
    if (WaitForMultipleObjects(2, waits, FALSE, INFINITE) != WAIT_OBJECT_0) break;
    WeatherWorker.Busy.store(1);
    bool goOn = UpdateWeather(start->window, start->quit);
    WeatherWorker.Busy.store(0);
    if (!goOn) break;
  }
  // Only this start's event is taken away: a later start may have put its own there.
  HANDLE mine = update;
  WeatherWorker.UpdateEvent.compare_exchange_strong(mine, nullptr);
  CloseHandle(update);
  delete start;
  return 0;
}

bool UpdateWeather(HWND window, HANDLE quit) {
  const uint8_t source = LockSettings.ShowWeather;
  if (LockSettings.DebugOn) LogPrintf(u"Update Weather %d", static_cast<int32_t>(source));
  WeatherSourceFunction load = WeatherSourceOf(source);
  if (!load) return true;
  switch (WaitForStaging(quit)) {
    case Staging::Quit: return false;
    case Staging::Pending: return true;
    case Staging::Free: break;
  }
  ClearWeatherStaging();
  const int32_t old = WeatherForecast.IconNumber.load();
  load();
  const int32_t now = WeatherForecast.IconNumber.load();
  // No weather: nothing is handed over (the painter no longer draws it).
  if (now == 0) {
    ClearWeatherStaging();
    return true;
  }
  WeatherWorker.StagingInUse.store(1);
  if (!PostMessageW(window, WM_WeatherReady, now != old ? kNewWeatherAlpha : kKeepWeatherAlpha, 0)) {
    // Nobody will take it over.
    ClearWeatherStaging();
    WeatherWorker.StagingInUse.store(0);
  }
  return true;
}

void RequestWeatherUpdate() {
  if (WeatherWorker.Busy.load()) return;
  if (HANDLE update = WeatherWorker.UpdateEvent.load()) SignalEvent(update);
}

void RequestUserWeatherUpdate() {
  if (LockSettings.ShowWeather != kWeatherUser) return;
  if (HANDLE update = WeatherWorker.UpdateEvent.load()) SignalEvent(update);
}
