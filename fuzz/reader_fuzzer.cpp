// Feeds every format's reader random bytes and markup its own writer wrote, cut or changed at
// one place, and checks what must hold for any line: nothing crashes, the runs cut the text read
// whole and in order, and no text is dropped. Markup that is read back unchanged gives the text
// it was written from.
//
// The first byte chooses the reader (one per format, or whichever understands the line most);
// the second, whether the rest is read as it is or is first taken for a text, written by the
// format's writer with colours from the bytes, and then changed at a place the byte chooses:
// cut there, a byte dropped there, or a '<', '[', '&', ESC or '"' put in.
//
// No text dropped: what the reader gives is the input's characters in order, markup taken out,
// where a reader writes text only as it finds it; the control pictures the writers show controls
// as count for those controls. The readers that turn references and escapes into the characters
// they stand for (HTML's, JSON's and LaTeX's) give a text no longer than the input, and the same
// text when the line holds neither.

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "markup/errors.h"
#include "markup/reading/format_reading.h"
#include "markup/text/utf8.h"
#include "markup/writing/formats.h"

namespace {

using namespace tamrela;

[[noreturn]] void Fail(const std::string& what, std::string_view input) {
  std::fprintf(stderr, "reader_fuzzer: %s (%zu bytes of input)\n", what.c_str(), input.size());
  std::abort();
}

void Expect(bool holds, const std::string& what, std::string_view input) {
  if (!holds) Fail(what, input);
}

bool IsUtf8(std::string_view text) {
  bool valid = true;
  ForEachCodePoint(text, [&valid](std::int32_t c, std::string_view) { valid = valid && c >= 0; });
  return valid;
}

// `text` with the control pictures read as their controls, as every reader but font's may.
std::string WithPicturesRead(std::string_view text) {
  std::string out;
  for (std::size_t at = 0; at < text.size(); ++at) {
    if (text.substr(at, 2) == "\xE2\x90" && at + 2 < text.size()) {
      const auto last = static_cast<unsigned char>(text[at + 2]);
      if (last >= 0x80 && last <= 0xA1 && last != 0xA0) {
        out += last == 0xA1 ? '\x7F' : static_cast<char>(last - 0x80);
        at += 2;
        continue;
      }
    }
    out += text[at];
  }
  return out;
}

// Whether `part` is `whole` with bytes taken out, in order.
bool IsSubsequence(std::string_view part, std::string_view whole) {
  std::size_t at = 0;
  for (const char c : part) {
    at = whole.find(c, at);
    if (at == std::string_view::npos) return false;
    ++at;
  }
  return true;
}

// Whether the reader turns references or escapes into the characters they stand for (LaTeX's
// \textasciitilde{} is a ~ that the markup does not hold).
bool Decodes(MarkupReader reader) {
  return reader == &ReadFontMarkup || reader == &ReadHtmlMarkup || reader == &ReadTellrawJson ||
         reader == &ReadLatex;
}

void CheckReading(std::string_view markup, const MarkupRead& read, MarkupReader reader) {
  std::size_t end = 0;
  for (const ReadRun& run : read.runs) {
    Expect(run.begin == end && run.end > run.begin, "the runs do not cut the text in order",
           markup);
    end = run.end;
  }
  Expect(end == read.text.size(), "the runs do not cover the text", markup);
  Expect(read.markupBytes <= markup.size(), "more markup than input", markup);
  if (IsUtf8(markup)) Expect(IsUtf8(read.text), "valid input read as invalid text", markup);
  if (Decodes(reader)) {
    Expect(read.text.size() <= markup.size(), "the text is longer than its markup", markup);
    // With no markup found, the text is the line's, the pictures read as their controls where
    // the format shows controls so.
    const bool pictures = reader == &ReadHtmlMarkup || reader == &ReadLatex;
    if (read.markupBytes == 0) {
      Expect(read.text == (pictures ? WithPicturesRead(markup) : std::string(markup)),
             "text lost with no markup", markup);
    }
    return;
  }
  Expect(IsSubsequence(read.text, WithPicturesRead(markup)), "text that is not the input's",
         markup);
}

// The text written by the format's writer, each code point its own colour from the bytes.
std::optional<std::string> Written(const FormatInfo& info, std::string_view text, bool escape) {
  std::vector<ColoredRun> runs;
  std::uint8_t mix = 17;
  ForEachCodePoint(text, [&](std::int32_t c, std::string_view bytes) {
    mix = static_cast<std::uint8_t>(mix * 31 + static_cast<std::uint8_t>(c));
    if (mix % 7 == 0) {
      runs.push_back({bytes, std::nullopt});
    } else {
      runs.push_back({bytes, Rgb{mix, static_cast<std::uint8_t>(mix * 3),
                                 static_cast<std::uint8_t>(mix ^ 0x5A)}});
    }
  });
  OutputFormat format;
  format.format = info.format;
  format.escapeText = escape;
  try {
    return WriteMarkup(runs, FontStyle{}, format);
  } catch (const UnescapableText&) {
    return std::nullopt;
  }
}

// Whether the writers give `text` back whole: they show C1 and direction controls as the
// replacement character, and a control picture in the text reads back as its control.
bool WritersKeep(std::string_view text) {
  bool kept = true;
  ForEachCodePoint(text, [&kept](std::int32_t c, std::string_view) {
    kept = kept && !(c >= 0x80 && c <= 0x9F) && !(c >= 0x202A && c <= 0x202E) &&
           !(c >= 0x2066 && c <= 0x2069) && !(c >= 0x2400 && c <= 0x2421);
  });
  return kept;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 2) return 0;
  const std::size_t pick = data[0] % (kFormats.size() + 1);
  const std::uint8_t how = data[1];
  const std::string_view rest(reinterpret_cast<const char*>(data + 2), size - 2);
  const bool any = pick == kFormats.size();
  const FormatInfo& info = kFormats[any ? 0 : pick];
  std::string markup(rest);
  MarkupRead read;
  MarkupRead spare;
  if ((how & 1) != 0 && !any && IsUtf8(rest)) {
    if (const std::optional<std::string> written = Written(info, rest, true)) {
      info.reader.read(*written, read);
      if (WritersKeep(rest)) Expect(read.text == rest, "the writer's markup lost its text", rest);
      markup = *written;
    } else {
      markup = Written(info, rest, false).value_or(markup);
    }
    const std::size_t place = markup.empty() ? 0 : (how >> 3) * markup.size() / 32;
    switch ((how >> 1) & 3) {
      case 0:
        markup.resize(place);
        break;
      case 1:
        if (place < markup.size()) markup.erase(place, 1);
        break;
      case 2:
        markup.insert(place, 1, "<[&\x1B\""[how % 5]);
        break;
      default:
        break;
    }
  }
  if (any) {
    const Format found = ReadAnyFormat(markup, read, spare);
    CheckReading(markup, read, InfoOf(found).reader.read);
  } else {
    info.reader.read(markup, read);
    CheckReading(markup, read, info.reader.read);
  }
  return 0;
}
