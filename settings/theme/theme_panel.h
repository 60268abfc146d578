// What a theme job (the theme archive's save or load, run by its worker thread) shares with
// the window thread: the job, its progress, the cancel marks and the panel's opacity, each
// read and written whole (atomics, in no order against each other); and the progress
// panel's three texts, which only the window thread renders and draws.
#pragma once

#include <atomic>

#include "library/surface.h"
#include "platform/kernel/types.h"

// ThemeJob: what the panel shows.
enum ThemeJobValue : BYTE {
  ThemeJob_None = 0,
  ThemeJob_Saving = 1,
  ThemeJob_Loading = 2,
  ThemeJob_Refused = 3,  // a load refused for a missing skin image: its notice stays until Cancel
};

// What the load worker asks the window thread to show in the panel's texts.
enum ThemePanelStageValue : BYTE {
  PanelStage_Checking = 0,  // "Checking theme..." (set with the request)
  PanelStage_Loading = 1,   // "Loading theme..."
  PanelStage_Refused = 2,   // the invalid-theme notice with MissingItem
};

struct ThemePanelValues {
  std::atomic<BYTE> ThemeJob{ThemeJob_None};
  std::atomic<double> ThemeProgress{0.0};  // 0.0 to 100.0
  std::atomic<BYTE> CancelSave{0}, CancelLoad{0};
  std::atomic<BYTE> PanelAlpha{0};  // 0..32; a starting job sets 2, the drawing fades it
  // Set while a load replaces the skin: no cancel stops it, and the program waits for it
  // before it ends.
  std::atomic<BYTE> ReplacingSkin{0};
  // The load worker writes MissingItem before it stores PanelStage_Refused, and the window
  // thread reads it only after it has seen that stage.
  std::atomic<BYTE> PanelStage{PanelStage_Checking};
  WCHAR MissingItem[MAX_PATH] = {};
  // ---- the window thread's only ----
  BYTE RenderedStage = PanelStage_Checking;  // the stage the texts below show
  // The operation ("Saving the current theme to...", ...), the archive's name and the
  // current-file text; an empty file text shows the progress bar instead.
  Surface OperationText, ArchiveText, FileText;
};

extern ThemePanelValues ThemePanel;

// One of the panel's texts rendered (window thread): white Tahoma as wide as the panel less
// its margins, centred and word-wrapped in two rows, or bold on one row.
void RenderThemePanelText(Surface* surface, const WCHAR* text, bool bold);
