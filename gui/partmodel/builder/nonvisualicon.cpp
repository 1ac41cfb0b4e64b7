/*
 * Asks the part's metaclass for a library name and resource ids, then reads the icon before the
 * text, so a failed text lookup still leaves the picture.
 */
#include "gui/partmodel/builder/nonvisualicon.h"

#include "gui/partmodel/parts/room.h"
#include "platform/classlib/iexception.h"
#include "platform/classlib/iresourcelibrary.h"

NonVisualIcon nonVisualIcon(ormel::Environment* ev, PWindow* part) {
  NonVisualIcon icon;
  const M_PWindow* meta = part ? part->metaclassObject() : nullptr;
  if (!meta) return icon;
  const unsigned long vp = part->get_ulVP(ev);
  const char* libraryName = meta->getRCDLLName(ev, vp);
  // With no library named, the picture stays null and buildTypedIWindow keeps its type-name label.
  if (!libraryName || !*libraryName) return icon;
  const unsigned long id = meta->getIconID(ev, vp);
  try {
    const IResourceLibrary library(libraryName);
    if (library.hasResource(plat::ResourceType::Icon, id)) {
      const std::string& bytes = library.resource(plat::ResourceType::Icon, id);
      // Decodes the bytes into the pixmap now, because library is destroyed when the try block
      // ends.
      icon.picture.loadFromData(reinterpret_cast<const uchar*>(bytes.data()), static_cast<uint>(bytes.size()));
    }
    // The tool tip is the class's control name.
    icon.name = QString::fromLocal8Bit(static_cast<const char*>(library.loadString(meta->getControlNameMsgNum(ev))));
  } catch (const IException&) {
    // The library or the text is missing: what was found stays.
  }
  return icon;
}
