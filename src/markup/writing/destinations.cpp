#include "markup/writing/destinations.h"

#include <cstdint>
#include <stdexcept>

namespace tamrela {
namespace {

// The length of the escape sequence starting at `at`, an ESC: a control sequence ESC [ runs to
// its final byte (@ to ~); any other is ESC and the byte after it.
std::size_t EscapeSequenceLength(std::string_view markup, std::size_t at) {
  std::size_t end = at + 1;
  if (end < markup.size() && markup[end] == '[') {
    ++end;
    while (end < markup.size() && !(markup[end] >= '@' && markup[end] <= '~')) ++end;
  }
  return std::min(end + 1, markup.size()) - at;
}

// Appends `markup` with each escape sequence between `open` and `close`, and each other byte
// through `text`.
template <typename Text>
void WrapEscapes(std::string& out, std::string_view markup, std::string_view open,
                 std::string_view close, bool escapeAsWord, Text text) {
  for (std::size_t k = 0; k < markup.size();) {
    if (markup[k] != '\x1B') {
      text(out, markup[k++]);
      continue;
    }
    const std::size_t length = EscapeSequenceLength(markup, k);
    out += open;
    if (escapeAsWord) {
      out += "\\e";
      out += markup.substr(k + 1, length - 1);
    } else {
      out += markup.substr(k, length);
    }
    out += close;
    k += length;
  }
}

// Decodes the code point of valid UTF-8 at `at`, and moves `at` past it.
std::uint32_t NextCodePoint(std::string_view text, std::size_t& at) {
  const auto lead = static_cast<unsigned char>(text[at++]);
  if (lead < 0x80) return lead;
  const int more = lead >= 0xF0 ? 3 : lead >= 0xE0 ? 2 : 1;
  std::uint32_t point = lead & (0x3F >> more);
  for (int k = 0; k < more && at < text.size(); ++k) {
    point = (point << 6) | (static_cast<unsigned char>(text[at++]) & 0x3F);
  }
  return point;
}

void AppendUnicodeEscape(std::string& out, std::uint32_t unit) {
  static constexpr char kDigits[] = "0123456789ABCDEF";
  out += "\\u";
  for (int shift = 12; shift >= 0; shift -= 4) out += kDigits[(unit >> shift) & 0xF];
}

}  // namespace

// Bash decodes a prompt's backslash escapes first (\\ becomes \, \[ and \] mark what takes no
// width, \e is ESC), then, with promptvars on as it starts, expands the result as in double
// quotes, where \\, \$ and \` stand for \, $ and `. A $ or ` of the text is therefore written
// \\$ and \\`, a backslash \\\\. (\$ alone would be bash's own escape, # for root.)
void EscapeForBashPrompt(std::string& out, std::string_view markup, bool) {
  WrapEscapes(out, markup, "\\[", "\\]", true, [](std::string& to, char c) {
    if (c == '\\') {
      to += "\\\\\\\\";
    } else if (c == '$' || c == '`') {
      to += "\\\\";
      to += c;
    } else {
      to += c;
    }
  });
}

void EscapeForZshPrompt(std::string& out, std::string_view markup, bool) {
  WrapEscapes(out, markup, "%{", "%}", false, [](std::string& to, char c) {
    to += c;
    if (c == '%') to += '%';
  });
}

void EscapeForProperties(std::string& out, std::string_view markup, bool first) {
  for (std::size_t k = 0; k < markup.size();) {
    const bool starts = first && k == 0;
    const std::uint32_t point = NextCodePoint(markup, k);
    switch (point) {
      case '\\':
        out += "\\\\";
        continue;
      case '\t':
        out += "\\t";
        continue;
      case '\n':
        out += "\\n";
        continue;
      case '\r':
        out += "\\r";
        continue;
      case '\f':
        out += "\\f";
        continue;
      case '=':
      case ':':
      case '#':
      case '!':
        out += '\\';
        out += static_cast<char>(point);
        continue;
      case ' ':
        out += starts ? "\\ " : " ";
        continue;
      default:
        break;
    }
    if (point >= 0x20 && point < 0x7F) {
      out += static_cast<char>(point);
    } else if (point < 0x10000) {
      AppendUnicodeEscape(out, point);
    } else {
      const std::uint32_t above = point - 0x10000;
      AppendUnicodeEscape(out, 0xD800 + (above >> 10));
      AppendUnicodeEscape(out, 0xDC00 + (above & 0x3FF));
    }
  }
}

const DestinationInfo& InfoOf(Destination destination) {
  const auto row = static_cast<std::size_t>(destination);
  if (row >= kDestinations.size()) throw std::invalid_argument("unknown destination");
  return kDestinations[row];
}

std::string ForDestination(const DestinationInfo& info, std::string_view markup, bool first) {
  std::string out(info.before);
  if (info.escape != nullptr) {
    info.escape(out, markup, first);
  } else {
    out += markup;
  }
  out += info.after;
  return out;
}

std::size_t AroundLength(const DestinationInfo& info, LengthUnit unit) {
  return LengthIn(info.before, unit) + LengthIn(info.after, unit);
}

}  // namespace tamrela
