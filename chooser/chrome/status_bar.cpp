/*
 * Paints the bar along the top of the screen from values kept in ChooserState and from two
 * surfaces rendered in advance, the operator line and the clock. BuildOperatorLine and
 * UpdateClockText make those surfaces when their content changes, while DrawStatusBar runs each
 * frame and only blits them. The horizontal start of the operator line doubles as a flag: S(22)
 * means a named operator with signal bars on its left, S(1) means there are none. The battery and
 * icon setters only store values, which the next drawn frame picks up.
 */
#include "chooser/chrome/status_bar.h"

#include "chooser/chrome/chrome_state.h"
#include "chooser/skin/chooser_skin.h"
#include "chooser/texts/chooser_texts.h"
#include "chooser/window/chooser_state.h"
#include "library/blit.h"
#include "library/display.h"
#include "library/image_loading.h"
#include "library/log_file.h"
#include "library/phone_status.h"
#include "library/service_checks.h"
#include "library/text_render.h"
#include "platform/gdi/text.h"
#include "platform/text/format.h"
#include "platform/text/wide_strings.h"
#include "platform/time/clock.h"
#include "platform/time/locales.h"
#include "platform/time/time_conversion.h"
#include "platform/time/time_format.h"

namespace {

constexpr uint8_t kIconOpacity = 29;
constexpr COLORREF kStatusText = RGB(10, 10, 10);
constexpr COLORREF kStatusKey = RGB(200, 200, 200);
constexpr UINT kOperatorNameUnits = 260;
constexpr BYTE kLowBattery = 20;
constexpr BYTE kFullBattery = 100;
constexpr int32_t kLevelX = 132;
// Both the height of a level strip and the offset of the second strip, the one for a low battery,
// below the first; unscaled, like kLevelX.
constexpr int32_t kLevelRow = 8;
constexpr BYTE kStatusFadeTop = 15;
constexpr BYTE kStatusFadeStep = 5;

Display* D() { return &ChooserState.ChooserDisplay; }

// Makes both the operator text and the clock text, which are blitted later with BLEND_KEYED; they
// therefore share one height, colour and key.
void RenderStatusText(Surface* surface, const WCHAR* text) {
  RenderText(surface, D(), S(13), 400, kStatusText, text, DT_SINGLELINE, 0, 0, 0, kStatusKey, 0, 0);
}

bool LoadOperatorPicture(const WCHAR* path) {
  const int exists = FileExistsLogged(path);
  if (ChooserState.DebugOn) LogPrintf(u"%s (%d)", path, exists);
  if (!exists) return false;
  return LoadSurface(&ChooserChrome.operatorSurface, D(), path, 0, 0, 0, 0);
}

// Numbers outside the cell table draw nothing, so callers may pass stored values unchecked. The
// cells lie side by side at the top of the icon picture, in unscaled units.
void BlitIcon(int icon, int32_t x, int32_t y) {
  if (icon < 0 || icon >= kStatusIconCellCount) return;
  const StatusIconCell& cell = kStatusIconCells[icon];
  BlitSurface(&ChooserSkin.systemIcons, D(), x, y, SourceRect{S(cell.x), 0, S(cell.width), 0}, BLEND_KEYED,
              kIconOpacity);
}

void DrawSignalBars() {
  SelectDrawObject(D(), &ChooserSkin.blueBrush.header);
  for (int k = 0; k < 5; ++k) {
    const int32_t x = S(1) + k * S(4);
    // A lit bar k rises from S(12) to S(10) - k x S(2), so bar 4 reaches S(2); an unlit one stays
    // a stub from S(11) to S(12).
    const int32_t top = k < ChooserState.SignalBars ? S(10) - k * S(2) : S(11);
    FillRectangle(D(), x, top, x + S(3), S(12), kIconOpacity);
  }
}

void DrawOperatorLine() {
  const ChooserChromeValues& c = ChooserChrome;
  const Surface& line = c.operatorSurface;
  BlitSurface(&line, D(), c.operatorX, (TopBarHeight() - line.height) / 2, BLEND_KEYED, kOpaque);
  const int32_t right = S(1) + line.width + c.operatorX;
  const BYTE* icons = ChooserState.StatusIcons;
  // Without a named operator there are no signal bars and no data icon; only the connections icon
  // may follow the text.
  if (c.operatorX == S(1)) {
    if (icons[kIconConnections]) BlitIcon(kConnectionsIcon, right, 0);
    return;
  }
  const BYTE level = ChooserState.DataLevel;
  if (level != 0) {
    // The picture holds seven cells of equal width and level 1 is the first, hence level - 1
    // below. A data level takes the place of the connections icon, since both would stand at the
    // same x.
    const int32_t cell = ChooserSkin.connections.width / 7;
    BlitSurface(&ChooserSkin.connections, D(), right, S(1), SourceRect{(level - 1) * cell, 0, cell, 0}, SRCCOPY,
                kIconOpacity);
  } else if (icons[kIconConnections]) {
    BlitIcon(kConnectionsIcon, right, 0);
  }
  DrawSignalBars();
}

// Slots 0 to 3 from the battery frame leftwards.
void DrawSlotIcons() {
  int32_t x = ChooserLayout.statusBatteryX + S(1);
  for (int slot = kIconSoundProfile; slot <= kIconHeadset; ++slot) {
    const BYTE icon = ChooserState.StatusIcons[slot];
    // An icon number of 0 means an empty slot, although cell 0 itself exists: it is the battery
    // frame, which DrawStatusBar draws on its own. Skipped slots take no room, so the icons close
    // up.
    if (icon == 0 || icon >= kStatusIconCellCount) continue;
    x -= S(kStatusIconCells[icon].width + 1);
    BlitIcon(icon, x, 0);
  }
}

void DrawBattery() {
  const BYTE percent = ChooserState.BatteryPercent;
  // A percentage above 100 is no usable reading: neither the level nor the charge sign is drawn.
  if (percent > kFullBattery) return;
  const int32_t x = ChooserLayout.statusLevelX;
  // With S(8) = 8, 100 % gives 102 x 8 / 50 = 16 pixels, 20 % gives 3 and 0 % gives 0, which the
  // low branch leaves undrawn.
  const int32_t width = (percent + 2) * S(8) / 50;
  if (percent > kLowBattery)
    BlitSurface(&ChooserSkin.systemIcons, D(), x, S(4), SourceRect{S(kLevelX), 0, width, S(kLevelRow)}, SRCCOPY,
                kOpaque);
  else if (width > 0)
    BlitSurface(&ChooserSkin.systemIcons, D(), x, S(4), SourceRect{S(kLevelX), S(kLevelRow), width, S(kLevelRow)},
                SRCCOPY, kOpaque);
  if (ChooserState.ExternalPower) {
    const int32_t half = ChooserSkin.charge.width / 2;
    // The charge picture has two halves side by side; the right one is for a full battery.
    const int32_t frame = percent == kFullBattery ? 1 : 0;
    BlitSurface(&ChooserSkin.charge, D(), x + S(2), S(4), SourceRect{frame * half, 0, half, 0}, SRCCOPY, kOpaque);
  }
}

}  // namespace

