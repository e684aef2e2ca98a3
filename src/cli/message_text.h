#pragma once

// Text from the command line or the input, made safe to print in a message: a terminal shows it
// as it is, and nothing in it can act on the terminal or reorder what the user reads.

#include <cstdint>
#include <string>
#include <string_view>

#include "markup/text/utf8.h"

namespace tamrela::cli {

// `text` with every byte that is not valid UTF-8 written as \xNN, and controls (C0, DEL, C1)
// and the characters that change the direction of text written as \xNN or \uNNNN. Printing a
// message a second time changes nothing.
std::string Printable(std::string_view text);

// Calls `visit` with each code point of `text` in turn (markup/utf8.h).
using tamrela::ForEachCodePoint;

// The character that `bytes` hold, quoted and with its code point: 'е' (U+0435).
std::string CharacterWithCode(std::string_view bytes, std::int32_t c);

// `text` made printable and put in single quotes, a backslash or quote in it escaped by a
// backslash, so that the argument reads back exactly.
std::string Quoted(std::string_view text);

}  // namespace tamrela::cli
