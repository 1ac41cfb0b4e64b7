/*
 * Runs the program generator's window: it turns a named source and a stored option set into a
 * command and starts it on a host or on the workstation. A start request reaches the frame as a
 * posted event, is applied to the fields, and then either shows the window or goes straight to the
 * run, which the Run button uses too. Choosing a system reloads the option sets and languages;
 * choosing a set fills the command. The members quiet_, modules_, lastActionKey_ and interactive_
 * carry state between these steps, and lastDefault() links a proposed set with the run that
 * records it.
 */
#include "workbench/pgmgenerator/generatorwin.h"

#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <cstring>

#include "comm/hostquery/hostquery.h"
#include "comm/linkdialogs/linkdialogs.h"
#include "comm/linkpipe/ipcglobal.h"
#include "platform/classlib/gui/iapp.h"
#include "platform/classlib/gui/imsgbus.h"
#include "workbench/listdialogs/openhelper.h"
#include "workbench/pgmgenerator/cmdtext.h"
#include "workbench/pgmgenerator/hostrun.h"
#include "workbench/pgmgenerator/generatorids.h"

namespace {

constexpr const char* kAppSettings = "Application settings";
// Names the profile entry that holds the window's placement. readDefaults also takes its absence
// as the sign of a first start, so a new name would bring the product logo up once more.
constexpr const char* kPlacement = "Program Generator";
constexpr const char* kLocal = "LOCAL";
constexpr const char* kProductLevel = "V3R1M0";
constexpr unsigned long kAliasFlags = 512;
// Bytes per entry in the list NylAlias fills: the name is read from the first eight, and the ninth
// is skipped.
constexpr std::size_t kAliasEntry = 9;

namespace msg {
constexpr unsigned long kMoreFiles = gentext::kMoreFiles, kRequestLost = gentext::kRequestLost,
                        kNoHostType = gentext::kNoHostType, kHelpFiles = gentext::kHelpFiles,
                        kBadSource = gentext::kBadSource, kNoSource = gentext::kNoSource,
                        kNoOptionSet = gentext::kNoOptionSet, kNoBindSource = gentext::kNoBindSource,
                        kBindWithSource = gentext::kBindWithSource, kNoLibrary = gentext::kNoLibrary,
                        kBrowseFailed = gentext::kBrowseFailed, kNoCommand = gentext::kNoCommand,
                        kNoLanguage = gentext::kNoLanguage, kLanguageChanged = gentext::kLanguageChanged,
                        kNoLanguageRow = gentext::kNoLanguageRow, kNotStored = gentext::kNotStored;
}  // namespace msg

namespace txt {
// These are numbers in the program's own string table, except kServers, which is loaded from the
// utility message library and so cannot go through text().
constexpr unsigned long kHelpTitle = gentext::kHelpTitle, kSystem = gentext::kSystem, kSource = gentext::kSource,
                        kProgram = gentext::kProgram, kBrowse = gentext::kBrowse, kOptionSets = gentext::kOptionSets,
                        kOptionSet = gentext::kOptionSet, kCommand = gentext::kCommand, kLanguage = gentext::kLanguage,
                        kOptions = gentext::kOptions, kAdd = gentext::kAdd, kChange = gentext::kChange,
                        kDelete = gentext::kDelete, kRun = gentext::kRun, kRunning = gentext::kRunning, kServers = 372;
}  // namespace txt

std::string trimmed(const IString& s) { return trimBlanks(s.c_str()); }

bool equalNoCase(const std::string& a, const std::string& b) { return upperText(a) == upperText(b); }

// Compares without regard to case and returns the first match, so of two entries that differ only
// in case the lower index wins. The result is notFound for an empty list.
unsigned long findItem(const IBaseListControl& list, const std::string& wanted) {
  for (unsigned long i = 0; i < list.count(); ++i)
    if (equalNoCase(list.itemText(i).c_str(), wanted)) return i;
  return IBaseListControl::notFound;
}

// Key replacements of source types with embedded SQL.
struct SqlKey {
  const char* key;
  const char* sourceType;
  const char* newKey;
};
// Both the key and the source type must match exactly, case included; a pair not listed keeps its
// key. For example, key "C400" with source type "SQLC" becomes "C400SQL", while "C400" with "C"
// stays as it is.
constexpr SqlKey kSqlKeys[] = {{"C400", "CPPLE", "CPPLE400"},        {"C400", "SQLC", "C400SQL"},
                               {"C400", "SQLCPPLE", "CPPLE400SQL"}, {"RPG400", "SQLRPG", "RPG4SQL"},
                               {"RPGLE400", "SQLRPGLE", "RPGLESQL"}, {"CBL400", "SQLCBL", "CBL4SQL"},
                               {"CBLLE400", "SQLCBLLE", "CBLLESQL"}};

// Removes every "KEYWORD(" parameter with its value up to the blank behind it.
void removeParameter(std::string& ops, const std::string& keyword) {
  // The keyword must be given in upper case with its "(", because it is searched for in an
  // upper-case copy whose positions are then applied to the text itself.
  std::size_t from = 0;
  for (;;) {
    const std::size_t at = upperText(ops).find(keyword, from);
    if (at == std::string::npos) return;
    const std::size_t close = ops.find(')', at);
    if (close == std::string::npos) {
      // A parameter without a closing parenthesis stays in the text; stepping past its first
      // letter keeps the loop from finding it again forever.
      from = at + 1;
      continue;
    }
    // Erasing runs from the first ")" to the next blank, so the further parentheses of a nested
    // value go too. The blanks on both sides stay: "A SRCMBR(X) B" becomes "A  B" with two blanks.
    const std::size_t blank = ops.find_first_of(" \n\t", close);
    ops.erase(at, (blank == std::string::npos ? close + 1 : blank) - at);
    // The text behind the erased part has moved down to this position, so the search goes on here
    // and not behind it.
    from = at;
  }
}

// True when the text begins with the word (then a blank, "(" or its end).
bool startsWithWord(const std::string& text, const std::string& word) {
  const std::string t = upperText(trimBlanks(text));
  // An empty word is refused first, since it would match the start of any text. The character
  // behind the word decides the rest: for "CRTPGM", the text "crtpgm pgm(x)" matches and "CRTPGMX"
  // does not.
  if (word.empty() || t.compare(0, word.size(), upperText(word)) != 0) return false;
  return t.size() == word.size() || t[word.size()] == ' ' || t[word.size()] == '(';
}

// The option text a run uses. The option notebooks of this workbench hand
// the parameters their pages edit back in OPT and the parameters no page
// edits in OPS, so a set they wrote holds parameters only (OPS may be
// empty): the command word leads them. Any other text that is not empty is
// the whole command; an empty one runs the command word alone.
std::string runOptionText(const std::string& cmd, const std::string& opt, const std::string& ops) {
  const std::string edited = trimBlanks(opt), rest = trimBlanks(ops);
  const bool whole = startsWithWord(ops, cmd) || startsWithWord(ops, "&C");
  // With cmd "CRTX", opt "A(1)" and ops "B(2)" the result is "&C A(1) B(2)". With ops "CRTX B(2)"
  // the text is whole, so ops is returned unchanged and opt is not used. With both empty the
  // result is "&C".
  if (edited.empty() || whole) return rest.empty() ? std::string("&C") : ops;
  return "&C " + edited + (rest.empty() ? std::string() : " " + rest);
}

}  // namespace

// ---------------------------------------------------------------------------
// Systems

