#include "app/kexora.h"

#include "app/kxdebugger.h"
#include "catalogue/kxactiontreewidget.h"

#include <QDebug>

// Requests that reach the running instance from outside.

void Kexora::restoreWindow(QString arguments)
{
    // The log handler masks sign-in tokens in the request; a long request is logged only in
    // part, so that no sender can fill the log.
    constexpr qsizetype loggedCharacters = 512;
    if (arguments.size() <= loggedCharacters)
        qInfo() << "Request of another instance:" << arguments;
    else
        qInfo() << "Request of another instance:" << arguments.left(loggedCharacters) << "... (" << arguments.size()
                << "characters)";
    // Package files (profiles, plugins, icon packs, action packages, bundles) are handled here
    // with the request work; the store and sign-in events of an address's query go to the account.
    handleAccountRequest(arguments);
    // Plugin packages are installed by the action list, which asks the user first.
    // The path is taken as it is: file names are case-sensitive here.
    for (const QString &path : arguments.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
        const QString lower = path.toLower();
        if (!lower.endsWith(QLatin1String(".kxplugin")) && !lower.endsWith(QLatin1String(".takivplugin")))
            continue;
        if (kxDebugger)
            kxDebugger->onPrintLog(path);
        if (kxActionTreeWidget)
            kxActionTreeWidget->importThirdPartyPlugins(path);
    }
    showKexora();
}
