// Who may send what to the watcher. The phone stamps every message between programs with
// the sender's program file; the watcher acts on a private message (and on WM_CLOSE) only
// when it comes from a sender that the message's row names, and on WM_RegisterClient and
// WM_QueryBattery only when wParam is a window of the sending program. Everything else is
// dropped and logged with `DebugOn`. The messages that come from outside the system
// (WM_RefreshSlideWnd, WM_BatteryToViewer, WM_StopWallpaperTimer, WM_RefreshSetting) are
// open to every sender; standard window messages are not checked, and a number that means
// nothing to the watcher goes on to the default procedure.
#pragma once

#include "library/message_sender.h"
#include "platform/windows/window.h"

// The senders a row accepts, one bit per SenderKind.
using SenderSet = unsigned;
constexpr SenderSet SenderBit(SenderKind kind) { return 1u << static_cast<unsigned>(kind); }
inline constexpr SenderSet kAnySender = 0x3Fu;

// What the watcher checks of wParam besides the sender.
enum class HandleCheck {
  None,
  SendersOwnWindow,  // wParam is a live window of the sending process
};

struct WatcherSenderRow {
  UINT message;
  SenderSet senders;
  HandleCheck handle;
};

// The row of a message; null for a number the watcher does not take (and for standard
// messages other than WM_CLOSE).
const WatcherSenderRow* FindWatcherSenderRow(UINT msg);

// Whether the watcher acts on the message from `sender`, classified against the watcher's
// install folder. Logs a refused message with `DebugOn`.
bool AcceptWatcherMessage(UINT msg, WPARAM wParam, const platform::MessageSender& sender);
