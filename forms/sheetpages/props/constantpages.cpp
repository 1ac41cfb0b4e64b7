// The pages of constants: text, date and message constants.
#include "forms/sheetpages/props/constantpages.h"

#include <algorithm>

#include "forms/sheetpages/props/pageshared.h"
#include "forms/formmodel/typedtext.h"

// ---- constants ----------------------------------------------------------------

unsigned long TextConstantPage::toLiteral(const IString& shown, Literal kind, IString& literal) {
  IString body(shown);
  if (kind != plain) body.strip();
  if (!body.length()) return pagemsg::emptyText;
  if (kind == hexadecimal) {
    const std::string digits(body.c_str(), body.length());
    if (digits.size() % 2) return pagemsg::oddHexDigits;
    for (const char c : digits)
      if (!std::isxdigit(static_cast<unsigned char>(c))) return pagemsg::notHexDigit;
    kwHexLiteralConverter hex;
    hex.toSource(body);
  } else if (kind == graphic) {
    // Double-byte characters only, as the records hold them; the literal
    // puts the shift characters round them.
    std::string held = doubleByteRunsForRecords(body.str());
    std::string checked;
    if (!typedTextForRecords(held.c_str(), checked) || !DString(IString(checked)).isPureDoubleByte())
      return vkmsg::kNotGraphic;
    if (held.front() == DString::shiftOut) held.erase(0, 1);
    if (held.back() == DString::shiftIn) held.pop_back();
    body = IString(held);
    kwGraphicLiteralConverter graphicLiteral;
    graphicLiteral.append(new kwApostropheConverter);
    graphicLiteral.toSource(body);
  } else {
    // The double-byte runs of a plain text go between the shift characters.
    body = IString(doubleByteRunsForRecords(body.str()));
    kwQuoteConverter quote(1);
    quote.append(new kwApostropheConverter);
    quote.toSource(body);
  }
  literal = body;
  return 0;
}

IString TextConstantPage::toShown(const IString& literal, Literal& kind) {
  IString shown(literal);
  const char* t = literal.c_str();
  const unsigned n = literal.length();
  if (n >= 3 && (t[0] == 'X' || t[0] == 'x') && t[1] == '\'') {
    kind = hexadecimal;
    kwHexLiteralConverter hex;
    hex.toDisplay(shown);
  } else if (n >= 3 && (t[0] == 'G' || t[0] == 'g') && t[1] == '\'') {
    kind = graphic;
    kwGraphicLiteralConverter graphicLiteral;
    graphicLiteral.append(new kwApostropheConverter);
    graphicLiteral.toDisplay(shown);
  } else {
    kind = plain;
    if (n >= 2 && t[0] == '\'' && t[n - 1] == '\'') {
      // Only the enclosing apostrophes go; blanks inside the literal stay.
      shown = IString(std::string(t + 1, n - 2));
      kwApostropheConverter apostrophes;
      apostrophes.toDisplay(shown);
    }
  }
  return shown;
}

