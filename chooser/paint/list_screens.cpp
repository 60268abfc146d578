/*
 * Composes the chooser's screens in the back buffer and presents them. RedrawChooser picks the
 * screen by mode; for the lists and the grid, ComposeListScreen draws the content, then the
 * pressed highlight, the scroll indicator and the chrome, each over the one before. Both lists
 * take their rows from the ring: PlaceRing brings it up to date and returns a pixel offset, and
 * StackRows walks the slots from that offset. The same folder list drawing also fills the surfaces
 * used for slides.
 */
#include "chooser/grid/grid_page.h"
#include "chooser/paint/list_screens.h"

#include <algorithm>

#include "chooser/chrome/bottom_bar.h"
#include "chooser/chrome/scroll_indicators.h"
#include "chooser/chrome/status_bar.h"
#include "chooser/lists/chooser_lists.h"
#include "chooser/lists/list_limits.h"
#include "chooser/paint/caption.h"
#include "chooser/paint/row_ring.h"
#include "chooser/skin/chooser_skin.h"
#include "chooser/texts/chooser_texts.h"
#include "chooser/paths/chooser_paths.h"
#include "chooser/window/chooser_state.h"
#include "chooser/viewer/viewer_state.h"
#include "chooser/zoom/zoom_view.h"
#include "library/blit.h"
#include "library/image_loading.h"
#include "library/surface_transforms.h"

namespace {

Display* D() { return &ChooserState.ChooserDisplay; }
constexpr uint8_t kBandOpacity = 24;
constexpr uint8_t kHighlightOpacity = 15;

// Where the ring's rows begin on the screen, relative to the list's top, with the ring brought
// up to date for the scroll position.
int32_t PlaceRing(bool folderRows, int32_t scroll) {
  const int32_t count = static_cast<int32_t>(ChooserLists.RowList.size());
  const int32_t n = ChooserLists.Rows.slotsInUse;
  // The scroll distance at which the ring holds the last n rows. With 30 rows, 14 slots and
  // 56-pixel rows it is 16 * 56 = 896.
  const int32_t lastWindow = RowHeight() * (count - n);
  auto update = folderRows ? DrawFolderRows : DrawFileRows;
  // Past that point there are no further rows to render, so the ring stays put and is drawn
  // higher. In the same example a scroll of -1280 returns -384.
  if (-scroll > lastWindow) {
    update(lastWindow);
    return scroll + lastWindow;
  }
  if (scroll <= 0) {
    update(-scroll);
    // The remainder keeps the sign of scroll, so the first row is partly above the list's top:
    // -130 makes row 2 the first and returns -18.
    return scroll % RowHeight();
  }
  // The list is pulled down below its top. The ring is filled only if a rebuild left it
  // unrendered, and the whole scroll becomes the offset.
  if (ChooserLists.Rows.ringPosition < 0) update(0);
  return scroll;
}

// The caption band and the caption label at the top of both lists.
void DrawCaption(int32_t bandHeight) {
  const int32_t w = ChooserState.ScreenWidth;
  BlitSurfacePart(&ChooserSkin.captionBand, D(), 0, TopBarHeight(), w, bandHeight, BLEND_ALL, kBandOpacity);
  BlitSurface(&CaptionLabel, D(), (w - CaptionLabel.width) / 2, S(24) + (S(14) - CaptionLabel.height) / 2,
              BLEND_KEYED, kOpaque);
}

// The rows are drawn keyed: the text's white background is left out, so that its rendering
// (a white a shade off the screen's in the 16-bit format) does not band the list.
// Calls draw(slot, y) for each row of the ring whose text top lies below the caption band.
template <typename DrawRow>
void StackRows(int32_t listTop, int32_t offset, DrawRow draw) {
  // PlaceRing must have run before this, since RingSlot and firstRendered describe the ring as it
  // left it.
  const int32_t n = ChooserLists.Rows.slotsInUse;
  for (int32_t k = 0; k < n; ++k) {
    const int32_t slot = RingSlot(k);
    const Surface& text = ChooserRowRing.slots[static_cast<size_t>(slot)];
    const int32_t rowTop = listTop + offset + k * RowHeight();
    const int32_t textTop = rowTop + (RowHeight() - text.height) / 2;
    // Rows above the limit are skipped because later ones may still show, whereas the first row
    // below the screen ends the loop: y only grows.
    if (textTop <= S(32)) continue;
    if (textTop >= ChooserState.ScreenHeight) break;
    draw(slot, rowTop, textTop, ChooserLists.Rows.firstRendered + k);
  }
}

// Only the first highlight that applies: the picture flow's pressed thumbnail, else a pressed
// folder or caption row, else the file flow's pressed row.
void DrawPressedHighlight() {
  const ChooserStateValues& c = ChooserState;
  const PressedFlags& p = c.Pressed;
  const HighlightBox* box = nullptr;
  // An item press during the file flow does not count here and falls through to the row tests.
  if (!c.FileFlow && p.item) box = &c.ItemHighlight;
  else if (p.folderRow || p.headerRow) box = &c.RowHighlight;
  else if (c.FileFlow && p.fileRow) box = &c.RowHighlight;
  if (!box) return;
  SelectDrawObject(D(), &ChooserSkin.blueBrush.header);
  FillRectangle(D(), box->left, box->top, box->right, box->bottom, kHighlightOpacity);
}

}  // namespace

