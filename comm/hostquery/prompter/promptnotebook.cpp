// The command prompters' entries and notebooks: which commands have a
// prompter, the notebook of each with its pages, showing it, and the
// prompt on the host that its extra push button asks for.
#include <array>
#include <cstring>
#include <string>
#include <vector>

#include "base/toolbase.h"
#include "comm/hostquery/commands/cmdmode.h"
#include "comm/hostquery/hostquery.h"
#include "comm/hostquery/prompter/prompter.h"
#include "comm/hostquery/promptmessages.h"
#include "comm/hostquery/prompttexts.h"
#include "comm/hostquery/request/request.h"
#include "platform/classlib/gui/guithread.h"
#include "platform/classlib/gui/iapp.h"
#include "platform/classlib/gui/icontrols.h"
#include "platform/classlib/iresourcelibrary.h"

namespace {

// The message library of the DEBUGRUNJAVA title and the CRTLIB group titles.
constexpr const char* kMessageLibrary = "linkmessages";
// The library of the prompters' texts that the command mode uses.
constexpr const char* kPrompterTexts = "ZOLPLMR";
// getGuiCommand compares a row's titleId with this id to decide which library the title comes
// from, so a row that uses it gets its title from kMessageLibrary and not from the caller's texts.
constexpr unsigned long kDebugRunJavaTitle = promptmessage::kDebugRunJavaTitle;
// QreAlias: only hosts of the Cendrix family, no LOCAL entry, no daemon servers.
constexpr uint32_t kAliasChannelHostsOnly = 256;
// The whole list must fit here, although promptOnHost uses just the first name in it.
constexpr size_t kAliasListSize = 320;

// One tab of a notebook: the id tells the page class which controls to build, the text id names
// the tab.
struct PagePlan {
  unsigned long pageId;
  unsigned long tabTextId;
};

using Factory = PromptNotebook* (*)(unsigned long id, IWindow* parent, const char* title,
                                    const char* command, IResourceLibrary* texts, const ISize& size,
                                    unsigned long panelId, const char* text, const IFont& font,
                                    const IString& server);

// A constructor has no address that could be stored in a table, so each row holds an instance of
// this template instead. All notebook classes must therefore keep the same constructor parameters.
// The new object belongs to the caller.
template <class Notebook>
PromptNotebook* make(unsigned long id, IWindow* parent, const char* title, const char* command,
                     IResourceLibrary* texts, const ISize& size, unsigned long panelId,
                     const char* text, const IFont& font, const IString& server) {
  return new Notebook(id, parent, title, command, texts, size, panelId, text, font, server);
}

// What getGuiCommand needs to build a prompter. The page ids are not kept here; each notebook's
// constructor names its own.
struct CommandRow {
  IString name;
  Factory factory;
  unsigned long notebookId;
  unsigned long titleId;
};

// Built once when the library is loaded, in the order getGuiCommand tests.
const std::vector<CommandRow>& commandTable() {
  // The names must be in upper case, because findCommand upper-cases the word before it compares.
  // A new command needs a row here, a notebook class with the common constructor and a page class
  // that knows its page id.
  static const std::vector<CommandRow> table = {
      {"CRTLIB", make<CrtLibNotebook>, 6664, prompttext::kCreateLibrary},
      {"CRTDUPOBJ", make<CrtDupObjNotebook>, 7064, prompttext::kCrtdupobjTitle},
      {"ADDPFM", make<AddPfmNotebook>, 6964, prompttext::kAddpfmTitle},
      {"CRTSRCPF", make<CrtSrcPfNotebook>, 7164, prompttext::kCrtsrcpfTitle},
      {"ADDLIBLE", make<AddLibleNotebook>, 6864, prompttext::kAddlibleTitle},
      {"CALL", make<CallNotebook>, 19001, prompttext::kCallTitle},
      {"CPYLIB", make<CpyLibNotebook>, 7364, prompttext::kCpylibTitle},
      {"CPYSRCF", make<CpySrcfNotebook>, 7264, prompttext::kCpysrcfTitle},
      {"DEBUGRUNJAVA", make<DebugRunJavaNotebook>, 7564, kDebugRunJavaTitle},
  };
  return table;
}

// Upper-cases the caller's own string, so pass a copy if its case matters: "crtlib" is found as
// CRTLIB and stays CRTLIB afterwards. A null word or an unknown command gives null. The returned
// row lives in a static table and stays valid after the call.
const CommandRow* findCommand(IString* word) {
  if (!word) return nullptr;
  word->upperCase();
  for (const CommandRow& row : commandTable())
    if (row.name == *word) return &row;
  return nullptr;
}

// A missing library or text gives an empty title, so the prompter still opens without one.
IString loadText(IResourceLibrary* library, unsigned long id) {
  if (!library) return IString();
  try {
    return library->loadString(id);
  } catch (const IException&) {
    return IString();
  }
}

// The notebook's pages, created in this order.
template <class Page>
void addPages(PromptNotebook& notebook, std::initializer_list<PagePlan> pages) {
  // The page constructors add their controls and then initialise themselves, so each page is
  // complete before the next one is made.
  for (const PagePlan& p : pages)
    new Page(p.pageId, notebook.pageArea(), &notebook, p.tabTextId, notebook.dialogFont());
  // Must follow the last page, since it initialises the notebook as a whole and then sets its
  // command.
  notebook.finishNotebook();
}

}  // namespace