TextConstantPage::TextConstantPage(IWindow* parent, TextConstantNode& constant)
    : ConstantFieldPage(parent, &constant, pageid::textConstant),
      constant(constant),
      canvas(kwWidget::nextWindowId(), this, this),
      textLabel(kwWidget::nextWindowId(), &canvas, &canvas, IRectangle(), pageText(kTextFlyOver)),
      text(kwWidget::nextWindowId(), &canvas, this) {
  helpId_ = 28058;
  // The forms as picture buttons in a row: characters, graphic and, where
  // the file takes them, hexadecimal.
  struct Form {
    Literal kind;
    unsigned long bitmap, label;
    unsigned long column;
  };
  static constexpr Form forms[] = {{plain, 3119, kPlainLabel, 3}, {graphic, 3136, kGraphicLabel, 4},
                                   {hexadecimal, 3137, kHexLabel, 5}};
  for (const Form& f : forms) {
    if (f.kind == hexadecimal && !DDSModel::isPRTF()) continue;
    kinds[f.kind] = std::make_unique<ILatchButton>(kwWidget::nextWindowId(), &canvas, this, f.bitmap, pageText(f.label));
    canvas.addToCell(kinds[f.kind].get(), f.column, 1);
  }
  canvas.addToCell(&textLabel, 1, 1);
  // Thirty characters wide, however many it takes.
  text.setMinimumSize(ISize(30 * text.font().avgCharWidth() + 16, text.font().maxCharHeight() + 10));
  canvas.addToCell(&text, 6, 1);
  canvas.setColumnWidth(2, 7);
  canvas.setColumnWidth(6, 0, true);
  addToCell(&canvas, 2, 2);
  for (unsigned long r : {3ul, 4ul}) setRowHeight(r, 0);
  text.setLimit(maxTextLength(DDSModel::isPRTF() != 0, constant.primaryDisplaySize()));
  relay.watch(&text);
  relay.onLeave = [this](IWindow* control, Leave) {
    if (control == &text) writeText();
  };
  relay.onEdit = [this](IWindow* control) {
    if (control != &text) return 0;
    IString literal;
    checkWhileTyping(text, toLiteral(text.text(), shownKind, literal), text.text());
    return 0;
  };
  relay.onCommand = [this](unsigned long id) {
    for (int i = 0; i < 3; ++i)
      if (kinds[i] && kinds[i]->id() == id) {
        // The forms exclude each other: the one pressed stays down.
        shownKind = static_cast<Literal>(i);
        latchOnly(shownKind);
        writeText();
        return 1;
      }
    return 0;
  };
  showText();
}

void TextConstantPage::latchOnly(Literal kind) {
  for (int i = 0; i < 3; ++i)
    if (kinds[i]) kinds[i]->setLatched(i == kind);
}

void TextConstantPage::connectFlyOverHelp() {
  ConstantFieldPage::connectFlyOverHelp();
  // As the kit's widgets: the text of the id, in the tip and the
  // information area alike.
  IFlyOverHelpHandler& handler = flyOverHelp().handler();
  handler.setHelpText(text.handle(), kTextFlyOver, kTextFlyOver);
  const unsigned long texts[] = {kTextFlyOver, kHexFlyOver, kGraphicFlyOver};
  for (int i = 0; i < 3; ++i)
    if (kinds[i]) handler.setHelpText(kinds[i]->handle(), texts[i], texts[i]);
}

unsigned long TextConstantPage::maxTextLength(bool printer, unsigned short primaryDisplaySize) {
  if (printer) return 32752;
  // The whole screen of the primary display size: 27 by 132 or 24 by 80.
  return primaryDisplaySize == 1 ? 3564 : 1920;
}

void TextConstantPage::writeText() {
  const Literal kind = shownKind;
  IString literal;
  unsigned long message = toLiteral(text.text(), kind, literal);
  // The literal as the page shows and compares it.
  const IString shownLiteral(textForWindows(literal.str()));
  // Only a printer file holds hexadecimal constants: a constant of another
  // file shown in that form keeps its literal rather than becoming a text.
  if (!message && kind == hexadecimal && !DDSModel::isPRTF() && shownLiteral != written) {
    showPageMessage(pagemsg::notInThisFile, pageText(kHexLabel));
    makeSound(Sounds(0));
    return;
  }
  if (message) {
    // Refused: the constant keeps its text.
    showPageMessage(message, text.text());
    makeSound(Sounds(0));
    return;
  }
  clearPageMessage();
  if (shownLiteral == written) return;
  // The DFT keyword holds the literal as the source writes it; the constant
  // shows the text.
  ND_Keyword* dft = constant.findKeyword(TK_DFT);
  if (!dft || !dft->firstParm) return;
  written = shownLiteral;
  KeywordNode(dft).replaceParameter(literal.c_str(), dft->firstParm->parmType, 1);
  constant.setDFTKeyword(kind == plain ? doubleByteRunsForRecords(text.text().str()).c_str() : literal.c_str(), 1);
}

int TextConstantPage::refreshPage(MNotifier::ChangeId id, MNotifier::MNotificationData* data) {
  showText();
  return ConstantFieldPage::refreshPage(id, data);
}

