#include "markup/errors.h"

#include <array>

namespace tamrela {

TextTooShort::TextTooShort(int minimum)
    : std::length_error("text needs at least " + std::to_string(minimum) + " characters"),
      minimum_(minimum) {}

InvalidText::InvalidText(std::size_t byteOffset)
    : std::invalid_argument("text is not valid UTF-8 at byte " + std::to_string(byteOffset)),
      byteOffset_(byteOffset) {}

std::string_view SettingName(Setting setting) {
  static constexpr std::array<std::string_view, 10> kNames = {
      "mode", "scheme", "stops", "limits", "size", "face", "blend", "hue", "lightness", "contrast"};
  return kNames.at(static_cast<std::size_t>(setting));
}

InvalidSetting::InvalidSetting(Setting setting, const std::string& reason)
    : std::invalid_argument(std::string(SettingName(setting)) + ": " + reason),
      setting_(setting),
      reason_(reason) {}

InvalidOutput::InvalidOutput(OutputSetting setting, const std::string& reason)
    : std::invalid_argument(reason), setting_(setting) {}

UnescapableText::UnescapableText(std::size_t byteOffset, std::string_view form)
    : std::invalid_argument("the text holds markup \"" + std::string(form) + "\" at byte " +
                            std::to_string(byteOffset) + ", which its format cannot escape"),
      byteOffset_(byteOffset) {}

}  // namespace tamrela
