/*
 * Lets the user pick a display file in a host tree, lists its record formats and imports the
 * selected ones as a design file with a catalog entry. The listing and the import run on worker_
 * through runOperation, which keeps a status dialog up until the worker's posted event reaches the
 * GUI thread and finishes it. A listing hands its formats over in listedFormats_ under the listed_
 * mutex and sets server_, library_ and file_, which a later import reads, so the listing has to
 * come first. Result codes hold the return code in the low 16 bits and a qualifier above them;
 * hostErrorMessage turns them into message ids.
 */
#include "gui/kapedesign/import/importdialog.h"

#include "base/toolbase.h"
#include "comm/hostquery/hostapi.h"
#include "comm/recordlink/recordlink.h"
#include "gui/kapedesign/base/flyover.h"
#include "gui/kapedesign/base/iconview.h"
#include "gui/kapedesign/base/names.h"
#include "gui/kapedesign/hostreclist.h"
#include "gui/kapedesign/import/displayimport.h"
#include "gui/kapedesign/mainids.h"
#include "gui/kapedesign/mainmenu.h"
#include "gui/kapedesign/mainwindow.h"
#include "gui/kapedesign/palette/catalog.h"
#include "gui/kapedesign/palette/paletteentry.h"
#include "gui/partcanvas/designutil.h"
#include "gui/partmodel/designglobals.h"
#include "gui/partmodel/iguidomanager.h"
#include "platform/classlib/gui/icontrols.h"
#include "platform/classlib/gui/igraphics.h"
#include "platform/classlib/gui/imsgbox.h"
#include "platform/classlib/gui/windowimpl.h"
#include "platform/classlib/iexception.h"
#include "platform/classlib/iresourcelibrary.h"
#include "platform/win/dirs.h"
#include "platform/win/install.h"

