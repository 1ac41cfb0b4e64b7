// The start request of the program generator: what its command line asks
// for, carried between processes when a second start hands it to the
// running instance, and the instance block that finds that instance.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "base/toolbase.h"

// The request's fixed layout (another process reads it).
#pragma pack(push, 1)
struct StartRequest {
  char sourceFile[260];
  char action[42];
  char sourceType[11];
  char mode[3];
  int32_t prompt;
  int32_t help;
  int32_t moreFiles;
  int32_t exit;
  int32_t immediateExit;
};
#pragma pack(pop)
static_assert(sizeof(StartRequest) == 336);

// The start-request event: parameter 1 the request (in this process) or the
// sender's block number, parameter 2 0 or the sender's process id.
constexpr unsigned long kStartRequestEvent = 0x40F;

// Builds the request from a command line; nothing, after the failure is
// reported, when a value does not fit its field (a value is refused, never
// cut and used).
std::optional<StartRequest> parseStartRequest(CmdLine& commandLine);

// The block that carries a request to the running instance. The sender
// keeps it while its synchronous send lasts; the name holds the sender's
// process id, and only processes of the same user can open it.
class ForwardedRequest {
public:
  explicit ForwardedRequest(const StartRequest& request);
  ~ForwardedRequest();
  // The number the receiver needs beside the process id.
  uint32_t number() const { return number_; }
  // The receiver's copy; nothing when the block is gone.
  static std::optional<StartRequest> receive(uint32_t number, uint32_t processId);

private:
  struct Block;
  std::unique_ptr<Block> block_;
  uint32_t number_ = 0;
};

// The named block "/SHAREMEM/MERROWGEN.V37": the running instance's frame
// handle and process id.
class InstanceBlock {
public:
  struct Holder {
    uint32_t window;
    uint32_t processId;
  };
  InstanceBlock();
  ~InstanceBlock();
  // Takes the block for `window`; the running instance when there is one.
  std::optional<Holder> claim(uint32_t window);
  bool holds() const;

private:
  struct Block;
  std::unique_ptr<Block> block_;
};
