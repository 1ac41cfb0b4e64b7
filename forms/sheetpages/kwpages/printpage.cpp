/*
 * Lets the user choose one of four parameter forms with radio buttons and keeps the keyword and
 * the controls in step both ways. refreshPage() carries the keyword into the controls;
 * controlSelected() and controlLeft() go the other way through write(), which clears the
 * parameters and stores those of one form. The outer buttons split into none, file and choice, and
 * an inner pair divides the choice again, so the form shown is read from both groups. The
 * inherited flag refreshing is up while code sets controls, so that controlEdited() does not take
 * such a change for typing.
 */
#include "forms/sheetpages/kwpages/printpage.h"

#include <string>

#include "forms/formshell/strings.h"
#include "forms/sheetpages/kit/validatekit.h"
#include "forms/sheetpages/kit/widgets.h"
#include "forms/sheetpages/kwpages/configured.h"
#include "forms/sheetpages/paramguis/pagespin.h"

namespace {
constexpr par_type kPrintIndicator = parameterKind(23), kPrinterFile = parameterKind(31),
                   kMessageText = parameterKind(6);
// The printer file an empty file entry stands for.
constexpr const char* kDefaultFile = "F";
// Both the spin button's range and the check in controlLeft() use these bounds, so the control and
// the message it gives cannot drift apart.
constexpr long kLowestIndicator = 1, kHighestIndicator = 99;

// The width follows the limit at 8 units a character plus 16, but stops growing at 30 characters:
// a limit of 10 gives 96, a limit of 50 gives 256 and not 416.
std::unique_ptr<IEntryField> nameEntry(IWindow* parent, IWindow* owner, unsigned long limit) {
  auto entry = std::make_unique<IEntryField>(kwWidget::nextWindowId(), parent, owner);
  entry->setLimit(limit);
  entry->setMinimumSize(ISize(std::min<unsigned long>(limit, 30) * 8 + 16, entry->font().maxCharHeight() + 10));
  return entry;
}
}  // namespace

