#include <cstdio>

int main() {
  std::puts("velmora-setup: not yet");
  return 0;
}
