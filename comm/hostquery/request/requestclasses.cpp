// The request classes and the server list for drop-downs.
#include "comm/hostquery/request/requestclasses.h"

#include "comm/hostquery/request/threadfns.h"

#include "platform/classlib/gui/icontrols.h"

#include <condition_variable>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <new>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace {

constexpr std::size_t kEntry = 9;  // 8 characters and a NUL
constexpr std::size_t kAliasList = 190;

// The requests of one object run one after the other on one thread of the
// object's own: a channel is held by the thread that used it last, so the
// reads of an open request must come from the thread that opened it.
class RequestWorker {
public:
  RequestWorker() : thread_([this] { loop(); }) {}
  // Runs what was posted, then ends the thread.
  ~RequestWorker() {
    {
      const std::lock_guard<std::mutex> hold(lock_);
      stopping_ = true;
    }
    wake_.notify_one();
    thread_.join();
  }
  // Nothing is posted without a function object (its allocation failed).
  void post(IThreadFn* function) {
    if (!function) return;
    {
      const std::lock_guard<std::mutex> hold(lock_);
      queue_.emplace_back(function);
    }
    wake_.notify_one();
  }

private:
  void loop() {
    for (;;) {
      IReference<IThreadFn> next;
      {
        std::unique_lock<std::mutex> hold(lock_);
        wake_.wait(hold, [this] { return stopping_ || !queue_.empty(); });
        if (queue_.empty()) return;
        next = queue_.front();
        queue_.pop_front();
      }
      next->run();
    }
  }

  std::mutex lock_;
  std::condition_variable wake_;
  std::deque<IReference<IThreadFn>> queue_;
  bool stopping_ = false;
  std::thread thread_;
};

// A function object made at its turn on the object's thread: a read, write
// or close holds the handle that the open (or list, or compile) queued
// before it has left by then.
class AtItsTurn : public IThreadFn {
public:
  explicit AtItsTurn(std::function<IThreadFn*()> make) : make_(std::move(make)) {}
  void run() override {
    const IReference<IThreadFn> function(make_());
    if (function.valid()) function->run();
  }

private:
  std::function<IThreadFn*()> make_;
};

std::mutex workersLock;
std::map<const void*, std::unique_ptr<RequestWorker>>& workers() {
  static std::map<const void*, std::unique_ptr<RequestWorker>> table;
  return table;
}

// Runs the request's function object on the object's thread; nothing starts
// without one.
void start(const void* object, IThreadFn* function) {
  if (!function) return;
  RequestWorker* worker = nullptr;
  {
    const std::lock_guard<std::mutex> hold(workersLock);
    auto& slot = workers()[object];
    if (!slot) slot = std::make_unique<RequestWorker>();
    worker = slot.get();
  }
  worker->post(function);
}

// A read, write or close: made on the object's thread when its turn comes.
void startWithHandle(const void* object, std::function<IThreadFn*()> make) {
  start(object, new (std::nothrow) AtItsTurn(std::move(make)));
}

// A read on the handle of an open request or list; its code lands in `rc`.
void startRead(const void* object, void* const* handle, char* buffer, unsigned short size, unsigned short* length,
               int* rc) {
  startWithHandle(object, [=] { return new (std::nothrow) DIRUReadFn(*handle, buffer, size, length, rc); });
}

// The object goes: what it started runs to its end, then the open request
// (if any) is closed on the object's thread, and that thread ends. An object
// that never started a request has nothing to close.
void finish(const void* object, void* const* handle) {
  std::unique_ptr<RequestWorker> worker;
  {
    const std::lock_guard<std::mutex> hold(workersLock);
    auto it = workers().find(object);
    if (it == workers().end()) return;
    worker = std::move(it->second);
    workers().erase(it);
  }
  if (handle)
    worker->post(new (std::nothrow) AtItsTurn([handle]() -> IThreadFn* {
      return *handle ? new (std::nothrow) DIRUCloseFn(*handle) : nullptr;
    }));
}

std::vector<std::string> words(const IString& text) {
  std::vector<std::string> out;
  std::istringstream in(text.str());
  for (std::string w; in >> w;) out.push_back(w);
  return out;
}

}  // namespace

DIRUBldPgm::DIRUBldPgm(char* server, char* command, char* eventsName, unsigned long flags, uint32_t* replyValue,
                       uint32_t* replyByte, int* logged, char* eventsInfo) {
  start(this, new (std::nothrow) DIRUCompileFn(server, command, eventsName, static_cast<uint32_t>(flags), replyValue,
                                         replyByte, logged, eventsInfo, &handle, &rc));
}
DIRUBldPgm::~DIRUBldPgm() { finish(this, &handle); }

DIRUExecute::DIRUExecute(char* server, char* command, char* text, unsigned long flags, uint32_t* replyValue,
                         uint32_t* replyByte, int* logged) {
  start(this, new (std::nothrow)
            DIRUExecuteFn(server, command, text, static_cast<uint32_t>(flags), replyValue, replyByte, logged, &rc));
}
DIRUExecute::~DIRUExecute() { finish(this, nullptr); }

