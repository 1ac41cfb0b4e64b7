// Set-up of the file node of a node space.
#include "forms/formworkspace/store.h"

#include <cstring>

namespace {

// strncpy writes no terminator when the source fills the space, so the last byte is set by hand
// and a longer name is cut to size - 1 characters. The size must be at least 1.
void copyName(char* target, size_t size, const char* source) {
  std::strncpy(target, source, size - 1);
  target[size - 1] = '\0';
}

}  // namespace

extern "C" {

int InitFileNd(ND_File* file, char* name, char* system, char* host, unsigned char listLevel,
               int dbcsA, int dbcsB, int dbcsC) {
  if (!file) return ND_RC_BAD_REQUEST;
  // "/S2" is a local file; every other system kind is a host source.
  file->fromSys = (system && std::strcmp(system, "/S2") == 0) ? 1 : 2;
  if (host && host[0]) {
    copyName(file->hostInfo.machine, sizeof file->hostInfo.machine, host);
    copyName(file->hostInfo.alias, sizeof file->hostInfo.alias, host);
  } else {
    file->hostInfo.machine[0] = '\0';
    file->hostInfo.alias[0] = '\0';
  }
  file->dbcs[0] = dbcsA != 0;
  file->dbcs[1] = dbcsB != 0;
  file->dbcs[2] = dbcsC != 0;
  file->listLevel = listLevel;

  // The copy is made before the old name is freed, so a refused request keeps the old name, though
  // the settings above have already changed. A null name leaves the copy null and so clears the
  // stored name.
  char* copy = nullptr;
  if (name) {
    size_t length = std::strlen(name);
    // The block size, terminator included, must fit an unsigned short: 65534 characters need 65535
    // bytes, the largest request.
    if (length >= 0xFFFF) return ND_RC_BAD_REQUEST;
    copy = static_cast<char*>(ND_Crt(file, static_cast<unsigned short>(length + 1)));
    // Without room for the new name the old one stays.
    if (!copy) return file->workspace ? static_cast<int>(file->workspace->lastError) : ND_RC_NO_MEMORY;
    std::memcpy(copy, name, length + 1);
  }
  ND_Dlt(file, file->sourceName);
  file->sourceName = copy;
  return ND_RC_OK;
}

void SetFileType(ND_File* file, src_typ type) {
  if (!file) return;
  // Clearing all five kind bits first leaves at most one set; the other bits of both bytes stay.
  file->fileKind[0] &= static_cast<uint8_t>(~(FK0_PHYSICAL | FK0_LOGICAL | FK0_PRINTER));
  file->fileKind[1] &= static_cast<uint8_t>(~(FK1_DISPLAY | FK1_ICF));
  unsigned t = static_cast<unsigned>(type);
  if (t >= 10) return;  // no kind
  // Types five apart share a kind: 7 % 5 is 2, so type 7 sets the same bit as type 2.
  switch (t % 5) {
    case SRC_DSPF: file->fileKind[1] |= FK1_DISPLAY; break;
    case SRC_PRTF: file->fileKind[0] |= FK0_PRINTER; break;
    case SRC_ICF: file->fileKind[1] |= FK1_ICF; break;
    case SRC_LF: file->fileKind[0] |= FK0_LOGICAL; break;
    case SRC_PF: file->fileKind[0] |= FK0_PHYSICAL; break;
  }
}

}  // extern "C"