std::vector<std::string> serverAliases() {
  // The buffer bounds the result whatever count comes back: 2048 bytes hold 227 entries of nine
  // bytes, and the loop stops there. A count of zero or below gives an empty vector.
  char list[2048] = {};
  const int count = NylAlias("", kAliasFlags, list);
  std::vector<std::string> names;
  for (int i = 0; i < count && (i + 1) * kAliasEntry <= sizeof list; ++i) {
    std::string name(list + i * kAliasEntry, kAliasEntry - 1);
    // The length 2 is passed because the second search character is the NUL itself, which would
    // otherwise end the search set. A name thus ends at its first blank or NUL, or after eight
    // characters; an entry that starts with either is skipped.
    name = name.substr(0, name.find_first_of(" \0", 0, 2));
    if (!name.empty()) names.push_back(name);
  }
  return names;
}

// A failed query and an unknown type both give kOtherSystem, so callers that must tell the user
// about a failed query call QreHostType themselves first. "LOCAL" must match exactly, while "400"
// may stand anywhere in the type.
int hostKindOf(const std::string& system) {
  char type[16] = {};
  if (QreHostType(system.c_str(), type) != 0) return kOtherSystem;
  const std::string t = type;
  if (t == kLocal) return kLocalSystem;
  if (t.find("400") != std::string::npos) return kHostSystem;
  return kOtherSystem;
}

// Takes the second alias, not the first, and falls back to LOCAL when fewer than two are known.
std::string defaultSystemName() {
  const std::vector<std::string> names = serverAliases();
  return names.size() > 1 ? names[1] : std::string(kLocal);
}

// Holds the label proposeOptionSet last took from a language's default, for the whole process.
// runOptionSet compares its label with it to decide whether a compile is recorded, so it has to be
// cleared before each new proposal; sourceFocusLost and applyStartRequest do that.
std::string& lastDefault() {
  static std::string label;
  return label;
}

// Tries the sources of a label in order: the action last recorded for this source, BLDPART for a
// part, then the default action of the language that the source type leads to. An empty result
// means there is nothing to propose. Only the last way sets lastDefault().
std::string proposeOptionSet(const std::string& source, int kind, bool compileAndBindDefault, bool forRequest,
                             const std::string& requestType) {
  std::string label;
  {
    // The block ends the life of this profile object before the settings and language profiles
    // below are opened.
    PgLastActionProfile store;
    if (forRequest || isMemberForm(source)) {
      label = readLastCompileAction(store, source);
    } else if (source.find('/') != std::string::npos) {
      const LastActions last = readLastActions(store, source);
      // For a path that is not a member, a recorded update is preferred to a recorded create.
      label = last.update.empty() ? last.create : last.update;
    }
  }
  if (label.empty() && isPartForm(source)) label = "BLDPART";
  if (!label.empty()) return label;
  MerrowProfile settings(kAppSettings, kPgIniFile);
  // A type sent with a request outranks the one derived from the name pattern; it is ignored when
  // the proposal is not for a request.
  const std::string sourceType =
      forRequest && !requestType.empty() ? requestType : std::string(settings.getSourceTypeForFilePattern(IString(source)).c_str());
  std::string key = settings.getLangProfileForSourceType(IString(sourceType)).c_str();
  if (key.empty()) return std::string();
  for (const SqlKey& k : kSqlKeys)
    if (key == k.key && sourceType == k.sourceType) {
      key = k.newKey;
      break;
    }
  // The suffix picks the variant of the key. "CPPLE400" becomes "CPPLE400C" when compile and bind
  // is the default; "C400" becomes "C400L" on the local system when it is not. Types with SQL take
  // no "C", which is why this follows the replacement above and tests the source type, not the key
  // alone.
  if ((key.find("LE400") != std::string::npos || key == "C400") && compileAndBindDefault &&
      sourceType.find("SQL") == std::string::npos)
    key += "C";
  else if (key == "C400" && kind == kLocalSystem)
    key += "L";
  PgLanguageProfile languages;
  label = defaultActionForLanguage(languages, kind, key);
  lastDefault() = label;
  return label;
}

// A Browse dialog and what it was made with; the open parameters are flag 0
// and the dialog's help resource.
struct ProgramGeneratorWin::BrowseDialog {
  // The dialog is constructed with pointers to the parameters and the settings. It is declared
  // last so that it is destroyed first, while both still exist; the struct lives on the heap, so
  // their addresses do not change.
  BsurDialogParms parameters{0, 501};
  IFileTarsinDialog::Settings settings;
  std::unique_ptr<IFileTarsinDialog> dialog;
};

// ---------------------------------------------------------------------------
// The start-request event

class ProgramGeneratorWin::StartRequestHandler : public IHandler {
public:
  explicit StartRequestHandler(ProgramGeneratorWin& window) : window_(window) {}

protected:
  bool dispatchHandlerEvent(IEvent& event) override {
    // Closing: the placement is kept for the next start; the frame's own
    // close processing follows.
    if (event.eventId() == IMessageId::close) {
      // Returns false afterwards so that the frame still gets the close event; returning true
      // would keep the window open.
      window_.savePlacement();
      return false;
    }
    if (event.eventId() != kStartRequestEvent) return false;
    // The second parameter tells the two forms apart. If it is not zero, the pair describes
    // another process's block; if it is zero, the first parameter is a pointer to a StartRequest
    // on this process's heap, which this handler then owns.
    const unsigned long p1 = event.parameter1().asUnsignedLong();
    const unsigned long p2 = event.parameter2().asUnsignedLong();
    if (p2 != 0) {
      // Another process's request: copied from its block while it waits.
      std::optional<StartRequest> copy = ForwardedRequest::receive(uint32_t(p1), uint32_t(p2));
      if (!copy) {
        pgMessage(msg::kRequestLost, nullptr);
        return true;
      }
      // The copy is posted back to this window instead of being applied here. Applying it can open
      // dialogs or start a run, and the sending process would wait all that time. A successful
      // post passes ownership to the later event; a failed one leaves the copy to be deleted here.
      auto* local = new StartRequest(*copy);
      if (!window_.handle().postEvent(kStartRequestEvent, IEventParameter1(static_cast<const void*>(local)), 0))
        delete local;
      return true;
    }
    // Takes ownership at once, so the request is freed on each way out, also when applying it
    // throws.
    std::unique_ptr<StartRequest> request(static_cast<StartRequest*>(event.parameter1().asPointer()));
    if (!request) return true;
    // Comes first because applyStartRequest looks the system up in the list; an alias added since
    // the last refresh would not be found there.
    window_.refreshSystemList();
    window_.applyStartRequest(*request);
    return true;
  }

private:
  ProgramGeneratorWin& window_;
};

// ---------------------------------------------------------------------------
// Construction

