// Who may send what to the chooser's window: every private message of its table and WM_CLOSE
// against every sender class, and the standard messages of input and focus.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "chooser/window/chooser_senders.h"
#include "chooser/window/chooser_state.h"
#include "messages/message_table.h"
#include "platform/text/utf.h"
#include "platform/text/wide_strings.h"
#include "tests/support/test_device.h"

namespace {

constexpr SenderKind kAllKinds[] = {SenderKind::Kelo,  SenderKind::Pexo2,    SenderKind::KeloSettings,
                                    SenderKind::KeloC, SenderKind::Platform, SenderKind::Other};

platform::MessageSender Sender(SenderKind kind) {
  platform::MessageSender s;
  switch (kind) {
    case SenderKind::Kelo: s.image = u"\\Program Files\\Kelo\\kelo.exe"; break;
    case SenderKind::Pexo2: s.image = u"\\Program Files\\Kelo\\Pexo2.exe"; break;
    case SenderKind::KeloSettings: s.image = u"\\Program Files\\Kelo\\KeloSettings.exe"; break;
    case SenderKind::KeloC: s.image = u"\\Program Files\\Kelo\\keloc.exe"; break;
    case SenderKind::Platform: break;
    // A settings program outside the install folder is another program.
    default: s.image = u"\\Storage Card\\KeloSettings.exe"; break;
  }
  s.process = kind == SenderKind::Platform ? 0 : 0x1234;
  return s;
}

struct SenderCase {
  UINT message;
  std::set<SenderKind> accepted;
};

TEST(ChooserSenders, EachMessageIsTakenOnlyFromTheSendersItsRowNames) {
  testing_support::TestDevice device("wvga", u"\\Program Files\\Kelo\\keloc.exe");
  ASSERT_TRUE(device.ok()) << device.error();
  ChooserState = ChooserStateValues{};
  wcscpy(ChooserState.InstallFolder, u"\\Program Files\\Kelo");
  const std::set<SenderKind> watcher = {SenderKind::Pexo2};
  const std::vector<SenderCase> cases = {
      // The settings program asks for a choice; nobody else may.
      {WM_ChooseItem, {SenderKind::KeloSettings}},
      // The settings program closes it when it leaves; the phone's shell and the chooser too.
      {WM_CLOSE, {SenderKind::KeloSettings, SenderKind::Platform, SenderKind::KeloC}},
      {WM_UpdateBattery, watcher},
      {WM_ChangeSignalStrength, watcher},
      {WM_CHANGE_SN_PHONEOPERATORNAME, watcher},
      {WM_CHANGE_SN_PHONERINGER, watcher},
      {WM_CHANGE_SN_BLUETOOTH, watcher},
      {WM_CHANGE_SN_WIFI, watcher},
      {WM_CHANGE_BT_HEADPHONE, watcher},
      {WM_CHANGE_CONNECTIONSCOUNT, watcher},
      {WM_CHANGE_BT_MSHEADPHONE, watcher},
      {WM_CHANGE_CELLSYSTEMCONNECTED, watcher},
      {WM_CHANGE_HEADPHONE, watcher},
      // The phone's own: the sensor service, the wheel's driver, the shell's folder notification.
      {WM_GSensorChanged, {SenderKind::Platform}},
      {WM_NavWheel, {SenderKind::Platform}},
      {WM_FILECHANGEINFO, {SenderKind::Platform}},
      // Input only from the phone; focus from the phone and the chooser itself.
      {WM_LBUTTONDOWN, {SenderKind::Platform}},
      {WM_KEYDOWN, {SenderKind::Platform}},
      {WM_SETFOCUS, {SenderKind::Platform, SenderKind::KeloC}},
  };
  // Every row of the table is in the cases.
  for (const MessageRow& row : kChooserMessages) {
    bool found = false;
    for (const SenderCase& c : cases) found = found || c.message == row.number;
    EXPECT_TRUE(found) << platform::Utf16ToUtf8(row.name);
  }
  for (const SenderCase& c : cases)
    for (SenderKind kind : kAllKinds)
      EXPECT_EQ(AcceptChooserMessage(c.message, 2, 0, Sender(kind)), c.accepted.count(kind) == 1)
          << "message 0x" << std::hex << c.message << " from " << platform::Utf16ToUtf8(SenderKindName(kind));
}

}  // namespace
