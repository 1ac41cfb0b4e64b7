/*
 * Lets the user pick a named export style, edit its options in a modal dialog, and then starts the
 * export by sending a command to the main frame. Entry 0 of the style list is the default style,
 * shown locked; the other entries come from the export profile. Events from the controls carry
 * values into settings_, check boxes at once and text fields when they lose focus, and the result
 * goes to the profile when the style is left or the dialog closes. changed_ holds the ids of
 * edited controls, so a field that still has the focus can be picked up before saving. While
 * filling_ is set, edit and selection events come from the dialog's own filling and are ignored.
 */
#include "forms/formexport/exportdialog.h"

#include <string>

#include "forms/formshell/basicdialog.h"
#include "forms/formshell/formshell.h"
#include "forms/formshell/settings.h"
#include "platform/classlib/gui/ground/mnemonics.h"
#include "platform/classlib/gui/ifiledlg.h"
#include "platform/classlib/iexception.h"
#include "platform/classlib/iresourcelibrary.h"

namespace {

// The library is opened on first use and kept for the rest of the run, so the many labels of the
// dialog don't each open it.
const IResourceLibrary& exportTexts() {
  static IResourceLibrary library("formexportrs");
  return library;
}

// A text that can't be loaded becomes empty, so the dialog still opens with a blank label instead
// of failing with an exception.
IString exportText(unsigned long id) {
  try {
    return menuItemShownText(exportTexts().loadString(id));
  } catch (const IException&) {
    return IString();
  }
}

// The same fallback as exportText(), but for texts from the designer's own resources, such as
// those of the Browse, New and Delete buttons.
IString designerText(unsigned long id) {
  try {
    return menuItemShownText(designerResources().loadString(id));
  } catch (const IException&) {
    return IString();
  }
}

// Takes its argument by value, so the stripping works on a copy and the text in the control stays
// as typed.
IString trimmed(IString value) { return value.strip(); }

// Limits typing in the style list, the directory and name entries and the user class. The Browse
// buttons raise a target's limit when a chosen path is longer.
constexpr unsigned long kEntryLimit = 50;
// The style file list starts with these names. A file chosen with Browse is added behind them.
const char* const kStyleFiles[] = {"default.css", "webstyle.css", "emu4864.css"};

// The file dialog of a Browse button; the chosen name, empty on cancel.
IString chooseFile(IWindow* owner, const IString& start) {
  IFileDialog::Settings settings;
  settings.setTitle(IString("Export to Directory")).setFileName(start);
  IFileDialog dialog(IWindow::desktopWindow(), owner, settings);
  return dialog.pressedOK() ? dialog.fileName() : IString();
}

}  // namespace

// --- Browse buttons -----------------------------------------------------------

ExportBrowseButton::ExportBrowseButton(unsigned long id, IWindow* parent, IWindow* owner, IEntryField* target,
                                       const char* start, int directoryMode)
    : IPushButton(id, parent, owner, IRectangle(), designerText(10356)), owner_(owner), start_(start),
      target_(target), directoryMode_(directoryMode) {
  // The button listens on its owner, because that is where its own command is sent. All Browse
  // buttons of the dialog listen there, so each must check the id and pass on what isn't its own.
  ICommandHandler::handleEventsFor(owner);
}
// The owner outlives the button, so the handler must be taken off before the button goes.
ExportBrowseButton::~ExportBrowseButton() { ICommandHandler::stopHandlingEventsFor(owner_); }

// In directory mode the user picks a file and its directory is returned with the closing
// separator: "C:\web\a.jsp" gives "C:\web\". A name without a separator comes back whole.
// Cancelling gives an empty text in both modes.
IString ExportBrowseButton::browse() {
  const std::string chosen = chooseFile(this, start_).str();
  if (chosen.empty() || !directoryMode_) return IString(chosen);
  const size_t slash = chosen.find_last_of("/\\");
  return IString(slash == std::string::npos ? chosen : chosen.substr(0, slash + 1));
}

// Cancelling leaves the target as it was, but the command still counts as handled because the id
// matched.
bool ExportBrowseButton::command(ICommandEvent& event) {
  if (event.commandId() != id()) return false;
  const IString result = browse();
  if (!result.str().empty()) {
    // The limit holds what is typed; a chosen path is never cut.
    if (target_->limit() != 0 && result.length() > target_->limit()) target_->setLimit(result.length());
    target_->setText(result);
    // Setting the text doesn't move the focus into the field, so lostFocus() can't be relied on to
    // store the path. The dialog is told of the change here instead.
    if (auto* dialog = dynamic_cast<ExportDialog*>(owner_)) dialog->markChanged(target_->id());
  }
  return true;
}

