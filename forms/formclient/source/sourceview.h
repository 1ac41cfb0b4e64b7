// The source page: the design's DDS source in the source editor, read-only
// while the user works in the design pages and editable in the source edit
// mode. It shows a work file that the page writes from the model; in the
// edit mode it edits the Design-Edit checkpoint, and on the return the
// edited text goes back to the design as the Edit-Design checkpoint, which
// the frame loads. The listing page shows the design's compile listing.
#pragma once

#include <memory>
#include <string>

#include "editor/iquillet.h"
#include "forms/formclient/source/editorpage.h"
#include "forms/formclient/views/room.h"
#include "platform/classlib/gui/icontrols.h"
#include "platform/win/cleanup.h"
#include "platform/win/exports.h"

class FrameClient;
class ErrorListPage;

// What other modules ask of the source page.
class SourceEditViewX : public EditViewX {
 public:
  // Turns the workbook to its first page and shows the source.
  virtual void flipTo() = 0;
  // Edits another file in the page (the error list opens a file's
  // messages so): the page is in the edit mode on that file.
  virtual void editFile(const IString& fileName) = 0;
  // Writes the shown text to the file, then to the work file.
  virtual void saveAs(const IString& fileName) = 0;
  // 1 when the editor's text was changed since it was shown.
  virtual int hasChanges() = 0;
};

// The read-only state of an editor view shown in a page (browse on) or its
// editable state (off): read-only, no command, message or status line, no
// prefix area, and Escape rings the alarm while browsing.
void setBrowseState(IQuilletView& view, bool on);

class PLAT_TEST_EXPORT SourceEditView : public RefreshableQuillet, public SourceEditViewX {
 public:
  static constexpr unsigned long editCommand = 3024, returnCommand = 3025, enterSourceView = 3015;
  // The source page's own Edit and View items.
  enum Item : unsigned long {
    copyBlock = 5481, overlayBlock = 5482, moveBlock = 5483, deleteBlock = 5484, goToDate = 5487,
    prompt = 5491, insertPrompt = 5492, filterDate = 5495, include = 5496, showAll = 5497,
    showComments = 5498, showFileKeywords = 5499, showRecords = 5500, showRecordKeywords = 5501,
    showFields = 5502, showKeys = 5503, autoSyntax = 5507, markCascade = 5476, goToCascade = 5485
  };
  SourceEditView(unsigned long id, IWindow* parent, FrameClient& client, ErrorListPage* errors);
  ~SourceEditView() override;

  unsigned char pageType() override { return 10; }
  bool commandToExecute(unsigned long command) override;
  bool updateEditMenu(IMenu& menu) override;
  bool updateViewMenu(IMenu& menu) override;

  int doit(const IString& command) override { return doitRC(command); }
  IString& query(const char* name, IString& value) override { return RefreshableQuillet::query(name, value); }
  using RefreshableQuillet::query;
  void flipTo() override;
  void editFile(const IString& fileName) override;
  void saveAs(const IString& fileName) override;
  int hasChanges() override;

  // Writes the work file anew from the model and shows it (outside the
  // edit mode only); 0 when the file could not be written.
  int reload(int = 1) override;
  // The edit mode: the text becomes editable and the frame is told (1190).
  int beginEdit();
  // Back to the design: the edited text is written to the checkpoint file
  // beside the work file and the frame is told to load it (1191); 0 when it
  // could not be written (the edit mode stays on, nothing is lost).
  int returnToDesign();
  // Verifies the shown text through the DDS editor parser and fills the
  // error list from the events file it wrote.
  void verify();

  const std::string& workFile() const { return work; }
  const std::string& checkpointFile() const { return checkpoint; }
  IPushButton& editButton() { return edit; }
  IPushButton& returnButton() { return back; }

  // The file the edited text goes to: the work file's name without its
  // extension, and ".CHK".
  static std::string checkpointNameFor(const std::string& workFile);

 private:
  int generateWorkFile();
  void openView();
  void parse();
  void newView(const std::string& file);
  void editSettings(bool synonyms);
  void fillErrorList(const std::string& eventsFile);

  FrameClient& client;
  ErrorListPage* errors;
  std::unique_ptr<IQuilletWindow> window;
  IPushButton edit;
  IPushButton back;
  // The page's own folder (this user's only): the work file and its
  // checkpoint copy have fixed names in it. It goes with the page, or with
  // the process when that ends first.
  plat::Temporary folderHeld;
  std::string folder;
  std::string work;
  std::string checkpoint;
  unsigned long changesAtLoad = 0;
  int generated = 0;
};

// The listing page: the design's compile listing in the editor, read-only.
// A design that was never verified shows the listing's two placeholder
// lines, written into a listing file made for them.
class PLAT_TEST_EXPORT ListingPage : public RefreshableQuillet {
 public:
  ListingPage(unsigned long id, IWindow* parent, IWindow* owner);
  ~ListingPage() override;
  unsigned char pageType() override { return 11; }
  // A new view of the listing file.
  int reload(int = 1) override;
  IQuilletView* editorView() const { return view(); }
  // The design's listing file, made with the placeholder lines when no file
  // of that name exists.
  static std::string listingFileName();

 private:
  std::unique_ptr<IQuilletWindow> window;
};

