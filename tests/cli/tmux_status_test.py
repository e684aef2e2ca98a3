#!/usr/bin/env python3
"""Holds the tmux format to tmux itself, on private tmux servers of its own.

display-message -p shows a status line's text once tmux has expanded its formats and strftime
codes: the text comes back as written, ## as #, %% as %, nothing of it expanded. Then the markup
is set as the status line of a tmux client that runs inside a pane of a second tmux server, and
that pane is captured with its colours (capture-pane -e): the status line shows the text of the
font format's markup for the same line, each character in the font format's colour, bold where
asked.

    tmux_status_test.py PROGRAM

Exits 77, the skip status, with a message when tmux is missing or will not start.
"""

import os
import random
import re
import shutil
import subprocess
import sys
import tempfile
import time

SKIP = 77
PIECES = ["a", "b", "Z", " ", "#", "##", "%", "%%", "{", "}", "(", ")", "[", "]", ":", ",", "/",
          "\\", "'", '"', "ж", "Ё", "#[fg=red]", "#{pane_id}", "#(echo boom)", "#H", "#D", "#F",
          "%H", "%d", "##[", "#[default]", "#,", "#}"]
FONT_RUN = re.compile(r"<font color=([0-9A-F]{6})>(.*?)</font>", re.S)
FONT_STYLE = re.compile(r"^(?:<B>)?(.*?)(?:</B>)?$", re.S)
SGR = re.compile(r"\x1b\[([0-9;:]*)m")


def run(program, args, line):
    result = subprocess.run([program, *args], input=line + "\n", capture_output=True,
                            encoding="utf-8", check=False)
    if result.returncode != 0:
        raise AssertionError(f"{args} exits {result.returncode}: {result.stderr}")
    return result.stdout[:-1]


def font_cells(markup):
    """Each character of the font format's markup with its colour, bare text having none."""
    markup = FONT_STYLE.match(markup).group(1)
    cells = []
    at = 0
    for match in FONT_RUN.finditer(markup):
        cells += [(c, None) for c in markup[at:match.start()]]
        cells += [(c, match.group(1)) for c in match.group(2)]
        at = match.end()
    cells += [(c, None) for c in markup[at:]]
    return cells


def captured_cells(line):
    """Each character of a captured line with its colour (RRGGBB or None) and boldness."""
    cells = []
    color, bold = None, False
    at = 0
    for match in SGR.finditer(line):
        cells += [(c, color, bold) for c in line[at:match.start()]]
        at = match.end()
        codes = [int(p) if p else 0 for p in re.split("[;:]", match.group(1))]
        k = 0
        while k < len(codes):
            code = codes[k]
            if code == 0:
                color, bold = None, False
            elif code == 1:
                bold = True
            elif code == 22:
                bold = False
            elif code == 39:
                color = None
            elif code == 38 and codes[k + 1:k + 2] == [2]:
                color = "%02X%02X%02X" % tuple(codes[k + 2:k + 5])
                k += 4
            elif code == 38:
                raise AssertionError(f"a colour not in 24 bits: {line!r}")
            k += 1
    cells += [(c, color, bold) for c in line[at:]]
    return cells


class Tmux:
    """A private tmux server on a socket of its own, with no configuration file but `config`."""

    def __init__(self, folder, name, config="/dev/null"):
        self.command = ["tmux", "-S", os.path.join(folder, name), "-f", config]

    def __call__(self, *args, check=True):
        result = subprocess.run([*self.command, *args], capture_output=True, encoding="utf-8",
                                check=False, timeout=20)
        if check and result.returncode != 0:
            raise RuntimeError(f"tmux {' '.join(args)}: {result.stderr.strip()}")
        return result.stdout

    def kill(self):
        self("kill-server", check=False)


def wait_for(what, test, seconds=10):
    """Polls `test` until it gives a value; the bound only ends a run whose tmux never draws."""
    deadline = time.monotonic() + seconds
    while True:
        value = test()
        if value is not None:
            return value
        if time.monotonic() > deadline:
            raise AssertionError(f"tmux never showed {what}")
        time.sleep(0.02)


