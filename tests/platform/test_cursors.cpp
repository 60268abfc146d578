// The system cursors: the two a program may load, none of its own, and each change shown
// in the device's journal with the cursor shown before handed back.
#include <gtest/gtest.h>

#include "platform/kernel/errors.h"
#include "platform/shell/cursors.h"
#include "tests/support/test_device.h"

namespace {

// Loads the two system cursors, switches between them, and reads the changes back from the
// device's trace; a second test checks that other loads are refused. SetCursor returns the cursor
// shown before, so each checked call in the chain confirms the one ahead of it.
TEST(Cursors, TheWaitAndArrowCursorsAreJournalledAndTheOneBeforeIsHandedBack) {
  testing_support::TestDevice phone;
  ASSERT_TRUE(phone.ok()) << phone.error();
  HCURSOR wait = LoadCursorW(nullptr, IDC_WAIT);
  HCURSOR arrow = LoadCursorW(nullptr, IDC_ARROW);
  ASSERT_NE(wait, nullptr);
  ASSERT_NE(arrow, nullptr);
  EXPECT_NE(wait, arrow);
  // The result is dropped because nothing here has fixed what was shown earlier; this call gives
  // the chain a known start.
  SetCursor(arrow);
  EXPECT_EQ(SetCursor(wait), arrow);
  EXPECT_EQ(SetCursor(arrow), wait);
  EXPECT_EQ(SetCursor(nullptr), arrow);
  const std::string trace = phone.CtlOk({"trace", "dump", "--kind", "cursor"});
  const size_t first = trace.find("cursor \\Program Files\\Kelo\\kelo.exe wait");
  ASSERT_NE(first, std::string::npos) << trace;
  // The search starts at the wait entry because an arrow entry was also written before it, by the
  // first SetCursor.
  EXPECT_NE(trace.find("cursor \\Program Files\\Kelo\\kelo.exe arrow", first), std::string::npos) << trace;
  EXPECT_NE(trace.find("cursor \\Program Files\\Kelo\\kelo.exe none", first), std::string::npos) << trace;
}

TEST(Cursors, AProgramHasNoCursorsOfItsOwn) {
  struct Case {
    const char* what;
    HINSTANCE instance;
    LPCWSTR name;
  } cases[] = {
      {"another system number", nullptr, reinterpret_cast<LPCWSTR>(static_cast<uintptr_t>(32513))},
      {"a name", nullptr, u"Hand"},
      {"the program's own", reinterpret_cast<HINSTANCE>(static_cast<uintptr_t>(0x10000)), IDC_WAIT},
  };
  for (const auto& c : cases) {
    // Cleared so that the code read below can only come from this load.
    SetLastError(0);
    EXPECT_EQ(LoadCursorW(c.instance, c.name), nullptr) << c.what;
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_RESOURCE_NAME_NOT_FOUND)) << c.what;
  }
}

}  // namespace
