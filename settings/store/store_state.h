// The configuration store's further state: what the load found, what the first Save wrote,
// the text glow, the largest LED index and the redraw flag.
#pragma once

#include "platform/kernel/types.h"

// CallerIDAtSave before the first Save of the run.
inline constexpr BYTE kNotSavedYet = 99;

struct StoreStateValues {
  BYTE CallerIDAtLoad = 0;             // CallerID as LoadAllSettings found it
  BYTE CallerIDAtSave = kNotSavedYet;  // CallerID as the last Save wrote it
  // TextShadow on and a high-resolution screen: the white texts the settings program renders
  // for itself get a one-pixel drop shadow.
  BYTE GlowText = 0;
  // The largest VibrationLED choice; FindVibrationLed sets it at start and at Default.
  BYTE LedMax = 0;
  // Set at start and by SetDirty, never cleared: the frame tick draws whenever it is set.
  BYTE Dirty = 1;
};

extern StoreStateValues StoreState;

// Sets the redraw flag.
void SetDirty();