// ---------------------------------------------------------------------------

bool PromptHostHandler::command(ICommandEvent& event) {
  // Other command ids are reported as not handled, which leaves them to the remaining handlers.
  if (event.commandId() != kPromptOnHostCommand) return false;
  notebook_.promptOnHost();
  return true;
}

// Sets up what the notebooks have in common, but no pages: the derived constructors add those
// through addPages. The font is copied because getGuiCommand passes a local one that is gone once
// it returns, while finishNotebook and the windows work with the member.
PromptNotebook::PromptNotebook(unsigned long notebookId, IWindow* parent, const char* title,
                               const char* command, IResourceLibrary* texts, const ISize& size,
                               unsigned long panelId, const char* text, const IFont& font,
                               const IString& server)
    : MrwNotebook(notebookId, parent, title, command, texts, size, panelId, text, 1),
      font_(std::make_unique<IFont>(font)),
      handler_(std::make_unique<PromptHostHandler>(*this)),
      server_(server) {
  useCommandLine();
  // From here on a press of the extra button can reach promptOnHost; the destructor undoes this.
  handler_->handleEventsFor(this);
  if (client()) client()->setFont(*font_);
  pageArea()->setFont(*font_);
  commandLineWindow()->setFont(*font_);
}

// The body runs before the members are destroyed, so the handler is detached while it still
// exists.
PromptNotebook::~PromptNotebook() { handler_->stopHandlingEventsFor(this); }

// The last step of building a notebook, run by addPages from the derived constructor. The extra
// button gets the dialog font here, since the base constructor sets it just for the client, the
// page area and the command line.
void PromptNotebook::finishNotebook() {
  initMrwNotebook(IString(), 1);
  IPushButton* button = extraButton();
  button->setFont(*font_);
  static_cast<IMultiCellCanvas*>(client())->addToCell(button, 3, 5);
  button->show();
  setCommand();
}

// Opens a connection to the host with the command name and the prompt flags, then closes it again.
// It works on a stripped copy of the server name, because open() pads names with blanks: "SYSA"
// arrives as "SYSA" and five blanks, and the padding would get in the way of the checks below.
void PromptNotebook::promptOnHost() {
  IString server = server_;
  server.strip();
  // The workstation itself has no host to prompt the command.
  if (hq::isLocalServer(server.c_str())) return;
  if (IsNylServer(server.c_str())) {
    // The daemon does not prompt: the first channel-path host does.
    std::array<char, kAliasListSize> list{};
    // The buffer is zeroed first, so an empty first entry can be told by its first character. With
    // no host in the list the button does nothing.
    const int16_t count = QreAlias(nullptr, kAliasChannelHostsOnly, list.data());
    if (count <= 0 || list[0] == 0) return;
    // Reads at most 8 characters and stops earlier at a zero. An entry "SYSA" followed by four
    // blanks becomes "SYSA" after the trailing blanks are taken off.
    server = IString(std::string(list.data(), strnlen(list.data(), 8)));
    server.stripTrailing();
  }
  // The buffer starts as zeros and the copy leaves the last byte alone, so the command stays
  // zero-terminated even when a long name is cut.
  std::vector<char> command(kCommandBufferSize, 0);
  const IString name = kwd();
  std::memcpy(command.data(), name.c_str(), std::min<size_t>(name.length(), command.size() - 1));
  void* handle = nullptr;
  QreOpen(server.c_str(), kQreOpenCommand, kPromptOnHostFlags, command.data(), &handle);
  QreClose(handle);
  // Brings the keyboard focus back to the notebook when the host call has returned.
  setFocus();
}

