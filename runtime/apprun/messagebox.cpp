// Message boxes of the C interface: a text or a defined box of a
// component, a message of a message file, the selection box: the
// arguments' checks here, the texts and boxes in the component.
#include <cstring>
#include <vector>

#include "runtime/apprun/context.h"

using namespace apprun;

namespace {

// A count of 0 passes even with a null array. With a count of 2, the array {"a", null} is reported
// as missing, since each counted insert must be there.
bool insertsMissing(std::uint32_t count, const char** inserts) {
  if (count == 0) return false;
  if (!inserts) return true;
  for (std::uint32_t i = 0; i < count; ++i)
    if (!inserts[i]) return true;
  return false;
}

// Call it only after insertsMissing has answered false: a string cannot be built from a null
// pointer.
std::vector<std::string> insertList(std::uint32_t count, const char** inserts) {
  std::vector<std::string> list;
  for (std::uint32_t i = 0; i < count; ++i) list.emplace_back(inserts[i]);
  return list;
}

}  // namespace

extern "C" {

// The order of the checks decides which code a caller with several errors sees: a null result
// comes before missing text, missing text before bad inserts, and an unusable component comes
// last.
std::int32_t VuvRtProcessMessageBoxWithTitle(VUVRT_COMPONENT_HANDLE component, std::uint32_t messageBox,
                                             const char* text, char icon, std::uint32_t buttons,
                                             std::uint32_t* result, std::uint32_t insertCount, const char** inserts,
                                             const char* title) {
  if (!context()) return VUVRT_RC_NOT_INITIALIZED;
  auto* c = static_cast<Component*>(component);
  Component* root = rootComponent();
  // The handle is only looked up among the root's components here; state() is not called on it
  // until this has proved true.
  const bool known = c && root && root->contains(c);
  // A text that names a message box shows that box, before any check.
  if (messageBox == 0)
    if (const auto named = Component::messageBoxNamedBy(known ? c : nullptr, text)) {
      // The found number takes the place of the text. The text is cleared, so the component gets
      // the box number with an empty string, not the name as a message.
      messageBox = *named;
      text = nullptr;
    }
  if (!result) return VUVRT_RC_NO_VALUE;
  // An empty string counts as no text, so "" with box 0 ends in VUVRT_RC_MISSING_DATA.
  const bool hasText = text && *text;
  if (!hasText && messageBox == 0) return VUVRT_RC_MISSING_DATA;
  if (insertsMissing(insertCount, inserts)) return VUVRT_RC_MISSING_DATA;
  // A closing component is refused like an unknown one. The short circuit matters: c may be null
  // or foreign when known is false.
  if (!known || c->state() == Component::Closing) return VUVRT_RC_BAD_COMPONENT;
  try {
    return c->messageBoxWithTitle(messageBox, icon, buttons, hasText ? text : "", insertList(insertCount, inserts),
                                  result, title);
  } catch (...) {
    // C callers cannot handle a C++ exception, so whatever is thrown while the lists are built or
    // the box runs becomes a return code.
    return VUVRT_RC_NO_POINTER_SHOWN;
  }
}

std::int32_t VuvRtProcessMessageBox(VUVRT_COMPONENT_HANDLE component, std::uint32_t messageBox, const char* text,
                                    char icon, std::uint32_t buttons, std::uint32_t* result,
                                    std::uint32_t insertCount, const char** inserts) {
  // The null title tells the component that the caller gave none.
  return VuvRtProcessMessageBoxWithTitle(component, messageBox, text, icon, buttons, result, insertCount, inserts,
                                         nullptr);
}

// No component handle is taken: the root component shows the box, so the call fails with
// VUVRT_RC_BAD_COMPONENT when there is no root.
std::int32_t VuvRtProcessSystemMessageBox(const char* messageFile, std::uint32_t messageId, char icon,
                                          std::uint32_t buttons, std::uint32_t* result, std::uint32_t insertCount,
                                          const char** inserts) {
  if (!context()) return VUVRT_RC_NOT_INITIALIZED;
  if (!result) return VUVRT_RC_NO_VALUE;
  if (!messageFile || !*messageFile) return VUVRT_RC_NO_TEXT;
  if (insertsMissing(insertCount, inserts)) return VUVRT_RC_MISSING_DATA;
  Component* root = rootComponent();
  if (!root) return VUVRT_RC_BAD_COMPONENT;
  try {
    return root->systemMessageBox(messageFile, messageId, icon, buttons, insertList(insertCount, inserts),
                                             result);
  } catch (...) {
    return VUVRT_RC_NO_POINTER_SHOWN;
  }
}

// The asynchronous box checks its arguments, shows nothing and answers 0.
std::int32_t VuvRtProcessAsyncMessageBox(const char* text, void* handle, void* data, std::uint32_t count) {
  if (!context()) return VUVRT_RC_NOT_INITIALIZED;
  // Data may be null whatever the count is, but data that is given needs a count above 0.
  if (!text || !*text || !handle || (data && count == 0)) return VUVRT_RC_NO_TEXT;
  return 0;
}

std::int32_t VuvRtProcessSystemSelectionBox(const char* messageFile, std::uint32_t promptId, std::uint32_t number,
                                            VUVRT_COMPONENT_HANDLE component, std::uint32_t itemCount,
                                            const std::uint32_t* itemIds, std::int32_t* result,
                                            std::uint32_t insertCount, const char** inserts) {
  if (!context()) return VUVRT_RC_NOT_INITIALIZED;
  if (!messageFile || !*messageFile) return VUVRT_RC_NO_TEXT;
  if (!component) return VUVRT_RC_BAD_COMPONENT;
  if (promptId == 0) return VUVRT_RC_NO_TEXT;
  // An empty list of items is refused here, so the component gets at least one id.
  if (itemCount == 0 || !itemIds || !result) return VUVRT_RC_NO_VALUE;
  if (insertsMissing(insertCount, inserts)) return VUVRT_RC_MISSING_DATA;
  auto* c = static_cast<Component*>(component);
  Component* root = rootComponent();
  // Membership is tested before the first call on c; unlike the message box above, a closing
  // component is not turned away here.
  if (!root || !root->contains(c)) return VUVRT_RC_BAD_COMPONENT;
  try {
    // The ids are copied, so itemIds must point to at least itemCount readable numbers.
    return c->systemSelectionBox(messageFile, promptId, number, std::vector<std::uint32_t>(itemIds, itemIds + itemCount),
                                 insertList(insertCount, inserts), result);
  } catch (...) {
    return VUVRT_RC_NO_POINTER_SHOWN;
  }
}

}  // extern "C"
