// The registry notifications on the program's values.
#include "settings/status/setting_notifications.h"

#include <iterator>

#include "messages/message_numbers.h"
#include "platform/registry/registry_notify.h"
#include "settings/window/settings_state.h"

namespace {

// Asks the system for one notification per row of kWatched and keeps the handle of row i in
// g_notifications[i]. Opening closes the old set first, and closing walks the whole array.
// SettingsState.MainWindow is read while registering, so it must be set before the open.
const WCHAR* const kConfigKey = u"Software\\Dovra\\Kelo";

struct WatchedValue {
  const WCHAR* name;
  UINT message;
};
constexpr WatchedValue kWatched[] = {
    {u"Wallpaper", WM_WallpaperSettingChanged}, {u"WallpaperL", WM_WallpaperLSettingChanged},
    {u"LockSound", WM_LockSoundChanged},        {u"UnlockSound", WM_UnlockSoundChanged},
    {u"UnlockRunEXE", WM_UnlockRunExeChanged},
};

// Sized from kWatched, so a new row there gets its handle slot without a change here.
HREGNOTIFY g_notifications[std::size(kWatched)] = {};

}  // namespace

void OpenSettingNotifications() {
  CloseSettingNotifications();
  for (size_t i = 0; i < std::size(kWatched); ++i) {
    if (FAILED(RegistryNotifyWindow(HKEY_CURRENT_USER, kConfigKey, kWatched[i].name, SettingsState.MainWindow,
                                    kWatched[i].message, 0, nullptr, &g_notifications[i])))
      return;
  }
}

void CloseSettingNotifications() {
  for (HREGNOTIFY& notification : g_notifications) {
    if (notification) RegistryCloseNotification(notification);
    // Nulled so that closing twice does not close a handle twice.
    notification = nullptr;
  }
}
