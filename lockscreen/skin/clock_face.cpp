// The large clock's face.
#include "lockscreen/skin/clock_face.h"

ClockFaceValues ClockFace = {};
