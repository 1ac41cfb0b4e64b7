/*
 * Splits the text of a drop message into file names, wraps them in a DropFilesEvent and passes
 * that to the handler's filesDropped.
 */
#include "gui/kapedesign/base/dropfiles.h"

#include <filesystem>
#include <sstream>

#include "platform/classlib/gui/itextdrag.h"

// The build stops if the handler's message number and the one of ITextDragDrop ever differ.
static_assert(DropFilesHandler::kDropFiles == ITextDragDrop::textDropped);

DropFilesEvent::DropFilesEvent(const IEvent& event) : IEvent(event) {
  // The drop carries the names one a line.
  const auto* names = static_cast<const IString*>(event.parameter2().asPointer());
  // A null parameter counts as empty text, giving no files. Empty lines are skipped, so "a", "",
  // "b" gives count 2 with "b" at index 1.
  std::istringstream lines(names ? names->str() : std::string());
  for (std::string line; std::getline(lines, line);)
    if (!line.empty()) files_.push_back(line);
}

std::string DropFilesEvent::fileName(unsigned long index) const { return index < files_.size() ? files_[index] : ""; }

bool DropFilesHandler::dispatchHandlerEvent(IEvent& event) {
  if (event.eventId() != kDropFiles) return false;
  DropFilesEvent drop(event);
  return filesDropped(drop);
}

void dragAcceptFiles(IWindow& window) { ITextDragDrop::enableDrop(window); }

bool kapedesign::isPluginFile(const std::string& path) {
  std::string lower = path;
  for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return lower.find(".plg") != std::string::npos;
}