ExportListBrowseButton::ExportListBrowseButton(unsigned long id, IWindow* parent, IWindow* owner, IComboBox* target,
                                               const char* start)
    : IPushButton(id, parent, owner, IRectangle(), designerText(10356)), owner_(owner), target_(target),
      start_(start) {
  ICommandHandler::handleEventsFor(owner);
}
ExportListBrowseButton::~ExportListBrowseButton() { ICommandHandler::stopHandlingEventsFor(owner_); }

// Unlike the other button there is no directory mode: the full name of the chosen file is used.
IString ExportListBrowseButton::browse() { return chooseFile(this, start_); }

bool ExportListBrowseButton::command(ICommandEvent& event) {
  if (event.commandId() != id()) return false;
  const IString result = browse();
  if (result.str().empty()) return true;
  // A limit of 0 is taken as no limit. With a limit of 50 and a name of 60 characters the limit
  // becomes 60, so the name goes in uncut.
  if (target_->limit() != 0 && result.length() > target_->limit()) target_->setLimit(result.length());
  // A file already listed is selected again, so choosing it twice adds no second entry.
  unsigned long at = target_->locateText(result);
  if (at == IBaseListControl::notFound) at = target_->addAsLast(result);
  target_->select(at);
  target_->setText(result);
  if (auto* dialog = dynamic_cast<ExportDialog*>(owner_)) dialog->markChanged(target_->id());
  return true;
}

// --- the dialog's controls ------------------------------------------------------

