// TouchDownFileList marks what the finger lands on (the first box that holds it); the
// release acts only inside the box it pressed. File rows are picked and highlighted by the
// row their text is drawn in: the list's rows begin 48 scaled pixels down.
#include "chooser/touch/file_flow.h"

#include "chooser/chrome/bar_boxes.h"
#include "chooser/chrome/chrome_state.h"
#include "chooser/chrome/menu_labels.h"
#include "chooser/lists/chooser_lists.h"
#include "chooser/lists/list_limits.h"
#include "chooser/paint/list_screens.h"
#include "chooser/paint/transitions.h"
#include "chooser/paths/chooser_paths.h"
#include "chooser/paths/path_parts.h"
#include "chooser/skin/chooser_skin.h"
#include "chooser/texts/chooser_texts.h"
#include "chooser/touch/file_choices.h"
#include "chooser/touch/sound_menu.h"
#include "chooser/touch/touch_shared.h"
#include "chooser/window/chooser_state.h"
#include "chooser/window/chooser_timers.h"
#include "chooser/window/drag_tracking.h"
#include "chooser/window/screen_changes.h"
#include "library/display.h"
#include "library/path_helpers.h"
#include "library/text_render.h"
#include "messages/message_numbers.h"
#include "platform/gdi/text.h"
#include "platform/text/format.h"
#include "platform/text/wide_strings.h"
#include "platform/time/clock.h"
#include "platform/windows/window.h"

// Filled by ReleaseFileList and read by later touches: the answers to the questions, the Lock /
// Unlock buttons and the sound menu's Play item all use the path kept here.
FileFlowValues FileFlow;

