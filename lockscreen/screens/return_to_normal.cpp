// All2Normal: every screen over the lock screen closes.
#include "lockscreen/screens/return_to_normal.h"

#include "lockscreen/screens/panels_to_normal.h"
#include "lockscreen/screens/shutdown_to_normal.h"
#include "lockscreen/screens/volume_to_normal.h"

void All2Normal() {
  // The power-off screen closes without its closing slide: the callers (a call coming in,
  // the display going off, the watcher's reset) need the screen at once.
  ShutDown2Normal(1);
  VolumeControl2Normal();
  BusyPanel2Normal();
  Notify2Normal();
  Msg2Normal();
  Task2Normal();
  MissedCall2Normal();
}
