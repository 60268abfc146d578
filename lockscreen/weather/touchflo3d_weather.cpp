// LoadTouchFlo3DWeather and its database reader.
#include "lockscreen/weather/touchflo3d_weather.h"

#include "library/file_helpers.h"
#include "library/log_file.h"
#include "library/scale_pixels.h"
#include "lockscreen/paint/weather_text.h"
#include "lockscreen/settings/lock_settings.h"
#include "lockscreen/weather/list_field.h"
#include "lockscreen/weather/outside_values.h"
#include "lockscreen/weather/sqlite_query.h"
#include "lockscreen/weather/weather_forecast.h"
#include "lockscreen/weather/weather_pictures.h"
#include "platform/text/format.h"
#include "platform/text/wide_strings.h"
#include "platform/time/time_conversion.h"

namespace {

constexpr const WCHAR* kManilaKey = u"Software\\HTC\\Manila";
constexpr UINT kCityListUnits = 260;
constexpr size_t kCityIdUnits = 5;  // at most 4 characters

// Indexed by the day number, 0 for Sunday as in SYSTEMTIME's wDayOfWeek. The names are bound as
// the dayOfWeek parameter and matched against the database's own text, so they must keep this
// order and must not be translated.
constexpr const WCHAR* kDayNames[7] = {u"Sunday",   u"Monday", u"Tuesday", u"Wednesday",
                                       u"Thursday", u"Friday", u"Saturday"};

constexpr SqlText16 kCityIdQuery = u"SELECT id FROM cities WHERE accuweatherCode = ?;";
// Both forecast statements select the icon, the high and the low in the same order, because
// ReadForecastRow reads columns 0, 1 and 2 whichever statement it ran.
constexpr SqlText16 kForecastQueryF =
    u"SELECT conditionIcon, highF, lowF FROM forecastPoints WHERE cityId = ? AND dayOfWeek = ?;";
constexpr SqlText16 kForecastQueryC =
    u"SELECT conditionIcon, highC, lowC FROM forecastPoints WHERE cityId = ? AND dayOfWeek = ?;";

bool Debug() { return LockSettings.DebugOn != 0; }

void LogSqlError(SQLiteQuery* query) { LogPrintf(u"SQL error: %s", query->ErrorText()); }

// Copies at most units - 1 characters and ends the text with a zero: with 4 units "12345" becomes
// "123". The units must be at least 1, as the terminator is written in every case.
void CopyCut(const WCHAR* text, WCHAR* out, size_t units) {
  size_t n = 0;
  while (text[n] && n + 1 < units) {
    out[n] = text[n];
    ++n;
  }
  out[n] = 0;
}

bool HasRow(const SQLiteQuery& query) { return query.ColumnCount() > 0 && query.RowCount() > 0; }

// A query that gave no row may have failed (a damaged database fails at its first read): its
// error is logged.
bool HasRowOrLogError(SQLiteQuery* query) {
  if (HasRow(*query)) return true;
  // An empty error text means the statement ran and matched nothing, which is an ordinary outcome
  // and is not logged.
  if (query->ErrorText()[0]) LogSqlError(query);
  return false;
}

// The city's id in the city database; empty when the database is missing or has no such city.
bool ReadCityId(SQLiteQuery* query, const WCHAR* cityCode, WCHAR* cityId) {
  cityId[0] = 0;
  // A missing city database is no failure: the id stays empty and the caller goes on to the
  // forecast cache with it. Only a database that is there and cannot be opened ends the update
  // here.
  if (!FileExists(kManilaCityDatabase)) return true;
  if (!query->Open(kManilaCityDatabase)) {
    LogSqlError(query);
    return false;
  }
  query->Query(kCityIdQuery, {cityCode});
  // Row 0 holds the column names, so the first data row is row 1. The id is copied out because the
  // cell buffer is reused by the next Cell or ErrorText, and the id is needed after the close.
  if (HasRowOrLogError(query)) CopyCut(query->Cell(0, 1), cityId, kCityIdUnits);
  query->Close();
  if (Debug()) LogPrintf(u"id %s", cityId);
  return true;
}

// The forecast cache's locking mode is set back to normal before it is read.
void SetNormalLocking(SQLiteQuery* query) {
  if (query->GetTable("PRAGMA locking_mode = NORMAL;") != 0) LogSqlError(query);
  if (Debug()) LogPrintf(u"QResult %d %d", query->ColumnCount(), query->RowCount());
  // Asks for the mode in force, which is used for nothing but the debug log below.
  if (query->GetTable("PRAGMA locking_mode;") != 0) LogSqlError(query);
  if (Debug()) {
    LogPrintf(u"QResult %d %d", query->ColumnCount(), query->RowCount());
    LogPrintf(u"QResult %s", HasRow(*query) ? query->Cell(0, 1) : u"");
  }
}

bool ReadForecastRow(SQLiteQuery* query, const WCHAR* cityId, bool fahrenheit, int32_t dayOfWeek,
                     TouchFlo3DForecast* out) {
  const SqlText16 statement = fahrenheit ? kForecastQueryF : kForecastQueryC;
  if (Debug()) LogPrintf(u"%s", statement.text);
  query->Query(statement, {cityId, kDayNames[dayOfWeek]});
  if (Debug()) LogPrintf(u"QResult %d %d", query->ColumnCount(), query->RowCount());
  if (!HasRowOrLogError(query)) {
    // Without a row for the day, the next day is tried with the same statement. The remainder
    // wraps the week: Saturday is 6, and (6 + 1) % 7 gives 0, Sunday.
    query->Query(statement, {cityId, kDayNames[(dayOfWeek + 1) % 7]});
    if (Debug()) LogPrintf(u"2nd QResult %d %d", query->ColumnCount(), query->RowCount());
    if (!HasRowOrLogError(query)) return false;
  }
  // Every Cell call overwrites the one cell buffer, so each text is copied before the next is
  // asked for. A NULL cell comes out as an empty text.
  CopyCut(query->Cell(0, 1), out->icon, sizeof out->icon / sizeof(WCHAR));
  CopyCut(query->Cell(1, 1), out->high, sizeof out->high / sizeof(WCHAR));
  CopyCut(query->Cell(2, 1), out->low, sizeof out->low / sizeof(WCHAR));
  if (Debug()) LogPrintf(u"Forecast: %s, %s, %s", out->icon, out->high, out->low);
  return true;
}

}  // namespace