#include <QApplication>
#include <QImage>
#include <QStyle>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace kapedesign {
namespace {

namespace fs = std::filesystem;

// Cuts blanks at both ends and keeps those inside; a text of blanks alone gives an empty string,
// which also avoids using npos as a start.
std::string stripped(const std::string& text) {
  const auto first = text.find_first_not_of(' ');
  if (first == std::string::npos) return {};
  return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

// Unlike stripped, this also closes gaps inside the text: "AB C " becomes "ABC".
std::string withoutBlanks(std::string text) {
  text.erase(std::remove(text.begin(), text.end(), ' '), text.end());
  return text;
}

// Gives exactly `width` characters for the fixed-column host parameters: a shorter text is filled
// with blanks, a longer one loses its end.
std::string padded(const std::string& text, std::size_t width) {
  std::string p = text.substr(0, width);
  p.resize(width, ' ');
  return p;
}

// Qualifiers for the upper half of a result code. They tell what was being asked for, and
// hostErrorMessage looks at them for return code 10, where 3 means the library and 5 the file was
// not found.
constexpr unsigned long kQualifierLibraries = 3, kQualifierFiles = 5, kQualifierImport = 11;
// Codes made on this side: 228 has a message of its own in hostErrorMessage, while 24 has no row
// there and ends in the general import failure.
constexpr unsigned long kNothingFound = 228, kException = 24;

// QNYLLIBL of the current server: the names, 10 characters each.
unsigned long listObjects(const std::string& qualified, const char* type, const char* attribute, std::string& list) {
  try {
    const int rc = QNYLLIBL("QNYLLIBL  QTEMP     ", "OBJL0100", qualified.c_str(), type, attribute, &list);
    // The mask keeps a negative return code out of the qualifier bits: -1 becomes 0xFFFF.
    if (rc) return static_cast<unsigned long>(rc) & 0xFFFF;
    // A call that succeeds with an empty or all-blank list is reported as a result too, so the
    // caller need not look into the list.
    return list.find_first_not_of(' ') == std::string::npos ? kNothingFound : 0;
  } catch (const std::exception&) {
    // A partly filled list must not be taken for a result.
    list.clear();
    return kException;
  }
}

}  // namespace

namespace {

// Adapts the catalog window to the narrow interface the import dialog uses, so the dialog itself
// does not depend on the window's class.
class CatalogForImport : public ImportCatalog {
public:
  explicit CatalogForImport(CatalogWindow& catalog) : catalog_(catalog) {}
  bool containsPart(const std::string& name) const override { return catalog_.hasEntryLabelled(name); }
  void addEntry(const ImportedPart& part, bool alsoOnPalette) override {
    // A part without an icon file is entered with the marker "<default>" in place of a path.
    auto* entry = new PaletteEntry(part.description, part.name, part.iconFile.empty() ? "<default>" : part.iconFile,
                                   part.partFilePath, static_cast<std::uint8_t>(part.kind),
                                   part.allFrameWindows ? 1 : 0, true);
    catalog_.addEntry(entry, alsoOnPalette, false);
  }

private:
  // Held by reference: the catalog window has to outlive this adapter.
  CatalogWindow& catalog_;
};

}  // namespace

// The caller owns the adapter, but not the catalog behind it, which must live at least as long.
std::unique_ptr<ImportCatalog> importCatalogOf(CatalogWindow& catalog) {
  return std::make_unique<CatalogForImport>(catalog);
}

// Expects exactly one letter. An empty code, a longer one or a letter outside the table gives
// "UNKNOWN", which recordKindIcon has no icon for.
std::string recordKindName(const std::string& code) {
  static const std::pair<char, const char*> kinds[] = {{'R', "RECORD"}, {'U', "USRDFN"}, {'S', "SFL"},
                                                       {'C', "SFLCTL"}, {'M', "SFLMSG"}, {'W', "WINDOW"},
                                                       {'X', "WDWSFL"}, {'B', "MNUBAR"}, {'P', "PULLDWN"},
                                                       {'Q', "PDNSFL"}};
  if (code.size() == 1)
    for (const auto& [letter, name] : kinds)
      if (code[0] == letter) return name;
  return "UNKNOWN";
}

// The kinds an import can start from. The others still appear in the list, but recordFormatsOf
// marks them with "?" and selectedChanged then disables the import button.
bool isImportableKind(const std::string& code) {
  return code == "R" || code == "S" || code == "W" || code == "B";
}

std::vector<RecordFormat> recordFormatsOf(const std::string& reply) {
  // Eleven blanks behind the reply give the last entry an empty neighbour.
  const std::string text = reply + std::string(11, ' ');
  // An entry takes 11 characters, ten of name and one of kind. A reply of 22 characters grows to
  // 33 and counts as 3 entries, the third being the blank neighbour.
  const std::size_t entries = text.size() / 11;
  std::vector<RecordFormat> formats;
  // Stops before the blank entry, so reading the neighbour at d + 11 to d + 21 stays inside the
  // text. An empty reply grows to one blank entry and gives no formats.
  for (std::size_t k = 0; k + 1 < entries; ++k) {
    const std::size_t d = 11 * k;
    RecordFormat f;
    f.name = withoutBlanks(text.substr(d, 10));
    f.kindCode = text.substr(d + 10, 1);
    f.kindName = recordKindName(f.kindCode);
    // selectedChanged compares with exactly one blank to decide whether the format can be
    // imported.
    f.supported = isImportableKind(f.kindCode) ? " " : "?";
    // Each format also carries the one behind it, because the importer's record entry names both.
    f.nextName = withoutBlanks(text.substr(d + 11, 10));
    f.nextKindCode = text.substr(d + 21, 1);
    formats.push_back(f);
  }
  return formats;
}

// Builds the 22 characters the importer expects for a record: name in 10, kind in 1, then the same
// for the next record. The names lost their blanks in recordFormatsOf and are padded again here;
// the last format of a list gets 11 blanks as its neighbour.
std::string recordEntry(const RecordFormat& format) {
  return padded(format.name, 10) + padded(format.kindCode, 1) + padded(format.nextName, 10) +
         padded(format.nextKindCode, 1);
}

// Turns "LIBRARY/FILE" into the object name in ten columns followed by the library: "QGPL/MENU"
// becomes "MENU      QGPL". Without a file part, as in "QGPL" or "QGPL/", the file becomes "*ALL",
// so the whole library is listed.
std::string displayFileSelection(const std::string& name) {
  const auto slash = name.find('/');
  if (slash == std::string::npos) return "*ALL      " + name;
  if (slash + 1 == name.size()) return "*ALL      " + name.substr(0, slash);
  return padded(name.substr(slash + 1), 10) + name.substr(0, slash);
}

// Turns columns of ten characters into blank-separated names behind "0/0 ": "QGPL      MYLIB     "
// becomes "0/0 QGPL MYLIB ". Blank columns are skipped, and if no name is left the result is
// empty, without the prefix.
std::string childrenText(const std::string& list) {
  std::string names;
  // A last column shorter than ten characters is read as well, since substr stops at the end of
  // the list.
  for (std::size_t at = 0; at < list.size(); at += 10) {
    const std::string name = withoutBlanks(list.substr(at, 10));
    if (!name.empty()) names += name + " ";
  }
  return names.empty() ? std::string() : "0/0 " + names;
}

// Returns 0 for a valid name, 226 for an invalid one and 229 for a kind without a rule;
// showNameError picks its message by these codes. Kinds 2 and 3 take extended names besides simple
// ones of up to 10 characters, kind 4 takes simple names alone.
int validateHostName(int kind, const std::string& name) {
  bool valid = false;
  switch (kind) {
    case 1: valid = _isPLUName(name.c_str()); break;
    case 2:
    case 3: valid = _isExtendedName(name.c_str()) || _isSimpleName(name.c_str(), 10); break;
    case 4: valid = _isSimpleName(name.c_str(), 10); break;
    default: return 229;
  }
  return valid ? 0 : 226;
}

// Lets the special values through before the name check. They are compared as given, so case and
// surrounding blanks count, and kind 3 takes just one of the five that kind 2 takes.
int validateHostEntry(int kind, const std::string& name) {
  if (kind == 2)
    for (const char* special : {"**ALL", "**ALLUSR", "**CURLIB", "**LIBL", "**USRLIBL"})
      if (name == special) return 0;
  if (kind == 3 && name == "**ALL") return 0;
  return validateHostName(kind, name);
}

// Changes its argument even when the answer is false: the name comes back trimmed and in upper
// case. " *libl " becomes "*LIBL" and gives true, " qgpl" becomes "QGPL" and gives false.
bool specialLibraryValue(std::string& name) {
  // Taking an unsigned char matters: isspace is undefined for the negative values a plain char can
  // have.
  const auto notSpace = [](unsigned char c) { return !std::isspace(c); };
  name.erase(name.begin(), std::find_if(name.begin(), name.end(), notSpace));
  // base() of the reverse iterator points just behind the last character that is not a space, so
  // the erase removes the trailing ones alone.
  name.erase(std::find_if(name.rbegin(), name.rend(), notSpace).base(), name.end());
  for (char& c : name) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  for (const char* special : {"*ALL", "*LIBL", "*USRLIBL", "*ALLUSR", "*CURLIB"})
    if (name == special) return true;
  return false;
}

// Makes a file stem of exactly 8 letters and digits: other characters are dropped, a long name is
// cut and a short one filled with zeros. "My-Part" gives "MyPart00"; a name without letters or
// digits gives "00000000".
std::string partFileStem(const std::string& name) {
  std::string stem;
  for (char c : name)
    if (std::isalnum(static_cast<unsigned char>(c))) stem += c;
  stem.resize(8, '0');
  return stem;
}

// Finds a name in the CTRL folder that no readable file has yet, and returns an empty string when
// the numbers run out. Nothing is created here, so the name is not reserved.
std::string makePartFilePath(const std::string& directory, const std::string& name) {
  std::string stem = partFileStem(name);
  const fs::path folder = fs::path(directory) / "CTRL";
  // Captures stem by reference, so each call sees the number the loop has put into it.
  auto path = [&] { return (folder / (stem + ".ODF")).string(); };
  for (unsigned long n = 1; std::ifstream(path()).good(); ++n) {
    const std::string digits = std::to_string(n);
    // Nine digits do not fit the 8-character stem, and 8 - digits.size() below would wrap around.
    if (digits.size() >= 9) return {};
    // The number overwrites the end of the stem and keeps its length: "MyPart00" becomes
    // "MyPart01", then "MyPart10" for 10 and "MyPar100" for 100.
    stem.replace(8 - digits.size(), digits.size(), digits);
  }
  return path();
}

// Maps a result code to a message id, a severity and the name to insert. The special codes are
// dealt with first, then the table, and a code found nowhere gets the general import failure.
HostErrorMessage hostErrorMessage(unsigned long code) {
  using I = HostErrorMessage;
  // Code 0x3000A splits into return code 10 and qualifier 3, which below means that the library
  // was not found.
  const unsigned long rc = code & 0xFFFF, qualifier = code >> 16;
  struct Row {
    unsigned long rc, id;
    HostErrorMessage::Insert insert;
  };
  // Return codes with one fixed message, whatever the qualifier. The insert tells showHostError
  // which of the dialog's names to fill in.
  static const Row rows[] = {
      {2, 24075, I::none},
      {3, kapetext::kHostCannotReached, I::none},
      {4, 24054, I::none},
      {5, 24056, I::none},
      {6, kapetext::kServerCannotReached, I::server},
      {7, 24055, I::none},
      {8, 24052, I::none},
      {11, kapetext::kYouAreNotAuthorisedDisplayFile, I::none},
      {12, kapetext::kDisplayFileCannotDescribed, I::none},
      {31, kapetext::kDisplayFileCannotDescribed, I::none},
      {13, 4714, I::fileAndLibrary},
      {14, kapetext::kDisplayFileWasNotFound, I::file},
      {15, kapetext::kLibraryWasNotFound, I::library},
      {16, 4708, I::library},
      {17, 4715, I::fileAndLibrary},
      {19, 24085, I::server},
      {20, 24063, I::none},
      {21, 24065, I::none},
      {22, kapetext::kDescriptionTooLargeImport, I::none},
      {23, 24061, I::none},
      {25, 24064, I::none},
      {26, 24067, I::none},
      {27, 24068, I::none},
      {28, 24069, I::none},
      {29, kapetext::kRecordFormatCannotImported, I::record},
      {42, 4712, I::library},
      {43, 4711, I::library},
      {201, kapetext::kLibraryNameNotValid, I::library},
      {202, kapetext::kFileNameNotValid, I::file},
      {203, kapetext::kRecordFormatWasNotFound2, I::record},
      {219, 4719, I::none},
      {220, 4720, I::none},
      {221, 4721, I::none},
      {222, 4722, I::none},
      {225, 4725, I::none},
  };
  HostErrorMessage m;
  // These codes give no message; showHostError takes a missing id as nothing to report and returns
  // 0, so its callers go on as after a success.
  if (rc == 0 || rc == 1 || rc == 32) return m;
  // Return code 10 says that something is missing, and the qualifier says what. The import's own
  // qualifier, 11, matches none of the three and ends at the record format.
  if (rc == 10) {
    if (qualifier == 2)
      m = {kapetext::kServerCannotReached, 1, I::server};
    else if (qualifier == 3)
      m = {kapetext::kLibraryWasNotFound, 1, I::library};
    else if (qualifier == 5)
      m = {kapetext::kDisplayFileWasNotFound, 1, I::file};
    else
      m = {kapetext::kRecordFormatWasNotFound, 1, I::record};
    return m;
  }
  // Severity 2 makes showMessage use the warning icon; the other messages here have 1 and get the
  // error icon.
  if (rc == 228 || rc == 233) return {kapetext::kNothingWasFound, 2, I::none};
  // For these codes the message shows the number itself.
  for (unsigned long c : {24150ul, 24151ul, 24152ul, 24154ul, 24160ul, 24161ul, 24164ul, 24165ul, 24201ul})
    if (rc == c) return {kapetext::kHostAnswered, 1, I::code};
  for (const Row& row : rows)
    if (row.rc == rc) return {row.id, 1, row.insert};
  return {kapetext::kImportFailed, 1, I::none};
}

}  // namespace kapedesign

