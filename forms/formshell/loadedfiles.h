// The list of running designer instances and their open files, kept in a
// named shared block that every instance maps, under a named mutex; and the
// designer's communication log.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>

#include "platform/classlib/gui/iwindow.h"
#include "platform/classlib/istring.h"
#include "platform/win/sharedmemory.h"
#include "platform/win/sync.h"
#include "platform/win/exports.h"

// A named shared block of the designer.
class LumoSharedMem {
public:
  LumoSharedMem(const char* name, std::size_t size, bool readOnly);
  virtual ~LumoSharedMem();
  LumoSharedMem(const LumoSharedMem&) = delete;
  LumoSharedMem& operator=(const LumoSharedMem&) = delete;

  // The whole block; null when it could not be made.
  virtual void* mapView(bool readOnly);
  virtual void unmapView(void* address);
  // Creates or opens the block; a new one is zero-filled. False on failure.
  virtual bool createMapping(const char* name, std::size_t size, bool readOnly);

protected:
  std::optional<plat::SharedMemory> mapping_;
};

// Layout of the block: a 32-bit instance count, then 100 entries of a
// 264-byte NUL-terminated file name and a 32-bit frame window handle (0 for
// a free entry), all little-endian.
class PLAT_TEST_EXPORT LumoLoadedFiles : public LumoSharedMem {
public:
  static constexpr const char* blockName = "VANTRELMERROWLUMOSHAREDMEMORY";
  static constexpr const char* mutexName = "VANTRELMERROWLUMOSHAREDMEMORY.LOCK";
  static constexpr unsigned entries = 100;
  static constexpr std::size_t nameSize = 264;
  static constexpr std::size_t entrySize = 268;
  static constexpr std::size_t blockSize = 4 + entries * entrySize;  // 26,804
  // Sent to a frame to bring it to the front (restored when minimized);
  // the frame's handler does it.
  static constexpr unsigned long showFrameEvent = 0x0700;
  // How long a list operation waits for the list's lock.
  static constexpr int lockWaitMs = 5000;

  // A reader: registers nothing.
  LumoLoadedFiles();
  // The owner of a frame: claims an entry for it. Throws IException (text
  // 10014 of the designer's messages) when the instance limit is reached.
  explicit LumoLoadedFiles(IWindowHandle frame);
  ~LumoLoadedFiles() override;

  // The frame whose entry holds the name (without regard to case), or 0.
  virtual IWindowHandle windowOfFile(const IString& name);
  // 1 when stored; 0 during a conversion run, without the block, or when
  // the name is too long or the list is full (both reported).
  virtual int addFile(const IString& name, IWindowHandle window);
  // 1 when the block is there (whether or not the name was found).
  virtual int removeFile(const IString& name);
  // Records the file of this object's frame; 0, also when refused.
  virtual int setOwnFile(const IString& name);
  virtual void* sharedData();

  // Address of entry `index`; null during a conversion run, without the
  // block, or for 100 and more.
  void* entry(unsigned index);
  unsigned long showFrameOfEntry(unsigned index);
  // 0 on success (also for 0 or a window that is gone), else an error code.
  static unsigned long showFrame(IWindowHandle window);

  // Copies read under the lock.
  std::uint32_t instanceCount();
  IWindowHandle windowOfEntry(unsigned index);
  IString fileOfEntry(unsigned index);

private:
  class Guard;
  bool lockList(Guard& guard);
  // Frees entries whose frame is no longer a window and sets the count to
  // the number of claimed entries.
  void sweep();
  unsigned char* slot(unsigned index) const;
  std::optional<unsigned> findName(const IString& name) const;
  std::optional<unsigned> findWindow(IWindowHandle window) const;
  std::optional<unsigned> firstFree() const;
  bool fits(const IString& name) const;

  IWindowHandle ownerWindow_ = 0;
  unsigned char* sharedData_ = nullptr;
  std::optional<plat::Mutex> mutex_;
  bool registered_ = false;
};

// The communication log: lines for the record-access error log, written when
// LUMODBG is set in the environment or the call is forced.
PLAT_EXPORT void AddToCommLog(IString text, int force);
// Logs when LUMODBG, read as a number, is at least `level`.
PLAT_EXPORT void AddToCommLog(IString text, int ignored, int level);
