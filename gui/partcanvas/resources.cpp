#include "gui/partcanvas/resources.h"

#include <map>
#include <memory>

#include "gui/partmodel/builder/omnuic.h"
#include "platform/classlib/iresourcelibrary.h"

std::string resourceModuleName() {
  std::string code = OmnuiControls::moduleCode();
  while (!code.empty() && code.back() == ' ') code.pop_back();
  return code + "RC";
}

std::string resourceText(unsigned long id) {
  static std::map<std::string, std::unique_ptr<IResourceLibrary>> libraries;
  const std::string name = resourceModuleName();
  auto& library = libraries[name];
  if (!library) library = std::make_unique<IResourceLibrary>(name.c_str());
  try {
    return std::string(static_cast<const char*>(library->loadString(id)));
  } catch (const IException&) {
    return "text " + std::to_string(id);
  }
}