using namespace kapedesign;

namespace {

// The part model's pictures: the icons of the record kinds.
const IResourceLibrary& partPictures() {
  // Opened on first use and kept until the program ends, so the records of a list share one
  // library.
  static const IResourceLibrary library("kapectrr");
  return library;
}

}  // namespace

// Returns 0 for a kind without a picture, and FormatObject then falls back to the standard file
// icon.
unsigned long kapedesign::recordKindIcon(const std::string& kindName) {
  static const std::pair<const char*, unsigned long> kIcons[] = {
      {"RECORD", 1006}, {"SFL", 1029}, {"WINDOW", 1008}, {"MNUBAR", 1015}};
  for (const auto& [kind, icon] : kIcons)
    if (kindName == kind) return icon;
  return 0;
}

// A record format of the list: its name with its kind's icon, the
// standard file icon for a kind without one.
class ImportDialog::FormatObject : public IContainerObject {
public:
  // The base class is initialised before the member, so it reads the name before the parameter is
  // moved from. In the body the parameter is already empty, which is why the member is reached
  // through this->.
  explicit FormatObject(RecordFormat format) : IContainerObject(format.name), format(std::move(format)) {
    if (const unsigned long icon = recordKindIcon(this->format.kindName)) setIcon(IResourceId(icon, partPictures()));
  }
  QImage iconPicture() const override {
    // With a resource icon set, no picture of its own is supplied.
    if (iconId()) return QImage();
    return QApplication::style()->standardIcon(QStyle::SP_FileIcon).pixmap(16, 16).toImage();
  }
  RecordFormat format;
};

