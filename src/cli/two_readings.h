#pragma once

// What reading input twice shares, for a long line and for --across-lines alike: the moment
// between the two readings, and the words that tell how the input changed between them.

#include <cstddef>
#include <iosfwd>
#include <string>
#include <string_view>

#include "cli/byte_streams.h"

namespace tamrela::cli {

// Called once input has been read the first time, before it is read again. The tool does nothing
// here; the tests' build of the program defines its own, which changes the input at this moment,
// so that a change between the readings is tested without leaning on timing.
void BetweenReadings();

// How the second reading was found to differ from the first, in the message's words: `seen`, or
// that the input grew when the source is longer now than when it was first read.
std::string ChangeWords(const ByteSource& source, std::string_view seen);

// "standard input changed between the two readings of WHAT: HOW".
void ReportChange(std::ostream& err, std::size_t lineNumber, std::string_view what,
                  std::string_view how);

}  // namespace tamrela::cli
