// The single-instance guard of the project organizer.
#include "workbench/projectdesk/instanceguard.h"

#include <unistd.h>

#include <cctype>
#include <cstring>

#include "platform/win/sharedmemory.h"

namespace {

constexpr const char* kBlockPrefix = "/SHAREMEM/MERROWPROJ.V37/";

}  // namespace

// Only this file sees the shared memory type. The destructor is defined below, where Block is
// complete, because unique_ptr needs the whole type to delete it.
struct InstanceGuard::Block {
  plat::SharedMemory memory;
};

InstanceGuard::InstanceGuard() = default;
InstanceGuard::~InstanceGuard() = default;

std::string InstanceGuard::blockName(const IString& projectFile) {
  const std::string& file = projectFile;
  // With no separator find_last_of gives npos, and adding 1 wraps to 0, so the whole name is kept:
  // "C:\work\x.wpj" and "x.wpj" both end as "X.WPJ".
  std::string base = file.substr(file.find_last_of("/\\") + 1);
  for (char& c : base) c = char(std::toupper(static_cast<unsigned char>(c)));
  return kBlockPrefix + base;
}

std::optional<InstanceGuard::Holder> InstanceGuard::claim(const IString& projectFile, uint32_t window) {
  return claimNamed(blockName(projectFile), window, uint32_t(::getpid()));
}

std::optional<InstanceGuard::Holder> InstanceGuard::claimNamed(const std::string& name, uint32_t first,
                                                               uint32_t second) {
  // A guard holds at most one block. Letting go first keeps a repeated claim of the same project
  // from meeting this guard's own block.
  release();
  try {
    plat::SharedMemory memory = plat::SharedMemory::create(
        name, 2 * sizeof(uint32_t), [&](void* data, std::size_t) {
          const uint32_t words[2] = {first, second};
          std::memcpy(data, words, sizeof words);
        });
    if (memory.alreadyExisted()) {
      Holder holder{};
      // The words are copied out before the local `memory` goes; a block smaller than a Holder
      // leaves the remaining words zero.
      std::memcpy(&holder, memory.data(), std::min(sizeof holder, memory.size()));
      return holder;
    }
    block_ = std::make_unique<Block>(Block{std::move(memory)});
  } catch (...) {
    // Without a block the project opens unguarded.
  }
  // Both a successful claim and a failed creation end here; only holds() tells them apart.
  return std::nullopt;
}

void InstanceGuard::release() { block_.reset(); }

bool InstanceGuard::holds() const { return block_ != nullptr; }