ProgramGeneratorWin::ProgramGeneratorWin(const StartRequest* request)
    : IFrameWindow(IResourceId(pgid::kFrame)) {
  // Created early but attached only near the end, when the controls it works on exist and the
  // instance claim has succeeded.
  requestHandler_ = std::make_unique<StartRequestHandler>(*this);
  try {
    // Help is optional: if it cannot be created, help_ stays null, and the later uses test for
    // that.
    help_ = std::make_unique<IMerrowHelpWindow>(this);
  } catch (const IException&) {
  }
  infoArea_ = std::make_unique<myInfoArea>(this, 0);
  buildControls();
  try {
    menuBar_ = std::make_unique<IMenuBar>(IResourceId(pgid::kFrame), this);
  } catch (const IException&) {
    menuBar_ = std::make_unique<IMenuBar>(this);
  }
  // The server menu is placed relative to the options menu, so it is left out if the bar has none.
  // The literal name remains in use when the utility library or its text cannot be loaded.
  if (menuBar_->containsItem(pgid::kOptionsMenu)) {
    // The server menu goes next to the options menu.
    IString servers("~Server");
    try {
      DynamicLinkLibrary utility(kUtilityMessages, 0);
      servers = utility.loadString(txt::kServers);
    } catch (const IException&) {
    }
    menuBar_->addTextAfter(pgid::kServerMenu, servers, pgid::kOptionsMenu).setSubmenu(pgid::kServerMenu);
    UtilSetServerMenu(*menuBar_, pgid::kServerMenu, pgid::kServerStart);
  }

  // One instance per user: a second start finds this frame here.
  IMessageBus::registerWindow(*this);
  if (std::optional<InstanceBlock::Holder> running = instance_.claim(handle().asUnsigned())) {
    // A constructor that throws does not get its destructor run, so the registration has to be
    // undone here by hand. No event handler has been attached yet, so nothing else needs undoing.
    // The thrown ProcessInfo tells the caller which window and process are already running.
    IMessageBus::unregisterWindow(*this);
    throw ProcessInfo{running->window, running->processId};
  }
  // Without the instance block the stored defaults are not read, and the members keep the values
  // they were built with.
  if (instance_.holds()) readDefaults();

  setClient(client_.get());
  addExtension(infoArea_.get(), belowClient);
  if (help_) {
    try {
      help_->addLibraries("ZOLLP400.IDM ZOLEE400.IDM HELP.IDM");
    } catch (const IException&) {
      pgMessage(msg::kHelpFiles, this);
    }
    // Kept apart from the loading above, so that help libraries that fail to load do not cost the
    // help window its title.
    try {
      help_->setTitle(text(txt::kHelpTitle));
    } catch (const IException&) {
    }
  }
  // The push buttons have the frame as owner, so their commands arrive there, while the fields
  // report to the canvas that owns them. Selection and edit handlers therefore go on both
  // canvases. Focus matters only for the system and source fields, which both lie on the client
  // canvas.
  ICommandHandler::handleEventsFor(this);
  ISelectHandler::handleEventsFor(client_.get());
  ISelectHandler::handleEventsFor(group_.get());
  IEditHandler::handleEventsFor(client_.get());
  IEditHandler::handleEventsFor(group_.get());
  IFocusHandler::handleEventsFor(client_.get());
  requestHandler_->handleEventsFor(this);
  place();
  if (request) {
    // The request is copied because the caller's object need not live until the event is
    // dispatched, and posted because it should be applied only after construction has finished.
    // The handler deletes the copy; if the post fails, it is deleted here.
    auto* own = new StartRequest(*request);
    if (!handle().postEvent(kStartRequestEvent, IEventParameter1(static_cast<const void*>(own)), 0)) delete own;
  }
}

ProgramGeneratorWin::~ProgramGeneratorWin() {
  // Detaches the handlers before the members are destroyed, so that no event raised while the
  // controls go away reaches a half-destroyed window. The calls mirror those in the constructor; a
  // handler added there needs its counterpart here.
  requestHandler_->stopHandlingEventsFor(this);
  ICommandHandler::stopHandlingEventsFor(this);
  ISelectHandler::stopHandlingEventsFor(client_.get());
  ISelectHandler::stopHandlingEventsFor(group_.get());
  IEditHandler::stopHandlingEventsFor(client_.get());
  IEditHandler::stopHandlingEventsFor(group_.get());
  IFocusHandler::stopHandlingEventsFor(client_.get());
  if (IMessageBus::isRegistered(*this)) IMessageBus::unregisterWindow(*this);
}

// A text that cannot be loaded comes back empty, so a missing string leaves a blank label and does
// not stop the window from being built.
IString ProgramGeneratorWin::text(unsigned long id) const {
  try {
    return IApplication::current().userResourceLibrary().loadString(id);
  } catch (const IException&) {
    return IString();
  }
}

void ProgramGeneratorWin::buildControls() {
  client_ = std::make_unique<IMultiCellCanvas>(pgid::kClient, this, this);
  // Passes ownership of each new control to owned_ and returns the plain pointer. Members such as
  // system_ and source_ are therefore only references and must not be deleted.
  auto make = [this](auto* window) {
    owned_.emplace_back(window);
    return window;
  };
  IMultiCellCanvas& c = *client_;
  auto* systemLabel = make(new IStaticText(pgid::kSystemLabel, &c, &c, IRectangle(), text(txt::kSystem)));
  system_ = make(new IComboBox(pgid::kSystem, &c, &c, IRectangle(), IComboBox::dropDown));
  system_->setLimit(9);
  sourceLabel_ = make(new IStaticText(pgid::kSourceLabel, &c, &c, IRectangle(), text(txt::kSource)));
  source_ = make(new IEntryField(pgid::kSource, &c, &c));
  source_->setLimit(260);
  auto* browse = make(new IPushButton(pgid::kBrowse, &c, this, IRectangle(), text(txt::kBrowse)));
  group_ = std::make_unique<IMultiCellCanvas>(pgid::kGroup, &c, &c);
  IMultiCellCanvas& g = *group_;
  auto* box = make(new IGroupBox(pgid::kGroupBox, &g, &g, IRectangle(), text(txt::kOptionSets)));
  auto* setLabel = make(new IStaticText(pgid::kOptionSetLabel, &g, &g, IRectangle(), text(txt::kOptionSet)));
  optionSet_ = make(new IComboBox(pgid::kOptionSet, &g, &g, IRectangle(), IComboBox::dropDown));
  optionSet_->setLimit(41);
  auto* cmdLabel = make(new IStaticText(pgid::kCommandLabel, &g, &g, IRectangle(), text(txt::kCommand)));
  command_ = make(new IEntryField(pgid::kCommand, &g, &g));
  command_->setLimit(41);
  auto* lngLabel = make(new IStaticText(pgid::kLanguageLabel, &g, &g, IRectangle(), text(txt::kLanguage)));
  language_ = make(new IComboBox(pgid::kLanguage, &g, &g, IRectangle(), IComboBox::dropDown));
  language_->setLimit(41);
  setCanvas_ = std::make_unique<IMultiCellCanvas>(pgid::kSetCanvas, &g, &g);
  auto* add = make(new IPushButton(pgid::kAdd, setCanvas_.get(), this, IRectangle(), text(txt::kAdd)));
  auto* change = make(new IPushButton(pgid::kChange, setCanvas_.get(), this, IRectangle(), text(txt::kChange)));
  auto* remove = make(new IPushButton(pgid::kDelete, setCanvas_.get(), this, IRectangle(), text(txt::kDelete)));
  auto* options = make(new IPushButton(pgid::kOptions, &g, this, IRectangle(), text(txt::kOptions)));
  auto* run = make(new IPushButton(pgid::kRun, &c, this, IRectangle(), text(txt::kRun)));

  // The numbers are column and row, then the columns and rows spanned where given. The group, for
  // instance, starts at column 2, row 5 and spans six columns, so it reaches from the source label
  // to the Browse button in column 7. Column 5, with the source field, takes up extra width.
  c.addToCell(systemLabel, 2, 2, 2, 1).addToCell(system_, 2, 3, 2, 1);
  c.addToCell(sourceLabel_, 5, 2).addToCell(source_, 5, 3).addToCell(browse, 7, 3);
  c.addToCell(group_.get(), 2, 5, 6, 1).addToCell(run, 2, 7);
  c.setColumnWidth(5, 0, true).setRowHeight(5, 0, true).setRowHeight(7, 0, true);
  c.setColumnWidth(8, IMultiCellCanvas::defaultCellWidth);
  c.setRowHeight(8, IMultiCellCanvas::defaultCellHeight);
  g.addToCell(box, 1, 1, 5, 11).addToCell(setLabel, 2, 3).addToCell(optionSet_, 2, 4);
  g.addToCell(cmdLabel, 4, 3).addToCell(command_, 4, 4).addToCell(lngLabel, 4, 7).addToCell(language_, 4, 8);
  g.addToCell(setCanvas_.get(), 2, 10).addToCell(options, 4, 10);
  setCanvas_->addToCell(add, 1, 1).addToCell(change, 3, 1).addToCell(remove, 5, 1);
  for (unsigned long col : {1ul, 3ul, 5ul}) g.setColumnWidth(col, 20);
  g.setColumnWidth(2, 0, true).setColumnWidth(4, 0, true).setRowHeight(8, 0, true);
  // The source label and field share the larger of their two widths.
  const long width = std::max(sourceLabel_->minimumSize().width(), source_->minimumSize().width());
  sourceLabel_->setMinimumSize(ISize(width, sourceLabel_->minimumSize().height()));
  // The field also has a floor of 240: if label and field both measure 90, the label gets 90 and
  // the field 240.
  source_->setMinimumSize(ISize(std::max(width, 240L), source_->minimumSize().height()));
  const IFont font = UtilGetGUIDialogFont(client_.get());
  client_->setFont(font);
  infoArea_->setFont(font);
}

