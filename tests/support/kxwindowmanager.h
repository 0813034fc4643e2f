#pragma once

#include "kxtestwait.h"
#include "x11testwindow.h"

#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QTemporaryDir>

namespace KXTest {

// A real window manager on the test's display, as on a desktop: windows get frames and stand
// where it places them, not at 0,0. It ends with the object.
class WindowManager
{
public:
    WindowManager()
    {
        // Its own settings, not those of whoever runs the tests.
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("HOME"), m_home.path());
        environment.insert(QStringLiteral("XDG_CONFIG_HOME"), m_home.path() + QStringLiteral("/.config"));
        m_process.setProcessEnvironment(environment);
        m_process.setProcessChannelMode(QProcess::MergedChannels);
        m_process.setProgram(QStringLiteral("openbox"));
        m_process.setArguments({QStringLiteral("--sm-disable")});
    }
    ~WindowManager()
    {
        if (m_process.state() == QProcess::NotRunning)
            return;
        m_process.terminate();
        if (!m_process.waitForFinished(waitLimitMs))
            m_process.kill();
        m_process.waitForFinished(waitLimitMs);
    }
    // Started and managing the display (scripts/install-deps.sh installs it).
    bool start()
    {
        m_process.start();
        return m_process.waitForStarted(30000)
               && waitFor([this] { return X11TestWindow::windowManagerRunning() || !running(); }, 30000) && running();
    }
    bool running() const { return m_process.state() != QProcess::NotRunning; }
    QString output() { return QString::fromLocal8Bit(m_process.readAll()) + m_process.errorString(); }

private:
    QTemporaryDir m_home;
    QProcess m_process;
};

} // namespace KXTest
