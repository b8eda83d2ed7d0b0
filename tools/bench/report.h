// The benchmark's markdown report: prose and table rows, in order.
#pragma once

#include <initializer_list>
#include <sstream>
#include <string>

namespace velmorov::bench {

// The value with a fixed number of decimals.
std::string Fixed(double value, int decimals = 1);

// "met" or "missed" beside a goal.
inline std::string Verdict(bool met) { return met ? "met" : "missed"; }

class Report {
 public:
  std::ostringstream& out() { return out_; }
  void Row(std::initializer_list<std::string> cells);
  std::string Text() const { return out_.str(); }

 private:
  std::ostringstream out_;
};

}  // namespace velmorov::bench