// ---------------------------------------------------------------------------

#define PROMPT_NOTEBOOK_CTOR(Name)                                                              \
  Name::Name(unsigned long id, IWindow* parent, const char* title, const char* command,         \
             IResourceLibrary* texts, const ISize& size, unsigned long panelId, const char* text, \
             const IFont& font, const IString& server)                                          \
      : PromptNotebook(id, parent, title, command, texts, size, panelId, text, font, server)

// The macro supplies the constructor's head and base call, the braces its body. The page id must
// be the one that the page's constructor and setPageParameters test, here 6665; with another id
// the page would have no controls and would ignore its parameters.
PROMPT_NOTEBOOK_CTOR(CrtLibNotebook) { addPages<CrtLibPage>(*this, {{6665, prompttext::kMain}}); }
PROMPT_NOTEBOOK_CTOR(CrtDupObjNotebook) { addPages<CrtDupObjPage>(*this, {{7065, prompttext::kMain}}); }
PROMPT_NOTEBOOK_CTOR(AddPfmNotebook) { addPages<AddPfmPage>(*this, {{6965, prompttext::kMain}}); }
PROMPT_NOTEBOOK_CTOR(CrtSrcPfNotebook) {
  // Five tabs of one page class, told apart by their page ids and shown in this order.
  addPages<CrtSrcPfPage>(*this, {{7165, prompttext::kMain},
                                 {7166, prompttext::kCrtsrcpfMembers},
                                 {7167, prompttext::kCrtsrcpfAccessPath},
                                 {7168, prompttext::kCrtsrcpfStorage},
                                 {7169, prompttext::kCrtsrcpfMore}});
}
PROMPT_NOTEBOOK_CTOR(AddLibleNotebook) { addPages<AddLiblePage>(*this, {{6865, prompttext::kMain}}); }
// The page id is unrelated to the notebook id 19001 in the table; CallPage tests for 7465.
PROMPT_NOTEBOOK_CTOR(CallNotebook) { addPages<CallPage>(*this, {{7465, prompttext::kMain}}); }
PROMPT_NOTEBOOK_CTOR(CpyLibNotebook) { addPages<CpyLibPage>(*this, {{7365, prompttext::kMain}}); }
PROMPT_NOTEBOOK_CTOR(CpySrcfNotebook) {
  // The second tab borrows its label from the CRTSRCPF texts.
  addPages<CpySrcfPage>(*this, {{7265, prompttext::kMain}, {7266, prompttext::kCrtsrcpfMore}});
}
PROMPT_NOTEBOOK_CTOR(DebugRunJavaNotebook) { addPages<DebugRunJavaPage>(*this, {{7565, prompttext::kMain}}); }
#undef PROMPT_NOTEBOOK_CTOR

// ---------------------------------------------------------------------------

extern "C" int isGuiCommandAvalaible(IString* word) { return findCommand(word) ? 1 : 0; }

// Finds the command's row, loads the title and lets the row's factory build the notebook. The
// caller owns the result and must keep texts alive as long as the notebook, which holds on to that
// library. The word is upper-cased in place. Null means an unknown command or a failure while
// building; no exception leaves this function.
extern "C" PromptNotebook* getGuiCommand(IString* word, IString* server, IFont* font,
                                         IResourceLibrary* texts, IWindow* parent) {
  const CommandRow* row = findCommand(word);
  if (!row) return nullptr;
  try {
    // One font serves both the size calculation and the notebook, so the size fits the text.
    // Without a font from the caller the default one is used.
    const IFont dialogFont = font ? *font : IFont();
    IString title;
    // This title is in another library than the rest. The library can be local, as the text is
    // copied into title before it closes.
    if (row->titleId == kDebugRunJavaTitle) {
      IResourceLibrary messages(kMessageLibrary);
      title = loadText(&messages, kDebugRunJavaTitle);
    } else {
      title = loadText(texts, row->titleId);
    }
    return row->factory(row->notebookId, parent, title.c_str(), row->name.c_str(), texts,
                        promptNotebookSize(dialogFont), kPromptPanelId, "", dialogFont,
                        server ? *server : IString());
  } catch (...) {
    // No memory, or a window that could not be made: no prompter.
    return nullptr;
  }
}

