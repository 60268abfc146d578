// libFuzzer target over the weather sources' readers of outside files: one input is, by its
// first byte, Weather Panel's forecast text file, TouchFLO 3D's forecast cache database or
// its city database (the other database then a good one made by the weather generator), and
// is read on the phone's file tree as the weather thread reads it. Nothing may crash, hang
// or leak, whatever the bytes.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "lockscreen/weather/touchflo3d_weather.h"
#include "lockscreen/weather/weather_panel.h"
#include "platform/link/device_link.h"
#include "platform/time/clock.h"
#include "tests/support/temp_folder.h"
#include "tests/support/weather_fixtures.h"

namespace {

namespace wf = weather_fixtures;

// What the first byte of an input stands for.
enum InputKind : uint8_t { kPanelFile = 0, kForecastCache = 1, kCityDatabase = 2, kInputKinds = 3 };

constexpr const WCHAR* kPanelFilePath = u"\\Program Files\\WeatherPanel\\data\\Oslo-forecast";

std::string g_root;
std::string g_goodCities;
std::string g_goodForecasts;

std::string Host(const std::string& devicePath) { return wf::HostPathUnder(g_root + "/fs", devicePath); }

void Write(const std::string& devicePath, const uint8_t* data, size_t size) {
  std::ofstream(Host(devicePath), std::ios::binary | std::ios::trunc)
      .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
}
void Write(const std::string& devicePath, const std::string& bytes) {
  Write(devicePath, reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  g_root = testing_support::MakeTempFolder("weather-fuzz");
  if (g_root.empty()) return 1;
  std::atexit([] { testing_support::RemoveFolder(g_root); });
  platform::link::SetHostRootForTests(g_root);
  platform::clock::UseManualClock();
  for (const char* folder : {"\\Program Files\\WeatherPanel\\data", "\\Windows", "\\Application Data\\HTC\\databases"})
    std::filesystem::create_directories(Host(folder));
  const wf::Today today;
  g_goodCities = wf::ManilaCityDatabase({{"EUR|NO|OSLO", 12}, {"EUR|SE|STOCKHOLM", 7}});
  g_goodForecasts = wf::ForecastCacheDatabase(
      {{7, today.DayName(), 3, 77, 57, 25, 14}, {7, today.Next().DayName(), 12, 70, 50, 21, 10}});
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  const uint8_t kind = data[0] % kInputKinds;
  const uint8_t* rest = data + 1;
  const size_t restSize = size - 1;
  const wf::Today today;
  if (kind == kPanelFile) {
    Write("\\Program Files\\WeatherPanel\\data\\Oslo-forecast", rest, restSize);
    WeatherPanelDay day;
    ReadWeatherPanelForecast(kPanelFilePath, today.OleDay(), &day);
    return 0;
  }
  // The database under test from the input, the other one good; the journal of an earlier
  // input never survives into the next.
  std::filesystem::remove(Host("\\Application Data\\HTC\\databases\\forecast_cache.db-journal"));
  std::filesystem::remove(Host("\\Windows\\2330fc3c_manila-journal"));
  if (kind == kForecastCache) {
    Write("\\Windows\\2330fc3c_manila", g_goodCities);
    Write("\\Application Data\\HTC\\databases\\forecast_cache.db", rest, restSize);
  } else {
    Write("\\Windows\\2330fc3c_manila", rest, restSize);
    Write("\\Application Data\\HTC\\databases\\forecast_cache.db", g_goodForecasts);
  }
  TouchFlo3DForecast forecast;
  // The day is the seeds' (their rows are for it or the next day); the input's length picks the
  // units, so that both statements are reached.
  ReadTouchFlo3DForecast(u"EUR|SE|STOCKHOLM", (restSize & 1) != 0, today.dayOfWeek, &forecast);
  return 0;
}
