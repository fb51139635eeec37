#include "CellarFind.h"

#include "CellarTable.h"

namespace {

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

} // namespace

QString FoldForFind(const QString &text, const FindOptions &options) {
    QString folded = text;
    for (QChar &ch : folded) {
        char16_t unit = ch.unicode();
        if (options.ignoreAccentedChars)
            unit = FoldAccent(unit);
        if (!options.caseSensitive && unit >= u'A' && unit <= u'Z')
            unit = char16_t(unit - u'A' + u'a');
        ch = QChar(unit);
    }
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
        if (FoldForFind(table.Cell(row, column), options).contains(folded))
            return true;
    }
    return false;
}

int FindRow(const CellarTable &table, int start, const QString &searchText,
            const FindOptions &options, const CustomFind &customFind) {
    for (int row = qMax(0, start); row < table.RowCount(); ++row) {
        if (RowMatches(table, row, searchText, options, customFind))
            return row;
    }
    return -1;
}