// The two events the workers post.
class ImportDialog::Events : public IHandler {
public:
  explicit Events(ImportDialog& dialog) : dialog_(dialog) {}
  // Both events carry the worker's result code in their first parameter. They arrive through the
  // window's event queue, so the list and other controls are touched on the GUI thread and not by
  // the worker.
  bool dispatchHandlerEvent(IEvent& event) override {
    if (event.eventId() == kImportFinished) {
      dialog_.importFinished(event.parameter1().asUnsignedLong());
      return true;
    }
    if (event.eventId() == kRecordFormatsListed) {
      dialog_.recordFormatsListed(event.parameter1().asUnsignedLong());
      return true;
    }
    return false;
  }

private:
  ImportDialog& dialog_;
};

namespace {
std::vector<std::string> tcpServers() {
  std::vector<std::string> servers;
  const std::string list = HVNC_Get_TCP_Server_List();
  std::size_t at = 0;
  while (at < list.size()) {
    const std::size_t end = list.find(' ', at);
    // When no blank follows, end is npos and the length is huge; substr then takes the rest of the
    // list.
    const std::string name = list.substr(at, end - at);
    // Blanks in a row produce empty pieces, which are left out.
    if (!name.empty()) servers.push_back(name);
    // Needed before the step below: npos + 1 is 0 and would start the list again without end.
    if (end == std::string::npos) break;
    at = end + 1;
  }
  return servers;
}

// A free function, because the constructor needs texts for its base class before the dialog
// exists. A missing text gives an empty string, for which showMessage shows the message number
// instead.
std::string resourceText(unsigned long id) {
  try {
    return resourceModule().loadString(id).str();
  } catch (const std::exception&) {
    return {};
  }
}

// The install directory's variable of the designer's variant.
std::string installVariable() { return getProductDirVariableName().str(); }
}  // namespace

