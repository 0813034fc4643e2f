#pragma once

// Signing in as a user does: the account button's "Login" opens the sign-in page in the
// browser, and the page sends the browser back to the program's loopback address with the
// token. The browser is the test's: the program's address opener is stood in for by the test,
// which hands the last address it was given to signInThroughTheBrowser.

#include "assembledwindow.h"

#include "account/kxuserbutton.h"
#include "app/kxtoolbarwidget.h"
#include "common/utilities_paths.h"
#include "edition/kxcoreconfiguration.h"

#include <QMenu>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QSettings>
#include <QUrlQuery>

#include <functional>
#include <memory>

namespace Assembled {

// The account service at `serviceBase` (none when empty) and the Plavud site
// "https://plavud.test/", the common one and the current edition's, as the settings file names
// them for the next window.
inline void configureAccountSites(const QString &serviceBase)
{
    QSettings settings(Utilities::getKexoraConfigFilePath(), QSettings::IniFormat);
    if (!serviceBase.isEmpty())
        settings.setValue(QStringLiteral("AccountService/BaseUrl"), serviceBase);
    settings.setValue(QStringLiteral("PlavudSite/BaseUrl"), QStringLiteral("https://plavud.test/"));
    settings.setValue(QStringLiteral("PlavudSite/BaseUrl_") + KXCoreConfiguration::getSoftwareUUID(),
                      QStringLiteral("https://plavud.test/"));
}

// True once the program took the browser back with `token` (the loopback answered 200).
inline bool signInThroughTheBrowser(const Window &window, const std::function<QUrl()> &lastOpened, const QString &token)
{
    KXUserButton *account = window->toolbarRight()->userButton();
    if (!account)
        return false;
    QAction *login = nullptr;
    const QString loginText = LanguageUtilities::instance()->getTranslation(QStringLiteral("Login"), QString());
    for (QAction *action : account->menu()->actions()) {
        if (action->text() == loginText)
            login = action;
    }
    if (!login)
        return false;
    login->trigger();
    if (!KXTest::waitFor([&] { return lastOpened().isValid(); }))
        return false;
    const QUrlQuery page(lastOpened());
    QUrl back(page.queryItemValue(QStringLiteral("redirect_uri"), QUrl::FullyDecoded));
    if (!back.isValid() || back.host() != QStringLiteral("127.0.0.1"))
        return false;
    QUrlQuery carried;
    carried.addQueryItem(QStringLiteral("state"), page.queryItemValue(QStringLiteral("state")));
    carried.addQueryItem(QStringLiteral("token"), QString::fromLatin1(QUrl::toPercentEncoding(token)));
    back.setQuery(carried);
    QNetworkAccessManager browser;
    std::unique_ptr<QNetworkReply> redirect(browser.get(QNetworkRequest(back)));
    if (!KXTest::waitFor([&] { return redirect->isFinished(); }))
        return false;
    return redirect->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt() == 200;
}

} // namespace Assembled
