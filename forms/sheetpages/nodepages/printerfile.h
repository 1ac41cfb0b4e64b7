// The printer file page: page length and width in print positions and the
// device type ('1' or '2') of a printer file.
#pragma once

#include "forms/formmodel/filenode.h"
#include "forms/sheetpages/props/sheet.h"
#include "platform/classlib/gui/icontrols.h"
#include "platform/classlib/gui/ihandler.h"
#include "platform/win/exports.h"

class PLAT_TEST_EXPORT PrinterFilePage : public PropertyPage, public ISelectHandler {
 public:
  static constexpr unsigned long pageId = 394;
  PrinterFilePage(IWindow* parent, FileNode* file);
  PrinterFilePage(IWindow* parent, FileNode& file) : PrinterFilePage(parent, &file) {}
  ~PrinterFilePage() override;
  int refreshPage(MNotifier::ChangeId id, MNotifier::MNotificationData* data) override;

  ISpinButton& lengthSpin() { return length; }
  ISpinButton& widthSpin() { return width; }
  IRadioButton& firstDevice() { return device1; }
  IRadioButton& secondDevice() { return device2; }
  // The page length (397) or width (399) into the file when it differs from
  // what the page showed; other ids change nothing.
  int applyControl(unsigned long id);

 protected:
  bool selected(IControlEvent& event) override;

 private:
  IStaticText sizeLabel, lengthLabel;
  ISpinButton length;
  IStaticText widthLabel;
  ISpinButton width;
  IGroupBox deviceFrame;
  ICanvas deviceGroup;
  IRadioButton device1, device2;
  FileNode* file;
};
