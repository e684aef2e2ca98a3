// Feeds tamrela-markup's option parsing and its reading of standard input, in-process, the way
// main() runs them: an argument list and a standard input made from the fuzz input.
//
// The input's last bytes choose up to eight arguments, each a known option or value or a few
// raw bytes from the front, and the points at which standard input and standard output fail;
// the rest of the input is standard input.
//
// Each input runs twice: on streams that never fail, then on streams that fail at the chosen
// bytes, as a device that cannot be read or a full disk would. A run that met a failure must end
// with status 1 and a message, its output a prefix of the first run's; a run that met none must
// give the first run's output, messages and status.
//
// The first run's output is then held against an oracle built from the engine alone: each line
// coloured by MakeColoredRuns (or fitted by MakeMarkupWithin under --max-bytes) with one generator
// for all lines, or under --across-lines given its characters' places in all the lines by
// AcrossLinesColorer, and written by WriteMarkup in the format asked for, must be exactly the
// tool's line; the lines the oracle refuses (too short, not UTF-8, over the budget, markup that
// --escape cannot escape) must be the ones the tool names. A line under --max-bytes never passes
// it, and where the format escapes its text, the text read back from the markup is the line
// itself.

#include <fuzzer/FuzzedDataProvider.h>

#include <CLI/CLI.hpp>

#include <algorithm>
#include <array>
#include <cctype>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <ios>
#include <limits>
#include <optional>
#include <set>
#include <sstream>
#include <streambuf>
#include <string>
#include <string_view>
#include <vector>

#include "cli/markup_tool.h"
#include "markup/coloring/across_lines.h"
#include "markup/markup.h"
#include "markup/text/characters.h"
#include "markup/writing/formats.h"
#include "markup/writing/markup_in_text.h"
#include "markup/writing/size_budget.h"

namespace {

[[noreturn]] void Fail(const std::string& what) {
  std::fprintf(stderr, "cli_fuzzer: %s\n", what.c_str());
  std::abort();
}

void Expect(bool holds, const std::string& what) {
  if (!holds) Fail(what);
}

// The words the arguments are drawn from; the array takes its size from the list.
constexpr auto kWords = std::to_array<std::string_view>({"--mode",
                                                         "spectrum",
                                                         "SPECTRUM",
                                                         "2",
                                                         "3",
                                                         "4",
                                                         "--scheme",
                                                         "0",
                                                         "1",
                                                         "5",
                                                         "-1",
                                                         "--stops",
                                                         "FF0000,0000FF",
                                                         "#12ab9f,00FF00,0000FF",
                                                         "FF0000,00FF00,FFFF00,0000FF",
                                                         "--stops=FF0000,0000FF",
                                                         "--limits",
                                                         "1",
                                                         "20",
                                                         "6,6,6",
                                                         "10,1",
                                                         "21",
                                                         "--size",
                                                         "7",
                                                         "8",
                                                         "--face",
                                                         "Arial",
                                                         "",
                                                         "--italic",
                                                         "--no-italic",
                                                         "--bold",
                                                         "--no-bold",
                                                         "--seed",
                                                         "12345",
                                                         "18446744073709551616",
                                                         "--help",
                                                         "--version",
                                                         "-h",
                                                         "--",
                                                         "ABCDEFGHI",
                                                         "--mode=2",
                                                         "--face=a\"b",
                                                         "-",
                                                         "--limits=6,7",
                                                         "--format",
                                                         "font",
                                                         "html",
                                                         "bbcode",
                                                         "ansi",
                                                         "minimessage",
                                                         "legacy",
                                                         "--format=html",
                                                         "--format=bbcode",
                                                         "--format=ansi",
                                                         "--format=legacy",
                                                         "--template",
                                                         "{text}",
                                                         "{{{hex}}}{text}",
                                                         "[{r},{g},{b}]{text}{{}}",
                                                         "{text}{text}{text}",
                                                         "<c:#{hex}>{text}\t",
                                                         "{hex}",
                                                         "--template={text}{hex}",
                                                         "--escape",
                                                         "--escape",
                                                         "--escape",
                                                         "--max-bytes",
                                                         "--max-bytes",
                                                         "40",
                                                         "150",
                                                         "400",
                                                         "2000",
                                                         "100000",
                                                         "--max-bytes=300",
                                                         "--limits",
                                                         "4,",
                                                         "--max-line-bytes",
                                                         "64",
                                                         "--mode=spectrum",
                                                         "--format=minimessage",
                                                         "--size",
                                                         "none",
                                                         "NONE",
                                                         "--stops",
                                                         "red, #0f0 ,Blue",
                                                         "f00,rebeccapurple",
                                                         "--mode",
                                                         "SPECTRUM",
                                                         "--format",
                                                         "BBCode",
                                                         "--template-escape",
                                                         "json",
                                                         "html",
                                                         "--separator",
                                                         ",",
                                                         "--colour",
                                                         "two words",
                                                         "--mode=gradient",
                                                         "gradient",
                                                         "GRADIENT",
                                                         "FF0000,ff0,00FF00,0000FF,white",
                                                         "--limits=3,1,20,7",
                                                         "--blend",
                                                         "oklab",
                                                         "OKLab",
                                                         "rgb",
                                                         "--blend=oklab",
                                                         "--blend=rgb",
                                                         "--blend=oklch",
                                                         "--blend=HSL",
                                                         "--hue",
                                                         "longer",
                                                         "--hue=shorter",
                                                         "--underline",
                                                         "--strikethrough",
                                                         "--format=tellraw-json",
                                                         "--format=section-hex",
                                                         "ampersand-hex",
                                                         "--colors=8",
                                                         "--colors",
                                                         "auto",
                                                         "truecolor",
                                                         "256",
                                                         "16",
                                                         "--colors=256",
                                                         "--colors=16",
                                                         "--across-lines",
                                                         "--across-lines",
                                                         "--across-lines",
                                                         "--max-line-bytes=12"});

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream stream(text);
  for (std::string line; std::getline(stream, line);) lines.push_back(line);
  return lines;
}

