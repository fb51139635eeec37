/*
 * Keeps list-shaped settings under a sub-key of Key. Menus and combo boxes are stored as a "Count"
 * value plus strings "Item0", "Item1" and so on, check lists as one 32-bit value per item named by
 * its text, and a font as one text value. Each list setter rebuilds its sub-key inside a
 * RegistryUpdateGuard held on the backend, so items from a longer earlier list do not linger. Each
 * getter starts from the caller's content and returns it unchanged when no Key is set, reading is
 * not allowed, or the sub-key is absent. Counted reads are bounded by ReadListCount.
 */
#include "TQelRegistryEnhanced.h"

#include "RegistryStoreDetail.h"
#include "RegistryUpdateGuard.h"

#include <QCollator>

#include <algorithm>

// The structured layouts: menus, check lists, combo boxes and fonts kept as keys of values.

namespace {

using registry_detail::DecimalInteger;

const QString kCountName = QStringLiteral("Count");
const QString kTextName = QStringLiteral("Text");

// Zero-based, matching the write loops: index 3 gives "Item3".
QString ItemName(int index) {
    return QStringLiteral("Item") + QString::number(index);
}

} // namespace

// ---- Layouts -------------------------------------------------------------------------------

bool TQelRegistryEnhanced::RecreateSubKey(const QString &ASubKey) {
    // Only CreateKey's result is returned; whether DeleteKey succeeded is not checked. The
    // backend's WriteValue opens an existing key and does not create one, so the setters need this
    // to succeed before writing.
    const QString keyPath = FullKeyPath(ASubKey);
    // An empty sub-key is Key itself, which is kept: deleting it would take every setting.
    if (!RegistryBackend::SplitKeyPath(NormalisePath(ASubKey)).isEmpty())
        m_backend->DeleteKey(m_rootKey, keyPath);
    return m_backend->CreateKey(m_rootKey, keyPath);
}

// The bound is loose, because the key's values include "Count" itself and, for combo boxes,
// "Text". Example: three items plus Count make four values, so a stored Count of 100 reads as 4.
// The loop then asks for "Item3", which is missing and comes back as an empty caption.
int TQelRegistryEnhanced::ReadListCount(const QString &keyPath) {
    // A missing or damaged "Count" reads as 0, and no count goes beyond the values the key
    // holds, so that a hostile number cannot make the caller loop for ever.
    const qint32 count = ReadIntegerAt({keyPath, kCountName}).value_or(0);
    const qsizetype values = m_backend->ValueNames(m_rootKey, keyPath).size();
    return int(std::clamp<qsizetype>(count, 0, values));
}

// Count is written before the items. If the sub-key cannot be recreated, nothing is written at
// all.
void TQelRegistryEnhanced::SetMenu(const QString &ASubKey, const QStringList &AMenu) {
    if (m_key.isEmpty() || !CanWrite())
        return;
    RegistryUpdateGuard update(*m_backend);
    if (!RecreateSubKey(ASubKey))
        return;
    const QString keyPath = FullKeyPath(ASubKey);
    m_backend->WriteValue(m_rootKey, keyPath, kCountName,
                          RegistryValue::DWord(quint32(AMenu.size())));
    for (qsizetype i = 0; i < AMenu.size(); ++i)
        m_backend->WriteValue(m_rootKey, keyPath, ItemName(int(i)),
                              RegistryValue::String(AMenu.at(i)));
}

// The empty optional means nothing is stored, unlike an empty list, which is a stored menu with no
// items. A missing item reads as an empty caption, so later captions keep their positions.
std::optional<QStringList> TQelRegistryEnhanced::GetMenu(const QString &ASubKey) {
    if (m_key.isEmpty() || !CanRead())
        return std::nullopt;
    const QString keyPath = FullKeyPath(ASubKey);
    if (!m_backend->KeyExists(m_rootKey, keyPath))
        return std::nullopt;
    const int count = ReadListCount(keyPath);
    QStringList captions;
    captions.reserve(count);
    for (int i = 0; i < count; ++i)
        captions.append(ReadTextAt({keyPath, ItemName(i)}).value_or(QString()));
    return captions;
}