PRINT_KeywordPage::PRINT_KeywordPage(IWindow* parent, KeywordNode* keyword) : KeywordInputPage(parent, keyword) {
  setHelpId(helpPanel);
  fileGroup = std::make_unique<IGroupBox>(kwWidget::nextWindowId(), this, this);
  choiceGroup = std::make_unique<IGroupBox>(kwWidget::nextWindowId(), this, this);
  fileCanvas = std::make_unique<IMultiCellCanvas>(kwWidget::nextWindowId(), this, this);
  choiceCanvas = std::make_unique<IMultiCellCanvas>(kwWidget::nextWindowId(), this, this);
  // The parent may be the page or a canvas, while the owner is the page for all five buttons.
  auto radio = [this](IWindow* parentWindow, unsigned long id, const char* fallback) {
    return std::make_unique<IRadioButton>(kwWidget::nextWindowId(), parentWindow, this, IRectangle(),
                                          kwResourceText(id, fallback));
  };
  none = radio(this, 11043, "No parameter");
  choice = radio(this, 11039, "Program or indicator");
  fileForm = radio(this, 11044, "Printer file");
  // The two choices inside form a group of their own.
  program = radio(choiceCanvas.get(), 11041, "*PGM");
  indicator = radio(choiceCanvas.get(), 11040, "Response indicator");
  addToCell(none.get(), 3, 2);
  addToCell(fileGroup.get(), 2, 4, 4, 4);
  addToCell(fileForm.get(), 3, 4);
  addToCell(fileCanvas.get(), 3, 6, 2, 1);
  addToCell(choiceGroup.get(), 2, 8, 4, 4);
  addToCell(choice.get(), 3, 8);
  addToCell(choiceCanvas.get(), 3, 10, 2, 1);

  auto label = [](IMultiCellCanvas* canvas, unsigned long id, const char* fallback, unsigned long column,
                  unsigned long row) {
    auto* l = new IStaticText(kwWidget::nextWindowId(), canvas, canvas, IRectangle(), kwResourceText(id, fallback));
    canvas->addToCell(l, column, row);
    return l;
  };
  own(label(fileCanvas.get(), 10461, "Library", 2, 1));
  own(label(fileCanvas.get(), 10646, "File", 2, 2));
  library = nameEntry(fileCanvas.get(), this, 10);
  printerFile = nameEntry(fileCanvas.get(), this, 10);
  fileCanvas->addToCell(library.get(), 4, 1);
  fileCanvas->addToCell(printerFile.get(), 4, 2);
  fileCanvas->setColumnWidth(1, 14);
  fileCanvas->setColumnWidth(3, 7);

  choiceCanvas->addToCell(program.get(), 2, 1, 3, 1);
  choiceCanvas->addToCell(indicator.get(), 2, 2, 3, 1);
  own(label(choiceCanvas.get(), 10720, "Indicator", 3, 3));
  // An indicator typed beyond 1 to 99 is named, and never written.
  spin = std::make_unique<KeywordSpinButton>(kwWidget::nextWindowId(), choiceCanvas.get(), 2, kLowestIndicator,
                                          kHighestIndicator, 1);
  spin->setMinimumSize(ISize(60, spin->font().maxCharHeight() + 10));
  choiceCanvas->addToCell(spin.get(), 4, 3);
  withText = std::make_unique<ICheckBox>(kwWidget::nextWindowId(), choiceCanvas.get(), this, IRectangle(),
                                         kwResourceText(11048, "Message text"));
  choiceCanvas->addToCell(withText.get(), 3, 4);
  text = nameEntry(choiceCanvas.get(), this, 50);
  choiceCanvas->addToCell(text.get(), 4, 4);
  choiceCanvas->setColumnWidth(1, 14);
  choiceCanvas->setColumnWidth(2, 7);
  for (IWindow* w : {static_cast<IWindow*>(library.get()), static_cast<IWindow*>(printerFile.get()),
                     static_cast<IWindow*>(spin.get()), static_cast<IWindow*>(text.get())})
    watch(w);
  setSizes({{1, 7}, {2, 7}, {5, 7}, {6, 7}}, {{1, 7}, {12, 7}});
  fillBeyond(6, 12);
  // Comes last because refreshPage() reaches through the buttons, entries, spin button and check
  // box made above.
  refreshPage(kShowEveryValue, nullptr);
}

PRINT_KeywordPage::~PRINT_KeywordPage() = default;

// Works without a keyword too, by falling back on TK_PRINT. Callers test the result for 0 before
// they look for or create a parameter with it.
tokens PRINT_KeywordPage::programToken() const {
  return kwpages::valueToken(keyword ? keyword->keywordId() : TK_PRINT, "*PGM");
}

// The outer buttons are read first, so the inner pair counts only under the choice button. With
// the choice on and neither inner button set, the answer is program.
PRINT_KeywordPage::Form PRINT_KeywordPage::shownForm() const {
  if (fileForm->isSelected()) return Form::file;
  if (choice->isSelected()) return indicator->isSelected() ? Form::indicator : Form::program;
  return Form::none;
}

// The text entry needs two things, the indicator form and the ticked box, so the box must have its
// final state before this is called.
void PRINT_KeywordPage::enableForms(Form form) {
  const bool choosing = form == Form::program || form == Form::indicator;
  program->enable(choosing);
  indicator->enable(choosing);
  library->enable(form == Form::file);
  printerFile->enable(form == Form::file);
  spin->enable(form == Form::indicator);
  withText->enable(form == Form::indicator);
  text->enable(form == Form::indicator && withText->isSelected());
}

