// Playing the lock and unlock sounds as their plans say.
#include "lockscreen/screens/lock_sounds.h"

#include "library/log_file.h"
#include "library/sound_profile.h"
#include "lockscreen/settings/lock_settings.h"
#include "lockscreen/settings/sound_plans.h"
#include "lockscreen/skin/screen_layout.h"
#include "lockscreen/window/kept_values.h"
#include "lockscreen/window/watcher_link.h"
#include "messages/message_numbers.h"
#include "platform/sound/sound.h"

namespace {

// Each of the two sounds gets its plan from two facts, whether a music title is shown and whether
// the sound-profile icon stands at vibrate. CarryOut then acts on the plan, and as vibration and
// sound are separate entries, a plan can vibrate without playing anything.
bool IsVibrateProfile() { return Kept.StatusIcons[kIconSoundProfile] == kVibrateIcon; }

void CarryOut(const SoundPlan& plan) {
  if (plan.vibrateMs) PostToWatcher(WM_Vibrate, plan.vibrateMs, 0);
  if (!plan.play) return;
  UINT flags = SND_ASYNC | SND_NODEFAULT | (plan.noStop ? SND_NOSTOP : 0);
  // With SND_NOSTOP the call returns false when another sound is already playing, so this log line
  // need not mean a bad path.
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
