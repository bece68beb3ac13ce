// Stands in for pareggio-esteso where a test must see how pareggio started
// it: writes the file it runs from, each argument on a line of its own,
// "--", then all of standard input.
#include <unistd.h>

#include <array>
#include <cstdio>

int main(int argc, char** argv) {
  std::array<char, 4096> file{};
  const ssize_t n = ::readlink("/proc/self/exe", file.data(), file.size() - 1);
  std::printf("%s\n", n > 0 ? file.data() : "?");
  for (int i = 0; i < argc; ++i) std::printf("%s\n", argv[i]);
  std::printf("--\n");
  for (int c; (c = std::getchar()) != EOF;) std::putchar(c);
  return 0;
}