void TextConstantPage::showText() {
  Literal kind = plain;
  ND_Keyword* dft = constant.findKeyword(TK_DFT);
  written = dft && dft->firstParm ? KeywordNode(dft).parameterAsString(dft->firstParm, nullptr) : constant.asText();
  // The records hold the workstation's code page; the page shows and
  // compares the text as the window has it.
  written = IString(textForWindows(written.str()));
  text.setText(toShown(written, kind));
  // Hexadecimal constants belong to printer files; one read from another
  // file keeps its form, without a button, until another is chosen.
  shownKind = kind;
  latchOnly(kind);
}

// ---- date constants ----------------------------------------------------------------

namespace {
constexpr unsigned long kSampleLabel = 10099, kDateHelp = 28252;
// A check box that puts the choice in force, and the texts of its entries.
struct DateChoice {
  unsigned long textId;
  unsigned long entries[2];
  const char* values[2];  // the first is what DATE without it means
};
constexpr DateChoice kDateChoices[] = {{11002, {11003, 11004}, {"*JOB", "*SYS"}},
                                       {11005, {11006, 11007}, {"*Y", "*YY"}}};
// The token of a value name of the keyword's vocabulary; 0 when none.
unsigned valueTokenOf(tokens keyword, const char* name) {
  for (unsigned t = 1; t < 1000; ++t)
    if (const char* n = keywordValueName(keyword, t); n && std::strcmp(n, name) == 0) return t;
  return 0;
}
}  // namespace

DateConstantPage::DateConstantPage(IWindow* parent, FieldNode& constant)
    : ConstantFieldPage(parent, &constant),
      constant(constant),
      sampleCanvas(kwWidget::nextWindowId(), this, this),
      sampleLabel(kwWidget::nextWindowId(), &sampleCanvas, this, IRectangle(), pageText(kSampleLabel)),
      sampleField(kwWidget::nextWindowId(), &sampleCanvas, this),
      dateSourceSwitch(kwWidget::nextWindowId(), &sampleCanvas, this, IRectangle(), pageText(kDateChoices[0].textId)),
      yearFormatSwitch(kwWidget::nextWindowId(), &sampleCanvas, this, IRectangle(), pageText(kDateChoices[1].textId)),
      dateSourceSelector(kwWidget::nextWindowId(), &sampleCanvas, this, IRectangle(), IComboBox::readOnlyDropDown),
      yearFormatSelector(kwWidget::nextWindowId(), &sampleCanvas, this, IRectangle(), IComboBox::readOnlyDropDown) {
  sampleField.setReadOnly(true);
  sampleField.setLimit(12);
  kwShowReadOnly(&sampleField);
  sampleField.setMinimumSize(ISize(120, sampleField.font().maxCharHeight() + 10));
  sampleCanvas.addToCell(&sampleLabel, 1, 1);
  sampleCanvas.addToCell(&sampleField, 1, 2);
  ICheckBox* switches[] = {&dateSourceSwitch, &yearFormatSwitch};
  IComboBox* boxes[] = {&dateSourceSelector, &yearFormatSelector};
  for (unsigned long i = 0; i < 2; ++i) {
    sampleCanvas.addToCell(switches[i], 3, i + 1);
    sampleCanvas.addToCell(boxes[i], 4, i + 1);
    for (unsigned long text : kDateChoices[i].entries) boxes[i]->addAsLast(pageText(text));
    relay.watch(switches[i]);
    relay.watch(boxes[i]);
  }
  sampleCanvas.setColumnWidth(2, 7, true);
  addToCell(&sampleCanvas, 2, 2, 3);
  helpId_ = kDateHelp;
  relay.onSelect = [this](IWindow* control) {
    if (updating) return 0;
    if (control != &dateSourceSelector && control != &yearFormatSelector && control != &dateSourceSwitch &&
        control != &yearFormatSwitch)
      return 0;
    // A choice taken out of force shows what DATE without it means.
    if (control == &dateSourceSwitch && !dateSourceSwitch.isSelected()) dateSourceSelector.select(0);
    if (control == &yearFormatSwitch && !yearFormatSwitch.isSelected()) yearFormatSelector.select(0);
    enableChoices();
    write();
    return 1;
  };
  show();
}

ND_Keyword* DateConstantPage::dateKeyword() {
  return constant.findKeyword(static_cast<tokens>(MapKwdID(DDSModel::filePtr(), TK_DATE)));
}

