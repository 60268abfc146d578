// The phone's power manager through the platform's calls: transitions and battery changes
// reach a program's message queue in the power manager's layout; the power key sends
// "suspend" or, while a program holds unattended mode, "unattended", and wakes with
// "resuming" and "on"; leaving unattended mode while unattended suspends the phone a
// second later; a request for on while on sends nothing; the display follows the state;
// a device lock wakes with "lockedon"; an idle timer reset is traced and changes nothing. And the queue itself: exact sizes, waits, errors.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "base/error_codes.h"
#include "platform/kernel/errors.h"
#include "platform/kernel/message_queues.h"
#include "platform/kernel/waits.h"
#include "platform/power/power_notifications.h"
#include "platform/power/power_states.h"
#include "platform/power/power_status.h"
#include "platform/text/utf.h"
#include "tests/support/test_device.h"

namespace {

// The 12-byte header plus 32 bytes of payload, room for a name of 15 UTF-16 characters and its
// ending zero.
constexpr DWORD kMessageBytes = 44;

// The handle is made for reading only; messages are put in from the platform's side. The queue has
// no name, because named queues are refused, as the last test shows.
HANDLE MakeQueue(DWORD maxBytes = kMessageBytes, DWORD maxMessages = 0) {
  MSGQUEUEOPTIONS o{};
  o.dwSize = sizeof o;
  o.dwMaxMessages = maxMessages;
  o.cbMaxMessage = maxBytes;
  o.bReadAccess = TRUE;
  return CreateMsgQueue(nullptr, &o);
}

// One message of the queue as "NAME 0xFLAGS", "battery AC PERCENT", or "" when none came
// within `ms`.
std::string Next(HANDLE queue, DWORD ms = 2000) {
  // Zeroed so that a name shorter than the payload space is followed by zeros when it is read as a
  // string below.
  uint8_t buffer[kMessageBytes] = {};
  DWORD read = 0, flags = 0;
  // A read that fails for another reason, such as a closed queue, also gives the empty string, so
  // callers cannot tell it from a wait that ran out.
  if (!ReadMsgQueue(queue, buffer, sizeof buffer, &read, ms, &flags)) return "";
  // The three words are the kind of message, its flags and the length of the payload. They are
  // copied out because a byte buffer is not guaranteed to be aligned for them.
  DWORD header[3];
  std::memcpy(header, buffer, 12);
  // The length in the header has to agree with the bytes really read, less the 12 of the header
  // itself.
  if (header[2] != read - 12) return "bad length";
  if (header[0] == PBT_POWERINFOCHANGE) {
    POWER_BROADCAST_POWER_INFO info;
    std::memcpy(&info, buffer + 12, sizeof info);
    return "battery " + std::to_string(info.bACLineStatus) + " " + std::to_string(info.bBatteryLifePercent);
  }
  std::u16string name(reinterpret_cast<const char16_t*>(buffer + 12));
  char flagsText[16];
  std::snprintf(flagsText, sizeof flagsText, "0x%08X", header[1]);
  return platform::Utf16ToUtf8(name) + " " + flagsText;
}

class PowerArea : public ::testing::Test {
 protected:
  // The phone is built as a member, before SetUp runs, so a derived fixture can change the profile
  // only by passing its lines through this constructor.
  explicit PowerArea(const std::string& profileLines = "")
      : phone("wvga", u"\\Program Files\\Kelo\\Pexo2.exe", true, profileLines) {}
  void SetUp() override {
    ASSERT_TRUE(phone.ok()) << phone.error();
    queue = MakeQueue();
    ASSERT_NE(queue, nullptr);
    notifications = RequestPowerNotifications(queue, PBT_TRANSITION | PBT_POWERINFOCHANGE);
    ASSERT_NE(notifications, nullptr);
  }
  void TearDown() override {
    // Googletest runs TearDown even when SetUp failed halfway, hence the checks. The request is
    // stopped before its queue is closed, so no notification is aimed at a closed handle.
    if (notifications) StopPowerNotifications(notifications);
    if (queue) CloseMsgQueue(queue);
  }
  std::string Display() { return phone.CtlOk({"display", "power"}); }
  // The tick of the last trace entry of `kind` whose line holds `text` (0 when none).
  uint32_t TickOf(const std::string& kind, const std::string& text) {
    std::string lines = phone.CtlOk({"trace", "dump", "--kind", kind});
    uint32_t tick = 0;
    for (size_t at = 0; at < lines.size();) {
      size_t eol = lines.find('\n', at);
      std::string line = lines.substr(at, eol == std::string::npos ? std::string::npos : eol - at);
      // The tick is the second word of a trace line; stoul starts after the first space and stops
      // at the first character that is not a digit. A later match overwrites an earlier one, so
      // the last entry wins.
      if (line.find(text) != std::string::npos) tick = static_cast<uint32_t>(std::stoul(line.substr(line.find(' ') + 1)));
      if (eol == std::string::npos) break;
      at = eol + 1;
    }
    return tick;
  }

