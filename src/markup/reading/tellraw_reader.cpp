// JSON text components as /tellraw takes them: a component is a string, an object with "text",
// "color" (a name of the game's sixteen or #RRGGBB), the style fields and "extra", or an array,
// whose first element is the parent of the rest, as the game reads it. A line that is not whole
// JSON of that shape stays text.

#include <string>
#include <string_view>

#include "markup/reading/game_colors.h"
#include "markup/reading/markup_readers.h"
#include "markup/reading/read_builder.h"
#include "markup/text/utf8.h"

namespace tamrela {
namespace {

struct Style {
  std::optional<Rgb> color;
  StyleParts parts;
};

// A JSON reader over one line that fails by returning false, leaving what it built to be thrown
// away.
class ComponentReader {
 public:
  ComponentReader(std::string_view json, ReadBuilder& read) : json_(json), read_(read) {}

  bool ReadAll() {
    Space();
    if (at_ >= json_.size() || (json_[at_] != '[' && json_[at_] != '{')) return false;
    Style none;
    if (!Component(none, nullptr, 0)) return false;
    Space();
    return at_ == json_.size();
  }

 private:
  static constexpr int kDeepest = 64;

  void Space() {
    while (at_ < json_.size() &&
           (json_[at_] == ' ' || json_[at_] == '\t' || json_[at_] == '\n' || json_[at_] == '\r'))
      ++at_;
  }
  bool Take(char c) {
    Space();
    if (at_ < json_.size() && json_[at_] == c) {
      ++at_;
      return true;
    }
    return false;
  }

  bool Hex4(std::uint32_t& value) {
    if (at_ + 4 > json_.size()) return false;
    value = 0;
    for (int k = 0; k < 4; ++k) {
      if (!IsHexDigit(json_[at_])) return false;
      value = value * 16 + static_cast<std::uint32_t>(HexValue(json_[at_++]));
    }
    return true;
  }

  // A string into `out`.
  bool String(std::string& out) {
    out.clear();
    if (!Take('"')) return false;
    for (;;) {
      const std::size_t special = json_.find_first_of("\"\\", at_);
      if (special == std::string_view::npos) return false;
      out.append(json_.substr(at_, special - at_));
      at_ = special + 1;
      if (json_[special] == '"') return true;
      if (at_ >= json_.size()) return false;
      const char escape = json_[at_++];
      switch (escape) {
        case '"':
        case '\\':
        case '/':
          out += escape;
          break;
        case 'b':
          out += '\b';
          break;
        case 'f':
          out += '\f';
          break;
        case 'n':
          out += '\n';
          break;
        case 'r':
          out += '\r';
          break;
        case 't':
          out += '\t';
          break;
        case 'u': {
          std::uint32_t value = 0;
          if (!Hex4(value)) return false;
          if (value >= 0xD800 && value <= 0xDBFF) {
            std::uint32_t low = 0;
            if (json_.substr(at_, 2) != "\\u") return false;
            at_ += 2;
            if (!Hex4(low) || low < 0xDC00 || low > 0xDFFF) return false;
            value = 0x10000 + ((value - 0xD800) << 10) + (low - 0xDC00);
          } else if (value >= 0xDC00 && value <= 0xDFFF) {
            return false;
          }
          AppendCodePoint(out, value);
          break;
        }
        default:
          return false;
      }
    }
  }

  // Any value, passed over: the fields a component has that show no text.
  bool SkipValue(int depth) {
    if (depth > kDeepest) return false;
    Space();
    if (at_ >= json_.size()) return false;
    const char c = json_[at_];
    if (c == '"') return String(scratch_);
    if (c == '{' || c == '[') {
      const char close = c == '{' ? '}' : ']';
      ++at_;
      if (Take(close)) return true;
      do {
        if (c == '{' && (!String(scratch_) || !Take(':'))) return false;
        if (!SkipValue(depth + 1)) return false;
      } while (Take(','));
      return Take(close);
    }
    const std::size_t end = json_.find_first_of(",]} \t\r\n", at_);
    const std::string_view word =
        json_.substr(at_, end == std::string_view::npos ? json_.size() - at_ : end - at_);
    if (word.empty()) return false;
    if (word != "true" && word != "false" && word != "null" &&
        word.find_first_not_of("-+.eE0123456789") != std::string_view::npos)
      return false;
    at_ += word.size();
    return true;
  }

