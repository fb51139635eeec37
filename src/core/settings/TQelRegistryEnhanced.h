#pragma once

#include "CheckListContent.h"
#include "ComboBoxContent.h"
#include "FontDescription.h"
#include "FormInfoResult.h"
#include "FormPlacement.h"
#include "RegistryBackend.h"
#include "text/LangType.h"

#include <QList>
#include <QSize>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <array>
#include <memory>
#include <optional>

// Access asked for when a key is opened: everything, reading (kExecute reads too), or writing.
enum class TAccess { kAllAccess, kExecute, kRead, kWrite };
// How values without a registry kind of their own are written, and binary values read.
enum class TBinaryType {
    btNone,
    btEncryptString,
    btExpandString,
    btBinary32BitMax,
    btBinary32BitMin
};
enum class TSearchOption { opValue, opData, opValueData, opKey };

// The settings store: typed values addressed by paths below the main key `Key`, and the layouts
// that save and restore a window's placement, a menu, a check list, a combo box, a font and the
// column widths of a list view. It holds nothing open between calls; the backend is the
// registry (or what stands in for it).
//
// Paths: a key path ("History Lists\Open") is a sub-key of Key, empty for Key itself; a value
// path ("Options\ProxyPort") names the value "ProxyPort" in the sub-key "Options", and a path
// without "\" ("TopCountry") a value of Key itself.
//
// Failures are silent: a write that cannot be made does nothing, a read gives its default (or
// an invalid QVariant). ERegistryEnhanced is thrown only when RaiseExceptions is set, for a
// value of a kind the store does not handle and for a text file that cannot be opened.
class TQelRegistryEnhanced {
public:
    // Binary values up to this size are read; the size of a larger one is all that is known.
    static constexpr int kBinaryBufferSize = 2048;

    explicit TQelRegistryEnhanced(std::shared_ptr<RegistryBackend> backend);
    TQelRegistryEnhanced(const TQelRegistryEnhanced &) = delete;
    TQelRegistryEnhanced &operator=(const TQelRegistryEnhanced &) = delete;

    TAccess Access() const { return m_access; }
    void SetAccess(TAccess access) { m_access = access; }
    TBinaryType BinaryType() const { return m_binaryType; }
    void SetBinaryType(TBinaryType binaryType) { m_binaryType = binaryType; }
    QString Key() const { return m_key; }
    void SetKey(const QString &key) { m_key = key; }
    TLangType LangType() const { return m_langType; }
    void SetLangType(TLangType langType) { m_langType = langType; }
    bool RaiseExceptions() const { return m_raiseExceptions; }
    void SetRaiseExceptions(bool raise) { m_raiseExceptions = raise; }
    TRootKey RootKey() const { return m_rootKey; }
    void SetRootKey(TRootKey rootKey) { m_rootKey = rootKey; }
    // Filled by Search.
    const QStringList &EntriesFound() const { return m_entriesFound; }

    RegistryBackend &Backend() const { return *m_backend; }

    // Single values.
    bool KeyExists(const QString &ASubKey);
    bool ValueExists(const QString &AValue);
    void SetValue(const QString &AValue, const QVariant &AValueData);
    void SetTypedValue(const QString &AValue, const QVariant &AValueData, TBinaryType ABinaryType);
    QVariant GetValue(const QString &AValue);
    QVariant GetValueDefault(const QString &AValue, const QVariant &AValueDataDefault);
    QVariant GetTypedValue(const QString &AValue, TBinaryType ABinaryType);
    QVariant GetTypedValueDefault(const QString &AValue, const QVariant &AValueDataDefault,
                                  TBinaryType ABinaryType);
    bool DeleteValue(const QString &AValue);
    bool CopyValue(const QString &OldValue, const QString &NewValue);
    bool RenameValue(const QString &OldValue, const QString &NewValue);

    // Keys.
    void GetValueNames(const QString &ASubKey, QStringList &AList);
    int CountValueNames(const QString &ASubKey);
    void GetSubKeys(const QString &ASubKey, QStringList &AList);
    int CountSubKeys(const QString &ASubKey);
    bool DeleteKey(const QString &AKey);
    bool CopyKey(const QString &OldKey, const QString &NewKey);
    bool RenameKey(const QString &OldKey, const QString &NewKey);
    void Search(const QString &ASubKey, const QString &AString, TSearchOption ASearchOption,
                bool Recursive);

    // Text files.
    void SaveKeyContentToFile(const QString &ASubKey, const QString &AFilename,
                              const QString &ABreakString);
    void LoadKeyContentFromFile(const QString &ASubKey, const QString &AFilename,
                                const QString &ABreakString);
    void ExportKeyToRegFile(const QString &ASubKey, const QString &AFileName);

