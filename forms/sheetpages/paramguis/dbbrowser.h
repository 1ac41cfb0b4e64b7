// The browse button of reference keywords: a file-selection dialog over
// the configured host servers picks a database file, record and field,
// which the page's components then take over into their parameters. The
// browser writes nothing itself and shows no value.
#pragma once

#include <functional>

#include "forms/sheetpages/kit/component.h"
#include "forms/sheetpages/kit/gui.h"
#include "platform/win/exports.h"

class kwPushButton;
class IWindow;

class PLAT_TEST_EXPORT dbBrowser : public pngGui {
  KW_ISA(dbBrowser, pngGui)
 public:
  // How the designer reaches its host servers: the number of server
  // aliases configured, and the selection dialog (the selection as
  // "<alias>LIBRARY/FILE/RECORD/FIELD", empty when cancelled). Without
  // services installed the designer's own are used: the workbench's
  // default server, browsed in the frame's host browser.
  struct HostServices {
    std::function<unsigned()> aliasCount;
    std::function<IString(int mode, IWindow* owner)> selectFile;
  };
  static void setHostServices(HostServices services);
  // What the client installed (other pages that browse use it too).
  static const HostServices& services();

  dbBrowser(pngComponent* owner, int selectMode, kwPushButton* browseButton);
  void showValue(ND_Parm*) override {}
  int validateWidget(kwWidget*) override { return 0; }
  ND_Parm* sourceValue() override { return nullptr; }
  ND_Parm* value() override { return nullptr; }
  // Enabled only while a host server alias is configured.
  void setEnabled(int flag) override;
  void buttonPressed(kwWidget* button) override;

  IString qualifiedFileName, recordName, fieldName;

 private:
  kwPushButton* browseButton;
  int selectMode;
};

// The number of host server aliases the workspace knows: 0 without any, or
// before the client installed its services.
unsigned short QryNbrAliases();
// Whether the workspace knows host server aliases (non-zero when it does).
unsigned QryAllAliases();

// Writes the record name of the browser's last choice as its parameter:
// created when there is a name and none yet, deleted when the choice names
// no record.
class kwDatabaseNameComponent : public kwParameterComponent {
 public:
  using kwParameterComponent::kwParameterComponent;
  void setGui(dbBrowser* g) {
    browser = g;
    add(g);
  }
  // A change of the browser is written by updateFromGui.
  int store(pngGui* gui) override { return updateFromGui(gui); }
  ND_Parm* createParameter() override;
  // Takes the record name of the browser's last choice into the keyword;
  // 1 when the keyword changed, 0 for any GUI but the browser.
  int updateFromGui(pngGui* gui);

 private:
  dbBrowser* browser = nullptr;
};
