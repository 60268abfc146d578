// The task panel on the in-process phone: one, several and the most exported tasks (a stored
// count above the export's maximum is cut to it), the box at least as high as its lines and
// the "..." line need, no panel without tasks, an empty box picture without a fault, and the
// close.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "library/scale_pixels.h"
#include "lockscreen/paint/panel_surfaces.h"
#include "lockscreen/panels/task_panel.h"
#include "lockscreen/screens/panels_to_normal.h"
#include "lockscreen/screens/screen_state.h"
#include "lockscreen/window/kept_values.h"
#include "lockscreen/window/lock_state.h"
#include "platform/kernel/errors.h"
#include "platform/registry/registry.h"
#include "platform/text/format.h"
#include "tests/support/lockscreen/lock_screen_phone.h"

namespace {

using lock_screen_phone::LockScreenPhone;

// Puts task entries in the phone's registry, opens the panel with LoadTaskPanel, reads the outcome
// from the shared LockState and Panels, and closes it with Task2Normal. The stored count and the
// unread counter are set separately, so a test can make them disagree. Both must be in place
// before the load.
constexpr const WCHAR* kTasksKey = u"Software\\Dovra\\Kelo\\Tasks";

// storedCount need not match entries: 200 with 5 leaves subkeys 1 to 5 under a count of 200. A
// failed ASSERT_EQ here leaves only this helper; the calling test goes on.
void WriteTasks(DWORD storedCount, int entries) {
  RegistrySetDWORD(HKEY_CURRENT_USER, kTasksKey, u"TaskCount", storedCount);
  for (int i = 1; i <= entries; ++i) {
    WCHAR path[80] = {};
    _snwprintf(path, 80, u"%s\\%d", kTasksKey, i);
    RegistrySetString(HKEY_CURRENT_USER, path, u"Subject", u"Task");
    HKEY key = nullptr;
    DWORD disposition = 0;
    ASSERT_EQ(RegCreateKeyExW(HKEY_CURRENT_USER, path, 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key, &disposition),
              ERROR_SUCCESS);
    const FILETIME due = i == 1 ? FILETIME{0xA3DD4000u, 0x0CB34557u} : FILETIME{0, 0x01DB0000u};
    RegSetValueExW(key, u"DueDate", 0, REG_BINARY, reinterpret_cast<const BYTE*>(&due), sizeof due);
    const DWORD importance = i == 2 ? 2 : 1;
    RegSetValueExW(key, u"Importance", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&importance), sizeof importance);
    RegCloseKey(key);
  }
}

class TaskPanel : public ::testing::Test {
 protected:
  void SetUp() override {
    phone_ = std::make_unique<LockScreenPhone>("wvga", 0);
    ASSERT_TRUE(phone_->ok()) << phone_->error();
    LockState.ScreenState = Screen_Locked;
  }
  // Closes a panel that a test left open, as the empty picture test does, while phone_ still
  // exists. The counter is global and would otherwise carry over into the next test.
  void TearDown() override {
    Task2Normal();
    Kept.UnreadCounters[kCounterTasks].count = 0;
  }
  std::unique_ptr<LockScreenPhone> phone_;
};

TEST_F(TaskPanel, TheBoxGrowsWithTheTasksUpToTheExportsMost) {
  struct Case {
    DWORD stored;
    uint32_t counter;
    int lines;
    bool dots;
  };
  // The dots go with the counter, not the stored count: 5 stored with a counter of 9 expects them,
  // 5 with 5 does not.
  const Case cases[] = {{1, 1, 1, false}, {3, 3, 3, false}, {5, 5, 5, false}, {5, 9, 5, true}, {200, 9, 5, true}};
  for (const Case& c : cases) {
    WriteTasks(c.stored, 5);
    Kept.UnreadCounters[kCounterTasks].count = c.counter;
    ASSERT_TRUE(LoadTaskPanel()) << c.stored;
    // Before scaling, one task needs 20 + 19 = 39, and five with dots need 20 + 95 + 14 = 129.
    // This is a lower bound, so a taller box passes too.
    const int32_t needed = ScalePixels(20) + (ScalePixels(14) + ScalePixels(5)) * c.lines + (c.dots ? ScalePixels(14) : 0);
    EXPECT_GE(Panels.PanelBox.height, needed) << c.stored << "/" << c.counter;
    EXPECT_EQ(LockState.ScreenState, Screen_Tasks);
    EXPECT_EQ(LockState.SliderAction, Action_Tasks);
    EXPECT_EQ(Panels.PanelOpacity, 2);
    Task2Normal();
    EXPECT_EQ(LockState.ScreenState, Screen_Locked);
    EXPECT_EQ(Panels.PanelBox.height, 0);
    EXPECT_EQ(Panels.PanelOpacity, 0);
  }
}

TEST_F(TaskPanel, NoPanelWithoutTasks) {
  RegDeleteKeyW(HKEY_CURRENT_USER, kTasksKey);
  EXPECT_FALSE(LoadTaskPanel());
  EXPECT_EQ(LockState.ScreenState, Screen_Locked);
  RegistrySetDWORD(HKEY_CURRENT_USER, kTasksKey, u"TaskCount", 0);
  EXPECT_FALSE(LoadTaskPanel());
  EXPECT_EQ(LockState.ScreenState, Screen_Locked);
}

TEST_F(TaskPanel, AnEmptyBoxPictureOpensAnEmptyPanelWithoutAFault) {
  phone_->WriteInstallFile("gfx/ptbox.png", "");
  WriteTasks(3, 3);
  // The load still succeeds and switches the screen; only the box height stays 0.
  ASSERT_TRUE(LoadTaskPanel());
  EXPECT_EQ(Panels.PanelBox.height, 0);
  EXPECT_EQ(LockState.ScreenState, Screen_Tasks);
}

}  // namespace
