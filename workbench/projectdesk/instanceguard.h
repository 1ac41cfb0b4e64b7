// One organizer per project: a project is claimed through a named shared
// block that holds the claiming window's handle and process id. The claim
// is one atomic step (create, or learn that a live block exists); the
// block goes with the process that made it, however it ends.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "platform/classlib/istring.h"

// Events between instances: come to the front; end at once, writing
// nothing, so that another instance can take the project over.
constexpr unsigned long kEventToFront = 0x407;
constexpr unsigned long kEventHandOver = 0x408;

class InstanceGuard {
public:
  struct Holder {
    uint32_t window;
    uint32_t processId;
  };

  InstanceGuard();
  ~InstanceGuard();

  // The block's name: the fixed prefix and the project file's base name,
  // upper-cased. Only the base name counts: X.WPJ in one folder and x.wpj
  // in another are one project to the guard.
  static std::string blockName(const IString& projectFile);

  // Claims the project for `window`; the holder when another instance has
  // it (nothing changes then).
  std::optional<Holder> claim(const IString& projectFile, uint32_t window);
  // Claims the block `name` with its two words; the words of the block
  // when another holds it.
  std::optional<Holder> claimNamed(const std::string& name, uint32_t first, uint32_t second);
  void release();
  bool holds() const;

private:
  struct Block;
  std::unique_ptr<Block> block_;
};
