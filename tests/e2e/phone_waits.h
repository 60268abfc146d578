// What the end-to-end tests read on a phone run by DeviceProcess, and their bounded waits
// on it: what the watcher's stand-in window ("Pexo2") received and Kelo's log, until one
// holds a text a number of times. Each wait gives up after about five seconds.
#pragma once

#include <unistd.h>

#include <string>

#include "tests/support/device_process.h"
#include "tests/support/log_files.h"
#include "tests/support/text_count.h"

namespace phone_waits {

// What the watcher's stand-in window received so far, a message a line.
inline std::string StandInReceived(const testing_support::DeviceProcess& phone) {
  return phone.CtlOk({"received", "Pexo2"});
}

// Whether the watcher's stand-in got `what` `n` times, waiting for it.
inline bool StandInGot(const testing_support::DeviceProcess& phone, const std::string& what, int n = 1) {
  for (int i = 0; i < 500; ++i) {
    if (testing_support::Count(StandInReceived(phone), what) >= n) return true;
    usleep(10000);
  }
  return false;
}

// Kelo's log as text.
inline std::string KeloLog(const testing_support::DeviceProcess& phone) {
  return testing_support::ReadUtf16Text(phone.fs() + "/Program Files/Kelo/kelo.log");
}

// Kelo's log as text once it holds `what` `n` times (or as it is after the wait).
inline std::string KeloLogWith(const testing_support::DeviceProcess& phone, const std::string& what, int n = 1) {
  std::string text;
  for (int i = 0; i < 500; ++i) {
    text = KeloLog(phone);
    if (testing_support::Count(text, what) >= n) break;
    usleep(10000);
  }
  return text;
}

// Whether Kelo's log holds `what` `n` times, waiting for it.
inline bool KeloLogHas(const testing_support::DeviceProcess& phone, const std::string& what, int n = 1) {
  return testing_support::Count(KeloLogWith(phone, what, n), what) >= n;
}

}  // namespace phone_waits
