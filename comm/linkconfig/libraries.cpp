// Current library and library list of each server, the server order and the
// bump setting.
#include "comm/linkconfig/internal.h"
#include "comm/linkconfig/linkconfig.h"

#include "comm/hostquery/hostquery.h"
#include "comm/linkdialogs/activetable.h"
#include "comm/linkdialogs/linkdialogs.h"

#include <algorithm>
#include <cstring>
#include <sstream>

using namespace linkconfig;

namespace {

constexpr const char* kAllServers = "*ALL";
constexpr const char* kUserProfileLibrary = "*USRPRF";
constexpr unsigned long kTextOneServer = 12172;
constexpr unsigned long kTextServers = 12173;

unsigned char* slot(int i) { return settings() + kLibraryArea + i * kLibraryRecordSize; }
std::string slotName(int i) { return getText(kLibraryArea + i * kLibraryRecordSize + kSlotName, kSlotNameWidth); }
std::string slotLibrary(int i) {
  return getText(kLibraryArea + i * kLibraryRecordSize + kSlotCurrentLibrary, kSlotCurrentLibraryWidth);
}
int32_t slotCount(int i) { return getInt(kLibraryArea + i * kLibraryRecordSize + kSlotCount); }
std::vector<std::string> slotNames(int i) {
  return unpackNames(reinterpret_cast<const char*>(slot(i) + kSlotLibraryList), slotCount(i));
}
void setSlotName(int i, const std::string& name) {
  setText(kLibraryArea + i * kLibraryRecordSize + kSlotName, kSlotNameWidth - 1, name);
}
void setSlotLibrary(int i, const std::string& library) {
  setText(kLibraryArea + i * kLibraryRecordSize + kSlotCurrentLibrary, kSlotCurrentLibraryWidth - 1, library);
}

void prepareArea() {
  if (getInt(kLibraryAreaReady) != 0) return;
  std::memset(settings() + kLibraryArea, 0, kLibraryAreaSize);
  setInt(kLibraryAreaReady, 1);
}

// A slot holds a server name of up to 8 characters; a longer one is refused
// rather than cut, so that two names alike in their first 8 characters never
// share a slot and a store never answers 0 for a name it cannot find again.
bool fitsSlot(const std::string& server) { return server.size() < kSlotNameWidth; }

int findSlot(const std::string& server) {
  for (int i = 0; i < kUsedLibrarySlots; ++i)
    if (slotName(i) == server) return i;
  return -1;
}
int freeSlot() {
  for (int i = 0; i < kUsedLibrarySlots; ++i)
    if (slotName(i).empty()) return i;
  return -1;
}

// The packed size of a list: each name and its NUL.
std::size_t packedSize(const std::vector<std::string>& names) {
  std::size_t size = 0;
  for (const std::string& n : names) size += n.size() + 1;
  return size;
}

// Stores the list; a list that does not fit is cut after the last whole name.
void storeList(int i, const std::vector<std::string>& names) {
  unsigned char* list = slot(i) + kSlotLibraryList;
  std::memset(list, 0, kSlotLibraryListWidth);
  std::size_t pos = 0;
  int32_t stored = 0;
  for (const std::string& n : names) {
    if (pos + n.size() + 1 > kSlotLibraryListWidth) break;
    std::memcpy(list + pos, n.c_str(), n.size() + 1);
    pos += n.size() + 1;
    ++stored;
  }
  setInt(kLibraryArea + i * kLibraryRecordSize + kSlotCount, stored);
}

// The library message for every connected server, shown once until the
// message flags are reset.
void messageForActiveServers() {
  std::string list;
  int count = 0;
  for (const ActiveServerRecord& r : actTab) {
    if (!r.inUse() || linkdialogs::serialNumber(r).empty()) continue;
    list += linkdialogs::recordName(r) + ", ";
    ++count;
  }
  if (list.size() <= 2 || count < 1) return;
  list.resize(list.size() - 2);
  if (getInt(kLibraryMessageShown) != 0) return;
  setInt(kLibraryMessageShown, 1);
  const bool one = count == 1;
  showMessage(one ? "ZOL2172W" : "ZOL2173W",
              replaceAll(messageText(one ? kTextOneServer : kTextServers), "&1", list), false);
}

void messageForServer(const std::string& server) {
  const ActiveServerRecord* r = SMSDLGactive(server.c_str());
  if (!r || xcbWord(r->xcb, xcb::kHostCcsid) == 0 || getInt(kLibraryMessageShown) != 0) return;
  setInt(kLibraryMessageShown, 1);
  showMessage("ZOL2172W", replaceAll(messageText(kTextOneServer), "&1", server), false);
}

std::string joined(const std::vector<std::string>& names, const char* separator) {
  std::string text;
  for (const std::string& n : names) text += n + separator;
  return text;
}

std::vector<std::string> orderWords() {
  std::istringstream in(getText(kServerOrder, kServerOrderWidth));
  std::vector<std::string> words;
  for (std::string w; in >> w;) words.push_back(w);
  return words;
}

}  // namespace

