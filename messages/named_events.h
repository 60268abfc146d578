// The named events between the programs and the system's notification engine.
#pragma once

// Set by the system's notification engine at the sleep-timer time, through the
// application string kNamedEventPrefix + the name; manual reset.
inline constexpr const char16_t* kSleepTimerEventName = u"Pexo2Notify";
// Tells the sleep-timer listener to end; manual reset.
inline constexpr const char16_t* kSleepTimerStopEventName = u"PexoNotifyStop";
inline constexpr const char16_t* kNamedEventPrefix = u"\\\\.\\Notifications\\NamedEvents\\";
