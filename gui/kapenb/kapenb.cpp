// The settings notebook library's entry, which the part model binds by name.
#include "gui/kapenb/notebook.h"
#include "platform/win/exports.h"

extern "C" PLAT_EXPORT void* newSettingsNotebook(ormel::OrmelObject* object, ormel::Environment* ev) {
  auto* part = dynamic_cast<PWindow*>(object);
  if (!part) return nullptr;
  try {
    auto notebook = std::make_unique<kapenb::CommonNotebook>(part, ev);
    notebook->initNotebook();
    notebook->setDeleteOnClose(true);
    notebook->frame().show();
    return notebook.release();
  } catch (const std::exception&) {
    return nullptr;
  }
}