void ProgramGeneratorWin::readDefaults() {
  MerrowProfile settings(kAppSettings, kPgIniFile);
  // First start on this workstation: the product logo.
  if (!settings.containsApplication(kPlacement)) UtilShowProductLogo(0, handle().asUnsigned(), kProductLevel);
  char buffer[5] = {};
  // Five bytes hold up to four digits and the closing NUL. If the setting cannot be read, the
  // three values stay as they are; text that is not a number counts as 0 and turns all three off.
  if (UtilGetEnv(kPgDefaultsSetting, buffer, sizeof buffer) == 0) {
    // Each bit is one switch. The value 5 (1 + 4) means run interactively, do not bind, and
    // notify. interactiveDefault_ keeps the first bit so that interactive_ can be set back after a
    // run with a mode of its own.
    const long bits = std::strtol(buffer, nullptr, 10);
    interactiveDefault_ = interactive_ = (bits & 1) ? 1 : 0;
    compileBindDefault_ = (bits & 2) ? 1 : 0;
    notify_ = (bits & 4) ? 1 : 0;
  }
}

void ProgramGeneratorWin::place() {
  MerrowProfile settings(kAppSettings, kPgIniFile);
  IRectangle saved = settings.getDialogPositionSize(kPlacement);
  // An all-zero rectangle counts as no saved placement, and so does one with an edge below -10000.
  // Either way the window is centred on the desktop instead.
  const bool usable = !(saved.minX() == 0 && saved.minY() == 0 && saved.maxX() == 0 && saved.maxY() == 0) &&
                      std::min({saved.minX(), saved.minY(), saved.maxX(), saved.maxY()}) >= -10000;
  if (!usable) {
    const IRectangle desk = desktopRect();
    ISize size = rect().size();
    // Cutting the size to the desktop keeps the offsets below from going negative. On a desktop
    // 1024 wide, a window 640 wide starts 192 to the right of the left edge.
    size = ISize(std::min(size.width(), desk.width()), std::min(size.height(), desk.height()));
    const long x = desk.minX() + long((desk.width() - size.width()) / 2.0);
    const long y = desk.minY() + long((desk.height() - size.height()) / 2.0);
    saved = IRectangle(IPoint(x, y), size);
  }
  moveSizeTo(saved);
}

// The id must belong to a push button made in buildControls, because the result of the cast is
// dereferenced at once.
IPushButton& ProgramGeneratorWin::button(unsigned long id) { return *dynamic_cast<IPushButton*>(windowWithId(id)); }

// Gives an empty name when nothing is selected. Text typed into the field without a selection does
// not count.
std::string ProgramGeneratorWin::selectedSystem() const {
  const unsigned long s = system_->selection();
  return s == IBaseListControl::notFound ? std::string() : std::string(system_->itemText(s).c_str());
}

// Labels are taken in upper case and without outer blanks, so "  myset" and "MYSET" name the same
// option set when it is looked up, added or run.
std::string ProgramGeneratorWin::optionSetText() const { return upperText(trimmed(optionSet_->text())); }

unsigned long ProgramGeneratorWin::findOptionSet(const std::string& label) const {
  return findItem(*optionSet_, label);
}

// ---------------------------------------------------------------------------
// System list, language list, button states

void ProgramGeneratorWin::refreshSystemList() {
  const std::vector<std::string> names = serverAliases();
  // Runs from the end because removing an entry shifts the ones behind it. Changing only the
  // differences, and not refilling the list, keeps the user's selection when its system is still
  // known.
  for (unsigned long i = system_->count(); i-- > 0;)
    if (std::find(names.begin(), names.end(), std::string(system_->itemText(i).c_str())) == names.end())
      system_->remove(i);
  for (const std::string& n : names)
    if (system_->locateText(IString(n)) == IBaseListControl::notFound) system_->addAsLast(IString(n));
  if (system_->selection() != IBaseListControl::notFound) return;
  // Prefers a system other than LOCAL: with LOCAL as the first entry the second is chosen,
  // otherwise the first. With a single alias or none, only LOCAL is selected, and only if it is
  // listed.
  if (names.size() > 1)
    system_->select(std::string(system_->itemText(0).c_str()) == kLocal ? 1 : 0);
  else if (const unsigned long local = system_->locateText(kLocal); local != IBaseListControl::notFound)
    system_->select(local);
}

void ProgramGeneratorWin::fillLanguageList(int kind) {
  language_->setText(IString());
  language_->removeAll();
  // The type must equal the SYSTYPE entry exactly. For another kind of system the list has already
  // been emptied and stays so.
  const char* type = kind == kHostSystem ? "400" : kind == kLocalSystem ? "WIN" : nullptr;
  if (!type) return;
  PgLanguageProfile languages;
  IProfile::Cursor cursor(languages);
  for (cursor.setToFirst(); cursor.isValid(); cursor.setToNext()) {
    const IString s = languages.applicationOrKeyAt(cursor);
    // Entries without both keys are passed over, as are descriptions shorter than two characters,
    // so a profile section that is no language does not show up in the list.
    if (!languages.containsKeyName("SYSTYPE", s.c_str()) || !languages.containsKeyName("DESCRIPTION", s.c_str()))
      continue;
    const IString description = languages.elementWithKey("DESCRIPTION", s.c_str());
    if (description.length() >= 2 && std::string(languages.elementWithKey("SYSTYPE", s.c_str()).c_str()) == type)
      language_->addAsLast(description);
  }
  if (language_->count() > 0) language_->select(0);
}

// Derives the states from the label: an empty one permits neither run nor change, an unknown one
// can only be added, and a known one can be run if a source is given. Change and Delete, and
// editing the command and language, are for the user's own sets, not the shipped ones. Call it
// after each change to the label, the list or the source.
void ProgramGeneratorWin::updateButtonStates() {
  auto setEnabled = [this](unsigned long id, bool on) {
    IPushButton& b = button(id);
    // Moves the focus away before the button is disabled; otherwise the keyboard focus would stay
    // on a control that no longer accepts input.
    if (!on && b.hasFocus()) optionSet_->setFocus();
    b.enable(on);
  };
  const bool haveSource = !trimmed(source_->text()).empty();
  const std::string label = optionSetText();
  if (label.empty()) {
    for (unsigned long id : {pgid::kRun, pgid::kAdd, pgid::kChange, pgid::kDelete}) setEnabled(id, false);
  } else if (const unsigned long i = findOptionSet(label); i == IBaseListControl::notFound) {
    setEnabled(pgid::kAdd, true);
    for (unsigned long id : {pgid::kChange, pgid::kDelete, pgid::kRun}) setEnabled(id, false);
    command_->setReadOnly(false);
    language_->enable(true);
  } else {
    const bool own = ownOptionSet(i);
    setEnabled(pgid::kChange, own);
    setEnabled(pgid::kDelete, own);
    command_->setReadOnly(!own);
    language_->enable(own);
    setEnabled(pgid::kAdd, false);
    setEnabled(pgid::kRun, haveSource);
  }
  setEnabled(pgid::kOptions, true);
}

