/*
 * Decides whether a font's stored colour text is one the settings store accepts: either "$"
 * followed by one to eight hexadecimal digits, or one of a fixed list of symbolic names matched
 * without regard to case.
 */
#include "FontDescription.h"

#include <QStringList>

namespace {

// The symbolic colour names a stored font may carry: the fixed colours and the system colours.
const QStringList &ColourNames() {
    // A function-local static, so the list is constructed on the first call only and every call
    // returns a reference to this same list.
    static const QStringList names = {QStringLiteral("clBlack"),
                                      QStringLiteral("clMaroon"),
                                      QStringLiteral("clGreen"),
                                      QStringLiteral("clOlive"),
                                      QStringLiteral("clNavy"),
                                      QStringLiteral("clPurple"),
                                      QStringLiteral("clTeal"),
                                      QStringLiteral("clGray"),
                                      QStringLiteral("clSilver"),
                                      QStringLiteral("clRed"),
                                      QStringLiteral("clLime"),
                                      QStringLiteral("clYellow"),
                                      QStringLiteral("clBlue"),
                                      QStringLiteral("clFuchsia"),
                                      QStringLiteral("clAqua"),
                                      QStringLiteral("clWhite"),
                                      QStringLiteral("clMoneyGreen"),
                                      QStringLiteral("clSkyBlue"),
                                      QStringLiteral("clCream"),
                                      QStringLiteral("clMedGray"),
                                      QStringLiteral("clNone"),
                                      QStringLiteral("clDefault"),
                                      QStringLiteral("clScrollBar"),
                                      QStringLiteral("clBackground"),
                                      QStringLiteral("clActiveCaption"),
                                      QStringLiteral("clInactiveCaption"),
                                      QStringLiteral("clMenu"),
                                      QStringLiteral("clWindow"),
                                      QStringLiteral("clWindowFrame"),
                                      QStringLiteral("clMenuText"),
                                      QStringLiteral("clWindowText"),
                                      QStringLiteral("clCaptionText"),
                                      QStringLiteral("clActiveBorder"),
                                      QStringLiteral("clInactiveBorder"),
                                      QStringLiteral("clAppWorkSpace"),
                                      QStringLiteral("clHighlight"),
                                      QStringLiteral("clHighlightText"),
                                      QStringLiteral("clBtnFace"),
                                      QStringLiteral("clBtnShadow"),
                                      QStringLiteral("clGrayText"),
                                      QStringLiteral("clBtnText"),
                                      QStringLiteral("clInactiveCaptionText"),
                                      QStringLiteral("clBtnHighlight"),
                                      QStringLiteral("cl3DDkShadow"),
                                      QStringLiteral("cl3DLight"),
                                      QStringLiteral("clInfoText"),
                                      QStringLiteral("clInfoBk"),
                                      QStringLiteral("clHotLight"),
                                      QStringLiteral("clGradientActiveCaption"),
                                      QStringLiteral("clGradientInactiveCaption"),
                                      QStringLiteral("clMenuHighlight"),
                                      QStringLiteral("clMenuBar")};
    return names;
}

} // namespace

// Any text not starting with "$" is looked up among the names, and text starting with "$" is never
// looked up by name, so "$clRed" is false.
bool FontDescription::IsColourText(const QString &colour) {
    if (colour.startsWith(QLatin1Char('$'))) {
        // The size counts the "$", so 2 to 9 characters means 1 to 8 digits: "$" alone (size 1)
        // and "$123456789" (size 10) are both rejected.
        if (colour.size() < 2 || colour.size() > 9)
            return false;
        // Starts at index 1 to skip the "$" and stops at the first character that is not a
        // hexadecimal digit, so "$00GG" fails at index 3.
        for (qsizetype i = 1; i < colour.size(); ++i) {
            const char16_t u = colour.at(i).unicode();
            // Only ASCII digits and the letters a to f in either case count as hexadecimal.
            const bool hex =
                (u >= u'0' && u <= u'9') || (u >= u'a' && u <= u'f') || (u >= u'A' && u <= u'F');
            if (!hex)
                return false;
        }
        // Example: "$00FF8000" has size 9 and eight hexadecimal digits, so it passes.
        return true;
    }
    // The match ignores case, so "CLRED" and "clred" both match "clRed".
    return ColourNames().contains(colour, Qt::CaseInsensitive);
}
