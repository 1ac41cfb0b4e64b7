// The prompt page base and its dispatch: a page is built from its dialog
// template in the prompter resource library, loads its fields from the
// working line, stores them back and runs modally with help.
#include "rpg/rpgparser/prompt.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>

#include "platform/classlib/gui/igraphics.h"
#include "platform/classlib/gui/imsgbox.h"
#include "platform/classlib/iresourcelibrary.h"
#include "rpg/rpgparser/rpgparser.h"

namespace rpgparser {

std::int16_t largePromptResources = 0;
QuilletCONTEXT* promptContext = nullptr;

namespace {

// rows 0-29 by LineLayout; the fields come with each page.
constexpr PromptLayout kLayouts[] = {
    {0, nullptr, 0, 0, 0, 0},
    {15900, nullptr, 0, 0, 15923, 0},
    {15800, nullptr, 0, 1, 15922, 0},
    {15200, nullptr, 'H', 2, 15901, 0},
    {15300, nullptr, 'F', 15, 15902, 5},
    {15320, nullptr, 'F', 2, 15903, 5},
    {15400, nullptr, 'D', 10, 15904, 7},
    {15420, nullptr, 'D', 2, 15905, 7},
    {15430, nullptr, 'D', 2, 15906, 8},
    {15850, nullptr, 'P', 4, 15907, 10},
    {15875, nullptr, 'P', 2, 15908, 10},
    {15500, nullptr, 'I', 18, 15909, 0},
    {15520, nullptr, 'I', 15, 15910, 0},
    {15530, nullptr, 'I', 14, 15912, 0},
    {15550, nullptr, 'I', 3, 15911, 0},
    {15560, nullptr, 'I', 8, 15913, 0},
    {15600, nullptr, 'C', 12, 15914, 0},
    {15620, nullptr, 'C', 6, 15915, 18},
    {15630, nullptr, 'C', 2, 15916, 18},
    {15640, nullptr, ' ', 2, 15924, 20},
    {15650, nullptr, ' ', 1, 15925, 20},
    {15660, nullptr, ' ', 2, 15926, 0},
    {15700, nullptr, 'O', 10, 15917, 0},
    {15720, nullptr, 'O', 4, 15918, 0},
    {15730, nullptr, 'O', 8, 15919, 25},
    {15750, nullptr, 'O', 2, 15920, 25},
    {15760, nullptr, 'O', 6, 15921, 0},
    {15810, nullptr, 0, 1, 15923, 0},
    {15810, nullptr, 0, 1, 15923, 0},
    {15810, nullptr, 0, 1, 15923, 0},
    {0xFFFF, nullptr, '\xFF', 0xFFFF, 0xFFFF, 0xFFFF},
};

PromptLayout layoutRows[std::size(kLayouts)];

std::unique_ptr<IResourceLibrary>& resourceLibrary() {
  static std::unique_ptr<IResourceLibrary> library;
  return library;
}

}  // namespace

const PromptLayout* promptLayouts() {
  static const bool filled = [] {
    std::copy(std::begin(kLayouts), std::end(kLayouts), layoutRows);
    for (int i = 0; i < variant.promptFieldCountCount; ++i)
      layoutRows[variant.promptFieldCounts[i].layout].fieldCount = variant.promptFieldCounts[i].count;
    return true;
  }();
  (void)filled;
  return layoutRows;
}

PromptArea& promptArea() {
  static PromptArea area;
  return area;
}

const char* promptResourceNameFor(int width, int height) {
  largePromptResources = (height >= 768 && width >= 1024) ? 1 : 0;
  return largePromptResources ? variant.promptResourcesLarge : variant.promptResourcesSmall;
}

const char* promptResourceName() {
  const IRectangle desk = IWindow::desktopRect();
  return promptResourceNameFor(static_cast<int>(desk.width()), static_cast<int>(desk.height()));
}

const IResourceLibrary* promptResources() {
  auto& library = resourceLibrary();
  if (!library) {
    try {
      library = std::make_unique<IResourceLibrary>(promptResourceName());
    } catch (const IException&) {
      return nullptr;
    }
  }
  return library.get();
}

// At the first open: the edition for the desktop of now, opened once.
int LoadPromptResources() {
  if (resourcesLoaded == 0) {
    auto& library = resourceLibrary();
    const char* name = promptResourceName();
    if (!library || std::strcmp(library->fileName().str().c_str(), name) != 0) {
      try {
        library = std::make_unique<IResourceLibrary>(name);
      } catch (const IException&) {
        library.reset();
      }
    }
  }
  resourcesLoaded = 1;
  return 0;
}

void setPromptFont(IWindow* window) {
  if (!window) return;
  IFont font;
  const unsigned long size = IWindow::desktopWindow() ? IWindow::desktopWindow()->font().pointSize() : font.pointSize();
  font.setPointSize(size > 2 ? size - 2 : size);
  window->setFont(font);
}

namespace {

IResourceId promptId(unsigned long id) {
  const IResourceLibrary* library = promptResources();
  if (!library) ITHROW(IAccessError("the prompter resources are not loaded", id));
  return IResourceId(id, *library);
}

// The highlight pair of the field with the focus and the normal pair.
const IColor kFocusText(0, 0, 0), kFocusBack(255, 255, 192);
const IColor kNormalText(0, 0, 0), kNormalBack(255, 255, 255);

}  // namespace

PromptPage::PromptPage(unsigned long dialogId, IWindow* owner, PromptArea* area)
    : IFrameWindow(promptId(dialogId), owner), area_(area), commands_(*this), focus_(*this) {
  help_ = std::make_unique<IMerrowHelpWindow>(promptId(kPromptHelpTable), this);
  if (area_->helpLibrariesAdded == 0) {
    try {
      help_->addLibraries(variant.promptHelpFiles);
      help_->setTitle(promptResources()->loadString(kPromptHelpTitle));
      area_->helpLibrariesAdded = 1;
    } catch (const IException& e) {
      IMessageBox(owner).show(e.text(), IMessageBox::okButton | IMessageBox::errorIcon);
    }
  }
  promptContext = session().context;
  if (largePromptResources != 1) {
    // The small edition has no room for the preview.
    for (unsigned long id : {kPreviewLabel, kLinePreview})
      if (IWindow* w = windowWithId(id)) w->hide();
  } else {
    previewLabel_ = dynamic_cast<IStaticText*>(windowWithId(kPreviewLabel));
    preview_ = dynamic_cast<IEntryField*>(windowWithId(kLinePreview));
    for (IWindow* w : {static_cast<IWindow*>(previewLabel_), static_cast<IWindow*>(preview_)}) {
      if (!w) continue;
      IFont f("Monospace", font().pointSize());
      w->setFont(f);
    }
    if (preview_) {
      preview_->setLimit(101);
      preview_->setText(IString(session().line));
    }
  }
  helpButton_ = dynamic_cast<IPushButton*>(windowWithId(kPromptHelp));
  if (helpButton_) helpButton_->setHelpButton();
  if (session().lineRecord && session().lineRecord->nextRun == 0) session().lineRecord->runWritten = 0;
  focus_.handleEventsFor(this);
  commands_.handleEventsFor(this);
}

PromptPage::~PromptPage() {
  for (IWindow* field : focusFields_) focus_.stopHandlingEventsFor(field);
  commands_.stopHandlingEventsFor(this);
  focus_.stopHandlingEventsFor(this);
}

void PromptPage::loadField(IEntryField* field, const PromptField& d) {
  std::string text(session().line + d.offset, d.length);
  const std::size_t end = text.find_last_not_of(' ');
  text.resize(end == std::string::npos ? 0 : end + 1);
  field->setLimit(d.length == 20 ? 2000 : d.length);
  field->setText(IString(text));
  // Focus comes to the field itself: the page follows it there.
  focus_.handleEventsFor(field);
  focusFields_.push_back(field);
}

void PromptPage::storeField(IEntryField* field, const PromptField& d) {
  std::string text = field->text().str();
  if (text.size() > d.length) text.resize(d.length);
  char* columns = session().line + d.offset;
  std::memset(columns, ' ', d.length);
  if (d.alignment == 2) {
    const std::size_t end = text.find_last_not_of(' ');
    text.resize(end == std::string::npos ? 0 : end + 1);
    std::memcpy(columns + d.length - text.size(), text.data(), text.size());
  } else {
    std::memcpy(columns, text.data(), text.size());
  }
}

bool PromptPage::command(unsigned long id) {
  switch (id) {
    case kPromptOk:
      storeFields();
      if (PromptOkStep(&session(), this)) dismiss(kPromptOk);
      return true;
    case kPromptNext:
      storeFields();
      PromptNextStep(&session(), this);
      dismiss(kPromptNext);
      return true;
    case kPromptSelectLayout:
      session().selection = 1;
      dismiss(kPromptSelectLayout);
      return true;
    case kPromptCancel:
    case 2:
      cancelStep();
      dismiss(0);
      if (owner()) owner()->setFocus();
      return true;
    default:
      return false;
  }
}

void PromptPage::closeWindow() {
  if (isModal()) {
    command(kPromptCancel);
    return;
  }
  IFrameWindow::closeWindow();
}

void PromptPage::cancelStep() {
  PromptLine* line = session().lineRecord;
  FileStruct* file = session().document;
  if (!line || !file) return;
  if (line->nextRun) {
    line->multiLine = 0;
    file->autoSyntaxCheck = line->savedSyntaxCheck;
  }
  if (line->nextRun && file->autoSyntaxCheck && line->runWritten) {
    SyntaxCheckPart(session().context, line->element, line->element, file);
    line->nextRun = 0;
  }
}

void PromptPage::gotFocus(IWindow* control) {
  if (!control) return;
  control->setForegroundColor(kFocusText);
  control->setBackgroundColor(kFocusBack);
}

void PromptPage::lostFocus(IWindow* control) {
  if (control) {
    control->setForegroundColor(kNormalText);
    control->setBackgroundColor(kNormalBack);
  }
  storeFields();
  if (largePromptResources == 1 && preview_) preview_->setText(IString(session().line));
}

bool PromptPage::Commands::command(ICommandEvent& event) { return page_.command(event.commandId()); }

bool PromptPage::Commands::systemCommand(ICommandEvent& event) {
  if (event.commandId() != IMessageId::close) return false;
  return page_.command(2);
}

bool PromptPage::Focus::gotFocus(IControlEvent& event) {
  page_.gotFocus(event.window());
  return true;
}

bool PromptPage::Focus::lostFocus(IControlEvent& event) {
  page_.lostFocus(event.window());
  return true;
}

namespace {

// Pages by dialog id; each page's own part adds its class here.
PromptPage* makePage(unsigned long, IWindow*, PromptArea*) { return nullptr; }

}  // namespace

namespace {

// The class library's window of the editor view, else the desktop.
IWindow* ownerWindow(PromptSession* session) {
  try {
    const auto handle = static_cast<unsigned long>(reinterpret_cast<std::uintptr_t>(session->window));
    if (handle != 0)
      if (IWindow* window = IWindow::windowWithHandle(IWindowHandle(handle))) return window;
    return IWindow::desktopWindow();
  } catch (...) {
    return nullptr;
  }
}

}  // namespace

std::int16_t runPromptPage(const PromptLayout* row, PromptSession* session) {
  IWindow* owner = ownerWindow(session);
  PromptArea& area = promptArea();
  area.session = session;
  area.layout = row;
  area.helpLibrariesAdded = 0;
  QuilletDialogUp(1);
  std::int16_t result = 0;
  if (row->dialogId == kLayoutSelectionWindow && session->lineRecord) session->lineRecord->runWritten = 0;
  if (std::unique_ptr<PromptPage> page{makePage(row->dialogId, owner, &area)}) {
    page->setFocus();
    result = static_cast<std::int16_t>(page->showModally() & 0xFFFF);
  }
  QuilletDialogUp(0);
  if (result != kPromptNext && result != kPromptOk && result != kPromptSelectLayout) result = 0;
  return result;
}

}  // namespace rpgparser
