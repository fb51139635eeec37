/*
 * Finds table rows whose cells contain a search text, optionally ignoring letter case and accents.
 * Both sides are folded one unit at a time: accented Latin letters become their base letters,
 * quote marks become an apostrophe, and then A to Z are lowered. FoldTable precomputes the fold of
 * every UTF-16 unit for FoldedContains. RowMatches instead folds copies with FoldForFind, after
 * first offering the row to a caller's CustomFind.
 */
#include "CellarFind.h"

#include "CellarTable.h"

#include <vector>

namespace {

// clang-format off
char16_t FoldAccent(char16_t ch) {
    switch (ch) {
    case u'à': case u'á': case u'â': case u'ã': case u'ä': case u'å':
        return u'a';
    case u'ç':
        return u'c';
    case u'è': case u'é': case u'ê': case u'ë':
        return u'e';
    case u'í': case u'î': case u'ï':
        return u'i';
    case u'ñ':
        return u'n';
    case u'ò': case u'ó': case u'ô': case u'õ': case u'ö': case u'ø':
        return u'o';
    case u'ù': case u'û': case u'ü':
        return u'u';
    case u'À': case u'Á': case u'Â': case u'Ã': case u'Ä': case u'Å':
        return u'A';
    case u'Ç':
        return u'C';
    case u'È': case u'É': case u'Ê': case u'Ë':
        return u'E';
    case u'Í': case u'Î': case u'Ï':
        return u'I';
    case u'Ñ':
        return u'N';
    case u'Ò': case u'Ó': case u'Ô': case u'Õ': case u'Ö': case u'Ø':
        return u'O';
    case u'Ù': case u'Û': case u'Ü':
        return u'U';
    case u'`': case u'\u00B4': case u'\u2018': case u'\u2019':
        return u'\'';
    default:
        return ch;
    }
}
// clang-format on

char16_t FoldUnit(char16_t unit, const FindOptions &options) {
    if (options.ignoreAccentedChars)
        unit = FoldAccent(unit);
    // Accents are folded first, so with both options "É" ends as "e". Only ASCII capitals are
    // lowered, so without accent folding "É" stays as it is.
    if (!options.caseSensitive && unit >= u'A' && unit <= u'Z')
        unit = char16_t(unit - u'A' + u'a');
    return unit;
}

std::vector<char16_t> BuildFoldTable(const FindOptions &options) {
    // One entry per UTF-16 code unit, 65536 in all, so any unit indexes the table directly.
    std::vector<char16_t> table(0x10000);
    for (std::size_t unit = 0; unit < table.size(); ++unit)
        table[unit] = FoldUnit(char16_t(unit), options);
    return table;
}

} // namespace

const char16_t *FoldTable(const FindOptions &options) {
    // One table per combination of the two options, built on first use.
    static const std::vector<char16_t> tables[4] = {
        BuildFoldTable({false, false}), BuildFoldTable({false, true}),
        BuildFoldTable({true, false}), BuildFoldTable({true, true})};
    // The index combines the two flags, selecting one of four distinct tables.
    return tables[(options.caseSensitive ? 2 : 0) + (options.ignoreAccentedChars ? 1 : 0)].data();
}

bool FoldedContains(QStringView text, QStringView foldedNeedle, const char16_t *foldTable) {
    const qsizetype needleLength = foldedNeedle.size();
    if (needleLength == 0)
        return true;
    // When the text is shorter than the needle, last is negative and the loop never runs, so the
    // result is false.
    const qsizetype last = text.size() - needleLength;
    const char16_t *hay = text.utf16();
    const char16_t *needle = foldedNeedle.utf16();
    const char16_t first = needle[0];
    for (qsizetype start = 0; start <= last; ++start) {
        // Only the text is folded here. The needle must already be folded, for example by
        // FoldForFind with the same options.
        if (foldTable[hay[start]] != first)
            continue;
        qsizetype matched = 1;
        while (matched < needleLength && foldTable[hay[start + matched]] == needle[matched])
            ++matched;
        if (matched == needleLength)
            return true;
    }
    return false;
}

QString FoldForFind(const QString &text, const FindOptions &options) {
    QString folded = text;
    // Works per UTF-16 unit, so a letter outside the basic plane is left unchanged.
    for (QChar &ch : folded)
        ch = QChar(FoldUnit(ch.unicode(), options));
    return folded;
}

bool RowMatches(const CellarTable &table, int row, const QString &searchText,
                const FindOptions &options, const CustomFind &customFind) {
    if (customFind) {
        bool handled = false;
        const bool result = customFind(row, searchText, handled);
        if (handled)
            return result;
    }
    const QString folded = FoldForFind(searchText, options);
    for (int column = 0; column < table.ColumnCount(); ++column) {
        // Each cell is folded anew on every call, while the search text is folded once per row.
        if (FoldForFind(table.Cell(row, column), options).contains(folded))
            return true;
    }
    return false;
}

int FindRow(const CellarTable &table, int start, const QString &searchText,
            const FindOptions &options, const CustomFind &customFind) {
    // Searches forward only, from start (a negative start counts as 0), and does not wrap around.
    for (int row = qMax(0, start); row < table.RowCount(); ++row) {
        if (RowMatches(table, row, searchText, options, customFind))
            return row;
    }
    return -1;
}
