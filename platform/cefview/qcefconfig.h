#pragma once

#include <QColor>
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

// How the process's web engine is set up: filled once by the program before the engine starts
// and handed to QCefContext. Plain values; nothing happens until the context applies them.
class QCefConfig
{
public:
    QCefConfig() = default;

    void setUserAgent(const QString &agent) { m_userAgent = agent; }
    QString userAgent() const { return m_userAgent; }

    // The engine's log severity; 0 keeps its default.
    void setLogLevel(int level) { m_logLevel = level; }
    int logLevel() const { return m_logLevel; }

    // Name under which pages reach the application's query object.
    void setBridgeObjectName(const QString &name) { m_bridgeObjectName = name; }
    QString bridgeObjectName() const { return m_bridgeObjectName; }

    // Colour shown behind pages before and where they paint nothing.
    void setBackgroundColor(const QColor &color) { m_backgroundColor = color; }
    QColor backgroundColor() const { return m_backgroundColor; }

    // Off-screen rendering of views; views of this engine always render into their widgets.
    void setWindowlessRenderingEnabled(bool enabled) { m_windowless = enabled; }
    bool windowlessRenderingEnabled() const { return m_windowless; }

    // The engine runs on the application's own event loop either way.
    void setStandaloneMessageLoop(bool enabled) { m_standaloneMessageLoop = enabled; }
    bool standaloneMessageLoop() const { return m_standaloneMessageLoop; }

    // The engine's sandbox stays on unless disabled here, or unless the process runs as the
    // superuser, where the engine cannot start with it.
    void setSandboxDisabled(bool disabled) { m_sandboxDisabled = disabled; }
    bool sandboxDisabled() const { return m_sandboxDisabled; }

    // Whether the process's own command-line switches also reach the engine.
    void setCommandLinePassthroughDisabled(bool disabled) { m_passthroughDisabled = disabled; }
    bool commandLinePassthroughDisabled() const { return m_passthroughDisabled; }

    // Folder of the engine's cache and stored site data.
    void setCachePath(const QString &path) { m_cachePath = path; }
    QString cachePath() const { return m_cachePath; }

    // Engine switches, in the order added; a switch added without value has an empty value.
    void addCommandLineSwitch(const QString &name) { m_switches.append({name, QString()}); }
    void addCommandLineSwitchWithValue(const QString &name, const QString &value) { m_switches.append({name, value}); }
    QList<QPair<QString, QString>> commandLineSwitches() const { return m_switches; }
    // The switches as engine arguments: "--name" or "--name=value".
    QStringList commandLineArguments() const;

private:
    QString m_userAgent;
    int m_logLevel = 0;
    QString m_bridgeObjectName;
    QColor m_backgroundColor = Qt::white;
    bool m_windowless = false;
    bool m_standaloneMessageLoop = true;
    bool m_sandboxDisabled = false;
    bool m_passthroughDisabled = false;
    QString m_cachePath;
    QList<QPair<QString, QString>> m_switches;
};
