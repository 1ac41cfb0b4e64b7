// The owner of the library's process singletons. Each accessor of
// DdmGlobal makes its object on first use and hands it over here; when the
// library is unloaded (or the process ends) the owner deletes the objects
// that exist in the order of Singleton, the error log last, so that
// whatever the others log on their way out still finds it.
#pragma once

namespace DdmGlobal {

enum class Singleton {
  protocolMgr,
  systemMgr,
  connMgr,
  cmdConnMgr,
  converter,
  aliasMgr,
  securMgr,
  errorLog,
  count
};

void adopt(Singleton which, void* object, void (*destroy)(void*));

// The object, now owned until unload.
template <class T>
T* adopted(Singleton which, T* object) {
  adopt(which, object, [](void* held) { delete static_cast<T*>(held); });
  return object;
}

// Has the conversations still open ended at process exit (the host
// systems, the DDM connections, the remote-command connections, in that
// order). Each connection manager calls it once its first conversation
// stands: the routine then runs before the conversation libraries that
// conversation loaded (the TCP/IP library among them) end their own
// objects, and before the owner deletes the singletons.
void endConversationsAtExit();

}  // namespace DdmGlobal
