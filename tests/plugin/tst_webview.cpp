// Loads pages in web views, which need a display: runs under xvfb.
#include "kxtestenv.h"

#include "app/kxstartup.h"
#include "cefview/qcefconfig.h"
#include "cefview/qcefcontext.h"
#include "cefview/qtcefviewwidget.h"
#include "common/utilities_paths.h"

#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

// The application's web view: a local page loads and runs script, its downloads land in the
// folder of their kind (replacing an earlier file only once complete), an early load is
// reloaded once, and popups and new windows get their titles.

class TestWebView : public QObject
{
    Q_OBJECT

    QCefContext *context = nullptr;

    static QString pageWithLinks(QTemporaryDir &folder)
    {
        const QString page = folder.filePath(QStringLiteral("page.html"));
        KXTest::writeFile(page, R"(<!DOCTYPE html><html><body>
<a id="plugin" href="data:application/octet-stream;base64,ZnJlc2g=" download="tool.kxPlugin.zip">p</a>
<a id="escape" href="data:application/octet-stream;base64,ZnJlc2g=" download="../../escape.kxPlugin.zip">e</a>
</body></html>)");
        return page;
    }

private slots:
    void initTestCase()
    {
        QCefConfig config;
        KXStartup::fillChromiumConfig(config);
        context = new QCefContext(qApp, 0, nullptr, &config);
    }

    void cleanupTestCase() { delete context; }

    void init() { KXTest::resetUserData(); }

    void downloadsGoToTheFolderOfTheirKind_data()
    {
        QTest::addColumn<QString>("suggested");
        QTest::addColumn<QString>("folder");
        QTest::newRow("plugin package") << "tool.kxPlugin.zip"
                                        << "plugins";
        QTest::newRow("icon pack") << "set.kxIconPack.zip"
                                   << "icons";
        QTest::newRow("profile package") << "desk.kxProfile.zip"
                                         << "profiles";
        QTest::newRow("other archive") << "notes.zip"
                                       << "downloads";
        QTest::newRow("upper-case suffix") << "clip.MP3"
                                           << "downloads";
        QTest::newRow("sound") << "beep.mp3"
                               << "audio";
        QTest::newRow("video") << "song.mp4"
                               << "audio";
        QTest::newRow("anything else") << "readme.txt"
                                       << "downloads";
        QTest::newRow("path parts dropped") << "../../x/tool.kxPlugin.zip"
                                            << "plugins";
    }
    void downloadsGoToTheFolderOfTheirKind()
    {
        QFETCH(QString, suggested);
        QFETCH(QString, folder);
        const QString target = QtCefViewWidget::downloadTargetFor(suggested);
        QCOMPARE(QFileInfo(target).absolutePath(), Utilities::getAppDataLocation() + QLatin1Char('/') + folder);
        QCOMPARE(QFileInfo(target).fileName(), QFileInfo(suggested).fileName());
    }

    // A local page loads, runs script, and what it downloads replaces the earlier file of that
    // name; a name that climbs out of the folder stays inside it.
    void aLocalPageLoadsAndItsDownloadIsSaved()
    {
        QTemporaryDir folder;
        const QString target = Utilities::getAppDataLocation() + QStringLiteral("/plugins/tool.kxPlugin.zip");
        KXTest::writeFile(target, "old");
        QtCefViewWidget view(pageWithLinks(folder), nullptr);
        QSignalSpy ended(&view, &QCefView::loadEnd);
        QVERIFY(ended.wait(30000));
        QVERIFY(ended.first().at(2).toBool());

        QSignalSpy saved(view.getCefDownloadManager().data(), &QtCefDownloadManager::sigItemDownloadComplete);
        QVERIFY(view.executeJavascript(QCefView::MainFrameID,
                                       QStringLiteral("document.getElementById('plugin').click()"), QString()));
        QVERIFY(saved.wait(30000));
        QCOMPARE(QDir::fromNativeSeparators(saved.first().first().toString()), target);
        QCOMPARE(KXTest::readFile(target), QByteArray("fresh"));
        QVERIFY(!QFile::exists(QtCefDownloadManager::partialPath(target)));
        QCOMPARE(view.getCefDownloadManager()->runningCount(), 0);

        QVERIFY(view.executeJavascript(QCefView::MainFrameID,
                                       QStringLiteral("document.getElementById('escape').click()"), QString()));
        QVERIFY(saved.wait(30000));
        const QString escaped = QDir::fromNativeSeparators(saved.last().first().toString());
        QCOMPARE(QFileInfo(escaped).absolutePath(), Utilities::getAppDataLocation() + QStringLiteral("/plugins"));
        QVERIFY(QFileInfo(escaped).fileName().endsWith(QStringLiteral("escape.kxPlugin.zip")));
        // Scripts in other frames are not reachable here.
        QVERIFY(!view.executeJavascript(7, QStringLiteral("1"), QString()));
    }

