// AcceptMessage: the senders and handle check of a message's row.
#include "library/message_accept.h"

#include <cstdint>

#include "library/log_file.h"

bool AcceptMessage(const MessageReceiver& receiver, UINT msg, WPARAM wParam, LPARAM lParam,
                   const platform::MessageSender& sender) {
  const MessageRow* row = FindMessageRow(*receiver.table, msg);
  if (!row) return true;
  SenderKind kind = ClassifySender(sender, receiver.installFolder);
  bool accepted = (row->senders & SenderBit(kind)) != 0;
  if (accepted && row->check != HandleCheck::None)
    accepted = receiver.checkHandle && receiver.checkHandle(row->check, wParam, lParam, sender);
  if (!accepted && receiver.debugOn)
    LogPrintf(u"Ignored %s 0x%0X from %s %s", row->name, static_cast<uint32_t>(wParam), SenderKindName(kind),
              sender.image.c_str());
  return accepted;
}
