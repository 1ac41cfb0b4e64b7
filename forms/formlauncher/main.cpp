// formlauncher: starts the display-file designer. Takes the file to open (or
// "/T DSPF|PRTF|PF" for a new one) from its command line, makes the frame,
// opens the file and runs the event loop until the frame closes.
#include <exception>
#include <string>

#include "base/toolbase.h"
#include "forms/formshell/formshell.h"
#include "forms/formshell/loadedfiles.h"
#include "forms/formsource/sourcefile.h"
#include "platform/classlib/gui/iapp.h"
#include "platform/classlib/gui/imsgbox.h"
#include "platform/classlib/iexception.h"

namespace {

constexpr unsigned long kTitle = 1, kFrameFailed = 24001, kLoopFailed = 10939;

struct Request {
  IString file;
  DDS_TYPES kind = DDS_NONE;
  bool help = false;
};

DDS_TYPES kindOfName(std::string text) {
  for (char& c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  if (text == "DSPF") return DDS_DSPF;
  if (text == "PRTF") return DDS_PRTF;
  if (text == "PF") return DDS_PF;
  return DDS_NONE;
}

Request parse(int argc, char** argv) {
  Request r;
  for (int i = 1; i < argc; ++i) {
    std::string arg = argv[i];
    if (arg == "/?" || arg == "-?" || arg == "--help") {
      r.help = true;
    } else if ((arg == "/T" || arg == "-T" || arg == "/t") && i + 1 < argc) {
      r.kind = kindOfName(argv[++i]);
    } else if (arg.rfind("TYPE(", 0) == 0 && arg.back() == ')') {
      r.kind = kindOfName(arg.substr(5, arg.size() - 6));
    } else if (r.file.str().empty()) {
      r.file = IString(arg.c_str());
    }
  }
  return r;
}

IString text(unsigned long id) {
  try {
    return RString(id);
  } catch (const IException&) {
    return IString();
  }
}

void fail(const IString& message, bool tell, IWindow* owner) {
  AddToCommLog(IString("LUMOERR(formlauncher): ") + message, 1);
  if (!tell) return;
  IMessageBox box(owner);
  box.setTitle(text(kTitle));
  box.show(message, IMessageBox::okButton | IMessageBox::errorIcon);
}

}  // namespace

int main(int argc, char** argv) {
  std::string line;
  for (int i = 0; i < argc; ++i) line += std::string(i ? " " : "") + argv[i];
  AddToCommLog(IString("LUMODBG(formlauncher): ") + line.c_str(), 0);
  MerrowProcess process;
  const Request request = parse(argc, argv);
  if (request.help) {
    std::printf("formlauncher [FILE] [/T DSPF|PRTF|PF]\n");
    return 0;
  }
  IApplication& app = IApplication::current();
  try {
    app.setUserResourceLibrary("formmessages");
  } catch (const IException&) {
    app.setUserResourceLibrary(nullptr);
  }
  const bool tell = Settings::conversionSpecified() == 0;
  LumoWindow* frame = nullptr;
  try {
    frame = new LumoWindow();
    CommonView::setFrame(frame);
  } catch (const IException& e) {
    IString message = IString(text(kFrameFailed).str().substr(2).c_str());
    message = IString(message).change("%1", IString(std::to_string(e.errorId()).c_str()) + "\n");
    fail(message + e.text(), tell, IWindow::desktopWindow());
    throw;
  }
  if (!request.file.str().empty() || request.kind != DDS_NONE) {
    frame->showDesigner(true);
    frame->openInto(request.file, request.kind == DDS_NONE ? DDS_DSPF : request.kind);
  }
  frame->showDesigner(true);
  try {
    app.run();
  } catch (const IException& e) {
    fail(text(kLoopFailed) + " " + e.text(0) + e.text(1) + e.text(2) + e.text(3), tell, nullptr);
  } catch (const std::exception&) {
    fail(text(kLoopFailed), tell, nullptr);
  }
  return 0;
}
