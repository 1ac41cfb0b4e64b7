// Ordered lists of object-model objects in the object model's sequence
// record (maximum, length, buffer): the children of containers, the parts
// and links of a document. Problems are answered as negative codes, which
// the callers turn into their errors.
#pragma once

#include <cstdint>
#include <vector>

#include "gui/partmodel/ormel.h"
#include "platform/win/exports.h"

struct PartSequence {
  std::uint32_t maximum = 0;
  std::uint32_t length = 0;
  ormel::OrmelObject** buffer = nullptr;  // the C heap's (OrmelMalloc and realloc)
};

enum : long {
  kSequenceEmptyPosition = -101,   // a position other than 0 or -1 for an empty sequence
  kSequenceBelowMinusOne = -102,   // a position below -1
  kSequencePastEnd = -103,         // a position past the end
  kSequenceEmpty = -104,           // an empty or inconsistent sequence
  kSequenceNotThere = -105,        // the object is not in the sequence
  kSequenceNoMemory = -106,        // the buffer could not grow; nothing inserted
};

// The growth of a sequence's buffer.
inline constexpr std::uint32_t kSequenceGrowth = 20;

// 0 when an object may go in at `position` of a sequence of `length`
// entries, else the negative code insertIntoSequence answers.
PLAT_EXPORT long sequencePositionCheck(long position, std::uint32_t length);
// The index an object put in at `position` takes (-1, or the length,
// appends), or the negative code of sequencePositionCheck.
PLAT_EXPORT long sequenceInsertIndex(long position, std::uint32_t length);
// Puts the object at the position (-1, or the length, appends); the index
// used, or a negative code with the sequence unchanged.
PLAT_EXPORT long insertIntoSequence(ormel::OrmelObject* object, long position, PartSequence& sequence);
// The index of the first entry that is a live object and is the object.
PLAT_EXPORT long indexInSequence(const ormel::OrmelObject* object, const PartSequence& sequence);
// The search of both: the index of the first of `count` entries that is a
// live object and is the object; kSequenceEmpty without entries,
// kSequenceNotThere when none is.
template <class Entry>
long indexAmong(const ormel::OrmelObject* object, Entry* const* entries, std::size_t count) {
  if (count == 0) return kSequenceEmpty;
  for (std::size_t i = 0; i < count; ++i)
    if (entries[i] == object && ormel::ormelIsObj(entries[i])) return static_cast<long>(i);
  return kSequenceNotThere;
}
// The same search over a list the part model keeps as a vector (the
// children of a container, the windows of a document).
template <class Entry>
long indexInList(const ormel::OrmelObject* object, const std::vector<Entry*>& list) {
  return indexAmong(object, list.data(), list.size());
}
// Puts the entry into a list the part model keeps as a vector, by the
// rules of insertIntoSequence: the index used, or a negative code with the
// list unchanged.
template <class Entry>
long insertIntoList(Entry* entry, long position, std::vector<Entry*>& list) {
  const long index = sequenceInsertIndex(position, static_cast<std::uint32_t>(list.size()));
  if (index >= 0) list.insert(list.begin() + index, entry);
  return index;
}
// Frees the buffer (not the objects) and empties the sequence.
PLAT_EXPORT void freeSequence(PartSequence& sequence);
// The resource selector of a part class known only by name: 0, that of
// every built-in part class.
PLAT_EXPORT unsigned long vpOfClassName(const char* className);