struct ExportDialog::Controls {
  // Each control has the dialog as its owner, whatever canvas is its parent, so their events
  // arrive at the dialog's handlers. The ids given here are the ones those handlers switch on: a
  // changed id must be changed there and in takeFields() too.
  explicit Controls(ExportDialog* d)
      : client(1540, d, d), styleRow(1582, &client, d), styleList(1541, &styleRow, d), styleButtons(1575, &styleRow, d),
        newButton(1542, &styleButtons, d, IRectangle(), designerText(10265)),
        deleteButton(1543, &styleButtons, d, IRectangle(), designerText(10267)),
        dirGrid(1544, &client, d), dirGroup(1545, &dirGrid, d, IRectangle(), exportText(11466)),
        jspLabel(1546, &dirGrid, d, IRectangle(), exportText(11467)), jsp(1547, &dirGrid, d),
        jspBrowse(1548, &dirGrid, d, &jsp, "", 1), javaLabel(1549, &dirGrid, d, IRectangle(), exportText(11468)),
        java(1550, &dirGrid, d), javaBrowse(1551, &dirGrid, d, &java, "", 1),
        beanLabel(1552, &dirGrid, d, IRectangle(), exportText(11469)), bean(1553, &dirGrid, d),
        beanBrowse(1554, &dirGrid, d, &bean, "", 1), nameGrid(1555, &client, d),
        nameGroup(1556, &nameGrid, d, IRectangle(), exportText(11470)),
        applLabel(1557, &nameGrid, d, IRectangle(), exportText(11471)), appl(1558, &nameGrid, d),
        pgmLabel(1559, &nameGrid, d, IRectangle(), exportText(11472)), pgm(1560, &nameGrid, d),
        userLabel(1561, &nameGrid, d, IRectangle(), exportText(11473)), userClass(1562, &nameGrid, d),
        fileGrid(1580, &client, d), styleFileBox(1563, &fileGrid, d, IRectangle(), exportText(11474)),
        styleFile(1564, &fileGrid, d), styleFileBrowse(1565, &fileGrid, d, &styleFile, ".css"),
        soundBox(1566, &fileGrid, d, IRectangle(), exportText(11475)), sound(1567, &fileGrid, d),
        soundBrowse(1568, &fileGrid, d, &sound, ".wav", 0), flagGrid(1581, &client, d),
        browseAfter(1569, &flagGrid, d, IRectangle(), exportText(11477)),
        compileAfter(1570, &flagGrid, d, IRectangle(), exportText(11478)),
        comments(1571, &flagGrid, d, IRectangle(), exportText(11479)), logBox(1572, &flagGrid, d, IRectangle(), exportText(11480)),
        logName(1573, &flagGrid, d), ignoreErrors(1574, &flagGrid, d, IRectangle(), exportText(11481)),
        buttons(1579, &client, d), exportButton(1576, &buttons, d, IRectangle(), exportText(11464)),
        closeButton(1577, &buttons, d, IRectangle(), exportText(11483)),
        noActionButton(1578, &buttons, d, IRectangle(), exportText(11484)) {
    for (IEntryField* e : {&jsp, &java, &bean, &appl, &pgm}) e->setLimit(kEntryLimit);
    styleList.setLimit(kEntryLimit);
    userClass.setLimit(kEntryLimit);
    // The log name can't be typed until the log box is ticked; selected() unlocks it then.
    logName.setReadOnly(true);
    // The blocks of the client grid, with rows and columns between them.
    client.addToCell(&styleRow, 2, 2, 2, 1).addToCell(&dirGrid, 2, 4, 2, 1).addToCell(&nameGrid, 2, 6, 2, 1);
    client.addToCell(&fileGrid, 2, 8, 2, 1).addToCell(&flagGrid, 2, 10, 2, 1).addToCell(&buttons, 2, 12, 3, 1);
    // The blocks stand in the even rows from 2 to 12, which leaves the odd rows between them as
    // gaps.
    for (unsigned long row : {4ul, 6ul, 8ul, 10ul}) client.setRowHeight(row, 0, true);
    client.setColumnWidth(3, 0, true);
    styleRow.addToCell(&styleList, 1, 1).addToCell(&styleButtons, 3, 1).setColumnWidth(1, 0, true);
    styleButtons.addToCell(&newButton, 1, 1).addToCell(&deleteButton, 3, 1);
    // The group box covers columns 1 to 7 and rows 1 to 6, so it frames the labels, entries and
    // buttons placed in columns 2, 4 and 6 of rows 3 to 5.
    dirGrid.addToCell(&dirGroup, 1, 1, 7, 6).setColumnWidth(4, 0, true);
    dirGrid.addToCell(&jspLabel, 2, 3).addToCell(&jsp, 4, 3).addToCell(&jspBrowse, 6, 3);
    dirGrid.addToCell(&javaLabel, 2, 4).addToCell(&java, 4, 4).addToCell(&javaBrowse, 6, 4);
    dirGrid.addToCell(&beanLabel, 2, 5).addToCell(&bean, 4, 5).addToCell(&beanBrowse, 6, 5);
    // The same scheme with 9 columns and 5 rows around the name fields in rows 3 and 4.
    nameGrid.addToCell(&nameGroup, 1, 1, 9, 5).setColumnWidth(5, 0, true);
    nameGrid.addToCell(&applLabel, 2, 3).addToCell(&appl, 3, 3, 3, 1).addToCell(&pgmLabel, 7, 3).addToCell(&pgm, 8, 3);
    nameGrid.addToCell(&userLabel, 2, 4, 2, 1).addToCell(&userClass, 5, 4, 4, 1);
    fileGrid.addToCell(&styleFileBox, 1, 1).addToCell(&styleFile, 3, 1).addToCell(&styleFileBrowse, 5, 1);
    fileGrid.addToCell(&soundBox, 1, 2).addToCell(&sound, 3, 2).addToCell(&soundBrowse, 5, 2);
    fileGrid.setColumnWidth(5, 0, true);
    flagGrid.addToCell(&browseAfter, 1, 1, 2, 1).addToCell(&compileAfter, 4, 1).addToCell(&comments, 1, 2, 2, 1);
    flagGrid.addToCell(&logBox, 1, 4).addToCell(&logName, 2, 4, 3, 1).addToCell(&ignoreErrors, 1, 5, 4, 1);
    flagGrid.setColumnWidth(2, 0, true);
    buttons.addToCell(&exportButton, 1, 1).addToCell(&closeButton, 3, 1).addToCell(&noActionButton, 5, 1);
  }
  // Members are built in the order declared here, whatever the initialiser list says. A canvas
  // must therefore stand before the controls placed on it, and an entry before the Browse button
  // that points to it. Destruction runs the other way, so children go before their parents.
  IMultiCellCanvas client, styleRow;
  IComboBox styleList;
  IMultiCellCanvas styleButtons;
  IPushButton newButton, deleteButton;
  IMultiCellCanvas dirGrid;
  IGroupBox dirGroup;
  IStaticText jspLabel;
  IEntryField jsp;
  ExportBrowseButton jspBrowse;
  IStaticText javaLabel;
  IEntryField java;
  ExportBrowseButton javaBrowse;
  IStaticText beanLabel;
  IEntryField bean;
  ExportBrowseButton beanBrowse;
  IMultiCellCanvas nameGrid;
  IGroupBox nameGroup;
  IStaticText applLabel;
  IEntryField appl;
  IStaticText pgmLabel;
  IEntryField pgm;
  IStaticText userLabel;
  IComboBox userClass;
  IMultiCellCanvas fileGrid;
  ICheckBox styleFileBox;
  IComboBox styleFile;
  ExportListBrowseButton styleFileBrowse;
  ICheckBox soundBox;
  IEntryField sound;
  ExportBrowseButton soundBrowse;
  IMultiCellCanvas flagGrid;
  ICheckBox browseAfter, compileAfter, comments, logBox;
  IEntryField logName;
  ICheckBox ignoreErrors;
  IMultiCellCanvas buttons;
  IPushButton exportButton, closeButton, noActionButton;
};

