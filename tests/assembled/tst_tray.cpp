// The tray icon of the window on a desktop with a tray (trayer): runs under xvfb, on a private display of its own.
#include "assembledwindow.h"

#include "kxservicestandin.h"

#include "app/kxsystemtrayicon.h"
#include "common/uiprompts.h"
#include "common/utilities_paths.h"
#include "mcp/kxmcpserverdialog.h"
#include "mcp/mcpserver.h"
#include "update/updater.h"

#include <QAction>
#include <QDateTime>
#include <QLabel>
#include <QLineEdit>
#include <QRegularExpression>
#include <QSpinBox>
#include <QTcpServer>
#include <QGuiApplication>
#include <QMenu>
#include <QProcess>
#include <QSettings>
#include <QSystemTrayIcon>

namespace {

QString text(const char *key)
{
    return LanguageUtilities::instance()->getTranslation(QString::fromLatin1(key), QString());
}

QAction *entry(const KXSystemTrayIcon *tray, const char *key)
{
    return tray && tray->contextMenu() ? UiPrompts::findEntry(tray->contextMenu(), text(key)) : nullptr;
}

// The tray's own window of our icon (the tray embeds it), visible or not.
QWidget *trayIconWindow()
{
    for (QWidget *window : QApplication::topLevelWidgets()) {
        if (window->inherits("QSystemTrayIconSys"))
            return window;
    }
    return nullptr;
}

} // namespace

class TestTray : public QObject
{
    Q_OBJECT

    QProcess tray;

private slots:
    void initTestCase()
    {
        QCOMPARE(QGuiApplication::platformName(), QStringLiteral("xcb"));
        tray.start(QStringLiteral("trayer"),
                   {QStringLiteral("--edge"), QStringLiteral("top"), QStringLiteral("--align"), QStringLiteral("right"),
                    QStringLiteral("--widthtype"), QStringLiteral("request"), QStringLiteral("--height"),
                    QStringLiteral("24")});
        QVERIFY2(tray.waitForStarted(KXTest::waitLimitMs), "trayer is needed (scripts/install-deps.sh installs it)");
        QTRY_VERIFY_WITH_TIMEOUT(QSystemTrayIcon::isSystemTrayAvailable(), 10000);
    }
    void cleanupTestCase()
    {
        tray.terminate();
        tray.waitForFinished(KXTest::waitLimitMs);
    }
    void init() { Assembled::prepare(); }

    // The icon draws the application's picture; closing the window leaves the icon in the
    // tray, and "Show App" brings the window back.
    void closingLeavesTheIconAndShowAppBringsTheWindowBack()
    {
        Assembled::Window window;
        QVERIFY(KXTest::waitForExposed(window.get()));
        QTRY_VERIFY(window->systemTrayIcon() && window->systemTrayIcon()->isVisible());
        KXSystemTrayIcon *icon = window->systemTrayIcon();
        QVERIFY(!icon->icon().pixmap(22, 22).isNull());
        QTRY_VERIFY(trayIconWindow() && trayIconWindow()->isVisible());

        QVERIFY(!window->close());
        QVERIFY(!window->isVisible());
        QVERIFY(KXTest::passDelay(200));
        QVERIFY(trayIconWindow() && trayIconWindow()->isVisible());

        QAction *show = entry(icon, "ShowApp");
        QVERIFY(show);
        show->trigger();
        QTRY_VERIFY(window->isVisible());
        QVERIFY(trayIconWindow()->isVisible());
    }

    // The help entries are in the menu from its first moment, and each one does its work.
    void helpEntriesAreInTheMenu()
    {
        Assembled::Window window;
        QTRY_VERIFY(window->systemTrayIcon());
        KXSystemTrayIcon *icon = window->systemTrayIcon();
        QVERIFY(entry(icon, "CheckForUpdatesMenu"));
        QVERIFY(entry(icon, "ConnectionReportMenu"));
        QAction *mcp = entry(icon, "McpServerMenu");
        QVERIFY(mcp);
        mcp->trigger();
        QTRY_VERIFY(!window->findChildren<KXMcpServerDialog *>().isEmpty());
        KXMcpServerDialog *dialog = window->findChildren<KXMcpServerDialog *>().first();
        QVERIFY(dialog->isVisible());
        dialog->close();

        // The report's box is named after the report, and its file after the time it is written.
        UiPrompts::Script script;
        script.then(UiPrompts::Answer::press(QMessageBox::Ok));
        const QString before = QDateTime::fromSecsSinceEpoch(QDateTime::currentSecsSinceEpoch())
                                   .toString(QStringLiteral("yyyy-MM-dd-hh-mm-ss"));
        entry(icon, "ConnectionReportMenu")->trigger();
        const QString after = QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd-hh-mm-ss"));
        QCOMPARE(script.asked().size(), 1);
        const UiPrompts::Request told = script.asked().first();
        QCOMPARE(told.kind, UiPrompts::Kind::Information);
        QCOMPARE(told.title, text("ConnectionReport"));
        QVERIFY2(!told.title.endsWith(QChar(0x2026)) && !told.title.endsWith(QLatin1String("...")),
                 qPrintable(told.title));
        const QRegularExpressionMatch named =
            QRegularExpression(QStringLiteral("InspectionReport-([0-9-]+)\\.txt")).match(told.text);
        QVERIFY2(named.hasMatch(), qPrintable(told.text));
        QVERIFY2(named.captured(1) >= before && named.captured(1) <= after, qPrintable(told.text));
    }