// The catalog may be null: the import then still writes the design, but checks no duplicate name
// and adds no entry.
ImportDialog::ImportDialog(IWindow* owner, ImportCatalog* catalog)
    : CommonHostTree(owner, resourceText(15000) + " - " + resourceText(kapetext::kImportDisplayFile), tcpServers(),
                     resourceText(kapetext::kGo)),
      owner_(owner),
      catalog_(catalog) {
  setObjectName("importdialog");
  ICanvas& canvas = clientCanvas();
  // Left edge of the column that holds the part's fields and the record list, to the right of the
  // host tree.
  constexpr long x = 380;
  nameLabel_ = std::make_unique<IStaticText>(kapetext::kPartName, &canvas, this, IRectangle(x, 10, x + 220, 30),
                                             text(kapetext::kPartName));
  partName_ = std::make_unique<IEntryField>(kPartNameId, &canvas, this, IRectangle(x, 32, x + 220, 58));
  partName_->setLimit(200);
  partName_->setObjectName("partname");
  descriptionLabel_ = std::make_unique<IStaticText>(kapetext::kDescription, &canvas, this,
                                                    IRectangle(x + 230, 10, x + 450, 30), text(kapetext::kDescription));
  description_ = std::make_unique<IEntryField>(kDescriptionId, &canvas, this, IRectangle(x + 230, 32, x + 450, 58));
  description_->setLimit(200);
  description_->setText(text(2632));
  description_->setObjectName("description");
  choiceGroup_ = std::make_unique<IGroupBox>(kapetext::kEnterPart, &canvas, this, IRectangle(x, 66, x + 300, 134),
                                             text(kapetext::kEnterPart));
  catalogOnly_ = std::make_unique<IRadioButton>(kCatalogOnlyId, &canvas, this, IRectangle(x + 10, 84, x + 290, 106),
                                                text(kapetext::kCatalog));
  catalogAndPalette_ = std::make_unique<IRadioButton>(
      kCatalogAndPaletteId, &canvas, this, IRectangle(x + 10, 106, x + 290, 128), text(kapetext::kCatalogPalette));
  catalogAndPalette_->select();
  // The new part's icon: the built-in one of imported parts until a file
  // is chosen.
  iconGroup_ = std::make_unique<IGroupBox>(kapetext::kIcon, &canvas, this, IRectangle(x + 310, 66, x + 450, 134),
                                           text(kapetext::kIcon));
  iconButton_ = std::make_unique<IPushButton>(kIconButtonId, &canvas, this, IRectangle(x + 320, 90, x + 396, 116),
                                              text(kapetext::kIconButton));
  iconView_ = std::make_unique<IconView>(kIconViewId, &canvas, this);
  iconView_->moveSizeTo(IRectangle(x + 406, 86, x + 438, 118));
  iconView_->setIcon(entryres::kImportedPartIcon);
  listLabel_ = std::make_unique<IStaticText>(kapetext::kRecordFormats, &canvas, this, IRectangle(x, 140, x + 300, 160),
                                             text(kapetext::kRecordFormats));
  recordList_ = std::make_unique<IContainerControl>(kRecordListId, &canvas, this, IRectangle(x, 162, x + 450, 420));
  recordList_->setObjectName("recordlist");
  // One column of icons and names, without a heading; it fills the list's
  // inside and follows the list's width.
  recordList_->showDetailsView();
  // The small font is set for single-byte systems alone; double-byte ones keep the list's own.
  if (!NylGlobal::isDBCS()) recordList_->setFont(IFont("Helv", 8));
  import_ =
      std::make_unique<IPushButton>(kImportId, &canvas, this, IRectangle(10, 440, 110, 470), text(kapetext::kImport));
  close_ =
      std::make_unique<IPushButton>(kCloseId, &canvas, this, IRectangle(120, 440, 220, 470), text(kapetext::kClose));
  help_ = std::make_unique<IPushButton>(kHelpId, &canvas, this, IRectangle(230, 440, 330, 470), text(kapetext::kHelp));
  help_->enable(helpEnabled());
  setDefaultButton(import_.get());
  events_ = std::make_unique<Events>(*this);
  events_->handleEventsFor(this);
  // What the control under the pointer does, in the line at the foot; one
  // blank until the pointer comes over one.
  infoArea_ = std::make_unique<IStaticText>(0, this, this, IRectangle(), " ");
  infoArea_->setObjectName("importinfo");
  addExtension(infoArea_.get(), belowClient);
  // Built on infoArea_, so the text line has to exist first; the destructor releases them in the
  // opposite order.
  flyOver_ = std::make_unique<FlyOverTexts>(*infoArea_);
  for (IWindow* control : std::initializer_list<IWindow*>{
           &canvas, recordList_.get(), partName_.get(), description_.get(), iconButton_.get(), iconView_.get(),
           catalogOnly_.get(), catalogAndPalette_.get(), import_.get(), close_.get(), help_.get(), &tree(),
           &pathField(), &goButton()})
    flyOver_->add(control);
  containerHelp_ = std::make_unique<HelpKey>();
  containerHelp_->handleEventsFor(&tree());
  containerHelp_->handleEventsFor(recordList_.get());
  VProfile profile;
  pathField().setText(profile.getString(kPathKey, "<*>"));
  // The place of the last dialog, else the middle of the desktop.
  std::istringstream place(profile.getString(kPlaceKey, ""));
  long left = 0, top = 0, width = 0, height = 0;
  // The stored place counts only if all four numbers can be read and the size is positive. A
  // missing or damaged entry leads to the middle: a dialog 900 wide on a desktop of 1920 starts at
  // 510.
  if (place >> left >> top >> width >> height && width > 0 && height > 0) {
    moveSizeTo(IRectangle(left, top, left + width, top + height));
  } else {
    const IRectangle desktop = IWindow::desktopRect();
    const IRectangle r = rect();
    moveTo(IPoint((desktop.width() - r.width()) / 2, (desktop.height() - r.height()) / 2));
  }
  NylGlobal::setNiceFont(impl().widget);
  show();
}

ImportDialog::~ImportDialog() {
  // The worker's function uses this dialog, so the thread must end before anything is taken apart.
  if (worker_.joinable()) worker_.join();
  // A dialog that closeWindow has already hidden stored its place there.
  if (isVisible()) keepPlace();
  flyOver_.reset();
  containerHelp_->stopHandlingEventsFor(&tree());
  if (recordList_) containerHelp_->stopHandlingEventsFor(recordList_.get());
  removeExtension(infoArea_.get());
  events_->stopHandlingEventsFor(this);
  if (recordList_) {
    // The list holds plain pointers to the objects that formats_ owns, so it lets go of them
    // before formats_ is destroyed.
    recordList_->removeAllObjects();
    // Goes from the last column to the first, so that removing one does not shift the indexes
    // still to come. Each column is taken out of the list before it is deleted.
    for (unsigned long k = recordList_->numberOfColumns(); k > 0; --k) {
      IContainerColumn* c = recordList_->columnAt(k - 1);
      recordList_->removeColumn(c);
      delete c;
    }
  }
}

std::string ImportDialog::text(unsigned long id) const { return resourceText(id); }

