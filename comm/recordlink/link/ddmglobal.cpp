#include "comm/recordlink/link/ddmglobal.h"

#include "comm/recordlink/link/ddmconnection.h"
#include "comm/recordlink/link/errorlog.h"
#include "comm/recordlink/link/hostsystem.h"
#include "comm/recordlink/remote/remotecmdconnection.h"

#include <atomic>
#include <cstddef>

namespace DdmGlobal {
namespace {

constexpr std::size_t kSingletons = static_cast<std::size_t>(Singleton::count);

struct HeldSingleton {
  std::atomic<void*> object{nullptr};
  void (*destroy)(void*) = nullptr;
};

// Plain storage, set before any constructor of the library runs: an
// accessor called while the library is being initialised finds it ready.
constinit HeldSingleton singletonsHeld[kSingletons];

template <class T>
T* existingSingleton(Singleton which) {
  return static_cast<T*>(singletonsHeld[static_cast<std::size_t>(which)].object.load());
}

// Made while the library is loaded, before any singleton exists, so it is
// ended after every object made later and after every exit routine.
struct SingletonOwner {
  SingletonOwner() = default;
  SingletonOwner(const SingletonOwner&) = delete;
  SingletonOwner& operator=(const SingletonOwner&) = delete;
  ~SingletonOwner() {
    for (HeldSingleton& one : singletonsHeld) {
      void* const object = one.object.exchange(nullptr);
      if (object && one.destroy) one.destroy(object);
    }
  }
};
SingletonOwner singletonOwner;

void endOpenConversations() {
  if (auto* systems = existingSingleton<HostSystemManager>(Singleton::systemMgr)) systems->deleteAll();
  if (auto* connections = existingSingleton<DdmConnectionManager>(Singleton::connMgr)) connections->deleteAllConnections();
  if (auto* commands = existingSingleton<RemoteCmdConnectionManager>(Singleton::cmdConnMgr)) commands->deleteAll();
}

}  // namespace

void adopt(Singleton which, void* object, void (*destroy)(void*)) {
  HeldSingleton& one = singletonsHeld[static_cast<std::size_t>(which)];
  one.destroy = destroy;
  one.object.store(object);
}

void endConversationsAtExit() { registerExitRoutine(endOpenConversations); }

}  // namespace DdmGlobal
