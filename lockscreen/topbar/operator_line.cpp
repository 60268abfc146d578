// The operator line.
#include "lockscreen/topbar/operator_line.h"

#include "library/file_helpers.h"
#include "library/image_loading.h"
#include "library/phone_status.h"
#include "library/scale_pixels.h"
#include "lockscreen/paint/lock_text.h"
#include "lockscreen/settings/lock_settings.h"
#include "lockscreen/skin/lang_texts.h"
#include "lockscreen/topbar/top_bar_state.h"
#include "lockscreen/window/kept_values.h"
#include "lockscreen/window/lock_state.h"
#include "platform/text/format.h"
#include "platform/text/wide_strings.h"

namespace {

// The operator name as read: 260 bytes.
constexpr UINT kOperatorNameUnits = 130;

void SetOperatorText(const WCHAR* text) {
  // wcsncpy writes no terminator when the text fills the count, so the last unit is set by hand. A
  // longer name is cut to 29 characters.
  wcsncpy(TopBar.operatorText, text, kOperatorTextUnits - 1);
  TopBar.operatorText[kOperatorTextUnits - 1] = 0;
}

bool LoadOperatorPicture(const WCHAR* path) {
  // The result is false for a missing file as well as for a failed load, and UpdateOperator then
  // falls back to text.
  if (!FileExists(path)) return false;
  return LoadSurface(&TopBar.operatorSurface, &LockState.LockDisplay, path, SCALE_NATURAL, 0, 0, 0);
}

// The skin's picture of the operator, when the name is a plain file name and the picture is
// there.
bool LoadNamedOperatorPicture(const WCHAR* name) {
  WCHAR path[MAX_PATH] = {};
  return OperatorPicturePath(LockState.InstallFolder, name, path, MAX_PATH) && LoadOperatorPicture(path);
}

}  // namespace

// The position doubles as the flag: UpdateOperator first sets one unit and moves it to 22 only for
// a named operator.
bool IsOperatorNameShown() { return TopBar.operatorX != ScalePixels(1); }

void UpdateOperator() {
  TopBar.operatorX = ScalePixels(1);
  // The blank is what gets rendered if none of the cases below applies.
  SetOperatorText(u" ");
  bool picture = false;
  WCHAR name[kOperatorNameUnits] = {};
  switch (ReadOperator(name, kOperatorNameUnits)) {
    case Operator_RadioOff: {
      WCHAR path[MAX_PATH] = {};
      _snwprintf(path, MAX_PATH, u"%s\\gfx\\flight.png", LockState.InstallFolder);
      picture = LoadOperatorPicture(path);
      if (!picture) SetOperatorText(LangTexts.FlightMode);
      break;
    }
    case Operator_NoService: SetOperatorText(LangTexts.NoService); break;
    case Operator_Named:
      TopBar.operatorX = ScalePixels(22);
      SetOperatorText(name);
      // The picture is looked up before the text is shortened, so its file name comes from the
      // name as stored, up to 29 characters.
      picture = LoadNamedOperatorPicture(TopBar.operatorText);
      if (!picture) {
        // Either icon is painted right after the name, so the limit depends on the values kept at
        // this moment; they have to be current before this call.
        const bool besideIcon = Kept.StatusIcons[kIconConnections] != 0 || Kept.DataConnectionLevel != 0;
        ShortenOperatorText(TopBar.operatorText, OperatorTextLimit(besideIcon));
      }
      break;
  }
  if (!picture)
    RenderSmallText(&TopBar.operatorSurface, ScalePixels(13), 400, LockSettings.TextColor, TopBar.operatorText);
}
