// The design file: a stored object tree in the binary form (a header naming
// the root's class and the content's length, then the binary stream) or the
// keyword text form (the text stream alone, lines ending in CR LF). The
// document file ".ODF" and the part clipboard file are design files.
#pragma once

#include <string>
#include <string_view>
#include "gui/partmodel/objectstream.h"
#include "platform/win/exports.h"

// First value of the failures of storing and restoring a design file.
constexpr unsigned long kDesignFileFault = 41000;

namespace designfilereason {
constexpr long kRestoreNoName = 11;
constexpr long kRestoreOpen = 12;
constexpr long kRestoreNameLength = 13;
constexpr long kRestoreClassName = 14;
constexpr long kRestoreContentLength = 15;
constexpr long kRestoreCreate = 16;
constexpr long kRestoreContent = 19;
constexpr long kStoreNoName = 31;
constexpr long kStoreOpen = 32;
constexpr long kStoreNameTooLong = 34;
constexpr long kStoreExternalize = 38;
constexpr long kStoreWrite = 39;
}  // namespace designfilereason

// The last line of every text design file written: the file's strings are
// kept as they are. Files written before it was set escape their strings
// with a backslash; a text file without it is read that way, unless some
// backslash in it begins none of those escapes.
constexpr std::string_view kPlainStringsMark = "[Strings]=plain";

// The process-wide form of design files: 'A' the keyword text form, any
// other value (0 before anything was read or set, 'B', or 'S') the binary
// form. Restoring a file sets it to that file's form.
PLAT_EXPORT char getObjectType();
PLAT_EXPORT void setObjectType(char type);
inline bool isTextForm(char type) { return type == 'A'; }

// The whole design file of `root` in the form `type`, built in memory. False
// after reporting the failure with the host (first value kDesignFileFault);
// a failure left in the host while the root externalizes itself fails it too.
PLAT_EXPORT bool buildDesignImage(StreamHost& host, StreamedObject& root, char type, std::string& image);

// The class of a design file's root: the binary header names it; the root
// of a text file is the design file object "ODF".
PLAT_EXPORT std::string designImageRootClass(std::string_view image);

// A new object of `rootClass` read from a design file's bytes; the form read
// is stored in `type`. Null after reporting the failure with the host when
// the header or the object cannot be had; failures while the object reads
// itself stay with the host and the object is returned all the same.
PLAT_EXPORT StreamedObject* readDesignImage(StreamHost& host, const std::string& rootClass, std::string_view image,
                                            char& type);

// Writes `root` to the file in the process-wide form. The file is replaced
// only once the whole image is built and written beside it: any failure
// leaves the old file as it was. False after reporting the failure.
PLAT_EXPORT bool ormelpStoreObject(StreamHost& host, StreamedObject& root, const std::string& fileName);
// Why the last store of this thread could not write its file ("cannot write
// FILE: the file is read-only", "...: No space left on device"); empty when
// it wrote the file or failed before writing.
PLAT_EXPORT std::string lastStoreWriteFailure();

// Reads the file into a new object of `rootClass` and sets the process-wide
// form to the file's; null after reporting a failure.
PLAT_EXPORT StreamedObject* ormelpRestoreObject(StreamHost& host, const std::string& rootClass,
                                                const std::string& fileName);
