// AcceptMessage: the senders and handle check of a message's row, and where the standard
// messages of input, life cycle and focus may come from.
#include "library/message_accept.h"

#include <cstdint>
#include <string>

#include "library/log_file.h"
#include "platform/text/format.h"

namespace {

// The window's own program: this very process, or another instance of the same program.
bool IsOwnProgram(const platform::MessageSender& sender, SenderKind kind, SenderKind owner) {
  return (sender.process != 0 && sender.process == GetCurrentProcessId()) || kind == owner;
}

// Whether a standard message without a row is taken from that sender.
bool TakesStandard(StandardKind standard, const platform::MessageSender& sender, SenderKind kind, SenderKind owner) {
  if (kind == SenderKind::Platform) return true;
  return standard != StandardKind::Input && IsOwnProgram(sender, kind, owner);
}

void LogIgnored(const char16_t* name, WPARAM wParam, SenderKind kind, const platform::MessageSender& sender) {
  // A process the phone did not start carries no program file: it is named by its process.
  std::u16string who = sender.image;
  if (who.empty() && sender.process != 0) {
    WCHAR process[24] = {};
    swprintf(process, u"process %u", sender.process);
    who = process;
  }
  LogPrintf(u"Ignored %s 0x%0X from %s %s", name, static_cast<uint32_t>(wParam), SenderKindName(kind), who.c_str());
}

}  // namespace

bool AcceptMessage(const MessageReceiver& receiver, UINT msg, WPARAM wParam, LPARAM lParam,
                   const platform::MessageSender& sender) {
  const MessageRow* row = FindMessageRow(*receiver.table, msg);
  const StandardMessage* standard = row ? nullptr : FindStandardMessage(msg);
  if (!row && !standard) return true;
  SenderKind kind = ClassifySender(sender, receiver.installFolder);
  bool accepted;
  if (row) {
    accepted = (row->senders & SenderBit(kind)) != 0;
    if (accepted && row->check != HandleCheck::None)
      accepted = receiver.checkHandle && receiver.checkHandle(row->check, wParam, lParam, sender);
  } else {
    accepted = TakesStandard(standard->kind, sender, kind, receiver.table->owner);
  }
  if (!accepted && receiver.debugOn) LogIgnored(row ? row->name : standard->name, wParam, kind, sender);
  return accepted;
}
