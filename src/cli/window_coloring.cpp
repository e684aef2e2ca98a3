#include "cli/window_coloring.h"

#include <span>

#include "markup/coloring/modes.h"
#include "markup/errors.h"

namespace tamrela::cli {

WindowColoring::WindowColoring(LineStep& step, std::size_t characters)
    : WindowColoring(step.writer().markup(), step.rules().settings, step.rules().format,
                     step.rules().random, characters, step.runs().WholeText()) {}

WindowColoring::WindowColoring(MarkupBuffer& out, const CheckedSettings& settings,
                               const OutputFormat& format, RandomSource& random,
                               std::size_t characters, RunSource::Whole whole, bool textLasts)
    : draws_(random),
      markup_(out, settings.style(), format),
      characters_(characters),
      places_(characters) {
  if (const auto& pattern = format.runTemplate) templated_.emplace(out, *pattern, textLasts);
  if (whole.colorer != nullptr) {
    colored_ = whole.colorer;
    places_ = whole.places;
    start_ = whole.colorer->placed();
  } else {
    try {
      own_.emplace(characters, settings, draws_);
    } catch (const TextTooShort& e) {
      tooShortFor_ = e.minimum();
      return;
    }
    colored_ = &*own_;
  }
  if (templated_ || DialectOf(format).mergesRuns) return;
  // A mode that makes a stretch's spans alone tells from the two characters' own; the whole
  // text's windows come only in such a mode.
  if (TraitsOf(settings.mode()).makeSpansIn || !own_) {
    settings_ = &settings;
    return;
  }
  // The second layout makes the same draws as the first.
  draws_.Rewind();
  layout_.emplace(characters, settings, draws_);
}

bool WindowColoring::AllPlaced() const {
  if (colored_ == nullptr) return true;
  return own_ ? own_->AllPlaced() : colored_->placed() - start_ == characters_;
}

void WindowColoring::Take(const CharacterWindows::Window& window, bool last) {
  const ColoredRun bare{.text = window.text, .color = std::nullopt};
  std::span<const ColoredRun> runs(&bare, 1);
  try {
    if (colored_ != nullptr) runs = colored_->Next(window.text);
  } catch (const LinesOutgrowLayout&) {
    throw InputChangedError();
  } catch (const InvalidText&) {
    throw InputChangedError();
  }
  if (templated_) {
    templated_->Append(runs);
    if (last) templated_->Finish();
  } else {
    markup_.Append(runs, last, joins_);
  }
  started_ = true;
  closed_ = last;
  placed_ += window.characters;
  if (!last && (layout_ || settings_)) joins_ = RunGoesOn();
}

void WindowColoring::Close() {
  if (!started_ || closed_) return;
  closed_ = true;
  if (templated_) {
    templated_->Finish();
    return;
  }
  // A last window of no runs writes what closes the stretch the windows before ended in, and the
  // line's closing.
  markup_.Append({}, true, false);
  closed_ = true;
}

// Whether the character after the windows so far is in the run of the one before it.
bool WindowColoring::RunGoesOn() {
  if (settings_) {
    pair_.clear();
    TraitsOf(settings_->mode())
        .makeSpansIn(pair_, places_, start_ + placed_ - 1, start_ + placed_ + 1, *settings_);
    return pair_.size() == 1;
  }
  const std::size_t count = placed_ + 1 - laidOut_;
  if (standIn_.size() < count) standIn_.resize(count, 'a');
  const std::span<const ColoredRun> runs =
      layout_->Next(std::string_view(standIn_).substr(0, count));
  laidOut_ += count;
  return runs.back().text.size() >= 2;
}

}  // namespace tamrela::cli
