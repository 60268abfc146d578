// The list of the required skin images.
#include "library/required_skin_images.h"

// The order carries meaning: the settings program tests only the first 43 names, so the last one,
// pbutton.png, is left to the lock screen. Inserting or moving a name shifts that boundary. A list
// shorter than the declared count would end in null pointers; a longer one would not compile.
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
