#!/usr/bin/env python3
"""Writes a gzip-compressed manual page from its template.

The template's @VERSION@ and @DATADIR@ are replaced; with --cli, @COMMANDS@ becomes one section
per command of cuvarium-cli, taken from the program's own --help texts, so that the page lists
exactly the commands and options the program has.
"""
import argparse
import gzip
import re
import subprocess


def escape(text):
    text = text.replace("\\", "\\e").replace("-", "\\-")
    return "\\&" + text if text.startswith((".", "'")) else text


def run(cli, *arguments):
    return subprocess.run([cli, *arguments], check=True, capture_output=True,
                          text=True, encoding="utf-8").stdout


def entries(lines):
    """The (term, text) pairs of an Options: or Arguments: block, continuation lines joined."""
    pairs = []
    for line in lines:
        entry = re.match(r"^  (\S+(?: \S+)*)  +(\S.*)$", line)
        if entry:
            pairs.append([entry.group(1), entry.group(2)])
        elif re.match(r"^   +\S", line) and pairs:
            pairs[-1][1] += " " + line.strip()
    return pairs


def command_sections(cli):
    summaries = entries(run(cli, "--help").split("Commands:", 1)[1].split("\n\n", 1)[0].splitlines())
    sections = []
    for name, summary in summaries:
        help_text = run(cli, name, "--help")
        usage = re.search(r"^Usage: \S+ (.*)$", help_text, re.M).group(1)
        blocks = {}
        for title in ("Options", "Arguments"):
            found = re.search(r"^" + title + r":\n((?:  .*\n?)*)", help_text, re.M)
            blocks[title] = entries(found.group(1).splitlines()) if found else []
        out = [".SS " + escape(name), escape(summary), ".PP",
               ".B cuvarium\\-cli " + escape(name), escape(usage)]
        for term, text in blocks["Arguments"] + blocks["Options"]:
            if term == "-h, --help":
                continue
            out += [".TP", ".B " + escape(term), escape(text)]
        sections.append("\n".join(out))
    return "\n".join(sections)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("template")
    parser.add_argument("output")
    parser.add_argument("--version", required=True)
    parser.add_argument("--datadir", required=True)
    parser.add_argument("--cli")
    options = parser.parse_args()
    with open(options.template, encoding="utf-8") as template:
        page = template.read()
    page = page.replace("@VERSION@", options.version).replace("@DATADIR@", escape(options.datadir))
    if options.cli:
        page = page.replace("@COMMANDS@", command_sections(options.cli))
    # mtime 0 and no file name: the same page gives the same bytes (reproducible packages).
    with open(options.output, "wb") as raw:
        with gzip.GzipFile(filename="", mode="wb", fileobj=raw, compresslevel=9, mtime=0) as packed:
            packed.write(page.encode("utf-8"))


if __name__ == "__main__":
    main()
