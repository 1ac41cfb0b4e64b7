// The command exchange as a stand-in over the platform's shared memory and
// message bus. The served block holds the serving window's handle. A
// command travels in a request block of the sender's own (the block's name,
// the sender's process id and a serial number): the sender writes target,
// command and argument into it and sends the serving window a message
// naming it; the window's handler reads the request, runs the command and
// writes status and reply back before the send returns. Blocks live in the
// user's private run-time folder and the bus takes messages only from
// processes of the same user, so no other user's process can drive the
// designer.
#include "gui/kapedesign/commandpost.h"

#include <unistd.h>

#include <atomic>
#include <cstdint>
#include <cstring>
#include <optional>
#include <string>

#include "gui/partcanvas/designutil.h"
#include "platform/classlib/gui/ihandler.h"
#include "platform/classlib/gui/imsgbus.h"
#include "platform/classlib/gui/iwindow.h"
#include "platform/classlib/iexception.h"
#include "platform/win/sharedmemory.h"

namespace {

// The message that names a request block: parameter 1 the sender's process
// id, parameter 2 the request's serial number.
constexpr unsigned long kCommandMessage = IMessageId::user + 0x3E8;
constexpr std::uint32_t kServedMagic = 0x4B435053;   // "SPCK"
constexpr std::uint32_t kRequestMagic = 0x4B435152;  // "RQCK"
// Room for target, command, argument and reply together.
constexpr std::size_t kRequestRoom = 64 * 1024;
// How long a sender waits for a command (a question to the user may be
// part of it).
constexpr unsigned long kCommandWaitMs = 120000;

struct ServedBlock {
  std::uint32_t magic;
  std::uint32_t window;
};

struct RequestHeader {
  std::uint32_t magic;
  std::int32_t status;
  std::uint32_t done;
  std::uint32_t targetLength, commandLength, argumentLength, replyLength;
};

std::string requestName(const std::string& block, unsigned long pid, unsigned long serial) {
  return block + "_REQ_" + std::to_string(pid) + "_" + std::to_string(serial);
}

std::optional<IWindowHandle> servingWindow(const std::string& name) {
  std::optional<plat::SharedMemory> block = plat::SharedMemory::open(name);
  if (!block || block->size() < sizeof(ServedBlock)) return std::nullopt;
  ServedBlock served{};
  std::memcpy(&served, block->data(), sizeof served);
  if (served.magic != kServedMagic || served.window == 0) return std::nullopt;
  const IWindowHandle handle(served.window);
  if (!handle.isWindow()) return std::nullopt;
  return handle;
}

}  // namespace

IString getSharedMem(const IString& name) {
  // Four characters at least, as callers test the length only.
  return name.length() > 3 && servingWindow(name.str()) ? name : IString();
}

int _notifyCommandInMemory(const IString& block, const IString& target, const IString& command,
                           IString& argument) {
  static std::atomic<unsigned long> serials{0};
  const std::optional<IWindowHandle> window = servingWindow(block.str());
  if (!window) return -1;
  const std::size_t need = target.length() + command.length() + argument.length();
  if (need > kRequestRoom) return -1;
  const unsigned long pid = static_cast<unsigned long>(::getpid());
  const unsigned long serial = ++serials;
  try {
    plat::SharedMemory request =
        plat::SharedMemory::create(requestName(block.str(), pid, serial), sizeof(RequestHeader) + kRequestRoom);
    auto* header = static_cast<RequestHeader*>(request.data());
    char* text = reinterpret_cast<char*>(header + 1);
    header->targetLength = target.length();
    header->commandLength = command.length();
    header->argumentLength = argument.length();
    std::memcpy(text, target.data(), target.length());
    std::memcpy(text + target.length(), command.data(), command.length());
    std::memcpy(text + target.length() + command.length(), argument.data(), argument.length());
    header->magic = kRequestMagic;
    const unsigned long before = IMessageBus::sendTimeout();
    IMessageBus::setSendTimeout(kCommandWaitMs);
    try {
      window->sendEvent(kCommandMessage, pid, serial);
    } catch (const IException&) {
      IMessageBus::setSendTimeout(before);
      return -1;
    }
    IMessageBus::setSendTimeout(before);
    if (!header->done || header->replyLength > kRequestRoom) return -1;
    argument = IString(std::string(text, header->replyLength));
    return header->status;
  } catch (const std::exception&) {
    return -1;
  }
}

struct CommandPostServer::Impl : public IHandler {
  Impl(const std::string& name, IWindow& w, DoesCommands& c)
      : blockName(name), window(w), commands(c),
        served(plat::SharedMemory::create(name, sizeof(ServedBlock))) {}

  bool dispatchHandlerEvent(IEvent& event) override {
    if (event.eventId() != kCommandMessage) return false;
    serve(event.parameter1().asUnsignedLong(), event.parameter2().asUnsignedLong());
    event.setResult(1);
    return true;
  }

  void serve(unsigned long pid, unsigned long serial) {
    std::optional<plat::SharedMemory> request = plat::SharedMemory::open(requestName(blockName, pid, serial));
    if (!request || request->size() < sizeof(RequestHeader) + kRequestRoom) return;
    auto* header = static_cast<RequestHeader*>(request->data());
    char* text = reinterpret_cast<char*>(header + 1);
    const std::size_t lengths =
        std::size_t{header->targetLength} + header->commandLength + header->argumentLength;
    if (header->magic != kRequestMagic || lengths > kRequestRoom) return;
    IString target(std::string(text, header->targetLength));
    IString command(std::string(text + header->targetLength, header->commandLength));
    IString argument(std::string(text + header->targetLength + header->commandLength, header->argumentLength));
    // What the command throws ends it as a failure; the designer goes on.
    int status = DoesCommands::kFailed;
    try {
      status = commands.doCommand(target, command, argument);
    } catch (const std::exception& e) {
      argument = IString("--> XXX Something went wrong.  XXX <-- ") + e.what();
    }
    const std::size_t length = std::min<std::size_t>(argument.length(), kRequestRoom);
    std::memcpy(text, argument.data(), length);
    header->replyLength = static_cast<std::uint32_t>(length);
    header->status = status;
    header->done = 1;
  }

  std::string blockName;
  IWindow& window;
  DoesCommands& commands;
  plat::SharedMemory served;
};

CommandPostServer::CommandPostServer(const IString& name, IWindow& window, DoesCommands& commands) {
  try {
    impl_ = std::make_unique<Impl>(name.str(), window, commands);
  } catch (const std::exception& e) {
    throw IAccessError((name.str() + ": the command block cannot be made: " + e.what()).c_str());
  }
  IMessageBus::registerWindow(window);
  impl_->handleEventsFor(&window);
  const ServedBlock served{kServedMagic, window.handle().asUnsigned()};
  std::memcpy(impl_->served.data(), &served, sizeof served);
}

CommandPostServer::~CommandPostServer() {
  const ServedBlock none{kServedMagic, 0};
  std::memcpy(impl_->served.data(), &none, sizeof none);
  impl_->stopHandlingEventsFor(&impl_->window);
}
