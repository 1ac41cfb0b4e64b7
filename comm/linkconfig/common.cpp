// Texts, messages and small text helpers of the store.
#include "comm/linkconfig/internal.h"

#include "comm/linkdialogs/errormessage.h"
#include "platform/classlib/gui/iapp.h"

#include "platform/win/process.h"
#include "platform/win/resourcelibrary.h"
#include "platform/win/trace.h"

#include <cctype>
#include <cstring>
#include <memory>

namespace linkconfig {

std::string messageText(unsigned long id) {
  try {
    static const plat::ResourceLibrary library(kMessageLibrary);
    return library.loadString(id);
  } catch (const std::exception&) {
    return std::string();
  }
}

bool showMessage(const char* messageId, const std::string& text, bool yesNo) {
  // A process without a desktop (a server started by the host) has nobody to
  // ask: the message goes to the trace and a question counts as answered No.
  if (!IApplication::hasDesktop()) {
    plat::trace(std::string(messageId) + " " + text);
    return false;
  }
  try {
    errorMessage message(nullptr, messageId, text.c_str(), yesNo ? 1 : 0, 0);
    message.showModally();
    return message.isYesPressed() != 0;
  } catch (const IException& e) {
    plat::trace(std::string(messageId) + " " + text + " (" + e.text(0) + ")");
    return false;
  }
}

std::vector<std::string> unpackNames(const char* list, int count) {
  std::vector<std::string> names;
  for (int i = 0; list && i < count; ++i) {
    names.emplace_back(list);
    list += names.back().size() + 1;
  }
  return names;
}

int GetEnvVar(const char* name, char* buffer, int size) {
  const std::optional<std::string> value = plat::getEnv(name ? name : "");
  if (!value || !buffer || size <= 0) return 0;
  const std::size_t n = std::min<std::size_t>(value->size(), static_cast<std::size_t>(size - 1));
  std::memcpy(buffer, value->data(), n);
  buffer[n] = '\0';
  return 1;
}

}  // namespace linkconfig
