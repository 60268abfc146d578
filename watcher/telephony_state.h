// The watcher's telephony state: its telephony application, the line devices it learnt
// and opened, the line of outgoing calls and the handles of the calls it follows. Only the
// window thread uses it (the line callback runs there); the call flags that other threads
// read are the watcher state's.
#pragma once

#include "platform/kernel/types.h"
#include "platform/telephony/line.h"

// What was learnt about one line device, five fields in this order.
struct LineDevice {
  HLINE Line;       // 0 in LineDevices; in DialLine the line opened for an outgoing call
  DWORD Voice;      // the interactive-voice bit (4) of its media modes, else 0
  DWORD Version;    // the negotiated version
  DWORD Addresses;  // number of addresses
  DWORD Device;     // device identifier
};

// The dialable form of an outgoing number: 80 characters and the terminator.
inline constexpr int kDialableChars = 81;

struct TelephonyState {
  HLINEAPP LineApp = 0;
  DWORD LineCount = 0;
  HLINE* LineHandles = nullptr;         // LineCount entries, 0 for a device not opened
  LineDevice* LineDevices = nullptr;    // LineCount records
  LineDevice DialLine{};                // the first line that opened; its Line the dial line
  HCALL DialCall = 0;                   // the outgoing call of MakePhoneCall
  bool DialCallEnded = false;           // its disconnection was taken by the callback
  LONG DialRequest = 0;                 // lineMakeCall's request id; 0 or negative: none
  HCALL OfferedCall = 0;                // the call of the last offering
  HCALL VoiceCall1 = 0, VoiceCall2 = 0;  // the up to two connected voice calls
  HCALL DataCall = 0;                   // the last connected call that is not a voice call
  WCHAR DialableNumber[kDialableChars] = {};
};

// The watcher's one telephony record.
extern TelephonyState Telephony;

// Frees the arrays and puts every field back to its start value (tests; TapiShutdown frees
// the arrays in the program).
void ConstructTelephonyState(TelephonyState* state);
