// The run time's one process-wide object: the root component, the print
// jobs, the loaded language libraries, the string results of the queries,
// the system attributes and the application log.
#pragma once

#include <cstdio>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <unordered_set>
#include <vector>

#include "runtime/apprun/component.h"
#include "runtime/apprun/langlib.h"
#include "runtime/apprun/partfactory.h"
#include "runtime/apprun/printjob.h"
#include "runtime/apprun/sysattrs.h"

namespace apprun {

struct PLAT_TEST_EXPORT VuvRtContext {
  VuvRtContext();
  ~VuvRtContext();

  std::unique_ptr<Component> root;
  std::unique_ptr<std::vector<std::unique_ptr<PrintJob>>> printJobs;
  std::string programPath;     // the program as started (argv[0])
  std::string executableName;  // "Order.exe" for a program started as /apps/Order
  std::vector<std::filesystem::path> folders;  // where definitions and libraries come from
  std::string objectString;
  std::string eventString;
  std::string systemString;
  std::unique_ptr<PartFactory> factory;
  SystemAttributes system;
  std::vector<std::string> languageNames;
  std::vector<std::unique_ptr<LanguageLibrary>> languageLibraries;
  std::FILE* log = nullptr;
};

// Null outside VuvRtInitialize ... VuvRtTerminate.
PLAT_TEST_EXPORT VuvRtContext* context();

// The root component; null outside the run time and while VuvRtTerminate
// destroys the root (its parts' "DESTROY" subroutines may still call in).
PLAT_TEST_EXPORT Component* rootComponent();

}  // namespace apprun