// Puts the insert at "%1", or behind the message when it has no such place. The severity matters
// for errors alone: 2 and above show the warning icon, less shows the error icon.
void ImportDialog::showMessage(unsigned long id, const std::string& insert, int severity, bool error) {
  std::string message = text(id);
  if (message.empty()) message = "Message " + std::to_string(id);
  const auto at = message.find("%1");
  if (!insert.empty()) {
    if (at != std::string::npos) message.replace(at, 2, insert);
    else message += " " + insert;
  } else if (at != std::string::npos) {
    // Without a name the message stands alone: the place of the name goes
    // with one of the blanks around it.
    const bool blankAfter = at + 2 < message.size() && message[at + 2] == ' ';
    const bool blankBefore = at > 0 && message[at - 1] == ' ';
    // "File %1 was not found" loses "%1 " and becomes "File was not found"; "Not found: %1" loses
    // the blank before it and becomes "Not found:". With no blank on either side just the two
    // characters go.
    message.erase(blankAfter || !blankBefore ? at : at - 1, blankAfter || blankBefore ? 3 : 2);
  }
  IMessageBox box(this);
  box.setTitle(text(kapetext::kImportDisplayFile));
  box.show(message, IMessageBox::okButton | (error ? (severity >= 2 ? IMessageBox::warningIcon : IMessageBox::errorIcon)
                                                   : IMessageBox::informationIcon) |
                        IMessageBox::moveable);
}

int ImportDialog::validateName(int kind, const std::string& name) { return validateHostName(kind, name); }
int ImportDialog::validateEntry(int kind, const std::string& name) { return validateHostEntry(kind, name); }
bool ImportDialog::isSpecialLibraryValue(std::string& name) { return specialLibraryValue(name); }

// For code 226 the ids of kinds 1 to 3 are counted up from kServerNameNotValid, so those three
// message ids must stay consecutive. Code 226 with another kind, like an unlisted code, shows the
// general import failure.
void ImportDialog::showNameError(int code, int kind, const std::string& name) {
  unsigned long id = kapetext::kImportFailed;
  if (code == 219) id = 4719;
  else if (code == 221) id = 4721;
  else if (code == 226 && kind >= 1 && kind <= 3)
    id = kapetext::kServerNameNotValid + kind - 1;
  else if (code == 227)
    id = kapetext::kNameNotValidHere;
  else if (code == 229)
    id = kapetext::kNameCannotChecked;
  showMessage(id, name, 4);
}

// Adds the cursored record format to the path of the selected tree node. With no list or no
// cursored format the node's path stands alone, and with no node it starts empty.
void ImportDialog::updateSelectionPath() {
  HostTreeNode* node = selectedNode();
  std::string path = node ? node->path() : std::string();
  if (auto* format = dynamic_cast<FormatObject*>(recordList_ ? recordList_->cursoredObject() : nullptr))
    path += "/" + format->format.name;
  pathField().setText(path);
}

void ImportDialog::clearRecordFormats() {
  if (recordList_->objectCount() == 0) return;
  // Removing objects can report selection changes; the flag makes selectedChanged ignore them
  // while the objects go away.
  clearing_ = true;
  // The list has to drop its pointers before formats_ frees the objects.
  recordList_->removeAllObjects();
  formats_.clear();
  import_->disable();
  clearing_ = false;
}

// Answers the tree's request for the children of a node: level 1 lists libraries, level 2 display
// files, and any other level has no children and no error. The result is in the form of
// childrenText, with the code in `code`.
std::string ImportDialog::queryChildren(int level, const std::string& server, const std::string& path,
                                        unsigned long& code) {
  SetServer(server.c_str());
  // The part up to the first '>' names the server, so "HOST1>QGPL" asks for "QGPL".
  const auto gt = path.find('>');
  const std::string name = gt == std::string::npos ? path : path.substr(gt + 1);
  std::string list;
  unsigned long rc = 0, qualifier = 0;
  if (level == 1) {
    qualifier = kQualifierLibraries;
    // Libraries are themselves objects in QSYS, hence the fixed library behind the ten columns of
    // the name.
    rc = listObjects(padded(name, 10) + "QSYS      ", "*LIB", nullptr, list);
  } else if (level == 2) {
    qualifier = kQualifierFiles;
    rc = listObjects(displayFileSelection(name), "*FILE", "DSPF", list);
  } else {
    code = 0;
    return {};
  }
  if (rc) {
    // The shift binds tighter than the or: nothing found among libraries gives 228 + 3 * 65536 =
    // 196836.
    code = rc | qualifier << 16;
    return {};
  }
  code = 0;
  return childrenText(list);
}

// Returns 1 when a message was shown and 0 when the code needs none; callers use this as their
// test for failure.
int ImportDialog::showHostError(unsigned long code) {
  const HostErrorMessage m = hostErrorMessage(code);
  if (!m.id) return 0;
  std::string insert;
  switch (m.insert) {
    case HostErrorMessage::server: insert = server_; break;
    case HostErrorMessage::library: insert = library_; break;
    // listedFile_ is set before a listing starts, whereas file_ changes after a successful one
    // alone, so this names the file just asked for.
    case HostErrorMessage::file: insert = listedFile_; break;
    // The first ten characters of the record entries are the first selected record's name.
    case HostErrorMessage::record: insert = stripped(records_.substr(0, 10)); break;
    case HostErrorMessage::fileAndLibrary: insert = listedFile_ + " " + library_; break;
    case HostErrorMessage::code: insert = std::to_string(code & 0xFFFF); break;
    default: break;
  }
  showMessage(m.id, insert, m.severity);
  return 1;
}

// Needs hostOperationEnded after it, or busy_ and disabledFromOwnExtract stay set and the main
// window is not told of the end.
void ImportDialog::hostOperationStarted() {
  busy_ = true;
  disabledFromOwnExtract = true;
  MainWindowEvent::send(kHostOperationStarted);
}

void ImportDialog::hostOperationEnded() {
  busy_ = false;
  disabledFromOwnExtract = false;
  MainWindowEvent::send(kHostOperationEnded);
}

