// The phone's message stores: the SMS store, the MMS store and one store per e-mail account,
// each with the messages of its inbox, kept in the phone folder's file `messages` so that
// they outlast the device. Used from the device loop only; programs reach the stores through
// their area.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "wire/messages.h"

namespace device {

inline constexpr uint32_t kMessageRead = 0x1;  // the read flag of a message

struct MessageStore {
  uint32_t id = 0;
  std::u16string name;
  std::vector<wire::StoredMessage> inbox;  // in the order the messages came
};

struct MessageStores {
  uint32_t nextMessage = 1;
  uint32_t nextStore = 1;
  std::vector<MessageStore> stores;
  uint32_t voiceMail = 0;  // unread voice mails, as the network tells them
};

// Reads the file; a missing file is a new phone's stores (an empty "SMS" and "MMS"). False
// (and the stores new) when a line cannot be read, with the line's number in *error.
bool LoadMessageStores(const std::string& file, MessageStores* stores, std::string* error);
bool SaveMessageStores(const std::string& file, const MessageStores& stores);
// A new phone's stores.
MessageStores NewMessageStores();

MessageStore* FindStore(MessageStores& stores, const std::u16string& name);
// The message and its store; null when there is none of that number.
wire::StoredMessage* FindMessage(MessageStores& stores, uint32_t id, MessageStore** store);
// The messages of the store whose read flag is clear.
uint32_t UnreadCount(const MessageStore& store);

}  // namespace device