// Each item's text is its value name, and no count is kept. Two items with the same text end up as
// one value that holds the state of the last one written.
void TQelRegistryEnhanced::SetCheckListBox(const QString &ASubKey,
                                           const CheckListContent &ACheckListBox) {
    if (m_key.isEmpty() || !CanWrite())
        return;
    RegistryUpdateGuard update(*m_backend);
    if (!RecreateSubKey(ASubKey))
        return;
    const QString keyPath = FullKeyPath(ASubKey);
    for (const CheckListContent::Item &item : ACheckListBox.items)
        m_backend->WriteValue(m_rootKey, keyPath, item.text,
                              RegistryValue::DWord(item.checked ? 1 : 0));
}

// When the sub-key exists, the caller's items are replaced wholesale by the stored values, in the
// order the backend enumerates them. An existing key with no values therefore gives an empty list.
// The caller's sorted flag decides whether they are sorted. CheckAllFirstTime only applies when
// nothing is stored yet.
CheckListContent TQelRegistryEnhanced::GetCheckListBox(const QString &ASubKey,
                                                       const CheckListContent &ACheckListBox,
                                                       bool CheckAllFirstTime) {
    CheckListContent result = ACheckListBox;
    if (m_key.isEmpty() || !CanRead())
        return result;
    const QString keyPath = FullKeyPath(ASubKey);
    if (m_backend->KeyExists(m_rootKey, keyPath)) {
        result.items.clear();
        for (const QString &name : m_backend->ValueNames(m_rootKey, keyPath)) {
            // A value of another kind than a 32-bit number leaves its item unchecked.
            const bool checked = ReadIntegerAt({keyPath, name}).value_or(0) != 0;
            result.items.append({name, checked});
        }
        if (result.sorted) {
            QCollator collator;
            collator.setCaseSensitivity(Qt::CaseInsensitive);
            // A stable sort keeps names that compare equal regardless of case in enumeration
            // order.
            std::stable_sort(
                result.items.begin(), result.items.end(),
                [&collator](const CheckListContent::Item &a, const CheckListContent::Item &b) {
                    return collator.compare(a.text, b.text) < 0;
                });
        }
    } else if (CheckAllFirstTime) {
        for (CheckListContent::Item &item : result.items)
            item.checked = true;
    }
    return result;
}

// With ShowText false, an empty "Text" is still written, so the key always holds Count, Text and
// the items.
void TQelRegistryEnhanced::SetComboBox(const QString &ASubKey, const ComboBoxContent &AComboBox,
                                       bool ShowText) {
    if (m_key.isEmpty() || !CanWrite())
        return;
    RegistryUpdateGuard update(*m_backend);
    if (!RecreateSubKey(ASubKey))
        return;
    const QString keyPath = FullKeyPath(ASubKey);
    m_backend->WriteValue(m_rootKey, keyPath, kCountName,
                          RegistryValue::DWord(quint32(AComboBox.items.size())));
    m_backend->WriteValue(m_rootKey, keyPath, kTextName,
                          RegistryValue::String(ShowText ? AComboBox.text : QString()));
    for (qsizetype i = 0; i < AComboBox.items.size(); ++i)
        m_backend->WriteValue(m_rootKey, keyPath, ItemName(int(i)),
                              RegistryValue::String(AComboBox.items.at(i)));
}

// With ShowText false, the caller's text is cleared rather than kept whenever the key exists.
// ReadListCount's bound here is the item count plus two.
ComboBoxContent TQelRegistryEnhanced::GetComboBox(const QString &ASubKey,
                                                  const ComboBoxContent &AComboBox, bool ShowText) {
    ComboBoxContent result = AComboBox;
    if (m_key.isEmpty() || !CanRead())
        return result;
    const QString keyPath = FullKeyPath(ASubKey);
    if (!m_backend->KeyExists(m_rootKey, keyPath))
        return result;
    result.items.clear();
    result.text = ShowText ? ReadTextAt({keyPath, kTextName}).value_or(QString()) : QString();
    const int count = ReadListCount(keyPath);
    for (int i = 0; i < count; ++i)
        result.items.append(ReadTextAt({keyPath, ItemName(i)}).value_or(QString()));
    return result;
}

