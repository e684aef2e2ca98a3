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
  return kept_ ? tamrela::WriteMarkup(kept_->runs, kept_->style, format) : std::string();
}
