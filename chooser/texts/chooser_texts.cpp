// LoadChooserTexts: the texts of lang.ini in their table's order, the labels rendered from
// them, the Done button and the caption strip, whose height every list screen lays out by.
#include "chooser/texts/chooser_texts.h"

#include <algorithm>

#include "chooser/lists/list_limits.h"
#include "chooser/skin/chooser_skin.h"
#include "chooser/window/chooser_state.h"
#include "library/blit.h"
#include "library/image_loading.h"
#include "library/lang_file.h"
#include "library/surface_transforms.h"
#include "library/tahoma_font.h"
#include "library/text_render.h"
#include "platform/gdi/gdi.h"
#include "platform/gdi/text.h"
#include "platform/text/format.h"
#include "platform/text/wide_strings.h"

// Reads the chooser's words from the language file and renders the fixed ones into label surfaces
// that drawing code can reuse. The table is indexed by ChooserTextId, so its rows must keep the
// enum's order, and no maximum may exceed kLongestChooserText, the size of each text's buffer.
// LoadChooserTexts needs LoadGfx to have run, because it uses the install folder and stretches the
// top bar picture. It also sets the skin's caption height, on which the layout depends. Buttons
// are widened by repeating their middle, which keeps their ends undistorted.
const ChooserTextEntry kChooserTexts[kChooserTextCount] = {
    {u"s_OK=", u"OK", 10},
    {u"s_NoService=", u"No Service", 30},
    {u"s_FlightMode=", u"Flight Mode", 30},
    {u"s_KeloWallpaperFolder=", u"Set as Kelo Wallpaper Folder", 30},
    {u"s_KeloWallpaper=", u"Set as Kelo Wallpaper", 30},
    {u"s_Portrait=", u"Portrait", 20},
    {u"s_Landscape=", u"Landscape", 20},
    {u"s_Cancel=", u"Cancel", 30},
    {u"s_Delete=", u"Delete", 30},
    {u"s_SortByTime=", u"Sort by Time", 30},
    {u"s_SortByName=", u"Sort by Name", 30},
    {u"s_Refresh=", u"Refresh", 30},
    {u"s_KeloSound=", u"Set as Lock/Unlock Sound", 30},
    {u"s_Play=", u"Play", 10},
    {u"s_Stop=", u"Stop", 10},
    {u"s_Lock=", u"Lock", 10},
    {u"s_Unlock=", u"Unlock", 10},
    {u"s_LoadThisTheme=", u"Load this Theme", 30},
    {u"s_UnlockRunExe=", u"Run other app when unlock", 30},
    {u"s_AddThisExe=", u"Add this EXE to Exception", 30},
    {u"s_NoPicture=", u"no picture here.", 30},
    {u"s_FileCorrupt=", u"file corrupted.", 30},
    {u"s_AscendSymbol=", u"\u25B2", 30},
    {u"s_DescendSymbol=", u"\u25BC", 30},
    {u"s_BrowseHints=", u"tap folder to browse or arrow to view the sub-folder.", 80},
};

ChooserTextValues ChooserTexts;

namespace {

constexpr COLORREF kDark = RGB(10, 10, 10);
constexpr COLORREF kWhite = RGB(255, 255, 255);
constexpr COLORREF kLight = RGB(200, 200, 200);

const Display* D() { return &ChooserState.ChooserDisplay; }

void RenderBold(Surface* label, HFONT bold, const WCHAR* text, COLORREF colour, COLORREF background) {
  RenderTextFont(label, D(), bold, colour, text, DT_LEFT | DT_TOP, 0, 0, 0, background, 0, 0);
}

// The picture is loaded before the text, because DrawButtonText draws onto it and may replace it
// with a wider one.
void LoadDoneButton(KFILE* file) {
  WCHAR path[MAX_PATH];
  _snwprintf(path, MAX_PATH, u"%s\\gfx\\pbutton.png", ChooserState.InstallFolder);
  LoadSurface(&ChooserTexts.doneButton, D(), path, 0, 0, 0, 0);
  WCHAR done[20];
  ReadLangValue(file, u"s_Done=", done, u"Done", 20);
  // The spaces are part of the measured text and so give the word a margin on both sides. At most
  // 19 units, two spaces and the terminator make 22, which fits the 24.
  WCHAR shown[24];
  _snwprintf(shown, 24, u" %s ", done);
  DrawButtonText(&ChooserTexts.doneButton, shown);
}

}  // namespace

// The id is not checked, so it must be below kChooserTextCount. The pointer leads into the shared
// table, so a later LoadChooserTexts changes the text behind it.
const WCHAR* ChooserText(ChooserTextId id) { return ChooserTexts.text[id]; }

