// ClipBoard: the part clipboard of the designer. Copied parts are cloned
// into a design document of their own, the clipboard document, saved to the
// clipboard file; beside it a private format on the system clipboard holds
// the copied classes' list ("1 CLASS " per part), which tells every designer
// of the same variant that the file holds parts. The file is written to a
// temporary file and renamed, and the marker set, under a lock on the file,
// and paste reads marker and file under the same lock, so the two always
// agree between designers. Failures are reported through the reporter and
// never thrown. Every operation that changes parts or the clipboard shows
// the wait pointer while it runs.
#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "gui/partcanvas/resourceids.h"
#include "platform/win/exports.h"

class GUIDOManager;
class PWindow;

class PLAT_EXPORT ClipBoard {
public:
  // A failure: the text's number and a detail (an exception's number).
  using Reporter = std::function<void(unsigned long textId, const std::string& detail)>;

  // The clipboard of the project's manager; the module code is the
  // designer's (the running program's).
  ClipBoard(GUIDOManager& project, Reporter report);
  ClipBoard(GUIDOManager& project, Reporter report, const std::string& moduleCode);
  ~ClipBoard();
  ClipBoard(const ClipBoard&) = delete;
  ClipBoard& operator=(const ClipBoard&) = delete;

  const std::string& fileName() const { return fileName_; }
  const std::string& formatName() const { return moduleCode_; }

  // Replaces the clipboard's contents by copies of the parts (each with its
  // descendants a main window of the clipboard document).
  void copy(const std::vector<PWindow*>& parts);
  void cut(const std::vector<PWindow*>& parts);
  // Deletes each part from the project; a failure on one is reported and
  // the others are still deleted.
  void clear(const std::vector<PWindow*>& parts);
  // The clipboard document's main windows cloned under target (null: as
  // main windows) at the sibling position (-1 appends); the parts made.
  std::vector<PWindow*> paste(PWindow* target, long position);
  // The same from any design file; messages only when showMessages.
  std::vector<PWindow*> pasteFromFile(const std::string& file, PWindow* target, long position, int showMessages);
  // The class list of a design file's main windows in the clipboard's own
  // form ("1 class " each); none when the file cannot be read.
  std::optional<std::string> classListOf(const std::string& file) const;
  // Each part copied beside itself.
  std::vector<PWindow*> duplicate(const std::vector<PWindow*>& parts);
  // A new part of the class as the last child of parent, with the child
  // its class implies (a menu's first item, a page's canvas).
  PWindow* createInstance(const std::string& className, PWindow* parent);
  // A new part of the same class right behind the part.
  PWindow* createAnother(PWindow* part);

  // Whether the system clipboard holds the private format (where the
  // desktop has no shared clipboard, whether the marker file does).
  int containsNylParts() const;
  // The class list under the private format; empty when there is none.
  std::string classList() const;
  // Deletes the clipboard file and empties the system clipboard.
  void emptyClipBoard();

  // The installation directory's variable for a module code: "TOLQADIR"
  // for the designer's own code ("KAPE", in any case), else "VARNODIR".
  static std::string queryDirVariableName(const std::string& moduleCode);
  // The clipboard file: DIR/CTRL/CODEGUIB.CLP below the installation
  // directory, or below the user's configuration folder when the variable
  // is unset (never at the root of the file system).
  static std::filesystem::path clipboardFilePath(const std::string& moduleCode, const std::string& installDir);

private:
  std::vector<PWindow*> pasteDocument(const std::string& file, PWindow* target, long position, bool fromClipboard,
                                      int showMessages);
  void setMarker(const std::string& text);
  std::string marker() const;
  void report(unsigned long id, const std::string& detail) const;

  GUIDOManager& project_;
  Reporter report_;
  std::string moduleCode_;
  std::string fileName_;
};
