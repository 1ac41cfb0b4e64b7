// The display-file designer's options: stored in the section "Settings" of
// the sub-profile "Merrow Designer", each read from the profile until its
// key has been found once and served from a cache after that; and the
// run-time values of an unattended conversion run, never stored.
#pragma once

#include <cstdint>
#include <cstdio>

#include "platform/classlib/gui/igraphics.h"
#include "platform/classlib/istring.h"
#include "platform/win/exports.h"

using ZoomType = std::uint8_t;

class PLAT_EXPORT Settings {
public:
  // Flags: on only when the stored integer is exactly 1.
  static int isFrameToolBarOn();
  static void setFrameToolBarOn(int on);
  static int isContainerViewDetails();
  static void setContainerViewDetails(int on);
  static int showPFWizard();
  static void setShowPFWizard(int on);
  static int isToolBarOn();
  static void setToolBarOn(int on);
  static int isPaletteOn();
  static void setPaletteOn(int on);
  static int isRulerOn();
  static void setRulerOn(int on);
  static int isGridOn();
  static void setGridOn(int on);
  static int showActiveRecordOnly();
  static void setShowActiveRecordOnly(int on);
  static int showActivePulldownOnly();
  static void setShowActivePulldownOnly(int on);
  static int showOutlineFields();
  static void setShowOutlineFields(int on);
  static int showHelpAreas();
  static void setShowHelpAreas(int on);
  static int moveInCurrentDisplaySizeOnly();
  static void setMoveInCurrentDisplaySizeOnly(int on);
  static int emulateENPTUIDisplay();
  static void setEmulateENPTUIDisplay(int on);
  static int expandedListing();
  static int setExpandedListing(int on);
  static int PRTFinches();
  static int SetPRTFinches(int on);
  static int quietSave();
  static int setQuietSave(int on);
  static int halftoneInactiveRecords();
  static int setHalftoneInactiveRecords(int on);
  static int emulateMonochromeDisplay();
  static int setEmulateMonochromeDisplay(int on);
  // Read once per process at most.
  static int respectFileREFKeyword();
  static void setRespectFileREFKeyword(int on);

  // Unsigned 16-bit options.
  static std::uint16_t verticalBarPosition();
  static void setVerticalBarPosition(std::uint16_t position);
  static std::uint16_t horizontalBarPosition();
  static void setHorizontalBarPosition(std::uint16_t position);
  // A missing key is written back with 80.
  static std::uint16_t horizontalEditBarPosition();
  static void setHorizontalEditBarPosition(std::uint16_t position);
  static std::uint16_t autosaveDelay();
  static std::uint16_t setAutosaveDelay(std::uint16_t seconds);
  static std::uint16_t autosaveChanges();
  static std::uint16_t setAutosaveChanges(std::uint16_t changes);
  static std::uint16_t cacheOptions();
  static std::uint16_t setCacheOptions(std::uint16_t options);
  static std::uint16_t maxUserCheckpoints();
  static std::uint16_t setMaxUserCheckpoints(std::uint16_t count);
  static std::uint16_t userCheckpoints();
  static std::uint16_t setUserCheckpoints(std::uint16_t count);
  // Number of undo steps kept (0 keeps one).
  static std::uint16_t undoDepth();
  static std::uint16_t setUndoDepth(std::uint16_t depth);
  // Fly-over help mode; 0 is off.
  static std::uint16_t tooltipOptions();
  static std::uint16_t setTooltipOptions(std::uint16_t options);

  static int PRTFpagewidth();
  static int setPRTFpagewidth(int width);
  static int PRTFpagelength();
  static int setPRTFpagelength(int length);
  static char PRTFdevtype();
  static char SetPRTFdevtype(char type);
  static unsigned long seqStart();
  static unsigned long setSeqStart(unsigned long start);
  static unsigned long seqIncr();
  static unsigned long setSeqIncr(unsigned long increment);
  static ZoomType zoomType();
  static ZoomType setZoomType(ZoomType type);
  static ISize zoomFontSize();
  static ISize setZoomFontSize(ISize size);

  // Window rectangles: the desktop when missing or too small; moved to the
  // middle of the desktop when they do not lie on it.
  static IRectangle propertiesPositionSize();
  static void setPropertiesPositionSize(IRectangle rectangle);
  static IRectangle framePositionSize();
  static void setFramePositionSize(IRectangle rectangle);

  // Texts; a getter's text stays valid until that option is set again.
  static const char* defaultFieldNamePrefix();
  static void setDefaultFieldNamePrefix(IString prefix);
  static const char* defaultRecordNamePrefix();
  static void setDefaultRecordNamePrefix(IString prefix);
  static const char* defaultDSPFGroupNamePrefix();
  static void setDefaultDSPFGroupNamePrefix(IString prefix);
  static const char* defaultPRTFGroupNamePrefix();
  static void setDefaultPRTFGroupNamePrefix(IString prefix);
  // The display-file or printer-file prefix, by the open design's kind.
  static const char* defaultGroupNamePrefix();
  static void setDefaultGroupNamePrefix(IString prefix);
  static const char* defaultHLPRCDFile();
  static void setDefaultHLPRCDFile(IString file);
  static const char* defaultHLPRCDLibrary();
  static void setDefaultHLPRCDLibrary(IString library);
  static const char* defaultHLPDOCDocument();
  static void setDefaultHLPDOCDocument(IString document);
  static const char* defaultHLPDOCFolder();
  static void setDefaultHLPDOCFolder(IString folder);
  static const char* defaultHLPPNLGRPPanelGroup();
  static void setDefaultHLPPNLGRPPanelGroup(IString panelGroup);
  static const char* defaultHLPPNLGRPLibrary();
  static void setDefaultHLPPNLGRPLibrary(IString library);
  static const char* exportSettingsStyle();
  static void setExportSettingsStyle(IString style);
  // A missing key is written back with text 10050.
  static IString defaultProject();
  static void setDefaultProject(IString name);

  // Run-time values of a conversion run.
  static int conversionSpecified();
  // Stored only where the export is available.
  static void setConversionSpecified(int on);
  static int runConversion();
  static void setRunConversion(int on);
  static IString getConversionString();
  static void setConversionString(IString text);
  static IString getRecordsToConvert();
  static void setRecordsToConvert(IString records);
  static IString getTarsinLibraries();
  static void setTarsinLibraries(IString libraries);
  static IString getJavaExeDir();
  static void setJavaExeDir(IString dir);
  static IString getExportJarFile();
  static void setExportJarFile(IString file);
  static IString getExportFactoryClass();
  static void setExportFactoryClass(IString className);
  static unsigned int getxPortNumber();
  static void setxPortNumber(unsigned int port);
  static IString getExportDirectory();
  static void setExportDirectory(IString dir);
  static int isExportDirectorySet();
  static int isExportAvailable(int force);

  // The event log: in a conversion run "merrowlumo.evt" in the export
  // directory, otherwise the events file of the frame's open source (it
  // follows the source the frame holds now); "" when there is none.
  static IString getEventLogName();
  // Opens the log for appending (null when there is no name or it cannot be
  // opened); in a conversion run the open source's events are copied in.
  static std::FILE* openEventLog();
  static std::FILE* getEventLog();
  // The open log, or null.
  static std::FILE* eventLog();
  // Appends the line without its surrounding blanks.
  static void writeEventToLog(IString line);
  static void closeEventLog();
  static int isSkyloomInstalled();
};

// Forgets every option read or written and every run-time value: the next
// read of an option goes to the profile again (a fresh profile gives the
// defaults). Tests start each from there.
PLAT_TEST_EXPORT void forgetDesignerSettings();
