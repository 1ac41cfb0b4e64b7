// The part that stands for a component itself ("*COMPONENT"): the
// component-wide attributes of its table: message texts, plug-in calls,
// dispatching the waiting messages, the printer and the print preview
// ("PRINTPRV" and "XPRINTERNAME" are its own, beside the table).
#pragma once

#include <string>

class IWindow;
class QWidget;

#include "runtime/apprun/printer.h"
#include "runtime/apprun/rtobject.h"

namespace apprun {

class PartObject;

// True while the file dialog of a component part's "FILENAME" shows: the
// components then leave requests to close, to end and to destroy parts.
bool fileDialogShowing();

class ComponentPart : public RtObject {
public:
  explicit ComponentPart(Component* component);
  bool isLive() const override { return true; }
  Component* component() const override { return component_; }
  const std::string& partName() const override { return name_; }
  std::int32_t queryAttribute(const char* name, VUV_ATTR_TYPE type, void* value) override;
  std::int32_t setAttribute(const char* name, VUV_ATTR_TYPE type, const void* value) override;
  std::int32_t attributeTypeAccess(const char* name, unsigned char* access, VUV_ATTR_TYPE* type) override;
  std::int32_t checkValue(const char* name, VUV_ATTR_TYPE type, const void* value, std::int32_t* valid) override;

  void setMessageFile(const std::string& file) { messageFile_ = file; }
  void setShowMessageId(bool show) { showMessageId_ = show; }
  const std::string& messageFile() const { return messageFile_; }
  bool showMessageId() const { return showMessageId_; }
  PrinterSelection& printer() { return printer_; }

private:
  Component* component_;
  std::string name_ = "*COMPONENT";
  std::string messageFile_;
  bool showMessageId_ = true;
  std::string messageData_;
  std::uint32_t messageId_ = 0;
  std::string pluginLibrary_;
  std::string pluginId_;
  std::uint32_t pluginReturnCode_ = 0;
  std::string pluginResult_;

  std::string dialogOwner_;
  PartObject* parentPart_ = nullptr;  // "PARENT": a part of the component's tree, which lives as long

  PrinterSelection printer_;

  void callPlugin(const std::string& command);
  std::int32_t setParent(const std::string& value);
  void chooseFile(const std::string& initial);
  IWindow* dialogOwnerWindow() const;
  QWidget* dialogOwner() const;
  std::string printerName() const;
  void showPreview(const std::string& value);
};

}  // namespace apprun
