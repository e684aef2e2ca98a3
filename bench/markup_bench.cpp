// Cost of each transform on ASCII, Russian and emoji-rich text of 1 KiB, 1 MiB and 64 MiB, each
// beside a plain copy of the same bytes: the cost should grow linearly with the text, and stay
// close to the copy on ASCII. Each mode is timed whole (markup), up to its coloured runs (runs),
// and for the font writer alone on runs made beforehand (font).
//
// Batches of lines (lines) time what the command-line tool does per line: colour a line and
// append its markup to a buffer that is reused, so that the cost of each line's setting up shows.
// Each output format (format) writes the same runs of 1 MiB of text, once as one line and once as
// lines of 20 characters, so that writing a format can be set beside writing font.
//
// Colours brought to a contrast against a dark page (contrast): one colour after another, each a
// search of its own, and the gradient mode's lines of 1 to 80 characters with and without the
// page, whose colours the run maker finds once and then keeps.
//
// Splitting text into characters (characters) is timed with the engine's splitter and with ICU's
// character break iterator alone, the reason the engine walks most text itself.

#include <benchmark/benchmark.h>
#include <unicode/ubrk.h>
#include <unicode/utext.h>

#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "markup/color/contrast.h"
#include "markup/markup.h"
#include "markup/writing/formats.h"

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

// The sample's first `characters` code points, repeated as often as needed: a line of that many
// code points (emoji sequences may be cut, which still leaves valid UTF-8).
std::string LineOf(std::string_view sample, std::size_t characters) {
  std::string text;
  std::size_t at = 0;
  for (std::size_t k = 0; k < characters; ++k) {
    do {
      text += sample[at];
      at = (at + 1) % sample.size();
    } while ((static_cast<unsigned char>(sample[at]) & 0xC0) == 0x80);
  }
  return text;
}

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

void EngineCharacters(benchmark::State& state, const std::string* text) {
  for (auto _ : state) benchmark::DoNotOptimize(tamrela::CountCharacters(*text));
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text->size()));
}

void IcuCharacters(benchmark::State& state, const std::string* text) {
  UErrorCode status = U_ZERO_ERROR;
  UText* utext =
      utext_openUTF8(nullptr, text->data(), static_cast<std::int64_t>(text->size()), &status);
  UBreakIterator* iterator = ubrk_open(UBRK_CHARACTER, "", nullptr, 0, &status);
  ubrk_setUText(iterator, utext, &status);
  if (U_FAILURE(status)) state.SkipWithError(u_errorName(status));
  for (auto _ : state) {
    std::size_t count = 0;
    for (ubrk_first(iterator); ubrk_next(iterator) != UBRK_DONE;) ++count;
    benchmark::DoNotOptimize(count);
  }
  ubrk_close(iterator);
  utext_close(utext);
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text->size()));
}

// A batch of equal lines, each coloured and written into one reused buffer.
void Lines(benchmark::State& state, const std::string* line, Mode mode, std::size_t count) {
  const tamrela::CheckedSettings settings = tamrela::CheckSettings(RequestFor({}, mode));
  tamrela::SeededRandom random(1);
  tamrela::RunMaker maker;
  tamrela::MarkupBuffer out;
  for (auto _ : state) {
    for (std::size_t k = 0; k < count; ++k) {
      out.bytes().clear();
      tamrela::AppendMarkup(out, maker.Make(*line, settings, random), settings.style());
      benchmark::DoNotOptimize(out.bytes().data());
    }
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * count * line->size()));
  state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * count));
}

// Random colours brought to 4.5:1 on a dark page, none kept: the search alone.
void ContrastSearch(benchmark::State& state) {
  std::vector<tamrela::Rgb> colors;
  std::uint32_t seed = 12345;
  for (int k = 0; k < 1024; ++k) {
    seed = seed * 1664525 + 1013904223;
    colors.push_back({static_cast<std::uint8_t>(seed >> 24), static_cast<std::uint8_t>(seed >> 16),
                      static_cast<std::uint8_t>(seed >> 8)});
  }
  const tamrela::ContrastFloor floor{{0x1E, 0x1E, 0x1E}, 4.5};
  for (auto _ : state) {
    for (const tamrela::Rgb& color : colors)
      benchmark::DoNotOptimize(tamrela::BroughtToContrast(color, floor));
  }
  state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * colors.size()));
}

// 10,000 gradient lines of 1 to 80 characters, coloured and written, on a page or not.
void ContrastLines(benchmark::State& state, bool page) {
  tamrela::MarkupRequest request = RequestFor({}, Mode::Gradient);
  if (page) request.contrast = tamrela::ContrastFloor{{0x1E, 0x1E, 0x1E}, 4.5};
  const tamrela::CheckedSettings settings = tamrela::CheckSettings(request);
  std::vector<std::string> lines;
  for (std::size_t k = 0; k < 10'000; ++k) lines.push_back(std::string(1 + k * 7919 % 80, 'x'));
  tamrela::SeededRandom random(1);
  tamrela::MarkupBuffer out;
  for (auto _ : state) {
    tamrela::RunMaker maker;
    for (const std::string& line : lines) {
      out.bytes().clear();
      tamrela::AppendMarkup(out, maker.Make(line, settings, random), settings.style());
      benchmark::DoNotOptimize(out.bytes().data());
    }
  }
  state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * lines.size()));
}

