// The lock window on the in-process phone: the lock screen's window made as its start-up
// makes it (settings, window, display), a device-owned "Pexo2" window standing in for the
// watcher, the manual clock, and messages handed to the window procedure as a chosen sender
// class would send them.
#pragma once

#include <gtest/gtest.h>
#include <string>

#include "library/message_sender.h"
#include "platform/windows/window.h"
#include "tests/support/test_device.h"

namespace lock_window_testing {

// The program file a sender of that class runs ("Other" is a program outside the system).
std::u16string SenderImage(SenderKind kind);

class LockWindowTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  // Hands the message to the lock window's procedure as `kind` sends it; its result.
  LRESULT Deliver(UINT msg, WPARAM wParam, LPARAM lParam, SenderKind kind = SenderKind::Pexo2);
  // Handles what waits for the test thread after a round trip to the phone, so that the
  // phone's own messages (foreground changes) are in the queue first.
  void Pump();
  // What the watcher's stand-in received, one line per message ("post 0x8019 0x0 0x0 from kelo.exe").
  std::string WatcherReceived() const;
  // How many of those lines carry the message number (as "0x%04X").
  int WatcherReceivedCount(UINT msg) const;
  // The lock time stored in the registry, as `reg get` shows it; empty when missing.
  std::string StoredLockTime() const;

  testing_support::TestDevice dev;
};

}  // namespace lock_window_testing
