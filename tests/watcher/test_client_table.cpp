// The watcher's client table: ten slots, duplicates, unregistering, and clients that
// ended without unregistering.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "messages/message_numbers.h"
#include "platform/windows/window.h"
#include "tests/watcher/watcher_phone.h"
#include "watcher/client_table.h"
#include "watcher/watcher_state.h"

namespace {

using watcher_tests::WatcherPhone;

// Registers real windows with the watcher's client table and checks which slots they hold and
// which posts reach them. ClientProc runs in the test's thread once the messages are pumped, and
// records into globals because a window procedure is handed no pointer to the fixture; SetUp
// clears them so that tests do not add to each other. The table's own side is seen through Slots
// and through the count PostToClients returns.
int g_received = 0;
std::vector<LPARAM> g_lParams;

LRESULT ClientProc(HWND hwnd, UINT msg, WPARAM w, LPARAM l) {
  if (msg == WM_ChangeSignalStrength) {
    ++g_received;
    g_lParams.push_back(l);
    return 0;
  }
  return DefWindowProcW(hwnd, msg, w, l);
}

class ClientTable : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(phone.ok()) << phone.error();
    g_received = 0;
    g_lParams.clear();
    WNDCLASSW wc{};
    wc.lpfnWndProc = ClientProc;
    wc.lpszClassName = u"Client";
    RegisterClassW(&wc);
  }
  void TearDown() override {
    // Some tests destroy a client themselves, so the handle is checked before it is destroyed
    // here.
    for (HWND h : made)
      if (IsWindow(h)) DestroyWindow(h);
  }
  HWND MakeClient() {
    HWND h = CreateWindowExW(0, u"Client", u"Client", 0, 0, 0, 1, 1, nullptr, nullptr, nullptr, nullptr);
    made.push_back(h);
    return h;
  }
  // Returns a copy of the table at this moment; it has to be taken again after a change.
  std::vector<HWND> Slots() {
    HWND s[kClientSlots];
    ClientSlots(s);
    return std::vector<HWND>(s, s + kClientSlots);
  }
  WatcherPhone phone;
  std::vector<HWND> made;
};

TEST_F(ClientTable, AnEleventhRegistrationIsIgnored) {
  for (int i = 0; i < kClientSlots; ++i) EXPECT_TRUE(RegisterClient(MakeClient())) << i;
  HWND eleventh = MakeClient();
  EXPECT_FALSE(RegisterClient(eleventh));
  std::vector<HWND> slots = Slots();
  EXPECT_EQ(std::count(slots.begin(), slots.end(), eleventh), 0);
  EXPECT_EQ(PostToClients(WM_ChangeSignalStrength, 3, 0), kClientSlots);
}

TEST_F(ClientTable, TwiceRegisteredGetsEverythingTwiceAndOneUnregisterClearsOnlyTheFirstSlot) {
  HWND a = MakeClient(), b = MakeClient();
  RegisterClient(a);
  RegisterClient(b);
  RegisterClient(a);
  EXPECT_EQ(Slots()[0], a);
  EXPECT_EQ(Slots()[2], a);
  // The slots hold a, b, a, so three posts go out for two windows, and the pump below delivers all
  // three.
  EXPECT_EQ(PostToClients(WM_ChangeSignalStrength, 7, 0), 3);
  platform::PumpPendingMessages();
  EXPECT_EQ(g_received, 3);
  EXPECT_TRUE(UnregisterClient(a));
  std::vector<HWND> slots = Slots();
  EXPECT_EQ(slots[0], nullptr);
  EXPECT_EQ(slots[1], b);
  EXPECT_EQ(slots[2], a);
  // A new registration takes the first empty slot.
  HWND c = MakeClient();
  RegisterClient(c);
  EXPECT_EQ(Slots()[0], c);
  EXPECT_FALSE(UnregisterClient(MakeClient()));
}

TEST_F(ClientTable, ClientsThatEndedLoseTheirSlots) {
  HWND a = MakeClient(), b = MakeClient(), c = MakeClient();
  RegisterClient(a);
  RegisterClient(b);
  RegisterClient(c);
  DestroyWindow(b);
  // Before a post: the ended client is dropped and not posted to.
  EXPECT_EQ(PostToClients(WM_ChangeSignalStrength, 1, 5), 2);
  EXPECT_EQ(Slots()[1], nullptr);
  platform::PumpPendingMessages();
  EXPECT_EQ(g_lParams, (std::vector<LPARAM>{5, 5}));
  // At a registration: a full table with an ended client has room again.
  HWND first = MakeClient();
  RegisterClient(first);
  EXPECT_EQ(Slots()[1], first);  // the ended client's slot was the first free one
  // Slots 0 to 2 hold a, first and c, so seven more clients fill the ten slots and the next one is
  // refused.
  for (int i = 0; i < kClientSlots - 3; ++i) EXPECT_TRUE(RegisterClient(MakeClient()));
  EXPECT_FALSE(RegisterClient(MakeClient()));  // full
  // The table is full until c ends; its slot 2 is then the only one that can take the late client.
  DestroyWindow(c);
  HWND late = MakeClient();
  EXPECT_TRUE(RegisterClient(late));
  EXPECT_EQ(Slots()[2], late);
}

}  // namespace
