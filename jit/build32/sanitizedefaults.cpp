// Defaults of the sanitizer run time in the 32-bit programs. The leak check
// stops the program's threads with ptrace, which the user-mode emulator does
// not provide: the check would hang at exit, so it stays off here.
extern "C" const char* __asan_default_options() { return "detect_leaks=0"; }
