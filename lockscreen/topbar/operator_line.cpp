// The operator line.
#include "lockscreen/topbar/operator_line.h"

#include "library/file_helpers.h"
#include "library/image_loading.h"
#include "library/scale_pixels.h"
#include "library/text_helpers.h"
#include "lockscreen/paint/lock_text.h"
#include "lockscreen/settings/lock_settings.h"
#include "lockscreen/skin/lang_texts.h"
#include "lockscreen/topbar/top_bar_state.h"
#include "lockscreen/window/kept_values.h"
#include "lockscreen/window/lock_state.h"
#include "platform/registry/registry.h"
#include "platform/text/format.h"
#include "platform/text/wide_strings.h"

namespace {

const WCHAR* const kPhoneState = u"System\\State\\Phone";
constexpr DWORD kRadioOff = 0x10;
// The operator name as read: 260 bytes.
constexpr UINT kOperatorNameUnits = 130;
// The name shown as text: 12 characters, 9 beside the data or connections icon.
constexpr size_t kOperatorLimit = 12;
constexpr size_t kOperatorLimitBesideIcon = 9;

void SetOperatorText(const WCHAR* text) {
  wcsncpy(TopBar.operatorText, text, kOperatorTextUnits - 1);
  TopBar.operatorText[kOperatorTextUnits - 1] = 0;
}

bool LoadOperatorPicture(const WCHAR* path) {
  if (!FileExists(path)) return false;
  return LoadSurface(&TopBar.operatorSurface, &LockState.LockDisplay, path, SCALE_NATURAL, 0, 0, 0);
}

// The skin's picture of the operator, when the name is a plain file name and the picture is
// there.
bool LoadNamedOperatorPicture(const WCHAR* name) {
  if (!IsPlainName(name, wcslen(name))) return false;
  WCHAR path[MAX_PATH] = {};
  if (_snwprintf(path, MAX_PATH, u"%s\\gfx\\operator\\%s.png", LockState.InstallFolder, name) < 0) return false;
  return LoadOperatorPicture(path);
}

}  // namespace

bool IsOperatorNameShown() { return TopBar.operatorX != ScalePixels(1); }

void ShortenOperatorText(WCHAR* text, size_t limit) {
  if (wcslen(text) <= limit || limit < 2) return;
  text[limit - 2] = 0;
  wcsncat(text, u"...", 3);
}

void UpdateOperator() {
  TopBar.operatorX = ScalePixels(1);
  SetOperatorText(u" ");
  bool picture = false;
  DWORD status = 0;
  if (FAILED(RegistryGetDWORD(HKEY_LOCAL_MACHINE, kPhoneState, u"Status", &status))) status = 0;
  if (status & kRadioOff) {
    WCHAR path[MAX_PATH] = {};
    _snwprintf(path, MAX_PATH, u"%s\\gfx\\flight.png", LockState.InstallFolder);
    picture = LoadOperatorPicture(path);
    if (!picture) SetOperatorText(LangTexts.FlightMode);
  } else {
    WCHAR name[kOperatorNameUnits] = {};
    if (FAILED(RegistryGetString(HKEY_LOCAL_MACHINE, kPhoneState, u"Current Operator Name", name, kOperatorNameUnits))) {
      SetOperatorText(LangTexts.NoService);
    } else {
      TopBar.operatorX = ScalePixels(22);
      SetOperatorText(name);
      TrimSpaces(TopBar.operatorText);
      picture = LoadNamedOperatorPicture(TopBar.operatorText);
      if (!picture) {
        const bool besideIcon = Kept.StatusIcons[kIconConnections] != 0 || Kept.DataConnectionLevel != 0;
        ShortenOperatorText(TopBar.operatorText, besideIcon ? kOperatorLimitBesideIcon : kOperatorLimit);
      }
    }
  }
  if (!picture)
    RenderSmallText(&TopBar.operatorSurface, ScalePixels(13), 400, LockSettings.TextColor, TopBar.operatorText);
}