void DateConstantPage::enableChoices() {
  dateSourceSelector.enable(dateSourceSwitch.isSelected());
  yearFormatSelector.enable(yearFormatSwitch.isSelected());
}

void DateConstantPage::show() {
  updating = 1;
  ICheckBox* switches[] = {&dateSourceSwitch, &yearFormatSwitch};
  IComboBox* boxes[] = {&dateSourceSelector, &yearFormatSelector};
  for (unsigned long i = 0; i < 2; ++i) {
    // In force while the keyword holds one of the choice's values.
    long held = -1;
    if (ND_Keyword* k = dateKeyword())
      for (ND_Parm* p = k->firstParm; p; p = p->next) {
        const char* name = QryParmIsText(p) ? nullptr : keywordValueName(static_cast<tokens>(k->token), p->parmValue.token);
        for (long v = 0; v < 2 && name; ++v)
          if (std::strcmp(name, kDateChoices[i].values[v]) == 0) held = v;
      }
    switches[i]->select(held >= 0);
    boxes[i]->select(held > 0 ? 1 : 0);
  }
  enableChoices();
  sampleField.setText(IString::strip(constant.sampleText()));
  updating = 0;
}

// The values of the choices in force, in their order.
void DateConstantPage::write() {
  ND_Keyword* k = dateKeyword();
  if (!k) return;
  const tokens keyword = static_cast<tokens>(k->token);
  std::vector<unsigned> wanted;
  if (dateSourceSwitch.isSelected())
    wanted.push_back(valueTokenOf(keyword, kDateChoices[0].values[dateSourceSelector.selection() == 1]));
  if (yearFormatSwitch.isSelected())
    wanted.push_back(valueTokenOf(keyword, kDateChoices[1].values[yearFormatSelector.selection() == 1]));
  std::vector<unsigned> held;
  for (ND_Parm* p = k->firstParm; p; p = p->next) held.push_back(p->parmValue.token);
  if (held == wanted || std::find(wanted.begin(), wanted.end(), 0u) != wanted.end()) return;
  updating = 1;
  {
    UndoStep step;
    KeywordNode node(k);
    node.stripParameters();
    for (const unsigned t : wanted) node.createParameter(static_cast<tokens>(t), 0, 0);
    // The date's digits: 8 with a four-digit year (*YY), else 6.
    static_cast<ND_Field*>(constant)->length = yearFormatSwitch.isSelected() && yearFormatSelector.selection() == 1 ? 8 : 6;
    constant.notifyWithData(changeid::kKeywordChanged, k, 1);
  }
  updating = 0;
}

int DateConstantPage::refreshPage(MNotifier::ChangeId id, MNotifier::MNotificationData* data) {
  // Every change may concern DATE (back, gone, moved): shown again.
  if (!updating) show();
  return ConstantFieldPage::refreshPage(id, data);
}

// ---- message constants ----------------------------------------------------------

namespace {
constexpr unsigned long kMsgconIdText = 10355, kMsgconLengthText = 10302, kMsgconLibraryText = 10833,
                        kMsgconFileText = 11334, kMsgconText = 10398, kMsgconHelp = 28066;
constexpr long kMsgconDefaultLength = 30, kMsgconLongest = 132;
constexpr unsigned long kMsgconBrowseText = 10356;
constexpr int kMsgconBrowseMode = 5;  // message files
constexpr unsigned long kMsgconWaitingText = 28203;  // while the host is asked for the text
constexpr MNotifier::ChangeId kMsgconResized = 1058;  // its length with its place

// Whether the host failed to give the constant's text at its last asking.
bool textFailed(const MessageConstant& constant) {
  return constant.lastExtraction().isHardError(FileRecordKind(DDSModel::filePtr())) != 0;
}
}  // namespace

