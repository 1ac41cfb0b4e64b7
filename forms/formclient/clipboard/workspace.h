// The clipboard's workspace: the memory block that holds the copied parts'
// image (flat, versioned, length-checked) as it goes to and comes from the
// system clipboard, and the clipboard record in the open design that is
// written into the block or restored from it.
#pragma once

#include <cstddef>
#include <memory>
#include <vector>

#include "forms/formworkspace/nodes.h"

class Workspace {
 public:
  Workspace() = default;
  ~Workspace();
  Workspace(const Workspace&) = delete;
  Workspace& operator=(const Workspace&) = delete;

  // A workspace for copies, its block reserved for `length` bytes.
  static std::unique_ptr<Workspace> createClipboardWorkspace(std::size_t length);
  // Readies the workspace for a new copy: the record it held released, the
  // block emptied, a fresh clipboard record made in the open design. The
  // record, or null when no design is open or there is no room.
  ND_ClipBoard* initializeClipboardWorkspace();

  // The block becomes `length` bytes of zeros; false (and no block) when
  // the memory cannot be had.
  bool allocateMemory(std::size_t length);
  // Frees the block and releases the record it held.
  void deallocateMemory();
  unsigned char* memory() { return block_.data(); }
  const unsigned char* memory() const { return block_.data(); }
  std::size_t length() const { return block_.size(); }

  // The held record's image into the block, whole; false when it cannot be
  // written (nothing copied, or no memory).
  bool spaceSave();
  // Rebuilds the block's image as a clipboard record in the open design
  // (offsets become the new nodes' links); null, with the reason shown, for
  // a damaged or foreign image.
  ND_ClipBoard* spaceRestore();

  // The clipboard record the workspace holds now, or null.
  ND_ClipBoard* record() const { return record_; }
  // Releases the held record (a design closed since took it with it).
  void releaseRecord();

 private:
  std::vector<unsigned char> block_;
  ND_ClipBoard* record_ = nullptr;
  ND_File* recordIn_ = nullptr;
  // The space of recordIn_ when the record was made: a file loaded later at
  // the same address is another file, whose nodes are not the record's.
  unsigned long long recordSpace_ = 0;
  void holdRecord(ND_ClipBoard* record, ND_File* file);
};