  testing_support::TestDevice phone;
  HANDLE queue = nullptr;
  HANDLE notifications = nullptr;
};

TEST_F(PowerArea, ThePowerKeySuspendsAndWakesWithResumingThenOn) {
  phone.CtlOk({"key", "power"});
  EXPECT_EQ(Next(queue), "suspend 0x00200000");
  EXPECT_EQ(Display(), "off");
  phone.CtlOk({"key", "power"});
  EXPECT_EQ(Next(queue), "resuming 0x00000000");
  EXPECT_EQ(Next(queue), "on 0x00010000");
  EXPECT_EQ(Display(), "on");
  // With no wait at all this finds only messages already queued, and so checks that the wake sent
  // exactly two.
  EXPECT_EQ(Next(queue, 0), "");
}

TEST_F(PowerArea, WhileUnattendedModeIsHeldThePowerKeyGoesUnattendedAndItsEndSuspends) {
  ASSERT_TRUE(PowerPolicyNotify(PPN_UNATTENDEDMODE, TRUE));
  phone.CtlOk({"key", "power"});
  EXPECT_EQ(Next(queue), "unattended 0x00400000");
  EXPECT_EQ(Display(), "off");
  ASSERT_TRUE(PowerPolicyNotify(PPN_UNATTENDEDMODE, FALSE));
  // The phone stays unattended for a second of its time, then suspends.
  phone.CtlOk({"time", "advance", "1100"});
  EXPECT_EQ(Next(queue), "suspend 0x00200000");
  // TickOf gives 0 for a missing entry, which would let the comparison below pass without meaning
  // anything.
  ASSERT_NE(TickOf("power-request", "unattended leave"), 0u);
  EXPECT_GE(TickOf("power", "suspend"), TickOf("power-request", "unattended leave") + 1000);
  // From unattended the power key wakes without "resuming".
  ASSERT_TRUE(PowerPolicyNotify(PPN_UNATTENDEDMODE, TRUE));
  phone.CtlOk({"key", "power"});
  // The phone was suspended by the end of the previous hold, so this wake still begins with
  // "resuming". Only the next one, from unattended, goes straight to "on".
  EXPECT_EQ(Next(queue), "resuming 0x00000000");
  EXPECT_EQ(Next(queue), "on 0x00010000");
  phone.CtlOk({"key", "power"});
  EXPECT_EQ(Next(queue), "unattended 0x00400000");
  phone.CtlOk({"key", "power"});
  EXPECT_EQ(Next(queue), "on 0x00010000");
}

TEST_F(PowerArea, RequestsForOnAndIdle) {
  // On while on sends nothing.
  EXPECT_EQ(SetSystemPowerState(nullptr, POWER_STATE_ON, 0), 0u);
  // The short wait gives a late message time to arrive; a wait of 0 could miss one still on its
  // way.
  EXPECT_EQ(Next(queue, 100), "");
  // The idle state is announced under the name "screenoff".
  EXPECT_EQ(SetSystemPowerState(nullptr, POWER_STATE_IDLE, 0), 0u);
  EXPECT_EQ(Next(queue), "screenoff 0x00100000");
  EXPECT_EQ(Display(), "off");
  EXPECT_EQ(SetSystemPowerState(nullptr, POWER_STATE_ON, 0), 0u);
  EXPECT_EQ(Next(queue), "on 0x00010000");
  // This call returns the error code itself, while PowerPolicyNotify returns FALSE and leaves the
  // code in the last error.
  EXPECT_EQ(SetSystemPowerState(nullptr, 0x00000800, 0), static_cast<DWORD>(ERROR_INVALID_PARAMETER));
  EXPECT_FALSE(PowerPolicyNotify(7, TRUE));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));
  EXPECT_NE(phone.CtlOk({"trace", "dump", "--kind", "power-request"}).find("Pexo2.exe state 0x00100000"),
            std::string::npos);
}

