/*
 * Moves the user's settings between the profile and the dialog's controls. The constructor fills
 * the controls from the profile, and the controls then hold the values while the dialog is open;
 * the font chooser, too, writes only to controls. OK runs apply(), which reads them back, checks
 * the alias against the server name and, given a project stub, updates the server definitions
 * last, because that step reads the default server from the profile. The flag appcListShown_
 * records which server list is in the combination box and has to change together with it.
 */
#include "gui/kapedesign/dialogs/preferences.h"

#include <cctype>
#include <sstream>

#include "base/text.h"
#include "comm/recordlink/recordlink.h"
#include "gui/kapedesign/base/serverdefinitions.h"
#include "gui/kapedesign/mainmenu.h"
#include "gui/partcanvas/designutil.h"
#include "gui/partmodel/builder/omnuic.h"
#include "platform/classlib/gui/ifontdlg.h"
#include "platform/classlib/gui/windowimpl.h"

namespace {

// Precondition: the id belongs to a control of class Control in this frame, since the result is
// used without a test.
template <class Control>
Control& prefControl(IFrameWindow& frame, unsigned long id) {
  return *dynamic_cast<Control*>(frame.windowWithId(id));
}

// The order is shared with the array of profile values in the constructor, which pairs the two by
// index; a new box needs its value at the same place there.
constexpr unsigned long kPreferenceBoxes[] = {
    UserPreferencesDialog::kDialogBackgroundId, UserPreferencesDialog::kShowAllTabsId,
    UserPreferencesDialog::kSingleNotebookId, UserPreferencesDialog::kCacheId, UserPreferencesDialog::kAltCacheId};

// The digits before the first other character; 0 without any.
unsigned long leadingNumber(const std::string& text) {
  unsigned long value = 0;
  for (const char c : text) {
    if (!std::isdigit(static_cast<unsigned char>(c))) break;
    value = value * 10 + static_cast<unsigned long>(c - '0');
    // Stopping above 10000 keeps the number from overflowing: "123456" ends at 12345, and no
    // result can exceed 100009. "12 pt" gives 12.
    if (value > 10000) break;
  }
  return value;
}

std::string upper(std::string text) {
  for (char& c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return text;
}

}  // namespace

// Only mode 1 takes the TCP/IP list; any other value takes the partner LUs. The list text is split
// at white space, so an entry cannot contain a blank. An empty list selects nothing.
void ServerNameComboBox::fill(unsigned long mode) {
  box_.removeAll();
  std::istringstream words(mode == 1 ? HVNC_Get_TCP_Server_List() : HVNR_getPluList());
  for (std::string word; words >> word;) box_.addAsLast(word);
  if (box_.count() > 0) box_.select(0);
}

// The frame base is built first, so the combination box can already be looked up when serverNames_
// takes its reference to it.
UserPreferencesDialog::UserPreferencesDialog(IWindow* owner, const std::string& serverDefinitionsStub)
    : IFrameWindow(IResourceId(kDialogId, kapedesign::resourceModule()), owner),
      checker_(this),
      serverNames_(prefControl<IComboBox>(*this, kServerNameId), this),
      serverDefinitionsStub_(serverDefinitionsStub) {
  setObjectName("userpreferences");
  VProfile& profile = *getVProfileObject();
  serverNames_.fill(0);
  prefControl<IEntryField>(*this, kFaceId).setReadOnly();
  prefControl<IEntryField>(*this, kSizeId).setReadOnly();
  // The two labels store the font style: an enabled label means the style is on. chooseFont() and
  // apply() read it back from there, so disabling a label for another reason would change the
  // font.
  prefControl<IStaticText>(*this, kBoldId).disable();
  prefControl<IStaticText>(*this, kItalicId).disable();
  const int boxes[] = {profile.isDialogBgndOn(), profile.isShowAllTabs(), profile.isSingleNB(),
                       profile.isDBRefCacheOn(), profile.isDBRefAltCacheOn()};
  for (std::size_t i = 0; i < std::size(kPreferenceBoxes); ++i)
    prefControl<ICheckBox>(*this, kPreferenceBoxes[i]).select(boxes[i] != 0);
  std::string face, size;
  bool bold = false, italic = false;
  // Without a stored font the face and size stay as the dialog resource has them and both styles
  // stay off.
  if (profile.getPartFont(face, size, bold, italic)) {
    prefControl<IEntryField>(*this, kFaceId).setText(face);
    prefControl<IEntryField>(*this, kSizeId).setText(size);
    prefControl<IStaticText>(*this, kBoldId).enable(bold);
    prefControl<IStaticText>(*this, kItalicId).enable(italic);
  }
  prefControl<ICheckBox>(*this, kSaveConfirmationId).select(profile.isBuildSaveConfirmationOn() != 0);
  prefControl<ICheckBox>(*this, kSuccessNotificationId).select(profile.isBuildSuccessNotificationOn() != 0);
  IEntryField& testDirectory = prefControl<IEntryField>(*this, kTestDirectoryId);
  testDirectory.setLimit(256);
  testDirectory.setText(profile.getString("SharedTestDirectory", ""));
  IEntryField& alias = prefControl<IEntryField>(*this, kAliasId);
  alias.setLimit(10);
  alias.setText(profile.getString("DefaultServerAlias", ""));
  serverNames_.box().setLimit(256);
  serverNames_.box().setObjectName("servername");
  alias.setObjectName("serveralias");
  // Protocol 1 is TCP/IP and any other value is taken as SNA. The flag must match the list filled
  // here, because selected() decides by it whether to fill again.
  if (profile.getDefaultServerProtocol() == 1) {
    prefControl<IRadioButton>(*this, kTcpId).select();
    appcListShown_ = false;
    serverNames_.fill(1);
  } else {
    prefControl<IRadioButton>(*this, kSnaId).select();
    appcListShown_ = true;
    serverNames_.fill(0);
  }
  // This comes after the fill, which selects the first entry and would otherwise replace the
  // stored name. Without a stored name that first entry stays proposed.
  const std::string server = profile.getString("DefaultServerName", "");
  if (!server.empty()) serverNames_.box().setText(server);
  prefControl<IPushButton>(*this, kHelpId).setHelpButton();
  if (IHTMLHelpWindow* help = IHTMLHelpWindow::helpWindow(this)) help->addAssociatedWindow(this);
  kapedesign::placeDialog(*this, kPositionKey);
  NylGlobal::setNiceFont(impl().widget);
  ICommandHandler::handleEventsFor(this);
  ISelectHandler::handleEventsFor(this);
  // The destructor detaches the focus handler from the same four fields, so the two id lists have
  // to stay equal.
  for (const unsigned long id : {kFaceId, kSizeId, kTestDirectoryId, kAliasId})
    IFocusHandler::handleEventsFor(windowWithId(id));
}

UserPreferencesDialog::~UserPreferencesDialog() {
  for (const unsigned long id : {kFaceId, kSizeId, kTestDirectoryId, kAliasId})
    IFocusHandler::stopHandlingEventsFor(windowWithId(id));
  ISelectHandler::stopHandlingEventsFor(this);
  ICommandHandler::stopHandlingEventsFor(this);
  // Whichever way the dialog ended, its place is kept.
  savePosition();
}

// kOk can only come from command(), which dismisses with it after apply() has succeeded; so 1 also
// means that the values were stored.
unsigned long UserPreferencesDialog::run() { return showModally() == kOk ? 1 : 0; }

void UserPreferencesDialog::savePosition() { kapedesign::keepDialogPlace(*this, kPositionKey); }

bool UserPreferencesDialog::apply() {
  VProfile& profile = *getVProfileObject();
  const bool on[] = {prefControl<ICheckBox>(*this, kDialogBackgroundId).isSelected(),
                     prefControl<ICheckBox>(*this, kShowAllTabsId).isSelected(),
                     prefControl<ICheckBox>(*this, kSingleNotebookId).isSelected(),
                     prefControl<ICheckBox>(*this, kCacheId).isSelected(),
                     prefControl<ICheckBox>(*this, kAltCacheId).isSelected()};
  profile.setDialogBgndOn(on[0]);
  // New frames take the dialog background from now on.
  OmnuiControls::instance()->dialogBackground = on[0];
  profile.setShowAllTabs(on[1]);
  profile.setSingleNB(on[2]);
  // The global copy is set along with the profile, so both hold the same choice from here on.
  NylGlobal::b_SingleNB = on[2] ? 1 : 0;
  profile.setDBRefCacheOn(on[3]);
  profile.setDBRefAltCacheOn(on[4]);
  profile.setPartFont(prefControl<IEntryField>(*this, kFaceId).text().str(),
                      prefControl<IEntryField>(*this, kSizeId).text().str(),
                      prefControl<IStaticText>(*this, kBoldId).isEnabled(),
                      prefControl<IStaticText>(*this, kItalicId).isEnabled());
  profile.setBuildSaveConfirmationOn(prefControl<ICheckBox>(*this, kSaveConfirmationId).isSelected());
  profile.setBuildSuccessNotificationOn(prefControl<ICheckBox>(*this, kSuccessNotificationId).isSelected());
  profile.setString("SharedTestDirectory",
                    toolbase::strip(prefControl<IEntryField>(*this, kTestDirectoryId).text().str()));

  IEntryField& aliasField = prefControl<IEntryField>(*this, kAliasId);
  const std::string alias = toolbase::strip(aliasField.text().str());
  const std::string server = toolbase::strip(serverNames_.box().text().str());
  // An alias needs a server name. The reverse is accepted, but then the name is not kept: server
  // "HOST1" with an empty alias stores both as empty.
  if (!alias.empty() && server.empty()) {
    NylMessageBox(std::string(), impl().widget).show(kAliasWithoutServer, NylMessageBox::kError, 1);
    return false;
  }
  if (!alias.empty()) {
    // The upper-case form is put into the field before the check, so the user sees the text that
    // was tested: " ab" becomes " AB" and is refused for its blank.
    aliasField.setText(upper(aliasField.text().str()));
    // The field's own text: a blank around the name breaks the rule.
    if (!checker_.isValidServerAlias(aliasField.text().str())) {
      // The dialog's own box, with the message's help panel.
      IMessageBox(this).show(checker_.messageText(kBadAlias, kHelpId),
                             IMessageBox::okButton | IMessageBox::errorIcon, kBadAlias);
      // The whole alias is selected, so that typing replaces the refused name.
      aliasField.setFocus();
      aliasField.selectRange(0, aliasField.text().length());
      return false;
    }
    profile.setString("DefaultServerName", server);
  } else {
    profile.setString("DefaultServerName", "");
  }
  // A non-empty alias has passed the check on the unstripped field, so the stripped text stored
  // here is the same name.
  profile.setString("DefaultServerAlias", upper(alias));
  profile.setDefaultServerProtocol(prefControl<IRadioButton>(*this, kTcpId).isSelected() ? 1 : 0);
  // This has to follow the setString and protocol calls, because the default server is read from
  // the profile again.
  if (!serverDefinitionsStub_.empty()) updateServerDefinitions();
  return true;
}

void UserPreferencesDialog::updateServerDefinitions() {
  const auto failed = kapedesign::updateServerDefinitions(serverDefinitionsStub_,
                                                          kapedesign::defaultServerOf(*getVProfileObject()));
  // A failure is only shown. apply() still returns true, so the dialog closes and the profile
  // keeps its new values.
  if (failed) NylMessageBox(std::string(), nullptr).showWithString(*failed, NylMessageBox::kError, 1);
}

// Starts the font dialog with what the controls show and writes its choice back to them. The
// profile is not touched, so Cancel in the preferences dialog discards a font chosen here.
void UserPreferencesDialog::chooseFont() {
  IFont font(prefControl<IEntryField>(*this, kFaceId).text(),
             leadingNumber(prefControl<IEntryField>(*this, kSizeId).text().str()));
  font.setBold(prefControl<IStaticText>(*this, kBoldId).isEnabled());
  font.setItalic(prefControl<IStaticText>(*this, kItalicId).isEnabled());
  IFontDialog::Settings settings(font);
  settings.setTitle(NylMessageBox::messageText(kFontTitle) + " - " + NylMessageBox::messageText(15000));
  IFontDialog dialog(this, settings);
  if (!dialog.pressedOK()) return;
  prefControl<IEntryField>(*this, kFaceId).setText(dialog.font().name());
  prefControl<IEntryField>(*this, kSizeId).setText(std::to_string(dialog.font().pointSize()));
  prefControl<IStaticText>(*this, kBoldId).enable(dialog.font().isBold());
  prefControl<IStaticText>(*this, kItalicId).enable(dialog.font().isItalic());
}

// A refused OK leaves the dialog open but still counts as handled, like the other two commands;
// any other id returns false.
bool UserPreferencesDialog::command(ICommandEvent& event) {
  const unsigned long id = event.commandId();
  if (id == kFontButtonId) chooseFont();
  // OK ends the dialog only once its values are stored; Cancel stores none.
  else if (id == kCancel || (id == kOk && apply()))
    dismiss(id);
  return id == kFontButtonId || id == kOk || id == kCancel;
}

// The list is filled only when the protocol really changes. Without the test of the flag, choosing
// the active button again would rebuild the list and select its first entry in place of the user's
// choice.
bool UserPreferencesDialog::selected(IControlEvent& event) {
  if (event.controlId() == kSnaId && !appcListShown_ && prefControl<IRadioButton>(*this, kSnaId).isSelected()) {
    serverNames_.fill(0);
    appcListShown_ = true;
    return true;
  }
  if (event.controlId() == kTcpId && appcListShown_ && prefControl<IRadioButton>(*this, kTcpId).isSelected()) {
    serverNames_.fill(1);
    appcListShown_ = false;
    return true;
  }
  return false;
}

bool UserPreferencesDialog::gotFocus(IControlEvent& event) {
  // Selects the whole text on entry, so that typing replaces it; the false result leaves the event
  // open to further handling.
  if (auto* field = dynamic_cast<IEntryField*>(event.window())) field->selectRange(0, field->text().length());
  return false;
}
