#include "workbench/listdialogs/openhelper.h"

#include <vector>

#include "platform/classlib/gui/ihandler.h"
#include "platform/classlib/iexception.h"
#include "platform/classlib/iresourcelibrary.h"

using Settings = IFileTarsinDialog::Settings;

Settings::Settings() = default;

Settings& Settings::listMembers(const IString& type, unsigned long) {
  listing = members;
  memberType = type;
  return *this;
}
Settings& Settings::listObjects(const IString& type, const IString& attribute) {
  listing = objects;
  objectType = type;
  objectAttribute = attribute;
  return *this;
}
Settings& Settings::limitObjects(const IString& type, const IString& attribute) {
  limitType = type;
  limitAttribute = attribute;
  return *this;
}
Settings& Settings::startName(const IString& pattern) {
  start = pattern;
  return *this;
}
Settings& Settings::titleText(unsigned long stringId, const IResourceLibrary& library) {
  try {
    title = library.loadString(stringId);
  } catch (const IException&) {
    title = IString();
  }
  return *this;
}
Settings& Settings::setListOptions() {
  listOptions = true;
  return *this;
}
Settings& Settings::setHostOptions() {
  hostOptions = true;
  return *this;
}
Settings& Settings::setChangeManagementOptions() {
  changeManagementOptions = true;
  return *this;
}
Settings& Settings::setTitleOptions() {
  titleOptions = true;
  return *this;
}

struct IFileTarsinDialog::Parts {
  std::vector<std::unique_ptr<IWindow>> owned;  // children before their canvas on delete
  IEntryField* name = nullptr;
  std::unique_ptr<ICommandHandler> handler;
};

namespace {

IString whatIsListed(const Settings& s) {
  if (s.listing == Settings::members)
    return s.memberType.empty() ? IString("Members") : "Members of type " + s.memberType;
  if (s.listing == Settings::objects) {
    const IString type = !s.limitType.empty() ? s.limitType : s.objectType;
    return type.empty() ? IString("Libraries and objects") : "Objects of type " + type;
  }
  return IString("Host names");
}

}  // namespace

IFileTarsinDialog::IFileTarsinDialog(IWindow* owner, Settings* settings, const DialogStyle&, void*)
    : IFrameWindow(0, nullptr, owner, IRectangle(), dialogStyle,
                   settings && !settings->title.empty() ? settings->title : IString("List")),
      settings_(settings),
      parts_(std::make_unique<Parts>()) {
  static Settings none;
  if (!settings_) settings_ = &none;
  auto* client = new IMultiCellCanvas(100, this, this);
  auto* label = new IStaticText(102, client, client, IRectangle(), whatIsListed(*settings_) + ":");
  parts_->name = new IEntryField(kNameField, client, client);
  parts_->name->setLimit(260);
  parts_->name->setMinimumSize(ISize(320, parts_->name->minimumSize().height()));
  parts_->name->setText(settings_->start);
  auto* ok = new IPushButton(kOK, client, client, IRectangle(), "OK");
  auto* cancel = new IPushButton(kCancel, client, client, IRectangle(), "Cancel");
  parts_->owned.emplace_back(client);
  parts_->owned.emplace_back(label);
  parts_->owned.emplace_back(parts_->name);
  parts_->owned.emplace_back(ok);
  parts_->owned.emplace_back(cancel);
  client->setColumnWidth(1, 10);
  client->setRowHeight(1, 10);
  client->addToCell(label, 2, 2, 3, 1);
  client->addToCell(parts_->name, 2, 3, 3, 1);
  client->setRowHeight(4, 10);
  client->addToCell(ok, 2, 5);
  client->setColumnWidth(3, 8);
  client->addToCell(cancel, 4, 5);
  client->setColumnWidth(5, 10, true);
  client->setRowHeight(6, 10);
  setClient(client);
  setDefaultButton(ok);
  parts_->handler = std::make_unique<ICommandFunctionHandler>([this](unsigned long id) {
    if (id != kOK && id != kCancel) return;
    ok_ = id == kOK;
    dismiss(id);
  });
  parts_->handler->handleEventsFor(client);
  moveSizeToClient(IRectangle(IPoint(200, 150), client->minimumSize()));
  parts_->name->setFocus();
}

IFileTarsinDialog::~IFileTarsinDialog() {
  parts_->handler->stopHandlingEventsFor(windowWithId(100));
  while (!parts_->owned.empty()) parts_->owned.pop_back();
}

IString IFileTarsinDialog::selection(unsigned long index) const {
  if (index != 0) return IString();
  IString name = parts_->name->text();
  return name.strip();
}