DIRUReadWrite::DIRUReadWrite(char* server, char opcode, unsigned long flags, void* argument) {
  start(this, new (std::nothrow)
            DIRUOpenFn(server, static_cast<uint8_t>(opcode), static_cast<uint32_t>(flags), argument, &handle, &rc));
}
DIRUReadWrite::~DIRUReadWrite() { finish(this, &handle); }
int DIRUReadWrite::open() {
  opened = 1;
  return rc;
}
int DIRUReadWrite::read(char* buffer, unsigned short size, unsigned short* length) {
  if (!opened) return QRERC_PROG_ERR;
  startRead(this, &handle, buffer, size, length, &rc);
  return rc;
}
int DIRUReadWrite::write(char* data, unsigned short length, unsigned short* written) {
  if (!opened) return QRERC_PROG_ERR;
  startWithHandle(this, [=, this] { return new (std::nothrow) DIRUWriteFn(handle, data, length, written, &rc); });
  return rc;
}

DIRUFile::~DIRUFile() { finish(this, &handle); }
int DIRUFile::list(char* server, char* listText, unsigned long flags) {
  start(this, new (std::nothrow) DIRUListFn(server, listText, static_cast<uint32_t>(flags), &handle, &rc));
  return rc;
}
int DIRUFile::list(char* server, QRELIBIN* block) {
  start(this, new (std::nothrow) DIRUListLibFn(server, block, &handle, &rc));
  return rc;
}
int DIRUFile::read(char* buffer, unsigned short size, unsigned short* length) {
  startRead(this, &handle, buffer, size, length, &rc);
  return rc;
}
int DIRUFile::get(char* server, char* member, char* localName, unsigned long options, char* stampField) {
  start(this, new (std::nothrow) DIRUGetFileFn(server, member, localName, static_cast<uint32_t>(options), stampField, &rc));
  return rc;
}
int DIRUFile::put(char* server, char* localName, char* member, unsigned long options, char* stampField) {
  start(this, new (std::nothrow) DIRUPutFileFn(server, localName, member, static_cast<uint32_t>(options), stampField, &rc));
  return rc;
}

DIRUPart::~DIRUPart() { finish(this, &handle); }
int DIRUPart::list(char* server, char* listText, unsigned long flags) {
  start(this, new (std::nothrow) DIRUListFn(server, listText, static_cast<uint32_t>(flags), &handle, &rc));
  return rc;
}
int DIRUPart::list(char* server, QRELIBIN* block) {
  start(this, new (std::nothrow) DIRUListLibFn(server, block, &handle, &rc));
  return rc;
}
int DIRUPart::get(char* server, unsigned long flags, char* libraryKind, char* partSpec, char* memberName) {
  start(this, new (std::nothrow)
            DIRUGetPartFn(server, static_cast<uint32_t>(flags), libraryKind, partSpec, memberName, &rc));
  return rc;
}
// The check-in runs on the caller's thread, so put answers its own code (a
// refused check-in is never taken for success); the object's worker is not
// involved.
int DIRUPart::put(char* server, char* libraryKind, char* specification, char* result) {
  DIRUPutPartFn(server, libraryKind, specification, result, &rc).run();
  return rc;
}

DIRUServers::DIRUServers(const int withLocal, const int withEmpty, const int withPlx, const int plxOnly)
    : withLocal(withLocal), withEmpty(withEmpty), withPlx(withPlx), plxOnly(plxOnly) {
  refresh();
}

int DIRUServers::refresh() {
  names = "";
  first = "";
  char list[kAliasList] = {};
  // A name is given (empty): no message when no server is active.
  const int16_t count = QreAlias("", 0, list);
  std::string all;
  for (int i = 0; i < count; ++i) {
    std::string name(list + i * kEntry, 8);
    name.erase(name.find_last_not_of(' ') + 1);
    if (i == 0 && !withLocal) continue;
    if (i == 1) first = name;
    if (!plxOnly) all += name + " ";
    if (withPlx) all += name + "/PLX ";
  }
  names = all;
  return count;
}

IString DIRUServers::getAll(const int tagged) const {
  if (!tagged) return names;
  std::string out;
  for (const std::string& w : words(names)) out += "<" + w + "> ";
  return out;
}

int DIRUServers::count() const { return static_cast<int>(words(names).size()); }

int DIRUServers::isActive(const IString& name) const {
  const std::string& wanted = name.str();
  if (wanted == "LOCAL") return 1;
  for (const std::string& w : words(names))
    if (w == wanted) return 1;
  return 0;
}

int DIRUServers::loadDropDown(IComboBox* box) const {
  const std::vector<std::string> listed = words(names);
  if (!box) return static_cast<int>(listed.size());
  if (withEmpty && !plxOnly) box->addAsLast("<>");
  if (withEmpty && withPlx) box->addAsLast("</PLX>");
  for (const std::string& w : listed) box->addAsLast(("<" + w + ">").c_str());
  return static_cast<int>(listed.size());
}