  bool Boolean(bool& value) {
    Space();
    if (json_.substr(at_, 4) == "true") {
      value = true;
      at_ += 4;
      return true;
    }
    if (json_.substr(at_, 5) == "false") {
      value = false;
      at_ += 5;
      return true;
    }
    return false;
  }

  void Show(const std::string& text, const Style& style) {
    read_.color = style.color;
    read_.parts = style.parts;
    read_.Break();
    read_.Text(text);
  }

  // A component in `inherited`; `own`, when given, receives the style it sets for its own text.
  bool Component(const Style& inherited, Style* own, int depth) {
    if (depth > kDeepest) return false;
    Space();
    if (at_ >= json_.size()) return false;
    if (json_[at_] == '"') {
      std::string text;
      if (!String(text)) return false;
      Show(text, inherited);
      if (own != nullptr) *own = inherited;
      return true;
    }
    if (json_[at_] == '[') {
      ++at_;
      if (Take(']')) return true;
      Style parent = inherited;
      if (!Component(inherited, &parent, depth + 1)) return false;
      while (Take(',')) {
        if (!Component(parent, nullptr, depth + 1)) return false;
      }
      if (own != nullptr) *own = parent;
      return Take(']');
    }
    if (!Take('{')) return false;
    Style style = inherited;
    std::string text;
    bool hasExtra = false;
    std::size_t extraAt = 0;
    std::string key;
    if (!Take('}')) {
      do {
        if (!String(key) || !Take(':')) return false;
        bool on = false;
        if (key == "text") {
          if (!String(text)) return false;
        } else if (key == "color") {
          std::string name;
          if (!String(name)) return false;
          if (name.size() == 7 && name[0] == '#') {
            if (const auto color = ReadSixDigits(std::string_view(name).substr(1)))
              style.color = color;
          } else if (const auto color = GameColorNamed(name)) {
            style.color = color;
          }
        } else if (key == "bold" || key == "italic" || key == "underlined" ||
                   key == "strikethrough") {
          if (!Boolean(on)) return false;
          const StylePart part = key == "bold"         ? StylePart::Bold
                                 : key == "italic"     ? StylePart::Italic
                                 : key == "underlined" ? StylePart::Underline
                                                       : StylePart::Strikethrough;
          style.parts.set(part, on);
        } else if (key == "extra") {
          Space();
          hasExtra = true;
          extraAt = at_;
          if (!SkipValue(depth + 1)) return false;
        } else if (!SkipValue(depth + 1)) {
          return false;
        }
      } while (Take(','));
      if (!Take('}')) return false;
    }
    Show(text, style);
    if (own != nullptr) *own = style;
    if (hasExtra) {
      const std::size_t end = at_;
      at_ = extraAt;
      if (!Take('[')) return false;
      if (!Take(']')) {
        do {
          if (!Component(style, nullptr, depth + 1)) return false;
        } while (Take(','));
        if (!Take(']')) return false;
      }
      at_ = end;
    }
    return true;
  }

  std::string_view json_;
  ReadBuilder& read_;
  std::size_t at_ = 0;
  std::string scratch_;
};

}  // namespace

void ReadTellrawJson(std::string_view markup, MarkupRead& out) {
  {
    ReadBuilder read(out);
    ComponentReader reader(markup, read);
    if (reader.ReadAll()) {
      out.markupBytes = markup.size() - out.text.size();
      return;
    }
  }
  ReadBuilder read(out);
  read.Text(markup);
}

}  // namespace tamrela
