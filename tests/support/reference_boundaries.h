#pragma once

// The character boundaries ICU's own break iterator finds, which the engine's faster splitter must
// match: the tests and the fuzzer hold it to this.

#include <unicode/ubrk.h>
#include <unicode/utext.h>

#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace tamrela::testing {

// Every boundary ICU finds over the whole text, from 0 to its length in bytes, with CR LF split
// in two as the engine counts it. Throws std::runtime_error when ICU fails.
inline std::vector<std::size_t> ReferenceBoundaries(std::string_view text) {
  std::vector<std::size_t> boundaries{0};
  if (text.empty()) return boundaries;
  UErrorCode status = U_ZERO_ERROR;
  icu::LocalUTextPointer ut(
      utext_openUTF8(nullptr, text.data(), static_cast<std::int64_t>(text.size()), &status));
  icu::LocalUBreakIteratorPointer it(ubrk_open(UBRK_CHARACTER, "", nullptr, 0, &status));
  ubrk_setUText(it.getAlias(), ut.getAlias(), &status);
  if (U_FAILURE(status)) throw std::runtime_error(std::string("ICU: ") + u_errorName(status));
  for (std::int32_t b = ubrk_next(it.getAlias()); b != UBRK_DONE; b = ubrk_next(it.getAlias())) {
    const auto at = static_cast<std::size_t>(b);
    if (at - boundaries.back() == 2 && text[at - 2] == '\r' && text[at - 1] == '\n') {
      boundaries.push_back(at - 1);
    }
    boundaries.push_back(at);
  }
  return boundaries;
}

}  // namespace tamrela::testing
