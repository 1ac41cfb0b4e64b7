// The project and product information dialog: the open project's title,
// folder, location and file stub, and the installed product's directory,
// version with build number, service-pack level, language and source
// folder. Whatever cannot be found keeps the template's text.
#pragma once

#include <string>

#include "gui/kapedesign/mainids.h"
#include "platform/classlib/gui/classlibgui.h"

class WkfIntegrate;

class ProjectInformationDialog : public IFrameWindow, public ICommandHandler {
public:
  static constexpr unsigned long kDialogId = kapeid::informationDialog::kPage;
  static constexpr unsigned long kHeadingId = kapeid::informationDialog::kOpenProjectInstalledProductLabel,
                                 kTitleId = kapeid::informationDialog::kProjectTitleValue,
                                 kDirectoryId = kapeid::informationDialog::kProjectDirectoryValue,
                                 kLocationId = kapeid::informationDialog::kProjectLocationValue,
                                 kStubId = kapeid::informationDialog::kProjectFileStubValue,
                                 kInstallDirId = kapeid::informationDialog::kInstallationDirectoryValue,
                                 kVersionId = kapeid::informationDialog::kVersionValue,
                                 kServicePackId = kapeid::informationDialog::kServicePackLevelValue,
                                 kLanguageId = kapeid::informationDialog::kLanguageValue,
                                 kSourceDirId = kapeid::informationDialog::kSourceDirectoryValue;
  static constexpr const char* kInstallKey = "SOFTWARE\\Vantrel\\Ostrin Client Server for Tarsin\\Install";

  // Builds and fills the dialog and shows it modally; `project` is null for
  // an untitled project.
  ProjectInformationDialog(IWindow* owner, const WkfIntegrate* project);
  ~ProjectInformationDialog() override;

  // Appends the Install key's value to `value`; false, `value` unchanged,
  // when the key or the value is not there.
  static bool readInstallValue(const std::string& name, std::string& value);
  // The build text of a version file: "  -  Build: " and the first word
  // behind the first colon of the first line that has one; empty when no
  // line has a colon or the file cannot be read.
  static std::string buildText(const std::string& versionFile);

protected:
  // Its buttons (OK 1, Cancel 2) close it, as a standard dialog's do.
  bool command(ICommandEvent& event) override;
};