TEST_F(PowerArea, AnIdleTimerResetIsTracedAndChangesNoState) {
  SystemIdleTimerReset();
  EXPECT_NE(phone.CtlOk({"trace", "dump", "--kind", "power-request"}).find("Pexo2.exe idle reset"), std::string::npos)
      << phone.CtlOk({"trace", "dump", "--kind", "power-request"});
  EXPECT_EQ(Next(queue, 100), "");
  // Finding "on" at position 0 is a test of how the line begins, since the status goes on with the
  // display and the counts.
  EXPECT_EQ(phone.CtlOk({"power"}).rfind("on", 0), 0u) << phone.CtlOk({"power"});
  EXPECT_EQ(Display(), "on");
}

TEST_F(PowerArea, ControlCommandsSendEveryTransitionAndTheBattery) {
  // The order matters, because each row starts from the state the row before it left. "on" has to
  // follow "idle", for instance, since a request for on while on sends nothing.
  const std::vector<std::pair<std::vector<std::string>, std::string>> steps = {
      {{"power", "idle"}, "screenoff 0x00100000"},
      {{"power", "on"}, "on 0x00010000"},
      {{"power", "unattended"}, "unattended 0x00400000"},
      {{"power", "suspend"}, "suspend 0x00200000"},
      {{"power", "resume"}, "resuming 0x00000000"},
      {{"power", "event", "backlight", "0x800"}, "backlight 0x00000800"},
  };
  for (const auto& [command, expected] : steps) {
    phone.CtlOk(command);
    EXPECT_EQ(Next(queue), expected) << command[1];
    // A resume sends two messages. The second has to be taken here, or the next row would read it
    // as its own.
    if (command[1] == "resume") {
      EXPECT_EQ(Next(queue), "on 0x00010000");
    }
  }
  EXPECT_EQ(phone.CtlOk({"battery", "37", "--ac", "255"}), "percent=37 ac=255");
  // The message text puts the line status before the percentage, the reverse of the command.
  EXPECT_EQ(Next(queue), "battery 255 37");
  SYSTEM_POWER_STATUS_EX status{};
  ASSERT_TRUE(GetSystemPowerStatusEx(&status, TRUE));
  EXPECT_EQ(status.ACLineStatus, 255);
  EXPECT_EQ(status.BatteryLifePercent, 37);
  EXPECT_FALSE(phone.Ctl({"battery", "101"}).ok);
  EXPECT_FALSE(phone.Ctl({"battery", "50", "--ac", "2"}).ok);
  EXPECT_FALSE(phone.Ctl({"power", "event", "a-name-longer-than-15", "1"}).ok);
  EXPECT_FALSE(phone.Ctl({"power", "sleep"}).ok);
  // The phone is still on, so neither the backlight event nor the refused commands changed its
  // state. The one listener is the fixture's own request.
  EXPECT_EQ(phone.CtlOk({"power"}), "on display=on unattended-holds=0 listeners=1");
}

TEST_F(PowerArea, OnlyTheKindsAskedForAreDelivered) {
  HANDLE batteryOnly = MakeQueue();
  HANDLE request = RequestPowerNotifications(batteryOnly, PBT_POWERINFOCHANGE);
  ASSERT_NE(request, nullptr);
  // The transition is sent before the battery change, so if it reached the second queue it would
  // be the first message read there.
  phone.CtlOk({"power", "idle"});
  phone.CtlOk({"battery", "20"});
  EXPECT_EQ(Next(batteryOnly), "battery 1 20");
  EXPECT_EQ(Next(batteryOnly, 0), "");
  // A stopped request hears nothing more.
  StopPowerNotifications(request);
  phone.CtlOk({"battery", "21"});
  // The fixture's queue asked for both kinds and kept all three messages in order. Its last one
  // proves that the change to 21 was sent, so the silence of the other queue comes from the
  // stopped request.
  EXPECT_EQ(Next(queue), "screenoff 0x00100000");
  EXPECT_EQ(Next(queue), "battery 1 20");
  EXPECT_EQ(Next(queue), "battery 1 21");
  EXPECT_EQ(Next(batteryOnly, 0), "");
  CloseMsgQueue(batteryOnly);
}