constexpr std::size_t kNever = std::numeric_limits<std::size_t>::max();

// Hands out its bytes a few at a time, and fails a read that reaches byte `failAt` by throwing,
// as the standard library's file buffer does when the device reports an error.
class FailingInput final : public std::streambuf {
 public:
  FailingInput(std::string_view bytes, std::size_t failAt, std::size_t chunk)
      : bytes_(bytes), failAt_(failAt), chunk_(std::max<std::size_t>(1, chunk)) {}

  bool failed() const { return failed_; }

 protected:
  int_type underflow() override {
    if (gptr() < egptr()) return traits_type::to_int_type(*gptr());
    if (handedOut_ == bytes_.size()) return traits_type::eof();
    if (handedOut_ >= failAt_) {
      failed_ = true;
      throw std::ios_base::failure("read error");
    }
    const std::size_t end = std::min({bytes_.size(), failAt_, handedOut_ + chunk_});
    char* begin = const_cast<char*>(bytes_.data()) + handedOut_;
    setg(begin, begin, begin + (end - handedOut_));
    handedOut_ = end;
    return traits_type::to_int_type(*gptr());
  }

 private:
  std::string_view bytes_;
  std::size_t failAt_;
  std::size_t chunk_;
  std::size_t handedOut_ = 0;
  bool failed_ = false;
};

// Takes `room` bytes, then refuses every write, as a full disk does.
class FailingOutput final : public std::streambuf {
 public:
  explicit FailingOutput(std::size_t room) : room_(room) {}

  const std::string& written() const { return written_; }
  bool failed() const { return failed_; }

 protected:
  std::streamsize xsputn(const char* bytes, std::streamsize count) override {
    const std::size_t taken = std::min(static_cast<std::size_t>(count), room_ - written_.size());
    written_.append(bytes, taken);
    if (taken < static_cast<std::size_t>(count)) failed_ = true;
    return static_cast<std::streamsize>(taken);
  }
  int_type overflow(int_type c) override {
    if (traits_type::eq_int_type(c, traits_type::eof())) return traits_type::not_eof(c);
    const char byte = traits_type::to_char_type(c);
    return xsputn(&byte, 1) == 1 ? c : traits_type::eof();
  }

 private:
  std::size_t room_;
  std::string written_;
  bool failed_ = false;
};