// When the keyword holds parameters of several forms, the file wins over the indicator and the
// indicator over *PGM: a file together with an indicator is shown as a file. A keyword with none
// of them shows the first button.
int PRINT_KeywordPage::refreshPage(MNotifier::ChangeId, MNotifier::MNotificationData*) {
  if (refreshing || isOwnChange() || !keyword) return 1;
  // While this is set, controlEdited() returns at once and a nested refreshPage() does nothing, so
  // the names put in below are not checked as if they were typed.
  refreshing = 1;
  ND_Parm* number = keyword->findParameterOfKind(kPrintIndicator);
  const tokens pgm = programToken();
  ND_Parm* programParm = pgm ? keyword->findParameter(pgm) : nullptr;
  ND_Parm* fileParm = keyword->findParameterOfKind(kPrinterFile);
  ND_Parm* message = keyword->findParameterOfKind(kMessageText);
  Form form = Form::none;
  if (fileParm) {
    form = Form::file;
    const TarsinFileName name(parameterText(fileParm).c_str());
    library->setText(name.library());
    printerFile->setText(name.fileName());
  } else if (number) {
    form = Form::indicator;
    spin->spinTo(number->parmValue.num16);
    // A text switched on but not typed yet keeps its box.
    if (message || text->text().length()) withText->select(message != nullptr);
    // Has to follow the decision on the box, which looks at the text still in the entry. Without a
    // message parameter the entry is emptied.
    text->setText(message ? shownText(message, 1, 0) : IString());
  } else if (programParm) {
    form = Form::program;
  }
  none->select(form == Form::none);
  fileForm->select(form == Form::file);
  choice->select(form == Form::program || form == Form::indicator);
  program->select(form == Form::program);
  indicator->select(form == Form::indicator);
  // The box is settled by now, and enableForms() reads it to decide on the text entry.
  enableForms(form);
  refreshing = 0;
  return 1;
}

// A library is a name of 10, *LIBL or *CURLIB; a file a name of 10 (an
// empty one stands for the default file); either may be a program field
// written with "&" before its name.
unsigned long PRINT_KeywordPage::nameFault(IWindow* control) const {
  const IString typed = IString::strip(control->text());
  // The ampersand is tested before the kind of entry, so a program field is checked by the same
  // rule in both entries.
  if (typed.length() && typed.c_str()[0] == '&') return kwAmpersandFieldNameValidation().validate(typed);
  if (control == library.get()) return kwLibraryNameValidation(1).validate(typed);
  // An empty file entry is no fault, since write() fills in the default. An empty library gets no
  // such exemption and goes through its validation above.
  return typed.length() ? kwFileNameValidation(0).validate(typed) : 0;
}

// The keyword holds the parameters of the one form chosen; a file form with
// a name that is none keeps the keyword as it is.
void PRINT_KeywordPage::write(Form form) {
  if (!keyword) return;
  // The test must stand before stripParameters(), or the stored names would be lost to a faulty
  // entry. The entries are still enabled on this way out, so that the user can reach the name and
  // correct it.
  if (form == Form::file && (nameFault(library.get()) || nameFault(printerFile.get()))) {
    enableForms(form);
    return;
  }
  // Clearing everything first means no form has to know the others' parameters: going from an
  // indicator with a text to a file drops both indicator and text.
  keyword->stripParameters();
  switch (form) {
    case Form::none: break;
    case Form::file: {
      IString file = IString::upperCase(IString::strip(printerFile->text()));
      // The default is put into the entry as well as the keyword, so the page shows what is
      // stored. The flag around setText() keeps controlEdited() from treating it as typing.
      if (!file.length()) {
        file = kDefaultFile;
        refreshing = 1;
        printerFile->setText(file);
        refreshing = 0;
      }
      const TarsinFileName name(file.c_str(), IString::upperCase(IString::strip(library->text())).c_str());
      keyword->createParameter(kPrinterFile, name.c_str(), 0);
      break;
    }
    case Form::program:
      // Without a token nothing is created, and the keyword is left with no parameters, as in the
      // first form.
      if (const tokens pgm = programToken()) keyword->createParameter(pgm, 0, 0);
      break;
    case Form::indicator:
      keyword->createParameter(kPrintIndicator, static_cast<short>(spin->value()), 0);
      // A ticked box with an empty entry stores the indicator alone. refreshPage() leaves the box
      // as it is in that state, so the tick is not lost before a text is typed.
      if (withText->isSelected() && text->text().length())
        keyword->createParameter(kMessageText, quotedText(text->text(), 1, 0).c_str(), 0);
      break;
  }
  // Announced once, after the last parameter is in place, so that listeners do not meet a keyword
  // that is half rewritten.
  notifyKeywordChange();
  enableForms(form);
}

