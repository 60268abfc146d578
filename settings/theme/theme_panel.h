// What a theme job (the theme archive's save or load, run by its worker thread) shows while
// it runs: its progress, the cancel marks and the progress panel's three texts. The window
// thread draws whatever values are current.
#pragma once

#include "library/surface.h"
#include "platform/kernel/types.h"

struct ThemePanelValues {
  double ThemeProgress = 0.0;  // 0.0 to 100.0
  BYTE CancelSave = 0, CancelLoad = 0;
  // The operation ("Saving Theme", ...), the archive's name and the file being packed; an
  // empty file text shows the progress bar instead.
  Surface OperationText, ArchiveText, FileText;
};

extern ThemePanelValues ThemePanel;
