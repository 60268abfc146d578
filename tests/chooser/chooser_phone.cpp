/*
 * Sets up and tears down the chooser's process-wide state around one test device. The constructor
 * works in stages (device, skin files, cleared globals, window, display, loaded resources) and
 * stops at the first failure with its reason in error_, so a test must check ok() before it uses
 * the rest. The destructor undoes the stages and puts the globals back to their defaults. As that
 * state is global, two of these objects alive at once would overwrite each other's values.
 */
#include "tests/chooser/chooser_phone.h"

#include <filesystem>
#include <fstream>

#include "chooser/chrome/chrome_state.h"
#include "chooser/lists/chooser_lists.h"
#include "chooser/lists/list_limits.h"
#include "chooser/paint/list_screens.h"
#include "chooser/paint/row_ring.h"
#include "chooser/paths/chooser_paths.h"
#include "chooser/skin/chooser_skin.h"
#include "chooser/texts/chooser_texts.h"
#include "chooser/window/chooser_state.h"
#include "library/display.h"
#include "library/scale_pixels.h"
#include "platform/kernel/system_info.h"
#include "platform/text/wide_strings.h"
#include "platform/windows/window.h"
#include "tests/support/build_skin.h"

namespace chooser_phone {
namespace {

LRESULT PlainProc(HWND hwnd, UINT msg, WPARAM w, LPARAM l) { return DefWindowProcW(hwnd, msg, w, l); }

}  // namespace

ChooserPhone::ChooserPhone(const std::string& profile) {
  device_ = std::make_unique<testing_support::TestDevice>(profile, u"\\Program Files\\Kelo\\keloc.exe");
  if (!device_->ok()) {
    error_ = device_->error();
    return;
  }
  // The scale comes first because its result picks which skin is installed.
  const bool hiRes = InitPixelScale() == 1;
  error_ = testing_support::InstallBuildSkin(device_->fs() + "/Program Files/Kelo/gfx", hiRes);
  if (!error_.empty()) return;
  // These globals outlive a test within the process, so values left by an earlier one are dropped
  // before the new ones go in.
  ChooserState = ChooserStateValues{};
  ChooserPaths = ChooserPathValues{};
  ChooserLists = ChooserListValues{};
  GridSizes = GridSizeValues{};
  ChooserLayout = ChooserLayoutValues{};
  wcscpy(ChooserState.InstallFolder, u"\\Program Files\\Kelo");
  wcscpy(ChooserPaths.ListFolder, u"\\My Documents\\My Pictures");
  WNDCLASSW wc{};
  wc.lpfnWndProc = PlainProc;
  wc.lpszClassName = u"ChooserTest";
  RegisterClassW(&wc);  // one class table per process: a second registration fails and is fine
  ChooserState.ScreenWidth = GetSystemMetrics(SM_CXSCREEN);
  ChooserState.ScreenHeight = GetSystemMetrics(SM_CYSCREEN);
  ChooserState.MainWindow = CreateWindowExW(0, u"ChooserTest", u"KeloC", WS_VISIBLE, 0, 0, ChooserState.ScreenWidth,
                                            ChooserState.ScreenHeight, nullptr, nullptr, nullptr, nullptr);
  if (!ChooserState.MainWindow) {
    error_ = "no window";
    return;
  }
  ConstructDisplay(&ChooserState.ChooserDisplay);
  uint8_t backEnd = BACKEND_RAW;
  if (InitDisplay(&ChooserState.ChooserDisplay, ChooserState.MainWindow, &backEnd) != 1) {
    error_ = "the display did not start";
    return;
  }
  ChooserState.FontHeight = S(15);
  ComputeGridSizes();
  LoadGfx();
  LoadChooserTexts();
  ComputeChooserLayout();
}

// Runs after a failed start too, since an early return still completes the object. A null
// MainWindow then skips the display and window steps.
ChooserPhone::~ChooserPhone() {
  ReleaseRowRing();
  ReleaseChooserTexts();
  ReleaseChooserSkin();
  ReleaseListScreens();
  ReleaseChromeSurfaces();
  ChooserChrome = ChooserChromeValues{};
  if (ChooserState.MainWindow) {
    // The display was started on this window, so it is closed before the window goes.
    CloseDisplay(&ChooserState.ChooserDisplay);
    DestroyDisplay(&ChooserState.ChooserDisplay);
    DestroyWindow(ChooserState.MainWindow);
  }
  ChooserState = ChooserStateValues{};
  ChooserLists = ChooserListValues{};
  SetPixelScaleShift(0);
  device_.reset();
}

void ChooserPhone::MakeFile(const std::string& devicePath) const {
  const std::filesystem::path host = Host(devicePath);
  std::filesystem::create_directories(host.parent_path());
  // The stream opens no missing folders, hence the call above. The temporary closes at the end of
  // the statement, so the one byte is written when the method returns.
  std::ofstream(host) << "x";
}

void ChooserPhone::MakeFolder(const std::string& devicePath) const {
  std::filesystem::create_directories(Host(devicePath));
}

void ChooserPhone::Parse(const std::u16string& startPath) const {
  // ResetFolderParam takes no argument: it is given the path through StartPath, which must be set
  // before the call.
  wcscpy(ChooserState.StartPath, startPath.c_str());
  ResetFolderParam();
}

}  // namespace chooser_phone