// Runs the tool again on failing streams and compares with the run on sound ones.
void CheckFailingStreams(const tamrela::cli::ToolOptions& options, const std::string& input,
                         std::size_t failInputAt, std::size_t chunk, std::size_t failOutputAt,
                         const std::string& output, const std::string& messages, int status) {
  FailingInput inputBuffer(input, failInputAt, chunk);
  FailingOutput outputBuffer(failOutputAt);
  std::istream in(&inputBuffer);
  std::ostream out(&outputBuffer);
  std::ostringstream err;
  const int failedStatus = tamrela::cli::RunTool(options, in, out, err);
  const std::string& written = outputBuffer.written();
  if (!inputBuffer.failed() && !outputBuffer.failed()) {
    Expect(failedStatus == status && written == output && err.str() == messages,
           "a run that met no failure differs from the first run");
    return;
  }
  Expect(failedStatus == 1,
         "a run with a failed stream ended with status " + std::to_string(failedStatus));
  Expect(err.str().size() > messages.size() || err.str() != messages,
         "a failed stream without a message of its own");
  Expect(output.starts_with(written), "output before a failed stream is not the first run's");
}

// A line of the input as the tool reads it.
struct InputLine {
  std::string text;   // without its line end
  bool crLf = false;  // ended in CR LF
};

// The lines the tool reads from `input`: split at each LF, the CR before an LF taken as part of
// the line end, a last line without a line end taken as it is.
std::vector<InputLine> InputLines(const std::string& input) {
  std::vector<InputLine> lines;
  for (std::size_t at = 0; at < input.size();) {
    const std::size_t end = input.find('\n', at);
    if (end == std::string::npos) {
      lines.push_back({input.substr(at)});
      break;
    }
    InputLine line{input.substr(at, end - at)};
    line.crLf = line.text.ends_with('\r');
    if (line.crLf) line.text.pop_back();
    lines.push_back(std::move(line));
    at = end + 1;
  }
  return lines;
}

// What a terminal shows of `text`: controls as their pictures; C1 controls and the controls that
// embed, override or isolate a direction as U+FFFD. Other markup shows the same but for the line
// ends, which it keeps, and the direction controls.
std::string ShownControls(std::string_view text, bool terminal) {
  std::string shown;
  for (std::size_t at = 0; at < text.size(); ++at) {
    const auto byte = static_cast<unsigned char>(text[at]);
    const auto next = at + 1 < text.size() ? static_cast<unsigned char>(text[at + 1]) : 0;
    const auto third = at + 2 < text.size() ? static_cast<unsigned char>(text[at + 2]) : 0;
    const bool lineEnd = byte == '\n' || byte == '\r';
    if ((byte < 0x20 && byte != '\t' && (terminal || !lineEnd)) || byte == 0x7F) {
      shown += "\xE2\x90";
      shown += static_cast<char>(0x80 + (byte == 0x7F ? 0x21 : byte));
    } else if (byte == 0xC2 && next >= 0x80 && next < 0xA0) {
      shown += "\uFFFD";
      ++at;
    } else if (terminal && byte == 0xE2 &&
               ((next == 0x80 && third >= 0xAA && third <= 0xAE) ||
                (next == 0x81 && third >= 0xA6 && third <= 0xA9))) {
      shown += "\uFFFD";
      at += 2;
    } else {
      shown += text[at];
    }
  }
  return shown;
}

bool IsHex(char c) {
  return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'F');
}

