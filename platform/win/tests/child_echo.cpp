// Helper program for the process tests: child_echo <exit code> <args...>
// prints "arg:" and each further argument on a line of its own, then "in:"
// and whatever standard input holds, then "cwd:" and its directory, writes
// "to stderr" to standard error and ends with the exit code.
#include <cstdio>
#include <cstdlib>
#include <string>
#include <unistd.h>

int main(int argc, char** argv) {
  for (int i = 2; i < argc; ++i) std::printf("arg:%s\n", argv[i]);
  std::string in;
  char buffer[256];
  ssize_t n;
  while ((n = ::read(0, buffer, sizeof buffer)) > 0) in.append(buffer, static_cast<size_t>(n));
  std::printf("in:%s\n", in.c_str());
  char cwd[4096];
  if (::getcwd(cwd, sizeof cwd)) std::printf("cwd:%s\n", cwd);
  std::fprintf(stderr, "to stderr\n");
  return argc > 1 ? std::atoi(argv[1]) : 0;
}
