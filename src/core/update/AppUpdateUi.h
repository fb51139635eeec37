#pragma once

#include <QString>

struct UpdateOffer;

// What the update check asks of the user interface. The application shows message boxes and
// the "New Version Available" dialog; tests answer and record.
class AppUpdateUi {
public:
    virtual ~AppUpdateUi() = default;

    virtual void ShowError(const QString &text) = 0;
    virtual void ShowInformation(const QString &text) = 0;
    // A confirmation box with Yes and No; true for Yes.
    virtual bool AskYesNo(const QString &text) = 0;
    // Opens a web page in the user's browser.
    virtual void OpenWebPage(const QString &url) = 0;
    // Shows the "New Version Available" dialog modally.
    virtual void ShowNotifyBox(const UpdateOffer &offer) = 0;
};
