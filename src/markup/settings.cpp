#include "markup/settings.h"

#include <algorithm>
#include <limits>
#include <string>
#include <utility>

#include "markup/color/oklab.h"
#include "markup/coloring/palette_slots.h"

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

void CheckLimitRange(const std::vector<int>& limits, const ModeTraits& traits) {
  for (const int limit : limits) {
    if (limit < 1 || limit > traits.maxLimit) {
      throw InvalidSetting(Setting::Limits, std::to_string(limit) + " is out of range 1.." +
                                                std::to_string(traits.maxLimit) + " for mode " +
                                                std::string(traits.name));
    }
  }
}

// The limits of each transition: as given, or for the gradient mode one given for all, or none,
// which caps no transition.
std::vector<int> CheckedLimits(const std::vector<int>& limits, const ModeTraits& traits,
                               std::size_t stops) {
  if (traits.window) {
    CheckCount(Setting::Limits, traits, limits.size(), traits.limitCount, "limit");
    CheckLimitRange(limits, traits);
    return limits;
  }
  CheckLimitRange(limits, traits);
  const std::size_t transitions = stops - 1;
  if (limits.empty()) return std::vector<int>(transitions, std::numeric_limits<int>::max());
  if (limits.size() == 1) return std::vector<int>(transitions, limits.front());
  if (limits.size() != transitions) {
    throw InvalidSetting(Setting::Limits, "mode gradient takes one limit for all transitions or " +
                                              CountOf(transitions, "limit") + ", one per " +
                                              "transition, got " + std::to_string(limits.size()));
  }
  return limits;
}

void CheckStopCount(std::size_t given, const ModeTraits& traits) {
  if (traits.fewestStops == traits.mostStops) {
    CheckCount(Setting::Stops, traits, given, traits.stopCount, "colour");
  } else if (given < static_cast<std::size_t>(traits.fewestStops) ||
             given > static_cast<std::size_t>(traits.mostStops)) {
    throw InvalidSetting(Setting::Stops, "mode " + std::string(traits.name) + " takes " +
                                             std::to_string(traits.fewestStops) + ".." +
                                             std::to_string(traits.mostStops) + " colours, got " +
                                             std::to_string(given));
  }
}

std::vector<GradientStop> ResolvedStops(const MarkupRequest& request, const ModeTraits& traits) {
  CheckStopCount(request.stops.size(), traits);
  std::vector<GradientStop> stops;
  stops.reserve(request.stops.size());
  for (const StopColor& stop : request.stops) {
    try {
      stops.push_back({ResolveColor(stop, request.resolveSystemColor), stop});
    } catch (const std::invalid_argument& e) {
      throw InvalidSetting(Setting::Stops, e.what());
    }
  }
  return stops;
}

// Where the gradient mode's stops stand; the other modes place none.
std::vector<StopPlace> CheckedPlaces(const MarkupRequest& request, const ModeTraits& traits) {
  const bool placed = std::any_of(request.stopPositions.begin(), request.stopPositions.end(),
                                  [](const std::optional<double>& p) { return p.has_value(); });
  if (!traits.placesStops) {
    if (!placed) return {};
    throw InvalidSetting(Setting::Stops, "mode " + std::string(traits.name) +
                                             " takes colours without positions; only mode "
                                             "gradient places its stops");
  }
  try {
    return PlacesOfStops(request.stopPositions, request.stops.size());
  } catch (const std::invalid_argument& e) {
    throw InvalidSetting(Setting::Stops, e.what());
  }
}

// The blend, which the spectrum does not take, and the way its hue turns.
void CheckBlend(const MarkupRequest& request, const ModeTraits& traits) {
  if (!IsBlend(request.blend)) {
    throw InvalidSetting(Setting::Blend,
                         "no blend " + std::to_string(static_cast<int>(request.blend)));
  }
  if (!IsHueInterpolation(request.hue)) {
    throw InvalidSetting(Setting::Hue,
                         "no hue interpolation " + std::to_string(static_cast<int>(request.hue)));
  }
  if (!traits.takesBlend && request.blend != kBlends.front().blend) {
    throw InvalidSetting(Setting::Blend, "mode " + std::string(traits.name) +
                                             " mixes no colours, only the gradient modes");
  }
  if (request.hue != kHueWays.front().hue && !TurnsHue(request.blend)) {
    throw InvalidSetting(Setting::Hue, "only the blends " + HueBlendNames() + " turn a hue");
  }
}

