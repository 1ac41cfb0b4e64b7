// The node class over a clipboard of copied design parts, and the flat
// image in which a clipboard travels between designer processes.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "forms/formmodel/anynode.h"
#include "platform/win/exports.h"

class PLAT_EXPORT ClipBoardNode : public AnyNode {
 public:
  // What the clipboard holds (`cbObjectType`).
  enum ObjectType : uint8_t {
    kRecords = 1,
    kFields = 2,
    kKeywords = 3,
    kHelpSpecs = 4,
    kGroups = 5,
    kFieldsAndHelpSpecs = 6,
    kKeys = 7
  };

  // With a file, the record is filled from that file (initialize).
  ClipBoardNode(ND_ClipBoard* clipboard, ND_File* file = nullptr, AnynodeObserver* observer = nullptr,
                UndoStack* undo = nullptr, int autoDelete = 0);

  short nodeType() override { return NT_CLIPBOARD; }
  anynode* parentNode() override { return nullptr; }
  anynode* pnode() const override { return reinterpret_cast<anynode*>(clipboard); }
  operator ND_ClipBoard*() const { return clipboard; }

  void initialize(ND_File* file);
  ND_NodeList* firstNode() const { return clipboard->cbFirst; }
  uint8_t objectType() const { return clipboard->cbObjectType; }
  void setObjectType(anynode* node);
  DDS_TYPES sourceType() const { return static_cast<DDS_TYPES>(clipboard->cbSourceType); }
  void setSourceType(DDS_TYPES type) { clipboard->cbSourceType = static_cast<uint8_t>(type); }
  IString sourceName() const;
  uint32_t sourcePID() const { return clipboard->cbSourcePID; }
  int isFromRelativeRecord() const { return clipboard->cbFromRelativeRecord; }
  void setFromRelativeRecord(int flag) { clipboard->cbFromRelativeRecord = flag; }
  void setDisplaySizes(ND_File* file);
  int supports24X80() const;
  int supports27X132() const;
  // 1 when this process filled the clipboard, so its references may be read.
  int isOwnedHere() const;

  // Appends an entry referring to `node` (a record, field, keyword, help
  // specification, key field or group) and sets the object type from it.
  // Throws IOutOfMemory when the entry cannot be had.
  ND_NodeList* addNode(anynode* node, ND_File* file);
  // A new, empty list entry behind `after`, or, for null, in front of the
  // list as its first entry. Throws IOutOfMemory when it cannot be had.
  ND_NodeList* addEntry(ND_NodeList* after, ND_File* file);

  // The clipboard as a flat image that another process can read: every
  // reference is an offset from the image's start. Keywords (with their
  // parameters and conditions), help specifications and key fields travel;
  // an empty image when the clipboard holds other kinds.
  std::vector<unsigned char> image() const;
  // A clipboard of this process built in `file` from an image of another
  // process, its records unlinked copies; null (message 24534 shown) when
  // the image is malformed or holds kinds that cannot travel. Nothing in the
  // image is followed but offsets inside it, each checked against its size.
  static ND_ClipBoard* fromImage(const void* image, std::size_t size, ND_File* file);
  // Frees a clipboard record of `file` with its entries and the unlinked
  // copies they hold.
  static void release(ND_ClipBoard* clipboard, ND_File* file);
  // The object type and source file kind that an image's header names;
  // false (both 0) when the header is not that of an image of this version
  // and length.
  static bool imageKinds(const void* image, std::size_t size, uint8_t* objectType, uint8_t* sourceType);

 private:
  ND_ClipBoard* clipboard;
};
