#pragma once

#include <QString>

// What the analysis commands need from the window that runs them, and nothing more.
class AnalysisWindowStatus {
public:
    virtual ~AnalysisWindowStatus() = default;

    // The open document's path, or empty: the export dialog starts in its folder.
    virtual QString CurrentDocumentPath() const = 0;
    // Sets the modified mark (the Save command).
    virtual void SetModified() = 0;
    // The window's progress bar; the maximum is 0 for an empty Wines table.
    virtual void SetProgress(qint64 position, qint64 maximum) = 0;
    // The remembered defaults of a new wine, recomputed by the statistics.
    virtual void SetTopCountry(const QString &country) = 0;
    virtual void SetTopVintage(const QString &vintage) = 0;
    virtual void SetTopColor(const QString &color) = 0;
};
