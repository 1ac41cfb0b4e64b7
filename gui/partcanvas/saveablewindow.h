// SaveableWindow: how the designer program makes, restores, lists,
// activates and deletes its design editors, one per designed window.
#pragma once

#include <string>
#include <vector>

#include "platform/win/exports.h"

class GridSettings;
class GUIDOManager;
class IDesedit;
class PWindow;
class QWidget;

class PLAT_EXPORT SaveableWindow {
public:
  virtual ~SaveableWindow();

  // A new designed window whose top-level part is of `className`, in the
  // document of `manager`; null after a message when it cannot be made.
  static SaveableWindow* CreateDesignEditWindow(QWidget* parent, GUIDOManager& manager, GridSettings& grid,
                                                const std::string& className);
  // An editor for an existing top-level part of the document.
  static SaveableWindow* RestoreDesignEditWindow(QWidget* parent, GUIDOManager& manager, PWindow* window,
                                                 GridSettings& grid);
  // May a part of `className` be made under `parent`: as asked, or an entry
  // field as a subfile entry field (the class it may be made as in
  // `created`). An empty class asks whether the parent holds children at
  // all; a Java bean needs a Java machine on the path. 0 without a parent.
  static int MayBeCreated(const std::string& className, PWindow* parent, std::string* created = nullptr);
  // Every editor, in the order made.
  static std::vector<SaveableWindow*> allWindows();
  // The editor of a top-level part; null when none.
  static SaveableWindow* windowOf(const PWindow* window);
  // Deletes the editor when it is in the registry; null, an editor already
  // deleted or one never registered is left alone.
  static void DeleteDesignEditWindow(SaveableWindow* window);
  static unsigned NumberOfWindows();
  // The active editor; null when none.
  static SaveableWindow* ActiveWindow();
  // The designer's main window was restored or minimized: every editor
  // shows or hides the windows of its pop-up menu parts.
  static void Restoring();
  static void Minimizing();
  // No editor active, and none keeps a selection.
  static void DeactivateAllWindows();

  virtual IDesedit* editor() = 0;
  virtual void activate() = 0;
  virtual void deactivate() = 0;
  virtual PWindow* topPart() const = 0;
};