// The text a markup line shows, read back without knowing its runs, for the formats that escape
// their text or, under --escape, refuse the text they cannot escape; nothing for the others. A
// markup that cannot be read (a raw '<' or '>', an unknown entity, a stray escape) fails.
std::optional<std::string> ReadBack(const tamrela::OutputFormat& format, bool escape,
                                    std::string_view markup) {
  using tamrela::Format;
  if (format.runTemplate) return std::nullopt;
  std::string text;
  switch (format.format) {
    case Format::Font:
      if (!escape) return std::nullopt;
      [[fallthrough]];
    case Format::Html:
      for (std::size_t at = 0; at < markup.size(); ++at) {
        if (markup[at] == '<') {
          at = markup.find('>', at);
          Expect(at != std::string_view::npos, "an HTML tag that does not end");
        } else if (markup[at] == '&') {
          constexpr std::array<std::pair<std::string_view, char>, 3> kEntities = {
              {{"&amp;", '&'}, {"&lt;", '<'}, {"&gt;", '>'}}};
          bool known = false;
          for (const auto& [entity, c] : kEntities) {
            if (markup.substr(at).starts_with(entity)) {
              text += c;
              at += entity.size() - 1;
              known = true;
              break;
            }
          }
          Expect(known, "a raw '&' in escaped HTML");
        } else {
          Expect(markup[at] != '>', "a raw '>' in escaped HTML");
          text += markup[at];
        }
      }
      return text;
    case Format::MiniMessage:
    case Format::MiniMessageGradient:
      for (std::size_t at = 0; at < markup.size(); ++at) {
        if (markup[at] == '\\') {
          Expect(at + 1 < markup.size() && (markup[at + 1] == '<' || markup[at + 1] == '\\'),
                 "a stray backslash in MiniMessage");
          text += markup[++at];
        } else if (markup[at] == '<') {
          at = markup.find('>', at);
          Expect(at != std::string_view::npos, "a MiniMessage tag that does not end");
        } else {
          text += markup[at];
        }
      }
      return text;
    case Format::Ansi:
      for (std::size_t at = 0; at < markup.size(); ++at) {
        if (markup[at] == '\x1B') {
          Expect(markup.substr(at, 2) == "\x1B[", "an escape that is not a colour code");
          at = markup.find('m', at);
          Expect(at != std::string_view::npos, "a colour code that does not end");
        } else {
          text += markup[at];
        }
      }
      return text;
    case Format::BbCode:
      if (!escape) return std::nullopt;
      for (std::size_t at = 0; at < markup.size(); ++at) {
        const char next = at + 1 < markup.size() ? markup[at + 1] : '\0';
        if (markup[at] == '[' && (std::isalpha(static_cast<unsigned char>(next)) || next == '/')) {
          at = markup.find(']', at);
          Expect(at != std::string_view::npos, "a BBCode tag that does not end");
        } else {
          text += markup[at];
        }
      }
      return text;
    case Format::Legacy:
      if (!escape) return std::nullopt;
      for (std::size_t at = 0; at < markup.size(); ++at) {
        const std::string_view rest = markup.substr(at);
        if (rest.starts_with("&#") && rest.size() >= 8 &&
            std::all_of(rest.begin() + 2, rest.begin() + 8, IsHex)) {
          at += 7;
        } else if (rest.starts_with("&l") || rest.starts_with("&o") || rest.starts_with("&n") ||
                   rest.starts_with("&m") || rest == "&r" ||
                   (rest.size() >= 2 && rest[0] == '&' &&
                    std::string_view("0123456789abcdef").find(rest[1]) != std::string_view::npos)) {
          // A style, the reset, or one of the game's sixteen colours (--colors 16).
          ++at;
        } else {
          text += markup[at];
        }
      }
      return text;
    case Format::AmpersandHex:
    case Format::SectionHex:
    case Format::SectionCodes:
    case Format::TellrawJson:
    case Format::Unity:
    case Format::Pango:
    case Format::Irc:
    case Format::Latex:
    case Format::Terraria:
    case Format::Tmux:
      // Read back by the format tests' own readers of the game's rules, of JSON, of mIRC's codes,
      // of LaTeX's rules, of the game's chat tags and of tmux's styles.
      return std::nullopt;
    case Format::Count:
      break;
  }
  return std::nullopt;
}

// Where two outputs part: "on line L at byte B".
std::string WhereTheyDiffer(std::string_view output, std::string_view expected) {
  const auto at =
      std::mismatch(output.begin(), output.end(), expected.begin(), expected.end()).first;
  const std::string_view same = output.substr(0, static_cast<std::size_t>(at - output.begin()));
  return "on line " + std::to_string(std::count(same.begin(), same.end(), '\n') + 1) + " at byte " +
         std::to_string(same.size());
}

