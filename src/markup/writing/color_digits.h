#pragma once

// The digits the formats write a colour with: RRGGBB in upper-case hex, or a channel in decimal.

#include <cstdint>

#include "markup/colored_runs.h"
#include "markup/writing/markup_buffer.h"

namespace tamrela {

// Writes RRGGBB in upper-case digits at `at`, which has room for six; returns the end.
char* WriteHex(char* at, const Rgb& color);

// Appends RRGGBB in upper-case digits, in one piece.
void AppendHex(MarkupBuffer& out, const Rgb& color);

// Appends `value` in decimal, without leading zeros.
void AppendDecimal(MarkupBuffer& out, std::uint8_t value);

}  // namespace tamrela
