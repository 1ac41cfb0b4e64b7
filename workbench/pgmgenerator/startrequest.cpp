/*
 * Turns a command line into a fixed-size request and passes it between processes through named
 * shared memory. InstanceBlock::claim() either records this process as the running instance or
 * returns the one already recorded. For the second case ForwardedRequest puts the request in a
 * block of its own, which the receiver finds by number and process id and copies with receive().
 * Each block is held by the object that made it, so the sender's object must live until that copy
 * is taken.
 */
#include "workbench/pgmgenerator/startrequest.h"

#include <unistd.h>

#include <atomic>
#include <cctype>
#include <cstring>

#include "platform/win/sharedmemory.h"
#include "platform/win/sync.h"
#include "workbench/pgmgenerator/cmdtext.h"
#include "workbench/pgmgenerator/langtable.h"
#include "workbench/pgmgenerator/generatorids.h"

namespace {

constexpr unsigned long kMsgNoMemory = gentext::kNoMemory, kMsgTooLong = gentext::kTooLong;
constexpr const char* kInstanceBlock = "/SHAREMEM/MERROWGEN.V37";
constexpr const char* kRequestBlock = "/SHAREMEM/MERROWGEN.V37.REQUEST.";
constexpr const char* kInitLock = "PGINIT.V37";

// Sender and receiver must arrive at the same name: request 3 of process 812 ends in
// "REQUEST.812.3".
std::string requestBlockName(uint32_t number, uint32_t processId) {
  return std::string(kRequestBlock) + std::to_string(processId) + "." + std::to_string(number);
}

// Copies a value that must fit with its NUL; false when it does not.
bool fill(char* field, std::size_t size, const std::string& value) {
  if (value.size() >= size) return false;
  std::memcpy(field, value.c_str(), value.size() + 1);
  return true;
}

}  // namespace

// Exit, immediate exit and help are tested in this order, and the first one found wins. Each
// returns before the options are registered, so the text fields stay empty and prompt stays 1.
std::optional<StartRequest> parseStartRequest(CmdLine& commandLine) {
  StartRequest r{};
  r.prompt = 1;
  if (commandLine.isExitRequested()) {
    r.exit = 1;
    return r;
  }
  if (commandLine.isImmediateExitRequested()) {
    r.immediateExit = 1;
    return r;
  }
  if (commandLine.isHelpRequested()) {
    r.help = 1;
    return r;
  }
  CmdLineOption prompt("PROMPT", "P", CmdLineOption::optionalParm, 0);
  CmdLineOption mode("MODE", "M", CmdLineOption::optionalParm, 0);
  CmdLineOption action("ACTION", "A", CmdLineOption::optionalParm, 0);
  CmdLineOption sourceType("SRCTYPE", "ST", CmdLineOption::optionalParm, 0);
  for (CmdLineOption* o : {&prompt, &mode, &action, &sourceType}) commandLine.registerOption(o);
  commandLine.parse();
  if (prompt.isSpecified() && upperText(prompt.parm(1).c_str()) == "N") r.prompt = 0;
  // A value longer than its field is refused: cut, it would name another
  // option set or source.
  const struct {
    CmdLineOption* option;
    char* field;
    std::size_t size;
  } values[] = {{&mode, r.mode, sizeof r.mode}, {&action, r.action, sizeof r.action},
                {&sourceType, r.sourceType, sizeof r.sourceType}};
  // The size counts the NUL: mode has 3 bytes, so two characters fit and three are refused.
  for (const auto& v : values) {
    if (!v.option->isSpecified()) continue;
    if (!fill(v.field, v.size, upperText(v.option->parm(1).c_str()))) {
      pgMessage(kMsgTooLong, nullptr, 0x200029, v.option->name());
      return std::nullopt;
    }
  }
  // Only the first file travels in the request; moreFiles merely tells that others were named. Its
  // name keeps its case, while the option values are put in capitals.
  if (commandLine.numberOfFiles() > 1) r.moreFiles = 1;
  if (commandLine.numberOfFiles() >= 1 &&
      !fill(r.sourceFile, sizeof r.sourceFile, commandLine.file(1).c_str())) {
    pgMessage(kMsgTooLong, nullptr, 0x200029, commandLine.file(1));
    return std::nullopt;
  }
  return r;
}

struct ForwardedRequest::Block {
  plat::SharedMemory memory;
};

ForwardedRequest::ForwardedRequest(const StartRequest& request) {
  static std::atomic<uint32_t> counter{0};
  // Counting starts at 1, which leaves 0 free to mean that no block was made.
  number_ = ++counter;
  try {
    plat::SharedMemory memory =
        plat::SharedMemory::create(requestBlockName(number_, uint32_t(::getpid())), sizeof(StartRequest));
    std::memcpy(memory.data(), &request, sizeof request);
    block_ = std::make_unique<Block>(Block{std::move(memory)});
  } catch (const std::exception&) {
    pgMessage(kMsgNoMemory, nullptr);
    number_ = 0;
  }
}

ForwardedRequest::~ForwardedRequest() = default;

std::optional<StartRequest> ForwardedRequest::receive(uint32_t number, uint32_t processId) {
  std::optional<plat::SharedMemory> memory = plat::SharedMemory::open(requestBlockName(number, processId));
  // A larger block is accepted, since only the first sizeof(StartRequest) bytes are read.
  if (!memory || memory->size() < sizeof(StartRequest)) return std::nullopt;
  StartRequest r{};
  std::memcpy(&r, memory->data(), sizeof r);
  // The texts end inside their fields whatever the sender wrote.
  r.sourceFile[sizeof r.sourceFile - 1] = r.action[sizeof r.action - 1] = r.sourceType[sizeof r.sourceType - 1] =
      r.mode[sizeof r.mode - 1] = '\0';
  return r;
}

struct InstanceBlock::Block {
  plat::SharedMemory memory;
};

InstanceBlock::InstanceBlock() = default;
InstanceBlock::~InstanceBlock() = default;

std::optional<InstanceBlock::Holder> InstanceBlock::claim(uint32_t window) {
  // Two starts at one moment: one creates the block, the other finds it.
  plat::Mutex lock = plat::Mutex::create(kInitLock);
  lock.lock();
  std::optional<Holder> running;
  try {
    plat::SharedMemory memory = plat::SharedMemory::create(kInstanceBlock, 2 * sizeof(uint32_t));
    auto* words = static_cast<uint32_t*>(memory.data());
    // A block whose process id is still 0 was never filled in, so it is taken over like a new one.
    if (memory.alreadyExisted() && words[1] != 0) {
      running = Holder{words[0], words[1]};
    } else {
      words[0] = window;
      words[1] = uint32_t(::getpid());
      // Moving the memory into block_ keeps it open after this call. When another instance is
      // running, the local handle ends with the scope.
      block_ = std::make_unique<Block>(Block{std::move(memory)});
    }
  } catch (const std::exception&) {
    // Without the block the window runs, but no second start finds it.
  }
  // Reached after a failure too, because the handler above swallows the exception; otherwise a
  // later start would wait on the lock.
  lock.unlock();
  return running;
}

// False before claim(), after a failed claim and when another instance was found.
bool InstanceBlock::holds() const { return block_ != nullptr; }