void PRINT_KeywordPage::controlSelected(IWindow* control) {
  // The button pressed names the form; the others of its group go off.
  Form form = shownForm();
  // Each test also asks whether the button is on, because a button that has just gone off names no
  // form; the form read at the start then stands.
  if (control == none.get() && none->isSelected())
    form = Form::none;
  else if (control == fileForm.get() && fileForm->isSelected())
    form = Form::file;
  else if (control == choice.get() && choice->isSelected())
    form = indicator->isSelected() ? Form::indicator : Form::program;
  else if (control == program.get() && program->isSelected())
    form = Form::program;
  else if (control == indicator.get() && indicator->isSelected())
    form = Form::indicator;
  else if (control == withText.get())
    text->enable(withText->isSelected());
  // Both groups are set from the one form. Choosing the file form also clears the inner pair, so
  // coming back through the choice button starts at *PGM even if the indicator was chosen before.
  refreshing = 1;
  none->select(form == Form::none);
  fileForm->select(form == Form::file);
  choice->select(form == Form::program || form == Form::indicator);
  program->select(form == Form::program);
  indicator->select(form == Form::indicator);
  refreshing = 0;
  write(form);
}

// The library and the file are names, checked as they are typed; the
// message text stays as typed.
void PRINT_KeywordPage::controlEdited(IWindow* control) {
  if (refreshing || (control != library.get() && control != printerFile.get())) return;
  raiseToUpperCase(control);
  // The result is kept even when it is 0, which replaces the fault found at an earlier keystroke.
  pendingMessageId = nameFault(control);
  pendingMessageIsWarning = 0;
  showPending(control, control->text());
}

void PRINT_KeywordPage::controlLeft(IWindow* control, Leave why) {
  if (control == spin.get()) {
    // A value out of range returns before write() is reached. With 5 stored and 0 typed, the 0 is
    // copied for the message, refreshPage() brings back the 5, and the message names 0, 1 and 99.
    const unsigned long fault = kwIntegerRangeValidation(kLowestIndicator, kHighestIndicator).validate(spin->value());
    if (fault) {
      // The indicator stored comes back; the range stays said.
      const IString typed(std::to_string(spin->value()).c_str());
      refreshPage(kShowEveryValue, nullptr);
      if (PropertiesWindow* window = PropertiesWindow::propWindow())
        window->showMessage(fault, typed, IString(std::to_string(kLowestIndicator).c_str()),
                            IString(std::to_string(kHighestIndicator).c_str()));
      return;
    }
  }
  if ((control == library.get() || control == printerFile.get()) && nameFault(control)) {
    // A name that is none stays named until the focus goes; then the
    // stored one comes back.
    if (why != Leave::focusLoss) return;
    pendingMessageId = 0;
    // The whole page is rebuilt from the keyword, not just this entry. If the file button was
    // pressed over a stored *PGM and the name is still faulty, write() has changed nothing, so the
    // page returns to *PGM.
    refreshPage(kShowEveryValue, nullptr);
    showPending(control, IString());
    return;
  }
  // Reached with names that pass and an indicator in range, or from the text entry; the form on
  // show is written whether or not its value changed.
  write(shownForm());
}

namespace kwpages {
PropertiesPage* makePrintPage(IWindow* parent, KeywordNode* keyword) { return new PRINT_KeywordPage(parent, keyword); }
}  // namespace kwpages