// ---------------------------------------------------------------------------
// Field handlers

bool ProgramGeneratorWin::selected(IControlEvent& event) {
  // quiet_ is set while the code itself changes fields, so that those changes are not handled as
  // the user's own. The same test opens edit().
  if (quiet_) return false;
  if (event.controlId() == pgid::kSystem) {
    systemSelected();
    return true;
  }
  if (event.controlId() == pgid::kOptionSet) {
    optionSetSelected();
    return true;
  }
  return false;
}

bool ProgramGeneratorWin::edit(IControlEvent& event) {
  if (quiet_) return false;
  if (event.controlId() == pgid::kSource) {
    // Marks the source as newly typed; sourceFocusLost proposes an option set only while this mark
    // is set.
    sourceChanged_ = true;
    updateButtonStates();
    return true;
  }
  if (event.controlId() == pgid::kOptionSet) {
    optionSetEdited();
    return true;
  }
  return false;
}

bool ProgramGeneratorWin::gotFocus(IControlEvent& event) {
  if (event.controlId() != pgid::kSystem) return false;
  // The aliases are read again each time the user enters the system field, so systems added
  // meanwhile appear without a restart.
  refreshSystemList();
  return true;
}

bool ProgramGeneratorWin::lostFocus(IControlEvent& event) {
  if (event.controlId() != pgid::kSource) return false;
  sourceFocusLost();
  return true;
}

void ProgramGeneratorWin::systemSelected() {
  std::string system = selectedSystem();
  char type[16] = {};
  if (const int16_t rc = QreHostType(system.c_str(), type); rc != 0) {
    // If the type cannot be read, the selection falls back to LOCAL, silently so that this method
    // is not entered again through selected(). The message with the return code follows, and the
    // lists below are then filled for LOCAL.
    if (const unsigned long local = system_->locateText(kLocal); local != IBaseListControl::notFound) {
      quiet_ = true;
      system_->select(local);
      quiet_ = false;
    }
    QrePutMessage(0, nullptr, nullptr, uint16_t(rc));
    system = kLocal;
  }
  const int kind = hostKindOf(system);
  quiet_ = true;
  optionSet_->setText(IString());
  // The edit text is cleared separately from the list. ownSets_ is emptied with the list because
  // the two run in parallel: entry i tells whether option set i is the user's own.
  optionSet_->removeAll();
  ownSets_.clear();
  if (kind == kHostSystem || kind == kLocalSystem) {
    PgCompileOptionsProfile sets(kind == kHostSystem);
    for (const OptionLabel& l : optionSetLabels(sets)) {
      optionSet_->addAsLast(IString(l.label));
      ownSets_.push_back(!l.shipped);
    }
  }
  command_->setText(IString());
  quiet_ = false;
  fillLanguageList(kind);
  updateButtonStates();
}

void ProgramGeneratorWin::showOptionSet(const std::string& label) {
  const int kind = hostKindOf(selectedSystem());
  if (kind != kHostSystem && kind != kLocalSystem) return;
  PgCompileOptionsProfile sets(kind == kHostSystem);
  OptionSet set;
  readOptionSet(sets, label, set);
  quiet_ = true;
  // Set quietly, while the label text and language need no such guard, as selected() and edit() do
  // not react to those controls.
  command_->setText(IString(set.cmd));
  quiet_ = false;
  // Bind and update commands work on a program, not on a source, so the field is labelled
  // accordingly.
  sourceLabel_->setText(text(isBindCommand(set.cmd) || isUpdateCommand(set.cmd) ? txt::kProgram : txt::kSource));
  selectLanguage(set.lng);
}

void ProgramGeneratorWin::selectLanguage(const std::string& description) {
  // An unknown description leaves the present selection alone.
  if (const unsigned long i = findItem(*language_, description); i != IBaseListControl::notFound) language_->select(i);
}

void ProgramGeneratorWin::optionSetSelected() {
  const unsigned long s = optionSet_->selection();
  if (system_->selection() == IBaseListControl::notFound || s == IBaseListControl::notFound) return;
  showOptionSet(optionSet_->itemText(s).c_str());
  updateButtonStates();
}

void ProgramGeneratorWin::optionSetEdited() {
  if (system_->selection() != IBaseListControl::notFound && optionSet_->count() > 0) {
    const unsigned long i = findOptionSet(optionSetText());
    // Reacts only when the typed text has come to name another set than the selected one. Typing
    // "crtpgm" selects "CRTPGM" and shows its command; further edit events for the same set then
    // change nothing. The selection is made quietly so that optionSetSelected does not do the work
    // twice.
    if (i != IBaseListControl::notFound && optionSet_->selection() != i) {
      quiet_ = true;
      optionSet_->select(i);
      quiet_ = false;
      showOptionSet(optionSet_->itemText(i).c_str());
    }
  }
  updateButtonStates();
}

void ProgramGeneratorWin::sourceFocusLost() {
  // Proposes only when no option set is typed or selected, so a choice of the user is not
  // overwritten, and only after the source was edited.
  if (!trimmed(optionSet_->text()).empty() || optionSet_->selection() != IBaseListControl::notFound) return;
  if (trimmed(source_->text()).empty() || !sourceChanged_) return;
  sourceChanged_ = false;
  // Cleared because a proposal from a recorded action does not set it; an old value could
  // otherwise make runOptionSet treat that label as a language default and leave it unrecorded.
  lastDefault().clear();
  const std::string label =
      proposeOptionSet(trimmed(source_->text()), hostKindOf(selectedSystem()), compileBindDefault_ != 0, false, "");
  // quiet_ is deliberately off here: the edit event lets optionSetEdited select the set and fill
  // in its command and language.
  if (!label.empty() && findOptionSet(label) != IBaseListControl::notFound) optionSet_->setText(IString(label));
}

void ProgramGeneratorWin::enterSource(const std::string& text) {
  // Repeats what typing a source and leaving the field would do: the mark has to be set before
  // sourceFocusLost, which otherwise returns without a proposal.
  source_->setText(IString(text));
  sourceChanged_ = true;
  updateButtonStates();
  sourceFocusLost();
}

// ---------------------------------------------------------------------------
// Commands

void ProgramGeneratorWin::savePlacement() {
  MerrowProfile settings(kAppSettings, kPgIniFile);
  // Saves the restore rectangle, so closing a minimized or maximized window does not store that
  // state as its size.
  settings.saveDialogPositionSize(kPlacement, restoreRect());
}

bool ProgramGeneratorWin::command(ICommandEvent& event) {
  // Without a selection the kind is kOtherSystem, so the branches need no test of their own for a
  // missing system.
  const int kind = system_->selection() != IBaseListControl::notFound ? hostKindOf(selectedSystem()) : kOtherSystem;
  switch (event.commandId()) {
    case pgid::kBrowse: browse(); return true;
    case pgid::kOptions: optionsCommand(kind); return true;
    case pgid::kAdd: addCommand(kind); return true;
    case pgid::kChange: changeCommand(kind); return true;
    case pgid::kDelete: deleteCommand(kind); return true;
    case pgid::kRun:
      runOptionSet(selectedSystem(), optionSetText(), trimmed(source_->text()), true);
      return true;
    case pgid::kHelpIndex:
    case pgid::kHelpContents:
    case pgid::kHelpGeneral:
    case pgid::kHelpKeys:
      showHelp(event.commandId());
      return true;
    case pgid::kProductInfo: UtilShowProductLogo(1, handle().asUnsigned(), kProductLevel); return true;
    case pgid::kCommandWindow: openCommandWindow(); return true;
    case pgid::kRunSettings: showRunSettings(); return true;
    // The server console starts the workbench server; the server's own
    // program with its shutdown argument stops it.
    case pgid::kServerStart: UtilStartProcess(SERVERCONSOLE); return true;
    case pgid::kServerStop: UtilStartProcess(MERROWSRV); return true;
    default: return false;
  }
}

