// DGlassMaker: what the part model and the designer ask of a design editor:
// a glass for each part whose live window is built, the parts an action
// works on, creation of parts at a point, the state of its undo list and grid.
#pragma once

#include <QPoint>

#include <string>
#include <vector>

#include "platform/win/exports.h"

class IWindowMonitor;
class PWindow;

class PLAT_EXPORT DGlassMaker {
public:
  virtual ~DGlassMaker();
  virtual void makeGlassForPWindow(PWindow* part) = 0;
  virtual void deleteMonitor(IWindowMonitor* monitor) = 0;
  virtual PWindow* pcursoredPWindow() const = 0;
  virtual void disableFrame() = 0;
  virtual void enableFrame() = 0;
  virtual void setActive(int) = 0;
  virtual int currentlyActive() const = 0;
  virtual unsigned long windowID() const = 0;
  virtual PWindow* getPWindow() const = 0;
  virtual void partsToActOn(std::vector<PWindow*>& parts) const = 0;
  virtual void selectedParts(std::vector<PWindow*>& parts) const = 0;
  // Parts of the blank-separated classes at `position` (design window
  // coordinates) in the target glass, or the cursored glass; 1 when made.
  virtual int createPartsAt(const std::string& classNames, QPoint position, int flag) = 0;
  virtual int pastePartsAt(const std::string& fileName, QPoint position, int flag) = 0;
  virtual int canUndo() const = 0;
  virtual int canRedo() const = 0;
  virtual int isGridOn() const = 0;
  virtual int isSnapToGridOn() const = 0;
  virtual void refreshGlasses() = 0;
  virtual int isFrameDisabled() const = 0;
  virtual void clearDolist() = 0;
  virtual void setptargetPW(PWindow*) {}
  virtual void adjustSelectedPartsPos() {}
};
