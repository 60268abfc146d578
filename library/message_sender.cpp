// Sender classification by program file.
#include "library/message_sender.h"

#include <string>

#include "platform/text/utf.h"

SenderKind ClassifySender(const platform::MessageSender& sender, const WCHAR* installFolder) {
  if (sender.image.empty()) return SenderKind::Platform;
  std::u16string folder = installFolder ? installFolder : u"";
  static const struct {
    const char16_t* file;
    SenderKind kind;
  } kPrograms[] = {
      {u"kelo.exe", SenderKind::Kelo},
      {u"Pexo2.exe", SenderKind::Pexo2},
      {u"KeloSettings.exe", SenderKind::KeloSettings},
      {u"keloc.exe", SenderKind::KeloC},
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
    case SenderKind::Kelo: return u"Kelo";
    case SenderKind::Pexo2: return u"Pexo2";
    case SenderKind::KeloSettings: return u"KeloSettings";
    case SenderKind::KeloC: return u"KeloC";
    case SenderKind::Platform: return u"Platform";
    default: return u"Other";
  }
}
