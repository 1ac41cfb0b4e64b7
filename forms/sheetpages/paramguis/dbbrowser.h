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
// no record. With an entry of its own (a record-name GUI) a typed name is
// written as any text is.
class kwDatabaseNameComponent : public kwStringComponent {
 public:
  using kwStringComponent::kwStringComponent;
  using kwValueComponent::setGui;
  // The browser as the component's only GUI.
  void setGui(dbBrowser* g) {
    browser = g;
    add(g);
  }
  // The browser of the keyword the component is a part of.
  void setBrowser(dbBrowser* g) { browser = g; }
  // A change of the browser is written by updateFromGui.
  int store(pngGui* gui) override { return gui == browser ? updateFromGui(gui) : kwStringComponent::store(gui); }
  // The browser's choice reaches the component through its keyword's
  // component: written, then shown in the entry.
  int handlesGui(pngGui* gui) override;
  ND_Parm* createParameter() override;
  // Takes the record name of the browser's last choice into the keyword;
  // 1 when the keyword changed, 0 for any GUI but the browser.
  int updateFromGui(pngGui* gui);

 private:
  dbBrowser* browser = nullptr;
  int browsing = 0;
};
