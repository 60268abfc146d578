// The phone program's stand-in (\Windows\cprog.exe), started with the first call: the
// windows the phone program shows for calls, and what it does with their commands and keys.
//
//   "Dialog" titled by the locale ("Phone - Incoming...")  while a call is offered; comes
//        to the front. Keys: F1 or talk answers, F2 or end refuses.
//   "menu_worker" (empty title, ex-style 0x20000000)       the soft keys: WM_COMMAND 1
//        answers the offered call, 2 refuses it (with none offered: ends the current call),
//        bare or between 0xC001 (1, bar) and 0xC001 (0, bar).
//   "MS_SOFTKEY_CE_1.0"                                   the soft-key bar.
//   "Dialog" titled by the phone's title word ("Phone")    while a call is dialled, connected
//        or held, with the children "MS_PHONE_CALLERIDINFO" ("name\r\nnumber") and
//        "MS_PHONE_ELAPSEDTIME". Key F4 ends the current call, and in call waiting then
//        answers the waiting one.
//   a skin window (class "Dialog_Skin", empty title)       with the profile's `phone-skin = yes`.
// The phone's own talk and end keys act the same way, whichever window is in front.
// HKCU ControlPanel\Notifications\Phone "Default" holds the incoming text the phone uses.
// Each command taken is in the trace (kind "phone").
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "device/core.h"

namespace device {

class Telephony;

class PhoneProgram {
 public:
  PhoneProgram(DeviceCore& core, Telephony& telephony, bool skin);

  // The windows follow the calls.
  void CallsChanged();
  // Commands and keys take effect on the device's turn, after their delivery.
  void Turn();
  // The phone's talk and end keys.
  void SystemKey(uint32_t vk, bool down);

  uint32_t incomingDialog() const { return incoming_; }
  uint32_t menuWorker() const { return menuWorker_; }

 private:
  struct Command {
    uint32_t hwnd, msg, wParam;
    int32_t lParam;
  };
  void EnsureProcess();
  uint32_t MakeWindow(const std::u16string& cls, const std::u16string& title, uint32_t exStyle, uint32_t parent);
  void Handle(const Command& c);
  void SoftKey(uint32_t command);
  void EndKey();
  void Trace(const std::string& text);
  std::u16string IncomingTitle() const;
  std::u16string TitleWord() const;

  DeviceCore& core_;
  Telephony& telephony_;
  bool skin_;
  uint32_t process_ = 0;
  uint32_t menuWorker_ = 0, softKeyBar_ = 0, skinWindow_ = 0;
  uint32_t incoming_ = 0, phoneDialog_ = 0;
  std::vector<uint32_t> phoneDialogChildren_;
  std::vector<Command> pending_;
  std::vector<uint32_t> keysDue_;  // talk and end pressed on the phone
};

}  // namespace device
