#pragma once

#include "cefview/qcefconfig.h"

#include <QObject>
#include <QPointer>

class QCoreApplication;
class QWebEngineProfile;

// The process's one web engine context: applies a QCefConfig before the engine starts and keeps
// the profile every view of the application shares (user agent, cache and site-data folder).
// Create it after the application object and before the first view; delete it after the last.
// The engine, with its renderer and helper processes, starts only when the profile is first
// asked for, that is when a page is first needed.
class QCefContext : public QObject
{
    Q_OBJECT
public:
    QCefContext(QCoreApplication *app, int argc, char **argv, const QCefConfig *config);
    ~QCefContext() override;

    // The living context, or null.
    static QCefContext *instance();

    const QCefConfig &cefConfig() const { return m_config; }
    // The shared profile, made (and the engine started) on the first call.
    QWebEngineProfile *profile();
    bool isEngineStarted() const { return !m_profile.isNull(); }
    QString bridgeObjectName() const { return m_config.bridgeObjectName(); }
    QColor backgroundColor() const { return m_config.backgroundColor(); }

    // The engine flags the context sets: those already in the environment followed by the
    // configuration's switches and its log level.
    static QByteArray engineFlags(const QByteArray &existing, const QCefConfig &config);
    // Whether the engine must run without its sandbox: asked for, or the process runs as the
    // superuser (the engine refuses to start sandboxed then).
    static bool needsSandboxDisabled(const QCefConfig &config);

    // Call before the application object is made. Names an OpenGL context that the engine's
    // pages will share, without creating it: neither the application object nor the engine then
    // make one at start, and the OpenGL driver (tens of MiB) loads only when the first page is
    // needed. Without this call the engine makes its context at start as usual.
    static void deferGraphicsSharing();
    // Creates the context named by deferGraphicsSharing(), once; the engine needs it before its
    // first profile or page. Does nothing when nothing was deferred.
    static void createSharedGraphicsContext();

signals:
    // The engine has just started: the profile exists, and the page that asked for it is not
    // made yet.
    void engineStarted(QWebEngineProfile *profile);

private:
    QCefConfig m_config;
    QPointer<QWebEngineProfile> m_profile;
};