// Shows the notebook and returns the command the user accepted. An empty string stands for a null
// notebook, a cancelled prompt or an exception, so callers cannot tell these apart.
extern "C" IString guiPrompt(PromptNotebook* notebook, IWindow* owner) {
  if (!notebook) return IString();
  try {
    IRectangle rect;
    // Covers the owner's area from its origin; without an owner the rectangle keeps its default
    // value.
    if (owner) rect = IRectangle(IPoint(0, 0), owner->size());
    // The result is not needed here: an incomplete command is shown all the same, so the user can
    // complete it.
    notebook->verify();
    IString first, command;
    notebook->showNotebook(first, command, rect, 1);
    return command;
  } catch (...) {
    return IString();  // as a cancelled prompt
  }
}

// ---------------------------------------------------------------------------

namespace {

constexpr std::size_t kPaddedServerName = 9;

// The command mode of the open prompts through these entries.
class GraphicalPrompter : public hq::CommandPrompter {
public:
  GraphicalPrompter() { hq::setCommandPrompter(this); }
  ~GraphicalPrompter() override { hq::setCommandPrompter(nullptr); }

  // Without a desktop no window can show: the host prompts.
  bool available(const std::string& verb) override {
    // The look-up upper-cases its argument, which is why the verb goes in as a copy.
    if (!IApplication::hasDesktop()) return false;
    IString word(verb);
    return isGuiCommandAvalaible(&word) != 0;
  }
  // The notebook is a window: it is made, verified and shown on the thread
  // that runs the windows, the caller's thread waiting for the answer (a
  // request may run on a background thread).
  bool verifies(const std::string& server, std::string& command) override {
    // A command without a notebook counts as complete, since there is nothing here to check it
    // with.
    bool complete = true;
    runOnGuiThread([&] {
      std::unique_ptr<PromptNotebook> notebook(open(server, command));
      complete = !notebook || notebook->verify() != 0;
    });
    return complete;
  }
  // Returns the accepted command, an empty string after a cancelled or failed prompt, or the
  // command unchanged if no notebook could be made. The notebook is owned inside the lambda, so it
  // is also destroyed on the thread that runs the windows.
  std::string prompt(const std::string& server, const std::string& command) override {
    std::string accepted;
    runOnGuiThread([&] {
      std::unique_ptr<PromptNotebook> notebook(open(server, command));
      accepted = notebook ? guiPrompt(notebook.get(), IWindow::desktopWindow()).str() : command;
    });
    return accepted;
  }

private:
  // The notebook of the command's first word, reset and filled from the
  // words behind it.
  PromptNotebook* open(const std::string& server, const std::string& command) {
    // For " crtlib LIB(TEST) " the strip leaves "crtlib LIB(TEST)"; word 1, "crtlib", selects the
    // notebook and the words from the second on, "LIB(TEST)", become its parameters.
    IString text(command);
    text.strip();
    IString word = text.word(1);
    // The notebook takes the server name blank-padded to 9 characters.
    std::string padded = server;
    // "SYSA" gets five blanks; a name of 9 or more characters is passed on uncut.
    if (padded.size() < kPaddedServerName) padded.resize(kPaddedServerName, ' ');
    IString name(padded);
    IFont font = UtilGetGUIDialogFont(IWindow::desktopWindow());
    // Held in a member because the notebook uses the library after this method returns. The next
    // call replaces it, so the earlier notebook must be gone by then; verifies and prompt both
    // destroy theirs before they return.
    texts_ = std::make_unique<IResourceLibrary>(kPrompterTexts);
    PromptNotebook* notebook = getGuiCommand(&word, &name, &font, texts_.get(), nullptr);
    if (!notebook) return nullptr;
    // Defaults first, then the parameters: in the other order the reset would wipe out the values
    // the user typed.
    notebook->setDefault();
    notebook->setParameters(text.words(2));
    return notebook;
  }
  std::unique_ptr<IResourceLibrary> texts_;
};

// Its constructor registers it when the static objects are built and its destructor withdraws it,
// so the command mode is not left with a pointer to a dead object.
GraphicalPrompter installedPrompter;

}  // namespace
