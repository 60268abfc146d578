/*
 * Renders the list caption once into a shared surface, which the list screens then blit on each
 * redraw.
 */
#include "chooser/paint/caption.h"

#include "chooser/window/chooser_state.h"
#include "library/text_render.h"
#include "platform/gdi/text.h"

Surface CaptionLabel = {};

void SetCaption(const WCHAR* text) {
  RenderText(&CaptionLabel, &ChooserState.ChooserDisplay, ChooserState.FontHeight, 700, RGB(255, 255, 255), text,
             DT_LEFT | DT_TOP, 0, 0, 0, RGB(0, 0, 0), 0, 0);
}
