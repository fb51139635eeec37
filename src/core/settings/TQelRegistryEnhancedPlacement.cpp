/*
 * Stores a window placement as the text "height, left, top, width, state" and list-view column
 * widths as comma-separated numbers, each in one value found by LocateValue. The getters start
 * from the caller's values and replace them only with what parses. The Import methods read an
 * older layout kept as separate values under a sub-key, write it in the single-value form, and can
 * delete that sub-key.
 */
#include "TQelRegistryEnhanced.h"

#include "RegistryStoreDetail.h"
#include "RegistryUpdateGuard.h"

// Window placements and column widths, each kept as one text value.

namespace {

using registry_detail::DecimalInteger;

} // namespace

// ---- Window placement ----------------------------------------------------------------------

void TQelRegistryEnhanced::SetFormInfo(const QString &AValue, const FormPlacement &AForm) {
    // The order, height first, is the one GetFormInfo reads back. Example: height 300, left 10,
    // top 20, width 400, maximized gives "300, 10, 20, 400, wsMaximized". Any other state leaves
    // the fifth piece empty.
    QString text = QString::number(AForm.height) + QLatin1String(", ") +
                   QString::number(AForm.left) + QLatin1String(", ") + QString::number(AForm.top) +
                   QLatin1String(", ") + QString::number(AForm.width) + QLatin1String(", ");
    if (AForm.state == TWindowState::wsMaximized)
        text += QLatin1String("wsMaximized");
    else if (AForm.state == TWindowState::wsNormal)
        text += QLatin1String("wsNormal");
    WriteAt(LocateValue(AValue), RegistryValue::String(text));
}

// The warning is set whenever the value's key exists and can be read while positionIsDesigned is
// false, even if no placement is stored. Centring happens only when no valid placement was read.
// Example: a 1920×1080 screen and an 800×600 form give left 560 and top 240, using integer
// division.
FormInfoResult TQelRegistryEnhanced::GetFormInfo(const QString &AValue, const FormPlacement &AForm,
                                                 const QSize &screenSize, bool CenterDefault,
                                                 bool positionIsDesigned,
                                                 const QString &formClassName) {
    FormInfoResult result{AForm, QString()};
    if (m_key.isEmpty())
        return result;
    const ValueLocation location = LocateValue(AValue);
    if (CanRead() && m_backend->KeyExists(m_rootKey, location.keyPath)) {
        if (!positionIsDesigned) {
            result.warning = QStringLiteral("This warning indicates that position of ") +
                             formClassName + QStringLiteral(" will not be restored as ") +
                             formClassName + QStringLiteral(".Position <> poDesigned.");
        }
        const QString text = ReadTextAt(location).value_or(QString());
        if (!text.isEmpty()) {
            const QStringList pieces = text.split(QStringLiteral(", "));
            // A text that does not split into exactly five pieces returns the caller's placement
            // without centring it.
            if (pieces.size() != 5)
                return result;
            const auto height = DecimalInteger(pieces.at(0));
            const auto left = DecimalInteger(pieces.at(1));
            const auto top = DecimalInteger(pieces.at(2));
            const auto width = DecimalInteger(pieces.at(3));
            // A placement whose numbers do not read counts as none stored.
            if (height && left && top && width) {
                result.placement.height = *height;
                result.placement.left = *left;
                result.placement.top = *top;
                result.placement.width = *width;
                // An empty or unknown state word keeps the caller's state.
                if (pieces.at(4) == QLatin1String("wsMaximized"))
                    result.placement.state = TWindowState::wsMaximized;
                else if (pieces.at(4) == QLatin1String("wsNormal"))
                    result.placement.state = TWindowState::wsNormal;
                return result;
            }
        }
    }
    if (CenterDefault) {
        result.placement.left = (screenSize.width() - result.placement.width) / 2;
        result.placement.top = (screenSize.height() - result.placement.height) / 2;
    }
    return result;
}

// Example: [100, 50] is written as "100, 50". An empty list writes an empty text, which
// GetListViewInfo treats as nothing stored.
void TQelRegistryEnhanced::SetListViewInfo(const QString &AValue, const QList<int> &AColumnWidths) {
    QStringList widths;
    for (int width : AColumnWidths)
        widths.append(QString::number(width));
    WriteAt(LocateValue(AValue), RegistryValue::String(widths.join(QLatin1String(", "))));
}

// The result always has as many entries as the caller's list. Stored widths beyond it are dropped,
// and columns beyond the stored widths keep their defaults.
QList<int> TQelRegistryEnhanced::GetListViewInfo(const QString &AValue,
                                                 const QList<int> &AColumnWidths) {
    QList<int> widths = AColumnWidths;
    const QString text = ReadTextAt(LocateValue(AValue)).value_or(QString());
    if (text.isEmpty())
        return widths;
    const QStringList pieces = text.split(QLatin1String(", "), Qt::SkipEmptyParts);
    // Widths for columns the view does not have, and pieces that are not numbers, are skipped.
    for (qsizetype i = 0; i < pieces.size() && i < widths.size(); ++i) {
        if (const auto width = DecimalInteger(pieces.at(i)))
            widths[i] = *width;
    }
    return widths;
}

// Missing numbers default to "0" and a missing WindowState to "1". Only a WindowState of "0" maps
// to wsMaximized; anything else maps to wsNormal. All reading is done before the sub-key is
// deleted, and the new value is written afterwards.
void TQelRegistryEnhanced::ImportFormInfo(const QString &ASubKey, const QString &AValue,
                                          bool DeleteSubKey) {
    if (m_key.isEmpty() || !KeyExists(ASubKey))
        return;
    const QString keyPath = FullKeyPath(ASubKey);
    const auto field = [&](const QString &name, const QString &defaultText) {
        return ReadVariantAt({keyPath, name}, defaultText, false).toString();
    };
    QString text = field(QStringLiteral("Height"), QStringLiteral("0")) + QLatin1String(", ") +
                   field(QStringLiteral("Left"), QStringLiteral("0")) + QLatin1String(", ") +
                   field(QStringLiteral("Top"), QStringLiteral("0")) + QLatin1String(", ") +
                   field(QStringLiteral("Width"), QStringLiteral("0")) + QLatin1String(", ");
    text += field(QStringLiteral("WindowState"), QStringLiteral("1")) == QLatin1String("0")
                ? QLatin1String("wsMaximized")
                : QLatin1String("wsNormal");
    RegistryUpdateGuard update(*m_backend);
    if (DeleteSubKey)
        DeleteKey(ASubKey);
    SetValue(AValue, text);
}

// The widths come from "Sizes" in the sub-key's "Columns" child, and only the separator is
// rewritten: "100,50" becomes "100, 50". A missing Sizes value gives an empty text, which reads
// back as no stored widths.
void TQelRegistryEnhanced::ImportListViewInfo(const QString &ASubKey, const QString &AValue,
                                              bool DeleteSubKey) {
    if (m_key.isEmpty() || !KeyExists(ASubKey))
        return;
    const QString sizes =
        ReadVariantAt({FullKeyPath(ASubKey) + QStringLiteral("\\Columns"), QStringLiteral("Sizes")},
                      QString(), false)
            .toString();
    const QString text = sizes.split(QLatin1Char(',')).join(QLatin1String(", "));
    RegistryUpdateGuard update(*m_backend);
    if (DeleteSubKey)
        DeleteKey(ASubKey);
    SetValue(AValue, text);
}
