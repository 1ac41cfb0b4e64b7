// The notebook texts and part help panels of the open project, each in a
// working copy that the settings pages change and a saved copy of what was
// last committed, keyed by the decimal text of the part's ID; and the C
// entries through which the settings notebook reads and writes them.
#pragma once

#include <memory>
#include <set>
#include <string>
#include "gui/partmodel/indxfile.h"
#include "gui/partmodel/parts/room.h"
#include "platform/win/exports.h"

class PLAT_EXPORT Nyl_NBFileMgr {
public:
  // Creates the project's help files when missing, reads its texts and
  // registers itself as the open project's manager (NylGlobal::p_HelpTDFile
  // of the designer's utility library).
  explicit Nyl_NBFileMgr(const std::string& stub);
  ~Nyl_NBFileMgr();
  Nyl_NBFileMgr(const Nyl_NBFileMgr&) = delete;
  Nyl_NBFileMgr& operator=(const Nyl_NBFileMgr&) = delete;

  // The master help source, the part help and the message help of the
  // project, each created when missing; 0 when one cannot be created.
  static int initialize(const std::string& stub);
  void changeContext(const std::string& stub);

  // `which` 1: the notebook text; any other value: the help panel.
  int save(const std::string& text, const std::string& id, int which);
  std::string extract(const std::string& id, int which);
  void removeHelpText(const std::string& id);
  void remove(PWindow* part);
  // The part's ID as decimal text, for its notebook text and its help panel.
  static void getIds(PWindow* part, std::string& textId, std::string& helpId);
  // Adds the IDs of the parts below `part` (not the part itself) to both sets.
  static void getIds(PWindow* part, std::set<std::string>& textIds, std::set<std::string>& helpIds);
  int cancel(PWindow* part);
  // Commits the texts of the parts below `part` and writes the saved
  // notebook texts; 0 when the file cannot be written.
  int writeToFile(PWindow* part);
  int writeToFile(const std::string& newStub);
  int writeToFileAutosave(const std::string& autosaveStub);
  void duplicateTDFileEntry(const std::string& fromId, const std::string& toId);
  const std::string& stub() const { return stub_; }

private:
  void load(const std::string& stub);
  std::string stub_;
  std::unique_ptr<TxcFile> txcWork_, txcSaved_;
  std::unique_ptr<HlpFile> partHelpWork_, partHelpSaved_;
};

extern "C" {
// Stores a text of the registered manager; 0 when none is registered.
PLAT_EXPORT int saveNBFiles(const char* text, const char* id, int which);
// A copy of the text for the caller alone, freed with free(); null when no
// manager is registered.
PLAT_EXPORT char* extractNBFiles(const char* id, int which);
}
