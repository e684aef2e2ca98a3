#include "cli/terminal_rows.h"

#include <algorithm>
#include <string>
#include <vector>

#include "markup/errors.h"
#include "markup/text/characters.h"
#include "markup/text/display_width.h"

namespace tamrela::cli {
namespace {

constexpr char kEscape = '\x1B';

// The line's text without the terminal's sequences: ESC [, its parameters, and its final byte
// (@ to ~).
std::string WithoutSequences(std::string_view line) {
  std::string text;
  text.reserve(line.size());
  for (std::size_t at = 0; at < line.size(); ++at) {
    if (line[at] != kEscape || at + 1 >= line.size() || line[at + 1] != '[') {
      text += line[at];
      continue;
    }
    at += 2;
    while (at < line.size() && (line[at] < '@' || line[at] > '~')) ++at;
  }
  return text;
}

// The columns each character of `text` takes, in turn; a byte each when it is not UTF-8.
std::vector<std::string_view> CharactersOf(std::string_view text) {
  std::vector<std::string_view> characters;
  try {
    const TextCharacters split(text);
    std::vector<std::size_t> positions(split.size() + 1);
    for (std::size_t k = 0; k < positions.size(); ++k) positions[k] = k;
    const std::vector<std::size_t> offsets = split.ByteOffsets(positions);
    for (std::size_t k = 0; k + 1 < offsets.size(); ++k) {
      characters.push_back(text.substr(offsets[k], offsets[k + 1] - offsets[k]));
    }
  } catch (const InvalidText&) {
    characters.clear();
    for (std::size_t k = 0; k < text.size(); ++k) characters.push_back(text.substr(k, 1));
  }
  return characters;
}

// The rows one line takes, 1 for an empty line.
std::size_t RowsOfLine(std::string_view line, std::size_t columns) {
  const std::string text = WithoutSequences(line);
  std::size_t rows = 1;
  std::size_t column = 0;  // `columns` itself: the row is full and the next character wraps
  for (const std::string_view character : CharactersOf(text)) {
    if (character == "\t") {
      if (column < columns) column = std::min(NextColumn(column, character), columns - 1);
      continue;
    }
    const bool byte = character.size() == 1 && static_cast<unsigned char>(character[0]) >= 0x80;
    const auto width = byte ? std::size_t{1} : static_cast<std::size_t>(CharacterWidth(character));
    if (width == 0) continue;
    if (column + width > columns) {
      ++rows;
      column = 0;
    }
    column += std::min(width, columns);
  }
  return rows;
}

}  // namespace

std::size_t RowsTaken(std::string_view shown, std::size_t columns) {
  columns = std::max<std::size_t>(columns, 1);
  std::size_t rows = 0;
  while (!shown.empty()) {
    const std::size_t end = shown.find('\n');
    std::string_view line = shown.substr(0, end);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    rows += RowsOfLine(line, columns);
    if (end == std::string_view::npos) break;
    shown.remove_prefix(end + 1);
  }
  return rows;
}

}  // namespace tamrela::cli
