// The caption label of the list screens: the folder's path (and the file count) in bold
// white, drawn keyed so that its black background does not show.
#pragma once

#include "library/surface.h"
#include "platform/kernel/types.h"

extern Surface CaptionLabel;

void SetCaption(const WCHAR* text);
