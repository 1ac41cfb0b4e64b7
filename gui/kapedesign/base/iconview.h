// The icon of a catalog entry in the dialogs that make and change entries:
// the class library's icon control with the name of the icon file it shows
// (empty while it shows a built-in icon), loading an icon from a file, and
// taking icon files dropped on it; and the small icon of a part's class.
#pragma once

#include <memory>

#include "platform/classlib/gui/icontrols.h"
#include "platform/classlib/istring.h"

class IHandler;
class OrmelManager;
class PWindow;
namespace ormel {
class Environment;
}

// The small icon of a part's class, as the parts list shows it; the
// designer's own when the class has none that can be read.
unsigned long partClassIcon(OrmelManager* manager, PWindow* part, ormel::Environment* ev);

namespace iconres {
// The file holds no icon that can be read.
inline constexpr unsigned long kNoIcon = 2670;
}  // namespace iconres

class IconView : public IIconControl {
public:
  IconView(unsigned long id, IWindow* parent, IWindow* owner);
  ~IconView() override;

  // Shows the file's icon and keeps its name; message 2670 and nothing
  // changes when it holds none. True when it was loaded.
  bool setIconFile(const IString& name);
  const IString& iconFile() const { return iconFile_; }

  // The file-open dialog for an icon file (only "*.ico" files that exist,
  // a name typed without extension is an ".ico"), owned by owner; the view
  // takes the file the user confirms. True when one was confirmed.
  bool browse(IWindow* owner, const IString& title);

private:
  IString iconFile_;
  std::unique_ptr<IHandler> dropHandler_;
};
