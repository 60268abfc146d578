// The skin pictures of the lock screen.
#include "lockscreen/skin/skin_images.h"

SkinImagesValues SkinImages = {};
