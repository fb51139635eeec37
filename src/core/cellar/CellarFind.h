#pragma once

#include <QString>
#include <QStringView>

#include <functional>

class CellarTable;

// How texts are folded before a search compares them.
struct FindOptions {
    bool caseSensitive = false;      // foCaseSensitive
    bool ignoreAccentedChars = true; // foIgnoreAccentedChars
};

// Folds a text for matching: the common Western accented letters lose their accents, the
// accents and curly single quotes become a straight apostrophe, and without case sensitivity
// the letters A to Z become lower case (only those: other letters keep their case).
QString FoldForFind(const QString &text, const FindOptions &options);

// The same folding as a table of all 65,536 UTF-16 code units, built once per set of options:
// lets a search fold the texts it reads as it goes instead of copying them first.
const char16_t *FoldTable(const FindOptions &options);

// Whether the text contains the search text, both read through the fold table; foldedNeedle is
// already folded.
bool FoldedContains(QStringView text, QStringView foldedNeedle, const char16_t *foldTable);

// An owner's replacement for the matching of a row: sets handled and returns whether it matches.
using CustomFind = std::function<bool(int row, const QString &searchText, bool &handled)>;

// Whether the folded search text occurs in any cell of the row.
bool RowMatches(const CellarTable &table, int row, const QString &searchText,
                const FindOptions &options, const CustomFind &customFind = {});

// The first matching row from start on, or -1.
int FindRow(const CellarTable &table, int start, const QString &searchText,
            const FindOptions &options, const CustomFind &customFind = {});
