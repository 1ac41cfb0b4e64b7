/*
 * Turns a requested position into an index and keeps object pointers in order in one C-heap
 * buffer. An insert validates first, then grows a full buffer, then shifts the tail, so a failure
 * in the first two steps changes nothing.
 */
#include "gui/partmodel/partsequence.h"

#include <cstdlib>
#include <cstring>

long sequencePositionCheck(long position, std::uint32_t length) {
  if (position < -1) return kSequenceBelowMinusOne;
  if (length == 0 && position != 0 && position != -1) return kSequenceEmptyPosition;
  if (position > static_cast<long>(length)) return kSequencePastEnd;
  return 0;
}

long sequenceInsertIndex(long position, std::uint32_t length) {
  if (const long code = sequencePositionCheck(position, length)) return code;
  return position == -1 ? static_cast<long>(length) : position;
}

long insertIntoSequence(ormel::OrmelObject* object, long position, PartSequence& s) {
  const long index = sequenceInsertIndex(position, s.length);
  if (index < 0) return index;
  if (s.length >= s.maximum) {
    const std::uint32_t grown = s.maximum + kSequenceGrowth;
    // The result goes to a local first: a failed realloc leaves the old buffer allocated, and s
    // must still own it.
    void* buffer = std::realloc(s.buffer, grown * sizeof(ormel::OrmelObject*));
    if (!buffer) return kSequenceNoMemory;
    s.buffer = static_cast<ormel::OrmelObject**>(buffer);
    std::memset(s.buffer + s.maximum, 0, kSequenceGrowth * sizeof(ormel::OrmelObject*));
    s.maximum = grown;
  }
  const auto at = static_cast<std::uint32_t>(index);
  // The ranges overlap, hence memmove: with length 3 and index 1, two pointers move up; an append
  // moves none.
  std::memmove(s.buffer + at + 1, s.buffer + at, (s.length - at) * sizeof(ormel::OrmelObject*));
  s.buffer[at] = object;
  ++s.length;
  return at;
}

long indexInSequence(const ormel::OrmelObject* object, const PartSequence& s) {
  if (s.maximum < s.length || !s.buffer) return kSequenceEmpty;
  return indexAmong(object, s.buffer, s.length);
}

void freeSequence(PartSequence& s) {
  std::free(s.buffer);
  s = PartSequence{};
}

unsigned long vpOfClassName(const char*) { return 0; }
