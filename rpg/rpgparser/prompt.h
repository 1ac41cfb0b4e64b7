// Prompting a fixed-form line: the layout table of the prompt pages, the
// session records the pages read and write, the page base and the dispatch
// that shows one page modally.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "base/toolbase.h"
#include "platform/classlib/gui/icontrols.h"
#include "platform/classlib/gui/iframe.h"
#include "platform/classlib/gui/ihandler.h"
#include "rpg/rpgparser/parserstate.h"
#include "rpg/rpgparser/promptids.h"

class IResourceLibrary;

namespace rpgparser {

// Push buttons of every page and the results of a page.
constexpr unsigned long kPromptNext = rpid::kNext, kPromptOk = rpid::kOk, kPromptCancel = rpid::kCancel,
                        kPromptHelp = rpid::kHelp, kPromptSelectLayout = rpid::kSelectLayout;
constexpr unsigned long kPromptHelpTable = rpid::helpTable::kPage, kPromptHelpTitle = rptext::kHelpTitle;
constexpr unsigned long kLayoutSelectionWindow = rpid::selectLayout::kPage;
constexpr unsigned long kLinePreview = rpid::kPreviewField, kPreviewLabel = rpid::kRulerLabel;

// Where one entry field of a page lies in the line.
struct PromptField {
  std::uint16_t controlId;
  std::uint16_t length;
  std::uint16_t offset;     // index of the first column in the line
  std::uint16_t alignment;  // 1 left, 2 right, 3 left (operation code)
  std::uint16_t textKind;   // 2: free text or literals, 1: all others
};

// One row per line layout: the page and where its fields lie.
struct PromptLayout {
  std::uint16_t dialogId;  // 0: no page
  const PromptField* fields;
  char letter;             // written into column 6 when the user chose the layout (0: none)
  std::uint16_t fieldCount;
  std::uint16_t choiceId;      // item in the layout selection window
  std::uint16_t continuation;  // layout of a continuation line (0: none)
};
// Rows 0-29 by LineLayout, then an end row with all bits set.
const PromptLayout* promptLayouts();

// The line record of one prompt command.
struct PromptLine {
  LineLayout layout = NoLayout;
  LineLayout nextLayout = NoLayout;
  std::int32_t inData = 0;
  tele* element = nullptr;
  char* text = nullptr;
  std::int32_t savedSyntaxCheck = 0;
  std::int32_t insert = 0;
  std::int16_t mode = 0;
  std::int32_t stopped = 0;
  std::int32_t nextRun = 0;
  std::int32_t multiLine = 0;
  CheckRecord check{};
  std::int32_t lineWritten = 0;
  std::int32_t runWritten = 0;
};

// The record of one prompted line, which the pages read and write.
struct PromptSession {
  std::uint16_t size = sizeof(PromptSession);
  void* window = nullptr;  // the editor view that owns the pages
  std::int32_t reserved = 0;
  PromptLine* lineRecord = nullptr;
  FileStruct* document = nullptr;
  std::int32_t sosi = 0;
  LineLayout layout = NoLayout;
  std::int16_t selection = 0;
  char line[101] = {};
  char marks[100] = {};
  std::int32_t flags = 0;
  QuilletCONTEXT* context = nullptr;
  std::int32_t checked = 0;
  std::int32_t inserted = 0;
  std::int16_t textLimit = 100;
};

// Shared by the dispatch and the page it builds.
struct PromptArea {
  std::int32_t helpLibrariesAdded = 0;
  PromptSession* session = nullptr;
  std::int16_t choice = 0;
  const PromptLayout* layout = nullptr;
};
PromptArea& promptArea();

// The prompter resource library: the large-screen edition for a desktop of
// at least 1024 by 768, else the small one. Sets largePromptResources.
const char* promptResourceName();
const char* promptResourceNameFor(int width, int height);
extern std::int16_t largePromptResources;
// The resource library object of the prompter (null when it cannot be opened).
const IResourceLibrary* promptResources();
extern QuilletCONTEXT* promptContext;

// Gives a window the prompter's font, the dialog font's face at two points
// below the desktop's font (nothing for null).
void setPromptFont(IWindow* window);
// A resource id of the prompter library (IAccessError when it is not loaded).
IResourceId promptResourceId(unsigned long id);
// The class library's window of an editor view handle, else the desktop.
IWindow* promptOwnerWindow(void* view);

// Help files and title of the first window of a prompt (false when the
// class library failed; the message box has shown why).
bool addPromptHelpFiles(IMerrowHelpWindow& help, IWindow* owner, PromptArea* area);
// The line preview of the large edition (hidden in the small one; then both
// are null).
void attachLinePreview(IFrameWindow& window, const char* line, IStaticText*& label, IEntryField*& preview);
// The fixed-pitch font of the line preview and the indicator fields.
void setFixedPitchFont(IWindow* window, unsigned long pointSize);
// Cancel of a page: a Next run ends, its written line is checked.
void PromptCancelStep(PromptSession& session);

// The base of every prompt page.
class PromptPage : public IFrameWindow {
public:
  PromptPage(unsigned long dialogId, IWindow* owner, PromptArea* area);
  ~PromptPage() override;

