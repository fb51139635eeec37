/*
 * Reads and writes the preferences through the settings store: the check boxes, the recent-file
 * count and the proxy fields as values under "Options\", and the two check lists as sub-keys of
 * their own. A fresh Preferences starts from the built-in lists read from the program's resources.
 * Loading then replaces each field from the store, falling back to the given defaults, the
 * reference list files and the system proxy settings. Saving writes under the same names that
 * loading reads, so each field is read back from the place it was written.
 */
#include "Preferences.h"

#include "CheckListRoutines.h"
#include "TQelRegistryEnhanced.h"
#include "interchange/TextFile.h"
#include "platform/SystemProxy.h"

#include <QFile>

namespace {

// Ends in a backslash so that a name appended to it forms a path, e.g. "Options\UseProxyServer".
const QString kOptions = QStringLiteral("Options\\");

// Sorted as the settings store sorts a saved list, so that the order does not change once the
// list has been saved and read back.
CheckListContent SortedUnchecked(const QStringList &texts) {
    CheckListContent content;
    // The sorted flag is set before the items are added, and the items go in unchecked.
    content.sorted = true;
    ReplaceCheckListItems(content, texts, false);
    return content;
}

QStringList Checked(const CheckListContent &content) {
    QStringList texts;
    // Keeps the list's order and drops every unchecked item.
    for (const auto &item : content.items) {
        if (item.checked)
            texts.append(item.text);
    }
    return texts;
}

QStringList ResourceLines(const QString &path) {
    QFile file(path);
    // A resource that cannot be opened gives an empty list, so that check list starts with no
    // items.
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return DecodeTextFile(file.readAll());
}

bool ReadBool(TQelRegistryEnhanced &store, const QString &name, bool fallback) {
    const QVariant value = store.GetValueDefault(kOptions + name, fallback);
    // A value that comes back as text gives the fallback rather than being parsed; any non-zero
    // number is true, so 2 reads as true and 0 as false.
    return value.typeId() == QMetaType::QString ? fallback : value.toLongLong() != 0;
}

// A saved list when the store has one, else every line of the reference list, checked.
bool LoadCheckList(CheckListContent &content, TQelRegistryEnhanced &store, const QString &subKey,
                   const QString &listPath, QString &message) {
    // A saved key wins even when the reference file exists; the file is read only when the store
    // has no list.
    if (store.KeyExists(subKey)) {
        content = store.GetCheckListBox(subKey, content, true);
        return true;
    }
    const TextFileContent file = ReadTextFile(listPath);
    // On failure the content is left as it was and only the message is set.
    if (!file.ok) {
        message = file.message;
        return false;
    }
    // Lines from the reference file go in checked.
    ReplaceCheckListItems(content, file.lines, true);
    return true;
}

} // namespace

// Both lists start from the built-in resources, sorted and unchecked.
Preferences::Preferences()
    : Countries(SortedUnchecked(BuiltInCountries())),
      GrapeVarieties(SortedUnchecked(BuiltInGrapeVarieties())) {}

QStringList Preferences::CheckedCountries() const {
    return Checked(Countries);
}

QStringList Preferences::CheckedGrapeVarieties() const {
    return Checked(GrapeVarieties);
}

QStringList BuiltInCountries() {
    return ResourceLines(QStringLiteral(":/reference/Countries.def"));
}

QStringList BuiltInGrapeVarieties() {
    return ResourceLines(QStringLiteral(":/reference/GrapeVarieties.def"));
}

