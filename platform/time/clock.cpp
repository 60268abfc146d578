// Tick counts and local time from the device's shared system block, or from the
// manual clock of in-process tests.
#include "platform/time/clock.h"

#include <atomic>
#include <time.h>

#include "platform/kernel/waits.h"
#include "platform/link/device_link.h"

namespace platform::clock {
namespace {

// Answers tick, wall-clock and zone queries from one of three sources: the manual values while
// g_manual is set, else the device's system block, else the host's clocks with no zone bias. The
// source is chosen anew in each query, so switching takes effect at the next one. The manual
// values are shared by the whole process and move only through the setters and Advance.
std::atomic<bool> g_manual{false};
std::atomic<uint32_t> g_manualTick{0};
std::atomic<int64_t> g_manualWallMs{0};
std::atomic<int32_t> g_manualBias{0};

int64_t HostMonotonicMs() {
  timespec ts;
  clock_gettime(CLOCK_MONOTONIC, &ts);
  return static_cast<int64_t>(ts.tv_sec) * 1000 + ts.tv_nsec / 1000000;
}

// Milliseconds between 1 Jan 1601 and 1 Jan 1970.
constexpr int64_t kEpochDeltaMs = 11644473600000LL;

int64_t HostRealtimeMs1601() {
  timespec ts;
  clock_gettime(CLOCK_REALTIME, &ts);
  return static_cast<int64_t>(ts.tv_sec) * 1000 + ts.tv_nsec / 1000000 + kEpochDeltaMs;
}

}  // namespace

// Keeps the low 32 bits, so the count wraps after about 49.7 days; unsigned subtraction of two
// ticks still gives the right span across a wrap. A monotonic time of 50000, boot at 20000 and an
// adjustment of 500 give 30500.
uint32_t Tick() {
  if (g_manual.load(std::memory_order_relaxed)) return g_manualTick.load(std::memory_order_relaxed);
  const wire::SystemBlock* sys = platform::link::System();
  if (!sys) return static_cast<uint32_t>(HostMonotonicMs());
  int64_t t = HostMonotonicMs() - sys->bootMonotonicMs.load(std::memory_order_relaxed) +
              sys->tickAdjustMs.load(std::memory_order_relaxed);
  return static_cast<uint32_t>(t);
}

int64_t LocalWallMs() {
  if (g_manual.load(std::memory_order_relaxed)) return g_manualWallMs.load(std::memory_order_relaxed);
  const wire::SystemBlock* sys = platform::link::System();
  int64_t real = HostRealtimeMs1601();
  // Without a block this is the host's UTC time, which agrees with the bias of 0 from
  // StandardBiasMinutes.
  if (!sys) return real;
  return real + sys->wallOffsetMs.load(std::memory_order_relaxed);
}

int32_t StandardBiasMinutes() {
  if (g_manual.load(std::memory_order_relaxed)) return g_manualBias.load(std::memory_order_relaxed);
  const wire::SystemBlock* sys = platform::link::System();
  return sys ? sys->zoneBiasMinutes.load(std::memory_order_relaxed) : 0;
}

base::ZoneRule DaylightRule() {
  base::ZoneRule rule;
  const wire::SystemBlock* sys = platform::link::System();
  if (g_manual.load(std::memory_order_relaxed) || !sys) return rule;
  rule.daylightStart = base::UnpackTransition(sys->daylightStart.load(std::memory_order_relaxed));
  rule.standardStart = base::UnpackTransition(sys->standardStart.load(std::memory_order_relaxed));
  rule.daylightBias = sys->daylightBiasMinutes.load(std::memory_order_relaxed);
  return rule;
}

// The daylight bias is added to the standard one, not put in its place: -60 and -60 give -120 in
// summer. The rule is tested against local time, not UTC.
int32_t ZoneBiasMinutes() {
  base::ZoneRule rule = DaylightRule();
  int32_t bias = StandardBiasMinutes();
  return base::InDaylightTime(rule, LocalWallMs()) ? bias + rule.daylightBias : bias;
}

// A localWallMs of 0 picks the default, so the exact start of 1601 can only be set through
// SetLocalWallMs. The manual bias keeps its earlier value.
void UseManualClock(uint32_t startTick, int64_t localWallMs) {
  g_manualTick = startTick;
  // Default wall clock: 1 Jun 2009 12:00 local, a fixed and ordinary day.
  g_manualWallMs = localWallMs ? localWallMs : 12888331200000LL;
  g_manual = true;
  NotifyClockChanged();
}

void UseRealClock() {
  g_manual = false;
  NotifyClockChanged();
}

bool IsManual() { return g_manual.load(std::memory_order_relaxed); }

// Moves both values by the same span; the tick wraps at 32 bits while the wall time runs on.
// UseManualClock overwrites both, so call it first.
void Advance(uint32_t ms) {
  g_manualTick.fetch_add(ms);
  g_manualWallMs.fetch_add(ms);
  NotifyClockChanged();
}

// Leaves the tick alone, as when a user resets the time of day.
void SetLocalWallMs(int64_t localWallMs) {
  g_manualWallMs = localWallMs;
  NotifyClockChanged();
}

void SetZoneBiasMinutes(int32_t bias) { g_manualBias = bias; }

void NotifyClockChanged() {}

}  // namespace platform::clock

DWORD GetTickCount() { return platform::clock::Tick(); }

// A wait on no object: with the manual clock it advances the clock by `ms` at once; a
// thread stopped by TerminateThread parks here (kernel/threads.h).
void Sleep(DWORD ms) { platform::waits::SleepFor(ms); }
