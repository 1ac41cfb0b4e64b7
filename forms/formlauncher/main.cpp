// formlauncher: starts the display-file designer. Takes the file to open (or
// "/T DSPF|PRTF|PF" for a new one) and the other options from its command
// line, makes the frame, opens the file and runs the event loop until the
// frame closes.
#include <exception>
#include <iostream>
#include <memory>
#include <string>

#include "base/toolbase.h"
#include "forms/formshell/cmdline.h"
#include "forms/formshell/exportsettings.h"
#include "forms/formshell/formshell.h"
#include "forms/formshell/loadedfiles.h"
#include "forms/formshell/sourcefile.h"
#include "platform/classlib/gui/iapp.h"
#include "platform/classlib/gui/imsgbox.h"
#include "platform/classlib/iexception.h"
#include "platform/classlib/iresourcelibrary.h"
#include "platform/win/programoptions.h"

namespace {

constexpr unsigned long kTitle = 1, kFrameFailed = 24001, kLoopFailed = 10939, kCheckpointMade = 10940;

constexpr const char* kUsage =
    "usage: formlauncher [FILE] [/T DSPF|PRTF|PF] [/N] [option...]\n"
    "The display-file designer: opens the DDS source FILE of a display, printer or\n"
    "physical file in its frame and saves it back. /T with /N starts a new file of\n"
    "that kind. A file that another designer has open is shown there. /EXIT ends\n"
    "the designers that run; /? (-h, --help) prints this and opens the help.\n"
    "/FX FILE (or /FX +LIST, a file with a name a line) converts without a user:\n"
    "each file is loaded and exported in turn, then \"all.done\" is written into\n"
    "the export directory (/XD DIR) and the designer ends; without the export\n"
    "component it ends at once with status 1. --version prints the program's\n"
    "name and version.\n"
    "exit status: 0, 1 a conversion without the export component, 2 a wrong\n"
    "command line\n";

IString text(unsigned long id) {
  try {
    return RString(id);
  } catch (const IException&) {
    return IString();
  }
}

void tellUser(const IString& message, IWindow* owner) {
  IMessageBox box(owner);
  box.setTitle(text(kTitle));
  box.show(message, IMessageBox::okButton | IMessageBox::errorIcon);
}

void fail(const IString& message, bool tell, IWindow* owner) {
  AddToCommLog(IString("LUMOERR(formlauncher): ") + message, 1);
  if (tell) tellUser(message, owner);
}

// The frame's failure message: its text without the two-character type
// prefix, every "%1" replaced by what went wrong.
IString frameFailure(const IString& what) {
  const std::string whole = text(kFrameFailed).str();
  const IString body(whole.size() > 2 ? whole.substr(2).c_str() : "");
  return IString(body).change("%1", what);
}

// A failure that ended the event loop: logged, then (without a conversion
// run) the open design is checkpointed before the user is told.
void loopFailed(const IString& message, bool tell, LumoWindow* frame) {
  AddToCommLog(IString("LUMOERR(formlauncher): ") + message, 1);
  if (!tell) return;
  IString shown = message;
  if (SourceFilex* source = frame ? frame->getSource() : nullptr) {
    try {
      source->makeAutomaticChkPt();
      shown = shown + text(kCheckpointMade);
    } catch (...) {
    }
  }
  tellUser(shown, nullptr);
}

// The program's icon on its frame; without its resources the frame keeps
// the platform's icon.
void showProgramIcon(IFrameWindow& frame) {
  try {
    static const IResourceLibrary library("formlauncher");
    frame.setIcon(IResourceId(1, library));
  } catch (const IException&) {
  }
}

}  // namespace

int main(int argc, char** argv) {
  // Answered before any window; the designer's own options are /NAME or -NAME.
  const plat::ProgramUsage program{"formlauncher", kUsage};
  if (const int rc = plat::standardOptions(argc, argv, program); rc >= 0) return rc;
  if (const int rc = plat::unknownLongOption(argc, argv, program); rc >= 0) return rc;
  std::string line;
  for (int i = 0; i < argc; ++i) line += std::string(i ? " " : "") + argv[i];
  AddToCommLog(IString("LUMODBG(formlauncher): ") + line.c_str(), 0);
  MerrowProcess process;
  LumoCmdLine commandLine;
  if (commandLine.isExitRequested()) {
    commandLine.processExit();
    return 0;
  }
  if (commandLine.isHelpRequested()) {
    std::cout << kUsage << std::flush;
    commandLine.processHelp();
    return 0;
  }
  commandLine.preProcess();
  // Without the export component a conversion run has nothing to convert
  // with; it ends here rather than open a window that nobody answers.
  if (commandLine.conversionRequested() && Settings::conversionSpecified() != 1) {
    const char* message = "the export component is not installed: /FX converts nothing";
    AddToCommLog(IString("LUMOERR(formlauncher): ") + message, 1);
    std::cerr << "formlauncher: " << message << std::endl;
    return 1;
  }
  IApplication& app = IApplication::current();
  try {
    app.setUserResourceLibrary("formmessages");
  } catch (...) {
    app.setUserResourceLibrary(nullptr);
  }
  const bool tell = Settings::conversionSpecified() == 0;
  LumoWindow* frame = nullptr;
  try {
    frame = new LumoWindow();
    CommonView::setFrame(frame);
    showProgramIcon(*frame);
  } catch (const IException& e) {
    fail(frameFailure(IString(std::to_string(e.errorId()).c_str()) + "\n") + e.text(), tell,
         IWindow::desktopWindow());
    throw;
  } catch (...) {
    fail(frameFailure("LUMO0001. \n"), tell, IWindow::desktopWindow());
    throw;
  }
  // A file that another designer holds is shown there; this one ends.
  if (!commandLine.fileSpec().str().empty() && frame->isFileLoaded(commandLine.fileSpec(), 1).isValid())
    return 0;
  for (IMessageBox::Response answer = IMessageBox::retry; answer == IMessageBox::retry;) {
    answer = IMessageBox::unknown;
    CommonView::setPointerToWait(1);
    SourceFilex* source = nullptr;
    try {
      source = commandLine.process();
      if (source) {
        frame->setSource(source);
        frame->showDesigner(true);
        source->load();
      }
      // An unattended conversion run: the frame takes the files to convert.
      if (Settings::conversionSpecified() == 1) {
        auto list = std::make_unique<ExportList>(Settings::getConversionString());
        if (!list->isEmpty()) frame->setExportList(list.release());
      }
      CommonView::resetPointer();
    } catch (const IException& e) {
      delete source;
      frame->setSource(nullptr);
      CommonView::resetPointer();
      AddToCommLog(IString("LUMOERR(formlauncher): ") + e.text(), 1);
      if (!tell || e.errorId() == 10009 || e.errorId() == 10013) {
        answer = IMessageBox::abort;
      } else {
        IMessageBox box(frame);
        box.setTitle(text(kTitle));
        answer = box.show(IString(e.text()), IMessageBox::retryCancelButton | IMessageBox::errorIcon);
      }
    } catch (...) {
      answer = IMessageBox::abort;
    }
    if (answer == IMessageBox::abort || answer == IMessageBox::cancel) return 0;
  }
  frame->showDesigner(true);
  try {
    app.run();
  } catch (const IException& e) {
    loopFailed(text(kLoopFailed) + " " + e.text(0) + e.text(1) + e.text(2) + e.text(3), tell, frame);
  } catch (...) {
    loopFailed(text(kLoopFailed), tell, frame);
  }
  return 0;
}