void DrawFileList(int32_t scroll) {
  const int32_t w = ChooserState.ScreenWidth;
  const bool exceptions = ChooserPaths.ExceptionsFlag != 0;
  // With no slots in use the rows are skipped, but the caption and the button below are still
  // drawn.
  if (ChooserLists.Rows.slotsInUse > 0) {
    const int32_t offset = PlaceRing(false, scroll);
    StackRows(S(48), offset, [&](int32_t slot, int32_t rowTop, int32_t textTop, int32_t row) {
      const Surface& text = ChooserRowRing.slots[static_cast<size_t>(slot)];
      if (!exceptions) {
        BlitSurface(&text, D(), S(10), textTop, BLEND_KEYED, kOpaque);
        return;
      }
      // A row already added is shown by its faded name alone; the mark at the right is drawn the
      // same on every row.
      BlitSurface(&text, D(), S(10), textTop, BLEND_KEYED, IsRowAdded(row) ? 16 : kOpaque);
      const Surface& mark = ChooserSkin.addMark;
      BlitSurface(&mark, D(), w - mark.width - S(10), rowTop + (RowHeight() - mark.height) / 2, BLEND_KEYED_ALPHA,
                  kOpaque);
    });
  }
  // Drawn after the rows, so that it lies over those scrolled up beneath it.
  DrawCaption(S(32));
  if (exceptions) {
    const Surface& done = ChooserTexts.doneButton;
    const int32_t x = w - done.width, y = TopBarHeight() + (S(32) - done.height) / 2;
    BlitSurface(&done, D(), x, y, BLEND_KEYED_ALPHA, kOpaque);
    DrawPressedButton(ChooserState.Pressed.done != 0, x, y, done.width, done.height, kOpaque);
  }
}

void DrawFolderList(int32_t scroll) {
  const int32_t w = ChooserState.ScreenWidth;
  const int32_t bandHeight = ChooserSkin.captionHeight;
  if (ChooserLists.Rows.slotsInUse > 0) {
    const int32_t offset = PlaceRing(true, scroll);
    const Surface& icon = ChooserSkin.folderIcon;
    const Surface& arrow = ChooserSkin.subButton;
    StackRows(TopBarHeight() + bandHeight, offset, [&](int32_t slot, int32_t, int32_t textTop, int32_t) {
      const Surface& text = ChooserRowRing.slots[static_cast<size_t>(slot)];
      const int32_t middle = textTop + text.height / 2;
      BlitSurface(&icon, D(), S(6), middle - icon.height / 2, BLEND_KEYED_ALPHA, kOpaque);
      BlitSurface(&text, D(), S(6) + icon.width, textTop, BLEND_KEYED, kOpaque);
      // The flag is read from the ring and not from RowList, because it was stored together with
      // the slot's picture and so belongs to the same row.
      if (ChooserRowRing.flags[static_cast<size_t>(slot)])
        BlitSurface(&arrow, D(), w - S(10) - arrow.width, middle - arrow.height / 2, BLEND_KEYED_ALPHA, kOpaque);
    });
  }
  DrawCaption(bandHeight);
  const Surface& hint = ChooserTexts.browseHintLabel;
  // Repeats the label position used in DrawCaption; the two must change together or the hint no
  // longer sits right below the caption.
  const int32_t labelBottom = S(24) + (S(14) - CaptionLabel.height) / 2 + CaptionLabel.height;
  BlitSurface(&hint, D(), (w - hint.width) / 2, labelBottom + S(2), BLEND_KEYED, kOpaque);
}

void ComposeListContent() {
  switch (ChooserState.ChooserMode) {
    // The two lists expect a back buffer already filled white, so it is filled here before each of
    // them.
    case FileList:
      FillBackBuffer(D(), 0xFF);
      DrawFileList(ChooserState.Scroll.position);
      break;
    case FolderList:
      FillBackBuffer(D(), 0xFF);
      DrawFolderList(ChooserState.Scroll.position);
      break;
    default:
      DrawGridPage(ChooserState.Scroll.position);
      break;
  }
  DrawPressedHighlight();
}

void ComposeListScreen() {
  ComposeListContent();
  DrawListScrollIndicator();
  DrawChrome();
}

void DrawChrome() {
  DrawStatusBar();
  DrawChooserBottomBar();
}

Surface LeavingScreen = {};
Surface EnteringScreen = {};

// Uses the back buffer as its canvas and so overwrites the frame in it. The scroll position must
// already be the folder list's. Highlight, scroll indicator and chrome are not part of the
// picture.
void PrepareChooserScreen(Surface* surface) {
  FillBackBuffer(D(), 0xFF);
  DrawFolderList(ChooserState.Scroll.position);
  CopyBackBufferInto(surface);
}

void CopyBackBufferInto(Surface* surface) {
  // Codes 1 and 4 are the turned orientations. The upright copy in scratch is needed only as the
  // source of the rotation and is destroyed here; the caller keeps `surface`.
  const uint8_t code = D()->rotation;
  if (code == 1 || code == 4) {
    Surface scratch{};
    LoadSurface(&scratch, D(), nullptr, 0, 0, 0, 0);
    RotateSurfaceCopy(surface, &scratch, code);
    DestroySurface(&scratch);
  } else {
    LoadSurface(surface, D(), nullptr, 0, 0, 0, 0);
  }
}

void RedrawChooser() {
  // When no frame can be begun, nothing is drawn, ended or presented.
  if (!BeginFrame(D())) return;
  switch (ChooserState.ChooserMode) {
    case Viewer:
      DrawViewerScreen();
      DrawChrome();
      break;
    case ZoomView:
      DrawZoomView();
      DrawZoomIndicators();
      DrawChrome();
      break;
    // Covers both lists and the grid; ComposeListContent tells them apart by the same mode.
    default:
      ComposeListScreen();
      break;
  }
  EndFrame(D());
  PresentFrame(D());
}

// The row pictures are not included: ReleaseRowRing gives those back.
void ReleaseListScreens() {
  DestroySurface(&LeavingScreen);
  DestroySurface(&EnteringScreen);
  DestroySurface(&CaptionLabel);
}
