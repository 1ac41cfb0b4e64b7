#include "gui/partmodel/nbfilemgr.h"

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include "gui/partmodel/designglobals.h"
#include "platform/win/error.h"
#include "platform/win/filedata.h"
#include "platform/win/paths.h"

namespace {

bool createWhenMissing(const std::string& file, const std::string& content) {
  std::error_code ec;
  if (std::filesystem::exists(file, ec)) return true;
  try {
    plat::replaceFile(file, content);
  } catch (const plat::Error&) {
    return false;
  }
  return true;
}

// The project's side file stub + extension as it is named, in whatever
// letter case, else by that name: a user's file is read and kept, never a
// second one made beside it.
std::string asNamed(const std::string& stub, const char* extension) {
  return plat::fileAsNamed(stub + extension).string();
}

// Sets the text of `id` in `to` to that of `from`, or removes it there.
template <class F>
void follow(F& from, F& to, const std::string& id) {
  const std::string text = from.extract(id);
  if (text.empty())
    to.remove(id);
  else
    to.save(text, id);
}

}  // namespace

Nyl_NBFileMgr::Nyl_NBFileMgr(const std::string& stub) {
  load(stub);
  NylGlobal::p_HelpTDFile = this;
}

// A manager that is no longer the registered one leaves the registration of
// the later one alone.
Nyl_NBFileMgr::~Nyl_NBFileMgr() {
  if (NylGlobal::p_HelpTDFile == this) NylGlobal::p_HelpTDFile = nullptr;
}

int Nyl_NBFileMgr::initialize(const std::string& stub) {
  const std::string end(1, IndxFile::kEndMark);
  if (!HlpFile::createMasterHelpSource(stub)) return 0;
  if (!createWhenMissing(asNamed(stub, ".wzf"), end)) return 0;
  if (!createWhenMissing(asNamed(stub, ".ipm"), end)) return 0;
  return 1;
}

void Nyl_NBFileMgr::load(const std::string& stub) {
  stub_ = stub;
  initialize(stub);
  txcWork_ = std::make_unique<TxcFile>(stub);
  txcSaved_ = std::make_unique<TxcFile>(*txcWork_);
  const std::string help = asNamed(stub, ".wzf");
  partHelpWork_ = std::make_unique<HlpFile>(plat::withoutExtension(help), plat::extensionOf(help));
  partHelpSaved_ = std::make_unique<HlpFile>(*partHelpWork_);
}

void Nyl_NBFileMgr::changeContext(const std::string& stub) { load(stub); }

int Nyl_NBFileMgr::save(const std::string& text, const std::string& id, int which) {
  return which == 1 ? txcWork_->save(text, id) : partHelpWork_->save(text, "", id);
}

std::string Nyl_NBFileMgr::extract(const std::string& id, int which) {
  return which == 1 ? txcWork_->extract(id) : partHelpWork_->extract(id);
}

void Nyl_NBFileMgr::removeHelpText(const std::string& id) { partHelpWork_->remove(id); }

void Nyl_NBFileMgr::remove(PWindow* part) {
  std::string textId, helpId;
  getIds(part, textId, helpId);
  txcWork_->remove(textId);
}

void Nyl_NBFileMgr::getIds(PWindow* part, std::string& textId, std::string& helpId) {
  textId = std::to_string(part->_get_ul_ID(ormel::ormelGetGlobalEnvironment()));
  helpId = textId;
}

void Nyl_NBFileMgr::getIds(PWindow* part, std::set<std::string>& textIds, std::set<std::string>& helpIds) {
  Environment* ev = ormel::ormelGetGlobalEnvironment();
  for (PWindow* p = part->getNextDeepPWindow(ev, false, 1); p; p = part->getNextDeepPWindow(ev, true, 1)) {
    std::string textId, helpId;
    getIds(p, textId, helpId);
    textIds.insert(textId);
    helpIds.insert(helpId);
  }
}

int Nyl_NBFileMgr::cancel(PWindow* part) {
  std::set<std::string> textIds, helpIds;
  getIds(part, textIds, helpIds);
  for (const std::string& id : textIds) follow(*txcSaved_, *txcWork_, id);
  for (const std::string& id : helpIds) follow(*partHelpSaved_, *partHelpWork_, id);
  return 1;
}

int Nyl_NBFileMgr::writeToFile(PWindow* part) {
  std::set<std::string> textIds, helpIds;
  getIds(part, textIds, helpIds);
  for (const std::string& id : textIds) follow(*txcWork_, *txcSaved_, id);
  for (const std::string& id : helpIds) follow(*partHelpWork_, *partHelpSaved_, id);
  return txcSaved_->writeToFile();
}

int Nyl_NBFileMgr::writeToFile(const std::string& newStub) {
  if (newStub.empty()) {
    const int written = txcWork_->writeToFile();
    txcSaved_ = std::make_unique<TxcFile>(*txcWork_);
    partHelpSaved_ = std::make_unique<HlpFile>(*partHelpWork_);
    return written;
  }
  const int written = txcWork_->writeToFile(newStub + ".txc");
  if (written) changeContext(newStub);
  return written;
}

int Nyl_NBFileMgr::writeToFileAutosave(const std::string& autosaveStub) {
  return txcWork_->writeToFile(autosaveStub + ".txc");
}

void Nyl_NBFileMgr::duplicateTDFileEntry(const std::string& fromId, const std::string& toId) {
  const std::string text = txcWork_->extract(fromId);
  if (!text.empty()) txcWork_->save(text, toId);
}

int saveNBFiles(const char* text, const char* id, int which) {
  try {
    Nyl_NBFileMgr* m = NylGlobal::p_HelpTDFile;
    return m && text && id ? m->save(text, id, which) : 0;
  } catch (...) {
    return 0;
  }
}

char* extractNBFiles(const char* id, int which) {
  try {
    Nyl_NBFileMgr* m = NylGlobal::p_HelpTDFile;
    if (!m || !id) return nullptr;
    const std::string text = m->extract(id, which);
    char* copy = static_cast<char*>(std::malloc(text.size() + 1));
    if (copy) std::memcpy(copy, text.c_str(), text.size() + 1);
    return copy;
  } catch (...) {
    return nullptr;
  }
}