    // The AI tool server's port is a setting the dialog shows; a port another program holds is
    // reported in the log and in the dialog, and choosing a free one starts the server there.
    void aTakenPortIsReportedAndAnotherCanBeChosen()
    {
        QTcpServer other;
        QVERIFY(other.listen(QHostAddress::LocalHost));
        const int taken = other.serverPort();
        mcpServer::setEnabled(true);
        mcpServer::setConfiguredPort(taken);
        QTest::ignoreMessage(QtWarningMsg,
                             QRegularExpression(
                                 QStringLiteral("AI tool server could not listen.*port %1.*taken").arg(taken)));
        Assembled::Window window;
        QTRY_VERIFY(window->systemTrayIcon());
        QVERIFY(window->mcpToolServer());
        QVERIFY(!window->mcpToolServer()->isListening());

        entry(window->systemTrayIcon(), "McpServerMenu")->trigger();
        QTRY_VERIFY(!window->findChildren<KXMcpServerDialog *>().isEmpty());
        KXMcpServerDialog *dialog = window->findChildren<KXMcpServerDialog *>().first();
        QCOMPARE(dialog->portBox()->value(), taken);
        QCOMPARE(dialog->stateLabel()->text(), text("McpServerPortTaken").arg(taken));

        QTcpServer probe;
        QVERIFY(probe.listen(QHostAddress::LocalHost));
        const int free = probe.serverPort();
        probe.close();
        dialog->portBox()->setValue(free);
        emit dialog->portBox()->editingFinished();
        QCOMPARE(mcpServer::configuredPort(), free);
        QVERIFY(window->mcpToolServer() && window->mcpToolServer()->isListening());
        QCOMPARE(window->mcpToolServer()->port(), free);
        QCOMPARE(dialog->stateLabel()->text(), text("McpServerListening").arg(free));
        QCOMPARE(dialog->addressField()->text(), QStringLiteral("http://127.0.0.1:%1/sse").arg(free));
        dialog->close();
    }

    // The start says once in the window that the server does not listen and why; the notice
    // leads to the dialog, where the port can be changed.
    void aTakenPortIsToldAtStartAndLeadsToTheDialog()
    {
        QTcpServer other;
        QVERIFY(other.listen(QHostAddress::LocalHost));
        const int taken = other.serverPort();
        mcpServer::setEnabled(true);
        mcpServer::setConfiguredPort(taken);
        UiPrompts::Script prompts;
        prompts.then(UiPrompts::Answer::press(QMessageBox::Open));
        Assembled::Window window;
        QTRY_VERIFY(!window->findChildren<KXMcpServerDialog *>().isEmpty());
        QList<UiPrompts::Request> notices;
        for (const UiPrompts::Request &request : prompts.asked()) {
            if (request.title == text("McpServerTitle"))
                notices << request;
        }
        QCOMPARE(notices.size(), 1);
        QCOMPARE(notices.first().kind, UiPrompts::Kind::Warning);
        QCOMPARE(notices.first().text, text("McpServerPortTaken").arg(taken));
        QCOMPARE(notices.first().informativeText, text("McpServerNotListeningRisk"));
        KXMcpServerDialog *dialog = window->findChildren<KXMcpServerDialog *>().first();
        QTRY_VERIFY(dialog->isVisible());
        QCOMPARE(dialog->stateLabel()->text(), text("McpServerPortTaken").arg(taken));
        dialog->close();
    }

    // The quiet update check of a start asks the configured service by itself.
    void startAsksTheUpdateServiceQuietly()
    {
        KXServiceStandIn service;
        QSettings(Utilities::getKexoraConfigFilePath(), QSettings::IniFormat)
            .setValue(Updater::serviceKey(), service.baseUrl());
        const QString documentPath = QUrl(Updater::informationAddress()).path();
        Assembled::Window window;
        QTRY_VERIFY_WITH_TIMEOUT(!service.requests("GET", documentPath).isEmpty(), 10000);
        QVERIFY(window->updater());
        QVERIFY(!window->updater()->isVisible());
    }
};

KX_TEST(TestTray)
#include "tst_tray.moc"