namespace {

constexpr int32_t kFileListTop = 48;   // where the file list's rows are drawn
constexpr int32_t kListBoxTop = 56;    // the file list's touch area
constexpr COLORREF kWhite = RGB(255, 255, 255);
constexpr COLORREF kDark = RGB(10, 10, 10);
constexpr COLORREF kLight = RGB(200, 200, 200);

ChooserStateValues& C() { return ChooserState; }
PressedFlags& P() { return ChooserState.Pressed; }
Display* D() { return &ChooserState.ChooserDisplay; }

// Division rounds towards zero, so a point just above the first row also gives row 0; callers test
// y against the first row's top beforehand. With rows 40 high, a scale of 1 and a scroll position
// of -100, y = 60 gives (60 - 48 + 100) / 40 = 2.
int32_t FileRowAt(int32_t y) { return (y - S(kFileListTop) - C().Scroll.position) / RowHeight(); }
// ---- touch-down ----

bool PressFileList(int32_t x, int32_t y) {
  ChooserStateValues& c = C();
  const int32_t w = c.ScreenWidth;
  // The press on Done records its point for the tap test at release but does not set PenDown,
  // which is why ReleaseFileList looks at the done flag before PenDown.
  if (ChooserPaths.ExceptionsFlag && InDoneButton(x, y)) {
    P().done = 1;
    c.PressX = x;
    c.PressY = y;
    return false;
  }
  if (x < 0 || x >= w || y < S(kListBoxTop) || y >= ChooserLayout.bottomBarTop) return false;
  // The drag starts before a row is looked for, so the list can also be scrolled from empty space
  // or from a row that cannot be picked.
  StartDrag(x, y);
  c.Drag.lastMoveTick = GetTickCount();
  if (y < c.Scroll.position + S(kFileListTop)) return false;
  const int32_t row = FileRowAt(y);
  if (row >= ChooserLists.FileCount || IsRowAdded(row)) return false;
  P().fileRow = 1;
  const int32_t top = row * RowHeight() + S(kFileListTop) + c.Scroll.position;
  c.RowHighlight = HighlightBox{0, top, w, top + RowHeight()};
  return true;
}

// ---- release ----

void ReleaseMenu(int32_t x, int32_t y) {
  // Cancel is tested only when no item ran. It also silences a sound started by Play, which could
  // otherwise go on after the menu is gone.
  if (ReleaseMenuItem(x, y, SoundMenuAction) || !ReleaseMenuCancel(x, y)) return;
  StopProcessSounds();
  ClosePopupMenu();
  P().fileRow = 0;
}

// A chosen sound written; the chooser hides only when the value was written.
void ChooseSound(const char16_t* name) {
  // A failed write leaves MenuState unchanged, so the choice stays open and can be pressed again.
  if (!WriteChoice(name, FileFlow.chosenFile)) return;
  C().MenuState = 0;
  RequestHide();
}

void ReleaseLockUnlock(int32_t x, int32_t y) {
  PressedFlags& p = P();
  // Each flag is cleared before the box test, so a finger lifted outside its button uses up the
  // press without acting.
  if (p.leftButton) {
    p.leftButton = 0;
    if (InLeftButton(x, y)) ChooseSound(u"LockSound");
  } else if (p.middleButton) {
    p.middleButton = 0;
    if (InMiddleButton(x, y)) ChooseSound(u"UnlockSound");
  } else if (p.rightButton) {
    p.rightButton = 0;
    if (InRightButton(x, y)) {
      C().MenuState = 0;
      p.fileRow = 0;
    }
  }
}

// A failed write returns before the state is reset, so the question stays open. The value is
// written before the message is posted, so that the settings program can find it when the message
// arrives.
void AnswerQuestion() {
  ChooserStateValues& c = C();
  switch (c.MenuState) {
    case kThemeQuestion:
      if (!WriteChoice(u"LoadTheme", FileFlow.chosenFile)) return;
      RequestHide();
      PostToSettings(WM_ThemeChosen);
      break;
    case kProgramQuestion:
      if (!WriteChoice(u"UnlockRunEXE", FileFlow.chosenFile)) return;
      RequestHide();
      break;
    case kExceptionQuestion: {
      WCHAR name[MAX_PATH] = {};
      // The exceptions value takes the file name without its folders; the other two questions
      // write the full path.
      CopyAfterLastSeparator(FileFlow.chosenFile, name);
      if (!WriteChoice(u"TempExceptionEXE", name)) return;
      // The chooser stays shown for more programs; a marked row opens no question again.
      const int32_t row = FileFlow.chosenRow;
      // The bounds are checked because chosenRow starts at -1 and the marks are kept in a vector
      // of their own.
      if (ChooserPaths.ExceptionsFlag && row >= 0 && row < static_cast<int32_t>(ChooserLists.AddedMarks.size()))
        ChooserLists.AddedMarks[static_cast<size_t>(row)] = 1;
      PostToSettings(WM_ExceptionChosen);
      break;
    }
    default: c.MenuState = 0; return;
  }
  P().fileRow = 0;
  c.MenuState = 0;
}

void ReleaseQuestion(int32_t x, int32_t y) {
  PressedFlags& p = P();
  if (p.questionOk) {
    p.questionOk = 0;
    if (InQuestionOk(x, y)) AnswerQuestion();
  } else if (p.questionCancel) {
    p.questionCancel = 0;
    if (InQuestionCancel(x, y)) {
      C().MenuState = 0;
      p.fileRow = 0;
    }
  }
}

void ReleaseBottomStrip(int32_t x, int32_t y) {
  PressedFlags& p = P();
  if (p.back && InStripBack(Strip::Bottom, x, y)) {
    if (C().ChooserMode == FileList) ReturnToFolderList();
    else GoUpFolderList();
    p.leftButton = 0;
    C().MenuState = 0;
  } else if (p.stripCancel && InStripCancel(Strip::Bottom, x, y)) {
    RequestHide();
  }
}

void ReleaseFolderList(int32_t x, int32_t y) {
  ChooserStateValues& c = C();
  if (!IsTapAtPress(x, y, kTapRadius)) return;
  const int32_t topH = TopBarHeight();
  // A header press does not go through StartDrag, so this branch must come before the PenDown
  // test. It opens the files of the listed folder itself, with no row entered.
  if (P().headerRow && y > topH && y < topH + S(28)) {
    wcscpy(ChooserPaths.HomeFolder, ChooserPaths.ListFolder);
    BrowseFileList();
    return;
  }
  if (!c.PenDown || !PressedOver80ms() || y < c.Scroll.position + S(20)) return;
  // Saved before EnterFolderRow lengthens ListFolder, so HomeFolder keeps the folder whose list
  // was tapped.
  wcscpy(ChooserPaths.HomeFolder, ChooserPaths.ListFolder);
  const int32_t row = FolderRowAt(y);
  if (row < 0 || row >= static_cast<int32_t>(ChooserLists.SubFolderList.size())) return;
  // With a screen 480 wide and an arrow of 60, x = 420 opens the folder's files and x = 421 lists
  // its subfolders.
  if (x <= c.ScreenWidth - S(kArrowWidth)) {
    // The file list of the tapped folder's tree slides over the list that was tapped.
    EnterFolderRow(row);
    BrowseFileList();
    return;
  }
  // The old list must be drawn into LeavingScreen before EnterFolderRow changes the path and the
  // slide loads the new rows.
  PrepareChooserScreen(&LeavingScreen);
  EnterFolderRow(row);
  SlideInEnteredFolderList();
}

void RenderQuestion(ChooserTextId question) {
  ChooserChromeValues& chrome = ChooserChrome;
  RenderText(&chrome.titleLabel, D(), S(15), 700, kWhite, ChooserText(question), DT_LEFT | DT_TOP, 0, 0, 0, 0, 0, 0);
}

void RenderPathLabel() {
  RenderText(&ChooserChrome.pathLabel, D(), S(12), 400, kWhite, FileFlow.chosenFile, DT_LEFT | DT_TOP, 0, 0, 0, 0, 0,
             0);
}

void OpenRowQuestion(BYTE state, ChooserTextId question) {
  C().MenuState = state;
  RenderQuestion(question);
  RenderPathLabel();
  // ReleaseFileList cleared this flag on entry; it is set again here, and a successful answer or
  // Cancel clears it.
  P().fileRow = 1;
}

void OpenSoundMenu() {
  ChooserChromeValues& chrome = ChooserChrome;
  // The button words are rendered ahead of need: when the menu's first item switches to the Lock /
  // Unlock choice, SoundMenuAction renders only the title.
  RenderText(&chrome.choiceLabels[0], D(), S(15), 700, kDark, ChooserText(Text_Lock), DT_LEFT | DT_TOP, 0, 0, 0, kLight,
             0, 0);
  RenderText(&chrome.choiceLabels[1], D(), S(15), 700, kDark, ChooserText(Text_Unlock), DT_LEFT | DT_TOP, 0, 0, 0,
             kLight, 0, 0);
  RenderPathLabel();
  OpenPopupMenu(kSoundMenu);
  P().fileRow = 1;
}

void ReleaseFileList(int32_t x, int32_t y) {
  ChooserStateValues& c = C();
  P().fileRow = 0;
  if (P().done && IsTapAtPress(x, y, kTapRadius)) {
    RequestHide();
    return;
  }
  if (!c.PenDown || !IsTapAtPress(x, y, kTapRadius) || !PressedOver80ms()) return;
  if (y < c.Scroll.position + S(kFileListTop)) return;
  const int32_t row = FileRowAt(y);
  if (row < 0 || row >= ChooserLists.FileCount || row >= static_cast<int32_t>(ChooserLists.RowList.size())) return;
  const std::u16string& path = ChooserLists.RowList[static_cast<size_t>(row)].path;
  // The copy needs room for the terminator: with MAX_PATH at 260, a path of 259 characters is
  // accepted and one of 260 is ignored.
  if (path.size() >= MAX_PATH) return;
  wcscpy(FileFlow.chosenFile, path.c_str());
  if (ChooserPaths.ThemeFlag) {
    OpenRowQuestion(kThemeQuestion, Text_LoadThisTheme);
  } else if (ChooserPaths.ProgramFlag) {
    OpenRowQuestion(kProgramQuestion, Text_UnlockRunExe);
  } else if (ChooserPaths.ExceptionsFlag) {
    if (IsRowAdded(row)) {
      P().fileRow = 1;
      return;
    }
    FileFlow.chosenRow = row;
    OpenRowQuestion(kExceptionQuestion, Text_AddThisExe);
  } else {
    OpenSoundMenu();
  }
}

}  // namespace