void ProgramGeneratorWin::showHelp(unsigned long commandId) {
  if (!help_) return;
  // The general and keys help are panels of the window's library; the index
  // and the contents are topics of the shared help.
  try {
    switch (commandId) {
      case pgid::kHelpGeneral: help_->show(17030); break;
      case pgid::kHelpKeys: help_->show(16152); break;
      case pgid::kHelpIndex: help_->showTopic(IString("HELP.IDM"), IString("SEARCH_TOP")); break;
      default: help_->showTopic(IString("HELP.IDM"), IString("HELP_TOP")); break;
    }
  } catch (const IException&) {
  }
}

void ProgramGeneratorWin::browse() {
  const std::string cmd = trimmed(command_->text());
  // The command decides which of two dialogs is used. Each is created on first use and kept, so it
  // is shown again as the same object the next time.
  const bool objects = isBindCommand(cmd) || isUpdateCommand(cmd);
  std::unique_ptr<BrowseDialog>& slot = objects ? objectDialog_ : localDialog_;
  if (!slot) {
    slot = std::make_unique<BrowseDialog>();
    // The local dialog opens a file (or a host member by its name); the
    // object dialog lists the host's programs.
    if (objects)
      slot->settings.listObjects("*PGM", IString());
    else
      slot->settings.setOpenDialog(IString(), 0);
    slot->dialog = std::make_unique<IFileTarsinDialog>(this, &slot->settings, IFileTarsinDialog::defaultStyle(),
                                                       &slot->parameters);
  }
  IFileTarsinDialog& dialog = *slot->dialog;
  dialog.showModally();
  if (dialog.pressedOK()) {
    try {
      const std::string s = dialog.selection(0).c_str();
      std::string system = kLocal, source = s;
      // A selection from a host starts with its system in angle brackets: "<HOSTA>LIB/X" gives
      // system HOSTA and source LIB/X, and "<HOSTA/PLX>LIB/X" gives the same two. Anything else is
      // a workstation file and belongs to LOCAL.
      if (const std::size_t close = s.find('>'); close != std::string::npos && close >= 1 && s[0] == '<') {
        system = s.substr(1, close - 1);
        if (const std::size_t plx = upperText(system).find("/PLX"); plx != std::string::npos)
          system = system.substr(0, system.find('/'));
        source = s.substr(close + 1);
      }
      refreshSystemList();
      if (const unsigned long i = findItem(*system_, system); i != IBaseListControl::notFound) {
        // The system is selected first, and not quietly, so that its option sets are loaded before
        // the source is filled in. The source is then set quietly and marked as changed by hand,
        // since edit() does not see it.
        if (system_->selection() != i) system_->select(i);
        quiet_ = true;
        source_->setText(IString(source));
        quiet_ = false;
        sourceChanged_ = true;
      } else {
        QrePutMessage(0, system.c_str(), nullptr, QRERC_UNKNOWN_SERVER);
      }
    } catch (const IException&) {
      pgMessage(msg::kBrowseFailed, this);
    }
  }
  // With the focus in the source field, leaving it triggers the proposal of an option set for the
  // new source.
  source_->setFocus();
}

void ProgramGeneratorWin::optionsCommand(int kind) {
  LanguageKindFlags flags;
  char type[16] = {};
  // Queried again although the kind is known, because the kind does not show whether the query
  // failed.
  if (QreHostType(selectedSystem().c_str(), type) != 0) {
    pgMessage(msg::kNoHostType, this);
    system_->setFocus();
    return;
  }
  const unsigned long l = language_->selection();
  const std::string language = l == IBaseListControl::notFound ? std::string() : language_->itemText(l).c_str();
  std::string label, cmd;
  if (optionSet_->count() > 0) {
    label = optionSetText();
    const unsigned long i = findOptionSet(label);
    // Only the user's own sets are compared with the selected language. For a shipped set cmd
    // stays empty, so the modules below are kept.
    if (i != IBaseListControl::notFound && ownOptionSet(i)) {
      PgCompileOptionsProfile sets(kind == kHostSystem);
      OptionSet set;
      readOptionSet(sets, label, set);
      cmd = set.cmd;
      if (set.lng != language) {
        const int answer = pgMessage(msg::kLanguageChanged, this, 0x220029);
        // OK stores the new language with the set before its options are shown, Cancel leaves
        // without showing them, and another answer goes on with the stored set unchanged.
        if (answer == MsgInfo::ok) addOptionSet(sets, label, set.cmd, language, false);
        else if (answer == MsgInfo::cancel) return;
      }
    }
  }
  showCompileOptions(kind, language, label, flags);
  // After a visit to the options of an own update set, the modules of the start request are
  // dropped, so the next run uses those in the option text.
  if (isUpdateCommand(cmd)) modules_.clear();
  optionSet_->setFocus();
}

// Stops at the first missing value, with a message and the focus on its field. When it returns
// true, the callers can use the language selection without a further test.
bool ProgramGeneratorWin::commandAndLanguageGiven() {
  if (trimmed(command_->text()).empty()) {
    pgMessage(msg::kNoCommand, this);
    command_->setFocus();
    return false;
  }
  if (language_->selection() == IBaseListControl::notFound) {
    pgMessage(msg::kNoLanguage, this);
    language_->setFocus();
    return false;
  }
  return true;
}

void ProgramGeneratorWin::addCommand(int kind) {
  if (!commandAndLanguageGiven()) return;
  const unsigned long l = language_->selection();
  const std::string label = optionSetText();
  PgCompileOptionsProfile sets(kind == kHostSystem);
  addOptionSet(sets, label, upperText(trimmed(command_->text())), language_->itemText(l).c_str(), false);
  quiet_ = true;
  const unsigned long at = optionSet_->addAsLast(IString(label));
  // The flags are sized to the list before the new one is set, which keeps ownSets_ in step with
  // the entries. updateButtonStates below needs this to enable Change and Delete for the new set.
  ownSets_.resize(optionSet_->count(), false);
  ownSets_[at] = true;
  optionSet_->select(at);
  optionSet_->setText(IString(label));
  quiet_ = false;
  updateButtonStates();
  optionSet_->setFocus();
}

void ProgramGeneratorWin::changeCommand(int kind) {
  if (!commandAndLanguageGiven()) return;
  const unsigned long l = language_->selection();
  const std::string label = optionSetText(), language = language_->itemText(l).c_str();
  PgCompileOptionsProfile sets(kind == kHostSystem);
  OptionSet old;
  readOptionSet(sets, label, old);
  const std::string cmd = upperText(trimmed(command_->text()));
  // A changed language needs the user's consent, because showCompileOptions hands on options only
  // to their own language. Any answer but OK stores nothing, a changed command included. If
  // neither language nor command differs, nothing is written.
  if (language != old.lng) {
    if (pgMessage(msg::kLanguageChanged, this, 0x220029) == MsgInfo::ok) {
      addOptionSet(sets, label, cmd, language, false);
      LanguageKindFlags flags;
      flags.set(kFlagCaller);
      showCompileOptions(kind, language, label, flags);
    }
  } else if (cmd != old.cmd) {
    addOptionSet(sets, label, cmd, old.lng, false);
  }
  optionSet_->setFocus();
}

void ProgramGeneratorWin::deleteCommand(int kind) {
  const unsigned long s = optionSet_->selection();
  if (s == IBaseListControl::notFound) return;
  PgCompileOptionsProfile sets(kind == kHostSystem);
  deleteOptionSet(sets, optionSet_->itemText(s).c_str());
  quiet_ = true;
  optionSet_->setText(IString());
  // The name was read and the set deleted from the profile before its entry goes; the flag at the
  // same index goes with it, or the later sets would take over the wrong owner flags.
  optionSet_->remove(s);
  if (s < ownSets_.size()) ownSets_.erase(ownSets_.begin() + long(s));
  command_->setText(IString());
  quiet_ = false;
  updateButtonStates();
  optionSet_->setFocus();
}

