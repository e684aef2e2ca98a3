#include "cli/two_readings.h"

#include "cli/line_rules.h"

namespace tamrela::cli {

// Weak, so that a build of the program for tests can put its own in its place.
[[gnu::weak]] void BetweenReadings() {}

std::string ChangeWords(const ByteSource& source, std::string_view seen) {
  if (source.Grew()) return "it grew after it was first read";
  return std::string(seen);
}

void ReportChange(std::ostream& err, std::size_t lineNumber, std::string_view what,
                  std::string_view how) {
  Report(err, lineNumber,
         "standard input changed between the two readings of " + std::string(what) + ": " +
             std::string(how));
}

}  // namespace tamrela::cli