class LockedPhonePowerArea : public PowerArea {
 protected:
  // The line goes into the device profile and switches the device lock on before the phone starts.
  LockedPhonePowerArea() : PowerArea("device-lock = yes\n") {}
};

TEST_F(LockedPhonePowerArea, ADeviceLockWakesWithLockedOn) {
  phone.CtlOk({"key", "power"});
  EXPECT_EQ(Next(queue), "suspend 0x00200000");
  phone.CtlOk({"key", "power"});
  EXPECT_EQ(Next(queue), "resuming 0x00000000");
  // The flags are those of "on", 0x00010000, with 0x10000000 added for the lock.
  EXPECT_EQ(Next(queue), "lockedon 0x10010000");
}

TEST(MessageQueue, ReadsWholeMessagesWaitsAndReportsErrors) {
  testing_support::TestDevice phone;
  ASSERT_TRUE(phone.ok()) << phone.error();
  // Messages of at most 8 bytes and at most two of them, small enough to reach both limits below.
  HANDLE q = MakeQueue(8, 2);
  ASSERT_NE(q, nullptr);
  uint8_t buffer[8] = {};
  DWORD read = 0, flags = 0;
  // Empty: the wait times out.
  EXPECT_FALSE(ReadMsgQueue(q, buffer, sizeof buffer, &read, 0, &flags));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_TIMEOUT));
  // The queue's handle can be waited on like other kernel objects: the wait runs out while the
  // queue is empty and succeeds once a message is in it.
  EXPECT_EQ(WaitForSingleObject(q, 0), static_cast<DWORD>(WAIT_TIMEOUT));
  EXPECT_TRUE(platform::queues::Write(q, {1, 2, 3, 4, 5, 6, 7, 8}));
  EXPECT_TRUE(platform::queues::Write(q, {9}));
  EXPECT_FALSE(platform::queues::Write(q, {10}));                          // full
  EXPECT_FALSE(platform::queues::Write(q, std::vector<uint8_t>(9, 0)));    // larger than its messages
  EXPECT_EQ(WaitForSingleObject(q, 0), WAIT_OBJECT_0);
  // A buffer too small leaves the message queued.
  EXPECT_FALSE(ReadMsgQueue(q, buffer, 7, &read, 0, &flags));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INSUFFICIENT_BUFFER));
  ASSERT_TRUE(ReadMsgQueue(q, buffer, sizeof buffer, &read, 0, &flags));
  EXPECT_EQ(read, 8u);
  EXPECT_EQ(buffer[7], 8);
  ASSERT_TRUE(ReadMsgQueue(q, buffer, sizeof buffer, &read, 0, &flags));
  // The count is the message's own length, not the buffer's; the bytes behind it are not part of
  // the message.
  EXPECT_EQ(read, 1u);
  EXPECT_EQ(buffer[0], 9);
  EXPECT_TRUE(CloseMsgQueue(q));
  EXPECT_FALSE(ReadMsgQueue(q, buffer, sizeof buffer, &read, 0, &flags));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_HANDLE));
  // Bad options.
  MSGQUEUEOPTIONS o{};
  // Each of the three attempts has one fault: a wrong structure size, then a name, then a message
  // size of zero. The fault before is put right each time, so it cannot be the reason for the next
  // refusal.
  o.dwSize = 12;
  o.cbMaxMessage = 8;
  EXPECT_EQ(CreateMsgQueue(nullptr, &o), nullptr);
  o.dwSize = sizeof o;
  EXPECT_EQ(CreateMsgQueue(u"named", &o), nullptr);
  o.cbMaxMessage = 0;
  EXPECT_EQ(CreateMsgQueue(nullptr, &o), nullptr);
  // Notifications go only into a queue.
  HANDLE event = nullptr;
  EXPECT_EQ(RequestPowerNotifications(event, PBT_TRANSITION), nullptr);
}

}  // namespace
