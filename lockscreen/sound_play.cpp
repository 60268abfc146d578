// Playing the lock and unlock sounds as their plans say.
#include "library/log_file.h"
#include "lockscreen/lock_settings.h"
#include "lockscreen/lock_sounds.h"
#include "lockscreen/lock_window_values.h"
#include "lockscreen/screen_layout.h"
#include "messages/message_numbers.h"
#include "platform/sound.h"

namespace {

// The sound-profile icon's value for the vibrate profile.
constexpr BYTE kVibrateProfileIcon = 3;

bool IsVibrateProfile() { return StatusIcons[kIconSoundProfile] == kVibrateProfileIcon; }

// The two parts of a plan are independent: it can vibrate without playing a sound, and a vibrateMs
// of 0 posts nothing.
void CarryOut(const SoundPlan& plan) {
  if (plan.vibrateMs) PostToWatcher(WM_Vibrate, plan.vibrateMs, 0);
  if (!plan.play) return;
  // SND_NODEFAULT keeps a missing file silent instead of sounding the system default. SND_NOSTOP
  // makes the call fail while another sound is still playing, and in debug mode that failure is
  // logged.
  UINT flags = SND_ASYNC | SND_NODEFAULT | (plan.noStop ? SND_NOSTOP : 0);
  if (!sndPlaySoundW(plan.path, flags) && LockSettings.DebugOn) LogPrintf(u"Sound not played: %s", plan.path);
}

}  // namespace

void PlayLockSound() {
  SoundPlan plan;
  PlanLockSound(IsFenuTitleShown(), IsVibrateProfile(), &plan);
  CarryOut(plan);
}

void PlayUnlockSound() {
  SoundPlan plan;
  PlanUnlockSound(IsFenuTitleShown(), IsVibrateProfile(), &plan);
  CarryOut(plan);
}