// What the engine alone makes of the lines.
struct EngineResult {
  std::string output;
  std::vector<std::string> markups;  // each line's markup, without its line end
  std::set<std::size_t> refused;     // the numbers of the lines refused
  bool wholeRefused = false;         // all the input refused with one message and no output
  bool wholeTooShort = false;        // one message for all the input, its lines left uncoloured
};

void AddLine(EngineResult& result, std::size_t number, bool refused, std::string markup,
             std::string_view lineEnd) {
  if (refused) result.refused.insert(number);
  result.output += markup;
  result.output += lineEnd;
  result.markups.push_back(std::move(markup));
}

// Whether the tool refuses `line` before colouring it: too long, or holding markup that --escape
// cannot escape in the format.
bool RefusedUncoloured(const tamrela::cli::ToolOptions& options,
                       const tamrela::OutputFormat& format, const std::string& line) {
  return line.size() > options.maxLineBytes ||
         (options.escape && tamrela::RefusesMarkupToEscape(format.format) &&
          tamrela::FindUnescapableMarkup(format.format, line).has_value());
}

// A line too short for its mode: its text as one run with no colour, in the style's wrappers;
// under --max-bytes only when that fits.
std::string Uncoloured(const std::string& line, const tamrela::CheckedSettings& settings,
                       const tamrela::OutputFormat& format, std::optional<std::size_t> maxBytes) {
  const tamrela::ColoredRun run{.text = line, .color = std::nullopt};
  std::string markup =
      tamrela::WriteMarkup(std::span<const tamrela::ColoredRun>(&run, 1), settings.style(), format);
  return maxBytes && markup.size() > *maxBytes ? std::string() : markup;
}

// Each line coloured on its own (or fitted by MakeMarkupWithin under --max-bytes), with one
// generator for all lines.
EngineResult EachLineOnItsOwn(const tamrela::cli::ToolOptions& options,
                              const tamrela::CheckedSettings& settings,
                              const tamrela::OutputFormat& format,
                              const std::vector<InputLine>& lines) {
  tamrela::SeededRandom random(*options.seed);
  EngineResult result;
  for (std::size_t k = 0; k < lines.size(); ++k) {
    const std::string& line = lines[k].text;
    std::string markup;
    bool refuse = RefusedUncoloured(options, format, line);
    if (!refuse && !line.empty()) {
      try {
        markup = options.maxBytes
                     ? tamrela::MakeMarkupWithin(line, settings, format, *options.maxBytes, random)
                     : tamrela::WriteMarkup(tamrela::MakeColoredRuns(line, settings, random),
                                            settings.style(), format);
      } catch (const tamrela::TextTooShort&) {
        refuse = true;
        markup = Uncoloured(line, settings, format, options.maxBytes);
      } catch (const tamrela::InvalidText&) {
        refuse = true;
      } catch (const tamrela::MarkupTooLong&) {
        refuse = true;
      }
    }
    AddLine(result, k + 1, refuse, std::move(markup), "\n");
  }
  return result;
}

// The characters of the lines that are not refused, which --across-lines lays the colours over.
std::size_t CharactersToColor(const tamrela::cli::ToolOptions& options,
                              const tamrela::OutputFormat& format,
                              const std::vector<InputLine>& lines) {
  std::size_t characters = 0;
  for (const InputLine& line : lines) {
    if (RefusedUncoloured(options, format, line.text)) continue;
    try {
      characters += tamrela::CountCharacters(line.text);
    } catch (const tamrela::InvalidText&) {
    }
  }
  return characters;
}

