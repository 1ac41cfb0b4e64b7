// One conversation of this process and the table of all of them, by
// conversation identifier.
#pragma once

#include "platform/cpic/cpic.h"

#include <array>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>

namespace cpic {

enum class State { Initialize, Send, Receive };

struct Conversation {
  Conversation() = default;
  Conversation(const Conversation&) = delete;
  Conversation& operator=(const Conversation&) = delete;
  ~Conversation();

  std::mutex lock;  // one call at a time on a conversation
  State state = State::Initialize;
  int fd = -1;      // the socket to the partner once allocated or accepted
  int pid = 0;      // the partner process the APPC support started for it
  CM_INT32 sendType = CM_BUFFER_DATA;
  CM_INT32 deallocateType = CM_DEALLOCATE_SYNC_LEVEL;
  int waitLimitMs = -1;
  std::string tpName;
  std::string partnerLu;
  std::string modeName;
  // Conversation security: the allocator's user ID and password (CM_SECURITY_PROGRAM),
  // carried to the partner with the attach; empty for CM_SECURITY_NONE.
  CM_INT32 securityType = 0;
  std::string securityUser;
  std::string securityPassword;

  // Receiving: bytes read but not yet framed, and the record being delivered.
  std::string inbox;
  std::string record;
  std::size_t recordOffset = 0;
  bool haveRecord = false;
  std::uint8_t recordFlags = 0;
  bool endPending = false;  // the partner deallocated right after the record
};

using ConversationId = std::array<unsigned char, CM_CID_SIZE>;

ConversationId addConversation(std::shared_ptr<Conversation> conversation);
// Null for a null or unknown identifier.
std::shared_ptr<Conversation> findConversation(const unsigned char* id);
// The conversation is over (Reset state): its identifier is no longer valid.
void removeConversation(const unsigned char* id);

}  // namespace cpic