void BuildOperatorLine() {
  ChooserChromeValues& c = ChooserChrome;
  c.operatorX = S(1);
  WCHAR name[kOperatorNameUnits] = {};
  // Shown as it is when ReadOperator returns none of the cases below. Both buffers start zeroed
  // and the copies stop one unit short, so the texts stay terminated.
  WCHAR text[kOperatorNameUnits] = u" ";
  switch (ReadOperator(name, kOperatorNameUnits)) {
    case Operator_RadioOff: {
      WCHAR path[MAX_PATH] = {};
      _snwprintf(path, MAX_PATH, u"%s\\gfx\\stflight.png", ChooserState.InstallFolder);
      if (LoadOperatorPicture(path)) return;
      wcsncpy(text, ChooserText(Text_FlightMode), kOperatorNameUnits - 1);
      break;
    }
    case Operator_NoService: wcsncpy(text, ChooserText(Text_NoService), kOperatorNameUnits - 1); break;
    case Operator_Named: {
      // Leaves room for the signal bars, the last of which ends at S(1) + 4 x S(4) + S(3), about
      // 20 units. It must be set before the early return, as DrawOperatorLine tells a named
      // operator by it.
      c.operatorX = S(22);
      wcsncpy(text, name, kOperatorNameUnits - 1);
      // A name that is not one plain file name shows as text: it would lead out of the
      // operator folder.
      WCHAR path[MAX_PATH] = {};
      const bool plain = OperatorPicturePath(ChooserState.InstallFolder, name, path, MAX_PATH);
      if (ChooserState.DebugOn) LogPrintf(u"Operator Logo: %s", plain ? path : name);
      if (plain && LoadOperatorPicture(path)) return;
      // The limit depends on the icons as they stand now, so a later icon change alters the text's
      // length only when the line is built again.
      const bool besideIcon = ChooserState.StatusIcons[kIconConnections] != 0 || ChooserState.DataLevel != 0;
      ShortenOperatorText(text, OperatorTextLimit(besideIcon));
      break;
    }
  }
  RenderStatusText(&c.operatorSurface, text);
}

