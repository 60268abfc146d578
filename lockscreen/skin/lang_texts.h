// The lock screen's texts: every key of `lang.ini` it reads, with its English default and
// capacity (terminator included), the texts rendered right after loading, the owner line
// and the caller slider's captions. A text whose setting is off is not read and keeps
// nothing (its buffer stays empty, its surfaces stay empty).
#pragma once

#include <cstdint>

#include "library/surface.h"
#include "platform/kernel/types.h"

struct LangTextsValues {
  WCHAR In[10], Day[10], Days[10], Hour[10], Hours[10], Minute[10], Minutes[10];
  WCHAR Unknown[20], NoService[20], FlightMode[20];
  WCHAR Tomorrow[10], Yesterday[10], Cancel[10];
  WCHAR EnterPw[30], WrongPw[30], Emergency[30];
  WCHAR Busy[20], Invalid[20], Calling[20], Connected[20];
  WCHAR QxUText[30], QxVText[30], QxPOText[30];
  WCHAR LastCall[30];                                         // with CallerID
  WCHAR SendSMS[30], BusySMSBody[260], Send[10];              // with CallerID and SendBusySMS
  WCHAR QxAText[30], QxEAnswer[30], QxEEnd[30];               // with CallerID
  WCHAR Ignore[10], HoldCall[20], Answer[20];                 // with CallerID
  WCHAR EndCall[20];                                          // always (also the emergency dialer's)
  WCHAR Vibrate[30], Silent[30], System[30], Ringtone[30], Volume[30];  // with VolumeControl
  WCHAR Owner[30];
};

extern LangTextsValues LangTexts;

// One key of the table: when it is read, into which buffer, with which default.
enum LangCondition : uint8_t {
  Lang_Always,
  Lang_CallerId,           // CallerID on
  Lang_CallerIdBusySms,    // CallerID and SendBusySMS on
  Lang_VolumeControl,      // VolumeControl on
};
struct LangEntry {
  const WCHAR* key;
  const WCHAR* defaultText;
  UINT capacity;
  LangCondition condition;
  WCHAR* buffer;
};
inline constexpr int kLangEntryCount = 40;
extern const LangEntry kLangEntries[kLangEntryCount];

// The texts that LoadLangTexts renders (the last-call label, the busy-SMS buttons' texts,
// the volume labels, the caller slider's captions and glint frames, the owner line) are
// the panel surfaces' (paint/panel_surfaces.h).

// Reads the table from "<install folder>\lang.ini" (a missing file gives every default),
// renders the texts named above, builds the caller-slider captions and the owner line.
void LoadLangTexts();
// With ShowOwnerInfo: the owner's name and telephone from HKCU "ControlPanel\Owner" into the
// owner line ("s_Owner text, a blank, the line"), placed in the bottom-right corner of the
// screen. An owner without both leaves the owner line empty (at the corner itself).
void ReadOwnerInfo();
// The caller slider's captions and their glint frames: with Slide2End the two-way answer
// and ignore texts, otherwise the one-way slide-to-answer text.
void BuildCallerSliderText(const WCHAR* slideToAnswer, const WCHAR* answer, const WCHAR* ignore);
