#include "markup/markup.h"

#include <string>

#include "markup/writing/formats.h"

namespace tamrela {

std::vector<ColoredRun> MakeColoredRuns(const MarkupRequest& request, RandomSource& random) {
  return MakeColoredRuns(request.text, CheckSettings(request), random);
}

std::string MakeMarkup(const MarkupRequest& request, RandomSource& random) {
  const CheckedSettings settings = CheckSettings(request);
  return WriteMarkup(MakeColoredRuns(request.text, settings, random), settings.style());
}

}  // namespace tamrela
