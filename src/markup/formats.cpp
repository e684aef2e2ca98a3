#include "markup/formats.h"

#include <optional>
#include <stdexcept>
#include <string>

#include "markup/dialect.h"
#include "markup/run_merging.h"
#include "markup/short_run_writer.h"

namespace tamrela {
namespace {

// One markup being written in the format's dialect, with the choices that the output format
// makes for it.
struct Writing {
  const Dialect& dialect;
  TextWriter text;
  PaletteEntries& palette;
  bool first = true;  // no run is written yet
};

// What goes between the runs, before every run but the first.
void AppendBetween(MarkupBuffer& out, Writing& writing) {
  if (!writing.first) out += writing.dialect.between;
  writing.first = false;
}

// One colour code, then the text of every run of `stretch`, which share its colour.
void AppendColoredRun(MarkupBuffer& out, Writing& writing, const FontStyle& style, const Rgb& color,
                      std::span<const ColoredRun> stretch) {
  const Dialect& dialect = writing.dialect;
  out += dialect.runOpen;
  dialect.color(out, color, writing.palette);
  out += dialect.runMiddle;
  if (dialect.styleAfterEachColor) OpenStyle(out, dialect, style);
  out += dialect.beforeText;
  for (const ColoredRun& run : stretch) writing.text(out, run.text);
  out += dialect.runClose;
}

// The text of every run of `stretch`, which have no colour.
void AppendBareRun(MarkupBuffer& out, Writing& writing, std::span<const ColoredRun> stretch) {
  out += writing.dialect.bare.open;
  for (const ColoredRun& run : stretch) writing.text(out, run.text);
  out += writing.dialect.bare.close;
}

// The runs written as one from `first`, which has text. Where colours have no end, bare runs
// after a coloured one join it: they show in its colour all the same.
std::span<const ColoredRun> StretchFrom(std::span<const ColoredRun> runs, std::size_t first,
                                        Writing& writing) {
  const bool endless = writing.dialect.colorsHaveNoEnd;
  // Colours that a palette shows as one entry are written as one.
  const std::optional<Rgb>& color = runs[first].color;
  const int entry = color ? writing.palette.Of(*color) : -1;
  const std::size_t end =
      SameColorEnd(runs, first, [&](const std::optional<Rgb>& next, const std::optional<Rgb>&) {
        if (endless && color && !next) return true;
        if (entry < 0 || !next) return next == color;
        return writing.palette.Of(*next) == entry;
      });
  return runs.subspan(first, end - first);
}

// Calls `write` for each stretch of runs written as one, in order, skipping runs without text.
template <typename Write>
void ForEachStretch(std::span<const ColoredRun> runs, Writing& writing, Write write) {
  for (std::size_t k = 0; k < runs.size();) {
    if (runs[k].text.empty()) {
      ++k;
      continue;
    }
    // Font writes every run on its own: no stretch is looked for, which for lines of a few
    // characters a run is nearly a tenth of their cost.
    const std::span<const ColoredRun> stretch =
        writing.dialect.mergesRuns ? StretchFrom(runs, k, writing) : runs.subspan(k, 1);
    k += stretch.size();
    write(stretch);
  }
}

// Room for the whole markup at once, unless long text is handed on rather than buffered.
void ReserveFor(MarkupBuffer& out, std::span<const ColoredRun> runs, const FontStyle& style) {
  constexpr std::size_t kTagsPerRun = 48;  // the longest run tags, rounded up
  std::size_t textSize = 0;
  for (const ColoredRun& run : runs) textSize += run.text.size();
  if (!out.HandsOnText(textSize)) {
    out.bytes().reserve(out.bytes().size() + textSize + runs.size() * kTagsPerRun +
                        style.face.size() + 96);
  }
}

}  // namespace

void CheckFormatStyle(const OutputFormat& format, const FontStyle& style) {
  if (format.runTemplate) return;
  const FaceRule& rule = InfoOf(format.format).dialect->face;
  if (!rule.forbidden.empty() && style.face.find_first_of(rule.forbidden) != std::string::npos) {
    throw std::invalid_argument(std::string(rule.message));
  }
}

void AppendMarkup(MarkupBuffer& out, std::span<const ColoredRun> runs, const FontStyle& style,
                  const OutputFormat& format) {
  MarkupWriter(style, format).Append(out, runs);
}

std::string WriteMarkup(std::span<const ColoredRun> runs, const FontStyle& style,
                        const OutputFormat& format) {
  MarkupBuffer out;
  AppendMarkup(out, runs, style, format);
  return std::move(out.bytes());
}

MarkupWriter::MarkupWriter(const FontStyle& style, const OutputFormat& format)
    : style_(style),
      format_(format),
      dialect_(*InfoOf(format.format).dialect),
      text_(format.escapeText ? dialect_.escapedText : dialect_.text),
      // Only terminal colours are taken from a palette.
      palette_(InfoOf(format.format).terminalColors ? format.terminalColors
                                                    : TerminalColors::TrueColor),
      shortRuns_(dialect_, text_, style) {
  if (format.runTemplate) return;
  MarkupBuffer opening;
  opening += dialect_.begin;
  if (!dialect_.styleAfterEachColor) OpenStyle(opening, dialect_, style);
  dialect_.openSizeAndFace(opening, style, format.writeSize);
  opening_ = std::move(opening.bytes());
  MarkupBuffer closing;
  dialect_.closeSizeAndFace(closing, style, format.writeSize);
  if (!dialect_.styleAfterEachColor) CloseStyle(closing, dialect_, style);
  closing += dialect_.end;
  closing_ = std::move(closing.bytes());
}

void MarkupWriter::Append(MarkupBuffer& out, std::span<const ColoredRun> runs) {
  if (format_.runTemplate) return AppendTemplated(out, runs, *format_.runTemplate);
  ReserveFor(out, runs, style_);
  out += opening_;
  AppendRuns(out, runs);
  out += closing_;
}

// Every run that has text, in the dialect, between the style's opening and closing parts.
void MarkupWriter::AppendRuns(MarkupBuffer& out, std::span<const ColoredRun> runs) {
  Writing writing{.dialect = dialect_, .text = text_, .palette = palette_};
  shortRuns_.Prepare(runs);
  ForEachStretch(runs, writing, [&](std::span<const ColoredRun> stretch) {
    const std::optional<Rgb>& color = stretch.front().color;
    if (color && stretch.size() == 1 && shortRuns_.Append(out, *color, stretch.front().text)) {
      return;
    }
    shortRuns_.Flush(out);
    AppendBetween(out, writing);
    if (color) {
      AppendColoredRun(out, writing, style_, *color, stretch);
    } else {
      AppendBareRun(out, writing, stretch);
    }
  });
  shortRuns_.Flush(out);
}

}  // namespace tamrela
