// The caller screen and the notification panels as their set-up leaves them, over the lock
// screen's scene (lock_frame_scene.h), for the painters' tests: the caller's texts in the
// clock's first cells, a contact's picture (or none), the curtains, the buttons and knob of
// the call's kind, the small clock; a panel box of ptbox.png with a line of text, its icon's
// cell of notice.png or the busy-SMS buttons, at full opacity.
#pragma once

#include <string>

#include "platform/kernel/types.h"

namespace call_panel_scene {

struct CallerScene {
  BYTE callType = 1;       // CallType: 1 ringing while locked, 2 unlocked, 3 waiting, 4 dialling out
  BYTE callerId = 1;       // CallerID: 1 full screen, 2 thumbnail, 3 framed
  bool picture = true;     // the contact has a picture
  BYTE slide2Answer = 0;   // the slider answers instead of the buttons
  BYTE slide2End = 0;      // the two-way slider
};

// The caller screen of `scene`; `pictureFile` is the contact's picture (a device path).
void LoadCallerScene(const CallerScene& scene, const std::u16string& pictureFile);
void ClearCallerScene();

enum class PanelKind { Reminder, Message, Tasks, MissedCalls, BusySmsLocked };
// The panel of that kind over the lock screen, its screen state and slider action set.
void LoadPanelScene(PanelKind kind);
void ClearPanelScene();

}  // namespace call_panel_scene