  // Shows the field's columns of the line in the entry field (or the
  // combination box of an operation code).
  void loadField(IEntryField* field, const PromptField& descriptor);
  void loadField(IComboBox* field, const PromptField& descriptor);
  // Writes the field's text into the field's columns of the line.
  void storeField(IEntryField* field, const PromptField& descriptor);
  void storeField(IComboBox* field, const PromptField& descriptor);
  virtual void storeFields() = 0;
  virtual bool command(unsigned long id);
  // Gives the keyboard focus to the page's first field (to the page when it
  // has none), so that typing goes there as the page opens.
  void focusFirstField();

  PromptSession& session() const { return *area_->session; }
  IMerrowHelpWindow* help() const { return help_.get(); }
  IEntryField* linePreview() const { return preview_; }

protected:
  // The close box cancels as the Cancel button does.
  void closeWindow() override;
  void gotFocus(IWindow* control);
  void lostFocus(IWindow* control);
  // The field that has the focus when the page opens, highlighted now.
  void firstFocus(IWindow* control);

private:
  std::string columnsOf(const PromptField& descriptor) const;
  void storeColumns(std::string text, const PromptField& descriptor);
  class Commands : public ICommandHandler {
  public:
    explicit Commands(PromptPage& page) : page_(page) {}
  protected:
    bool command(ICommandEvent& event) override;
    bool systemCommand(ICommandEvent& event) override;
  private:
    PromptPage& page_;
  };
  class Focus : public IFocusHandler {
  public:
    explicit Focus(PromptPage& page) : page_(page) {}
  protected:
    bool gotFocus(IControlEvent& event) override;
    bool lostFocus(IControlEvent& event) override;
  private:
    PromptPage& page_;
  };
  void cancelStep();

  PromptArea* area_;
  std::unique_ptr<IMerrowHelpWindow> help_;
  IStaticText* previewLabel_ = nullptr;
  IEntryField* preview_ = nullptr;
  IPushButton* helpButton_ = nullptr;
  Commands commands_;
  Focus focus_;
  std::vector<IWindow*> focusFields_;
  IWindow* firstField_ = nullptr;
};

// Builds the page of the row's dialog, shows it modally and returns 12001,
// 12002 or 12005, else 0.
std::int16_t runPromptPage(const PromptLayout* row, PromptSession* session);

// The session: the prompt command's walk over the lines, one prompted line,
// the letter of a chosen layout and the fit of double-byte text in the fields.
int PromptOneLine(void* view, PromptLine* record, FileStruct* file, QuilletCONTEXT* context, LineLayout* given);
int SetSpecLetter(LineLayout layout, char* line);
int CheckDbcsFields(PromptSession* session);
extern std::int32_t layoutChanged, dataLinePrompted, classifyInsertedLines;

// The steps of OK and Next: the line written back and checked. OK closes the
// page only when its step reports success. The page window owns the message
// list window.
int PromptOkStep(PromptSession* session, IWindow* pageWindow);
int PromptNextStep(PromptSession* session, IWindow* pageWindow);
void WritePromptedLine(PromptSession* session, IWindow* pageWindow);
int CheckPromptedLine(IWindow* pageWindow, PromptSession* session, tele* element, QuilletCONTEXT* context);

// The window of a dialog id: a page, or the layout selection window; null
// for an id without one.
IFrameWindow* makePromptWindow(unsigned long dialogId, IWindow* owner, PromptArea* area);

}  // namespace rpgparser
