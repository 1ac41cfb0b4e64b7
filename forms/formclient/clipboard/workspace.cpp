// The clipboard's workspace: its memory block and the clipboard record in
// the open design that the block is written from or restored into.
#include "forms/formclient/clipboard/workspace.h"

#include <new>

#include "forms/formmodel/anynode.h"
#include "forms/formmodel/clipboardnode.h"
#include "forms/formworkspace/formworkspace.h"

Workspace::~Workspace() { deallocateMemory(); }

std::unique_ptr<Workspace> Workspace::createClipboardWorkspace(std::size_t length) {
  auto workspace = std::make_unique<Workspace>();
  try {
    workspace->block_.reserve(length);
  } catch (const std::bad_alloc&) {
    // The block grows as the copies need.
  }
  return workspace;
}

ND_ClipBoard* Workspace::initializeClipboardWorkspace() {
  releaseRecord();
  block_.clear();
  ND_File* file = AnyNode::designFile();
  if (!file) return nullptr;
  record_ = static_cast<ND_ClipBoard*>(ND_Add(file, nullptr, NT_CLIPBOARD));
  recordIn_ = record_ ? file : nullptr;
  return record_;
}

bool Workspace::allocateMemory(std::size_t length) {
  try {
    block_.assign(length, 0);
    return true;
  } catch (const std::bad_alloc&) {
    block_ = std::vector<unsigned char>();
    return false;
  }
}

void Workspace::deallocateMemory() {
  releaseRecord();
  block_ = std::vector<unsigned char>();
}

bool Workspace::spaceSave() {
  if (!record_) return false;
  const std::vector<unsigned char> image = ClipBoardNode(record_).image();
  if (image.empty() || !allocateMemory(image.size())) return false;
  std::copy(image.begin(), image.end(), block_.begin());
  return true;
}

ND_ClipBoard* Workspace::spaceRestore() {
  releaseRecord();
  ND_File* file = AnyNode::designFile();
  if (block_.empty() || !file) return nullptr;
  record_ = ClipBoardNode::fromImage(block_.data(), block_.size(), file);  // shows why it refuses
  recordIn_ = record_ ? file : nullptr;
  return record_;
}

void Workspace::releaseRecord() {
  if (record_ && recordIn_ == AnyNode::designFile()) ClipBoardNode::release(record_, recordIn_);
  record_ = nullptr;
  recordIn_ = nullptr;
}
