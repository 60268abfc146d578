// Drawing the main list of the fourteen pages and the scroll thumb of the list shown.
#pragma once

#include <cstdint>

// MainBackground at the scroll offset and the lit row.
void DrawMainList(int32_t x, uint8_t opacity);
// The thumb of a list that scrolls, shown while the list is unmoved only at x 0: it
// brightens while a finger or a fling moves the list and fades out when it rests.
void DrawScrollIndicator(int32_t x);