void SetBatteryState(BYTE percent, BYTE power) {
  ChooserState.BatteryPercent = percent;
  ChooserState.ExternalPower = power;
  if (power == 1 && percent == kFullBattery) ChooserState.ExternalPower = 2;
}

void UpdateClockText() {
  ChooserChromeValues& c = ChooserChrome;
  SYSTEMTIME now{};
  GetLocalTime(&now);
  WCHAR text[kChooserClockUnits] = {};
  const WCHAR* format = ChooserState.TimeFormat[0] ? ChooserState.TimeFormat : nullptr;
  // The two flags shape the system's own format, so they are dropped when TimeFormat gives the
  // format itself.
  const DWORD flags = format ? 0 : TIME_NOSECONDS | TIME_NOTIMEMARKER;
  if (GetTimeFormatW(LOCALE_SYSTEM_DEFAULT, flags, &now, format, text, kChooserClockUnits) == 0) text[0] = 0;
  text[kChooserClockUnits - 1] = 0;
  // The pixel test makes the first call render even when the text equals the stored one, for
  // example when both are empty.
  if (_wcsicmp(text, c.clockText) == 0 && c.clockSurface.pixels) return;
  wcscpy(c.clockText, text);
  RenderStatusText(&c.clockSurface, text);
}

void UpdateStatusIcons() { ReadStatusIcons(ChooserState.StatusIcons, &ChooserState.DataLevel); }

void DrawStatusBar() {
  ChooserChromeValues& c = ChooserChrome;
  const bool shown = ChooserState.StatusBarShown != 0;
  // After hiding, the bar is drawn until the fade has run out: from 15 that is three more frames,
  // leaving 10, 5 and 0.
  if (shown || c.statusFade > 0) {
    const int32_t w = ChooserState.ScreenWidth, top = TopBarHeight();
    // The ground is filled first because everything after it is laid on top.
    SelectDrawObject(D(), &ChooserSkin.lightBrush.header);
    FillRectangle(D(), 0, 0, w, top, kOpaque);
    DrawHorizontalLine(D(), 0, top, w, top, ChooserSkin.statusLine, kOpaque);
    BlitIcon(0, ChooserLayout.statusBatteryX, 0);
    DrawOperatorLine();
    DrawSlotIcons();
    const Surface& clock = c.clockSurface;
    BlitSurface(&clock, D(), ChooserLayout.statusClockX - clock.width / 2, (top - clock.height) / 2, BLEND_KEYED,
                kOpaque);
    DrawBattery();
  }
  if (shown) c.statusFade = static_cast<BYTE>(c.statusFade + kStatusFadeStep > kStatusFadeTop ? kStatusFadeTop
                                                                                               : c.statusFade + kStatusFadeStep);
  else c.statusFade = static_cast<BYTE>(c.statusFade > kStatusFadeStep ? c.statusFade - kStatusFadeStep : 0);
}
