// SaveReminderOption, DisableReminderOption, RestoreReminderOption and the mouse action.
#include "watcher/reminder_options.h"

#include "library/log_file.h"
#include "platform/registry/registry.h"
#include "watcher/watcher_state.h"

// Silences five notification classes and changes the mouse action for the time of the lock, then
// puts both back. The reminder calls run in the order save, disable, restore:
// `ReminderOptionsSaved` and `ReminderOptionsDisabled` make a step out of turn or a repeated one
// do nothing. The mouse pair works alike, with a nonzero `SavedActionMethod` as its mark.
const char16_t* const kReminderClassKeys[kReminderClasses] = {
    u"ControlPanel\\Notifications\\{15F11F90-8A5F-454c-89FC-BA9B7AAB0CAD}",  // R
    u"ControlPanel\\Notifications\\{A877D65B-239C-47a7-9304-0D347F580408}",  // S
    u"ControlPanel\\Notifications\\{C3465585-39EF-4c9b-B2A3-5558BF27BFB0}",  // M
    u"ControlPanel\\Notifications\\{A877D65A-239C-47a7-9304-0D347F580408}",  // E
    u"ControlPanel\\Notifications\\{A877D660-239C-47a7-9304-0D347F580408}",  // C
};

namespace {

constexpr const char16_t* kOptions = u"Options";
constexpr const char16_t* kMouseKey = u"System\\State\\Samsung\\Mouse";
constexpr const char16_t* kActionMethod = u"ActionMethod";
constexpr DWORD kMouseActionUnlocked = 3001;
constexpr DWORD kMouseActionLocked = 4001;
// Indexes into the saved values; they must keep the order of kReminderClassKeys.
enum { R, S, M, E, C };

}  // namespace

void SaveReminderOption() {
  // A second save after the disable would read the cleared values and lose the pop-up bits for
  // good.
  if (!Watcher.LockNotification || Watcher.ReminderOptionsSaved) return;
  for (int i = 0; i < kReminderClasses; ++i) {
    DWORD value = 0;
    RegistryGetDWORD(HKEY_CURRENT_USER, kReminderClassKeys[i], kOptions, &value);
    Watcher.SavedReminderOptions[i] = value;
  }
  // The R class comes back with pop-ups even if they were off: 0x5 is saved as 0xD,
  // DisableReminderOption writes 0x5, and the restore writes 0xD.
  Watcher.SavedReminderOptions[R] |= kPopupBit;
  Watcher.ReminderOptionsSaved = 1;
  if (Watcher.DebugOn) {
    const auto& v = Watcher.SavedReminderOptions;
    LogPrintf(u"SaveReminderOption R=%0X S=%0X C=%0X M=%0X E=%0X", v[R].load(), v[S].load(), v[C].load(),
              v[M].load(), v[E].load());
  }
}

void DisableReminderOption() {
  if (!Watcher.LockNotification || !Watcher.ReminderOptionsSaved || Watcher.ReminderOptionsDisabled) return;
  for (int i = 0; i < kReminderClasses; ++i)
    RegistrySetDWORD(HKEY_CURRENT_USER, kReminderClassKeys[i], kOptions, Watcher.SavedReminderOptions[i] & ~kPopupBit);
  Watcher.ReminderOptionsDisabled = 1;
  if (Watcher.DebugOn) LogPrintf(u"DisableReminderOption");
}

void RestoreReminderOption() {
  if (!Watcher.ReminderOptionsSaved) return;
  if (Watcher.DebugOn) LogPrintf(u"RestoreReminderOption");
  for (int i = 0; i < kReminderClasses; ++i) {
    RegistrySetDWORD(HKEY_CURRENT_USER, kReminderClassKeys[i], kOptions, Watcher.SavedReminderOptions[i]);
    Watcher.SavedReminderOptions[i] = 0;
  }
  // Both marks are cleared, so the next lock starts with a fresh save.
  Watcher.ReminderOptionsDisabled = 0;
  Watcher.ReminderOptionsSaved = 0;
}

void SaveMouseActionMethod() {
  DWORD value = 0;
  // A phone without the value gets none created.
  if (FAILED(RegistryGetDWORD(HKEY_LOCAL_MACHINE, kMouseKey, kActionMethod, &value))) return;
  // Also keeps a second call from replacing a value that is already saved.
  if (Watcher.SavedActionMethod != 0 || value != kMouseActionUnlocked) return;
  RegistrySetDWORD(HKEY_LOCAL_MACHINE, kMouseKey, kActionMethod, kMouseActionLocked);
  Watcher.SavedActionMethod = kMouseActionUnlocked;
}

void RestoreMouseActionMethod() {
  DWORD saved = Watcher.SavedActionMethod;
  // Zero means nothing was changed, so an unlock without a change writes nothing.
  if (saved == 0) return;
  RegistrySetDWORD(HKEY_LOCAL_MACHINE, kMouseKey, kActionMethod, saved);
  Watcher.SavedActionMethod = 0;
}
