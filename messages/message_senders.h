// The senders a row of the message table accepts, and the checks of wParam a row may ask
// for besides the sender. The phone's transport stamps every message between programs
// with the sender's program file; a receiver classifies it (library/message_sender.h)
// against its own install folder.
#pragma once

enum class SenderKind {
  Kelo,          // kelo.exe of the receiver's install folder
  Pexo2,         // Pexo2.exe of the install folder
  KeloSettings,  // KeloSettings.exe of the install folder
  KeloC,         // keloc.exe of the install folder
  Platform,      // the phone itself: its shell, input, state notifications, stand-ins
  Other,         // any other program: a stray copy outside the install folder, a process the phone did not start
};

// The senders a row accepts, one bit per SenderKind.
using SenderSet = unsigned;
constexpr SenderSet SenderBit(SenderKind kind) { return 1u << static_cast<unsigned>(kind); }

inline constexpr SenderSet kFromKelo = SenderBit(SenderKind::Kelo);  // Kelo itself, its thread, a second Kelo
inline constexpr SenderSet kFromPexo2 = SenderBit(SenderKind::Pexo2);  // the watcher itself and its threads
inline constexpr SenderSet kFromSettings = SenderBit(SenderKind::KeloSettings);
inline constexpr SenderSet kFromChooser = SenderBit(SenderKind::KeloC);
inline constexpr SenderSet kFromPlatform = SenderBit(SenderKind::Platform);  // state notifications, the PIM store, the shell
inline constexpr SenderSet kFromAnybody = 0x3Fu;  // the open outside interface
inline constexpr SenderSet kFromNobody = 0;

// What a receiver checks of wParam besides the sender; each program carries out its own.
enum class HandleCheck {
  None,
  SendersOwnWindow,         // wParam is a live window of the sending process
  PhoneDialog,              // wParam is a live window of class "Dialog"
  PhoneDialogWhenOutgoing,  // the same when lParam is the outgoing call type (4); else wParam is not used
};
