#include "cefview/qcefcontext.h"

#include <QCoreApplication>
#include <QDir>
#include <QWebEngineProfile>

#include <unistd.h>

namespace {
QPointer<QCefContext> currentContext;
}

QCefContext::QCefContext(QCoreApplication *app, int argc, char **argv, const QCefConfig *config)
    : QObject(app)
{
    Q_UNUSED(argc)
    Q_UNUSED(argv)
    if (config)
        m_config = *config;

    // The engine reads these when its first profile is created (profile()). The process's own
    // arguments reach it as well: the engine reads the application's command line itself.
    if (needsSandboxDisabled(m_config))
        qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
    const QByteArray flags = engineFlags(qgetenv("QTWEBENGINE_CHROMIUM_FLAGS"), m_config);
    if (!flags.isEmpty())
        qputenv("QTWEBENGINE_CHROMIUM_FLAGS", flags);

    currentContext = this;
}

QCefContext::~QCefContext()
{
    if (currentContext == this)
        currentContext = nullptr;
}

QCefContext *QCefContext::instance()
{
    return currentContext.data();
}

QWebEngineProfile *QCefContext::profile()
{
    if (m_profile)
        return m_profile.data();
    auto *profile = new QWebEngineProfile(QStringLiteral("Kexora"), this);
    if (!m_config.userAgent().isEmpty())
        profile->setHttpUserAgent(m_config.userAgent());
    if (!m_config.cachePath().isEmpty()) {
        QDir().mkpath(m_config.cachePath());
        profile->setCachePath(m_config.cachePath());
        profile->setPersistentStoragePath(QDir(m_config.cachePath()).filePath(QStringLiteral("Storage")));
    }
    m_profile = profile;
    emit engineStarted(profile);
    return profile;
}

QByteArray QCefContext::engineFlags(const QByteArray &existing, const QCefConfig &config)
{
    QStringList parts;
    const QString given = QString::fromLocal8Bit(existing).trimmed();
    if (!given.isEmpty())
        parts.append(given);
    parts.append(config.commandLineArguments());
    if (config.logLevel() != 0)
        parts.append(QStringLiteral("--log-level=%1").arg(config.logLevel()));
    return parts.join(QLatin1Char(' ')).toLocal8Bit();
}

bool QCefContext::needsSandboxDisabled(const QCefConfig &config)
{
    return config.sandboxDisabled() || ::geteuid() == 0;
}
