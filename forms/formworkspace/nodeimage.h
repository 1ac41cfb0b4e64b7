// Node records as a flat image that another process can read back: the
// records travel by value, and every reference between them is an item
// number checked against the image, never an address.
#pragma once

#include <cstddef>
#include <vector>

#include "forms/formworkspace/formworkspace.h"
#include "platform/win/exports.h"

namespace nodeimage {

// The image of `roots`, each with everything it owns (keywords, fields,
// parameters, texts ...), written from `file`'s node space. A reference
// between records of the image travels as the referred item's number; a
// reference that leads out of the image, and every loose pointer (notifier,
// cached texts, handles), travels as none.
PLAT_EXPORT std::vector<unsigned char> write(ND_File* file, const std::vector<anynode*>& roots);

// Copies of the image's roots, made in `file`'s node space, unlinked and in
// the order they were written. False, with nothing left in the space, when
// the image is not one `write` made: a wrong mark or version, a length that
// does not match, a record of an unknown kind or size, a reference outside
// the image, an owned record claimed twice or ahead of its owner.
PLAT_EXPORT bool read(const void* image, std::size_t size, ND_File* file, std::vector<anynode*>& roots);

}  // namespace nodeimage
