#pragma once

// Text from the command line or the input, made safe to print in a message: a terminal shows it
// as it is, and nothing in it can act on the terminal or reorder what the user reads.

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace tamrela::cli {

// `text` with every byte that is not valid UTF-8 written as \xNN, and controls (C0, DEL, C1)
// and the characters that change the direction of text written as \xNN or \uNNNN. Printing a
// message a second time changes nothing.
std::string Printable(std::string_view text);

// Calls `visit` with each character of `text` in turn: its code point, or a negative number for
// bytes that are not UTF-8, and the bytes it was read from.
void ForEachCodePoint(std::string_view text,
                      const std::function<void(std::int32_t, std::string_view)>& visit);

// The character that `bytes` hold, quoted and with its code point: 'е' (U+0435).
std::string CharacterWithCode(std::string_view bytes, std::int32_t c);

// `text` made printable and put in single quotes, a backslash or quote in it escaped by a
// backslash, so that the argument reads back exactly.
std::string Quoted(std::string_view text);

}  // namespace tamrela::cli
