// The large clock's face.
#include "lockscreen/clock_face.h"

ClockFaceValues ClockFace = {};
