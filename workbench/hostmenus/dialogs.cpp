// The file dialogs of the extension: open and browse through one dialog
// kept from its first use, get (insert a file), save as, new file, the
// document's properties, the associations of file patterns and source
// types, and the options dialog of the open command. All are modal and run
// on the editor's thread.
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <memory>

#include "comm/hostquery/hostquery.h"
#include "workbench/hostmenus/internal.h"
#include "workbench/listdialogs/openhelper.h"

namespace hostmenus {

namespace {

// The owner of a dialog: the window that shows the current view.
IWindow* viewWindow(QuilletCONTEXT* ctx) {
  // A view without a window handle gives a null owner. The handle is tested first, so no window is
  // looked up for handle 0.
  void* handle = EditQueryCurrentView(ctx);
  const auto value = static_cast<IWindowHandle::Value>(reinterpret_cast<std::uintptr_t>(handle));
  return value ? IWindow::windowWithHandle(IWindowHandle(value)) : nullptr;
}

// The name a dialog proposes for the current document: its display name,
// for a document that has a file.
std::string proposedName(QuilletCONTEXT* ctx) {
  // Both a missing file data record and the mark kNoFile give an empty proposal. getDialog then
  // leaves the name unset, while openDialog shows an empty name.
  const FileData* data = fileDataOf(ctx);
  if (!data || std::string(data->localFile) == kNoFile) return {};
  return documentDisplayName(*data, false);
}

// OK of the open dialog: the chosen file opened with the dialog's choices,
// in the editor instance the dialog was last shown for.
class OpenDialogHandler : public IFileTarsinDialogHandler {
public:
  // Set by openDialog before each showing, because the handler outlives the call that made it and
  // the next call may come from another editor instance.
  QuilletCONTEXT* context = nullptr;
  // The value returned here comes back to openDialog as handlerResult, where kStopped brings the
  // dialog up again. With the name "my file.c", type C, sequence numbers and browse, the command
  // is: L "my file.c" /ST C /N Y /V. A blank name opens nothing and counts as 0.
  int ok(IFileTarsinDialog& dialog) override {
    const std::string name = stripWhiteSpace(dialog.fileName().c_str());
    if (name.empty()) return 0;
    std::string command = "L " + quotedName(name);
    if (const std::string type = dialog.sourceType().c_str(); !type.empty()) command += " /ST " + type;
    command += std::string(" /N ") + (dialog.sequenceNumbers() ? "Y" : "N");
    if (dialog.isBrowse()) command += " /V";
    return openCommand(context, command);
  }
};

// The dialog is built with pointers to the other three members, so all four live and die together
// on the heap. The dialog is declared last and is therefore destroyed first, while what it points
// to still exists.
struct OpenDialog {
  BsurDialogParms parameters;
  IFileTarsinDialog::Settings settings;
  OpenDialogHandler handler;
  std::unique_ptr<IFileTarsinDialog> dialog;
};
std::unique_ptr<OpenDialog>& openDialogSlot() {
  static std::unique_ptr<OpenDialog> slot;
  return slot;
}

}  // namespace

// Releases the dialog with its settings and handler; the next openDialog builds a new set. It does
// nothing when no dialog was ever opened.
void deleteOpenDialog() { openDialogSlot().reset(); }

// Returns the handler's result after OK and 0 after a cancel. A result of 1 means that a dialog
// was already showing or that it failed twice in a row.
int openDialog(QuilletCONTEXT* ctx, bool browse) {
  State& s = state();
  auto& slot = openDialogSlot();
  // A modal dialog still lets commands reach this point. The flag is also set by getDialog, whose
  // dialog is not in the slot, so the slot may be empty here and both pointers are tested before
  // the focus is moved.
  if (s.openDialogShowing) {
    if (slot && slot->dialog) slot->dialog->setFocus();
    return 1;
  }
  if (!slot) slot = std::make_unique<OpenDialog>();
  std::string chosen;
  int rc = 0;
  do {
    rc = 0;
    slot->handler.context = ctx;
    const std::string proposed = proposedName(ctx);
    // The first pass may meet a kept dialog that no longer works. It is then dropped and the
    // second pass builds a new one; a failure of that one too ends the command with 1.
    for (int pass = 0; pass < 2; ++pass) {
      try {
        if (!slot->dialog) {
          // Parameters and settings are reset before a new dialog gets their addresses, so nothing
          // of a dropped dialog carries over.
          slot->parameters = BsurDialogParms{};
          slot->settings = IFileTarsinDialog::Settings();
          // The mode is fixed in the settings for a new dialog, while a kept one is switched with
          // setBrowse below. Either way one dialog serves both commands.
          if (browse) slot->settings.setOpenBrowseDialog(IString(), 0);
          else slot->settings.setOpenDialog(IString(), 0);
          slot->dialog = std::make_unique<IFileTarsinDialog>(IWindow::desktopWindow(), &slot->handler, &slot->settings,
                                                             IFileTarsinDialog::defaultStyle(), &slot->parameters);
        } else {
          slot->dialog->setBrowse(browse);
        }
        // In the first round chosen is empty and the current document's name is offered. After a
        // stopped open it is the name the user entered, so it can be corrected instead of typed
        // again.
        slot->dialog->setFileName(IString((chosen.empty() ? proposed : chosen).c_str()));
        s.openDialogShowing = true;
        slot->dialog->showModally();
        // Cleared as soon as the modal loop ends, and also in the catch block. Left set, it would
        // make each later call return at once with 1.
        s.openDialogShowing = false;
        // After a cancel rc stays 0, which also ends the outer loop.
        if (slot->dialog->pressedOK()) rc = slot->dialog->handlerResult();
        break;
      } catch (const IException&) {
        // A dialog that failed is made again on the next pass.
        s.openDialogShowing = false;
        slot->dialog.reset();
        if (pass == 1) return 1;
      }
    }
    if (!slot->dialog) return 1;
    chosen = slot->dialog->fileName().c_str();
  } while (rc == kStopped);  // the open said why: the dialog again, with the chosen name
  return rc;
}

// Unlike the open dialog this one is built for each call and gets no handler: the insert runs
// here, after the dialog has ended. Cancel and a blank name return 0, a dialog that cannot be
// built returns 1.
int getDialog(QuilletCONTEXT* ctx) {
  BsurDialogParms parameters;
  IFileTarsinDialog::Settings settings;
  settings.setGetDialog(IString(), 0);
  if (const std::string proposed = proposedName(ctx); !proposed.empty()) settings.setFileName(IString(proposed.c_str()));
  std::unique_ptr<IFileTarsinDialog> dialog;
  try {
    dialog = std::make_unique<IFileTarsinDialog>(viewWindow(ctx), nullptr, &settings, IFileTarsinDialog::defaultStyle(),
                                                 &parameters);
  } catch (const IException&) {
    return 1;
  }
  // Shares the flag of the open dialog, so an open or browse command that arrives meanwhile is
  // turned away with 1.
  state().openDialogShowing = true;
  dialog->showModally();
  state().openDialogShowing = false;
  if (!dialog->pressedOK()) return 0;
  const std::string name = stripWhiteSpace(dialog->fileName().c_str());
  if (name.empty()) return 0;
  // The name is quoted when it holds a blank: "a b.txt" without sequence numbers gives the command
  // I "a b.txt".
  std::string command = "I " + quotedName(name);
  if (dialog->sequenceNumbers()) command += " /PF 999999XXXXXX";
  return includeFile(ctx, command);
}

// Works in two ways: "KIFS path" saves under the given path without a dialog, any other text shows
// the dialog. Both rename the document first and then save it, so the save goes to the new name.
int saveAsDialog(QuilletCONTEXT* ctx, const std::string& text) {
  const std::size_t blank = text.find(' ');
  // Without a blank, find gives npos and substr takes the whole text, so a bare "KIFS" is
  // recognised too.
  if (upper(text.substr(0, blank)) == "KIFS") {
    // Five characters are the word and its blank: "KIFS /home/a.c" gives "/home/a.c". A bare
    // "KIFS" gives an empty path.
    const std::string path = text.size() > 5 ? text.substr(5) : std::string();
    const int renamed = renameDocument(ctx, "R " + path);
    // A negative result or 1 from the rename ends the command before anything is saved; other
    // results go on to the save.
    if (renamed < 0 || renamed == 1) return renamed;
    const int saved = saveDocument(ctx, "S");
    if (saved != 0) {
      invoke(ctx, "ALARM");
    } else {
      invoke(ctx, "SSHOW");
      invoke(ctx, "SET RECENTFILECMD MERROW L", quotedName(stripWhiteSpace(path)));
    }
    return saved;
  }

  BsurDialogParms parameters;
  IFileTarsinDialog::Settings settings;
  settings.setSaveAsDialog(IString(), 0);
  FileData* data = fileDataOf(ctx);
  // A document without a file proposes no name and no pattern.
  if (data && std::string(data->localFile) != kNoFile) {
    std::string proposed = data->localFile;
    if (data->flags & kHost) {
      // A host document is offered as a local file of a pattern of its type.
      std::string pattern = "*";
      try {
        MerrowProfile profile("Application settings");
        IProfile::Cursor c(profile, MerrowProfile::applLocalPatternAssoc);
        // The first pattern whose stored type equals the document's type and that passes the test
        // against "*.*" wins. When none does, or the profile cannot be read, the pattern stays
        // "*".
        for (c.setToFirst(); c.isValid(); c.setToNext()) {
          const std::string key = profile.applicationOrKeyAt(c).c_str();
          if (profile.elementWithKey(key.c_str(), MerrowProfile::applLocalPatternAssoc).str() == data->sourceType &&
              matches("*.*", key)) {
            pattern = key;
            break;
          }
        }
      } catch (const IException&) {
      }
      settings.setPattern(IString(pattern.c_str()));
      // System SYS1 and host name LIB/SRC(MEM) give "<SYS1>LIB/SRC(MEM)"; with kIfs set and the
      // name /home/a.c the result is "<SYS1/IFS>/home/a.c".
      proposed = std::string("<") + data->system + ((data->flags & kIfs) ? "/IFS>" : ">") + data->hostName;
    }
    // For a part no name is filled in.
    if (!(data->flags & kPart)) settings.setFileName(IString(proposed.c_str()));
  }
  std::unique_ptr<IFileTarsinDialog> dialog;
  try {
    dialog = std::make_unique<IFileTarsinDialog>(viewWindow(ctx), nullptr, &settings, IFileTarsinDialog::defaultStyle(),
                                                 &parameters);
  } catch (const IException&) {
    return 1;
  }
  if (data) dialog->setDescription(IString(data->description));
  dialog->showModally();
  if (!dialog->pressedOK()) return 0;
  const std::string name = stripWhiteSpace(dialog->fileName().c_str());
  if (name.empty()) return 0;
  const int renamed = renameDocument(ctx, "R " + name);
  if (renamed < 0 || renamed == 1) return renamed;
  // The record is asked for again after the rename, so the description goes into the one the
  // editor holds now. It is set before the save.
  if (FileData* renamedData = fileDataOf(ctx))
    copyField(renamedData->description, sizeof renamedData->description, dialog->description().c_str());
  const int saved = saveDocument(ctx, "S");
  invoke(ctx, "SET RECENTFILECMD MERROW L", quotedName(name));
  return saved;
}

// Runs the open command without a file name, so the choices C and sequence numbers become "L /ST C
// /N". Cancel returns 0 and opens nothing.
int newFileDialog(QuilletCONTEXT* ctx) {
  const FileData* data = fileDataOf(ctx);
  const std::string type = data ? data->sourceType : std::string();
  BsurDialogParms parameters;
  std::unique_ptr<BsurNewDialog> dialog;
  try {
    dialog = std::make_unique<BsurNewDialog>(viewWindow(ctx), &parameters, IString(type.c_str()), 0);
  } catch (const IException&) {
    return 1;
  }
  // A host document's type proposes a text with sequence numbers.
  dialog->setSequenceNumbers(data && (data->flags & kHost));
  dialog->showModally();
  if (!dialog->pressedOK()) return 0;
  std::string command = "L";
  if (const std::string chosen = dialog->sourceType().c_str(); !chosen.empty()) command += " /ST " + chosen;
  const bool sequenced = dialog->sequenceNumbers();
  if (sequenced) command += " /N";
  const int rc = openCommand(ctx, command);
  if (sequenced) {
    // The open may have changed the current document, so its record is fetched anew and the
    // pointer from before the dialog is not used.
    if (FileData* created = fileDataOf(ctx)) {
      created->recordLength = 92;  // 80 characters of text behind the 12 of the prefix
      invoke(ctx, "SET TEXTLIMIT", "80");
    }
  }
  return rc;
}

// Shows the properties and spreads the edited values over three places: the editor's record, the
// stored file settings and the file's attributes. A change of type or sequence numbers needs the
// text loaded again; other changes take effect at once.
int propertiesDialog(QuilletCONTEXT* ctx) {
  FileData* data = fileDataOf(ctx);
  if (!data) return 0;
  // The flags are read before the dialog. The old sequence number state is compared with the
  // edited one further down.
  const bool host = data->flags & kHost, part = data->flags & kPart, sequenced = data->flags & kSequenced;
  PropDlgParms properties;
  properties.sourceType = data->sourceType;
  properties.description = data->description;
  properties.system = data->system;
  properties.name = part ? data->partName : host ? data->hostName : data->localFile;
  // A negative record length is shown as 0, as the dialog's field is unsigned and would otherwise
  // turn it into a large number.
  properties.recordLength = static_cast<unsigned short>(std::max(0, data->recordLength));
  properties.sequenceNumbers = sequenced;
  BsurDialogParms parameters;
  std::unique_ptr<IPropertiesDialog> dialog;
  try {
    dialog = std::make_unique<IPropertiesDialog>(viewWindow(ctx), &parameters, properties);
  } catch (const IException&) {
    return 1;
  }
  dialog->showModally();
  if (!dialog->pressedOK()) return 0;
  const PropDlgParms edited = dialog->properties();
  // Remembered before the field is overwritten, to tell a description the user has emptied from
  // one that was empty all along.
  const bool hadDescription = data->description[0] != '\0';
  copyField(data->description, sizeof data->description, stripWhiteSpace(edited.description.c_str()));
  const bool cleared = hadDescription && data->description[0] == '\0';
  // A length above kLongestRecord is ignored and the old one stays.
  if (edited.recordLength < kLongestRecord + 1) data->recordLength = edited.recordLength;
  const std::string newType = upper(edited.sourceType.c_str());
  // The search from position 0 tests only the start of the name: one that begins with two
  // backslashes, a network path, does not count as local here.
  const bool localFile = !host && std::string(data->localFile).rfind("\\\\", 0) != 0 &&
                         std::string(data->localFile) != kNoFile;
  if ((host && !part && !(data->flags & kIfs)) || localFile)
    storeFileSettings(data->system, host ? data->hostName : data->localFile, host, newType, data->description, cleared);
  if (localFile) {
    // The new sequence number flag goes into a copy. The loaded text still has its old form until
    // the reload, so the editor's own record keeps the old flag.
    FileData attributes = *data;
    attributes.flags = static_cast<std::uint8_t>(edited.sequenceNumbers ? (attributes.flags | kSequenced)
                                                                        : (attributes.flags & ~kSequenced));
    writeAttributes(attributes, data->localFile, false);
  }
  // With type and sequence numbers unchanged only the text limit is adapted. A record of 92 with
  // sequence numbers leaves 80, without them 92. Read-only documents and limits of 0 or less are
  // left alone.
  if (newType == data->sourceType && edited.sequenceNumbers == sequenced) {
    const int limit = data->recordLength - (sequenced ? 12 : 0);
    if (!(data->flags & kReadOnly) && limit > 0) invoke(ctx, "SET TEXTLIMIT", std::to_string(limit));
  } else {
    // Opened again under the new type once this command has returned.
    const std::string reload = "MACRO RELOAD /ST " + newType + " /N " + (edited.sequenceNumbers ? "Y" : "N");
    EditPostCommand(ctx, nullptr, reload.c_str());
  }
  return 0;
}

// Both dialogs run through their common base class and do their own work, so the result is 0
// however they end; 1 means that the dialog could not be built.
int associationsDialog(QuilletCONTEXT* ctx, bool sourceTypes) {
  BsurDialogParms parameters;
  std::unique_ptr<BsurFormDialog> dialog;
  try {
    if (sourceTypes) dialog = std::make_unique<BsurSourceTypesDialog>(viewWindow(ctx), &parameters);
    else dialog = std::make_unique<BsurFilePatternsDialog>(viewWindow(ctx), &parameters);
  } catch (const IException&) {
    return 1;
  }
  dialog->showModally();
  return 0;
}

// The type and the sequence number choice come in as proposals and go out as the answer. A cancel
// returns false and leaves both as they were. An IException is not caught here and reaches the
// caller.
bool openOptionsDialog(QuilletCONTEXT* ctx, const std::string& key, bool named, bool host, std::string& sourceType,
                       bool& sequenced) {
  BsurDialogParms parameters;
  BsurNewDialog dialog(viewWindow(ctx), &parameters, IString(sourceType.c_str()), named ? 1 : 0);
  if (named) dialog.setFileName(IString(key.c_str()));
  dialog.setSequenceNumbers(sequenced);
  // For a host document the choice is shown but cannot be changed, and after OK it is not read
  // back either.
  dialog.enableSequenceNumbers(!host);
  dialog.showModally();
  if (!dialog.pressedOK()) return false;
  sourceType = upper(dialog.sourceType().c_str());
  if (!host) sequenced = dialog.sequenceNumbers();
  return true;
}

}  // namespace hostmenus