// The place and size for the next dialog; a minimized dialog keeps the
// one stored before.
void ImportDialog::keepPlace() {
  if (isMinimized()) return;
  const IRectangle r = rect();
  // Stores left, top, width and height, in the order the constructor reads them back; the last two
  // are sizes, not the right and bottom edges.
  VProfile().setString(kPlaceKey, std::to_string(r.minX()) + " " + std::to_string(r.minY()) + " " +
                                      std::to_string(r.width()) + " " + std::to_string(r.height()));
}

void ImportDialog::closeWindow() {
  // The place and the path are read from the live window, so both are stored before the base class
  // closes it.
  keepPlace();
  VProfile().setString(kPathKey, pathField().text().str());
  CommonHostTree::closeWindow();
}

// Runs body on the worker while the status dialog handles events, and returns when both are done.
// The body has to post an event whose handler calls status_->finish(), or run() goes on waiting.
void ImportDialog::runOperation(std::function<void()> body, unsigned long textId) {
  // Assigning to a thread that is still joinable would end the program.
  if (worker_.joinable()) worker_.join();
  // Made before the thread starts, because the handler of the worker's event uses it.
  status_ = std::make_unique<XXStatusDialog>(this, text(kapetext::kImportDisplayFile), text(textId));
  worker_ = std::thread(std::move(body));
  status_->run();
  // The event is posted at the end of the worker's function, so this wait is short.
  if (worker_.joinable()) worker_.join();
  status_.reset();
}

void ImportDialog::retrieveRecordFormats(HostTreeNode* node) {
  if (!node) return;
  const ParsedString parts(node->path());
  clearRecordFormats();
  listedFile_ = parts.file();
  // Copied and padded here, on the GUI thread, so the worker gets ten-character host names and
  // does not read the tree.
  const std::string server = parts.server(), library = padded(parts.library(), 10), file = padded(parts.file(), 10);
  runOperation([this, server, library, file] { listRecordFormats(server, library, file); },
               kapetext::kReadingRecordFormats);
}

// Worker thread: the list goes to the GUI thread with the event.
void ImportDialog::listRecordFormats(const std::string& server, const std::string& library, const std::string& file) {
  const IWindowHandle window = handle();
  unsigned long code = 0;
  try {
    // KAPCLIST is given no server, so the current one must be set first.
    SetServer(server.c_str());
    std::string reply;
    const int rc = KAPCLIST(file.c_str(), library.c_str(), &reply);
    if (rc) {
      // Qualifier 5 makes return code 10 read as a missing file.
      code = (static_cast<unsigned long>(rc) & 0xFFFF) | 5ul << 16;
    } else {
      std::vector<RecordFormat> formats = recordFormatsOf(reply);
      // A file without record formats counts as a failure: the low half, 0xFFFF, has no row in
      // hostErrorMessage and gives the general message.
      if (formats.empty()) code = 0xFFFFFFFFul;
      const std::lock_guard<std::mutex> hold(listed_);
      listedFormats_ = std::move(formats);
      // The names change together with a usable list, so the later import works on the file whose
      // formats are shown.
      if (code == 0) {
        server_ = server;
        library_ = stripped(library);
        file_ = stripped(file);
      }
    }
  } catch (const std::exception&) {
    // Reported as a code, since an exception leaving a thread's function would end the program.
    code = 0xFFFFFFFFul;
  }
  // Posted last, when the formats are already in place for the GUI thread.
  window.postEvent(kRecordFormatsListed, code);
}

void ImportDialog::recordFormatsListed(unsigned long code) {
  if (status_) status_->finish();
  std::vector<RecordFormat> formats;
  {
    const std::lock_guard<std::mutex> hold(listed_);
    // Swapping holds the lock briefly and leaves listedFormats_ empty for the next listing.
    formats.swap(listedFormats_);
  }
  // On failure the list stays empty, as retrieveRecordFormats cleared it before the worker
  // started.
  if (showHostError(code)) return;
  for (RecordFormat& f : formats) {
    // formats_ owns the object and the list gets a plain pointer, so both must be emptied
    // together, as clearRecordFormats does.
    formats_.push_back(std::make_unique<FormatObject>(std::move(f)));
    recordList_->addObject(formats_.back().get());
  }
  if (!formats_.empty()) {
    recordList_->setCursor(formats_.front().get());
    recordList_->setSelected(formats_.front().get());
    recordList_->setFocus();
  }
}

// Serves the record list here and passes the tree's events to the base class.
bool ImportDialog::selectedChanged(IContainerEvent& event) {
  if (event.container() != recordList_.get()) return CommonHostTree::selectedChanged(event);
  if (clearing_) return true;
  // The event also comes for an object that loses its selection; the button and the part name
  // follow a newly selected one.
  if (auto* format = dynamic_cast<FormatObject*>(event.object()); format && recordList_->isSelected(format)) {
    if (format->format.supported == " ") {
      import_->enable();
      // Proposes the format's name as the part name; this replaces whatever was typed there.
      partName_->setText(format->format.name);
    } else {
      playWarningBeep();
      import_->disable();
      // The blank is stripped to nothing in importSelected, which then asks for a name.
      partName_->setText(" ");
    }
  }
  updateSelectionPath();
  return true;
}

bool ImportDialog::enter(IContainerEvent& event) {
  // Taken as handled, so the base class does not treat a record format like a tree node.
  if (event.container() == recordList_.get()) return true;
  return CommonHostTree::enter(event);
}

