#pragma once

#include <QObject>
#include <QPointer>

#include <functional>

class AppellationEditor;
class MainWindow;
class QDialog;
class QMenu;
class QWidget;

// The commands on the rows of the Appellations table: Add (Modify when exactly one row is
// selected), Properties, Delete, Clear and Find, with the table's context menu. Add and
// Properties drive the appellation editor, which is created once and reused.
class AppellationCommands : public QObject {
    Q_OBJECT
public:
    // Shows a dialog modally and returns its result; tests answer it without exec().
    using ShowModalFunction = std::function<int(QDialog &dialog)>;

    explicit AppellationCommands(MainWindow &window);

    AppellationEditor &Editor();
    void SetShowModal(ShowModalFunction showModal) { m_showModal = std::move(showModal); }

    // The table's context menu ("PopupMenu3"): items "Properties3", "Add3", "Find3", "Clear3"
    // and "Delete3", prepared each time it opens.
    QMenu *BuildContextMenu(QWidget *parent);
    // Enables the items and sets the caption of Add and the default item from the selection.
    void PrepareContextMenu(QMenu *menu);

    // The tool bar's Add on the Appellations page: always adds, whatever is selected.
    void AddFromToolBar();
    // A double-click or Enter on the table: Properties, or Add / Modify, as the options say.
    void QelListViewDblClick();

public slots:
    void AddAppellation();
    void ShowAppellationProperties();
    void DeleteAppellations();
    void ClearAppellations();
    void FindAppellation();

private:
    // Editing or display mode, with the checked countries as the country entries.
    AppellationEditor &PrepareEditor(bool editable);
    int ShowEditor();

    MainWindow &m_window;
    QPointer<AppellationEditor> m_editor;
    ShowModalFunction m_showModal;
};
