// Verify from the editor: the DDS compiler is loaded by name for each run,
// reads the document through getQuilletSourceLine and checkUserInterrupt, and
// its outcome goes to the editor's message line, error list and listing view.
#include <chrono>
#include <memory>
#include <mutex>

#include "base/toolbase.h"
#include "dds/ddsparser/ddsparser.h"
#include "dds/ddsparser/parserstate.h"
#include "dds/ddsparser/verifylock.h"
#include "forms/formmodel/filenode.h"
#include "forms/formworkspace/nodes.h"
#include "forms/formshell/formshell.h"
#include "forms/formshell/strings.h"
#include "platform/classlib/gui/iwindow.h"

namespace ddsparser {

std::timed_mutex& verifyLock() {
  static std::timed_mutex lock;
  return lock;
}

namespace {

using VerifierEntry = int (*)(VerifyRequest*, QuilletCONTEXT*);

// Takes the verify lock. While another verify holds it the user is told so
// and may give up with the editor's stop request; false then.
bool takeVerifyLock(QuilletCONTEXT* context, DocumentState* state) {
  if (verifyLock().try_lock()) return true;
  showMessageLine(context, state->resources, text::kVerifyBusy, {});
  while (!verifyLock().try_lock_for(std::chrono::milliseconds(100)))
    if (stopRequested(context)) return false;
  return true;
}

// Loads the compiler, binds the entry and runs it: false when any of that failed.
bool callVerifier(const char* entryName, DocumentState* state, QuilletCONTEXT* context) {
  try {
    DynamicLinkLibrary library("ddsverify", 0x200021, state->ownerWindow, IString(), 0, kErrorLog);
    if (!library.library()) return false;
    void (*proc)() = nullptr;
    library.LoadProc(entryName, proc, 0, nullptr, IString(), 0, kErrorLog);
    if (!proc) return false;
    return reinterpret_cast<VerifierEntry>(proc)(state->verifyRequest, context) == 0;
  } catch (...) {
    return false;
  }
}

std::string sourceName(const DocumentState* state) { return state->verifyRequest->sourceName.str(); }

// The outcome message of a run that reached its end, and its insert.
unsigned long outcomeMessage(const DocumentState* state, std::string& insert) {
  const VerifyRequest& r = *state->verifyRequest;
  unsigned long id = r.messagesWritten == 0   ? text::kVerifyClean
                     : r.highestSeverity != 0 ? text::kVerifyErrors
                                              : text::kVerifyInformational;
  insert = sourceName(state);
  if (insert.size() < 2) {
    id = text::kVerifyShortName;
    insert.clear();
  }
  return id;
}

int finish(DocumentState* state, bool ok) {
  const VerifyRequest& r = *state->verifyRequest;
  if (r.interrupted) {
    showParserMessage(state->ownerWindow, text::kMsgInterrupted, "zolslxvd", __LINE__, sourceName(state));
    return 0;
  }
  if (r.failed) {
    showParserMessage(state->ownerWindow, text::kMsgIncomplete, "zolslxvd", __LINE__, sourceName(state));
    return 0;
  }
  return ok ? 1 : 0;
}

int runDdsVerify(QuilletCONTEXT* context, DocumentState* state) {
  if (!takeVerifyLock(context, state)) return 0;
  std::unique_lock<std::timed_mutex> hold(verifyLock(), std::adopt_lock);
  const bool ok = callVerifier("quilletDDSVerifier", state, context);
  setReadOnly(context, state->readOnly);
  if (ok) {
    std::string insert;
    const unsigned long id = outcomeMessage(state, insert);
    showMessageLine(context, state->resources, id, insert);
    const VerifyRequest& r = *state->verifyRequest;
    if (!checkUserInterrupt(context) && r.writeEvents &&
        !showVerifyErrors(context, r.eventsName.str()))
      showParserMessage(state->ownerWindow, text::kMsgEventsNotShown, "zolslxvd", __LINE__, r.eventsName.str());
    if (!checkUserInterrupt(context) && r.listSource && state->verifySettings->openListing) {
      if (!showListing(context, r.listingName.str())) {
        showParserMessage(state->ownerWindow, text::kMsgListingNotShown, "zolslxvd", __LINE__, r.listingName.str());
      } else {
        showMessageLine(context, state->resources, id, insert);
      }
    }
  }
  hold.unlock();
  return finish(state, ok);
}

}  // namespace

int verifyDocument(QuilletCONTEXT* context, DocumentState* state, int readSettings) {
  if (readSettings) ensureSettingsLoaded(state);
  else if (!state->verifier->settingsLoaded) defaultVerifySettings(state->verifySettings);
  prepareVerifyRequest(context, state);
  const plat::Temporary unasked = unaskedListingFolder(*state->verifyRequest);
  return runDdsVerify(context, state);
}

namespace {

// The re-verifier stays loaded for the life of the process once bound; a
// failed bind forgets it so that the next re-verify loads it again.
struct Reverifier {
  std::unique_ptr<DynamicLinkLibrary> library;
  VerifierEntry entry = nullptr;
};

Reverifier& reverifier() {
  static Reverifier r;
  return r;
}

bool callReverifier(DocumentState* state, QuilletCONTEXT* context) {
  Reverifier& r = reverifier();
  try {
    if (!r.library) {
      r.library = std::make_unique<DynamicLinkLibrary>("ddsverify", 0x200021, state->ownerWindow, IString(), 0,
                                                       kErrorLog);
      void (*proc)() = nullptr;
      if (r.library->library()) r.library->LoadProc("quilletDDSreVerifier", proc, 0, nullptr, IString(), 0, kErrorLog);
      r.entry = reinterpret_cast<VerifierEntry>(proc);
    }
    if (!r.library->library() || !r.entry) {
      r.library.reset();
      r.entry = nullptr;
      return false;
    }
    return r.entry(state->verifyRequest, context) == 0;
  } catch (...) {
    r.library.reset();
    r.entry = nullptr;
    return false;
  }
}

void showFrameMessage(DynamicLinkLibrary* resources, unsigned long id, const std::string& insert) {
  IString text(messageText(resources, id, insert).c_str());
  CommonView::displayFrameMessage(text);
}

// The designer's drivers: "G" reads the source view and tells both the
// editor and the frame, "D" re-verifies the design and tells the frame.
int runDesignerDriver(QuilletCONTEXT* context, DocumentState* state, bool reverify) {
  if (!takeVerifyLock(context, state)) return 0;
  std::unique_lock<std::timed_mutex> hold(verifyLock(), std::adopt_lock);
  const bool ok = reverify ? callReverifier(state, context) : callVerifier("quilletSEVVerifier", state, context);
  if (ok) {
    std::string insert;
    const unsigned long id = outcomeMessage(state, insert);
    if (!reverify) showMessageLine(context, state->resources, id, insert);
    showFrameMessage(state->resources, id, insert);
  }
  hold.unlock();
  return finish(state, ok);
}

int runSourceViewVerify(QuilletCONTEXT* context, DocumentState* state) {
  return runDesignerDriver(context, state, false);
}

int runDdsReverify(QuilletCONTEXT* context, DocumentState* state) { return runDesignerDriver(context, state, true); }

}  // namespace

bool insideDesigner() {
  IWindow* frame = CommonView::frame();
  return frame && frame != IWindow::desktopWindow();
}

int prepareDesignerVerify(QuilletCONTEXT* context, DocumentState* state, char driver) {
  defaultVerifySettings(state->verifySettings);
  // The design open in the designer; without one there is nothing to verify.
  FileNode node(nullptr);
  ND_File* file = node;
  if (!file) {
    showMessageLine(context, state->resources, text::kVerifyNoDesign, {});
    return 0;
  }
  VerifyRequest& r = *state->verifyRequest;
  // The verifier reads the design's source file itself, not the node's
  // display name (which puts the host alias before it).
  r.sourceName = IString(file->sourceName ? file->sourceName : "");
  r.listSource = 1;
  r.listExpanded = Settings::expandedListing();
  if (r.listExpanded) file->fileFlagsB &= static_cast<std::uint8_t>(~FFB_NO_EXPANDED_SOURCE);
  else file->fileFlagsB |= FFB_NO_EXPANDED_SOURCE;
  r.pageWidth = state->verifySettings->lineWidth;
  r.linesPerPage = state->verifySettings->linesPerPage;
  const std::uint16_t options = Settings::cacheOptions();
  r.cacheOption10 = options & 0x10;
  r.cacheOption80 = options & 0x80;
  file->cacheOptions = options;
  r.messagesWritten = 0;
  r.highestSeverity = 0;
  r.interrupted = 0;
  r.failed = 1;
  if (DDSModel::isPRTF() == 1) {
    r.printerProps.deviceType = Settings::PRTFdevtype();
    r.printerProps.pageWidth = Settings::PRTFpagewidth();
    r.printerProps.pageLength = Settings::PRTFpagelength();
    r.printerProps.unitFlag = static_cast<std::uint32_t>(Settings::PRTFinches());
  }
  std::string listing = file->listingName ? file->listingName : "";
  r.listingName = IString(listing.c_str());
  r.eventsName = IString(listing.empty() ? "" : eventsFileNameFor(listing).c_str());
  return driver == 'D' ? runDdsReverify(context, state) : runSourceViewVerify(context, state);
}

std::string resourceText(DynamicLinkLibrary* resources, unsigned long id) {
  try {
    if (resources) return resources->loadString(id).str();
  } catch (...) {
  }
  return " ";
}

std::string messageText(DynamicLinkLibrary* resources, unsigned long id, const std::string& insert) {
  std::string text = resourceText(resources, id);
  if (!insert.empty()) {
    for (auto at = text.find("%1"); at != std::string::npos; at = text.find("%1", at + insert.size()))
      text.replace(at, 2, insert);
    text = text.size() > 2 ? text.substr(2) : std::string();
  }
  return text;
}

void showMessageLine(QuilletCONTEXT* context, DynamicLinkLibrary* resources, unsigned long id,
                     const std::string& insert) {
  EditUpdateMessageLine(context, messageText(resources, id, insert).c_str());
}

void showParserMessage(IWindow* owner, unsigned long id, const char* source, unsigned long line,
                       const std::string& insert, const std::string& insert2) {
  try {
    MsgInfo message(MsgInfo::resourceLibrary, kResourceLibrary, "DDS", id, 2000, source, line, 0x200029,
                    IString(insert), IString(insert2));
    message.show(owner, IString(), 0, kErrorLog);
  } catch (...) {
    // A message that cannot be shown is not a reason to stop the command.
  }
}

}  // namespace ddsparser

extern "C" {

char* getQuilletSourceLine(QuilletCONTEXT* context, void** lineSlot, int first) {
  using namespace ddsparser;
  if (!lineSlot) return nullptr;
  try {
    if (first) {
      *lineSlot = firstLine(context);
      return nullptr;
    }
    tele* element = static_cast<tele*>(*lineSlot);
    if (!element) return nullptr;
    unsigned short length = 0;
    char* text = nullptr;
    EditQueryText(context, element, &length, &text);
    *lineSlot = nextLine(context, element);
    return text;
  } catch (...) {
    *lineSlot = nullptr;
    return nullptr;
  }
}

int checkUserInterrupt(QuilletCONTEXT* context) {
  try {
    return ddsparser::stopRequested(context) ? 1 : 0;
  } catch (...) {
    return 0;
  }
}

}  // extern "C"
