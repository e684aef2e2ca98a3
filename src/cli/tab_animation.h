#pragma once

// The TAB plugin's animations file, written as YAML: each animation a key of its name, holding
// its change-interval in milliseconds and its texts, the frames it shows in turn, each text a
// double-quoted scalar that gives back the markup exactly when read.

#include <cstddef>
#include <string>
#include <string_view>

namespace tamrela::cli {

// The name of the run's animation numbered `number`, counted from 1 over every line the run
// reads, through each --input in turn: `name` for the first (the TEXT argument's, or the first
// line's), `name-N` for the N-th, so that every line's name is its own.
std::string AnimationNameOf(std::string_view name, std::size_t number);

// `text`, valid UTF-8, as a YAML double-quoted scalar: quotes, backslashes, control characters
// and line breaks escaped; false, appending nothing, when it is not valid UTF-8.
bool AppendYamlQuoted(std::string& out, std::string_view text);

// `name` as a YAML key: plain where YAML reads it back as the same string, quoted otherwise.
std::string YamlKey(std::string_view name);

// "NAME:\n  change-interval: MS\n  texts:\n", the animation numbered `number` named by
// AnimationNameOf().
std::string TabAnimationOpening(std::string_view name, std::size_t number, std::size_t interval);

// The bytes of `out` from `start` on rewritten as an item of the texts' list, "    - "TEXT"";
// false, leaving them as they are, when they are not valid UTF-8.
bool TabAnimationText(std::string& out, std::size_t start);

}  // namespace tamrela::cli
