#!/usr/bin/env bash
# Loads tamrela-markup's bash completion into a plain bash and completes command lines through
# its function as bash would, comparing what it offers; then holds its lists to the program:
# the options and formats --help shows, and colour names the program takes.
#   completion_test.sh COMPLETION_SCRIPT PROGRAM
set -u
script=$1
program=$2
failures=0

fail() {
    echo "FAIL: $*"
    failures=$((failures + 1))
}

# shellcheck source=/dev/null
source "$script" || fail "the script does not load"

registered=$(complete -p tamrela-markup 2>&1)
[[ $registered == "complete -F _tamrela_markup tamrela-markup" ]] ||
    fail "complete -p tamrela-markup says: $registered"

# What the completion offers for a command line, the cursor at its end, sorted, one per line.
# Words are split as bash splits them for completion, "=" being a word of its own.
offers() {
    local line=$1
    COMP_LINE=$line
    COMP_POINT=${#line}
    COMP_WORDS=()
    read -r -a COMP_WORDS <<<"${line//=/ = }"
    # After a space the word being completed is a new, empty one; after "=" it is the "=".
    [[ $line == *" " ]] && COMP_WORDS+=("")
    COMP_CWORD=$((${#COMP_WORDS[@]} - 1))
    COMPREPLY=()
    _tamrela_markup tamrela-markup "${COMP_WORDS[COMP_CWORD]}" "${COMP_WORDS[COMP_CWORD - 1]:-}"
    printf '%s\n' "${COMPREPLY[@]}" | LC_ALL=C sort
}

expect() {
    local line=$1 expected=$2 got
    got=$(offers "$line" | tr '\n' ' ' | sed 's/ $//')
    [[ $got == "$expected" ]] || fail "'$line' offers '$got', not '$expected'"
}

expect "tamrela-markup --mo" "--mode"
expect "tamrela-markup --te" "--template --template-escape"
expect "tamrela-markup --no-" "--no-bold --no-italic --no-strikethrough --no-underline"
expect "tamrela-markup --mode " "2 3 4 gradient spectrum"
expect "tamrela-markup --blend OKLa" "oklab"
expect "tamrela-markup --blend h" "hsl"
expect "tamrela-markup --layout c" "columns"
expect "tamrela-markup --hue l" "longer"
expect "tamrela-markup --colors " "16 24bit 256 8 auto truecolor"
expect "tamrela-markup --mode SP" "spectrum"
expect "tamrela-markup --mode=" "2 3 4 gradient spectrum"
expect "tamrela-markup --mode=sp" "spectrum"
expect "tamrela-markup --format b" "bbcode"
expect "tamrela-markup --format M" "minimessage minimessage-gradient"
expect "tamrela-markup --template-escape " "html json none"
expect "tamrela-markup --size n" "none"
expect "tamrela-markup --scheme " "0 1 2 3 4"
expect "tamrela-markup --preset o" "ocean"
expect "tamrela-markup --stops rebecca" "rebeccapurple"
expect "tamrela-markup --stops Rebecca" "rebeccapurple"
expect "tamrela-markup --stops red,bl" "red,black red,blanchedalmond red,blue red,blueviolet"
expect "tamrela-markup --stops red,#00f,dark" \
    "$(printf 'red,#00f,%s ' darkblue darkcyan darkgoldenrod darkgray darkgreen darkgrey darkkhaki \
        darkmagenta darkolivegreen darkorange darkorchid darkred darksalmon darkseagreen \
        darkslateblue darkslategray darkslategrey darkturquoise darkviolet | sed 's/ $//')"
expect "tamrela-markup --stops ff0000,xyz" ""
expect "tamrela-markup --face " ""
expect "tamrela-markup --template " ""
expect "tamrela-markup --seed " ""
expect "tamrela-markup Hel" ""
expect "tamrela-markup --mode 2 Hel" ""

# --input completes the names of files, in the folder the command line is typed in.
files=$(mktemp -d)
mkdir "$files/notes folder"
touch "$files/notes.txt" "$files/notes two.txt" "$files/other.txt"
cd "$files" || fail "cannot go into $files"
expect "tamrela-markup --input no" "notes folder notes two.txt notes.txt"
expect "tamrela-markup -i o" "other.txt"
expect "tamrela-markup --input notes.txt -i " "notes folder notes two.txt notes.txt other.txt"
cd - >/dev/null || fail "cannot go back"
rm -rf "$files"

# The options offered are the options --help lists.
help_options=$("$program" --help | sed -n '/^Options:/,/^$/p' |
    sed -n 's/^  \(-[^ ,]*\(, -[^ ,]*\)*\).*/\1/p' |
    tr ',' '\n' | sed 's/^ *//' | LC_ALL=C sort | tr '\n' ' ' | sed 's/ $//')
offered=$(offers "tamrela-markup -" | tr '\n' ' ' | sed 's/ $//')
[[ $offered == "$help_options" ]] ||
    fail "the completion offers options '$offered', --help lists '$help_options'"

# The formats offered are the formats --help lists.
help_formats=$("$program" --help | sed -n '/^Formats/,/^$/p' | sed -n 's/^  \([a-z][a-z0-9-]*\)\( .*\)*$/\1/p' |
    LC_ALL=C sort | tr '\n' ' ' | sed 's/ $//')
offered=$(offers "tamrela-markup --format " | tr '\n' ' ' | sed 's/ $//')
[[ -n $help_formats && $offered == "$help_formats" ]] ||
    fail "the completion offers formats '$offered', --help lists '$help_formats'"

# The names offered for each option that takes a name are the names the program takes: the list
# its refusal of a wrong name gives. The options are found from the help, so that every option
# with a list of names is held, one added later among them.
named=0
for option in $("$program" --help | sed -n '/^Options:/,/^$/p' |
    sed -n 's/^  \(-[a-z], \)\{0,1\}\(--[a-z-]*\).*/\2/p'); do
    refusal=$(XDG_CONFIG_HOME=/nonexistent HOME=/nonexistent \
        "$program" --template x "$option" '?' x 2>&1 | head -n 1)
    [[ $refusal == *": $option: '?' is not "*";"*": "* ]] || continue
    named=$((named + 1))
    taken=$(sed 's/.*: //' <<<"$refusal" | tr ',' '\n' | sed 's/^ *//' | LC_ALL=C sort |
        tr '\n' ' ' | sed 's/ $//')
    offered=$(XDG_CONFIG_HOME=/nonexistent HOME=/nonexistent offers "tamrela-markup $option " |
        tr '\n' ' ' | sed 's/ $//')
    [[ $offered == "$taken" ]] ||
        fail "the completion offers '$offered' for $option, the program takes '$taken'"
done
((named > 0)) || fail "no option of the help refuses a wrong name with its list"

# The presets offered are the built-in ones the program lists, with no file of the user's own.
listed=$(XDG_CONFIG_HOME=/nonexistent "$program" --list-presets | sed 's/ .*//' | LC_ALL=C sort |
    tr '\n' ' ' | sed 's/ $//')
offered=$(offers "tamrela-markup --preset " | tr '\n' ' ' | sed 's/ $//')
[[ -n $listed && $offered == "$listed" ]] ||
    fail "the completion offers presets '$offered', the program lists '$listed'"

# Every colour name offered is one the program takes, and there are as many as CSS has.
mapfile -t colours < <(offers "tamrela-markup --stops ")
[[ ${#colours[@]} -eq 148 ]] || fail "${#colours[@]} colour names offered, not 148"
for colour in "${colours[@]}"; do
    "$program" --stops "$colour,$colour" x >/dev/null 2>&1 ||
        fail "the program refuses the colour '$colour' the completion offers"
done

if ((failures > 0)); then
    echo "$failures failures"
    exit 1
fi
echo "all completions as expected"