// What lies on top is asked first: an open menu, a choice or question, the bottom strip, then the
// lists. The order must match TouchUpFileList, or a release would look for flags that its press
// could not set.
void TouchDownFileList(int32_t x, int32_t y) {
  ChooserStateValues& c = C();
  bool redraw = false;
  if (c.MenuOpen) redraw = PressMenu(x, y);
  else if (c.MenuState == kLockUnlockChoice) redraw = PressChoice(x, y);
  else if (c.MenuState != 0) redraw = PressQuestion(x, y);
  else if (y >= ChooserLayout.bottomStripTop) redraw = PressBottomStrip(x, y, false);
  else if (c.ChooserMode == FileList) redraw = PressFileList(x, y);
  else if (c.ChooserMode == FolderList) redraw = PressFolderList(x, y);
  if (redraw) RedrawChooser();
}

void TouchUpFileList(int32_t x, int32_t y) {
  ChooserStateValues& c = C();
  // The corner is tested before everything else, even an open menu or a button pressed before the
  // finger slid there.
  if (InMinimiseCorner(x, y)) {
    MinimiseFromCorner();
    return;
  }
  if (c.MenuOpen) {
    ReleaseMenu(x, y);
  } else if (c.MenuState == kLockUnlockChoice) {
    ReleaseLockUnlock(x, y);
  } else if (c.MenuState != 0) {
    ReleaseQuestion(x, y);
  } else if (y >= ChooserLayout.bottomStripTop) {
    if (c.BottomBarShown) ReleaseBottomStrip(x, y);
  } else if (c.ChooserMode == FolderList) {
    ReleaseFolderList(x, y);
  } else if (c.ChooserMode == FileList) {
    ReleaseFileList(x, y);
  }
}