// The lines coloured as one text, each taking the colours of its characters' places in the
// whole; a line read with CR LF is written with CR LF. Input that standard input cannot give
// twice is held whole, and refused whole past --max-line-bytes. A line too long to read is not
// read to its end, so its line end is not known: it gets an LF alone.
EngineResult AcrossLines(const tamrela::cli::ToolOptions& options,
                         const tamrela::CheckedSettings& settings,
                         const tamrela::OutputFormat& format, const std::vector<InputLine>& lines,
                         std::size_t inputBytes) {
  EngineResult result;
  result.wholeRefused = inputBytes > options.maxLineBytes;
  if (result.wholeRefused) return result;
  tamrela::SeededRandom random(*options.seed);
  std::optional<tamrela::AcrossLinesColorer> colorer;
  try {
    colorer.emplace(CharactersToColor(options, format, lines), settings, random);
  } catch (const tamrela::TextTooShort&) {
    result.wholeTooShort = true;
  }
  for (std::size_t k = 0; k < lines.size(); ++k) {
    const InputLine& line = lines[k];
    std::string markup;
    bool refuse = RefusedUncoloured(options, format, line.text);
    if (!refuse && !line.text.empty()) {
      try {
        if (!colorer) tamrela::CountCharacters(line.text);  // an uncoloured line is still UTF-8
        markup = colorer ? tamrela::WriteMarkup(colorer->Next(line.text), settings.style(), format)
                         : Uncoloured(line.text, settings, format, std::nullopt);
      } catch (const tamrela::InvalidText&) {
        refuse = true;
      }
    }
    const bool crLf = line.crLf && line.text.size() <= options.maxLineBytes;
    AddLine(result, k + 1, refuse, std::move(markup), crLf ? "\r\n" : "\n");
  }
  return result;
}

// The status sums up the refusals, and the messages name the lines refused: one message and no
// line for the text argument or for all the input refused at once.
void CheckMessages(const tamrela::cli::ToolOptions& options, const EngineResult& expected,
                   const std::string& messages, int status) {
  const std::size_t whole = expected.wholeRefused || expected.wholeTooShort ? 1 : 0;
  const std::size_t refusals = expected.refused.size() + whole;
  Expect(status == (refusals == 0 ? 0 : 1),
         "status " + std::to_string(status) + " with " + std::to_string(refusals) + " refusals");
  constexpr std::string_view kPrefix = "tamrela-markup: line ";
  if (options.text || expected.wholeRefused) {
    const std::vector<std::string> told = Lines(messages);
    Expect(told.size() == refusals, "the text or the input refused without a message, or not");
    Expect(told.empty() || !told.front().starts_with(kPrefix), "a message for all names a line");
    return;
  }
  std::set<std::size_t> named;
  std::size_t unnamed = 0;
  for (const std::string& message : Lines(messages)) {
    if (message.starts_with(kPrefix)) {
      named.insert(std::stoul(message.substr(kPrefix.size())));
    } else {
      ++unnamed;
    }
  }
  Expect(unnamed == whole, "a message names no line, or the one for all the input is missing");
  Expect(named == expected.refused, "the lines named are not the lines refused");
}

// Every line's markup keeps within the budget, and shows the line where the format escapes it.
void CheckLineMarkups(const tamrela::cli::ToolOptions& options, const tamrela::OutputFormat& format,
                      const std::vector<InputLine>& lines, const EngineResult& expected) {
  for (std::size_t k = 0; k < expected.markups.size(); ++k) {
    const std::string& line = lines[k].text;
    if (expected.refused.contains(k + 1) || line.empty()) continue;
    const std::string& markup = expected.markups[k];
    if (options.maxBytes) Expect(markup.size() <= *options.maxBytes, "over the budget");
    if (const std::optional<std::string> text = ReadBack(format, options.escape, markup)) {
      // Font markup is the window's, which passes the text into it unescaped but for &, < and >.
      const bool asIs = format.format == tamrela::Format::Font;
      const bool terminal = format.format == tamrela::Format::Ansi;
      Expect(*text == (asIs ? line : ShownControls(line, terminal)),
             "the text read back from the markup is not the line");
    }
  }
}

// Colours the lines with the engine alone, as the options ask, and holds the tool's output and
// messages to it: every line's markup byte for byte, the same lines refused.
void CheckAgainstTheEngine(const tamrela::cli::ToolOptions& options,
                           const std::vector<InputLine>& lines, std::size_t inputBytes,
                           const std::string& output, const std::string& messages, int status) {
  const tamrela::CheckedSettings settings = tamrela::cli::CheckOptions(options);
  const tamrela::OutputFormat format = tamrela::cli::CheckFormatOptions(options);
  const EngineResult expected = options.acrossLines
                                    ? AcrossLines(options, settings, format, lines, inputBytes)
                                    : EachLineOnItsOwn(options, settings, format, lines);
  Expect(output == expected.output,
         "output differs from the engine's markup " + WhereTheyDiffer(output, expected.output));
  CheckMessages(options, expected, messages, status);
  CheckLineMarkups(options, format, lines, expected);
}

