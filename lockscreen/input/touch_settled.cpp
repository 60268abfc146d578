// The settle time of a touch.
#include "lockscreen/input/touch_settled.h"

#include "platform/clock.h"

uint32_t PressTick = 0;

namespace {
constexpr uint32_t kSettleMs = 50;
}

bool HasTouchSettled() { return static_cast<uint32_t>(GetTickCount() - PressTick) > kSettleMs; }
