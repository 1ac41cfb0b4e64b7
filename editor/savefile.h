// Writing a document's text over its file so that nothing of the file's
// identity is lost: its mode and owner, the links to it and the file a
// symbolic link names.
#pragma once

#include <string>
#include <string_view>

namespace editor {

enum class SaveResult {
  Saved,
  ReadOnly,  // the file is not writable and the save was not forced
  Failed,    // `error` says why; the file is as it was, unless `error` says otherwise
};

// Puts `bytes` in place of `target`'s contents (created when missing). A
// symbolic link is written through to the file it names. A file with
// other hard links is written in place, after the whole text went into a
// temporary file first; any other file is replaced by a complete new file
// that takes the old one's mode and, where the system allows, its owner.
// A file the user may not write, or that has no write permission for
// anyone, is replaced only when `force` is given.
SaveResult saveFileBytes(const std::string& target, std::string_view bytes, bool force, std::string& error);

}  // namespace editor