// --- construction -----------------------------------------------------------------

ExportDialog::ExportDialog(unsigned long id, IWindow* parent, IWindow* owner, const IRectangle& rect,
                           const IFrameWindow::Style& style, const char* title)
    : IFrameWindow(id, parent, owner, rect, style, IString(title ? title : "")), settings_(IString()) {
  // Without a current export style the default style is edited.
  if (settings_.styleName().str().empty()) settings_.setStyleName(ExportSettings::defaultStyle());
  // The designer's font, in which the controls' widths are reckoned.
  setFont(CommonView::defaultFont());
  // c_ is empty until all controls are built. selected() tests for that and ignores an event that
  // comes in earlier.
  c_ = std::make_unique<Controls>(this);
  ICommandHandler::handleEventsFor(this);
  ISelectHandler::handleEventsFor(this);
  IEditHandler::handleEventsFor(this);
  for (IWindow* w : {static_cast<IWindow*>(&c_->styleList), static_cast<IWindow*>(&c_->jsp),
                     static_cast<IWindow*>(&c_->java), static_cast<IWindow*>(&c_->bean),
                     static_cast<IWindow*>(&c_->appl), static_cast<IWindow*>(&c_->pgm),
                     static_cast<IWindow*>(&c_->sound)})
    IFocusHandler::handleEventsFor(w);
  // Stays set while the lists are filled and the first entry is selected, so selected() doesn't
  // take this for a choice and save or reload a style.
  filling_ = true;
  fillStyleList();
  c_->styleFile.removeAll();
  for (const char* name : kStyleFiles) c_->styleFile.addAsLast(IString(name));
  setClient(&c_->client);
  // Entry 0, the default style, is shown unless the style remembered from last time is found in
  // the list.
  int start = 0;
  const IString current(Settings::exportSettingsStyle());
  if (!current.str().empty()) {
    // The values must be loaded before showSettings(), which only copies settings_ into the
    // controls.
    settings_.setStyle(current);
    const unsigned long at = c_->styleList.locateText(current);
    if (at != IBaseListControl::notFound) start = static_cast<int>(at);
  }
  c_->styleList.select(static_cast<unsigned long>(start));
  filling_ = false;
  showSettings(start);
  // Entry 0 stands for the default style and can't be deleted.
  c_->deleteButton.enable(start != 0);
  changed_.clear();
}

// The handlers come off before the controls are freed, since lostFocus() uses c_ without testing
// it and closing windows can move the focus. The frame lets go of its client next, so it holds no
// pointer to a canvas that c_.reset() destroys.
ExportDialog::~ExportDialog() {
  for (IWindow* w : {static_cast<IWindow*>(&c_->styleList), static_cast<IWindow*>(&c_->jsp),
                     static_cast<IWindow*>(&c_->java), static_cast<IWindow*>(&c_->bean),
                     static_cast<IWindow*>(&c_->appl), static_cast<IWindow*>(&c_->pgm),
                     static_cast<IWindow*>(&c_->sound)})
    IFocusHandler::stopHandlingEventsFor(w);
  IEditHandler::stopHandlingEventsFor(this);
  ISelectHandler::stopHandlingEventsFor(this);
  ICommandHandler::stopHandlingEventsFor(this);
  setClient(nullptr);
  c_.reset();
}

