// The gallery's --ocx form: a frame window that holds OCX parts of the
// stand-in registry in the project "Gallery" of the current folder. File >
// Insert Object... asks for the control of a new part, which then goes
// active in place with its menu in the frame's menu bar; File > Properties...
// shows the active control's property pages. Keys reach the active control
// as its accelerators; Shift+F1 starts context help, Escape ends it.
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <QApplication>

#include "gui/controlkit/components/ocxpart.h"
#include "gui/controlkit/tests/gallery/gallery.h"
#include "platform/classlib/gui/iframe.h"
#include "platform/classlib/gui/ihandler.h"
#include "platform/classlib/gui/imenu.h"
#include "platform/win/filedata.h"

namespace gallery {

namespace {

constexpr unsigned long kFileMenu = 200, kInsertObject = 201, kExit = 202, kProperties = 203, kFirstPart = 1100;

// The File menu's commands (the merged control menu's go on to the
// container) and the frame's closing.
class FileCommands : public ICommandHandler {
public:
  FileCommands(IFrameWindow& frame, IWindow& client, controlkit::OCXFrame& container,
               std::vector<std::unique_ptr<controlkit::AOCXPart>>& parts)
      : frame_(frame), client_(client), container_(container), parts_(parts) {}

protected:
  // Closing the frame ends the program's event loop.
  bool dispatchHandlerEvent(IEvent& event) override {
    if (event.eventId() == IMessageId::close) QApplication::quit();
    return ICommandHandler::dispatchHandlerEvent(event);
  }
  bool command(ICommandEvent& event) override {
    if (event.commandId() == kExit) {
      frame_.close();
      return true;
    }
    if (event.commandId() == kProperties) {
      controlkit::AOCXPart* active = container_.activePart();
      if (!active || !active->hasPropertyPages())
        std::printf("no active control with property pages\n");
      else
        std::printf("properties of %lu: %s\n", active->partId(), active->showPropertyPages() ? "OK" : "cancelled");
      std::fflush(stdout);
      return true;
    }
    if (event.commandId() != kInsertObject) return false;
    // Below the parts shown, with the first id the project does not hold.
    const long n = static_cast<long>(parts_.size());
    controlkit::OCXCenter& center = *controlkit::OCXCenter::getOCXCenter();
    center.initializeOcxCenter();
    unsigned long id = kFirstPart;
    while (center.hasPartState(id)) ++id;
    try {
      parts_.push_back(std::make_unique<controlkit::AOCXPart>(
          id, &client_, &frame_, "", IRectangle(10, 10 + 50 * n, 250, 50 + 50 * n), &container_));
    } catch (const controlkit::AOCXException& e) {
      std::printf("not inserted: %s\n", e.what());
      std::fflush(stdout);
      return true;
    }
    controlkit::AOCXPart& part = *parts_.back();
    part.show();
    part.activateControl();
    std::printf("inserted %s as %lu\n", part.typeInfo().progId.c_str(), part.partId());
    std::fflush(stdout);
    return true;
  }

private:
  IFrameWindow& frame_;
  IWindow& client_;
  controlkit::OCXFrame& container_;
  std::vector<std::unique_ptr<controlkit::AOCXPart>>& parts_;
};

}  // namespace

int showOcx() {
  const std::filesystem::path here = std::filesystem::current_path();
  const std::filesystem::path project = here / "Gallery.VCX";
  std::error_code ec;
  try {
    // A project of its own when the folder has none yet.
    if (!std::filesystem::exists(project, ec)) plat::replaceFile(project, "VCX 1\n");
  } catch (const std::exception& e) {
    std::fprintf(stderr, "controlgallery: %s\n", e.what());
    return 1;
  }
  controlkit::OCXCenter& center = *controlkit::OCXCenter::getOCXCenter();
  center.setProjectInfo(IString(here.string()), IString("Gallery"), 0);
  int status = 0;
  {
    IFrameWindow frame(IString("OCX container"), 1);
    frame.sizeTo(ISize(480, 320));
    IWindow client(5, &frame, &frame);
    frame.setClient(&client);
    IMenuBar bar(&frame);
    bar.addSubmenu(kFileMenu, "~File").addText(kInsertObject, "~Insert Object...", kFileMenu);
    bar.addText(kProperties, "~Properties...", kFileMenu);
    bar.addSeparator(kFileMenu).addText(kExit, "E~xit", kFileMenu);
    controlkit::OCXFrame container(&frame);
    container.setOCXFrameClient(&client);
    container.setFrameMenu(&bar);
    std::vector<std::unique_ptr<controlkit::AOCXPart>> parts;
    FileCommands commands(frame, client, container, parts);
    commands.handleEventsFor(&frame);
    frame.show();
    QApplication::exec();
    commands.stopHandlingEventsFor(&frame);
    for (const auto& part : parts) {
      std::printf("part %lu %s", part->partId(), part->typeInfo().progId.c_str());
      for (const std::string& name : part->propertyNames()) std::printf(" %s=%s", name.c_str(), part->property(name).c_str());
      std::printf("\n");
    }
    try {
      center.save();
    } catch (const controlkit::AOCXException& e) {
      std::fprintf(stderr, "controlgallery: %s\n", e.what());
      status = 1;
    }
    parts.clear();
    container.setFrameMenu(nullptr);
  }
  center.closeProject();
  return std::fflush(stdout) == 0 ? status : 1;
}

}  // namespace gallery
