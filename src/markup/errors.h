#pragma once

// What the engine throws when a request cannot be coloured: the text, or one of its settings.

#include <cstddef>
#include <stdexcept>
#include <string>
#include <string_view>

namespace tamrela {

// The text has fewer characters than its mode needs.
class TextTooShort : public std::length_error {
 public:
  explicit TextTooShort(int minimum);
  int minimum() const { return minimum_; }

 private:
  int minimum_;
};

// Lines given to be coloured across need more places than were laid out for them: they are not
// the lines that were measured.
class LinesOutgrowLayout : public std::length_error {
 public:
  explicit LinesOutgrowLayout(const char* what) : std::length_error(what) {}
};

// The text is not valid UTF-8.
class InvalidText : public std::invalid_argument {
 public:
  explicit InvalidText(std::size_t byteOffset);
  std::size_t byteOffset() const { return byteOffset_; }

 private:
  std::size_t byteOffset_;
};

// The settings of a request, each of which can be refused on its own.
enum class Setting { Mode, Scheme, Stops, Limits, Size, Face, Blend, Hue, Lightness, Contrast };

// "mode", "scheme", "stops", "limits", "size", "face", "blend", "hue", "lightness" or
// "contrast".
std::string_view SettingName(Setting setting);

// A setting that is out of range or does not fit the mode. what() is the setting's name, a colon
// and the reason; a front end that calls the setting something else can use reason() alone.
class InvalidSetting : public std::invalid_argument {
 public:
  InvalidSetting(Setting setting, const std::string& reason);
  Setting setting() const { return setting_; }
  const std::string& reason() const { return reason_; }

 private:
  Setting setting_;
  std::string reason_;
};

// The parts of an output format (formats.h) that CheckOutputFormat checks.
enum class OutputSetting { Format, Escape, Colors, Face };

// An output format that cannot be written as asked: an unknown format, escaping a template, a
// terminal palette for a format without terminal colours, a face the format forbids. what() is
// the reason.
class InvalidOutput : public std::invalid_argument {
 public:
  InvalidOutput(OutputSetting setting, const std::string& reason);
  OutputSetting setting() const { return setting_; }

 private:
  OutputSetting setting_;
};

// A text to be escaped holds markup that its format has no escape for (unescapable_markup.h).
class UnescapableText : public std::invalid_argument {
 public:
  UnescapableText(std::size_t byteOffset, std::string_view form);
  std::size_t byteOffset() const { return byteOffset_; }

 private:
  std::size_t byteOffset_;
};

}  // namespace tamrela
