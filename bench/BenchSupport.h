#pragma once

#include "dialogs/Prompter.h"
#include "main/MainWindow.h"
#include "settings/MemoryRegistryBackend.h"
#include "settings/TQelRegistryEnhanced.h"

#include <QElapsedTimer>

#include <algorithm>
#include <functional>
#include <limits>
#include <memory>

// What the benchmark's measurements share.

// The benchmark's answers: No to every question, the file to open to the Open dialog, Cancel to
// everything else; errors are printed, since a measurement of a failed command means nothing.
class BenchPrompter : public Prompter {
public:
    QString openPath;

    bool AskYesNo(const QString &) override { return false; }
    Answer AskYesNoCancel(const QString &) override { return Answer::No; }
    void ShowError(const QString &text) override { qWarning("%s", qPrintable(text)); }
    void ShowWarning(const QString &) override {}
    void ShowInformation(const QString &) override {}
    bool ShowWarningWithCheckBox(const QString &, const QString &) override { return false; }
    int RunModal(QDialog &) override { return 0; }
    void ShowMessage(const QString &, const QString &) override {}
    FileDialogAnswer ChooseOpenFile(const FileDialogRequest &) override { return {openPath, 0}; }
    FileDialogAnswer ChooseSaveFile(const FileDialogRequest &) override { return {}; }
};

// Runs the work `runs` times and returns the fastest, in milliseconds; setup is not timed.
inline double BestOf(int runs, const std::function<void()> &setup,
                     const std::function<void()> &work) {
    double best = std::numeric_limits<double>::max();
    for (int run = 0; run < runs; ++run) {
        if (setup)
            setup();
        QElapsedTimer timer;
        timer.start();
        work();
        best = std::min(best, double(timer.nsecsElapsed()) / 1e6);
    }
    return best;
}

// A main window as the user starts it, on settings of its own, shown, with nothing open yet; its
// Open command opens the file given.
struct BenchWindow {
    BenchPrompter prompter;
    std::unique_ptr<MainWindow> window;

    explicit BenchWindow(const QString &file) {
        prompter.openPath = file;
        MainWindowSetup setup;
        setup.settingsBackend = std::make_shared<MemoryRegistryBackend>();
        setup.prompter = &prompter;
        window = std::make_unique<MainWindow>(setup);
        window->Settings().SetValue("Options\\UseDefaultAppellations", false);
        window->Start({});
        window->show();
    }
};
