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
  holdRecord(static_cast<ND_ClipBoard*>(ND_Add(file, nullptr, NT_CLIPBOARD)), file);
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
  holdRecord(ClipBoardNode::fromImage(block_.data(), block_.size(), file), file);  // shows why it refuses
  return record_;
}

void Workspace::holdRecord(ND_ClipBoard* record, ND_File* file) {
  record_ = record;
  recordIn_ = record ? file : nullptr;
  recordSpace_ = record ? SP_Serial(file) : 0;
}

void Workspace::releaseRecord() {
  // A record of a design closed since went with its space.
  if (record_ && recordIn_ == AnyNode::designFile() && recordSpace_ && SP_Serial(recordIn_) == recordSpace_)
    ClipBoardNode::release(record_, recordIn_);
  holdRecord(nullptr, nullptr);
}
