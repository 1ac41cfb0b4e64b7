// openhelper: stand-in for the workstation's host list dialog. The real
// dialog browses the host's libraries, objects, members and change-
// management items; here the user types the host name, which starts at the
// name the settings give. The settings are kept as given so that a caller
// can see what it asked for.
#pragma once

#include <memory>

#include "platform/classlib/gui/icontrols.h"
#include "platform/classlib/gui/iframe.h"
#include "platform/classlib/istring.h"

class IResourceLibrary;

class IFileTarsinDialog : public IFrameWindow {
public:
  // What to list. Every operation answers the record, so calls chain.
  class Settings {
  public:
    Settings();
    Settings& listMembers(const IString& memberType, unsigned long number);
    Settings& listObjects(const IString& objectType, const IString& attribute);
    Settings& limitObjects(const IString& objectType, const IString& attribute);
    Settings& startName(const IString& pattern);
    Settings& titleText(unsigned long stringId, const IResourceLibrary& library);
    Settings& setListOptions();
    Settings& setHostOptions();
    Settings& setChangeManagementOptions();
    Settings& setTitleOptions();

    enum Listing { nothing, members, objects };
    Listing listing = nothing;
    IString memberType;
    IString objectType;
    IString objectAttribute;
    IString limitType;
    IString limitAttribute;
    IString start;
    IString title;
    bool listOptions = false;
    bool hostOptions = false;
    bool changeManagementOptions = false;
    bool titleOptions = false;
  };
  struct DialogStyle {};

  static constexpr unsigned long kNameField = 101;
  static constexpr unsigned long kOK = 1;
  static constexpr unsigned long kCancel = 2;

  IFileTarsinDialog(IWindow* owner, Settings* settings, const DialogStyle& style, void* parameters);
  ~IFileTarsinDialog() override;

  bool pressedOK() const { return ok_; }
  // The chosen name at `index` (only one name is chosen here).
  IString selection(unsigned long index) const;
  const Settings& settings() const { return *settings_; }

private:
  struct Parts;
  Settings* settings_;
  bool ok_ = false;
  std::unique_ptr<Parts> parts_;
};