// The lightness, 0..1, and the contrast, 1..21: both come from numbers a user typed, which may
// be anything, NaN too.
void CheckFinish(const MarkupRequest& request) {
  if (request.lightness && !(*request.lightness >= 0 && *request.lightness <= 1)) {
    throw InvalidSetting(Setting::Lightness, "out of range 0..1");
  }
  if (request.contrast &&
      !(request.contrast->ratio >= kLeastContrast && request.contrast->ratio <= kMostContrast)) {
    throw InvalidSetting(Setting::Contrast, "out of range 1..21");
  }
}

}  // namespace

Rgb CheckedSettings::FinishedColor(const Rgb& color) const {
  Rgb finished = color;
  if (lightness_) {
    OkLch lch = ToOkLch(finished);
    lch.lightness = *lightness_;
    finished = ToRgbInGamut(lch);
  }
  if (contrast_) finished = BroughtToContrast(finished, *contrast_);
  return finished;
}

CheckedSettings CheckedSettings::WithLimitsCappedAt(int cap) const {
  CheckedSettings capped = *this;
  for (int& limit : capped.limits_) limit = std::min(limit, std::max(cap, 1));
  return capped;
}

CheckedSettings CheckedSettings::WithLimitsCappedAt(const std::vector<int>& caps) const {
  CheckedSettings capped = *this;
  for (std::size_t k = 0; k < capped.limits_.size() && k < caps.size(); ++k) {
    capped.limits_[k] = std::min(capped.limits_[k], std::max(caps[k], 1));
  }
  return capped;
}

CheckedSettings CheckedSettings::WithLoop(const GradientLoop& loop) const {
  if (!TraitsOf(mode_).placesStops) {
    throw InvalidSetting(Setting::Mode,
                         "mode " + std::string(TraitsOf(mode_).name) + " cannot move round a loop");
  }
  if (loop.frames == 0 || loop.frame >= loop.frames) {
    throw InvalidSetting(Setting::Mode, "frame " + std::to_string(loop.frame) + " of " +
                                            std::to_string(loop.frames) + " is off the loop");
  }
  CheckedSettings looped = *this;
  looped.loop_ = loop;
  return looped;
}

int CheckedSettings::minimumLength() const {
  return MinimumLength(mode_);
}

void CheckTakesScheme(Mode mode) {
  const ModeTraits& traits = CheckedTraits(mode);
  if (traits.takesScheme) return;
  throw InvalidSetting(Setting::Scheme,
                       "mode " + std::string(traits.name) + " has no schemes, only mode spectrum");
}

CheckedSettings CheckSettings(const MarkupRequest& request) {
  const ModeTraits& traits = CheckedTraits(request.mode);
  CheckedSettings settings;
  settings.mode_ = request.mode;
  if (request.schemeGiven) CheckTakesScheme(request.mode);
  if (traits.takesScheme) {
    CheckScheme(request.scheme);
    settings.scheme_ = request.scheme;
  }
  settings.stops_ = ResolvedStops(request, traits);
  settings.places_ = CheckedPlaces(request, traits);
  settings.limits_ = CheckedLimits(request.limits, traits, settings.stops_.size());
  CheckBlend(request, traits);
  settings.blend_ = request.blend;
  settings.hue_ = request.hue;
  CheckFontStyle(request.style);
  settings.style_ = request.style;
  CheckFinish(request);
  settings.lightness_ = request.lightness;
  settings.contrast_ = request.contrast;
  settings.skipSpaces_ = request.skipSpaces;
  return settings;
}

}  // namespace tamrela