IString ExportDialog::defaultTitle() { return exportText(11463); }
IFrameWindow::Style ExportDialog::defaultStyle() {
  return titleBar | systemMenu | dialogBorder | dialogBackground | shellPosition | noMoveWithOwner;
}
IRectangle ExportDialog::defaultFramingSpec() { return IRectangle(IPoint(28, 40), ISize(500, 400)); }

IWindow* ExportDialog::control(unsigned long id) const { return windowWithId(id); }

// The default entry goes in first, so index 0 means the default style throughout the dialog. The
// profile gives the names in one text separated by zero characters: "A", zero, "B", zero yields
// the entries "A" and "B". Empty pieces are skipped, and a last name without a closing zero is
// still taken.
void ExportDialog::fillStyleList() {
  c_->styleList.removeAll();
  c_->styleList.addAsLast(exportText(11482));
  const std::string list = ExportSettingsProfile().stylesList().str();
  for (size_t start = 0; start < list.size();) {
    size_t end = list.find('\0', start);
    if (end == std::string::npos) end = list.size();
    if (end > start) c_->styleList.addAsLast(IString(list.substr(start, end - start)));
    start = end + 1;
  }
}

// --- showing and taking the settings ----------------------------------------------------

void ExportDialog::showSettings(int index) {
  // What the controls report while they are filled is no choice of the user's.
  filling_ = true;
  // Remembered so that selected() can tell a real change of style from a repeated event, and knows
  // whether the style being left has to be saved.
  shownIndex_ = index;
  // The default style can be looked at but not edited: its entries are read-only and its boxes and
  // buttons disabled.
  const bool open = index != 0;
  Controls& c = *c_;
  for (IEntryField* e : {&c.jsp, &c.java, &c.bean, &c.appl, &c.pgm, &c.sound}) e->setReadOnly(!open);
  for (IWindow* w : {static_cast<IWindow*>(&c.userClass), static_cast<IWindow*>(&c.styleFile),
                     static_cast<IWindow*>(&c.styleFileBox), static_cast<IWindow*>(&c.soundBox),
                     static_cast<IWindow*>(&c.browseAfter), static_cast<IWindow*>(&c.compileAfter),
                     static_cast<IWindow*>(&c.comments), static_cast<IWindow*>(&c.logBox),
                     static_cast<IWindow*>(&c.ignoreErrors), static_cast<IWindow*>(&c.jspBrowse),
                     static_cast<IWindow*>(&c.javaBrowse), static_cast<IWindow*>(&c.beanBrowse),
                     static_cast<IWindow*>(&c.styleFileBrowse), static_cast<IWindow*>(&c.soundBrowse)})
    w->enable(open);
  c.jsp.setText(settings_.jspDirectory());
  c.java.setText(settings_.javaDirectory());
  c.bean.setText(settings_.beanDirectory());
  c.appl.setText(settings_.applName());
  c.pgm.setText(settings_.pgmName());
  if (!settings_.userClass().str().empty()) {
    const unsigned long at = c.userClass.locateText(settings_.userClass());
    if (at != IBaseListControl::notFound) c.userClass.select(at);
  }
  const IString styleFile = settings_.styleFile();
  if (styleFile.str().empty()) {
    // A style without a style file keeps the list disabled until the user ticks the box, which
    // selected() then answers.
    c.styleFile.enable(false);
    c.styleFileBox.deselect();
  } else {
    const unsigned long at = c.styleFile.locateText(styleFile);
    if (at != IBaseListControl::notFound) {
      c.styleFile.select(at);
      c.styleFile.enable(open);
      c.styleFileBox.select();
    }
  }
  if (settings_.waveFile().str().empty()) {
    c.soundBox.deselect();
    // Locks the entry again, as the loop above may have opened it for an editable style. Ticking
    // the sound box unlocks it.
    c.sound.setReadOnly(true);
  } else {
    c.soundBox.select();
    c.sound.setText(settings_.waveFile());
  }
  c.compileAfter.select(settings_.compileExport() != 0);
  c.browseAfter.select(settings_.browseExport() != 0);
  c.comments.select(settings_.ddsComments() != 0);
  if (settings_.logFileName().str().empty()) {
    c.logBox.deselect();
    c.logName.setText(IString());
  } else {
    c.logBox.select();
    c.logName.setText(settings_.logFileName());
  }
  c.ignoreErrors.select(settings_.ignoreErrors() != 0);
  // The marks are dropped before filling_ is cleared. The freshly shown values therefore count as
  // unedited, and the next event is taken as the user's.
  changed_.clear();
  filling_ = false;
}

