#pragma once

// The places a markup goes: each a row with its format and colours, the unit and limit its
// length is held to, what goes around the markup, how the markup is escaped for it, and the
// background it shows on. The command line's --for picks a row; the window's "Копировать как"
// menu offers the rows with a label.

#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "markup/color/color_code.h"
#include "markup/color/terminal_palette.h"
#include "markup/writing/formats.h"
#include "markup/writing/length_units.h"

namespace tamrela {

enum class Destination {
  MinecraftChat,
  MinecraftMotd,
  Discord,
  DiscordNitro,
  PhpbbSignature,
  SmfSignature,
  BashPrompt,
  ZshPrompt,
  Count  // the number of destinations, which kDestinations must match
};

// Appends `markup` as the destination must hold it (for a shell's prompt, for a value of a
// properties file); `first` is whether it starts the value.
using MarkupEscaper = void (*)(std::string& out, std::string_view markup, bool first);

// A colour seen through, as a chat's backdrop over the world behind it.
struct Backdrop {
  Rgb color;
  int opacityPercent = 100;
};

struct DestinationInfo {
  Destination destination;
  std::string_view name;  // as the command line spells it
  std::string_view note;  // what it is, for --list-destinations
  Format format;
  std::optional<TerminalColors> colors{};  // the colours its format uses there (TakesColors)
  LengthUnit unit = LengthUnit::Bytes;
  std::size_t limit = 0;  // the most a line's markup may take, around it counted; 0 for none
  std::string_view limitSource{};  // where the limit comes from, for the README
  std::string_view before{};       // written before each markup, as a code block's fence
  std::string_view after{};
  MarkupEscaper escape = nullptr;  // null: written as it is
  // Text that would end what goes around the markup early, which the place has no escape for
  // (``` closes a code block): a line holding it is refused. Empty for none.
  std::string_view endsBlock{};
  // The most input lines a value takes, joined by `join`; 0 for any, each line on its own.
  std::size_t mostLines = 0;
  std::string_view join{};
  Backdrop background{};
  // The window's "Копировать как" entry; empty where the window offers none.
  std::string_view menuLabel{};
};

// The markup of a bash prompt: each escape sequence between \[ and \], so that bash leaves it
// out of the prompt's width, and the text as bash's prompt decoding and expansion show it:
// backslash, $ and ` escaped twice over.
void EscapeForBashPrompt(std::string& out, std::string_view markup, bool first);

// The markup of a zsh prompt: each escape sequence between %{ and %}, and % doubled; $ and `
// stay as they are, as zsh expands nothing in a prompt unless PROMPT_SUBST is set.
void EscapeForZshPrompt(std::string& out, std::string_view markup, bool first);

// A value of a Java .properties file: backslash doubled; tab, line ends and form feed as \t, \n,
// \r and \f; other control characters and everything outside ASCII as \uXXXX (UTF-16 units);
// =, :, # and ! after a backslash; a space that starts the value as "\ ". `markup` is valid UTF-8.
void EscapeForProperties(std::string& out, std::string_view markup, bool first);

inline constexpr auto kDestinations = std::to_array<DestinationInfo>({
    {.destination = Destination::MinecraftChat,
     .name = "minecraft-chat",
     .note = "chat on MiniMessage servers",
     .format = Format::MiniMessage,
     .unit = LengthUnit::Utf16,
     .limit = 256,
     .limitSource = "the game's chat box and the server both cut a message at 256 characters",
     // The chat's backdrop is black at about a quarter opacity (the game's default chat
     // opacity) over the world; the world behind varies, so this row takes black at 25%.
     .background = {{0x00, 0x00, 0x00}, 25}},
    {.destination = Destination::MinecraftMotd,
     .name = "minecraft-motd",
     .note = "server.properties motd=",
     .format = Format::SectionCodes,
     .escape = EscapeForProperties,
     .mostLines = 2,
     .join = "\\n",
     .background = {{0x00, 0x00, 0x00}, 25}},
    {.destination = Destination::Discord,
     .name = "discord",
     .note = "a message, an ansi block",
     .format = Format::Ansi,
     .colors = TerminalColors::Palette8,
     .unit = LengthUnit::Utf16,
     .limit = 2000,
     .limitSource = "a message holds at most 2,000 characters",
     .before = "```ansi\n",
     .after = "\n```",
     .endsBlock = "```",
     .background = {{0x31, 0x33, 0x38}},  // the dark theme's message background
     .menuLabel = TAMRELA_WINDOW_TEXT("CopyAsMenu", "Discord (блок ansi)")},
    {.destination = Destination::DiscordNitro,
     .name = "discord-nitro",
     .note = "the same, for Nitro",
     .format = Format::Ansi,
     .colors = TerminalColors::Palette8,
     .unit = LengthUnit::Utf16,
     .limit = 4000,
     .limitSource = "a subscriber's message holds at most 4,000 characters",
     .before = "```ansi\n",
     .after = "\n```",
     .endsBlock = "```",
     .background = {{0x31, 0x33, 0x38}}},
    {.destination = Destination::PhpbbSignature,
     .name = "phpbb-signature",
     .note = "a phpBB signature",
     .format = Format::BbCode,
     .unit = LengthUnit::CodePoints,
     .limit = 255,
     .limitSource = "the board's default most characters per signature, 255",
     .background = {{0xFF, 0xFF, 0xFF}}},
    {.destination = Destination::SmfSignature,
     .name = "smf-signature",
     .note = "SMF signature, tags counted",
     .format = Format::BbCode,
     .unit = LengthUnit::CodePoints,
     .limit = 300,
     .limitSource = "the forum's default signature length, 300 characters, tags included",
     .background = {{0xFF, 0xFF, 0xFF}}},
    {.destination = Destination::BashPrompt,
     .name = "bash-prompt",
     .note = "bash's PS1",
     .format = Format::Ansi,
     .escape = EscapeForBashPrompt,
     .mostLines = 1,
     .background = {{0x00, 0x00, 0x00}}},
    {.destination = Destination::ZshPrompt,
     .name = "zsh-prompt",
     .note = "zsh's PROMPT",
     .format = Format::Ansi,
     .escape = EscapeForZshPrompt,
     .mostLines = 1,
     .background = {{0x00, 0x00, 0x00}}},
});
static_assert(kDestinations.size() == static_cast<std::size_t>(Destination::Count),
              "a row for every destination");
static_assert(
    [] {
      for (std::size_t k = 0; k < kDestinations.size(); ++k) {
        if (static_cast<std::size_t>(kDestinations[k].destination) != k) return false;
        // The budget counts the markup before it is escaped: a limit holds only where it is
        // written as it is.
        if (kDestinations[k].limit != 0 && kDestinations[k].escape != nullptr) return false;
      }
      return true;
    }(),
    "the rows of kDestinations follow the order of the enum, a limit only where no escape");
static_assert(
    [] {
      for (const DestinationInfo& row : kDestinations) {
        if (row.colors && !TakesColors(InfoOf(row.format), *row.colors)) return false;
      }
      return true;
    }(),
    "a destination's colours are ones its format takes");

// The row of `destination`; throws std::invalid_argument for a value that names none.
const DestinationInfo& InfoOf(Destination destination);

// `markup` as the destination holds it: escaped, between its `before` and `after`.
std::string ForDestination(const DestinationInfo& info, std::string_view markup, bool first = true);

// The length, in the destination's unit, of what goes around each markup.
std::size_t AroundLength(const DestinationInfo& info, LengthUnit unit);

}  // namespace tamrela
