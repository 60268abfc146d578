// GetDisplayAngle over the Display's orientation query.
#include "library/display_angle.h"

#include "library/debug_on.h"
#include "library/display.h"
#include "library/log_file.h"

int32_t GetDisplayAngle() {
  int32_t angle = QueryDisplayOrientation();
  if (ProgramDebugOn) LogPrintf(u"Angle=%d", angle);
  return angle;
}
