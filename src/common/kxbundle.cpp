/*
 * Answers the resources folder: the override if one is set, otherwise a path relative to the
 * program, with a mutex guarding the override.
 */
#include "common/kxbundle.h"

#include <QCoreApplication>
#include <QDir>
#include <QMutex>
#include <QMutexLocker>

namespace KXBundle {

namespace {

QMutex &overrideMutex()
{
    // Function-local, so it exists on first use, even during another file's static initialization.
    static QMutex mutex;
    return mutex;
}

QString &overrideFolder()
{
    static QString folder;
    return folder;
}

} // namespace

QString resourcesPath()
{
    {
        QMutexLocker locker(&overrideMutex());
        if (!overrideFolder().isEmpty())
            return QDir::toNativeSeparators(overrideFolder());
    }
    return QDir::toNativeSeparators(QCoreApplication::applicationDirPath() + QStringLiteral("/../Resources"));
}

void setResourcesPathForTesting(const QString &folder)
{
    QMutexLocker locker(&overrideMutex());
    overrideFolder() = folder;
}

} // namespace KXBundle
