// The properties page of OCX and Java bean parts: the properties, methods
// or events the control offers, chosen with three radio buttons, and a
// push button that shows the control itself. The page writes nothing to
// the part.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "gui/kapenb/notebook.h"
#include "platform/win/exports.h"

namespace controlkit {
class AOCXPart;
}

namespace kapenb {

enum class MemberKind { Properties, Methods, Events };

// The names of a bean's members as the bean bridge answers them: one a
// line; a last line feed adds no empty name.
PLAT_TEST_EXPORT std::vector<std::string> beanNameLines(const std::string& names);

// The live OCX control of a part; by default the one its design window
// holds (none while the window is closed or outside design mode). Tests
// put their own here (null restores it).
using OcxControlLookup = std::function<controlkit::AOCXPart*(PWindow*)>;
PLAT_TEST_EXPORT void setOcxControlLookup(OcxControlLookup lookup);

// What the bean bridge answers for a bean (by the part's ID): the member
// lines and the show command; by default the process's bean centre, once
// it is started. Tests put their own here (null restores it).
struct BeanBridge {
  std::function<std::vector<std::string>(unsigned long id, MemberKind kind)> members;
  std::function<void(unsigned long id)> show;
};
PLAT_TEST_EXPORT void setBeanBridge(BeanBridge bridge);

std::unique_ptr<PageDialog> makeMemberPage(CommonNotebook& notebook, const PageEntry& entry);

}  // namespace kapenb
