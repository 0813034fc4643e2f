#include "app/kexora.h"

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
    showKexora();
}
