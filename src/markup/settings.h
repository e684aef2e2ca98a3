#pragma once

// A request's settings and their one check: what the engine is asked to colour and how, and the
// same settings once they have passed CheckSettings, every stop resolved to RGB.

#include <optional>
#include <string>
#include <vector>

#include "markup/color/color_code.h"
#include "markup/color/contrast.h"
#include "markup/coloring/gradient.h"
#include "markup/coloring/modes.h"
#include "markup/coloring/multi_stop_gradient.h"
#include "markup/errors.h"
#include "markup/writing/font_style.h"

namespace tamrela {

struct MarkupRequest {
  std::string text;  // UTF-8
  Mode mode = Mode::FourColor;
  // Spectrum only: 0 random, 1..4 the palette's schemes. The other modes ignore it, as the window
  // sets it whatever its mode.
  int scheme = 2;
  // Whether the user gave the scheme: CheckSettings then refuses it for a mode that takes none. It
  // cannot tell a scheme given from the default otherwise, which the window sets whatever its
  // mode.
  bool schemeGiven = false;
  std::vector<StopColor> stops;  // exactly StopCount(mode) of them; 2..32 for Mode::Gradient
  // Mode::Gradient only: each stop's place in percent (0..100), none where left out; empty when
  // no stop is placed.
  std::vector<std::optional<double>> stopPositions;
  // Exactly LimitCount(mode), each in 1..MaxLimit(mode); Mode::Gradient takes one per transition,
  // one for all, or none to give every character its own colour.
  std::vector<int> limits;
  Blend blend = Blend::Rgb;  // modes with stops only
  // Which way round the hue blends (oklch, hsl) turn; the longer way for no other blend.
  HueInterpolation hue = HueInterpolation::Shorter;
  FontStyle style;
  // Every colour written at this OKLCh lightness (0..1), its hue kept and its chroma as far as
  // the sRGB gamut allows; none keeps each colour's own.
  std::optional<double> lightness;
  // Every colour written brought to at least this contrast against the page it is shown on; none
  // writes each as it is. After the lightness.
  std::optional<ContrastFloor> contrast;
  // White space takes no step of the colours and no colour of its own: it joins the run before
  // it (the first run, at the start of the text). The window never sets it.
  bool skipSpaces = false;
  SystemColorResolver resolveSystemColor;  // needed only when a stop is a system colour
};

// The gradient closed into a loop that moves round in `frames` frames, shown as frame `frame`
// (below `frames`): each frame the one before it moved on by the same number of characters.
struct GradientLoop {
  std::size_t frames = 1;
  std::size_t frame = 0;
  friend bool operator==(const GradientLoop&, const GradientLoop&) = default;
};

// A request's settings that passed CheckSettings, with every stop resolved to RGB.
class CheckedSettings {
 public:
  Mode mode() const { return mode_; }
  int scheme() const { return scheme_; }
  const std::vector<GradientStop>& stops() const { return stops_; }
  // Where each stop stands, for Mode::Gradient; empty for the other modes.
  const std::vector<StopPlace>& stopPlaces() const { return places_; }
  // One per transition; the largest int for a transition of the gradient mode left uncapped.
  const std::vector<int>& limits() const { return limits_; }
  Blend blend() const { return blend_; }
  HueInterpolation hue() const { return hue_; }
  // The blend and the way its hue turns, as the gradients take them.
  Mixing mixing() const { return {blend_, hue_}; }
  const FontStyle& style() const { return style_; }
  const std::optional<double>& lightness() const { return lightness_; }
  const std::optional<ContrastFloor>& contrast() const { return contrast_; }
  // Whether a colour is changed on its way out, by the lightness or the contrast.
  bool finishesColors() const { return lightness_ || contrast_; }
  // A colour as it is written: at the lightness, then brought to the contrast.
  Rgb FinishedColor(const Rgb& color) const;
  bool skipSpaces() const { return skipSpaces_; }
  // The loop the gradient is closed into; none for the open gradient.
  const std::optional<GradientLoop>& loop() const { return loop_; }
  // The fewest characters these settings can colour.
  int minimumLength() const;

  // The same settings with every limit lowered to at most `cap` (1 or more).
  CheckedSettings WithLimitsCappedAt(int cap) const;
  // The same settings with each transition's limit lowered to at most its entry of `caps`
  // (1 or more each; one per transition).
  CheckedSettings WithLimitsCappedAt(const std::vector<int>& caps) const;
  // The same settings with the gradient closed into `loop` (1 or more frames, the frame below
  // them). Throws InvalidSetting for a mode whose stops have no places of their own, and for a
  // frame off the loop.
  CheckedSettings WithLoop(const GradientLoop& loop) const;

 private:
  friend CheckedSettings CheckSettings(const MarkupRequest& request);
  CheckedSettings() = default;

  Mode mode_ = Mode::FourColor;
  int scheme_ = 0;
  std::vector<GradientStop> stops_;
  std::vector<StopPlace> places_;
  std::vector<int> limits_;
  Blend blend_ = Blend::Rgb;
  HueInterpolation hue_ = HueInterpolation::Shorter;
  FontStyle style_;
  std::optional<double> lightness_;
  std::optional<ContrastFloor> contrast_;
  bool skipSpaces_ = false;
  std::optional<GradientLoop> loop_;
};

// The request's settings, its text aside, checked: the mode, the scheme of the spectrum, the
// number of stops, their positions, and limits and each limit's range, the blend and its hue, the
// font style, the lightness (0..1) and the contrast (1..21); system colours among the stops are
// resolved through the request's resolver. A setting the mode does not take is refused: positions
// outside the gradient mode, a blend other than rgb for the spectrum, the longer hue for a blend
// without a hue. Throws InvalidSetting naming the setting, with a reason a front end can show after
// the name it gives the setting.
CheckedSettings CheckSettings(const MarkupRequest& request);

// Refuses a scheme given for a mode that takes none, as InvalidSetting; CheckSettings asks here
// when the request says its scheme was given.
void CheckTakesScheme(Mode mode);

}  // namespace tamrela