PreferencesLoadResult LoadOptionsFromRegistry(Preferences &preferences, TQelRegistryEnhanced &store,
                                              const ReferenceListPaths &paths,
                                              const SystemProxy &systemProxy) {
    Preferences &p = preferences;
    p.HandleDoubleClicksAsPropertiesDisplay =
        ReadBool(store, QStringLiteral("HandleDoubleClicksAsPropertiesDisplay"), true);
    p.PromptBeforeOverwritingFiles =
        ReadBool(store, QStringLiteral("PromptBeforeOverwritingFiles"), true);
    p.AutoPopulateProducers = ReadBool(store, QStringLiteral("AutoPopulateProducers"), true);
    p.AutoPopulateAppellations = ReadBool(store, QStringLiteral("AutoPopulateAppellations"), true);
    p.UseDefaultAppellations = ReadBool(store, QStringLiteral("UseDefaultAppellations"), true);
    p.SortDataOnMultipleColumns =
        ReadBool(store, QStringLiteral("SortDataOnMultipleColumns"), true);
    p.OpenLastOpenedFileAtStartup =
        ReadBool(store, QStringLiteral("OpenLastOpenedFileAtStartup"), true);
    bool ok = false;
    const int recent =
        store.GetValueDefault(kOptions + QStringLiteral("RecentlyUsedFileList"), 5).toInt(&ok);
    // Text that is not a number gives 5, and numbers are clamped, so 250 becomes 100 and -3
    // becomes 0.
    p.RecentlyUsedFileList = ok ? qBound(0, recent, 100) : 5;

    PreferencesLoadResult result;
    QString message;
    // The second list is loaded even when the first fails, and the proxy preferences are read
    // after both.
    if (!LoadCheckList(p.Countries, store, QStringLiteral("Countries"), paths.countries, message)) {
        result.ok = false;
        result.message = message;
    }
    if (!LoadCheckList(p.GrapeVarieties, store, QStringLiteral("Grape Varieties"),
                       paths.grapeVarieties, message)) {
        result.ok = false;
        // When both lists fail, the two messages are joined with a newline.
        result.message = result.message.isEmpty() ? message : result.message + u'\n' + message;
    }

    // The proxy fields default to the system's proxy settings rather than the struct's defaults;
    // the port is kept as text, e.g. 8080 becomes "8080".
    p.UseProxyServer = ReadBool(store, QStringLiteral("UseProxyServer"), systemProxy.useProxy);
    p.ProxyAddress =
        store.GetValueDefault(kOptions + QStringLiteral("ProxyAddress"), systemProxy.address)
            .toString();
    p.ProxyPort = store
                      .GetValueDefault(kOptions + QStringLiteral("ProxyPort"),
                                       QString::number(systemProxy.port))
                      .toString();
    return result;
}

void SaveOptionsToRegistry(const Preferences &p, TQelRegistryEnhanced &store) {
    // Writes each boolean under the same "Options\" path that ReadBool reads.
    const auto setBool = [&store](const char *name, bool value) {
        store.SetValue(kOptions + QLatin1String(name), value);
    };
    setBool("HandleDoubleClicksAsPropertiesDisplay", p.HandleDoubleClicksAsPropertiesDisplay);
    setBool("PromptBeforeOverwritingFiles", p.PromptBeforeOverwritingFiles);
    setBool("AutoPopulateProducers", p.AutoPopulateProducers);
    setBool("AutoPopulateAppellations", p.AutoPopulateAppellations);
    setBool("UseDefaultAppellations", p.UseDefaultAppellations);
    setBool("SortDataOnMultipleColumns", p.SortDataOnMultipleColumns);
    setBool("OpenLastOpenedFileAtStartup", p.OpenLastOpenedFileAtStartup);
    store.SetValue(kOptions + QStringLiteral("RecentlyUsedFileList"), p.RecentlyUsedFileList);
    // The lists are written under the same sub-key names that LoadCheckList looks for.
    store.SetCheckListBox(QStringLiteral("Countries"), p.Countries);
    store.SetCheckListBox(QStringLiteral("Grape Varieties"), p.GrapeVarieties);
    setBool("UseProxyServer", p.UseProxyServer);
    store.SetValue(kOptions + QStringLiteral("ProxyAddress"), p.ProxyAddress);
    store.SetValue(kOptions + QStringLiteral("ProxyPort"), p.ProxyPort);
}
