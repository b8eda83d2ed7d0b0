/*
 * Formats numbers for the report and writes markdown table rows, each cell between pipes: {"a",
 * "b"} gives "| a | b |".
 */
#include "report.h"

#include <cstdio>

namespace velmorov::bench {

std::string Fixed(double value, int decimals) {
  char text[32];
  snprintf(text, sizeof(text), "%.*f", decimals, value);
  return text;
}

void Report::Row(std::initializer_list<std::string> cells) {
  out_ << "|";
  for (const auto& cell : cells) out_ << " " << cell << " |";
  out_ << "\n";
}

}  // namespace velmorov::bench
