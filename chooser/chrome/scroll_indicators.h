// The scroll-position indicators: the lists' and the grid's at the right edge, and the zoom
// view's vertical and horizontal ones; each fades in while the finger or a fling moves and
// out afterwards.
#pragma once

#include <cstdint>

void DrawListScrollIndicator();
// The zoomed picture's lengths and pan (x, y, 0 or negative) and its zoomed size.
void DrawZoomScrollIndicators(int32_t verticalLength, int32_t horizontalLength, int32_t panX, int32_t panY,
                              int32_t zoomedWidth, int32_t zoomedHeight, bool moving);
