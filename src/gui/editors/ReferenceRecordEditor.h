#pragma once

#include <QDialog>
#include <QStringList>

class Prompter;
class QComboBox;
class QGridLayout;
class QLabel;
class QLineEdit;
class QPushButton;

// The names and texts that tell one reference table's editor from the other's: the first
// field is the row's key (the producer or the appellation).
struct ReferenceRecordTexts {
    QString dialogName;    // the dialog's objectName
    QString keyName;       // the key field's objectName
    QString keyLabel;      // the label above the key field
    QString referenceLine; // what the reference line shows before the first Properties
    QString keyMissing;    // the error when OK finds the key empty
};

// The dialog in which one row of a reference table (Producers, Appellations) is entered,
// changed or shown read-only: the key, Region and Country fields, the reference line, OK and
// Cancel. The commands choose the mode, fill the controls and read them back; everything but
// exec() works on a dialog that is never shown, so it can be filled, checked and read headless.
class ReferenceRecordEditor : public QDialog {
    Q_OBJECT
public:
    ReferenceRecordEditor(Prompter &prompter, const ReferenceRecordTexts &texts,
                          QWidget *parent = nullptr);

    QString Key() const;
    void SetKey(const QString &text);
    QString Region() const;
    void SetRegion(const QString &text);
    // The chosen entry, or the empty text when none is chosen.
    QString Country() const;
    // Chooses the first entry equal to the text, letter case ignored; blank when there is none.
    void SetCountry(const QString &text);

    // The cells of a row, in column order: key, region and country, then the table's own.
    virtual QStringList Values() const;
    virtual void SetValues(const QStringList &cells);

    // Replaces the country entries; the list keeps them sorted and shows blank afterwards.
    void SetCountries(const QStringList &countries);
    QStringList Countries() const;

    // Editing: text fields writable and the country list enabled; otherwise read-only/disabled.
    virtual void SetEditable(bool editable);
    bool IsEditable() const;
    void SetReferenceLine(const QString &text);
    QString ReferenceLine() const;
    void SetReferenceLineVisible(bool visible);
    void SetOKVisible(bool visible);
    // Cancel becomes the default button (Enter closes); otherwise OK is.
    void SetCancelDefault(bool cancelDefault);

public slots:
    // What OK does: checks the key, Region and Country in that order, reports the first empty
    // one and stays open, else closes with OK. True when the dialog was accepted.
    bool OKButtonClick();

protected:
    // Adds a labelled field across the dialog below the others, next in the tab order
    // before OK.
    void AddWideField(const QString &label, QWidget *field);

    void showEvent(QShowEvent *event) override;

private:
    Prompter &m_prompter;
    QString m_keyMissing;
    QLineEdit *m_keyEdit;
    QLineEdit *m_regionEdit;
    QComboBox *m_countryComboBox;
    QLabel *m_referenceCountLabel;
    QPushButton *m_okButton;
    QPushButton *m_cancelButton;
    QGridLayout *m_fields;
    QWidget *m_lastField; // the field that Tab leaves for OK
};