// ---------------------------------------------------------------------------
// Option libraries

int ProgramGeneratorWin::showCompileOptions(int kind, const std::string& language, const std::string& label,
                                            LanguageKindFlags flags) {
  if (kind != kHostSystem && kind != kLocalSystem) {
    pgMessage(msg::kNoLanguageRow, this);
    return 0;
  }
  PgCompileOptionsProfile sets(kind == kHostSystem);
  PgLanguageProfile languages;
  OptionSet set;
  if (!label.empty()) {
    readOptionSet(sets, label, set);
    // Options made for another language are not handed on.
    if (set.lng != language) set.opt.clear(), set.ops.clear();
  }
  LanguageRow row;
  if (!findLanguageRow(languages, kind, language, row)) {
    pgMessage(msg::kNoLanguageRow, this);
    return 0;
  }
  setLanguageKindBit(flags, row.languageKind);
  // The library object must outlive the call through its entry point, so it stays in scope to the
  // end of the method.
  DynamicLinkLibrary library(row.optionLibrary.c_str(), 1, nullptr);
  if (!library.isOK()) {
    pgMessage(msg::kNoLibrary, this, 0x200029, IString(row.optionLibrary));
    return 0;
  }
  using Entry = void (*)(IWindow*, IString&, IString&, const unsigned char*, unsigned long, IRectangle&, IString&,
                         IString&);
  void (*entry)() = nullptr;
  if (!library.LoadProc("MrwEntryPoint", entry, 1) || !entry) return 1;
  // An option library may switch the application's resources to its own.
  std::string resources;
  try {
    resources = IApplication::current().userResourceLibrary().fileName().c_str();
  } catch (const IException&) {
  }
  IString system(selectedSystem()), command(set.cmd), opt(set.opt), ops(set.ops);
  IRectangle rect = row.notebook;
  // The cast fixes the signature the option libraries must export. The texts and the rectangle go
  // by reference, and the values the library leaves in them are what is stored below.
  reinterpret_cast<Entry>(entry)(this, system, command, flags.bytes, 501, rect, opt, ops);
  IApplication::current().setUserResourceLibrary(resources.c_str());
  // Tests the field as it is now, not the label passed in: with no option set named there is no
  // set to store the texts under.
  if (flags.test(kFlagNothingToStore) || trimmed(optionSet_->text()).empty()) return 1;
  if (!saveOptionText(sets, label, opt.c_str(), ops.c_str()) || !saveNotebookRectangle(languages, kind, language, rect)) {
    pgMessage(msg::kNotStored, this);
    return 0;
  }
  return 1;
}

// ---------------------------------------------------------------------------
// Runs

void ProgramGeneratorWin::runOptionSet(const std::string& system, const std::string& label,
                                       const std::string& sourceText, bool check) {
  char type[16] = {};
  if (QreHostType(system.c_str(), type) != 0) {
    pgMessage(msg::kNoHostType, this);
    system_->setFocus();
    return;
  }
  // Only an interactive run needs the host to be free now; a batch run goes on without this test.
  if (interactive_ && NylHostBusy(system.c_str()) == QRERC_BUSY) {
    QrePutMessage(0, system.c_str(), nullptr, QRERC_BUSY);
    return;
  }
  const int kind = hostKindOf(system);
  const std::string source = sourceText;
  PgCompileOptionsProfile sets(kind == kHostSystem);
  OptionSet set;
  readOptionSet(sets, label, set);
  auto bad = [&] {
    pgMessage(msg::kBadSource, this, 0x200029, IString(source));
    source_->setFocus();
  };
  // A name that could change what the command does is refused, whoever
  // typed or sent it.
  if (!isSafeSource(kind, source) || (kind == kHostSystem && !source.empty() && source[0] == '<')) return bad();
  // The command sets the form the source must have. BLDPART takes a part, the two Java commands a
  // path that begins with "/", bind and update neither a member nor a part, and the rest a member
  // or such a path. "/home/x.c" thus passes for a compile but not for BLDPART.
  if (kind == kHostSystem && check) {
    const bool member = isMemberForm(source), part = isPartForm(source), ifs = IString(source).isLike("/*");
    bool wrong;
    if (set.cmd == "BLDPART") wrong = !part;
    else if (set.cmd == "CRTJVAPGM" || set.cmd == "RUNJVA") wrong = !ifs;
    else if (isBindCommand(set.cmd) || isUpdateCommand(set.cmd)) wrong = member || part;
    else wrong = !member && !ifs;
    if (wrong) return bad();
  }
  std::string ops = set.ops;
  // The modules come from a start request for UPDPGM. With modules_ "LIB/M1" the text becomes
  // "UPDPGM PGM(&L/&F) MODULE(LIB/M1)"; the variables are replaced further down.
  if (ops.empty() && !modules_.empty()) {
    if (set.cmd == "UPDPGM") ops = "UPDPGM PGM(&L/&F) MODULE(" + modules_ + ")";
    if (set.cmd == "UPDSRVPGM") ops = "UPDSRVPGM SRVPGM(&L/&F) MODULE(" + modules_ + ")";
  } else if (ops.empty()) {
    // No option text yet: the notebook of the language asks for it.
    LanguageKindFlags flags;
    flags.set(kFlagCaller);
    if (showCompileOptions(kind, set.lng, label, flags) == 1) {
      readOptionSet(sets, label, set);
      ops = set.ops;
    }
    // Events are still handled while the notebook is open, so a request to exit may have closed
    // the window meanwhile; the run must then not start.
    if (ending_) return;
  }
  ops = runOptionText(set.cmd, set.opt, ops);
  // An update takes the window's modules in place of those of its text.
  if (!modules_.empty() && isUpdateCommand(set.cmd)) {
    // Replaces the value up to the first ")": "MODULE(OLD) X(1)" with modules_ "L/M1" gives
    // "MODULE(L/M1) X(1)". A text without "MODULE(" stays as it is, and one without the ")" loses
    // what follows.
    const std::size_t at = ops.find("MODULE(");
    if (at != std::string::npos) {
      const std::size_t close = ops.find(')', at);
      ops = ops.substr(0, at) + "MODULE(" + modules_ + ")" + (close == std::string::npos ? "" : ops.substr(close + 1));
    }
  }
  // Old host servers take no source file or member parameters.
  if (ActiveServerRecord* active = SMSDLGactive(system.c_str());
      active && std::strstr(active->type, "400") && active->xcb.bytes[xcb::kLevelCode] < 3) {
    removeParameter(ops, "SRCFILE(");
    removeParameter(ops, "SRCMBR(");
  }
  SourceParts parts = splitSource(source);
  if (kind == kHostSystem && isMemberForm(source)) {
    // The host is asked for the member's type first, and the name pattern serves when it gives
    // none. A type that isCheckedHostPart does not accept is emptied, so it does not get into the
    // command.
    char info[1024] = {};
    if (NylGetFileInfo(system.c_str(), source.c_str(), 0x08000009, info, sizeof info) == 0 && info[0])
      parts.type = info;
    else
      parts.type = MerrowProfile(kAppSettings, kPgIniFile).getSourceTypeForFilePattern(IString(source)).c_str();
    if (!isCheckedHostPart(parts.type)) parts.type.clear();
  }
  const bool batch = kind == kHostSystem && interactive_ == 0;
  std::string command;
  if (batch) {
    PgBatchProfile batchStore;
    std::string opt, submit;
    readBatchSettings(batchStore, system, opt, submit);
    // The submit command comes from the stored settings, then from a refresh, and last from the
    // fixed text, so a batch run has one in each case.
    if (submit.empty()) submit = refreshSubmitCommand(batchStore, system, opt);
    if (submit.empty()) submit = "SBMMERROWJOB CMD(&O)";
    // Substitution runs twice: first on the submit command, then on its result, so that variables
    // brought in by the inserted option text are replaced as well. If the first pass gives
    // nothing, the command stays empty.
    const std::string wrapper = substituteVariables(kind, system, source, parts, label, set.cmd, ops, submit);
    if (!wrapper.empty()) command = substituteVariables(kind, system, source, parts, label, set.cmd, ops, wrapper);
  } else {
    command = substituteVariables(kind, system, source, parts, label, set.cmd, ops, ops);
  }
  // The status line is highlighted while the run starts.
  infoArea_->setBackgroundColor(IColor::blue).setForegroundColor(IColor::white);
  infoArea_->setInactiveText(txt::kRunning);
  infoArea_->refresh();
  if (interactive_) IFrameWindow::disable();
  if (kind == kHostSystem) {
    startHostRun(handle().asUnsigned(), command, source, system, std::string(), set.cmd, batch, notify_ != 0);
  } else {
    uint32_t value = 0, byte = 0;
    int logged = 0;
    // The execute call takes a writable buffer, so it gets a copy of the command.
    std::string text = command;
    NylExecute(system.c_str(), text.data(), nullptr, 1024, &value, &byte, &logged);
  }
  if (check) source_->setFocus();
  {
    PgLastActionProfile store;
    // A start request may have replaced the named object by its program. The record is kept under
    // the object it named, so that the next request for that object finds the program and the set
    // again.
    const std::string key = lastActionKey_.empty() ? source : lastActionKey_;
    if (isBindCommand(set.cmd)) saveLastAction(store, key, source, "", label, "");
    else if (isUpdateCommand(set.cmd)) saveLastAction(store, key, source, "", "", label);
    else if (lastDefault().empty() || lastDefault() != label) saveLastAction(store, key, "", label, "", "");
  }
  // These three values belong to a single run. Left in place, they would give the next run the
  // object, modules or mode of this one.
  lastActionKey_.clear();
  modules_.clear();
  interactive_ = interactiveDefault_;
  infoArea_->resetColors();
  infoArea_->setInactiveText(IString(" "));
  infoArea_->refresh();
  IFrameWindow::enable();
}

