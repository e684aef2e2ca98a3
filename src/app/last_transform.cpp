#include "app/last_transform.h"

std::string LastTransform::make(const tamrela::MarkupRequest& request,
                                tamrela::RandomSource& random) {
  auto kept = std::make_unique<Kept>();
  kept->text = request.text;
  const tamrela::CheckedSettings settings = tamrela::CheckSettings(request);
  kept->runs = tamrela::MakeColoredRuns(kept->text, settings, random);
  kept->style = settings.style();
  kept_ = std::move(kept);
  return tamrela::WriteMarkup(kept_->runs, kept_->style);
}

std::string LastTransform::markupIn(const tamrela::OutputFormat& format) const {
  if (!kept_) return {};
  if (!format.contrast) return tamrela::WriteMarkup(kept_->runs, kept_->style, format);
  // The window's own runs stay as they are; a copy is brought to the page's contrast.
  std::vector<tamrela::ColoredRun> runs = kept_->runs;
  tamrela::BringToContrast(runs, *format.contrast);
  return tamrela::WriteMarkup(runs, kept_->style, format);
}
