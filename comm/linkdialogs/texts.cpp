// Texts of the message library and the nine shared texts of the area.
#include "comm/linkdialogs/internal.h"
#include "comm/linkdialogs/textutil.h"

#include "platform/classlib/iresourcelibrary.h"

#include "platform/win/resourcelibrary.h"

#include <cctype>
#include <cstring>
#include <memory>

namespace linkdialogs {

namespace {

const plat::ResourceLibrary* library() {
  static std::unique_ptr<plat::ResourceLibrary> lib = []() -> std::unique_ptr<plat::ResourceLibrary> {
    try {
      return std::make_unique<plat::ResourceLibrary>(kMessageLibrary);
    } catch (const std::exception&) {
      return nullptr;
    }
  }();
  return lib.get();
}

}  // namespace

std::string messageText(unsigned long id) {
  const plat::ResourceLibrary* lib = library();
  if (!lib) return std::string();
  try {
    return lib->loadString(id);
  } catch (const std::exception&) {
    return std::string();
  }
}

bool loadAreaTexts() {
  std::size_t pos = 0;
  for (int i = 0; i < kAreaTextCount; ++i) {
    std::size_t length = strnlen(strings + pos, kAreaStringsSize - pos);
    if (length == 0) {
      const std::string text = messageText(kAreaFirstTextId + i);
      if (text.empty() || pos + text.size() + 1 > kAreaStringsSize) return false;
      std::memcpy(strings + pos, text.c_str(), text.size() + 1);
      length = text.size();
    }
    strTab[i] = static_cast<uint32_t>(pos);
    pos += length + 1;
    dlgBuffer = static_cast<uint32_t>(pos);
  }
  return true;
}

std::string areaText(unsigned long id) {
  if (id < kAreaFirstTextId || id >= kAreaFirstTextId + kAreaTextCount) return std::string();
  const uint32_t offset = strTab[id - kAreaFirstTextId];
  if (offset >= kAreaStringsSize) return std::string();
  return readText(strings + offset, kAreaStringsSize - offset);
}

}  // namespace linkdialogs

namespace linkdialogs {

std::string replaceAll(std::string text, const std::string& what, const std::string& with) {
  for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + with.size()))
    text.replace(at, what.size(), with);
  return text;
}

std::string upperCase(std::string text) {
  for (char& c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return text;
}

std::string trimmed(const std::string& text) {
  const std::size_t first = text.find_first_not_of(" \t");
  if (first == std::string::npos) return std::string();
  return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

const IResourceLibrary& dialogLibrary() {
  static IResourceLibrary library(kMessageLibrary);
  return library;
}

}  // namespace linkdialogs
