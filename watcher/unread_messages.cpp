// The unread-message counters, their wake rule and their previews.
#include "watcher/unread_messages.h"

#include "library/log_file.h"
#include "messages/message_numbers.h"
#include "platform/power/power_states.h"
#include "platform/time/clock.h"
#include "platform/windows/window.h"
#include "watcher/call_tests.h"
#include "watcher/lock_tests.h"
#include "watcher/message_export.h"
#include "watcher/slide_access.h"
#include "watcher/state_broadcast.h"
#include "watcher/unattended_mode.h"
#include "watcher/unread_counts.h"
#include "watcher/watcher_state.h"
#include "watcher/watcher_timers.h"

namespace {

constexpr DWORD kBeforeExportMs = 500;
constexpr UINT kEmailRoseMs = 3000;
constexpr UINT kEmailOtherMs = 500;

// The preview kinds of WM_ShowMessage.
constexpr WPARAM kPreviewSms = 0;
constexpr WPARAM kPreviewMms = 1;
constexpr WPARAM kPreviewEmail = 2;

int32_t Signed(WPARAM value) { return static_cast<int32_t>(static_cast<uint32_t>(value)); }

// The display on and the preview of `kind` on the lock screen.
void ShowPreview(WPARAM kind) {
  SetSystemPowerState(nullptr, POWER_STATE_ON, 0);
  PostToSlide(WM_ShowMessage, kind);
}

struct NewMessageStore {
  UINT msg;
  WatcherCount* kept;
  const WatcherFlag* previewOption;
  WPARAM kind;
  const WCHAR* storeName;
  bool onlyNotBelowZero;  // a negative count is not told (MMS)
};

void NewMessageRule(const NewMessageStore& store, WPARAM w) {
  WakeForMessage();
  int32_t count = Signed(w);
  if (Watcher.LockNotification && count != 0) {
    Sleep(kBeforeExportMs);
    MapiRunAction(store.storeName, kExportNewest);
    if (*store.previewOption && Watcher.Locked && count > store.kept->load() && !IsCallActive()) {
      ShowPreview(store.kind);
      *store.kept = count;
      PostToSlide(store.msg, w);
      return;
    }
  }
  *store.kept = count;
  if (!store.onlyNotBelowZero || count >= 0) PostAndRepeatLock(store.msg, w);
}

}  // namespace

void WakeForMessage() {
  if (!Watcher.DisplayOff) return;
  StartUnattendedMode();
  SetTimer(Watcher.OwnWindow, WM_StopUnattendedLater, kStopUnattendedLaterMs, nullptr);
}

void OnSmsUnread(WPARAM count) {
  NewMessageRule({WM_CHANGE_MESSAGINGSMSUNREAD, &Watcher.SmsUnread, &Watcher.ShowSMSPreview, kPreviewSms, u"SMS", false},
                 count);
}

void OnMmsUnread(WPARAM count) {
  NewMessageRule({WM_CHANGE_MESSAGINGMMSUNREAD, &Watcher.MmsUnread, &Watcher.ShowMMSPreview, kPreviewMms, u"MMS", true},
                 count);
}

void OnVoiceMailUnread(WPARAM count) {
  WakeForMessage();
  Watcher.VoiceMailUnread = Signed(count);
  if (Signed(count) >= 0) PostAndRepeatLock(WM_CHANGE_MESSAGINGVOICEMAILTOTALUNREAD, count);
}

void OnEmailUnread(WPARAM count) {
  int32_t w = Signed(count);
  int32_t before = Watcher.EmailUnread;
  if (Watcher.DebugOn) LogPrintf(u"WM_CHANGE_MESSAGINGTOTALEMAILUNREAD %d(%d)", w, before);
  WakeForMessage();
  Watcher.EmailUnread = w;
  if (!Watcher.LockNotification) {
    PostAndRepeatLock(WM_CHANGE_MESSAGINGTOTALEMAILUNREAD, count);
    return;
  }
  PostToSlide(WM_CHANGE_MESSAGINGTOTALEMAILUNREAD, count);
  if (w > 0)
    SetTimer(Watcher.OwnWindow, WM_EmailPreviewDelay, w > before ? kEmailRoseMs : kEmailOtherMs, nullptr);
  else
    KillTimer(Watcher.OwnWindow, WM_EmailPreviewDelay);
}

void OnEmailPreviewDelay() {
  if (IsSyncing()) return;  // looked at again on the next tick
  KillTimer(Watcher.OwnWindow, WM_EmailPreviewDelay);
  if (Watcher.EmailUnread == 0) return;
  ExportLastEmailMessage();
  if (Watcher.ShowEmailPreview && Watcher.Locked && !IsCallActive()) ShowPreview(kPreviewEmail);
}

void OnStopUnattendedLater() {
  KillTimer(Watcher.OwnWindow, WM_StopUnattendedLater);
  if (!Watcher.DisplayOff) return;
  if (Watcher.DebugOn) LogPrintf(u"WM_StopUnattendedLater");
  StopUnattendedMode();
  if (Watcher.UnattendedOn == 1) SetTimer(Watcher.OwnWindow, WM_StopUnattendedLater, kStopUnattendedLaterMs, nullptr);
}
