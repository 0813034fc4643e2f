#include "cefview/qcefcontext.h"

#include <QCoreApplication>
#include <QDir>
#include <QGuiApplication>
#include <QOpenGLContext>
#include <QScreen>
#include <QWebEngineProfile>

#include <unistd.h>

// Qt's own hook for the global share context (exported by Qt GUI, declared in its private API).
Q_GUI_EXPORT void qt_gl_set_global_share_context(QOpenGLContext *context);

namespace {
QPointer<QCefContext> currentContext;
// The context named before start and created with the first page; it lives as long as the
// process, as the one Qt would have made.
QOpenGLContext *deferredShareContext = nullptr;

// Qt warns when the attribute changes after start; here that is the point, so the one warning
// is dropped and everything else goes on to the installed handler.
QtMessageHandler forwardedHandler = nullptr;
void dropLateAttributeWarning(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    if (type == QtWarningMsg && message.contains(QLatin1String("must be set before QCoreApplication is created")))
        return;
    if (forwardedHandler)
        forwardedHandler(type, context, message);
}
} // namespace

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
    createSharedGraphicsContext();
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

void QCefContext::deferGraphicsSharing()
{
    if (deferredShareContext || QCoreApplication::instance())
        return;
    deferredShareContext = new QOpenGLContext;
    qt_gl_set_global_share_context(deferredShareContext);
}

void QCefContext::createSharedGraphicsContext()
{
    if (!deferredShareContext || deferredShareContext->isValid())
        return;
    // Made before the application object, the context knows no screen yet.
    deferredShareContext->setScreen(QGuiApplication::primaryScreen());
    deferredShareContext->setFormat(QSurfaceFormat::defaultFormat());
    if (!deferredShareContext->create())
        qWarning("The OpenGL context shared by the web pages could not be created.");
    // Widgets that draw with OpenGL share with the global context only when this is set.
    forwardedHandler = qInstallMessageHandler(dropLateAttributeWarning);
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    qInstallMessageHandler(forwardedHandler);
    forwardedHandler = nullptr;
}
