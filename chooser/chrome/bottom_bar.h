// The bottom bar and what stands over it: the sliding pop-up menu, the choice and question
// panels over the darkened screen, the viewer's bars, the lists' and the grid's bottom strip
// with Back, Menu and Cancel, and the pressed highlight on a pressed button.
#pragma once

#include <cstdint>

void DrawChooserBottomBar();
// ppressed.png centred on the button's box at the opacity; nothing when not pressed.
void DrawPressedButton(bool pressed, int32_t x, int32_t y, int32_t width, int32_t height, uint8_t opacity);
