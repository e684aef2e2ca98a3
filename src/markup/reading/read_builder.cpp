#include "markup/reading/read_builder.h"

namespace tamrela {

ReadBuilder::ReadBuilder(MarkupRead& read) : read_(read) {
  read_.text.clear();
  read_.runs.clear();
  read_.markupBytes = 0;
}

void ReadBuilder::Append(std::string_view bytes) {
  if (bytes.empty()) return;
  const std::size_t begin = read_.text.size();
  read_.text.append(bytes);
  if (joinable_ && !read_.runs.empty()) {
    ReadRun& last = read_.runs.back();
    if (last.end == begin && last.color == color && last.parts == parts && marks_.back() == mark) {
      last.end = read_.text.size();
      return;
    }
  }
  read_.runs.push_back({.begin = begin, .end = read_.text.size(), .color = color, .parts = parts});
  marks_.push_back(mark);
  joinable_ = true;
}

void ReadBuilder::Text(std::string_view bytes) {
  Append(bytes);
}

void ReadBuilder::ShownText(std::string_view bytes) {
  // A picture is E2 90 80..9F, or E2 90 A1 for DEL. A short text is looked through byte by byte,
  // a search costing more than it saves.
  const auto next = [bytes](std::size_t from) {
    if (bytes.size() - from > 32) return bytes.find('\xE2', from);
    for (; from < bytes.size(); ++from) {
      if (bytes[from] == '\xE2') return from;
    }
    return std::string_view::npos;
  };
  std::size_t plain = 0;
  for (std::size_t at = next(0); at != std::string_view::npos; at = next(at + 1)) {
    if (at + 2 >= bytes.size() || bytes[at + 1] != '\x90') continue;
    const auto last = static_cast<unsigned char>(bytes[at + 2]);
    if (last < 0x80 || last > 0xA1 || last == 0xA0) continue;
    Append(bytes.substr(plain, at - plain));
    const char control = last == 0xA1 ? '\x7F' : static_cast<char>(last - 0x80);
    Append(std::string_view(&control, 1));
    plain = at + 3;
    at += 2;
  }
  Append(bytes.substr(plain));
}

bool IsHexDigit(char c) {
  return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return c - 'A' + 10;
}

std::optional<Rgb> ReadSixDigits(std::string_view digits) {
  if (digits.size() < 6) return std::nullopt;
  int channels[3] = {};
  for (int k = 0; k < 6; ++k) {
    if (!IsHexDigit(digits[k])) return std::nullopt;
    channels[k / 2] = channels[k / 2] * 16 + HexValue(digits[k]);
  }
  return Rgb{static_cast<std::uint8_t>(channels[0]), static_cast<std::uint8_t>(channels[1]),
             static_cast<std::uint8_t>(channels[2])};
}

std::optional<int> ReadDecimal(std::string_view digits, int most) {
  if (digits.empty() || digits.size() > 9) return std::nullopt;
  int value = 0;
  for (const char c : digits) {
    if (c < '0' || c > '9') return std::nullopt;
    value = value * 10 + (c - '0');
  }
  if (value > most) return std::nullopt;
  return value;
}

bool OpenStyleTags::Apply(StylePart part, bool closing, ReadBuilder& read) {
  int& open = open_[static_cast<std::size_t>(part)];
  if (closing) {
    if (open == 0) return false;
    --open;
  } else {
    ++open;
  }
  read.parts.set(part, open > 0);
  return true;
}

void LowerInto(std::string_view text, std::string& lower) {
  lower.assign(text);
  for (char& c : lower) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
}

}  // namespace tamrela