bool ReadTouchFlo3DForecast(const WCHAR* cityCode, bool fahrenheit, int32_t dayOfWeek, TouchFlo3DForecast* out) {
  // The day is used as an index into kDayNames, so anything outside 0 to 6 is refused before a
  // database is touched.
  if (dayOfWeek < 0 || dayOfWeek > 6) return false;
  SQLiteQuery query;
  WCHAR cityId[kCityIdUnits];
  if (!ReadCityId(&query, cityCode, cityId)) return false;
  if (!FileExists(kForecastCacheDatabase)) return false;
  if (!query.Open(kForecastCacheDatabase)) {
    LogSqlError(&query);
    return false;
  }
  SetNormalLocking(&query);
  // The result is kept in a variable so that the database is closed whether or not a row was
  // found.
  bool read = ReadForecastRow(&query, cityId, fahrenheit, dayOfWeek, out);
  query.Close();
  if (Debug()) LogPrintf(u"SQL End");
  return read;
}

void LoadTouchFlo3DWeather() {
  WCHAR cityList[kCityListUnits];
  ReadOutsideString(HKEY_CURRENT_USER, kManilaKey, u"Weather.CityList", cityList, kCityListUnits);
  const DWORD currentCity = OutsideDword(HKEY_CURRENT_USER, kManilaKey, u"Weather.CurrentCity");
  // Fahrenheit as the program says; without its own value the Celsius switch decides, and
  // without either the weather is shown in Celsius.
  DWORD value = 0;
  // For example, Weather.Fahrenheit present as 0 means Celsius, whatever Weather.Celsius holds;
  // with Weather.Fahrenheit missing, a Weather.Celsius of 0 means Fahrenheit.
  bool fahrenheit = false;
  if (ReadOutsideDword(HKEY_CURRENT_USER, kManilaKey, u"Weather.Fahrenheit", &value)) fahrenheit = value != 0;
  else if (ReadOutsideDword(HKEY_CURRENT_USER, kManilaKey, u"Weather.Celsius", &value)) fahrenheit = value == 0;

  WCHAR cityCode[kCityListUnits];
  GetListField(cityList, static_cast<int32_t>(currentCity), cityCode, kCityListUnits);
  if (Debug()) LogPrintf(u"City Code: %s", cityCode);

  SYSTEMTIME now{};
  GetLocalTime(&now);
  TouchFlo3DForecast forecast;
  if (!ReadTouchFlo3DForecast(cityCode, fahrenheit, now.wDayOfWeek, &forecast)) {
    // An icon number of 0 makes IsWeatherShown false, so an earlier forecast does not stay on the
    // screen as if it were today's.
    WeatherForecast.IconNumber.store(0, std::memory_order_relaxed);
    return;
  }
  // The number starts at 0 and stays so when the icon text does not begin with a number; "07" is
  // read as 7.
  int32_t icon = 0;
  swscanf(forecast.icon, u"%d", &icon);
  WCHAR text[32];
  StringCchPrintfW(text, 32, u"%s\u00B0/%s\u00B0", forecast.high, forecast.low);
  DrawWeatherText(text);
  LoadHtcWeatherPicture(forecast.icon, true);
  // PlaceHtcPicture measures the staged picture and text, so it has to come after both have been
  // made.
  PlaceHtcPicture(-ScalePixels(1));
  WeatherForecast.IconNumber.store(icon, std::memory_order_relaxed);
}