void LoadChooserTexts() {
  ChooserTextValues& t = ChooserTexts;
  KFILE* file = OpenLangFile(ChooserState.InstallFolder);
  HFONT bold = CreateTahomaFont(S(15), 700);
  for (int i = 0; i < kChooserTextCount; ++i)
    ReadLangValue(file, kChooserTexts[i].key, t.text[i], kChooserTexts[i].defaultText, kChooserTexts[i].maximum);
  RenderBold(&t.questionLabel, bold, u" ?", kWhite, 0);
  RenderBold(&t.okLabel, bold, ChooserText(Text_OK), kDark, kLight);
  RenderBold(&t.dotsLabel, bold, u"...", kDark, kLight);
  RenderBold(&t.cancelDarkLabel, bold, ChooserText(Text_Cancel), kDark, kLight);
  RenderBold(&t.cancelWhiteLabel, bold, ChooserText(Text_Cancel), kWhite, 0);
  RenderBold(&t.lockLabel, bold, ChooserText(Text_Lock), kDark, kLight);
  RenderBold(&t.unlockLabel, bold, ChooserText(Text_Unlock), kDark, kLight);
  RenderText(&t.noPictureLabel, D(), S(15), 400, kDark, ChooserText(Text_NoPicture), DT_LEFT | DT_TOP, 0, 0, 0,
             kLight, 0, 0);
  // The notice is rendered into a box as large as a grid thumbnail, so GridSizes should be set
  // before this. The lower limit of 1 keeps the box from being empty while the size is still 0.
  RenderText(&t.fileCorruptLabel, D(), S(15), 400, kWhite, ChooserText(Text_FileCorrupt), DT_CENTER | DT_TOP,
             std::max<int32_t>(1, GridSizes.thumbnail), std::max<int32_t>(1, GridSizes.thumbnail), 0, 0, 0, 0);
  RenderText(&t.browseHintLabel, D(), S(12), 300, kWhite, ChooserText(Text_BrowseHints),
             DT_CENTER | DT_TOP | DT_WORDBREAK, ChooserState.ScreenWidth, S(24), 0, 0, 0, 0);
  LoadDoneButton(file);
  if (bold) DeleteObject(bold);
  // The hint has to be rendered before this, as its height decides the strip's: a label 24 high
  // with no scaling gives 24 + 34 = 58. ComputeChooserLayout puts the bottom strip this far above
  // the screen's lower edge.
  ChooserSkin.captionHeight = t.browseHintLabel.height + S(34);
  ScaleSurface(&ChooserSkin.captionBand, D(), &ChooserSkin.topBar, 1, ChooserSkin.captionHeight, 0, 0);
  if (file) fclose(file);
}

void DrawButtonText(Surface* button, const WCHAR* text) {
  Surface label{};
  if (!RenderText(&label, D(), S(12), 400, kWhite, text, DT_LEFT | DT_TOP, 0, 0, 0, 0, 0, 0)) return;
  // A missing button picture leaves an empty button: the text gets a clear one of its size.
  if (!button->pixels || button->width <= 0 || button->height <= 0)
    CreateFilledSurface(button, D(), label.width, label.height, 0, 1, 0);
  else if (button->width < label.width)
    WidenButton(button, label.width);
  // The text is centred by halving the spare room: a 30-pixel label on a 50-pixel button starts at
  // x 10. After a widening to the label's own width it starts at 0.
  BlitSurfaceToSurface(button, D(), &label, (button->width - label.width) / 2, (button->height - label.height) / 2,
                       BLEND_KEYED, kOpaque);
  DestroySurface(&label);
}

// Builds the wider button from its left half, a stretched middle column and its right half. The
// new width must be larger than the old one, which DrawButtonText checks before calling. From 40
// to 60, the left half fills 0 to 19, the stretched column 20 to 39 and the right half 40 to 59.
void WidenButton(Surface* button, int32_t width) {
  // With an odd width the right part takes the extra column: 41 splits into 20 and 21.
  const int32_t half = button->width / 2;
  const int32_t height = std::max<int32_t>(button->height, 1);
  Surface column{}, stretched{}, wide{};
  bool ok = false;
  if (button->pixels && button->width > 0) {
    // One column is taken at the middle and stretched to just the added width. If either step
    // fails, the two ends are still copied and the gap between them keeps the plain fill.
    ok = CropSurface(&column, button, 1, height, half, 0, 0) &&
         ScaleSurface(&stretched, D(), &column, width - button->width, height, 0, 0);
  }
  // When the wide surface cannot be made, the button stays as it was.
  if (CreateFilledSurface(&wide, D(), width, height, 0, 1, 0)) {
    if (button->pixels && button->width > 0) {
      BlitSurfaceToSurface(&wide, D(), button, 0, 0, half, height, 0, 0, SRCCOPY, kOpaque);
      if (ok) BlitSurfaceToSurface(&wide, D(), &stretched, half, 0, SRCCOPY, kOpaque);
      BlitSurfaceToSurface(&wide, D(), button, half + (width - button->width), 0, button->width - half, height, half,
                           0, SRCCOPY, kOpaque);
    }
    // This replaces the button, so it must follow the copies above, which still read its old
    // pixels and width.
    CropSurface(button, &wide, 0, 0, 0, 0, 0);
  }
  DestroySurface(&column);
  DestroySurface(&stretched);
  DestroySurface(&wide);
}

void ReleaseChooserTexts() {
  ChooserTextValues& t = ChooserTexts;
  // The label surfaces are listed by hand, so a new one in ChooserTextValues needs an entry here
  // too.
  Surface* all[] = {&t.questionLabel, &t.okLabel,        &t.dotsLabel,        &t.cancelDarkLabel,
                    &t.cancelWhiteLabel, &t.lockLabel,   &t.unlockLabel,      &t.noPictureLabel,
                    &t.fileCorruptLabel, &t.browseHintLabel, &t.doneButton};
  for (Surface* surface : all) DestroySurface(surface);
}
