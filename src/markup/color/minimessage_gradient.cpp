#include "markup/color/minimessage_gradient.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace tamrela {
namespace {

std::uint8_t MixChannel(std::uint8_t from, std::uint8_t to, float t) {
  const float value = static_cast<float>(from) + t * static_cast<float>(to - from);
  return static_cast<std::uint8_t>(std::clamp(std::floor(value + 0.5F), 0.0F, 255.0F));
}

}  // namespace

Rgb MiniMessageGradientColor(std::span<const Rgb> colors, std::size_t index, std::size_t count,
                             double phase) {
  const auto k = static_cast<double>(colors.size());
  const double along =
      count <= 1 ? 0.0 : static_cast<double>(index) * (k - 1) / static_cast<double>(count - 1);
  const double place = along + phase * (k - 1);
  const double low = std::floor(place);
  const auto wrap = [&](double at) {
    const double wrapped = std::fmod(at, k);
    return static_cast<std::size_t>(wrapped < 0 ? wrapped + k : wrapped);
  };
  const Rgb& from = colors[wrap(low)];
  const Rgb& to = colors[wrap(std::ceil(place))];
  const float t = std::clamp(static_cast<float>(place - low), 0.0F, 1.0F);
  return {MixChannel(from.red, to.red, t), MixChannel(from.green, to.green, t),
          MixChannel(from.blue, to.blue, t)};
}

}  // namespace tamrela
