#!/usr/bin/env bash
# Runs the commands of the README's "Data" section with the built tamrela-markup first on the
# PATH and compares what each prints with the README: the JSON line the template makes, and the
# text python3's json module reads back from it.
#   readme_data_test.sh README PROGRAM
set -u
readme=$1
program=$2
command -v python3 >/dev/null || {
    echo "python3 is not installed"
    exit 77
}
PATH="$(cd "$(dirname "$program")" && pwd):$PATH"
export PATH

# The first sh block of the section, fences left out.
block=$(sed -n '/^### Data$/,/^### /p' "$readme" |
    awk '/^```sh$/ && !seen { inside = 1; seen = 1; next } /^```$/ { inside = 0 } inside')
[[ -n $block ]] || {
    echo "FAIL: no sh block in the README's Data section"
    exit 1
}

commands=()
outputs=()
continued=0
while IFS= read -r line; do
    if ((continued)); then
        commands[-1]+=$'\n'$line
    elif [[ $line == '$ '* ]]; then
        commands+=("${line#\$ }")
        outputs+=("")
    else
        outputs[-1]+=$line$'\n'
    fi
    [[ $line == *'|' ]] && continued=1 || continued=0
done <<<"$block"

failures=0
for k in "${!commands[@]}"; do
    got=$(bash -c "set -o pipefail; ${commands[k]}"; echo "status $?")
    expected="${outputs[k]}status 0"
    if [[ $got != "$expected" ]]; then
        echo "FAIL: ${commands[k]}"
        echo "  printed:  $got"
        echo "  expected: $expected"
        failures=$((failures + 1))
    fi
done
((${#commands[@]} >= 2)) || {
    echo "FAIL: the Data section has ${#commands[@]} commands"
    exit 1
}
((failures == 0)) && echo "the README's ${#commands[@]} data commands print what it shows"
((failures == 0))
