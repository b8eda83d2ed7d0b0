// Prints a kept file with every row bound, for the benchmark's start with a
// full file.
#include <cstdio>

#include "kept_every_row.h"

int main() {
  const std::string text = velmorov::EveryRowBoundFile();
  std::fwrite(text.data(), 1, text.size(), stdout);
  return 0;
}
