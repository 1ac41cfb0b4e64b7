#include "comm/linkdialogs/setupassistant.h"

#include "comm/linkdialogs/internal.h"
#include "comm/linkdialogs/linkdialogs.h"
#include "base/toolbase.h"
#include "comm/linkdialogs/setupsave.h"
#include "comm/linkdialogs/textutil.h"
#include "comm/linkdialogs/linkids.h"
#include "comm/recordlink/recordlink.h"
#include "platform/classlib/gui/iapp.h"
#include "platform/classlib/gui/icontrols.h"
#include "platform/classlib/gui/igraphics.h"
#include "platform/classlib/gui/imsgbox.h"
#include "comm/hostquery/hostapi.h"
#include "platform/win/paths.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <sstream>
#include <vector>

namespace {

constexpr const char* kTitle = "Merrow Assistant";
constexpr const char* kWelcome[] = {
    "Welcome to the V3R2M3 version of Brightloom RPG and Merrow!",
    "",
    "To quickly configure Merrow for TCP/IP, simply fill in the fields below.",
    "Press the Test Connection button to ensure that all values you have entered are correct and that the "
    "correct PTFs have been applied to the Tarsin.",
};
constexpr const char* kNoHost = "In order to test your connection, you must enter an Tarsin host name or IP address.";
constexpr const char* kNoUser = "In order to test your connection, you must enter a user ID.";
constexpr const char* kRestoreSample = "RSTLIB SAVLIB(QMERROWLAB) DEV(*SAVF) SAVF(QMERROW/ZOLCLAB)";
constexpr std::uint16_t kMessageBufferSize = 140;
constexpr std::uint32_t kDescriptionSize = 517;
constexpr std::uint32_t kErrorCodeSize = 116;
constexpr std::size_t kReleaseAt = 390, kReleaseLength = 9;
constexpr std::size_t kProductAt = 424, kProductLength = 7;
constexpr std::size_t kPtfAt = 440, kPtfLength = 10;
constexpr std::size_t kListAreaSize = 1000;
constexpr std::size_t kListTextAt = 32;
constexpr unsigned long kUserIdLimit = 10, kPasswordLimit = 10, kAddressLimit = 15;
constexpr std::size_t kShrDirSize = 1000;
constexpr unsigned long kPageMargin = 10;  // the height of a page's empty first row

std::string upper(std::string text) {
  for (char& c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return text;
}

std::string str(const IString& text) { return static_cast<const std::string&>(text); }

// An IP address: the part before the first "." is all digits.
bool isAddress(const std::string& word) {
  const std::size_t dot = word.find('.');
  if (dot == std::string::npos || dot == 0) return false;
  return std::all_of(word.begin(), word.begin() + static_cast<long>(dot),
                     [](unsigned char c) { return std::isdigit(c); });
}

void storeLittle16(unsigned char* p, std::uint16_t v) {
  p[0] = static_cast<unsigned char>(v);
  p[1] = static_cast<unsigned char>(v >> 8);
}

// The error structure's numbers are in the workstation's byte order.
void storeWord(unsigned char* p, std::uint32_t v) { std::memcpy(p, &v, 4); }
std::uint32_t loadWord(const unsigned char* p) {
  std::uint32_t v;
  std::memcpy(&v, p, 4);
  return v;
}

IMultiLineEdit* textBlock(unsigned long id, IWindow* parent, const std::vector<std::string>& lines) {
  auto* text = new IMultiLineEdit(id, parent);
  std::string all;
  for (std::size_t i = 0; i < lines.size(); ++i) all += (i ? "\n" : "") + lines[i];
  text->setText(all.c_str());
  text->setReadOnly();
  text->setWordWrap();
  text->setBackgroundColor(parent->backgroundColor());
  // Wide enough for about 64 characters a line, and tall enough for every
  // wrapped line, so that no text needs scrolling.
  const IFont font = parent->font();
  constexpr unsigned long kColumns = 64;
  unsigned long rows = 0;
  for (const std::string& line : lines) rows += std::max<unsigned long>(1, (line.size() + kColumns - 13) / (kColumns - 12));
  text->setMinimumSize(ISize(static_cast<long>(font.avgCharWidth() * kColumns),
                             static_cast<long>(font.maxCharHeight() * (rows + 2))));
  return text;
}

std::string replaced(std::string text, const std::string& mark, const std::string& value) {
  for (std::size_t at = 0; (at = text.find(mark, at)) != std::string::npos; at += value.size())
    text.replace(at, mark.size(), value);
  return text;
}

}  // namespace

SetupAssistant::SetupAssistant(unsigned long id, IWindow* owner) : IFrameWindow(id, nullptr, owner) {
  setText(kTitle);
  buildInputPage();
  fillHostLists();
  ICommandHandler::handleEventsFor(this);
  for (IWindow* w : std::initializer_list<IWindow*>{byNameButton_, byAddressButton_, saveBox_, nameList_, addressList_})
    ISelectHandler::handleEventsFor(w);
  IKeyboardHandler::handleEventsFor(passwordField_);
  showPage(inputPage_);
}

SetupAssistant::~SetupAssistant() {
  ICommandHandler::stopHandlingEventsFor(this);
}

void SetupAssistant::buildInputPage() {
  inputPage_ = new IMultiCellCanvas(kInputPageId, this);
  inputPage_->setFont(UtilGetGUIDialogFont(this));
  std::vector<std::string> welcome(std::begin(kWelcome), std::end(kWelcome));
  inputPage_->addToCell(textBlock(kWelcomeId, inputPage_, welcome), 2, 2, 6, 1);
  byNameButton_ = new IRadioButton(kHostNameButtonId, inputPage_, nullptr, IRectangle(), "Host Name:");
  inputPage_->addToCell(byNameButton_, 2, 6);
  nameList_ = new IComboBox(kHostNameListId, inputPage_);
  inputPage_->addToCell(nameList_, 4, 6, 3, 1);
  byAddressButton_ = new IRadioButton(kAddressButtonId, inputPage_, nullptr, IRectangle(), "IP Address:");
  inputPage_->addToCell(byAddressButton_, 2, 8);
  addressList_ = new IComboBox(kAddressListId, inputPage_);
  addressList_->setLimit(kAddressLimit);
  inputPage_->addToCell(addressList_, 4, 8, 2, 1);
  inputPage_->addToCell(new IStaticText(kUserIdLabelId, inputPage_, nullptr, IRectangle(), "User ID:"), 2, 11);
  userIdField_ = new IEntryField(kUserIdId, inputPage_);
  userIdField_->setLimit(kUserIdLimit);
  inputPage_->addToCell(userIdField_, 4, 11);
  inputPage_->addToCell(new IStaticText(kPasswordLabelId, inputPage_, nullptr, IRectangle(), "Password:"), 2, 13);
  // The field shows one "*" per character; the password itself is kept
  // apart, as the keys come.
  passwordField_ = new IEntryField(kPasswordId, inputPage_);
  passwordField_->setLimit(kPasswordLimit);
  inputPage_->addToCell(passwordField_, 4, 13);
  saveBox_ = new ICheckBox(kSaveBoxId, inputPage_, nullptr, IRectangle(), "Save User ID and Password");
  inputPage_->addToCell(saveBox_, 2, 15, 6, 1);
  auto* test = new IPushButton(kTestId, inputPage_, nullptr, IRectangle(), "Test Connection");
  inputPage_->addToCell(test, 2, 18, 6, 1);
  setDefaultButton(test);
  // The fields by name, for scripts that drive the window.
  nameList_->setObjectName("hostname");
  addressList_->setObjectName("address");
  userIdField_->setObjectName("userid");
  passwordField_->setObjectName("password");
  inputPage_->setColumnWidth(1, 70).setColumnWidth(8, 70);
  for (unsigned long column : {3ul, 7ul}) inputPage_->setColumnWidth(column, 10, true);
  // Below the last row the margin above the first.
  inputPage_->setRowHeight(19, kPageMargin);
}

void SetupAssistant::fillHostLists() {
  std::istringstream words(HVNC_Get_TCP_Server_List());
  std::string word;
  while (words >> word) {
    word = upper(linkdialogs::trimmed(word));
    if (word.empty()) continue;
    IComboBox* list = isAddress(word) ? addressList_ : nameList_;
    if (list->locateText(word.c_str()) == IBaseListControl::notFound) list->addAsLast(word.c_str());
  }
  if (nameList_->count() == 0 && addressList_->count() != 0) {
    byAddressButton_->select();
    chooseList(false);
  } else {
    byNameButton_->select();
    chooseList(true);
    byNameButton_->setFocus();
  }
}

void SetupAssistant::chooseList(bool byName) {
  IComboBox* on = byName ? nameList_ : addressList_;
  IComboBox* off = byName ? addressList_ : nameList_;
  on->enable();
  on->setBackgroundColor(IColor(IColor::white));
  off->disable();
  off->setBackgroundColor(IColor(IColor::paleGray));
  (byName ? byNameButton_ : byAddressButton_)->select();
  (byName ? byAddressButton_ : byNameButton_)->deselect();
  on->setFocus();
}

void SetupAssistant::showPage(IMultiCellCanvas* page) {
  IWindow* previous = setClient(page);
  if (previous && previous != page) previous->hide();
  page->show();
  const ISize size = page->minimumSize();
  moveSizeToClient(IRectangle(IPoint(0, 0), size));
  const IRectangle desktop = desktopRect();
  const ISize frame = this->size();
  moveTo(IPoint(desktop.width() / 2 - frame.width() / 2, desktop.height() / 2 - frame.height() / 2));
}

bool SetupAssistant::command(ICommandEvent& event) {
  switch (event.commandId()) {
    case kTestId:
      testConnection();
      return true;
    case kExitId:
      close();
      return true;
    case kLaunchEditorId:
      launchSample("MERROWEDIT", "SAMPLE.IRP");
      return true;
    case kLaunchDesignerId:
      launchSample("MERROWLUMO", "SAMPLE.DSP");
      return true;
    case kLaunchOrganizerId:
      launchProgram("MERROWPROJ QMERROWLAB");
      close();
      return true;
    default:
      return false;
  }
}

void SetupAssistant::launchSample(const char* program, const char* file) {
  char directory[kShrDirSize] = {};
  std::vector<std::string> arguments;
  // The sample's path is one argument, blanks and all.
  if (UtilGetShrDir(directory, sizeof directory) == 0)
    arguments.push_back(plat::joinPath(plat::toLinuxPath(directory), file));
  // The tool set's program from its bin/ folder; whether it started is not
  // looked at.
  UtilStartProcessArgs(IString(program), arguments);
  close();
}

int SetupAssistant::launchProgram(const std::string& commandLine) {
  // The first word is the program, found as the tool set finds its
  // programs; the outcome is not looked at.
  UtilStartProcess(IString(commandLine.c_str()), IString());
  return 1;
}

bool SetupAssistant::selected(IControlEvent& event) {
  switch (event.controlId()) {
    case kHostNameButtonId:
      chooseList(true);
      return true;
    case kAddressButtonId:
      chooseList(false);
      return true;
    case kSaveBoxId:
      return true;  // the test reads the box
    default:
      return false;
  }
}

bool SetupAssistant::enter(IControlEvent& event) {
  if (event.controlId() != kHostNameListId && event.controlId() != kAddressListId) return false;
  fillSignonFields();
  return true;
}

void SetupAssistant::fillSignonFields() {
  const std::vector<SMelement> entries = DdmGlobal::securMgr().requestSetofEntries();
  if (byAddressButton_->isSelected())
    hostName_ = addressList_->text();
  else if (byNameButton_->isSelected())
    hostName_ = nameList_->text();
  for (const SMelement& entry : entries) {
    if (entry.rmtLoc != str(hostName_)) continue;
    password_ = entry.password.c_str();
    passwordField_->setText(std::string(entry.password.size(), '*').c_str());
    userId_ = entry.userName.c_str();
    userIdField_->setText(userId_);
    return;
  }
  password_ = IString();
  userId_ = IString();
  passwordField_->setText("");
  userIdField_->setText("");
}

bool SetupAssistant::characterKeyPress(IKeyboardEvent& event) {
  const unsigned long c = event.character();
  if (c < 0x20 || c > 0xFF) return false;  // control characters go with their virtual keys
  if (password_.length() >= kPasswordLimit) return true;
  password_ = password_ + IString(std::string(1, static_cast<char>(c)).c_str());
  passwordField_->setText((str(passwordField_->text()) + "*").c_str());
  passwordField_->setCursorPosition(passwordField_->text().length());
  return true;
}

bool SetupAssistant::virtualKeyPress(IKeyboardEvent& event) {
  if (event.isUpTransition() || event.virtualKey() != IKeyboardEvent::backSpace || password_.length() == 0)
    return false;
  std::string secret = str(password_);
  secret.pop_back();
  password_ = secret.c_str();
  std::fill(secret.begin(), secret.end(), '\0');
  const unsigned long cursor = passwordField_->cursorPosition();
  std::string shown = str(passwordField_->text());
  if (!shown.empty()) shown.pop_back();
  passwordField_->setText(shown.c_str());
  passwordField_->setCursorPosition(cursor > 0 ? std::min<unsigned long>(cursor - 1, shown.size()) : 0);
  return true;
}

unsigned long SetupAssistant::requiredPtf(const std::string& release) {
  if (release == "V03R07M00" || release == "V04R01M00") return 60669;
  if (release == "V04R02M00" || release == "V04R03M00") return 60668;
  if (release == "V04R04M00" || release == "V04R05M00") return 60670;
  return 60667;
}

bool SetupAssistant::allowableLibrary(const std::string& library) {
  if (library.compare(0, 4, "QSYS") == 0) return false;
  for (const char* system : {"QUSRSYS", "QTEMP", "QHLPSYS", "QGPL"})
    if (library == system) return false;
  return true;
}

int SetupAssistant::testConnection() {
  userId_ = userIdField_->text();
  if (byAddressButton_->isSelected())
    hostName_ = addressList_->text();
  else if (byNameButton_->isSelected())
    hostName_ = nameList_->text();
  const auto error = [this](const char* text) {
    IMessageBox box(this);
    box.setTitle("Error");
    box.show(text, IMessageBox::okButton | IMessageBox::errorIcon);
  };
  if (str(hostName_).empty()) {
    error(kNoHost);
    return 1;
  }
  if (str(userId_).empty()) {
    error(kNoUser);
    return 1;
  }
  const std::string host = upper(str(hostName_));
  hostName_ = host.c_str();

  verifyPage_ = new IMultiCellCanvas(kVerifyPageId, this);
  verifyPage_->setFont(UtilGetGUIDialogFont(this));
  verifyPage_->addToCell(
      new IStaticText(kVerifyTextId, verifyPage_, nullptr, IRectangle(), "Verifying connection to the Tarsin..."), 2, 2);
  verifyPage_->setColumnWidth(1, 70).setColumnWidth(3, 70);
  showPage(verifyPage_);
  refresh(immediate);
  IApplication::current().dispatchEventsFromQueue();

  const auto backToInput = [this] {
    showPage(inputPage_);
    delete verifyPage_;
    verifyPage_ = nullptr;
    return 1;
  };
  SetServer(host.c_str());
  HVNC_Set_Server_Protocol(host.c_str(), "*TCP");
  if (HVNC_Set_UserID_and_Password(host.c_str(), str(userId_).c_str(), str(password_).c_str()) != 0)
    return backToInput();

  // The sample library may be there already: the outcome does not count.
  unsigned char messages[kMessageBufferSize] = {};
  storeLittle16(messages, kMessageBufferSize);
  HVNC_Run_Host_Cmd(host.c_str(), kRestoreSample, messages);

  std::vector<unsigned char> description(kDescriptionSize, 0);
  unsigned char errorCode[kErrorCodeSize] = {};
  storeWord(errorCode, kErrorCodeSize);
  const int described = QUSROBJD(description.data(), kDescriptionSize, "OBJD0300", "ZOLAMERROWQMERROW   ",
                                 "*SRVPGM   ", errorCode);
  if (described != 0 || loadWord(errorCode + 4) != 0) return backToInput();
  const auto field = [&](std::size_t at, std::size_t length) {
    return std::string(reinterpret_cast<const char*>(description.data() + at), length);
  };
  const std::string release = field(kReleaseAt, kReleaseLength);
  const std::string product = field(kProductAt, kProductLength);
  const std::string ptf = linkdialogs::trimmed(field(kPtfAt, kPtfLength));

  ISelectHandler::stopHandlingEventsFor(byNameButton_);
  ISelectHandler::stopHandlingEventsFor(byAddressButton_);
  ISelectHandler::stopHandlingEventsFor(saveBox_);
  IKeyboardHandler::stopHandlingEventsFor(passwordField_);

  std::vector<char> area(kListAreaSize, '\0');
  const std::uint32_t areaSize = kListAreaSize;
  std::memcpy(area.data(), &areaSize, 4);
  RmtList("*CURLIB", const_cast<char*>("QSYS"), "*LIB", "*ALL", nullptr, area.data(), nullptr, nullptr, nullptr,
          nullptr, nullptr, nullptr, nullptr, nullptr);
  area.back() = '\0';
  const std::string library = linkdialogs::trimmed(std::string(area.data() + kListTextAt));

  buildAnalysisPage(release, product, ptf, library);
  return 1;
}

void SetupAssistant::buildAnalysisPage(const std::string& release, const std::string& product,
                                       const std::string& ptf, const std::string& library) {
  analysisPage_ = new IMultiCellCanvas(kAnalysisPageId, this);
  const IFont font = UtilGetGUIDialogFont(this);
  analysisPage_->setFont(font);
  IFont strong = font;
  strong.setBold();
  analysisPage_->addToCell(new IGroupBox(kAnalysisGroupId, analysisPage_, nullptr, IRectangle(), "Connection Analysis"),
                           2, 2, 6, 16);

  const unsigned long required = requiredPtf(release);
  const std::size_t digits = ptf.size() > 2 ? ptf.find_first_not_of("0123456789", 2) : 0;
  const unsigned long installed =
      ptf.size() > 2 && digits != 2 ? std::stoul(ptf.substr(2, digits == std::string::npos ? std::string::npos : digits - 2))
                                    : 0;
  const bool ptfProblem = installed < required;
  const bool libraryProblem = !allowableLibrary(library);
  const std::string shownRelease = release.size() >= 8 ? std::string{release[0], release[2], release[3], release[5],
                                                                     release[6], release[7]}
                                                       : release;
  const auto highlighted = [&](unsigned long id, const std::string& text) {
    auto* value = new IStaticText(id, analysisPage_, nullptr, IRectangle(), text.c_str());
    value->setFont(strong);
    value->setForegroundColor(IColor(IColor::blue));
    return value;
  };
  unsigned long row = 5;
  if (ptfProblem) {
    analysisPage_->addToCell(new IStaticText(kPtfLabelId, analysisPage_, nullptr, IRectangle(), "Current PTF Level:"), 3,
                             row);
    analysisPage_->addToCell(highlighted(kPtfId, ptf.empty() ? "None" : ptf), 5, row);
    const std::string advice = replaced(replaced("You do not have the required PTF installed. Please install PTF %1 "
                                                 "for product %2.",
                                                 "%1", "SF" + std::to_string(required)),
                                        "%2", product);
    analysisPage_->addToCell(
        textBlock(kPtfProblemId, analysisPage_,
                  {"In order for Merrow to function correctly, certain Tarsin PTFs are required.", advice}),
        3, row + 2, 4, 1);
    row += 4;
  }
  if (libraryProblem) {
    analysisPage_->addToCell(new IStaticText(kLibraryLabelId, analysisPage_, nullptr, IRectangle(), "Current Library:"),
                             3, row);
    analysisPage_->addToCell(highlighted(kLibraryId, library), 5, row);
    analysisPage_->addToCell(
        textBlock(kLibraryProblemId, analysisPage_,
                  {"In order for Merrow to function correctly, the current library defined in your user profile "
                   "must be a unique non-system library.",
                   replaced("Library %1 is not an allowable library.", "%1", library)}),
        3, row + 2, 4, 1);
    row += 4;
  }

  std::string user = str(userId_), secret = str(password_);
  if (!ptfProblem && !libraryProblem) {
    std::vector<std::string> lines = {
        "Connection successful!",
        "Your Tarsin has all required PTFs and the current library defined in your user profile is acceptable to "
        "Merrow.",
        "", linkdialogs::saveHostName(str(hostName_)), ""};
    if (saveBox_->isSelected()) lines.push_back(linkdialogs::saveUserIdAndPassword(str(hostName_), user, secret));
    IMultiLineEdit* summary = textBlock(kSummaryId, analysisPage_, lines);
    analysisPage_->addToCell(summary, 3, 3, 4, 1);
    summary->setMinimumSize(ISize(summary->minimumSize().width(), summary->minimumSize().height() * 11 / 9));

    bool organizer = false, designer = false;
    const IString components = UtilGetInstalledComponents(IString());
    const std::string all(components.c_str(), components.length());
    for (std::size_t at = 0; at < all.size();) {
      const std::size_t end = std::min(all.find('\0', at), all.size());
      const std::string name = all.substr(at, end - at);
      if (name.find("Project Organizer") != std::string::npos)
        organizer = true;
      else if (name.find("Designer") != std::string::npos)
        designer = true;
      at = end + 1;
    }
    unsigned long buttonRow = 6;
    auto* editor = new IPushButton(kLaunchEditorId, analysisPage_, nullptr, IRectangle(), "Launch Merrow Editor (TWE)");
    analysisPage_->addToCell(editor, 2, buttonRow, 6, 1);
    setDefaultButton(editor);
    if (designer) {
      buttonRow += 2;
      analysisPage_->addToCell(
          new IPushButton(kLaunchDesignerId, analysisPage_, nullptr, IRectangle(), "Launch Merrow Designer (NKA/GMO)"),
          2, buttonRow, 6, 1);
    }
    if (organizer) {
      buttonRow += 2;
      auto* button = new IPushButton(kLaunchOrganizerId, analysisPage_, nullptr, IRectangle(),
                                     "Launch Merrow Project Organizer (WBX)");
      analysisPage_->addToCell(button, 2, buttonRow, 6, 1);
      // The button's short name, kept on it as a hidden label.
      (new IStaticText(kOrganizerTagId, button, nullptr, IRectangle(), "WBX"))->hide();
    }
  } else {
    // What worked is kept; the messages belong to the success page only.
    linkdialogs::saveHostName(str(hostName_));
    if (saveBox_->isSelected()) linkdialogs::saveUserIdAndPassword(str(hostName_), user, secret);
    analysisPage_->addToCell(
        new IStaticText(kProductLabelId, analysisPage_, nullptr, IRectangle(), (product + " Version:").c_str()), 3,
        row);
    analysisPage_->addToCell(new IStaticText(kReleaseId, analysisPage_, nullptr, IRectangle(), shownRelease.c_str()),
                             5, row);
    analysisPage_->addToCell(textBlock(kSummaryId, analysisPage_,
                                       {"Your Tarsin is not configured properly.",
                                        "You must fix the problem or problems as described above before being able "
                                        "to use all of Merrow's features.",
                                        "To run Merrow Assistant again, from DOS issue the command:",
                                        "MERROWSRV ASSISTANT"}),
                             3, row + 2, 4, 1);
    analysisPage_->addToCell(new IPushButton(kExitId, analysisPage_, nullptr, IRectangle(), "Exit"), 3, row + 4, 2, 1);
  }
  userId_ = user.c_str();
  password_ = secret.c_str();
  std::fill(secret.begin(), secret.end(), '\0');
  analysisPage_->setColumnWidth(1, 60).setColumnWidth(8, 60).setColumnWidth(6, 10, true);
  analysisPage_->setRowHeight(18, kPageMargin);
  // The group box's title takes the first row of the box.
  analysisPage_->setRowHeight(2, static_cast<unsigned long>(font.maxCharHeight() + 4));
  showPage(analysisPage_);
  delete verifyPage_;
  verifyPage_ = nullptr;
}

extern "C" int SMSDLGpromptAssistant(void* owner) {
  IWindow* parent = owner ? static_cast<IWindow*>(owner) : IWindow::desktopWindow();
  constexpr unsigned long kFrameId = linkid::debugPrompt::kPage;
  return linkdialogs::runModally<SetupAssistant>(parent, kFrameId, parent);
}
