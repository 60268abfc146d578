// The required skin images and the start-up test over them.
#include "lockscreen/skin/skin_files.h"

#include "library/file_helpers.h"
#include "lockscreen/window/lock_state.h"
#include "platform/text/format.h"

const WCHAR* const kRequiredSkinImages[kRequiredSkinImageCount] = {
    u"topbar.png",     u"system.png",    u"arrows.png",     u"vcbutton.png",   u"vcbar.png",
    u"buttonB.png",    u"buttonR.png",   u"buttonL.png",    u"buttons.png",    u"qxearrows.png",
    u"ecasterik.png",  u"stbg.png",      u"starrow.png",    u"sttopbar.png",   u"stonoff.png",
    u"stlrL.png",      u"stlrs.png",     u"stbutton.png",   u"stsystem.png",   u"stbox.png",
    u"stfirstbox.png", u"stlastbox.png", u"sback.png",      u"exit.png",       u"ppressed.png",
    u"ptbox.png",      u"ptbutton.png",  u"pwbox.png",      u"pwkey.png",      u"pwasterik.png",
    u"pwback.png",     u"buttonG.png",   u"buttonLG.png",   u"tbaron.png",     u"tbaroff.png",
    u"srroll.png",     u"srcover.png",   u"subbutton.png",  u"stbuttonL.png",  u"iconfolder.png",
    u"zoominout.png",  u"sarrows.png",   u"smenu.png",      u"pbutton.png",
};

bool CheckSkinFiles(WCHAR* path, UINT capacity) {
  if (!path || capacity == 0) return false;
  for (const WCHAR* name : kRequiredSkinImages) {
    // Bounded formatting: a path longer than the buffer is cut, and then tested cut.
    _snwprintf(path, capacity, u"%s\\gfx\\%s", LockState.InstallFolder, name);
    if (!FileExists(path)) return false;
  }
  return true;
}