// Tests and clears the mark in one step, so an edit is taken once and a second call for the same
// id gives false.
bool ExportDialog::takeChanged(unsigned long id) { return changed_.erase(id) != 0; }

// Picks up edits in a field that hasn't lost the focus yet, for example when the dialog is closed
// from the keyboard. The text is tested before the mark, so an emptied field keeps its mark and
// leaves the old setting in place.
void ExportDialog::takeFields() {
  Controls& c = *c_;
  if (!c.jsp.text().str().empty() && takeChanged(1547)) settings_.setJspDirectory(trimmed(c.jsp.text()));
  if (!c.java.text().str().empty() && takeChanged(1550)) settings_.setJavaDirectory(trimmed(c.java.text()));
  if (!c.bean.text().str().empty() && takeChanged(1553)) settings_.setBeanDirectory(trimmed(c.bean.text()));
  if (!c.styleFile.text().str().empty() && takeChanged(1564)) settings_.setStyleFile(c.styleFile.text());
  if (!c.sound.text().str().empty() && takeChanged(1567)) settings_.setWaveFile(trimmed(c.sound.text()));
}

// The fields are taken first because they can be what makes optionsChanged() true. Without a
// change the profile is not written.
void ExportDialog::saveStyle() {
  takeFields();
  if (settings_.optionsChanged()) ExportSettingsProfile().updateStyle(settings_);
}

// The default style's options are not written to the profile, but its name is still remembered, so
// the next dialog opens with it.
void ExportDialog::keepSettings() {
  if (settings_.styleName() != ExportSettings::defaultStyle()) saveStyle();
  Settings::setExportSettingsStyle(settings_.styleName());
}

// --- handlers -------------------------------------------------------------------

bool ExportDialog::styleEdited(IControlEvent& event) {
  // The mark set here is what styleListEdited() later asks for before it treats the typed text as
  // a new name.
  if (event.controlId() != 1541) return false;
  changed_.insert(1541);
  return true;
}

bool ExportDialog::edit(IControlEvent& event) {
  // What the user types marks the control changed.
  if (!filling_) changed_.insert(event.controlId());
  // Returning false leaves the event open to other handlers; this one only takes note of it.
  return false;
}

bool ExportDialog::selected(IControlEvent& event) {
  if (filling_ || !c_) return false;
  Controls& c = *c_;
  switch (event.controlId()) {
    case 1541: {
      const unsigned long at = c.styleList.selection();
      // Text typed into the list needn't match an entry. The style shown then stays;
      // styleListEdited() deals with the text when the focus leaves.
      if (at == IBaseListControl::notFound) return true;
      const int i = static_cast<int>(at);
      c.deleteButton.enable(i != 0);
      // Loading the same style again would overwrite edits that aren't saved yet. createStyle()
      // also relies on this test when it selects the entry it has just added.
      if (i == shownIndex_) return true;
      // The style being left is saved before setStyle() replaces the values in settings_. Index 0
      // is left out because the default style isn't edited.
      if (shownIndex_ != 0) saveStyle();
      settings_.setStyle(i == 0 ? ExportSettings::defaultStyle() : c.styleList.itemText(at));
      if (i != 0) settings_.setStyleName(c.styleList.itemText(at));
      else settings_.setStyleName(ExportSettings::defaultStyle());
      showSettings(i);
      return true;
    }
    case 1562:
      if (!c.userClass.text().str().empty()) settings_.setUserClass(c.userClass.text());
      return true;
    case 1563:
      // The box governs both the list and its Browse button. The file itself is stored when an
      // entry is selected.
      c.styleFile.enable(c.styleFileBox.isSelected());
      c.styleFileBrowse.IWindow::enable(c.styleFileBox.isSelected());
      return true;
    case 1564:
      // A selected file is stored only while its box is ticked, so a disabled choice doesn't reach
      // the settings.
      if (!c.styleFile.text().str().empty() && c.styleFileBox.isSelected()) settings_.setStyleFile(c.styleFile.text());
      return true;
    case 1566:
      c.sound.setReadOnly(!c.soundBox.isSelected());
      c.soundBrowse.IWindow::enable(c.soundBox.isSelected());
      return true;
    case 1569: settings_.setBrowseExport(c.browseAfter.isSelected()); return true;
    case 1570: settings_.setCompileExport(c.compileAfter.isSelected()); return true;
    case 1571: settings_.setDdsComments(c.comments.isSelected()); return true;
    case 1574: settings_.setIgnoreErrors(c.ignoreErrors.isSelected()); return true;
    case 1572:
      // The option is stored at once, and the entry for the log name is open only while the option
      // is on.
      settings_.setLogFile(c.logBox.isSelected());
      c.logName.setReadOnly(!c.logBox.isSelected());
      return true;
    default: return false;
  }
}

