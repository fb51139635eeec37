#pragma once

#include <QString>

#include <functional>

// The outcome of reading or writing a cellar document, with a message for the user.
struct DocumentResult {
    bool ok = true;
    QString message; // names the file and the reason when !ok
    qint64 line = 0; // 1-based position of a parse error, 0 when it does not apply
    qint64 column = 0;

    static DocumentResult Success() { return {}; }
    static DocumentResult Failure(const QString &message, qint64 line = 0, qint64 column = 0) {
        return {false, message, line, column};
    }
};

// Called as work advances so that a window can step a progress bar; total may be 0 when unknown.
// Reading counts in bytes of the document's text (the total is known once it is parsed), writing
// in rows. It is called a bounded number of times: every few thousand rows and once at the end.
using DocumentProgress = std::function<void(qint64 done, qint64 total)>;
