// Who may send what to the lock window. The phone stamps every message between programs
// with the sender's program file; the lock window acts on a private message (and on
// WM_CLOSE) only when it comes from a sender that the message's row names, and on the
// messages that carry the phone's dialog in wParam only when wParam is a live window of
// class "Dialog". Everything else is dropped and logged with `DebugOn`.
//
// Almost every private message comes from the watcher. Kelo posts WM_LockNow,
// WM_ShowNotification and WM_ShowMessage to itself, its weather thread posts
// WM_WeatherReady, and a second Kelo forwards WM_VolumeControl, WM_ShutDown and WM_LockNow.
// WM_CLOSE may come from the watcher (also a second one), the settings program, Kelo and
// the phone itself. Standard window messages (focus and activation included) are not
// checked, and a number that means nothing to the lock window goes on to the default
// procedure.
#pragma once

#include "library/message_sender.h"
#include "platform/windows/window.h"

// The senders a row accepts, one bit per SenderKind.
using LockSenderSet = unsigned;
constexpr LockSenderSet LockSenderBit(SenderKind kind) { return 1u << static_cast<unsigned>(kind); }

// What the lock window checks of wParam besides the sender.
enum class LockHandleCheck {
  None,
  PhoneDialog,             // wParam is a live window of class "Dialog"
  PhoneDialogWhenOutgoing, // the same when lParam is the outgoing call type (4); else wParam is not used
};

struct LockSenderRow {
  UINT message;
  LockSenderSet senders;
  LockHandleCheck handle;
};

// The row of a message; null for standard messages other than WM_CLOSE and for numbers
// the lock window does not take.
const LockSenderRow* FindLockSenderRow(UINT msg);

// Whether the lock window acts on the message from `sender`, classified against the install
// folder. Logs a refused message with `DebugOn`.
bool AcceptLockMessage(UINT msg, WPARAM wParam, LPARAM lParam, const platform::MessageSender& sender);