// Checks the name, chooses the design file's path and collects the selected records before any
// host call. The path goes into partFilePath_, which the worker and importFinished both use.
void ImportDialog::importSelected() {
  const std::string name = stripped(partName_->text().str());
  if (name.empty()) return showMessage(2671, "", 1);
  if (catalog_ && catalog_->containsPart(name)) return showMessage(2674, "", 1);
  const char* installed = std::getenv(installVariable().c_str());
  std::string directory = installed ? installed : "";
  if (directory.empty()) {
    // The design goes where the import writes without an install directory.
    showMessage(2675, installVariable(), 1, false);
    directory = DisplayFileImporter::importDirectory("");
  }
  partFilePath_ = makePartFilePath(directory, name);
  if (partFilePath_.empty()) return showMessage(kapetext::kDesignFileNamePartTaken, name, 1);
  // Two selected formats give 44 characters, 22 each, in the order of the list.
  records_.clear();
  for (const auto& f : formats_)
    if (recordList_->isSelected(f.get())) records_ += recordEntry(f->format);
  const std::string server = server_, library = library_, file = file_, records = records_;
  runOperation([this, server, library, file, records] { importRecordFormats(server, library, file, records); },
               kapetext::kImportingRecordFormats);
}

// Worker thread: the conversion, and its code to the GUI thread.
void ImportDialog::importRecordFormats(const std::string& server, const std::string& library,
                                       const std::string& file, const std::string& records) {
  const IWindowHandle window = handle();
  unsigned long code = 0;
  try {
    // The importer keeps a reference to the host, so the host is declared first and destroyed
    // last.
    ImportHost host;
    DisplayFileImporter importer(host);
    const char* installed = std::getenv(installVariable().c_str());
    // Gets the bare file name; the importer finds the folder from the same variable as
    // importSelected, and an empty value means the configuration folder in both. The final 1
    // shifts overlapping fields apart.
    code = static_cast<unsigned long>(importer.importRecords(server, library, file, records,
                                                             fs::path(partFilePath_).filename().string(),
                                                             installed ? installed : "", 1));
  } catch (...) {
    // Catches everything, as nothing may leave the thread's function; the code has no row and
    // shows the general failure.
    code = 65535;
  }
  // The upper half is cleared because importFinished puts its own qualifier there.
  window.postEvent(kImportFinished, code & 0xFFFF);
}

// Opens the design the import has written, saves it through the document manager and enters the
// part in the catalog. Each way out finishes the status dialog, or runOperation would keep waiting
// in run().
void ImportDialog::importFinished(unsigned long code) {
  if (showHostError((code & 0xFFFF) | kQualifierImport << 16)) {
    if (status_) status_->finish();
    return;
  }
  try {
    IGUIDOManager design(partFilePath_.c_str());
    bool allFrames = true;
    // 0 asks for the first main window, 1 for the next, until none is left.
    for (int more = 0;; more = 1) {
      PWindow* window = design.getNextMainWindow_E(more);
      if (!window) break;
      // One window of another type makes the answer false for good; a design without main windows
      // leaves it true.
      allFrames = allFrames && design.isControlFrameWindowType_E(window, nullptr);
    }
    design.saveObject_E();
    if (catalog_) {
      ImportedPart part;
      part.description = description_->text().str();
      // Blanks inside the name go too: "MY PART" is entered as "MYPART".
      part.name = withoutBlanks(partName_->text().str());
      part.iconFile = iconView_->iconFile().empty() ? std::string(entryres::kDefaultIcon) : iconView_->iconFile().str();
      part.partFilePath = partFilePath_;
      part.allFrameWindows = allFrames;
      catalog_->addEntry(part, catalogAndPalette_->isSelected());
    }
  } catch (const MgrException&) {
  }
  if (status_) status_->finish();
}

bool ImportDialog::command(ICommandEvent& event) {
  switch (event.commandId()) {
    case kImportId:
      importSelected();
      return true;
    case 24010:
    case kCloseId:
    case 2:
      close();
      return true;
    case kIconButtonId:
      chooseIconFile();
      return true;
    case kHelpId:
      showHelp();
      return true;
    default:
      return CommonHostTree::command(event);
  }
}

// One place is enough: the library on the help path or the file in the installation's help folder.
bool ImportDialog::helpEnabled() const {
  const IString library = getHelpLibraryName();
  std::error_code error;
  // With the error code given, a folder that cannot be read counts as no help instead of throwing.
  return MainWindow::findFileOnPath(library, "HELP") ||
         fs::is_regular_file(plat::installDir(plat::InstallDir::Help) / library.str(), error);
}

void ImportDialog::chooseIconFile() {
  // The main window is told of the start and the end as a pair around the file dialog.
  MainWindowEvent::send(MainWindowEvent::kModalDialogStarts);
  iconView_->browse(this, text(kapetext::kIconPart));
  MainWindowEvent::send(MainWindowEvent::kModalDialogEnded);
  // The dialog is the active window again, not the one the window system
  // picks once the file dialog has gone.
  setFocus();
}

void ImportDialog::showHelp() {
  // The dialog's panel in the designer's help window.
  auto* main = dynamic_cast<MainWindow*>(owner_);
  // An owner that is null or not the main window gives no help window, and the request is dropped.
  IMerrowHelpWindow* help = main ? main->helpWindow() : nullptr;
  if (!help) return;
  try {
    help->show(kHelpPanel);
  } catch (const IException&) {
    // A help library without the panel shows nothing.
  }
}
