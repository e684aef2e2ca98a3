#include "markup/writing/formats.h"

#include <algorithm>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "markup/errors.h"
#include "markup/writing/dialect.h"
#include "markup/writing/run_merging.h"
#include "markup/writing/short_run_writer.h"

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

// The first two bytes of the stretch's text, which may lie in two of its runs.
std::string TextStart(std::span<const ColoredRun> stretch) {
  std::string start;
  for (const ColoredRun& run : stretch) {
    start += run.text.substr(0, 2 - start.size());
    if (start.size() == 2) break;
  }
  return start;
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
  if (dialect.afterColor != nullptr) out += dialect.afterColor(TextStart(stretch));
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
  const auto entryOf = [&](const Rgb& each) { return writing.palette.Of(each); };
  const int entry = color ? entryOf(*color) : -1;
  const std::size_t end =
      SameColorEnd(runs, first, [&](const std::optional<Rgb>& next, const std::optional<Rgb>&) {
        if (endless && color && !next) return true;
        if (entry < 0 || !next) return next == color;
        return entryOf(*next) == entry;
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

// The whole text the runs cut, which they point into piece after piece; copied where they do not.
std::string_view WholeText(std::span<const ColoredRun> runs, std::string& copy) {
  const ColoredRun* first = nullptr;
  const char* end = nullptr;
  bool joined = true;
  for (const ColoredRun& run : runs) {
    if (run.text.empty()) continue;
    if (first == nullptr) first = &run;
    if (end != nullptr && run.text.data() != end) joined = false;
    end = run.text.data() + run.text.size();
  }
  if (first == nullptr) return {};
  if (joined) return {first->text.data(), static_cast<std::size_t>(end - first->text.data())};
  for (const ColoredRun& run : runs) copy += run.text;
  return copy;
}

// A format without an escape, asked to escape, refuses a text holding its markup, which may stand
// across runs.
void RefuseUnescapableMarkup(MarkupFinder find, std::span<const ColoredRun> runs) {
  std::string copy;
  if (const std::optional<MarkupInText> found = find(WholeText(runs, copy))) {
    throw UnescapableText(found->offset, found->form);
  }
}

// Why `colors` cannot be asked of a format (null for a template): what it takes, where it takes
// any, and which formats take `colors`.
std::string ColorsRefusal(const FormatInfo* info, TerminalColors colors) {
  std::string taken;
  for (const TerminalDepthInfo& depth : kTerminalDepths) {
    if (info == nullptr || !TakesColors(*info, depth.colors)) continue;
    taken += (taken.empty() ? std::string(info->name) + " takes " : std::string(" or ")) +
             std::string(depth.said);
  }
  const auto takers = std::ranges::count_if(
      kFormats, [colors](const FormatInfo& each) { return TakesColors(each, colors); });
  return (taken.empty() ? "" : taken + "; ") + "only the " + FormatNamesTaking(colors) +
         (takers == 1 ? " format takes " : " formats take ") + std::string(InfoOf(colors).said);
}

}  // namespace

void CheckOutputFormat(const OutputFormat& format, const FontStyle& style) {
  if (static_cast<std::size_t>(format.format) >= kFormats.size()) {
    throw InvalidOutput(OutputSetting::Format,
                        "no format " + std::to_string(static_cast<int>(format.format)));
  }
  const FormatInfo& info = InfoOf(format.format);
  if (format.runTemplate && format.escapeText) {
    throw InvalidOutput(OutputSetting::Escape, "a template writes the text as it is");
  }
  if (format.terminalColors && !IsTerminalColors(*format.terminalColors)) {
    throw InvalidOutput(
        OutputSetting::Colors,
        "no terminal colours " + std::to_string(static_cast<int>(*format.terminalColors)));
  }
  // One check for every depth and format, the row saying what it takes; a template writes each
  // colour as its pattern says.
  if (format.terminalColors && (format.runTemplate || !TakesColors(info, *format.terminalColors))) {
    throw InvalidOutput(OutputSetting::Colors, ColorsRefusal(format.runTemplate ? nullptr : &info,
                                                             *format.terminalColors));
  }
  if (format.runTemplate) return;
  const FaceRule& rule = DialectOf(format).face;
  if (!rule.forbidden.empty() && style.face.find_first_of(rule.forbidden) != std::string::npos) {
    throw InvalidOutput(OutputSetting::Face, std::string(rule.message));
  }
}

std::string TerminalFormatNames() {
  std::string names;
  for (const FormatInfo& info : kFormats) {
    if (info.terminalColors) names += (names.empty() ? "" : " or ") + std::string(info.name);
  }
  return names;
}

bool ShowsStylePart(Format format, StylePart part) {
  return !InfoOf(format).dialect->style[part].open.empty();
}

std::string FormatNamesTaking(TerminalColors colors) {
  std::vector<std::string_view> names;
  for (const FormatInfo& info : kFormats) {
    if (TakesColors(info, colors)) names.push_back(info.name);
  }
  std::string list;
  for (std::size_t k = 0; k < names.size(); ++k) {
    if (k > 0) list += k + 1 == names.size() ? " and " : ", ";
    list += names[k];
  }
  return list;
}

const Dialect& DialectOf(const OutputFormat& format) {
  const FormatInfo& info = InfoOf(format.format);
  const bool sixteen = format.terminalColors == TerminalColors::Palette16;
  return sixteen && info.sixteenColors != nullptr ? *info.sixteenColors : *info.dialect;
}

bool WritesWholeLine(Format format) {
  return InfoOf(format).dialect->runs != nullptr;
}

TextEscaping EscapingOf(Format format) {
  const FormatInfo& info = InfoOf(format);
  if (info.unescapableMarkup != nullptr) return TextEscaping::Never;
  return info.dialect->text == info.dialect->escapedText ? TextEscaping::Always
                                                         : TextEscaping::OnRequest;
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

// The format's dialect, once CheckOutputFormat has passed it.
const Dialect& CheckedDialect(const OutputFormat& format, const FontStyle& style) {
  CheckOutputFormat(format, style);
  return DialectOf(format);
}

MarkupWriter::MarkupWriter(const FontStyle& style, const OutputFormat& format)
    : style_(style),
      format_(format),
      dialect_(CheckedDialect(format, style)),
      text_(format.escapeText ? dialect_.escapedText : dialect_.text),
      refuseMarkup_(format.escapeText && !format.runTemplate
                        ? InfoOf(format.format).unescapableMarkup
                        : nullptr),
      palette_({dialect_.paletteCode, dialect_.readablePaletteCode},
               format.terminalColors.value_or(TerminalColors::TrueColor), format.contrast),
      shortRuns_(dialect_, text_, style) {
  if (format.runTemplate) return;
  std::string styleTags;
  if (!dialect_.styleAfterEachColor) OpenStyle(styleTags, dialect_, style);
  MarkupBuffer opening;
  opening += dialect_.begin;
  if (!dialect_.styleHolder.open.empty()) {
    if (!styleTags.empty()) {
      opening += dialect_.styleHolder.open;
      opening += styleTags;
      opening += dialect_.styleHolder.close;
      styleHeld_ = true;
    }
  } else {
    opening += styleTags;
  }
  dialect_.openSizeAndFace(opening, style, format.writeSize);
  opening_ = std::move(opening.bytes());
  MarkupBuffer closing;
  dialect_.closeSizeAndFace(closing, style, format.writeSize);
  std::string styleClosing;
  if (!dialect_.styleAfterEachColor) CloseStyle(styleClosing, dialect_, style);
  if (dialect_.reset.empty()) {
    closing += styleClosing;
  } else if (!styleClosing.empty()) {
    styleClosing_ =
        styleClosing.size() <= dialect_.reset.size() ? styleClosing : std::string(dialect_.reset);
  }
  closing += dialect_.end;
  closing_ = std::move(closing.bytes());
}

void MarkupWriter::Append(MarkupBuffer& out, std::span<const ColoredRun> runs) {
  if (refuseMarkup_ != nullptr) RefuseUnescapableMarkup(refuseMarkup_, runs);
  if (format_.runTemplate) return AppendTemplated(out, runs, *format_.runTemplate);
  ReserveFor(out, runs, style_);
  out += opening_;
  AppendClosure(out, AppendRuns(out, runs));
  out += closing_;
}

// Where colours have no end, what the markup opened is closed at its end, so that text put after
// it shows none of it: by the reset once a colour was written, else by the style's closing.
void MarkupWriter::AppendClosure(MarkupBuffer& out, bool colored) {
  if (dialect_.reset.empty()) return;
  if (colored) {
    out += dialect_.reset;
  } else {
    out += styleClosing_;
  }
}

// Every run that has text, in the dialect, between the style's opening and closing parts.
bool MarkupWriter::AppendRuns(MarkupBuffer& out, std::span<const ColoredRun> runs) {
  if (dialect_.runs != nullptr) return dialect_.runs(out, runs, dialect_, text_, style_);
  Writing writing{.dialect = dialect_, .text = text_, .palette = palette_};
  // A style held by an element of its own comes before the runs.
  writing.first = !styleHeld_;
  bool colored = false;
  shortRuns_.Prepare(runs);
  ForEachStretch(runs, writing, [&](std::span<const ColoredRun> stretch) {
    const std::optional<Rgb>& color = stretch.front().color;
    colored = colored || color.has_value();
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
  return colored;
}

}  // namespace tamrela
