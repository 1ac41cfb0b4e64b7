/*
 * Turns the program's command line into settings and a file to open. preProcess() registers the
 * options, parses them, splits the file name into library, file and member, and stores export
 * options in Settings; process() runs it first and then opens the named or an untitled file. The
 * two parsing functions treat a name as "<library/file>member" or as a plain workstation path.
 * Problems are reported through message(), which shows nothing in a conversion run.
 */
#include "forms/formshell/cmdline.h"

#include <cctype>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "forms/formshell/displaymessage.h"
#include "forms/formshell/formshell.h"
#include "forms/formshell/loadedfiles.h"
#include "forms/formshell/sourcefile.h"
#include "platform/classlib/gui/imsgbox.h"
#include "platform/classlib/iexception.h"

namespace {

constexpr unsigned long kInvalidOptions = 24301, kTwoFiles = 24302, kGroupWithoutFile = 24304,
                        kNewHostMember = 24306, kSpecTooLong = 24307;
constexpr unsigned long kCloseFrame = 1196, kEndFrame = 1197;

std::string upper(std::string text) {
  // The cast is needed because toupper is undefined for negative values other than EOF.
  for (char& c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return text;
}

// Copies the text into a field of `size` bytes; false (field emptied) when
// it does not fit.
bool put(char* field, std::size_t size, const std::string& text) {
  if (!field) return true;
  // The size counts the terminator, so a field of 8 bytes takes at most 7 characters. A null field
  // is skipped and counts as success.
  if (text.size() >= size) {
    field[0] = '\0';
    return false;
  }
  std::memcpy(field, text.c_str(), text.size() + 1);
  return true;
}

}  // namespace

// Works in both directions. An empty spec is composed from the parts: "mylib", "SRC" and "M1" give
// "<MYLIB/SRC>M1". A filled one is split into them, with the library in upper case and cut to 8
// characters.
unsigned short UtilParseFilespec(char* spec, char* library, char* file, char* member) {
  if (!spec) return 0;
  if (!*spec) {
    std::string lib = library && *library ? upper(std::string(library).substr(0, 8)) : "LOCAL";
    if (library && *library) put(library, librarySize, lib);
    std::string text = "<" + lib;
    if (file && *file) text += "/" + std::string(file).substr(0, hostFileSize - 1);
    text += ">";
    if (member && *member) text += std::string(member).substr(0, memberSize - 1);
    put(spec, specSize, text);
    return 0;
  }
  const std::string text = spec;
  std::string lib, fil, mem;
  bool fileSet = false, memberSet = false;
  if (text[0] == '<') {
    const std::string rest = text.substr(1);
    const std::size_t stop = rest.find_first_of("/>");
    // With no delimiter, as in "<mylib", only the library is known; the caller's file and member
    // fields keep their contents.
    if (stop == std::string::npos) {
      lib = rest.substr(0, 8);
    } else {
      lib = rest.substr(0, std::min<std::size_t>(stop, 8));
      // "<mylib>abc" names no host file, so the file field is emptied and "abc" becomes the
      // member.
      if (rest[stop] == '>') {
        fil.clear();
        fileSet = true;
        mem = rest.substr(stop + 1);
        memberSet = true;
      } else {
        // "<mylib/src>abc" gives file "src" and member "abc". Without a second delimiter neither
        // of the two is touched.
        const std::size_t end = rest.find_first_of("/>", stop + 1);
        if (end != std::string::npos) {
          fil = rest.substr(stop + 1, end - stop - 1);
          mem = rest.substr(end + 1);
          fileSet = memberSet = true;
        }
      }
    }
    lib = upper(lib);
    // A lone "<" stands for the workstation.
    if (rest.empty()) {
      lib = "LOCAL";
      fil.clear();
      fileSet = true;
    }
  } else {
    // Without a leading "<" the whole text is a workstation path and goes into the member field.
    mem = text;
    memberSet = true;
    lib = "LOCAL";
    fil.clear();
    fileSet = true;
  }
  // Parts too long for their fields are refused whole.
  if ((fileSet && fil.size() >= hostFileSize) || (memberSet && mem.size() >= memberSize)) {
    put(library, librarySize, "");
    put(file, hostFileSize, "");
    put(member, memberSize, "");
    return specPartTooLong;
  }
  put(library, librarySize, lib);
  if (fileSet) put(file, hostFileSize, fil);
  if (memberSet) put(member, memberSize, mem);
  return 0;
}

// Adds the meaning to the split parts: workstation file, host member or library only. The library
// and file buffers must exist, since they are read after the split; system may be null.
unsigned short ParseFileSpec(char* spec, char* library, char* file, char* member, SpecSystem_* system) {
  if (const unsigned short rc = UtilParseFilespec(spec, library, file, member)) return rc;
  if (upper(library) == "LOCAL") {
    if (system) *system = workstationFile;
    // A workstation file is marked by an empty library. The 7 characters dropped from the spec are
    // "<LOCAL>", so "<LOCAL>c:\a.dds" becomes "c:\a.dds"; the minimum guards shorter specs.
    library[0] = '\0';
    // The spec keeps the path alone.
    if (spec[0] == '<') std::memmove(spec, spec + std::min<std::size_t>(7, std::strlen(spec)),
                                     std::strlen(spec + std::min<std::size_t>(7, std::strlen(spec))) + 1);
    return file[0] ? specHostFileOnLocal : 0;
  }
  // Host member names are put in upper case here, while workstation paths keep the case they were
  // typed in.
  if (file[0]) {
    if (system) *system = hostMember;
    for (char* c = member; *c; ++c) *c = static_cast<char>(std::toupper(static_cast<unsigned char>(*c)));
  } else if (system) {
    *system = libraryOnly;
  }
  return 0;
}

LumoCmdLine::LumoCmdLine() : CmdLine() {}
LumoCmdLine::LumoCmdLine(const IString& arguments) : CmdLine(arguments) {}
LumoCmdLine::~LumoCmdLine() = default;

void LumoCmdLine::message(unsigned long id, const IString& insert) {
  // The number is recorded before the silent return, so suppressed messages are still on the list.
  shown_.push_back(id);
  // No user answers a conversion run, not even one that cannot run.
  if (conversionRequested_ || Settings::conversionSpecified() == 1) return;
  // The designer's own box, over the desktop (no frame exists yet): the
  // text without its severity mark, as every numbered message shows it.
  try {
    DisplayMessage(CommonView::handle(), nullptr, id, IMessageBox::okButton | IMessageBox::warningIcon, 0, {insert});
  } catch (const IException&) {
    // If the designer's box fails, a plain message box shows the text with the insert filled in
    // here.
    IString text = CommonView::MessageIdTextFromId(id);
    text.change("%1", insert);
    IMessageBox(CommonView::frame()).show(text, IMessageBox::okButton | IMessageBox::warningIcon);
  }
}

void LumoCmdLine::preProcess() {
  // The work is done once, so process() can call this even if it already ran.
  if (preProcessed_) return;
  fileType_ = DDS_NONE;
  typeNamed_ = false;
  const int value = CmdLineOption::requiredParm;
  // The parser gets raw pointers while this vector owns the options, so it must live through
  // parse() and the reads below.
  std::vector<std::unique_ptr<CmdLineOption>> options;
  auto add = [&](const char* name, const char* abbreviation, int flags) {
    options.push_back(std::make_unique<CmdLineOption>(name, abbreviation, flags));
    registerOption(options.back().get());
    return options.back().get();
  };
  add("X", "X", value);
  CmdLineOption* group = add("GROUP", "G", value);
  CmdLineOption* record = add("RECORD", "R", value);
  CmdLineOption* type = add("TYPE", "T", value);
  CmdLineOption* srcType = add("SRCTYPE", "ST", value);
  CmdLineOption* noExpanded = add("NOEXPANDED", "NE", CmdLineOption::plainSwitch);
  add("NOLISTING", "NL", CmdLineOption::plainSwitch);
  CmdLineOption* isNew = add("NEW", "N", CmdLineOption::plainSwitch);
  add("FROMDDU", "FROMDDU", CmdLineOption::plainSwitch);
  add("QUIET", "Q", CmdLineOption::plainSwitch);
  add("DBCS", "DBCS", CmdLineOption::plainSwitch);
  CmdLineOption* fx = add("FX", "FX", value);
  CmdLineOption* prj = add("PRJ", "PRJ", value);
  CmdLineOption* xd = add("XD", "XD", value);
  CmdLineOption* xr = add("XR", "XR", value);
  CmdLineOption* xp = add("XP", "XP", value);
  CmdLineOption* xf = add("XF", "XF", value);
  CmdLineOption* xj = add("XJ", "XJ", value);
  CmdLineOption* jd = add("JD", "JD", value);
  CmdLineOption* xl = add("XL", "XL", value);
  CmdLineOption* nr = add("NR", "NR", CmdLineOption::plainSwitch);
  // All options have to be registered before this call, and isSpecified() and parm() are read only
  // after it.
  parse();

  bool tooLong = false;
  std::vector<std::string> files;
  // Files count from 1. Empty names are skipped, and only exactly one remaining name is taken as
  // the file to open.
  for (int i = 1; i <= numberOfFiles(); ++i)
    if (!file(i).str().empty()) files.push_back(file(i).str());
  fileGiven_ = files.size() == 1;
  if (fileGiven_) {
    char spec[specSize] = {};
    if (files[0].size() >= sizeof spec) {
      tooLong = true;
      fileGiven_ = false;
    } else {
      std::memcpy(spec, files[0].c_str(), files[0].size() + 1);
      library_[0] = file_[0] = member_[0] = '\0';
      if (ParseFileSpec(spec, library_, file_, member_, &system_) == specPartTooLong) {
        tooLong = true;
        fileGiven_ = false;
      } else {
        fileSpec_ = IString(spec);
      }
    }
  }
  if (!fileGiven_) {
    fileSpec_ = IString();
    member_[0] = '\0';
  }
  if (fx->isSpecified()) {
    // Set before the first message of this method, so that a conversion run stays silent.
    conversionRequested_ = true;
    Settings::setConversionSpecified(1);
    Settings::setConversionString(fx->parm(1));
    if (xr->isSpecified()) Settings::setRecordsToConvert(xr->parm(1));
    if (xp->isSpecified()) {
      unsigned int port = 0;
      const IString digits = xp->parm(1);  // kept: the loop reads into it
      // Reads the leading digits only: "8080x" gives 8080, and a text without a leading digit
      // gives 0.
      for (char c : digits.str()) {
        if (c < '0' || c > '9') break;
        port = port * 10 + static_cast<unsigned>(c - '0');
      }
      Settings::setxPortNumber(port);
    }
    // NR reverses the setting: with it the conversion is prepared but marked not to run.
    Settings::setRunConversion(nr->isSpecified() ? 0 : 1);
    if (xf->isSpecified()) Settings::setExportFactoryClass(xf->parm(1));
    if (xj->isSpecified()) Settings::setExportJarFile(xj->parm(1));
    if (jd->isSpecified()) Settings::setJavaExeDir(jd->parm(1));
    if (xl->isSpecified()) Settings::setTarsinLibraries(IString(xl->parm(1)).strip());
  }
  // Unlike the options above, the export directory and project count without FX too.
  if (xd->isSpecified()) Settings::setExportDirectory(xd->parm(1));
  if (prj->isSpecified()) Settings::setDefaultProject(prj->parm(1));
  if (type->isSpecified() || srcType->isSpecified()) {
    // TYPE goes before SRCTYPE, which is used only when TYPE is absent or empty. An unknown TYPE
    // gives DDS_NONE without trying SRCTYPE.
    std::string kind = type->isSpecified() ? upper(type->parm(1).str()) : std::string();
    if (kind.empty() && srcType->isSpecified()) kind = upper(srcType->parm(1).str());
    fileType_ = kind == "DSPF" ? DDS_DSPF : kind == "PRTF" ? DDS_PRTF : kind == "PF" ? DDS_PF
              : kind == "LF" ? DDS_LF : DDS_NONE;
    typeNamed_ = fileType_ != DDS_NONE;
  }
  if (noExpanded->isSpecified()) Settings::setExpandedListing(0);
  if (isNew->isSpecified()) {
    if (fileGiven_ && system_ == hostMember)
      message(kNewHostMember);
    else if (fileType_ == DDS_NONE)
      fileType_ = DDS_DSPF;
  }
  if (hasInvalidOptions()) message(kInvalidOptions, invalidOptions());
  if (files.size() > 1) message(kTwoFiles);
  if (tooLong) message(kSpecTooLong);
  if (fileSpec_.str().empty() && (group->isSpecified() || record->isSpecified()))
    message(kGroupWithoutFile);
  preProcessed_ = true;
}

SourceFilex* LumoCmdLine::process() {
  preProcess();
  // A named file's kind is the one named, else what its name tells. NEW's
  // display-file default is for the untitled file: a named one, new or not,
  // is never made a display design against its name (a printer or database
  // source opened as a display file would be saved as one).
  if (fileGiven_) return openfile(fileSpec_, typeNamed_ ? fileType_ : DDS_NONE);
  // With neither a file nor a type there is nothing to open, and the caller gets null.
  if (fileType_ == DDS_NONE) return nullptr;
  return openfile(IString(), fileType_);
}

// Asks the window of each loaded file to close, or to end at once when an immediate exit was
// requested. The list is read up to its first empty entry, and entries whose window no longer
// exists are passed over.
void LumoCmdLine::processExit() {
  LumoLoadedFiles list;
  const unsigned long id = isImmediateExitRequested() ? kEndFrame : kCloseFrame;
  for (unsigned i = 0; i < LumoLoadedFiles::entries; ++i) {
    if (!list.entry(i)) break;
    const IWindowHandle window = list.windowOfEntry(i);
    if (window.isValid() && window.isWindow()) window.postEvent(id);
  }
}

void LumoCmdLine::processHelp() {
  // The buffer starts zeroed, so it is a valid empty string if the call leaves it unfilled. Both
  // the help program and its book are located under this directory.
  char dir[260] = {};
  UtilGetIniDir(dir, sizeof dir);
  UtilStartProcess(IString(dir) + "\\system\\MERROWHELP", IString("lumosyn ") + dir + "\\help\\zolgs400.idm");
}
