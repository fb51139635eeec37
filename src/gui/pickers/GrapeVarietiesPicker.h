#pragma once

#include <QDialog>
#include <QPoint>
#include <QStringList>

class QListWidget;
class QPushButton;
class QToolButton;

// The dialog in which the grape varieties of a wine are chosen and put in order: the available
// varieties on the left (kept sorted), the chosen ones on the right in the user's order. Entries
// move with the arrow buttons, a double-click or drag and drop; dragging inside the right list
// reorders it.
class GrapeVarietiesPicker : public QDialog {
    Q_OBJECT
public:
    enum class PickerList { Available, Selected };

    explicit GrapeVarietiesPicker(QWidget *parent = nullptr);

    // The available entries are sorted (letter case ignored); the selected ones keep their order.
    void SetAvailableItems(const QStringList &items);
    void SetSelectedItems(const QStringList &items);
    QStringList AvailableItems() const;
    QStringList SelectedItems() const;

    // Moves the available list's current entry to the end of the selected list.
    void RightSpeedButtonClick();
    // Moves the selected list's current entry to its sorted place in the available list.
    void LeftSpeedButtonClick();

    // A drop on the available list moves the selected list's current entry back, wherever the
    // drag started.
    void AvailableGrapeVarietiesListBoxDragDrop(PickerList source);
    // A drop on the selected list. From the available list its current entry is appended. From
    // the selected list itself, the entry at pressRow (the entry under the last press, -1 when
    // the press was not on an entry) takes the place of the entry at dropRow (-1 or past the end:
    // a drop below the last entry, which moves it to the end).
    void SelectedGrapeVarietiesListBoxDragDrop(PickerList source, int pressRow, int dropRow);
    // Remembers where a mouse button was last pressed in the selected list, for reordering.
    void SelectedGrapeVarietiesListBoxMouseDown(const QPoint &position);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    void InsertAvailable(const QString &text);
    bool HandleDragEvent(QListWidget *target, QEvent *event);

    QListWidget *m_available;
    QListWidget *m_selected;
    QToolButton *m_left;
    QToolButton *m_right;
    QPushButton *m_ok;
    QPushButton *m_cancel;
    QPoint m_selectedPressPosition{-1, -1};
};