// ---------------------------------------------------------------------------
// Start requests

void ProgramGeneratorWin::applyStartRequest(const StartRequest& r) {
  if (r.exit || r.immediateExit) {
    // Closing the window ends the dialogs it owns (an options notebook a run
    // waits on is cancelled); that run then starts nothing.
    ending_ = true;
    close();
    return;
  }
  lastDefault().clear();
  // A problem is reported but does not end the method: the fields are still filled as far as
  // possible, and the window is shown in place of the run.
  bool error = false;
  if (r.moreFiles) {
    pgMessage(msg::kMoreFiles, this);
    error = true;
  }
  std::string system, source, label;
  OptionSet set;
  const std::string sourceFile = r.sourceFile;
  if (!sourceFile.empty()) {
    // "<SYSTEM>object" names the system ahead of the object.
    source = sourceFile;
    // "<HOSTA>LIB/X" gives system HOSTA and source LIB/X. Without a ">" the whole text remains the
    // source and the default system is used.
    if (sourceFile[0] == '<')
      if (const std::size_t close = sourceFile.find('>'); close != std::string::npos) {
        system = sourceFile.substr(1, close - 1);
        source = sourceFile.substr(close + 1);
      }
    lastActionKey_ = source;
  } else if (r.prompt == 0) {
    pgMessage(msg::kNoSource, this);
    error = true;
  }
  // Keeps the object as it was named, since source may be replaced below by the program recorded
  // for it.
  const std::string objectPart = source;
  if (system.empty()) system = defaultSystemName();
  const int kind = hostKindOf(system);
  if (kind == kOtherSystem) {
    pgMessage(msg::kNoHostType, this);
    error = true;
  } else {
    if (const unsigned long i = findItem(*system_, system); i != IBaseListControl::notFound) {
      if (system_->selection() != i) system_->select(i);
    }
    // Covers the case that the system was selected already and no event loaded its lists; the
    // label below is looked up in them.
    if (optionSet_->count() == 0) systemSelected();
    const std::string action = r.action;
    if (!sourceFile.empty()) {
      if (action.empty()) {
        label = proposeOptionSet(source, kind, compileBindDefault_ != 0, true, r.sourceType);
      } else {
        label = action;
        if (action == "UPDPGM") {
          if (isMemberForm(source)) {
            const SourceParts p = splitSource(source);
            // For an update the named object is the module to put into the program, so it is kept
            // in modules_, for a member as "library/member".
            modules_ = p.library + "/" + p.member;
          } else {
            modules_ = source;
          }
        }
        if (action == "CRTPGM" || action == "UPDPGM") {
          PgLastActionProfile store;
          // The request names a module, while bind and update work on a program: the program
          // recorded for the module becomes the source. A set recorded for it takes precedence
          // over the plain action name.
          const LastActions last = readLastActions(store, source);
          source = last.program;
          const std::string recorded = action == "CRTPGM" ? last.create : last.update;
          if (!recorded.empty()) label = recorded;
          else if (r.prompt == 0) source.clear();
        }
      }
    }
    if (!label.empty()) {
      if (findOptionSet(label) == IBaseListControl::notFound) {
        pgMessage(msg::kNoOptionSet, this);
        error = true;
      } else {
        PgCompileOptionsProfile sets(kind == kHostSystem);
        readOptionSet(sets, label, set);
        if (set.cmd.empty()) {
          pgMessage(msg::kNoCommand, this);
          error = true;
        } else if (isBindCommand(set.cmd) || isUpdateCommand(set.cmd)) {
          PgLastActionProfile store;
          // Reads with objectPart because source may already hold the program, under which the
          // record is not kept.
          source = readLastActions(store, objectPart).program;
        }
      }
    }
  }
  // A system of no known kind leaves the rest untested.
  if (r.prompt == 0 && kind != kOtherSystem) {
    if (label.empty()) {
      pgMessage(msg::kNoOptionSet, this);
      error = true;
    } else if (source.empty() && (isBindCommand(set.cmd) || isUpdateCommand(set.cmd))) {
      pgMessage(msg::kNoBindSource, this);
      error = true;
    } else if (!source.empty() && isBindCommand(set.cmd)) {
      pgMessage(msg::kBindWithSource, this);
      error = true;
    }
  }
  // The fields are filled quietly so that the handlers do not propose another set or mark the
  // source as edited. The flag is cleared again on both ways, with and without an option set.
  quiet_ = true;
  source_->setText(IString(source));
  sourceChanged_ = false;
  if (const unsigned long i = findOptionSet(label); !label.empty() && i != IBaseListControl::notFound) {
    optionSet_->select(i);
    optionSet_->setText(optionSet_->itemText(i));
    command_->setText(IString(set.cmd));
    quiet_ = false;
    selectLanguage(set.lng);
  }
  quiet_ = false;
  // "I" asks for an interactive run, another mode for a batch run, and an empty one for the user's
  // default. The choice lasts until runOptionSet has finished a run.
  if (r.mode[0]) interactive_ = std::string(r.mode) == "I" ? 1 : 0;
  else interactive_ = interactiveDefault_;
  updateButtonStates();
  // When the window is shown, modules_ and lastActionKey_ stay set, so a run the user then starts
  // with the button still uses the request's modules and is recorded under its object.
  if (r.prompt || error) {
    source_->setFocus();
    show();
    setFocus();
    return;
  }
  runOptionSet(system, label, source, false);
}