    // A shown page puts its own pixels on the screen, not the black of a view whose OpenGL
    // context is missing or not shared.
    void aShownPageDrawsItsOwnPixels()
    {
        QTemporaryDir folder;
        const QString page = folder.filePath(QStringLiteral("colour.html"));
        KXTest::writeFile(page, "<!DOCTYPE html><html><body style='margin:0;background:#3a7bd5'></body></html>");
        QtCefViewWidget view(page, nullptr);
        view.resize(240, 160);
        view.show();
        QSignalSpy ended(&view, &QCefView::loadEnd);
        QVERIFY(ended.wait(30000));
        const auto centre = [&view] { return view.grab().toImage().pixelColor(120, 80); };
        QTRY_COMPARE_WITH_TIMEOUT(centre(), QColor(0x3a, 0x7b, 0xd5), 30000);
    }

    // An early load is reloaded once, a second after the browser exists, unless the load ends
    // first.
    void anEarlyLoadIsReloadedOnce_data()
    {
        QTest::addColumn<bool>("loadEnds");
        QTest::addColumn<int>("reloads");
        QTest::newRow("no load end") << false << 1;
        QTest::newRow("load end in time") << true << 0;
    }
    void anEarlyLoadIsReloadedOnce()
    {
        QFETCH(bool, loadEnds);
        QFETCH(int, reloads);
        QTemporaryDir folder;
        QtCefViewWidget view(pageWithLinks(folder), nullptr);
        QSignalSpy ended(&view, &QCefView::loadEnd);
        QVERIFY(ended.wait(30000));
        QSignalSpy started(&view, &QCefView::loadStart);
        emit view.sigCefBrowserCreated();
        emit view.loadStartBeforeCefBrowserCreate();
        QVERIFY(view.isReloadPending());
        if (loadEnds)
            emit view.loadEnd(view.getBrowserId(), QCefView::MainFrameID, true, 200);
        // Past the second after which the reload comes.
        QVERIFY(KXTest::passDelay(1500));
        QVERIFY(!view.isReloadPending());
        if (reloads)
            QTRY_COMPARE(started.count(), reloads);
        // And no reload after it, past another such second.
        QVERIFY(KXTest::passDelay(1200));
        QCOMPARE(started.count(), reloads);
    }

    void popupsAndNewWindowsGetTitles()
    {
        QtCefViewWidget view(QString(), nullptr);
        QCefSetting settings;
        QString frameName = QStringLiteral("left over");
        bool noScripts = false;
        QVERIFY(!view.onNewPopup(0, QString(), frameName, 0, QRect(), settings, noScripts));
        QCOMPARE(frameName, QString());
        view.setWindowTitle(QStringLiteral("Inspector"));
        QVERIFY(!view.onNewPopup(0, QString(), frameName, 0, QRect(), settings, noScripts));
        QCOMPARE(frameName, QStringLiteral("Inspector"));
        view.setProperty("newPopupTitle", QStringLiteral("Kexora"));
        QVERIFY(!view.onNewPopup(0, QString(), frameName, 0, QRect(), settings, noScripts));
        QCOMPARE(frameName, QStringLiteral("Kexora"));

        QPointer<QCefView> window = view.onNewBrowser(0, QString(), QString(), 0, QRect(0, 0, 320, 200), settings);
        QVERIFY(window);
        QCOMPARE(window->windowTitle(), QStringLiteral("Inspector"));
        QCOMPARE(window->size(), QSize(320, 200));
        QVERIFY(!window->parent());
        window->close();
        QTRY_VERIFY(!window);
    }
};

KX_TEST(TestWebView)
#include "tst_webview.moc"
