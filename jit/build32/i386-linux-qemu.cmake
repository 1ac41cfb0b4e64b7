# 32-bit x86 Linux code built with the multilib compilers. Its programs run
# through run32 (run32.in): natively where the kernel runs 32-bit x86
# programs, under qemu-i386 where it does not.
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR i686)
set(CMAKE_C_COMPILER gcc)
set(CMAKE_CXX_COMPILER g++)
set(CMAKE_C_FLAGS_INIT "-m32 -mstackrealign -msse2 -mfpmath=sse -fno-pie")
set(CMAKE_CXX_FLAGS_INIT "-m32 -mstackrealign -msse2 -mfpmath=sse -fno-pie")
set(CMAKE_EXE_LINKER_FLAGS_INIT "-m32 -no-pie")
set(CMAKE_SHARED_LINKER_FLAGS_INIT "-m32")
set(CMAKE_MODULE_LINKER_FLAGS_INIT "-m32")
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
