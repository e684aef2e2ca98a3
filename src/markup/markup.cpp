#include "markup/markup.h"

#include <algorithm>
#include <string>
#include <utility>

#include "markup/formats.h"
#include "markup/palette_transform.h"

namespace tamrela {
namespace {

std::string CountOf(std::size_t count, const std::string& what) {
  return std::to_string(count) + " " + what + (count == 1 ? "" : "s");
}

// Refuses `given` settings where the mode takes `wanted`.
void CheckCount(Setting setting, const ModeTraits& traits, std::size_t given, int wanted,
                const std::string& what) {
  const auto count = static_cast<std::size_t>(wanted);
  if (given == count) return;
  const std::string mode = "mode " + std::string(traits.name);
  if (count == 0) throw InvalidSetting(setting, mode + " takes no " + what + "s");
  throw InvalidSetting(setting,
                       mode + " takes " + CountOf(count, what) + ", got " + std::to_string(given));
}

const ModeTraits& CheckedTraits(Mode mode) {
  try {
    return TraitsOf(mode);
  } catch (const std::invalid_argument& e) {
    throw InvalidSetting(Setting::Mode, e.what());
  }
}

void CheckScheme(int scheme) {
  if (scheme < kRandomScheme || scheme > kSpectrumSchemes) {
    throw InvalidSetting(Setting::Scheme, std::to_string(scheme) + " is not a scheme " +
                                              std::to_string(kRandomScheme) + ".." +
                                              std::to_string(kSpectrumSchemes));
  }
}

void CheckLimits(const std::vector<int>& limits, const ModeTraits& traits) {
  CheckCount(Setting::Limits, traits, limits.size(), traits.limitCount, "limit");
  for (const int limit : limits) {
    if (limit < 1 || limit > traits.maxLimit) {
      throw InvalidSetting(Setting::Limits, std::to_string(limit) + " is out of range 1.." +
                                                std::to_string(traits.maxLimit) + " for mode " +
                                                std::string(traits.name));
    }
  }
}

std::vector<GradientStop> ResolvedStops(const MarkupRequest& request, const ModeTraits& traits) {
  CheckCount(Setting::Stops, traits, request.stops.size(), traits.stopCount, "colour");
  std::vector<GradientStop> stops;
  stops.reserve(request.stops.size());
  for (const ColorValue stop : request.stops) {
    try {
      stops.push_back({ResolveColor(stop, request.resolveSystemColor), stop});
    } catch (const std::invalid_argument& e) {
      throw InvalidSetting(Setting::Stops, e.what());
    }
  }
  return stops;
}

}  // namespace

CheckedSettings CheckedSettings::WithLimitsCappedAt(int cap) const {
  CheckedSettings capped = *this;
  for (int& limit : capped.limits_) limit = std::min(limit, std::max(cap, 1));
  return capped;
}

CheckedSettings CheckSettings(const MarkupRequest& request) {
  const ModeTraits& traits = CheckedTraits(request.mode);
  CheckedSettings settings;
  settings.mode_ = request.mode;
  if (request.mode == Mode::Spectrum) {
    CheckScheme(request.scheme);
    settings.scheme_ = request.scheme;
  }
  settings.stops_ = ResolvedStops(request, traits);
  CheckLimits(request.limits, traits);
  settings.limits_ = request.limits;
  CheckFontStyle(request.style);
  settings.style_ = request.style;
  return settings;
}

std::span<const ColoredRun> RunMaker::Make(std::string_view text, const CheckedSettings& settings,
                                           RandomSource& random) {
  characters_.Assign(text);
  const int minimum = MinimumLength(settings.mode());
  if (characters_.size() < static_cast<std::size_t>(minimum)) throw TextTooShort(minimum);
  spans_.clear();
  if (settings.mode() == Mode::Spectrum) {
    AppendSpectrumSpans(spans_, starts_, characters_.size(), settings.scheme(), random);
    CutIntoRuns(characters_, spans_, runs_, positions_, offsets_);
    BareSpectrumSpaces(runs_);
  } else {
    AppendGradientSpans(spans_, starts_, characters_.size(), settings.stops(), settings.limits(),
                        random);
    CutIntoRuns(characters_, spans_, runs_, positions_, offsets_);
  }
  return runs_;
}

std::vector<ColoredRun> MakeColoredRuns(std::string_view text, const CheckedSettings& settings,
                                        RandomSource& random) {
  RunMaker maker;
  maker.Make(text, settings, random);
  return std::move(maker.runs_);
}

std::vector<ColoredRun> MakeColoredRuns(const MarkupRequest& request, RandomSource& random) {
  return MakeColoredRuns(request.text, CheckSettings(request), random);
}

std::string MakeMarkup(const MarkupRequest& request, RandomSource& random) {
  const CheckedSettings settings = CheckSettings(request);
  return WriteMarkup(MakeColoredRuns(request.text, settings, random), settings.style());
}

}  // namespace tamrela
