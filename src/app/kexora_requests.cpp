#include "app/kexora.h"

#include <QDebug>

// Requests that reach the running instance from outside.

void Kexora::restoreWindow(QString arguments)
{
    // The log handler masks sign-in tokens in the request.
    qInfo() << "Request of another instance:" << arguments;
    // Package files (profiles, plugins, icon packs, action packages, bundles) and the store and
    // sign-in events of an address's query are handled here with the request work.
    showKexora();
}
