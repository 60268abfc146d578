// TakeWeatherForecast.
#include "lockscreen/weather/weather_ready.h"

#include "library/signal_event.h"
#include "library/surface_transforms.h"
#include "lockscreen/paint/lock_animation.h"
#include "lockscreen/skin/screen_layout.h"
#include "lockscreen/weather/weather_forecast.h"
#include "lockscreen/weather/weather_thread.h"

namespace {

// A whole copy; a staging surface without pixels leaves the drawn one empty, so that a
// source that found nothing draws nothing.
void TakeOver(Surface* drawn, const Surface* staged) {
  if (GetSurfaceSize(staged).cx > 0 && GetSurfaceSize(staged).cy > 0 && CropSurface(drawn, staged, 0, 0, 0, 0, 0))
    return;
  ReleaseSurface(drawn, false);
}

}  // namespace

void TakeWeatherForecast(WPARAM wParam) {
  // Only a result the weather thread handed over is taken: the staging is the thread's otherwise.
  if (!WeatherWorker.StagingInUse.load()) return;
  if (wParam != kKeepWeatherAlpha) LockAnimation.weatherAlpha = static_cast<BYTE>(wParam);
  TakeOver(&WeatherForecast.Icon, &WeatherStaging.Icon);
  TakeOver(&WeatherForecast.Text, &WeatherStaging.Text);
  WeatherForecast.IconX = WeatherStaging.IconX;
  WeatherForecast.TextX = WeatherStaging.TextX;
  ScreenLayout.weatherIconY = WeatherIconY(ScreenLayout.bottomAreaTop);
  ReleaseSurface(&WeatherStaging.Icon, true);
  ReleaseSurface(&WeatherStaging.Text, true);
  // The staging goes back to the thread; a request that could not wait for it is renewed.
  WeatherWorker.StagingInUse.store(0);
  if (HANDLE freed = WeatherWorker.StagingFreed.load()) SignalEvent(freed);
  if (WeatherWorker.UpdatePending.exchange(0))
    if (HANDLE update = WeatherWorker.UpdateEvent.load()) SignalEvent(update);
}
