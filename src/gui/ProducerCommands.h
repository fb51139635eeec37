#pragma once

#include <QObject>
#include <QPointer>

#include <functional>

class MainWindow;
class ProducerEditor;
class QDialog;
class QMenu;
class QWidget;

// The commands on the rows of the Producers table: Add (Modify when exactly one row is
// selected), Properties, Delete, Clear and Find, with the table's context menu. Add and
// Properties drive the producer editor, which is created once and reused.
class ProducerCommands : public QObject {
    Q_OBJECT
public:
    // Shows a dialog modally and returns its result; tests answer it without exec().
    using ShowModalFunction = std::function<int(QDialog &dialog)>;

    explicit ProducerCommands(MainWindow &window);

    ProducerEditor &Editor();
    void SetShowModal(ShowModalFunction showModal) { m_showModal = std::move(showModal); }

    // The table's context menu ("PopupMenu2"): items "Properties2", "Add2", "Find2", "Clear2"
    // and "Delete2", prepared each time it opens.
    QMenu *BuildContextMenu(QWidget *parent);
    // Enables the items and sets the caption of Add and the default item from the selection.
    void PrepareContextMenu(QMenu *menu);

    // The tool bar's Add on the Producers page: always adds, whatever is selected.
    void AddFromToolBar();
    // A double-click or Enter on the table: Properties, or Add / Modify, as the options say.
    void QelListViewDblClick();

public slots:
    void AddProducer();
    void ShowProducerProperties();
    void DeleteProducers();
    void ClearProducers();
    void FindProducer();

private:
    // Editing or display mode, with the checked countries as the country entries.
    ProducerEditor &PrepareEditor(bool editable);
    int ShowEditor();

    MainWindow &m_window;
    QPointer<ProducerEditor> m_editor;
    ShowModalFunction m_showModal;
};
