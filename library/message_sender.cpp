// Sender classification by program file.
#include "library/message_sender.h"

#include <string>

#include "messages/program_names.h"
#include "platform/text/utf.h"

SenderKind ClassifySender(const platform::MessageSender& sender, const WCHAR* installFolder) {
  // The phone stamps a program file only for a program it started: without one, a process
  // is one that connected on its own.
  if (sender.image.empty()) return sender.process == 0 ? SenderKind::Platform : SenderKind::Other;
  std::u16string folder = installFolder ? installFolder : u"";
  static const struct {
    const char16_t* file;
    SenderKind kind;
  } kPrograms[] = {
      {kLockProgramFile, SenderKind::Kelo},
      {kWatcherProgramFile, SenderKind::Pexo2},
      {kSettingsProgramFile, SenderKind::KeloSettings},
      {kChooserProgramFile, SenderKind::KeloC},
  };
  for (const auto& p : kPrograms)
    if (!folder.empty() && platform::EqualsNoCase(sender.image, folder + u"\\" + p.file)) return p.kind;
  return SenderKind::Other;
}

SenderKind CurrentSenderKind(const WCHAR* installFolder) {
  return ClassifySender(platform::CurrentMessageSender(), installFolder);
}

const char16_t* SenderKindName(SenderKind kind) {
  switch (kind) {
    case SenderKind::Kelo: return kLockWindowName;
    case SenderKind::Pexo2: return kWatcherWindowName;
    case SenderKind::KeloSettings: return kSettingsWindowName;
    case SenderKind::KeloC: return kChooserWindowName;
    case SenderKind::Platform: return u"Platform";
    default: return u"Other";
  }
}