    void SetEncryptionParameters(const QString &ABaseKey, qint32 ADecryptKey);

    // Window placement: "Height, Left, Top, Width, wsNormal" (or wsMaximized, or nothing after
    // the last ", " for a minimized window).
    void SetFormInfo(const QString &AValue, const FormPlacement &AForm);
    // AForm is the window's current placement; a placement is restored from the stored text or,
    // when nothing is stored and CenterDefault is set, centred on a screen of screenSize. The
    // warning is set when the key exists and the window does not keep its designed position.
    FormInfoResult GetFormInfo(const QString &AValue, const FormPlacement &AForm,
                               const QSize &screenSize, bool CenterDefault, bool positionIsDesigned,
                               const QString &formClassName);

    // A menu's captions under "Count" and "Item0", "Item1" ...; GetMenu gives nothing (the
    // menu stays as it is) when the sub-key is missing.
    void SetMenu(const QString &ASubKey, const QStringList &AMenu);
    std::optional<QStringList> GetMenu(const QString &ASubKey);

    // One 32-bit value per item, named after its text, 1 when checked.
    void SetCheckListBox(const QString &ASubKey, const CheckListContent &ACheckListBox);
    CheckListContent GetCheckListBox(const QString &ASubKey, const CheckListContent &ACheckListBox,
                                     bool CheckAllFirstTime);

    void SetComboBox(const QString &ASubKey, const ComboBoxContent &AComboBox, bool ShowText);
    ComboBoxContent GetComboBox(const QString &ASubKey, const ComboBoxContent &AComboBox,
                                bool ShowText);

    // "\"Segoe UI\", 11, [Bold|Italic], [clWindowText]".
    void SetFont(const QString &AValue, const FontDescription &AFont);
    FontDescription GetFont(const QString &AValue, const FontDescription &AFont);

    // Column widths joined by ", ".
    void SetListViewInfo(const QString &AValue, const QList<int> &AColumnWidths);
    QList<int> GetListViewInfo(const QString &AValue, const QList<int> &AColumnWidths);

    // Conversions from the older layouts (one value per field).
    void ImportFormInfo(const QString &ASubKey, const QString &AValue, bool DeleteSubKey);
    void ImportListViewInfo(const QString &ASubKey, const QString &AValue, bool DeleteSubKey);

    // The key paths, as the backend is given them.
    static QString NormalisePath(const QString &path);
    QString FullKeyPath(const QString &ASubKey) const;

private:
    enum class ErrorKind { UnknownDataType, CantOpenFile };
    struct ValueLocation {
        QString keyPath;
        QString name;
    };

    ValueLocation LocateValue(const QString &AValue) const;
    bool CanRead() const;
    bool CanWrite() const;
    [[noreturn]] void Raise(ErrorKind kind) const;
    void RaiseIfAsked(ErrorKind kind) const;

    RegistryValue ReadAt(const ValueLocation &location);
    bool WriteAt(const ValueLocation &location, const RegistryValue &value);
    QVariant ReadVariantAt(const ValueLocation &location, const QVariant &defaultValue,
                           bool forGetValue);
    std::optional<QString> ReadTextAt(const ValueLocation &location);
    std::optional<qint32> ReadIntegerAt(const ValueLocation &location);
    // Deletes the sub-key with everything in it and creates it again; false when it cannot.
    bool RecreateSubKey(const QString &ASubKey);
    int ReadListCount(const QString &keyPath);
    void SearchKey(const QString &keyPath, const QString &AString, TSearchOption ASearchOption,
                   bool Recursive);
    QString BuildRegFileText(const QString &keyPath, bool utf8, bool *lossless);

    // Scrambles a text for btEncryptString. This is obfuscation, not encryption: it keeps a
    // casual reader from seeing the text, nothing more; the two parameters are not secret.
    QString ObfuscateString(const QString &text) const;
    std::optional<QString> RevealString(const QString &text) const;

    std::shared_ptr<RegistryBackend> m_backend;
    TAccess m_access = TAccess::kAllAccess;
    TBinaryType m_binaryType = TBinaryType::btNone;
    QString m_key;
    TLangType m_langType = TLangType::ltEnglish;
    bool m_raiseExceptions = false;
    TRootKey m_rootKey = TRootKey::hkCurrentUser;
    QStringList m_entriesFound;
    std::array<quint8, kBinaryBufferSize> m_binaryBuffer{};
    QString m_encryptionBaseKey;
    qint32 m_decryptKey = 0;
};
