// The lock decisions: what the watcher does with each message of the power manager — a
// change of the battery or the AC line, and each power transition.
#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/kernel/types.h"

// The AC line status and percent: a connected charger unlocks later (`ActionOnAC` 1) or
// locks now (2); the values go to Kelo and the clients.
void OnBatteryInfo(BYTE acLine, BYTE percent);
// A transition by its flags and state name (the rules in their order: "resuming", "on",
// then idle, suspend, unattended and on with the password by the flags).
void OnPowerTransition(DWORD flags, const WCHAR* name, size_t nameUnits);
// One message as read from the power queue (the power broadcast layout); malformed and
// unknown messages and transitions without a name are ignored.
void HandlePowerMessage(const uint8_t* message, DWORD bytes);

// The blank rule (the display blanked, `BlankStart` / `ACBlankStart`) and the idle rule
// (`IdleStart` / `ACIdleStart`): the setting for the AC line holds and no program of the
// exceptions list runs. An unknown AC line (255) holds neither.
bool BlankRuleHolds();
bool IdleRuleHolds();
