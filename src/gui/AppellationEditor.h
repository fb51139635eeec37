#pragma once

#include <QDialog>
#include <QStringList>

class Prompter;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

// The dialog in which one row of the Appellations table is entered, changed or shown read-only.
// The commands choose the mode, fill the controls and read them back; everything but exec()
// works on a dialog that is never shown, so it can be filled, checked and read headless.
class AppellationEditor : public QDialog {
    Q_OBJECT
public:
    explicit AppellationEditor(Prompter &prompter, QWidget *parent = nullptr);

    QString Appellation() const;
    void SetAppellation(const QString &text);
    QString Region() const;
    void SetRegion(const QString &text);
    // The chosen entry, or the empty text when none is chosen.
    QString Country() const;
    // Chooses the first entry equal to the text, letter case ignored; blank when there is none.
    void SetCountry(const QString &text);

    // The three cells of an Appellations row, in column order.
    QStringList Values() const;
    void SetValues(const QStringList &cells);

    // Replaces the country entries; the list keeps them sorted and shows blank afterwards.
    void SetCountries(const QStringList &countries);
    QStringList Countries() const;

    // Editing: text fields writable and the country list enabled; otherwise read-only/disabled.
    void SetEditable(bool editable);
    bool IsEditable() const;
    void SetReferenceLine(const QString &text);
    QString ReferenceLine() const;
    void SetReferenceLineVisible(bool visible);
    void SetOKVisible(bool visible);
    // Cancel becomes the default button (Enter closes); otherwise OK is.
    void SetCancelDefault(bool cancelDefault);

    // Shows the dialog modally: QDialog::Accepted for OK, QDialog::Rejected for Cancel.
    int ShowModal();

public slots:
    // What OK does: checks Appellation, Region and Country in that order, reports the first
    // empty one and stays open, else closes with OK. True when the dialog was accepted.
    bool OKButtonClick();

protected:
    void showEvent(QShowEvent *event) override;

private:
    Prompter &m_prompter;
    QLineEdit *m_appellationEdit;
    QLineEdit *m_regionEdit;
    QComboBox *m_countryComboBox;
    QLabel *m_referenceCountLabel;
    QPushButton *m_okButton;
    QPushButton *m_cancelButton;
};
