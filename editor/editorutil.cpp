// The C entries of editorutil.h.
#include "editor/editorutil.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <memory>

#include "editor/lsxfile.h"
#include "platform/win/handles.h"
#include "platform/win/install.h"
#include "platform/win/trace.h"

namespace {

plat::HandleTable<lsx::LsxFile>& files() {
  static plat::HandleTable<lsx::LsxFile> table;
  return table;
}

}  // namespace

// A bare name goes through the data-file search, while a name with any directory part is opened as
// given. Failures while reading the file are caught here and traced, so the C caller sees only the
// handle 0.
EDITUTIL_API LSXHANDLE LSX_Open(void* view, const char* fileName) {
  if (!fileName || !*fileName) return 0;
  try {
    std::filesystem::path path = fileName;
    if (!path.has_parent_path()) {
      auto found = plat::findDataFile(fileName);
      if (!found) {
        plat::trace(std::string("LSX_Open: token file ") + fileName + " not found");
        return 0;
      }
      path = *found;
    }
    return files().add(std::make_shared<lsx::LsxFile>(lsx::readFile(path)));
  } catch (const std::exception& e) {
    plat::trace(std::string("LSX_Open: ") + e.what());
    return 0;
  }
}

EDITUTIL_API int LSX_Close(LSXHANDLE handle) {
  try {
    return files().release(handle) ? 0 : 1;
  } catch (...) {
    return 1;
  }
}

// A longer item is cut without notice: a 10-byte item read with size 4 copies 4 bytes and returns
// 4. With size 0 nothing is copied, a null buffer is accepted, and the result 1 only says that the
// item exists.
EDITUTIL_API int LSX_QueryData(LSXHANDLE handle, const char* section, const char* item, void* buffer,
                               unsigned int size) {
  try {
    if (!section || !item) return 0;
    auto file = files().resolve(handle);
    if (!file) return 0;
    const lsx::Item* found = lsx::findItem(*file, section, item);
    if (!found) return 0;
    const std::size_t n = std::min<std::size_t>(found->data.size(), size);
    if (n && !buffer) return 0;
    if (n) std::memcpy(buffer, found->data.data(), n);
    return n ? static_cast<int>(n) : 1;
  } catch (...) {
    return 0;
  }
}

// Scans the table from value 0 upwards, so the lowest value wins when two entries have the same
// text. The word ends at the first NUL or at `length`, then loses its trailing blanks: "IF  " with
// length 4 is looked up as "IF".
EDITUTIL_API long LSX_QueryTokenTable(const LSXTOKENTABLE* table, const char* word, int length) {
  if (!table || !table->hashTable || !word || length <= 0) return -1;
  std::size_t n = strnlen(word, static_cast<std::size_t>(length));
  while (n > 0 && word[n - 1] == ' ') --n;
  if (n == 0) return -1;
  for (unsigned int v = 0; v < table->hashSize; ++v) {
    const unsigned char* entry = table->hashTable[v];
    if (!entry) continue;
    const char* text = nullptr;
    // The entry is a plain byte array, so its text pointer is copied out rather than read through
    // a cast.
    std::memcpy(&text, entry, sizeof text);
    // Equal lengths are required first, so a prefix never matches and the loop below stays inside
    // both texts.
    if (!text || std::strlen(text) != n) continue;
    bool same = true;
    for (std::size_t i = 0; i < n && same; ++i)
      same = table->caseSensitive ? text[i] == word[i]
                                  : std::toupper(static_cast<unsigned char>(text[i])) ==
                                        std::toupper(static_cast<unsigned char>(word[i]));
    if (same) return static_cast<long>(v);
  }
  return -1;
}