extern "C" {

int ccSetCurrentLibrary(const char* server, const char* library) {
  return guarded("ccSetCurrentLibrary", [&] {
    const std::string name(server ? server : "");
    const std::string lib(library ? library : "");
    if (lib.empty()) return kSuccess;
    if (!fitsSlot(name)) return kFailure;
    prepareArea();
    if (name == kAllServers) {
      if (slotLibrary(0) != lib) messageForActiveServers();
      setSlotName(0, kAllServers);
      setSlotLibrary(0, lib);
    }
    const int i = findSlot(name);
    if (i >= 0) {
      if (slotLibrary(i) != lib) {
        messageForServer(name);
        setSlotLibrary(i, lib);
      }
      return kSuccess;
    }
    const int f = freeSlot();
    if (f < 0) {
      logError("ccSetCurrentLibrary: RC=5.");
      return kFailure;
    }
    setSlotName(f, name);
    setSlotLibrary(f, lib);
    storeList(f, {});
    return kSuccess;
  });
}

int ccGetCurrentLibrary(const char* server, char* buffer, int length) {
  return guarded("ccGetCurrentLibrary", [&] {
    prepareArea();
    const std::string name(server ? server : "");
    for (int i = 0; i < kUsedLibrarySlots; ++i) {
      if (slotName(i) != name && slotName(i) != kAllServers) continue;
      const std::string lib = slotLibrary(i);
      if (!buffer || length < static_cast<int>(lib.size()) + 1) return kBufferTooSmall;
      std::memcpy(buffer, lib.c_str(), lib.size() + 1);
      return kSuccess;
    }
    return kNoSuchServer;
  });
}

int ccSetLibraryList(const char* server, const char* list, int count) {
  return guarded("ccSetLibraryList", [&] {
    const std::string name(server ? server : "");
    if (count < 0 || !fitsSlot(name)) return kFailure;
    prepareArea();
    const std::vector<std::string> names = unpackNames(list, count);
    if (name == kAllServers) {
      if (joined(names, " ") == joined(slotNames(0), " ") && slotName(0) == kAllServers) return kSuccess;
      messageForActiveServers();
      setSlotName(0, kAllServers);
      storeList(0, names);
      return kSuccess;
    }
    const int i = findSlot(name);
    if (i >= 0) {
      // Names are compared run together, as the store always has.
      if (joined(names, "") == joined(slotNames(i), "")) return kSuccess;
      messageForServer(name);
      storeList(i, names);
      return kSuccess;
    }
    const int f = freeSlot();
    if (f < 0) {
      logError("ccSetLibraryList: RC=5.");
      return kFailure;
    }
    setSlotName(f, name);
    setSlotLibrary(f, kUserProfileLibrary);
    storeList(f, names);
    return kSuccess;
  });
}

int ccGetLibraryList(const char* server, char* buffer, int length, int* count) {
  return guarded("ccGetLibraryList", [&] {
    prepareArea();
    const std::string name(server ? server : "");
    for (int i = 0; i < kUsedLibrarySlots; ++i) {
      if (slotName(i) != name && slotName(i) != kAllServers) continue;
      const std::vector<std::string> names = slotNames(i);
      const std::size_t size = packedSize(names);
      if (!buffer || length < 0 || static_cast<std::size_t>(length) < size) return kBufferTooSmall;
      std::memcpy(buffer, slot(i) + kSlotLibraryList, size);
      if (count) *count = slotCount(i);
      return kSuccess;
    }
    return kNoSuchServer;
  });
}

int ccSetMerrowServerOrder(const char* list, int count) {
  return guarded("ccSetMerrowServerOrder", [&] {
    NylInit(0, 0);
    std::string order;
    std::vector<std::string> words;
    for (const std::string& n : unpackNames(list, count)) {
      if (!SMSDLGactive(n.c_str())) continue;
      order += n + " ";
      words.push_back(n);
    }
    for (const ActiveServerRecord& r : actTab) {
      if (!r.inUse()) continue;
      const std::string n = linkdialogs::recordName(r);
      if (n.empty() || std::find(words.begin(), words.end(), n) != words.end()) continue;
      order += n + " ";
      words.push_back(n);
    }
    // The field holds 180 bytes with the NUL: an order that does not fit is
    // cut after the last whole name.
    while (order.size() + 1 > kServerOrderWidth) {
      const std::size_t cut = order.rfind(' ', order.size() - 2);
      order = cut == std::string::npos ? std::string() : order.substr(0, cut + 1);
    }
    setText(kServerOrder, kServerOrderWidth, order);
    SMSDLGrefreshServers();
    return kSuccess;
  });
}

int ccGetMerrowServerOrder(char* buffer, int length, int* count) {
  return guarded("ccGetMerrowServerOrder", [&] {
    const std::vector<std::string> words = orderWords();
    if (count) *count = static_cast<int>(words.size());
    int pos = 0;
    for (const std::string& w : words) {
      if (!buffer || pos + static_cast<int>(w.size()) + 1 > length) {
        if (count) *count = 0;
        logError("ccGetMerrowServerOrder: RC=1");
        return kBufferTooSmall;
      }
      std::memcpy(buffer + pos, w.c_str(), w.size() + 1);
      pos += static_cast<int>(w.size()) + 1;
    }
    if (count) *count = static_cast<int>(words.size());
    return kSuccess;
  });
}

int ccGetBumpSTRMERROWServers(void) { return getInt(kBumpStrMerrowServers); }

int ccSetBumpSTRMERROWServers(int value) {
  return guarded("ccSetBumpSTMERROWServers", [&] {
    setInt(kBumpStrMerrowServers, value);
    return kSuccess;
  });
}

}  // extern "C"
