// The watcher's table of senders.
#include "watcher/watcher_senders.h"

#include "library/log_file.h"
#include "watcher/messages.h"
#include "watcher/watcher_state.h"

namespace {

constexpr SenderSet kKelo = SenderBit(SenderKind::Kelo);
constexpr SenderSet kPexo2 = SenderBit(SenderKind::Pexo2);  // the watcher itself and its threads
constexpr SenderSet kSettings = SenderBit(SenderKind::KeloSettings);
constexpr SenderSet kChooser = SenderBit(SenderKind::KeloC);
constexpr SenderSet kPlatform = SenderBit(SenderKind::Platform);  // state notifications, the PIM store, the shell
constexpr SenderSet kNobody = 0;

// Every message of the watcher's table, with the senders that table names.
constexpr WatcherSenderRow kRows[] = {
    {WM_CLOSE, kSettings | kPexo2 | kKelo | kPlatform, HandleCheck::None},
    {WM_RefreshSlideWnd, kAnySender, HandleCheck::None},
    {WM_OffDisplay, kKelo | kPexo2, HandleCheck::None},
    {WM_BroadcastBattery, kKelo, HandleCheck::None},
    // Nobody sends WM_PowerOff to the watcher (it goes to Kelo).
    {WM_PowerOff, kNobody, HandleCheck::None},
    {WM_PhoneKey, kKelo | kPexo2, HandleCheck::None},
    {WM_SuspendRequest, kKelo, HandleCheck::None},
    {WM_CheckCaller, kKelo, HandleCheck::None},
    {WM_ChangeSignalStrength, kPlatform, HandleCheck::None},
    {WM_CHANGE_PHONEMISSEDCALLS, kPlatform, HandleCheck::None},
    {WM_CHANGE_MESSAGINGSMSUNREAD, kPlatform, HandleCheck::None},
    {WM_CHANGE_MESSAGINGMMSUNREAD, kPlatform, HandleCheck::None},
    {WM_CHANGE_MESSAGINGVOICEMAILTOTALUNREAD, kPlatform, HandleCheck::None},
    {WM_CHANGE_MESSAGINGTOTALEMAILUNREAD, kPlatform, HandleCheck::None},
    {WM_AppointmentsChanged, kPlatform, HandleCheck::None},
    {WM_CallStateChanged, kPexo2, HandleCheck::None},
    {WM_IncomingChanged, kPexo2, HandleCheck::None},
    {WM_CHANGE_SN_PHONEOPERATORNAME, kPlatform, HandleCheck::None},
    {WM_ChangeNextAlarm, kPlatform, HandleCheck::None},
    {WM_Unlocked, kKelo, HandleCheck::None},
    {WM_Locked, kKelo | kPexo2, HandleCheck::None},
    {WM_DialingChanged, kPexo2, HandleCheck::None},
    {WM_CHANGE_TASKSACTIVE, kPlatform | kPexo2, HandleCheck::None},
    {WM_PhoneDialogKey, kKelo, HandleCheck::None},
    {WM_CHANGE_SN_PHONERINGER, kPlatform, HandleCheck::None},
    {WM_CHANGE_SN_BLUETOOTH, kPlatform, HandleCheck::None},
    {WM_CHANGE_SN_WIFI, kPlatform, HandleCheck::None},
    {WM_RequestState, kKelo, HandleCheck::None},
    {WM_QueryBattery, kSettings | kChooser, HandleCheck::SendersOwnWindow},
    {WM_CHANGE_BT_HEADPHONE, kPlatform, HandleCheck::None},
    {WM_BatteryToViewer, kAnySender, HandleCheck::None},
    {WM_StopWallpaperTimer, kAnySender, HandleCheck::None},
    {WM_WallpaperChanged, kPlatform, HandleCheck::None},
    {WM_RefreshSetting, kAnySender, HandleCheck::None},
    {WM_CHANGE_CONNECTIONSCOUNT, kPlatform, HandleCheck::None},
    {WM_ChangeFenuTitle, kPlatform, HandleCheck::None},
    {WM_ChangeFenuAlbum, kPlatform, HandleCheck::None},
    {WM_ChangeFenuStatus, kPlatform, HandleCheck::None},
    {WM_ChangeFenuVolume, kPlatform, HandleCheck::None},
    {WM_ChangeUserWeather, kPlatform, HandleCheck::None},
    {WM_RegisterClient, kSettings | kChooser, HandleCheck::SendersOwnWindow},
    {WM_UnregisterClient, kSettings | kChooser, HandleCheck::None},
    {WM_CHANGE_BT_MSHEADPHONE, kPlatform, HandleCheck::None},
    {WM_CHANGE_FLEXMAILUNREAD, kPlatform, HandleCheck::None},
    {WM_CHANGE_WLMUNREAD, kPlatform, HandleCheck::None},
    {WM_VolumeControl, kKelo, HandleCheck::None},
    {WM_Vibrate, kKelo, HandleCheck::None},
    {WM_CHANGE_CELLSYSTEMCONNECTED, kPlatform, HandleCheck::None},
    {WM_ChangeActiveSync, kPlatform, HandleCheck::None},
    {WM_DeviceLockChanged, kPlatform, HandleCheck::None},
    {WM_ChangeOwnerInfo, kPlatform, HandleCheck::None},
    {WM_StylusChanged, kPlatform, HandleCheck::None},
    {WM_UnhideTaskBar, kKelo, HandleCheck::None},
    {WM_CallerPropName, kPlatform, HandleCheck::None},
    {WM_CHANGE_HEADPHONE, kPlatform, HandleCheck::None},
    {WM_BtHeadsetChanged, kPlatform, HandleCheck::None},
    {WM_CHANGE_REMINDER, kPexo2, HandleCheck::None},
    {WM_CallerName, kPlatform, HandleCheck::None},
    {WM_ReminderActive, kPlatform, HandleCheck::None},
    {WM_OpenMessage, kKelo, HandleCheck::None},
    {WM_PlayDtmf, kKelo, HandleCheck::None},
    {WM_EmergencyPad, kKelo, HandleCheck::None},
    {WM_DialNumber, kKelo, HandleCheck::None},
    {WM_ShutDown, kKelo, HandleCheck::None},
    {WM_DeviceOff, kKelo, HandleCheck::None},
    {WM_ADD_SLEEPTIMER, kSettings, HandleCheck::None},
    {WM_MarkReadMessage, kKelo, HandleCheck::None},
    {WM_PimItemCreated, kPlatform, HandleCheck::None},
    {WM_PimItemDeleted, kPlatform, HandleCheck::None},
    // Kelo asks for an export of the appointments with the store's own "changed" number.
    {WM_PimItemChanged, kPlatform | kKelo, HandleCheck::None},
};

bool IsSendersOwnWindow(WPARAM wParam, const platform::MessageSender& sender) {
  HWND window = IdToHwnd(static_cast<uint32_t>(wParam));
  if (!window || !sender.process || !IsWindow(window)) return false;
  DWORD process = 0;
  GetWindowThreadProcessId(window, &process);
  return process == sender.process;
}

}  // namespace

const WatcherSenderRow* FindWatcherSenderRow(UINT msg) {
  for (const auto& row : kRows)
    if (row.message == msg) return &row;
  return nullptr;
}

bool AcceptWatcherMessage(UINT msg, WPARAM wParam, const platform::MessageSender& sender) {
  const WatcherSenderRow* row = FindWatcherSenderRow(msg);
  if (!row) return true;
  SenderKind kind = ClassifySender(sender, Watcher.InstallFolder);
  bool accepted = (row->senders & SenderBit(kind)) != 0;
  if (accepted && row->handle == HandleCheck::SendersOwnWindow) accepted = IsSendersOwnWindow(wParam, sender);
  if (!accepted && Watcher.DebugOn) {
    const char16_t* name = msg == WM_CLOSE ? u"WM_CLOSE" : MessageName(kWatcherWindowName, msg);
    LogPrintf(u"Ignored %s 0x%0X from %s %s", name ? name : u"?", static_cast<int>(wParam), SenderKindName(kind),
              sender.image.c_str());
  }
  return accepted;
}
