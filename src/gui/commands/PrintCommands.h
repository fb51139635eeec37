#pragma once

#include "commands/CommandContext.h"
#include "report/TableReport.h"

#include <QObject>

#include <array>

class TQelListView;

// File > Print and File > Export PDF: the active table as it is shown (the columns shown, in
// their order and widths, the rows the filter lets through, in the table's sorted order), with
// a title, the date and page numbers. Print goes through Qt's print preview, from which the user
// prints; Export PDF writes the file whole or not at all.
class PrintCommands : public QObject {
    Q_OBJECT
public:
    PrintCommands(const CommandContext &context, const std::array<TQelListView *, 3> &views);

    void PrintTable();
    void ExportPdf();

    // The report of the active table as it is shown today.
    TableReport ActiveReport() const;

private:
    CommandContext m_context;
    std::array<TQelListView *, 3> m_views;
};