// Stores each text as the focus leaves its field. An empty text is passed over and the former
// setting stays. Surrounding blanks are removed from directories and names.
bool ExportDialog::lostFocus(IControlEvent& event) {
  Controls& c = *c_;
  switch (event.controlId()) {
    case 1541: styleListEdited(); return true;
    case 1547:
      if (!c.jsp.text().str().empty()) settings_.setJspDirectory(trimmed(c.jsp.text()));
      return true;
    case 1550:
      if (!c.java.text().str().empty()) settings_.setJavaDirectory(trimmed(c.java.text()));
      return true;
    case 1553:
      if (!c.bean.text().str().empty()) settings_.setBeanDirectory(trimmed(c.bean.text()));
      return true;
    case 1558:
      if (!c.appl.text().str().empty()) settings_.setApplName(trimmed(c.appl.text()));
      return true;
    case 1560:
      if (!c.pgm.text().str().empty()) settings_.setPgmName(trimmed(c.pgm.text()));
      return true;
    case 1567:
      // Stored only while the sound box is ticked, in keeping with the entry being read-only
      // otherwise.
      if (!c.sound.text().str().empty() && c.soundBox.isSelected()) settings_.setWaveFile(c.sound.text());
      return true;
    default: return false;
  }
}

// Text typed into the style list has two meanings. After the New button it names the style to be
// created; otherwise it is a new name for the style recorded in Settings. With "A" recorded and
// "B" typed, "A" is removed from the profile and the present settings are added as "B".
void ExportDialog::styleListEdited() {
  const IString name = trimmed(c_->styleList.text());
  if (name.str().empty()) return;
  if (newStylePending_) {
    createStyle();
    return;
  }
  const IString current(Settings::exportSettingsStyle());
  // The mark is tested last, so it is used up only when the name differs from both the default
  // entry and the recorded style.
  if (name != exportText(11482) && name != current && takeChanged(1541)) {
    ExportSettingsProfile profile;
    // A name already in the profile is left alone; otherwise the rename would collide with another
    // style's stored options.
    if (profile.styleExists(name)) return;
    profile.removeStyle(current);
    ExportSettingsProfile().addStyle(name, settings_);
  }
}

// Needs a name that is neither the default entry nor already in the list. settings_ is stored as
// it stands, so a new style begins with the options of the style shown when New was pressed.
bool ExportDialog::createStyle() {
  const IString name = trimmed(c_->styleList.text());
  if (name != exportText(11482) && c_->styleList.locateText(name) == IBaseListControl::notFound) {
    settings_.setStyleName(name);
    ExportSettingsProfile().addStyle(name, settings_);
    // The profile is asked afresh whether the style arrived. Only then does the list get an entry,
    // so it doesn't offer a style that can't be loaded.
    if (ExportSettingsProfile().styleExists(name)) {
      const unsigned long at = c_->styleList.addAsLast(name);
      // Set before the entry is selected, so that selected() sees the index as already shown and
      // doesn't load the style again.
      shownIndex_ = static_cast<int>(at);
      c_->styleList.select(at);
      c_->deleteButton.enable(true);
    }
  }
  // Cleared also when the name was refused; the user has to press New again for another try.
  newStylePending_ = 0;
  return true;
}

// The default entry and names unknown to the profile are passed over, yet the command counts as
// handled.
bool ExportDialog::deleteStyle() {
  const IString name = trimmed(c_->styleList.text());
  if (name == exportText(11482)) return true;
  ExportSettingsProfile profile;
  if (!profile.styleExists(name)) return true;
  profile.removeStyle(name);
  // If the style is still in the profile after the removal, the list keeps its entry and the two
  // stay in step.
  if (ExportSettingsProfile().styleExists(name)) return true;
  const unsigned long at = c_->styleList.locateText(name);
  if (at != IBaseListControl::notFound) c_->styleList.remove(at);
  shownIndex_ = -1;  // entry 0 is shown afresh
  // settings_ moves to the default style before entry 0 is selected. A selection event caused by
  // that must not find the deleted style's name in settings_, or saving could write it back.
  settings_.setStyle(ExportSettings::defaultStyle());
  settings_.setStyleName(ExportSettings::defaultStyle());
  c_->styleList.select(0);
  showSettings(0);
  c_->deleteButton.enable(false);
  return true;
}

