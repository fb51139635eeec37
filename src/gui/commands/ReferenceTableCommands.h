#pragma once

#include "cellar/CellarColumn.h"

#include <QObject>
#include <QPointer>
#include <QString>

#include <functional>

class MainWindow;
class QDialog;
class QMenu;
class QWidget;
class ReferenceRecordEditor;

// What tells one reference table's commands from the other's.
struct ReferenceTableSetup {
    CellarTableKind kind;
    QString menuSuffix; // ends every name in the context menu: "PopupMenu2", "Add2" ...
    QString addTitle;
    QString modifyTitle;
    QString propertiesTitle;
    // Every change to the rows sets the table's mark, since the lists drawn from the
    // appellations follow them.
    bool marksAppellationsChanged = false;
};

// The commands on the rows of a reference table (Producers, Appellations): Add (Modify when
// exactly one row is selected), Properties, Delete, Clear and Find, with the table's context
// menu. Add and Properties drive the table's editor, which is created once and reused.
class ReferenceTableCommands : public QObject {
    Q_OBJECT
public:
    // Shows a dialog modally and returns its result; tests answer it without exec().
    using ShowModalFunction = std::function<int(QDialog &dialog)>;

    ReferenceTableCommands(MainWindow &window, ReferenceTableSetup setup);

    ReferenceRecordEditor &RecordEditor();
    void SetShowModal(ShowModalFunction showModal) { m_showModal = std::move(showModal); }

    // The table's context menu ("PopupMenu" and the suffix): items "Properties", "Add",
    // "Find", "Clear" and "Delete" with the suffix, prepared each time it opens.
    QMenu *BuildContextMenu(QWidget *parent);
    // Enables the items and sets the caption of Add and the default item from the selection.
    void PrepareContextMenu(QMenu *menu);

    // The tool bar's Add on the table's page: always adds, whatever is selected.
    void AddFromToolBar();
    // A double-click or Enter on the table: Properties, or Add / Modify, as the options say.
    void QelListViewDblClick();

protected:
    virtual ReferenceRecordEditor *CreateEditor() = 0;
    // Properties may make a link in the row clickable; editing never does.
    virtual void UpdateLinkPointer(bool /*properties*/) {}

    MainWindow &Window() { return m_window; }

    void Add();
    void ShowProperties();
    void DeleteRows();
    void ClearRows();
    void Find();

private:
    // Editing or display mode, with the checked countries as the country entries.
    ReferenceRecordEditor &PrepareEditor(bool editable);
    int ShowEditor();
    void MarkModified();

    MainWindow &m_window;
    const ReferenceTableSetup m_setup;
    QPointer<ReferenceRecordEditor> m_editor;
    ShowModalFunction m_showModal;
};
