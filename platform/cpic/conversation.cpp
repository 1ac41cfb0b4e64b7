#include "platform/cpic/conversation.h"

#include <cstdio>
#include <cstring>
#include <map>
#include <unistd.h>

namespace cpic {
namespace {

std::mutex tableLock;
std::map<ConversationId, std::shared_ptr<Conversation>>& table() {
  static auto* t = new std::map<ConversationId, std::shared_ptr<Conversation>>();
  return *t;
}
std::uint32_t lastNumber = 0;

ConversationId toId(const unsigned char* id) {
  ConversationId out{};
  std::memcpy(out.data(), id, out.size());
  return out;
}

}  // namespace

Conversation::~Conversation() {
  if (fd >= 0) ::close(fd);
}

ConversationId addConversation(std::shared_ptr<Conversation> conversation) {
  std::lock_guard<std::mutex> guard(tableLock);
  // "CV" and six hex digits: never all zero, never reused while the process runs
  // (until 16 million conversations have come and gone).
  char text[CM_CID_SIZE + 1];
  std::snprintf(text, sizeof text, "CV%06X", ++lastNumber & 0xFFFFFF);
  const ConversationId id = toId(reinterpret_cast<const unsigned char*>(text));
  table()[id] = std::move(conversation);
  return id;
}

std::shared_ptr<Conversation> findConversation(const unsigned char* id) {
  if (!id) return nullptr;
  std::lock_guard<std::mutex> guard(tableLock);
  const auto it = table().find(toId(id));
  return it == table().end() ? nullptr : it->second;
}

void removeConversation(const unsigned char* id) {
  if (!id) return;
  std::shared_ptr<Conversation> gone;  // closed outside the table's lock
  std::lock_guard<std::mutex> guard(tableLock);
  const auto it = table().find(toId(id));
  if (it == table().end()) return;
  gone = std::move(it->second);
  table().erase(it);
}

}  // namespace cpic