// Writes e.g. "Arial", 10, [Bold|Italic], [<colour>]: the name in quotes, the size, the style
// words joined by '|', then the colour text in brackets. With no styles, the middle bracket pair
// is empty.
void TQelRegistryEnhanced::SetFont(const QString &AValue, const FontDescription &AFont) {
    QStringList styles;
    if (AFont.bold)
        styles.append(QStringLiteral("Bold"));
    if (AFont.italic)
        styles.append(QStringLiteral("Italic"));
    if (AFont.underline)
        styles.append(QStringLiteral("Underline"));
    if (AFont.strikeout)
        styles.append(QStringLiteral("Strikeout"));
    const QString text = QLatin1Char('"') + AFont.name + QLatin1String("\", ") +
                         QString::number(AFont.pointSize) + QLatin1String(", [") +
                         styles.join(QLatin1Char('|')) + QLatin1String("], [") + AFont.colour +
                         QLatin1Char(']');
    WriteAt(LocateValue(AValue), RegistryValue::String(text));
}

// The parse is all or nothing: any missing separator, an unreadable size or a rejected colour
// returns AFont whole. Traced on "Arial", 10, [Bold], [c], the name's closing quote sits at 6, the
// size runs from 9 up to the comma at 11 ("10"), and the styles and colour come from the first and
// last bracket pairs.
FontDescription TQelRegistryEnhanced::GetFont(const QString &AValue, const FontDescription &AFont) {
    const QString text = ReadTextAt(LocateValue(AValue)).value_or(QString());
    // A text without its four fields leaves the font as it is.
    if (!text.startsWith(QLatin1Char('"')))
        return AFont;
    const qsizetype nameEnd = text.indexOf(QLatin1String("\", "), 1);
    if (nameEnd < 0)
        return AFont;
    const qsizetype sizeStart = nameEnd + 3;
    const qsizetype sizeEnd = text.indexOf(QLatin1Char(','), sizeStart);
    // Clamping to 0 stops a failed earlier search (-1) from being passed on as a start position,
    // which QString::indexOf would count from the end. The failure itself is caught by the check
    // below.
    const qsizetype stylesOpen = text.indexOf(QLatin1Char('['), std::max<qsizetype>(sizeEnd, 0));
    const qsizetype stylesClose =
        text.indexOf(QLatin1Char(']'), std::max<qsizetype>(stylesOpen, 0));
    // The colour is taken from the last bracket pair, so it must open after the styles pair closes
    // for the text to be accepted.
    const qsizetype colourOpen = text.lastIndexOf(QLatin1Char('['));
    const qsizetype colourClose = text.lastIndexOf(QLatin1Char(']'));
    if (sizeEnd < 0 || stylesOpen < 0 || stylesClose < 0 || colourOpen <= stylesClose ||
        colourClose < colourOpen)
        return AFont;
    const auto pointSize = DecimalInteger(text.mid(sizeStart, sizeEnd - sizeStart));
    const QString colour = text.mid(colourOpen + 1, colourClose - colourOpen - 1);
    if (!pointSize || !FontDescription::IsColourText(colour))
        return AFont;

    // Members of FontDescription that the text does not carry keep the caller's values.
    FontDescription font = AFont;
    font.name = text.mid(1, nameEnd - 1);
    font.pointSize = *pointSize;
    // An empty styles pair splits into one empty word, which sets no style.
    const QStringList words =
        text.mid(stylesOpen + 1, stylesClose - stylesOpen - 1).split(QLatin1Char('|'));
    font.bold = words.contains(QLatin1String("Bold"));
    font.italic = words.contains(QLatin1String("Italic"));
    font.underline = words.contains(QLatin1String("Underline"));
    font.strikeout = words.contains(QLatin1String("Strikeout"));
    font.colour = colour;
    return font;
}