// Up to eight arguments, each a known option or value or a few raw bytes from the front.
std::vector<std::string> ArgumentsFrom(FuzzedDataProvider& data) {
  std::vector<std::string> args;
  const int argCount = data.ConsumeIntegralInRange(0, 8);
  for (int k = 0; k < argCount; ++k) {
    if (data.ConsumeIntegralInRange(0, 3) == 0) {
      args.push_back(data.ConsumeRandomLengthString(32));
    } else {
      args.emplace_back(kWords[data.ConsumeIntegralInRange<std::size_t>(0, kWords.size() - 1)]);
    }
  }
  return args;
}

// Where the streams of the second run fail.
struct Failures {
  int which = 0;  // 1: the input, 2: the output, 3: both
  std::uint16_t inputFraction = 0;
  std::uint16_t outputFraction = 0;
  std::size_t chunk = 1;  // the bytes the input hands out at a time
};

// Parses the arguments; the options when the tool is to run, nothing when parsing ended it.
std::optional<tamrela::cli::ToolOptions> Parse(const std::vector<std::string>& args) {
  CLI::App app;
  tamrela::cli::ToolOptions options;
  tamrela::cli::SetupOptions(app, options);
  std::vector<const char*> argv{"tamrela-markup"};
  for (const auto& arg : args) argv.push_back(arg.c_str());
  std::ostringstream out;
  std::ostringstream err;
  if (const auto status =
          tamrela::cli::ParseArguments(app, static_cast<int>(argv.size()), argv.data(), out, err)) {
    Expect(*status == 0 || *status == 2, "parsing ended with status " + std::to_string(*status));
    if (*status == 2) Expect(!err.str().empty(), "bad usage without a message");
    return std::nullopt;
  }
  // A fixed seed when none is given, so that a run repeats.
  if (!options.seed) options.seed = 1;
  return options;
}

// Runs the tool on sound streams, then on failing ones, and holds both to the engine.
void Check(const tamrela::cli::ToolOptions& options, const std::string& input,
           const Failures& failures) {
  std::istringstream in(input);
  std::ostringstream out;
  std::ostringstream err;
  const int status = tamrela::cli::RunTool(options, in, out, err);
  Expect(status >= 0 && status <= 2, "exit status " + std::to_string(status));
  if (status == 2) {
    Expect(out.str().empty(), "output written before a bad setting was found");
    Expect(!err.str().empty(), "bad usage without a message");
    return;
  }
  Expect((status == 1) == !err.str().empty(), "status and messages disagree");
  const std::string output = out.str();
  if (failures.which != 0) {
    const auto at = [](std::size_t size, std::uint16_t fraction) {
      return size * fraction / 65536;
    };
    CheckFailingStreams(
        options, input,
        (failures.which & 1) != 0 ? at(input.size(), failures.inputFraction) : kNever,
        failures.chunk,
        (failures.which & 2) != 0 ? at(output.size(), failures.outputFraction) : kNever, output,
        err.str(), status);
  }
  Expect(output.empty() || output.back() == '\n', "last output line unfinished");
  CheckAgainstTheEngine(options,
                        options.text ? std::vector<InputLine>{{*options.text}} : InputLines(input),
                        input.size(), output, err.str(), status);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size) {
  FuzzedDataProvider data(bytes, size);
  const std::vector<std::string> args = ArgumentsFrom(data);
  // Streams fail in about one input of two: at a byte of the input or of the output, chosen as a
  // fraction of its size so that the tool always gets there.
  Failures failures;
  failures.which = data.ConsumeIntegralInRange(0, 3);
  failures.inputFraction = data.ConsumeIntegral<std::uint16_t>();
  failures.outputFraction = data.ConsumeIntegral<std::uint16_t>();
  failures.chunk = data.ConsumeIntegralInRange<std::size_t>(1, 64);
  const std::string input = data.ConsumeRemainingBytesAsString();
  if (const std::optional<tamrela::cli::ToolOptions> options = Parse(args)) {
    Check(*options, input, failures);
  }
  return 0;
}