MessageConstantPage::MessageConstantPage(IWindow* parent, MessageConstant& constant)
    : ConstantFieldPage(parent, &constant, pageid::messageConstant),
      constant(constant),
      messageIdCanvas(kwWidget::nextWindowId(), this, this),
      fileCanvas(kwWidget::nextWindowId(), this, this),
      messageIdField(messageIdId, &messageIdCanvas, this),
      length(lengthId, &messageIdCanvas, 3, 1, kMsgconLongest, kMsgconDefaultLength),
      library(libraryId, &fileCanvas, this, IRectangle(), IComboBox::dropDown),
      file(fileId, &fileCanvas, this, &constant),
      text(kwWidget::nextWindowId(), &fileCanvas, this, 0, 1, CheckingEntryField::readOnly),
      browse(browseId, &fileCanvas, this, IRectangle(), pageText(kMsgconBrowseText)) {
  auto label = [this](IMultiCellCanvas& canvas, unsigned long id, unsigned long column, unsigned long row) {
    labels.push_back(std::make_unique<IStaticText>(kwWidget::nextWindowId(), &canvas, this, IRectangle(), pageText(id)));
    canvas.addToCell(labels.back().get(), column, row);
    return labels.back().get();
  };
  messageIdLabel = label(messageIdCanvas, kMsgconIdText, 1, 1);
  messageIdCanvas.addToCell(&messageIdField, 3, 1);
  label(messageIdCanvas, kMsgconLengthText, 5, 1);
  messageIdCanvas.addToCell(&length, 7, 1);
  for (const unsigned long c : {2ul, 4ul, 6ul}) messageIdCanvas.setColumnWidth(c, 7);
  label(fileCanvas, kMsgconLibraryText, 1, 1);
  library.setLimit(10);
  for (const char* special : {"*LIBL", "*CURLIB"}) library.addAsLast(IString(special));
  fileCanvas.addToCell(&library, 3, 1);
  label(fileCanvas, kMsgconFileText, 5, 1);
  file.setLimit(10);
  fileCanvas.addToCell(&file, 7, 1);
  fileCanvas.addToCell(&browse, 9, 1);
  fileCanvas.setColumnWidth(8, 7);
  label(fileCanvas, kMsgconText, 1, 3);
  text.setMinimumSize(ISize(300, text.font().maxCharHeight() + 10));
  fileCanvas.addToCell(&text, 3, 3, 5, 1);
  for (const unsigned long c : {2ul, 4ul, 6ul}) fileCanvas.setColumnWidth(c, 7);
  fileCanvas.setRowHeight(2, 7);
  addToCell(&messageIdCanvas, 2, 2, 5, 1);
  addToCell(&fileCanvas, 2, 4, 5, 1);
  setRowHeight(3, 7);
  setRowHeight(5, 7);
  helpId_ = kMsgconHelp;
  for (IWindow* w : std::initializer_list<IWindow*>{&messageIdField, &length, &library, &file}) relay.watch(w);
  relay.onLeave = [this](IWindow* control, Leave how) {
    if (updating) return;
    const std::initializer_list<IWindow*> group{&messageIdField, &length, &library, &file};
    if (std::find(group.begin(), group.end(), control) == group.end()) return;
    if (how != Leave::enterKey) clearPageMessage();
    // The four controls are one definition: moving between them writes
    // nothing until the focus leaves them all.
    if (how == Leave::focusLoss &&
        std::any_of(group.begin(), group.end(), [](IWindow* w) { return w->hasFocus(); }))
      return;
    // The end of a spin of the length always asks the host again.
    if (how == Leave::spinEnd || differsFromSettings()) storeSettings();
  };
  relay.onCommand = [this](unsigned long command) {
    if (command != browseId) return 0;
    browseForFile();
    return 1;
  };
  show();
}

void MessageConstantPage::listLibrary(const IString& name) {
  if (name.length() && library.locateText(name) == IBaseListControl::notFound) library.addAsLast(name);
}

void MessageConstantPage::browseForFile() {
  PropertiesWindow* w = PropertiesWindow::propWindow();
  if (w) w->clearMessage();
  const auto& services = dbBrowser::services();
  if (!services.selectFile) return;
  if (w) w->disable();
  const std::string chosen = services.selectFile(kMsgconBrowseMode, w).str();
  if (w) w->enable();
  // "<alias>LIBRARY/FILE": the part behind the alias names the file.
  const size_t alias = chosen.find('>');
  if (alias == std::string::npos) return;
  const std::string name = chosen.substr(alias + 1);
  const size_t slash = name.find('/');
  if (slash == std::string::npos) return;
  const IString lib = upperStripped(IString(name.substr(0, slash).c_str())),
                msgf = upperStripped(IString(name.substr(slash + 1).c_str()));
  library.setText(lib);
  listLibrary(lib);
  file.setText(msgf);
  storeSettings();
}

