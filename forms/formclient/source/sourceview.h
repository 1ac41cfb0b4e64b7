// The source page: the design's DDS source in the source editor, read-only
// while the user works in the design pages and editable in the source edit
// mode. It shows a private work file the page writes from the model; the
// text edited in the edit mode goes back to the design on the return, as a
// checkpoint file that the frame loads.
#pragma once

#include <memory>
#include <string>

#include "editor/iquillet.h"
#include "forms/formclient/views/room.h"
#include "platform/classlib/gui/icontrols.h"

class FrameClient;

// What other modules ask of the source page.
class SourceEditViewX {
 public:
  virtual ~SourceEditViewX() = default;
  // An editor command; its result (0 success).
  virtual int doit(const IString& command) = 0;
  virtual IString query(const char* name) = 0;
  // Turns the workbook to its first page and shows the source.
  virtual void flipTo() = 0;
  // 1 when the editor's text was changed since it was shown.
  virtual int hasChanges() = 0;
};

// The read-only state of an editor view shown in a page (browse on) or its
// editable state (off): read-only, no command, message or status line, no
// prefix area, and Escape rings the alarm while browsing.
void setBrowseState(IQuilletView& view, bool on);

class SourceEditView : public IMultiCellCanvas, public CommonLumoPage, public SourceEditViewX {
 public:
  // The edit and return buttons' commands.
  static constexpr unsigned long editCommand = 3024, returnCommand = 3025, refreshCommand = 4390;
  SourceEditView(unsigned long id, IWindow* parent, FrameClient& client);
  ~SourceEditView() override;

  unsigned char pageType() override { return 10; }
  bool commandToExecute(unsigned long command) override;

  int doit(const IString& command) override;
  IString query(const char* name) override;
  void flipTo() override;
  int hasChanges() override;

  // Writes the work file anew from the model and shows it (outside the
  // edit mode only); 0 when the file could not be written.
  int reload();
  // The edit mode: the text becomes editable and the frame is told (1190).
  int beginEdit();
  // Back to the design: the edited text is written to a checkpoint file of
  // its own and the frame is told to load it (1191); 0 when it could not
  // be written (the edit mode stays on, nothing is lost).
  int returnToDesign();

  const std::string& workFile() const { return work; }
  const std::string& checkpointFile() const { return checkpoint; }

 private:
  // A new private file in the temporary folder (created exclusively, for
  // this user only); empty when none can be made.
  static std::string privateFile(const char* suffix);
  int generateWorkFile();
  void openView();
  void browse(bool on);

  FrameClient& client;
  std::unique_ptr<IQuilletWindow> window;
  std::unique_ptr<IQuilletView> view;
  std::string work;
  std::string checkpoint;
};

// The listing page: the design's compile listing in the editor, read-only.
// A design that was never verified shows the listing's two placeholder
// lines, written into a listing file made for them.
class ListingPage : public IMultiCellCanvas, public CommonLumoPage {
 public:
  ListingPage(unsigned long id, IWindow* parent, IWindow* owner);
  ~ListingPage() override;
  unsigned char pageType() override { return 11; }
  // A new view of the listing file.
  void reload();
  IQuilletView* editorView() const { return view.get(); }
  // The design's listing file, made with the placeholder lines when no file
  // of that name exists.
  static std::string listingFileName();

 private:
  std::unique_ptr<IQuilletWindow> window;
  std::unique_ptr<IQuilletView> view;
};