// The settings are kept before the dialog ends, since the export is started only after it has
// closed. exportHTML() reads exportDeclined_ to decide whether to go on.
bool ExportDialog::exportAndClose() {
  exportDeclined_ = 0;
  keepSettings();
  dismiss(1);
  return true;
}

// Declining the export still keeps the edits and the chosen style. The close button, command 2,
// the system menu and the close message all end here.
bool ExportDialog::closeWithoutExport() {
  exportDeclined_ = 1;
  keepSettings();
  dismiss(2);
  return true;
}

// The command is taken and nothing is done, so the dialog stays open.
bool ExportDialog::ignoreCommand() { return true; }

bool ExportDialog::command(ICommandEvent& event) {
  switch (event.commandId()) {
    case 1542: {
      // The shown style is saved first, because settings_ is about to serve the new one.
      if (shownIndex_ != 0) saveStyle();
      c_->styleList.setText(exportText(11465));
      Controls& c = *c_;
      for (IEntryField* e : {&c.jsp, &c.java, &c.bean, &c.appl, &c.pgm, &c.sound}) e->setReadOnly(false);
      // The controls may be locked from showing the default style, so they are opened for the new
      // style here, without waiting for its name.
      for (IWindow* w : {static_cast<IWindow*>(&c.userClass), static_cast<IWindow*>(&c.styleFile),
                         static_cast<IWindow*>(&c.styleFileBox), static_cast<IWindow*>(&c.soundBox),
                         static_cast<IWindow*>(&c.browseAfter), static_cast<IWindow*>(&c.compileAfter),
                         static_cast<IWindow*>(&c.comments), static_cast<IWindow*>(&c.logBox),
                         static_cast<IWindow*>(&c.ignoreErrors)})
        w->enable(true);
      // With the focus in the list, leaving it raises the event that ends in createStyle().
      // Nothing is created before that.
      c_->styleList.setFocus();
      // What the user types replaces the new style's name.
      IEntryField(c_->styleList).selectRange(0, c_->styleList.text().length());
      // From now on styleListEdited() takes the typed text as the name of a new style and not as a
      // rename.
      newStylePending_ = 1;
      return true;
    }
    case 1543: return deleteStyle();
    case 1576: return exportAndClose();
    case 1577: case 2: return closeWithoutExport();
    case 1578: return ignoreCommand();
    default: return false;
  }
}

bool ExportDialog::systemCommand(ICommandEvent& event) {
  // The system menu's close: as the close button.
  if (event.commandId() == 0xF060) return closeWithoutExport();
  return false;
}

bool ExportDialog::defaultProcessing(IEvent& event) {
  // A close message that doesn't come through the system menu is caught here, so that
  // exportDeclined_ is set and the settings are kept on this way out too.
  if (event.eventId() == IMessageId::close) return closeWithoutExport();
  return IFrameWindow::defaultProcessing(event);
}

// --- the entry ---------------------------------------------------------------------

extern "C" int exportHTML(int quiet) {
  // A nonzero argument skips the dialog, and the export starts at once with the settings already
  // stored.
  if (quiet == 0) {
    try {
      // The dialog lives inside the try block, so it and its controls are gone before the frame
      // receives the export command.
      ExportDialog dialog(1539, IWindow::desktopWindow(), CommonView::frame(), ExportDialog::defaultFramingSpec(),
                          ExportDialog::defaultStyle(), ExportDialog::defaultTitle().c_str());
      dialog.setFocus();
      dialog.showModally();
      // Declining is the one result that stops the export; the caller then gets -1 and no command
      // is sent.
      if (dialog.exportDeclined() == 1) return -1;
    } catch (const IException&) {
      // The export goes on as after a confirmation.
    }
  }
  // The frame carries out the export when it gets this command. Without a frame nothing is sent,
  // and the result is still 0.
  if (IWindow* frame = CommonView::frame()) frame->sendEvent(IMessageId::command, 4192, 0);
  return 0;
}