int MessageConstantPage::differsFromSettings() {
  return IString::strip(messageIdField.text()) != IString::strip(settings.messageId()) ||
                 length.value() != settings.length() ||
                 TarsinFileName(upperStripped(file.text()).c_str(), upperStripped(library.text()).c_str()) !=
                     IString::strip(settings.messageFile())
             ? 1
             : 0;
}

int MessageConstantPage::storeSettings() {
  PropertiesWindow* w = PropertiesWindow::propWindow();
  if (w) w->clearMessage();
  const IString id = upperStripped(messageIdField.text()), lib = upperStripped(library.text()),
                name = upperStripped(file.text());
  if (refuseMessageNames(id, lib, name, IString(), 1)) return 0;
  if (length.value() < 1 || length.value() > kMsgconLongest) {
    if (w) w->showMessage(kwmsg::kNumberOutOfRange, IString(std::to_string(length.value())), "1", "132");
    return 0;
  }
  library.setText(lib);
  listLibrary(lib);
  settings.set(static_cast<short>(length.value()), id.c_str(), TarsinFileName(name.c_str(), lib.c_str()));
  updating = 1;
  {
    UndoStep step;
    constant.setMSGCONKeyword(settings, 1);
  }
  // The text comes from the host: until it answers, the identifier and
  // the file cannot be changed and the line says the host is asked.
  waitForHost(true);
  if (w) w->setInfoText(pageText(kMsgconWaitingText), 0);
  constant.spawnExtractMessageString();
  const IString failure = constant.extractErrorString();
  const bool failed = textFailed(constant);
  waitForHost(false);
  updating = 0;
  show();
  // A failure says why; an answer with a remark says it, one without
  // clears the line.
  if (w && failure.length())
    w->setInfoText(failure, failed ? 1 : 0);
  else if (w)
    w->clearMessage();
  return 1;
}

void MessageConstantPage::waitForHost(bool waiting) {
  messageIdField.setReadOnly(waiting);
  library.setEntryReadOnly(waiting);
  file.setReadOnly(waiting);
  length.enable(!waiting);
}

void MessageConstantPage::showText() {
  // A text the host failed to give is shown empty until it answers.
  const bool failed = textFailed(constant);
  const IString message = failed ? IString() : constant.messageString();
  text.setText(message.length() ? IString("'") + message + "'" : IString());
}

void MessageConstantPage::show() {
  updating = 1;
  settings = constant.MSGCONKeyword();
  messageIdField.setText(IString::strip(settings.messageId()));
  length.spinTo(settings.length() > 0 ? settings.length() : kMsgconDefaultLength);
  const TarsinFileName name(IString::strip(settings.messageFile()).c_str());
  library.setText(name.library());
  listLibrary(IString::strip(name.library()));
  file.setText(name.fileName());
  showText();
  // The host's files can be chosen while a host server is configured.
  browse.enable(dbBrowser::services().selectFile && QryNbrAliases() != 0);
  updating = 0;
}

int MessageConstantPage::refreshPage(MNotifier::ChangeId id, MNotifier::MNotificationData* data) {
  // A host server may have been configured or taken away since.
  browse.enable(dbBrowser::services().selectFile && QryNbrAliases() != 0);
  if (!updating) {
    if (id == kFullRefresh || id == kKeywordChanged) show();
    if (id == changeid::kTextChanged) showText();
    // A new length of the constant (its MSGCON's, a constant has no
    // length of its own): the spin shows it, and the text cut to it.
    if (id == kMsgconResized || id == kLengthChanged) {
      updating = 1;
      settings = constant.MSGCONKeyword();
      length.spinTo(settings.length() > 0 ? settings.length() : kMsgconDefaultLength);
      updating = 0;
      showText();
    }
  }
  return ConstantFieldPage::refreshPage(id, data);
}
