// The operator line of the status bar.
#include "settings/status/operator_line.h"

#include "library/image_loading.h"
#include "library/log_file.h"
#include "library/phone_status.h"
#include "library/scale_pixels.h"
#include "library/service_checks.h"
#include "library/text_render.h"
#include "platform/text/format.h"
#include "platform/text/wide_strings.h"
#include "settings/layout/text_colours.h"
#include "settings/status/status_values.h"
#include "settings/texts/common_texts.h"
#include "settings/window/settings_state.h"

namespace {

// The operator name as read: at most 259 characters.
constexpr UINT kOperatorNameUnits = 260;
constexpr int32_t kOperatorFontHeight = 13;
constexpr int32_t kOperatorFontWeight = 400;

// False both for an absent file and for a failed load, so the caller can fall back to text in
// either case.
bool LoadOperatorPicture(const WCHAR* path) {
  if (!FileExistsLogged(path)) return false;
  return LoadSurface(&SettingsStatus.operatorSurface, &SettingsState.SettingsDisplay, path, SCALE_NATURAL, 0, 0, 0);
}

}  // namespace

// Ends in one of two ways, with a picture loaded or a text rendered, both into operatorSurface.
// The connections slot and the data level must be up to date before the call, since they decide
// how much room a name gets.
void BuildOperatorLine() {
  SettingsStatusValues& s = SettingsStatus;
  s.operatorX = ScalePixels(1);
  // A result of ReadOperator without a case below is rendered as this single space.
  WCHAR text[kOperatorNameUnits] = u" ";
  WCHAR name[kOperatorNameUnits] = {};
  switch (ReadOperator(name, kOperatorNameUnits)) {
    case Operator_RadioOff: {
      WCHAR path[MAX_PATH] = {};
      _snwprintf(path, MAX_PATH, u"%s\\gfx\\stflight.png", SettingsState.ProgramFolder);
      if (LoadOperatorPicture(path)) return;
      wcsncpy(text, CommonTexts.FlightMode, kOperatorNameUnits - 1);
      break;
    }
    case Operator_NoService: wcsncpy(text, CommonTexts.NoService, kOperatorNameUnits - 1); break;
    case Operator_Named: {
      // Leaves room for the signal bars: five bars, 4 units apart and 3 wide, starting at 1, end
      // at 20. DrawOperatorLine also reads this x to decide whether to draw them.
      s.operatorX = ScalePixels(22);
      wcsncpy(text, name, kOperatorNameUnits - 1);
      WCHAR path[MAX_PATH] = {};
      const bool plain = OperatorPicturePath(SettingsState.ProgramFolder, name, path, MAX_PATH);
      LogPrintf(u"Operator Logo: %s", plain ? path : name);
      // A name that yields no picture path skips the file test and goes on as text.
      if (plain && LoadOperatorPicture(path)) return;
      const bool besideIcon = s.icons[kIconConnections] != 0 || s.dataLevel != 0;
      ShortenOperatorText(text, OperatorTextLimit(besideIcon));
      break;
    }
  }
  RenderText(&s.operatorSurface, &SettingsState.SettingsDisplay, ScalePixels(kOperatorFontHeight),
             kOperatorFontWeight, kDarkText, text, DT_SINGLELINE, 0, 0, 0, kKeyBackground, 0, 0);
}
