// The database reference library as a stand-in, bound by name (module
// code + "DBRF"): every database reference is made into parts. The second
// item text is the reference's (code, field) pairs; the field list holds a
// (field part, label) pair per field, and both take the field's name. Its database-reference dialog is a
// modeless window of the module with the three disable flags the designer
// sets and asks through the module's entries. Its chooser of a part's field
// reference is a modal dialog where the reference is typed; the field
// brings its name (the reference's last element).
#include "gui/partcanvas/dbreference.h"

#include <sstream>
#include <string>

#include "gui/partcanvas/designutil.h"
#include "gui/partmodel/parts/room.h"
#include "platform/classlib/gui/icontrols.h"
#include "platform/classlib/gui/iframe.h"
#include "platform/classlib/gui/ihandler.h"

namespace {

class DBRefDialog : public IFrameWindow {
public:
  DBRefDialog(IWindow* owner, const std::string& serverDefinitions)
      : IFrameWindow("Database References", 4100, IFrameWindow::dialogStyle) {
    setOwner(owner);
    canvas_ = std::make_unique<ICanvas>(4101, this, this);
    setClient(canvas_.get());
    label_ = std::make_unique<IStaticText>(4102, canvas_.get(), this, IRectangle(10, 10, 390, 34),
                                           "Server definitions: " + serverDefinitions);
    moveSizeToClient(IRectangle(100, 100, 500, 160));
    show();
  }
  bool fromBuilder = false, fromOtherExtract = false, fromOwnExtract = false;

private:
  std::unique_ptr<ICanvas> canvas_;
  std::unique_ptr<IStaticText> label_;
};

class ReferenceChooser : public IFrameWindow {
public:
  static constexpr unsigned long kOk = 1, kCancel = 2, kField = 4203;
  ReferenceChooser(IWindow* owner, const std::string& reference)
      : IFrameWindow("Database Field Reference", 4200, IFrameWindow::dialogStyle) {
    setOwner(owner);
    canvas_ = std::make_unique<ICanvas>(4201, this, this);
    setClient(canvas_.get());
    label_ = std::make_unique<IStaticText>(4202, canvas_.get(), this, IRectangle(10, 10, 390, 30), "Field reference:");
    field_ = std::make_unique<IEntryField>(kField, canvas_.get(), this, IRectangle(10, 34, 390, 58));
    field_->setObjectName("reference");
    field_->setText(IString(reference.c_str()));
    ok_ = std::make_unique<IPushButton>(kOk, canvas_.get(), this, IRectangle(10, 70, 100, 96), "OK");
    cancel_ = std::make_unique<IPushButton>(kCancel, canvas_.get(), this, IRectangle(110, 70, 200, 96), "Cancel");
    setDefaultButton(ok_.get());
    moveSizeToClient(IRectangle(100, 100, 500, 206));
    commands_.handleEventsFor(this);
    field_->setFocus();
  }
  ~ReferenceChooser() override { commands_.stopHandlingEventsFor(this); }
  std::string reference() const { return std::string(field_->text()); }

private:
  std::unique_ptr<ICanvas> canvas_;
  std::unique_ptr<IStaticText> label_;
  std::unique_ptr<IEntryField> field_;
  std::unique_ptr<IPushButton> ok_, cancel_;
  ICommandFunctionHandler commands_{[this](unsigned long id) {
    if (id == kOk || id == kCancel) dismiss(id);
  }};
};

DBRefDialog* dialogOf(IFrameWindow* window) { return dynamic_cast<DBRefDialog*>(window); }

}  // namespace

extern "C" PLAT_EXPORT int infoForSelectedParts(void* dbReference) { return dbReference ? 1 : 0; }

extern "C" PLAT_EXPORT void setControlAttributesC(const IString&, const IString& second,
                                                   std::vector<PWindow*>& fields, ormel::Environment* ev) {
  std::istringstream in(std::string(static_cast<const char*>(second)));
  std::size_t at = 0;
  for (std::string code, field; at < fields.size() && in >> code >> field; at += 2)
    for (std::size_t i = at; i < at + 2 && i < fields.size(); ++i)
      if (auto* text = dynamic_cast<PTextWindow*>(fields[i])) text->setText(ev, field.c_str());
}

extern "C" PLAT_EXPORT void DBRefField(IWindow* parent, PWindow* part, ormel::Environment* ev) {
  auto* field = dynamic_cast<PDBWindow*>(part);
  if (!field) return;
  const char* before = field->_get_s_DBRefField(ev);
  std::string chosen;
  {
    ReferenceChooser chooser(parent, before ? before : "");
    if (chooser.showModally() != ReferenceChooser::kOk) return;
    chosen = chooser.reference();
  }
  field->_set_s_DBRefField(ev, chosen.c_str());
  const std::size_t slash = chosen.rfind('/');
  if (slash != std::string::npos && slash + 1 < chosen.size()) field->_set_s_Name(ev, chosen.substr(slash + 1).c_str());
}

extern "C" PLAT_EXPORT IFrameWindow* newDBRefField(IWindow* owner, const char* serverDefinitions) {
  return new DBRefDialog(owner, serverDefinitions ? serverDefinitions : "");
}

extern "C" PLAT_EXPORT void disableFromBuilder(IFrameWindow* dialog, int value) {
  if (DBRefDialog* d = dialogOf(dialog)) d->fromBuilder = value != 0;
}
extern "C" PLAT_EXPORT void disableFromOtherExtract(IFrameWindow* dialog, int value) {
  if (DBRefDialog* d = dialogOf(dialog)) d->fromOtherExtract = value != 0;
}
// The dialog's own extraction, as a test of the module drives it: the
// designer hears of its start and its end.
extern "C" PLAT_EXPORT void disableFromOwnExtract(IFrameWindow* dialog, int value) {
  DBRefDialog* d = dialogOf(dialog);
  if (!d || d->fromOwnExtract == (value != 0)) return;
  d->fromOwnExtract = value != 0;
  MainWindowEvent::send(value ? MainWindowEvent::kDBRefExtractStarts : MainWindowEvent::kDBRefExtractEnded);
}
extern "C" PLAT_EXPORT int IsDisabledFromBuilder(IFrameWindow* dialog) {
  const DBRefDialog* d = dialogOf(dialog);
  return d && d->fromBuilder;
}
extern "C" PLAT_EXPORT int IsDisabledFromOtherExtract(IFrameWindow* dialog) {
  const DBRefDialog* d = dialogOf(dialog);
  return d && d->fromOtherExtract;
}
extern "C" PLAT_EXPORT int IsDisabledFromOwnExtract(IFrameWindow* dialog) {
  const DBRefDialog* d = dialogOf(dialog);
  return d && d->fromOwnExtract;
}
