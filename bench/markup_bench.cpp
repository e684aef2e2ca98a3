// Cost of each transform on ASCII, Russian and emoji-rich text of 1 KiB, 1 MiB and 64 MiB, each
// beside a plain copy of the same bytes: the cost should grow linearly with the text, and stay
// close to the copy on ASCII. Each mode is timed whole (markup), up to its coloured runs (runs),
// and for the font writer alone on runs made beforehand (font).

#include <benchmark/benchmark.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "markup/formats.h"
#include "markup/markup.h"

namespace {

using tamrela::Mode;

std::string Repeat(std::string_view sample, std::size_t bytes) {
  std::string text;
  text.reserve(bytes + sample.size());
  while (text.size() + sample.size() <= bytes) text += sample;
  return text;  // whole samples only, so the text stays valid UTF-8
}

struct Sample {
  const char* name;
  std::string_view text;
};

const Sample kSamples[] = {
    {"ascii", "Hello world, the quick brown fox jumps over the lazy dog. "},
    {"russian", "Съешь же ещё этих мягких французских булок, да выпей чаю. "},
    {"emoji",
     "Hi \U0001F44D\U0001F3FD there \U0001F1F7\U0001F1FA "
     "\U0001F468\u200D\U0001F469\u200D\U0001F467 cafe\u0301 \U0001F600! "},
};

struct Size {
  const char* name;
  std::size_t bytes;
};

const Size kSizes[] = {{"1KiB", std::size_t{1} << 10},
                       {"1MiB", std::size_t{1} << 20},
                       {"64MiB", std::size_t{64} << 20}};

tamrela::MarkupRequest RequestFor(const std::string& text, Mode mode) {
  tamrela::MarkupRequest request;
  request.mode = mode;
  request.text = text;
  request.stops = tamrela::DefaultStops(mode);
  request.limits = tamrela::DefaultLimits(mode);
  return request;
}

void Markup(benchmark::State& state, const std::string* text, Mode mode) {
  const tamrela::MarkupRequest request = RequestFor(*text, mode);
  tamrela::SeededRandom random(1);
  for (auto _ : state) {
    std::string markup = tamrela::MakeMarkup(request, random);
    benchmark::DoNotOptimize(markup.data());
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text->size()));
}

void Runs(benchmark::State& state, const std::string* text, Mode mode) {
  const tamrela::CheckedSettings settings = tamrela::CheckSettings(RequestFor({}, mode));
  tamrela::SeededRandom random(1);
  for (auto _ : state) {
    std::vector<tamrela::ColoredRun> runs = tamrela::MakeColoredRuns(*text, settings, random);
    benchmark::DoNotOptimize(runs.data());
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text->size()));
}

void FontWriter(benchmark::State& state, const std::string* text, Mode mode) {
  const tamrela::CheckedSettings settings = tamrela::CheckSettings(RequestFor({}, mode));
  tamrela::SeededRandom random(1);
  const std::vector<tamrela::ColoredRun> runs = tamrela::MakeColoredRuns(*text, settings, random);
  for (auto _ : state) {
    std::string markup = tamrela::WriteMarkup(runs, settings.style());
    benchmark::DoNotOptimize(markup.data());
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text->size()));
}

void Copy(benchmark::State& state, const std::string* text) {
  for (auto _ : state) {
    std::string copy(text->size(), '\0');
    std::memcpy(copy.data(), text->data(), text->size());
    benchmark::DoNotOptimize(copy.data());
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text->size()));
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<std::unique_ptr<std::string>> texts;
  for (const Sample& sample : kSamples) {
    for (const Size& size : kSizes) {
      texts.push_back(std::make_unique<std::string>(Repeat(sample.text, size.bytes)));
      const std::string* text = texts.back().get();
      const std::string suffix = std::string(sample.name) + "/" + size.name;
      benchmark::RegisterBenchmark(("copy/" + suffix).c_str(), Copy, text)
          ->Unit(benchmark::kMillisecond);
      for (const tamrela::ModeTraits& mode : tamrela::kModeTable) {
        std::string name = "/";
        name.append(mode.name).append("/").append(suffix);
        benchmark::RegisterBenchmark(("markup" + name).c_str(), Markup, text, mode.mode)
            ->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark(("runs" + name).c_str(), Runs, text, mode.mode)
            ->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark(("font" + name).c_str(), FontWriter, text, mode.mode)
            ->Unit(benchmark::kMillisecond);
      }
    }
  }
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
