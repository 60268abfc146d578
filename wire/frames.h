// The frames of the device socket. Every program process holds one Unix stream socket to
// the device (<root>/run/device.sock); a frame is a fixed header followed by a payload of
// `length` bytes, one message of messages.h in the codec of codec.h. A request's answer comes
// back in a frame of op kReplyOp with the request's sequence number; notices have sequence
// 0 and no answer; events from the device have sequence 0.
#pragma once

#include <cstdint>

#include "wire/messages.h"

namespace wire {

constexpr uint32_t kMaxPayload = 16u << 20;

struct FrameHeader {
  uint32_t length;  // payload bytes after the header
  uint16_t op;      // a message's kOp, or kReplyOp
  uint16_t flags;   // 0
  uint32_t seq;     // request sequence; 0 for notices and events
};
static_assert(sizeof(FrameHeader) == 12);

}  // namespace wire
