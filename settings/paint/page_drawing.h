// Drawing the open settings page: its background at the scroll offset and every item's
// state over it (switches, steppers with their value texts, choices, second-row texts,
// pressed arrows, the lit row, the veil over disabled items).
#pragma once

#include <cstdint>

// The page of SettingsItems.currentPage at the slide offset x and the opacity (0..32).
void DrawPageItems(int32_t x, uint8_t opacity);
// The lit row, when `row` is the one lit: a blue band at the opacity, at most 15.
void DrawRowHighlight(int row, int32_t x, int32_t y, uint8_t opacity);
