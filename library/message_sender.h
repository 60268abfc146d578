// Who sent a window message. The phone's transport stamps every message between
// programs with the sender's program file; each receiver accepts a private message
// only from the senders its table names.
#pragma once

#include "platform/windows/window.h"

enum class SenderKind {
  Kelo,          // kelo.exe of the receiver's install folder
  Pexo2,         // Pexo2.exe of the install folder
  KeloSettings,  // KeloSettings.exe of the install folder
  KeloC,         // keloc.exe of the install folder
  Platform,      // the phone itself: its shell, input, state notifications, stand-ins
  Other,         // any other program, including a stray copy outside the install folder
};

// Classifies `sender` against the install folder of the receiving program (without the
// trailing backslash).
SenderKind ClassifySender(const platform::MessageSender& sender, const WCHAR* installFolder);
// The sender of the message the calling thread is handling.
SenderKind CurrentSenderKind(const WCHAR* installFolder);
const char16_t* SenderKindName(SenderKind kind);
