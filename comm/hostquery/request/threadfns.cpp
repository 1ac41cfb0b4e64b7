#include "comm/hostquery/request/threadfns.h"

void startRequestThread(IThreadFn* function) {
  const IReference<IThreadFn> reference(function);
  IThread thread(reference);  // starts at once; the thread keeps its own reference
}
