// miscdialogs: the editor extension behind the command word "MISC". It
// resequences a host member's lines ("RESEQNOW"), asks for the resequence
// options ("RESEQOPT") and shows the network drives ("NETDRIVES"); the
// automatic save options ("ASAVDLG") are not offered by this editor and say
// so. A word after the command (the caller's window address, as decimal
// text) is accepted and not used: the dialogs belong to the active window.
#include <QApplication>
#include <QCheckBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QMessageBox>
#include <QSpinBox>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include "editor/editorcore.h"

#define MISC_EXPORT extern "C" __attribute__((visibility("default")))

namespace {

long globalNumber(QuilletCONTEXT* ctx, const char* name) {
  char buffer[kEditParameterBuffer];
  const char* value = EditQueryParameter(ctx, nullptr, name, buffer);
  return value ? std::strtol(value, nullptr, 10) : 0;
}

void setGlobal(QuilletCONTEXT* ctx, const std::string& name, long value) {
  EditInvokeCommand(ctx, nullptr, "SET", (name + " " + std::to_string(value)).c_str());
}

// Sequence numbers from the options' start in steps of their increment (0: 100).
int resequence(QuilletCONTEXT* ctx) {
  if (!ctx || !ctx->document) return 1;
  long start = globalNumber(ctx, "GLOBAL.RESEQOPT_START");
  long increment = globalNumber(ctx, "GLOBAL.RESEQOPT_INCR");
  if (start <= 0) start = 100;
  if (increment <= 0) increment = 100;
  if (lexPrefixRenumber(ctx->document, start, increment) != 0) {
    EditInvokeCommand(ctx, nullptr, "MSG", "The sequence numbers would pass 9999.99; nothing was renumbered.");
    return 1;
  }
  return 0;
}

// Start, increment and whether a save resequences first.
int resequenceOptions(QuilletCONTEXT* ctx) {
  if (!qobject_cast<QApplication*>(QCoreApplication::instance())) return 1;
  QDialog dialog(QApplication::activeWindow());
  dialog.setWindowTitle("Resequence options");
  auto* form = new QFormLayout(&dialog);
  auto* start = new QSpinBox(&dialog);
  auto* increment = new QSpinBox(&dialog);
  start->setObjectName("start");
  increment->setObjectName("increment");
  for (QSpinBox* box : {start, increment}) box->setRange(1, 999999);
  const long s = globalNumber(ctx, "GLOBAL.RESEQOPT_START"), i = globalNumber(ctx, "GLOBAL.RESEQOPT_INCR");
  start->setValue(s > 0 ? static_cast<int>(s) : 100);
  increment->setValue(i > 0 ? static_cast<int>(i) : 100);
  auto* automatic = new QCheckBox("Resequence when saving", &dialog);
  automatic->setObjectName("automatic");
  automatic->setChecked(globalNumber(ctx, "GLOBAL.RESEQOPT_AUTO") == 1);
  form->addRow("Start at:", start);
  form->addRow("Increment:", increment);
  form->addRow(automatic);
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dialog);
  form->addRow(buttons);
  QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
  QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
  QuilletDialogUp(1);
  const int result = dialog.exec();
  QuilletDialogUp(0);
  if (result != QDialog::Accepted) return 1;
  setGlobal(ctx, "GLOBAL.RESEQOPT_START", start->value());
  setGlobal(ctx, "GLOBAL.RESEQOPT_INCR", increment->value());
  setGlobal(ctx, "GLOBAL.RESEQOPT_AUTO", automatic->isChecked() ? 1 : 0);
  return 0;
}

// The file systems mounted from the network, as the system lists them.
std::string networkDrives() {
  std::ifstream mounts("/proc/mounts");
  std::string line, out;
  while (std::getline(mounts, line)) {
    std::istringstream words(line);
    std::string source, target, type;
    words >> source >> target >> type;
    if (type == "nfs" || type == "nfs4" || type == "cifs" || type == "smb3" || type == "fuse.sshfs" || type == "9p")
      out += target + "  (" + source + ", " + type + ")\n";
  }
  return out.empty() ? "No network file systems are mounted." : out;
}

int information(const std::string& title, const std::string& text) {
  if (!qobject_cast<QApplication*>(QCoreApplication::instance())) return 1;
  QuilletDialogUp(1);
  QMessageBox::information(QApplication::activeWindow(), QString::fromStdString(title), QString::fromStdString(text));
  QuilletDialogUp(0);
  return 0;
}

}  // namespace

MISC_EXPORT int LScompCall(QuilletCONTEXT* ctx, unsigned short callType, tele*, char* command, void**) {
  if (callType != kLScompCommand) return 0;
  std::istringstream words(command ? command : "");
  std::string word;
  words >> word;
  for (char& c : word) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  if (word == "RESEQNOW") return resequence(ctx);
  if (word == "RESEQOPT") return resequenceOptions(ctx);
  if (word == "NETDRIVES") return information("Network drives", networkDrives());
  if (word == "ASAVDLG") {
    EditInvokeCommand(ctx, nullptr, "MSG", "This editor does not save automatically; save with File - Save.");
    return 1;
  }
  EditInvokeCommand(ctx, nullptr, "MSG", ("MISC: unknown request " + word).c_str());
  return 1;
}