def check_display_message(program, server):
    """The status line's formats expanded: the text as written, colour styles left for drawing.

    A run of #s before '[' is left as it is for drawing too, so these texts hold none; the status
    line check below draws them."""
    for text in ["#{pane_id} #(echo boom) #H #S #D #F %H %% 100% C# ## ### x",
                 "a%%b #{?pane_active,x,y} #{=3:session_name} #,#}"]:
        markup = run(program, ["--format", "tmux", "--mode", "gradient", "--stops", "red,red"],
                     text)
        shown = server("display-message", "-p", markup).rstrip("\n")
        expected = "#[fg=#ff0000]" + text + "#[default]"
        if shown != expected:
            raise AssertionError(f"display-message -p shows {shown!r} for {text!r}, "
                                 f"not {expected!r}")


def check_status_line(program, outer, inner, line, bold):
    args = ["--mode", "gradient", "--stops", "red,lime,blue", "--bold" if bold else "--no-bold"]
    markup = run(program, ["--format", "tmux", *args], line)
    font = run(program, ["--format", "font", "--size", "none", "--face", "", *args], line)
    expected = [(c, color, bold) for c, color in font_cells(font)]
    text = "".join(c for c, _, _ in expected)
    if text != line:
        raise AssertionError(f"font markup {font!r} is not of {line!r}")
    inner("set-option", "-g", "status-left", markup)
    inner("refresh-client", "-S", check=False)

    def drawn():
        status = outer("capture-pane", "-e", "-p").rstrip("\n").split("\n")[-1]
        cells = captured_cells(status)
        shown = "".join(c for c, _, _ in cells)
        return cells[:len(line)] if shown.startswith(line) else None

    cells = wait_for(f"{line!r} on its status line", drawn)
    if cells != expected:
        raise AssertionError(f"the status line of {markup!r} shows {cells!r}, not {expected!r}")


def main():
    program = sys.argv[1]
    if shutil.which("tmux") is None:
        print("tmux is not installed; skipped")
        return SKIP
    with tempfile.TemporaryDirectory(prefix="tamrela-tmux-") as folder:
        os.environ.pop("TMUX", None)
        os.environ["TMUX_TMPDIR"] = folder
        config = os.path.join(folder, "inner.conf")
        with open(config, "w", encoding="utf-8") as out:
            out.write("set -g status-left-length 400\n"
                      "set -g status-right ''\n"
                      "set -g window-status-format ''\n"
                      "set -g window-status-current-format ''\n"
                      "set -g status-style default\n"
                      "set -as terminal-overrides ',*:Tc'\n")
        outer = Tmux(folder, "outer")
        inner = Tmux(folder, "inner", config)
        try:
            try:
                outer("new-session", "-d", "-x", "200", "-y", "4", "-e", "TERM=xterm-256color",
                      "env", "TERM=xterm-256color", "LANG=C.UTF-8", *inner.command, "-u",
                      "new-session", "sleep 600")
                wait_for("the inner client", lambda: True if inner("list-clients",
                                                                   check=False) else None)
            except (RuntimeError, AssertionError, OSError, subprocess.TimeoutExpired) as e:
                print(f"tmux will not start here ({e}); skipped")
                return SKIP
            check_display_message(program, inner)
            generator = random.Random(38)
            lines = ["#{pane_id} #(echo boom) %H ##[x] #[fg=red]Hi", "100% C# #D#F"]
            for _ in range(25):
                lines.append("".join(generator.choice(PIECES)
                                     for _ in range(generator.randint(1, 12))).strip() or "a")
            for k, line in enumerate(lines):
                check_status_line(program, outer, inner, line, bold=k % 3 == 0)
        finally:
            inner.kill()
            outer.kill()
    print(f"{len(lines)} status lines shown as written")
    return 0


if __name__ == "__main__":
    sys.exit(main())
