// The first-run notice.
#include "settings/window/first_run.h"

#include "library/log_file.h"
#include "platform/windows/message_box.h"
#include "settings/store/config_values.h"
#include "settings/window/about_texts.h"

// Shows two blocking message boxes in a row, so the second opens only after the first call has
// returned. The boxes have no owner and run their own message loops, so the program's windows
// still get messages meanwhile.
void SplashFreeware() {
  if (ConfigValues.DebugOn) LogPrintf(u"SplashFreeware start");
  constexpr UINT kFlags = MB_OK | MB_TOPMOST | MB_SETFOREGROUND;
  MessageBoxW(nullptr, kFreewareNotice, kFreewareCaption, kFlags);
  MessageBoxW(nullptr, kDisclaimerNotice, kDisclaimerCaption, kFlags);
  if (ConfigValues.DebugOn) LogPrintf(u"SplashFreeware end");
}