// The runs of each line of a text, made once; the lines' runs point into `lines`.
struct RunsOfLines {
  std::vector<std::string> lines;
  std::vector<std::vector<tamrela::ColoredRun>> runs;
};

// Writes every line's runs in one format into a reused buffer.
void FormatWriter(benchmark::State& state, const RunsOfLines* text,
                  const tamrela::OutputFormat* format) {
  const tamrela::FontStyle style;
  tamrela::MarkupBuffer out;
  std::size_t bytes = 0;
  for (const std::string& line : text->lines) bytes += line.size();
  for (auto _ : state) {
    for (const std::vector<tamrela::ColoredRun>& runs : text->runs) {
      out.bytes().clear();
      tamrela::AppendMarkup(out, runs, style, *format);
      benchmark::DoNotOptimize(out.bytes().data());
    }
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes));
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
      benchmark::RegisterBenchmark(("characters/engine/" + suffix).c_str(), EngineCharacters, text)
          ->Unit(benchmark::kMillisecond);
      benchmark::RegisterBenchmark(("characters/icu/" + suffix).c_str(), IcuCharacters, text)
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

  // 10,000 lines of 20 characters and 1,000 lines of 1,000, about 200 KiB to 1 MiB each batch.
  const std::pair<std::size_t, std::size_t> kBatches[] = {{20, 10'000}, {1'000, 1'000}};
  for (const Sample& sample : kSamples) {
    for (const auto& [characters, count] : kBatches) {
      texts.push_back(std::make_unique<std::string>(LineOf(sample.text, characters)));
      const std::string* line = texts.back().get();
      for (const tamrela::ModeTraits& mode : tamrela::kModeTable) {
        std::string name = "lines/";
        name.append(mode.name)
            .append("/")
            .append(sample.name)
            .append("/")
            .append(std::to_string(count))
            .append("x")
            .append(std::to_string(characters));
        benchmark::RegisterBenchmark(name.c_str(), Lines, line, mode.mode, count)
            ->Unit(benchmark::kMillisecond);
      }
    }
  }

  // Every format, and a pattern of the user's own, on the same runs.
  std::vector<std::pair<std::string, tamrela::OutputFormat>> formats;
  for (const tamrela::FormatInfo& info : tamrela::kFormats) {
    tamrela::OutputFormat format;
    format.format = info.format;
    formats.emplace_back(std::string(info.name), std::move(format));
  }
  tamrela::OutputFormat pattern;
  pattern.runTemplate.emplace("[color={r},{g},{b}]{text}[/color]");
  formats.emplace_back("template", std::move(pattern));
  std::vector<std::unique_ptr<RunsOfLines>> runsOfLines;
  const tamrela::CheckedSettings settings = tamrela::CheckSettings(RequestFor({}, Mode::FourColor));
  for (const Sample& sample : kSamples) {
    const std::string whole = Repeat(sample.text, std::size_t{1} << 20);
    for (const std::size_t characters : {std::size_t{0}, std::size_t{20}}) {
      auto text = std::make_unique<RunsOfLines>();
      if (characters == 0) {
        text->lines.push_back(whole);
      } else {
        const std::string line = LineOf(sample.text, characters);
        for (std::size_t bytes = 0; bytes + line.size() <= whole.size(); bytes += line.size()) {
          text->lines.push_back(line);
        }
      }
      tamrela::SeededRandom random(1);
      for (const std::string& line : text->lines) {
        text->runs.push_back(tamrela::MakeColoredRuns(line, settings, random));
      }
      runsOfLines.push_back(std::move(text));
      const std::string shape = characters == 0 ? "1MiB" : "1MiB-lines-of-20";
      for (const auto& [name, format] : formats) {
        const std::string label = "format/" + name + "/" + sample.name + "/" + shape;
        benchmark::RegisterBenchmark(label.c_str(), FormatWriter, runsOfLines.back().get(), &format)
            ->Unit(benchmark::kMillisecond);
      }
    }
  }

  benchmark::RegisterBenchmark("contrast/search/1024-colours", ContrastSearch)
      ->Unit(benchmark::kMicrosecond);
  benchmark::RegisterBenchmark("contrast/lines/none/10000x1-80", ContrastLines, false)
      ->Unit(benchmark::kMillisecond);
  benchmark::RegisterBenchmark("contrast/lines/dark-page/10000x1-80", ContrastLines, true)
      ->Unit(benchmark::kMillisecond);

  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
