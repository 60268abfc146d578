// The lock window's table of senders.
#include "lockscreen/lock_senders.h"

#include "library/log_file.h"
#include "lockscreen/call_flags.h"
#include "lockscreen/lock_settings.h"
#include "lockscreen/lock_state.h"
#include "platform/text/utf.h"
#include "watcher/messages.h"

namespace {

constexpr LockSenderSet kKelo = LockSenderBit(SenderKind::Kelo);  // Kelo itself, its thread, a second Kelo
constexpr LockSenderSet kPexo2 = LockSenderBit(SenderKind::Pexo2);
constexpr LockSenderSet kSettings = LockSenderBit(SenderKind::KeloSettings);
constexpr LockSenderSet kPlatform = LockSenderBit(SenderKind::Platform);

constexpr LockSenderRow kRows[] = {
    {WM_CLOSE, kPexo2 | kSettings | kKelo | kPlatform, LockHandleCheck::None},
    {WM_WeatherReady, kKelo, LockHandleCheck::None},
    {WM_UpdateBattery, kPexo2, LockHandleCheck::None},
    {WM_PowerOff, kPexo2, LockHandleCheck::None},
    {WM_EndCaller, kPexo2, LockHandleCheck::None},
    {WM_ChangeSignalStrength, kPexo2, LockHandleCheck::None},
    {WM_CHANGE_PHONEMISSEDCALLS, kPexo2, LockHandleCheck::None},
    {WM_CHANGE_MESSAGINGSMSUNREAD, kPexo2, LockHandleCheck::None},
    {WM_CHANGE_MESSAGINGMMSUNREAD, kPexo2, LockHandleCheck::None},
    {WM_CHANGE_MESSAGINGVOICEMAILTOTALUNREAD, kPexo2, LockHandleCheck::None},
    {WM_CHANGE_MESSAGINGTOTALEMAILUNREAD, kPexo2, LockHandleCheck::None},
    {WM_CallStateChanged, kPexo2, LockHandleCheck::None},
    {WM_CHANGE_SN_PHONEOPERATORNAME, kPexo2, LockHandleCheck::None},
    {WM_ChangeNextAlarm, kPexo2, LockHandleCheck::None},
    {WM_StopAllTimer, kPexo2, LockHandleCheck::None},
    {WM_Unlocked, kPexo2, LockHandleCheck::None},
    {WM_DialingChanged, kPexo2, LockHandleCheck::None},
    {WM_CHANGE_TASKSACTIVE, kPexo2, LockHandleCheck::None},
    {WM_CHANGE_SN_PHONERINGER, kPexo2, LockHandleCheck::None},
    {WM_CHANGE_SN_BLUETOOTH, kPexo2, LockHandleCheck::None},
    {WM_CHANGE_SN_WIFI, kPexo2, LockHandleCheck::None},
    {WM_RunCaller, kPexo2, LockHandleCheck::PhoneDialogWhenOutgoing},
    {WM_UpdateLastCall, kPexo2, LockHandleCheck::PhoneDialog},
    {WM_NextWallpaper, kPexo2, LockHandleCheck::None},
    {WM_CHANGE_BT_HEADPHONE, kPexo2, LockHandleCheck::None},
    {WM_WallpaperChanged, kPexo2, LockHandleCheck::None},
    {WM_CHANGE_CONNECTIONSCOUNT, kPexo2, LockHandleCheck::None},
    {WM_ChangeFenuTitle, kPexo2, LockHandleCheck::None},
    {WM_ChangeFenuAlbum, kPexo2, LockHandleCheck::None},
    {WM_ChangeFenuStatus, kPexo2, LockHandleCheck::None},
    {WM_ChangeFenuVolume, kPexo2, LockHandleCheck::None},
    {WM_ChangeUserWeather, kPexo2, LockHandleCheck::None},
    {WM_CHANGE_BT_MSHEADPHONE, kPexo2, LockHandleCheck::None},
    {WM_LockNow, kPexo2 | kKelo, LockHandleCheck::None},
    {WM_CHANGE_FLEXMAILUNREAD, kPexo2, LockHandleCheck::None},
    {WM_CHANGE_WLMUNREAD, kPexo2, LockHandleCheck::None},
    {WM_VolumeControl, kPexo2 | kKelo, LockHandleCheck::None},
    {WM_TalkingFlag, kPexo2, LockHandleCheck::None},
    {WM_DialingFlag, kPexo2, LockHandleCheck::None},
    {WM_CHANGE_CELLSYSTEMCONNECTED, kPexo2, LockHandleCheck::None},
    {WM_ChangeActiveSync, kPexo2, LockHandleCheck::None},
    {WM_ChangeOwnerInfo, kPexo2, LockHandleCheck::None},
    {WM_UPDATEAPPOINTMENT, kPexo2, LockHandleCheck::None},
    {WM_LockConfirmed, kPexo2, LockHandleCheck::None},
    {WM_BACKLIGHT_OFF, kPexo2, LockHandleCheck::None},
    {WM_ResetLockScreen, kPexo2, LockHandleCheck::None},
    {WM_CallerPropName, kPexo2, LockHandleCheck::None},
    {WM_PowerButtonEndCall, kPexo2, LockHandleCheck::None},
    {WM_CallEndedLocked, kPexo2, LockHandleCheck::None},
    {WM_CHANGE_HEADPHONE, kPexo2, LockHandleCheck::None},
    {WM_CHANGE_REMINDER, kPexo2, LockHandleCheck::None},
    {WM_LOCK_PASSWORD, kPexo2, LockHandleCheck::None},
    {WM_ShowNotification, kPexo2 | kKelo, LockHandleCheck::None},
    {WM_ShowMessage, kPexo2 | kKelo, LockHandleCheck::None},
    {WM_CallerName, kPexo2, LockHandleCheck::None},
    {WM_RepeatLock, kPexo2, LockHandleCheck::None},
    {WM_CallDisconnected, kPexo2, LockHandleCheck::None},
    {WM_LineBusy, kPexo2, LockHandleCheck::None},
    {WM_ShutDown, kPexo2 | kKelo, LockHandleCheck::None},
};

// Every message of the lock window's table has a row, and no number has two.
constexpr bool EveryLockMessageHasOneRow() {
  for (const MessageRow& m : kLockMessages) {
    int rows = 0;
    for (const LockSenderRow& r : kRows) rows += r.message == m.number ? 1 : 0;
    if (rows != 1) return false;
  }
  return std::size(kRows) == std::size(kLockMessages) + 1;
}
static_assert(EveryLockMessageHasOneRow());

bool IsPhoneDialog(WPARAM wParam) {
  HWND window = IdToHwnd(static_cast<uint32_t>(wParam));
  if (!window || !IsWindow(window)) return false;
  WCHAR className[16] = {};
  GetClassNameW(window, className, 16);
  return platform::EqualsNoCase(className, kDialogClass);
}

}  // namespace

const LockSenderRow* FindLockSenderRow(UINT msg) {
  for (const auto& row : kRows)
    if (row.message == msg) return &row;
  return nullptr;
}

bool AcceptLockMessage(UINT msg, WPARAM wParam, LPARAM lParam, const platform::MessageSender& sender) {
  const LockSenderRow* row = FindLockSenderRow(msg);
  if (!row) return true;
  SenderKind kind = ClassifySender(sender, InstallFolder);
  bool accepted = (row->senders & LockSenderBit(kind)) != 0;
  if (accepted && row->handle == LockHandleCheck::PhoneDialog) accepted = IsPhoneDialog(wParam);
  if (accepted && row->handle == LockHandleCheck::PhoneDialogWhenOutgoing && (lParam & 0xFF) == kCallOutgoing)
    accepted = IsPhoneDialog(wParam);
  if (!accepted && LockSettings.DebugOn) {
    const char16_t* name = msg == WM_CLOSE ? u"WM_CLOSE" : MessageName(kLockWindowName, msg);
    LogPrintf(u"Ignored %s 0x%0X from %s %s", name ? name : u"?", static_cast<uint32_t>(wParam),
              SenderKindName(kind), sender.image.c_str());
  }
  return accepted;
}
