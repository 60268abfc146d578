// Writes the seed inputs of the weather fuzzer into a folder, from the weather generator:
// forecast files (with and without a byte-order mark, cut short), forecast caches and city
// databases, each behind the first byte that names its kind (weather_data_fuzz.cpp).
#include <fstream>
#include <string>

#include "tests/support/weather_fixtures.h"

using namespace weather_fixtures;

int main(int argc, char** argv) {
  if (argc != 2) return 2;
  const std::string folder = argv[1];
  auto save = [&folder](const std::string& name, char kind, const std::string& bytes) {
    const std::string input = std::string(1, kind) + bytes;
    std::ofstream(folder + "/" + name, std::ios::binary).write(input.data(), static_cast<std::streamsize>(input.size()));
  };
  const Today today;
  const std::vector<PanelDay> days = {
      {today.OleDay() - 1, 1, 2, 30}, {today.OleDay(), 77, -9999, 2}, {today.OleDay() + 1, 3, 4, 12}};
  save("panel-bom", 0, WeatherPanelFile(days, true));
  save("panel-plain", 0, WeatherPanelFile(days, false));
  std::string cut = WeatherPanelFile(days, true);
  save("panel-cut", 0, cut.substr(0, cut.size() / 2));
  save("forecasts", 1, ForecastCacheDatabase({{7, today.DayName(), 3, 77, 57, 25, 14}}));
  save("forecasts-tomorrow", 1, ForecastCacheDatabase({{7, today.Next().DayName(), 12, 70, 50, 21, 10}}));
  save("cities", 2, ManilaCityDatabase({{"EUR|NO|OSLO", 12}, {"EUR|SE|STOCKHOLM", 7}}));
  return 0;
}
