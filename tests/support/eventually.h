// Waiting, spinning, for a condition that another thread or program brings about; the
// bound only keeps a broken build from hanging the run.
#pragma once

#include <chrono>
#include <thread>

namespace testing_support {

// Whether `done()` became true within twenty seconds.
template <typename Pred>
bool Eventually(Pred done) {
  auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  while (!done()) {
    if (std::chrono::steady_clock::now() > give_up) return false;
    std::this_thread::yield();
  }
  return true;
}

}  // namespace testing_support
