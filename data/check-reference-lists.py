#!/usr/bin/env python3
"""Checks the reference lists installed with Cuvarium.

    check-reference-lists.py [--data DIR] [--min-appellations N] [--quiet]

Countries.def and GrapeVarieties.def are name lists: one entry a line, every line taken as it
is, so they must hold no comments, no empty lines and no blanks around a name.
Appellations.def is an appellation list: "#" comment lines, and data lines made of the name,
one tab and "Region|Country" (the region may hold a "/" sub-region).

All three are UTF-8 with a byte order mark, which the program's reader detects on every system
(a Windows-1252 file would be misread where the system's code page differs, and could not hold
every name), every line (the last one too) ended by CR LF.

Exits with 0 when every check passes, 1 otherwise; prints the appellations per country.
Python 3 standard library only.
"""

import argparse
import collections
import os
import sys
import unicodedata

ENCODING = "utf-8"
NAME_LISTS = ("Countries.def", "GrapeVarieties.def")
APPELLATIONS = "Appellations.def"


class Report:
    def __init__(self):
        self.errors = []

    def fail(self, file_name, line_number, message):
        where = "%s:%d" % (file_name, line_number) if line_number else file_name
        self.errors.append("%s: %s" % (where, message))


def fold(text):
    """Case and accent folding: names that differ only so would look like duplicates to
    the user, and drop-down lists match them ignoring case."""
    decomposed = unicodedata.normalize("NFKD", text.casefold())
    return "".join(ch for ch in decomposed if not unicodedata.combining(ch))


def read_lines(path, report):
    """The file's lines, or None when it cannot be read as UTF-8 with a BOM and CR LF."""
    name = os.path.basename(path)
    try:
        with open(path, "rb") as f:
            raw = f.read()
    except OSError as e:
        report.fail(name, 0, "cannot be read: %s" % e.strerror)
        return None
    if not raw.startswith(b"\xef\xbb\xbf"):
        report.fail(name, 0, "does not start with a UTF-8 byte order mark")
        return None
    raw = raw[3:]
    try:
        text = raw.decode(ENCODING)
    except UnicodeDecodeError as e:
        report.fail(name, 0, "byte 0x%02x at offset %d is not UTF-8"
                    % (raw[e.start], e.start))
        return None
    if not text:
        report.fail(name, 0, "is empty")
        return None
    if not text.endswith("\r\n"):
        report.fail(name, 0, "the last line does not end with CR LF")
    lines = text.split("\r\n")
    if lines[-1] == "":
        lines.pop()
    for number, line in enumerate(lines, 1):
        if "\r" in line or "\n" in line:
            report.fail(name, number, "line ended by a bare CR or LF")
    return lines


def check_text(name, number, what, text, report):
    if text != text.strip():
        report.fail(name, number, "%s %r has blanks around it" % (what, text))
    if "  " in text:
        report.fail(name, number, "%s %r holds two blanks in a row" % (what, text))
    if any(unicodedata.category(ch) == "Cc" for ch in text):
        report.fail(name, number, "%s %r holds a control character" % (what, text))


def check_name_list(path, report):
    name = os.path.basename(path)
    lines = read_lines(path, report)
    if lines is None:
        return []
    seen = {}
    for number, line in enumerate(lines, 1):
        if not line:
            report.fail(name, number, "empty line (it would become an empty entry)")
            continue
        check_text(name, number, "entry", line, report)
        if "\t" in line:
            report.fail(name, number, "entry %r holds a tab" % line)
        key = fold(line)
        if key in seen:
            report.fail(name, number, "%r repeats line %d" % (line, seen[key]))
        else:
            seen[key] = number
    return lines


def check_appellations(path, countries, report):
    """Returns the data lines as (name, region, country) tuples."""
    name = os.path.basename(path)
    lines = read_lines(path, report)
    if lines is None:
        return []
    known_countries = set(countries)
    entries = []
    seen = {}
    # Region spellings per country, to catch the same region written two ways.
    regions = collections.defaultdict(dict)
    for number, line in enumerate(lines, 1):
        if line.startswith("#"):
            continue
        if not line:
            report.fail(name, number, "empty line (allowed, but kept out of this list)")
            continue
        fields = line.split("\t")
        if len(fields) != 2 or not all(fields):
            report.fail(name, number, "expected name, one tab, Region|Country: %r" % line)
            continue
        appellation, origin = fields
        if origin.count("|") != 1:
            report.fail(name, number, "expected exactly one \"|\" in %r" % origin)
            continue
        region, country = origin.split("|")
        for what, text in (("name", appellation), ("region", region), ("country", country)):
            if not text:
                report.fail(name, number, "empty %s" % what)
            check_text(name, number, what, text, report)
        for part in region.split("/"):
            if not part or part != part.strip():
                report.fail(name, number, "badly formed region %r" % region)
                break
        if country not in known_countries:
            report.fail(name, number, "country %r is not in Countries.def" % country)
        key = fold(appellation)
        if key in seen:
            report.fail(name, number, "%r repeats line %d" % (appellation, seen[key]))
        else:
            seen[key] = number
        spelling = regions[country].setdefault(fold(region), (region, number))
        if spelling[0] != region:
            report.fail(name, number, "region %r is spelt %r on line %d"
                        % (region, spelling[0], spelling[1]))
        entries.append((appellation, region, country))
    return entries


def main(argv=None):
    parser = argparse.ArgumentParser(
        description="Check Countries.def, GrapeVarieties.def and Appellations.def.")
    parser.add_argument("--data", default=os.path.dirname(os.path.abspath(__file__)),
                        help="folder of the three files (default: this script's folder)")
    parser.add_argument("--min-appellations", type=int, default=1000, metavar="N",
                        help="least number of appellations expected (default 1000)")
    parser.add_argument("--quiet", action="store_true", help="print only the errors")
    args = parser.parse_args(argv)

    report = Report()
    lists = {}
    for file_name in NAME_LISTS:
        lists[file_name] = check_name_list(os.path.join(args.data, file_name), report)
    entries = check_appellations(os.path.join(args.data, APPELLATIONS),
                                 lists["Countries.def"], report)
    if len(entries) < args.min_appellations:
        report.fail(APPELLATIONS, 0, "%d appellations, fewer than %d"
                    % (len(entries), args.min_appellations))

    if not args.quiet:
        for file_name in NAME_LISTS:
            print("%s: %d entries" % (file_name, len(lists[file_name])))
        per_country = collections.Counter(country for _, _, country in entries)
        print("%s: %d appellations, %d countries"
              % (APPELLATIONS, len(entries), len(per_country)))
        for country, count in per_country.most_common():
            print("  %-45s %5d" % (country, count))
    for error in report.errors:
        print("FAIL: " + error, file=sys.stderr)
    if not report.errors and not args.quiet:
        print("OK")
    return 1 if report.errors else 0


if __name__ == "__main__":
    sys.exit(main())
