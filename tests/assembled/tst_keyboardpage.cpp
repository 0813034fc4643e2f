// The keyboard's own settings page in the window's web view: runs under xvfb (web engine).
#include "pluginsupport.h"

#include "kxwebpagetest.h"

#include "cefview/qtcefviewwidget.h"
#include "device/devicepacket.h"
#include "keyboard/yiflan8prowebwidget.h"

// A keyboard whose scene is its keyboard profile shows the shipped settings page; every change
// the user makes there is a query the window answers in upper case, and reaches the keyboard.
class TestKeyboardPage : public QObject
{
    Q_OBJECT

    QCefContext *context = nullptr;
    std::unique_ptr<Assembled::Window> window;
    std::shared_ptr<KXVirtualDevice> pad;
    QtCefViewWidget *web = nullptr;

    static QVariant run(QtCefViewWidget *view, const QString &code)
    {
        return KXWebPageTest::evaluate(view, code);
    }

private slots:
    void initTestCase()
    {
        context = KXWebPageTest::startWebEngine();
        Assembled::prepare();
        // The user's keyboard profile, as the profile list keeps it.
        const QString folder = AssembledPlugins::installProfile(QStringLiteral("Yiflan8ProUS"), QStringLiteral("KBW00001"),
                                                                QJsonObject());
        QJsonObject manifest = QJsonDocument::fromJson(KXTest::readFile(folder + QStringLiteral("/manifest.json"))).object();
        manifest.insert(QStringLiteral("Name"), QStringLiteral("Keyboard"));
        KXTest::writeFile(folder + QStringLiteral("/manifest.json"), QJsonDocument(manifest).toJson());

        pad = Assembled::addKeypads(QStringLiteral("Yiflan8ProUS:KBW00001")).first();
        window = std::make_unique<Assembled::Window>(context);
        KXDeviceDisplayWidget *view = window->waitForKeypad(QStringLiteral("Yiflan8ProUS"), QStringLiteral("KBW00001"));
        QVERIFY(view);
        QTRY_VERIFY_WITH_TIMEOUT(window->shownView() == view && view->getCurrentDevice()->isHidDeviceOpen(), 10000);
        auto *page = view->findChild<Yiflan8proWebWidget *>();
        QVERIFY(page);
        QTRY_VERIFY_WITH_TIMEOUT(page->isVisible(), 10000);
        web = page->findChild<QtCefViewWidget *>();
        QVERIFY(web);
        // The shipped page, copied into the application data, with its settings.
        QVERIFY(QFileInfo::exists(KeyboardWebBundle::pageFile()));
        QCOMPARE(KeyboardWebBundle::localVersion(), QStringLiteral("1.0.0"));
        QTRY_VERIFY_WITH_TIMEOUT(run(web, QStringLiteral("document.querySelectorAll('#styles .choice').length")).toInt() == 5,
                                 20000);
        QCOMPARE(run(web, QStringLiteral("document.getElementById('light-mode').options.length")).toInt(), 10);
    }

    void cleanupTestCase()
    {
        web = nullptr;
        window.reset();
        pad.reset();
        delete context;
    }

    void settingReachesTheKeyboard_data()
    {
        QTest::addColumn<QString>("change");
        QTest::addColumn<QString>("status");
        QTest::addColumn<QByteArray>("packet");
        const QString slider = QStringLiteral("var s = document.getElementById('%1'); s.value = %2; "
                                              "s.dispatchEvent(new Event('change'));");
        QTest::newRow("brightness") << slider.arg("light-level").arg(4) << "Brightness: 4"
                                    << DevicePacket::lightingBrightness(4);
        QTest::newRow("speed") << slider.arg("light-speed").arg(6) << "Speed: 6" << DevicePacket::lightingSpeed(6);
        QTest::newRow("effect") << slider.arg("light-mode").arg("'7'") << "Effect: Effect 8" << DevicePacket::lightingMode(7);
        const QString layout = QStringLiteral("document.querySelector('.choice[data-value=\"%1\"]').click();");
        QTest::newRow("layout windows") << layout.arg("windows") << "Layout: Windows" << DevicePacket::keyboardSystem(true);
        QTest::newRow("layout mac") << layout.arg("mac") << "Layout: Mac" << DevicePacket::keyboardSystem(false);
        QTest::newRow("key-cap style") << "document.querySelector('#styles .choice[data-value=\"3\"]').click();"
                                       << "Key-cap style: Style 3" << DevicePacket::styleSelectQueued(2);
    }

    void settingReachesTheKeyboard()
    {
        QFETCH(QString, change);
        QFETCH(QString, status);
        QFETCH(QByteArray, packet);
        QVERIFY(web);
        const quint64 before = pad->recordCount();
        run(web, change);
        // The page shows the change once the window has answered its query.
        QTRY_COMPARE_WITH_TIMEOUT(run(web, QStringLiteral("document.getElementById('status').textContent")).toString(),
                                  status, 10000);
        auto received = [&] {
            for (const KXVirtualLogEntry &entry : pad->log()) {
                if (entry.sequence > before && entry.record.data == packet)
                    return true;
            }
            return false;
        };
        QTRY_VERIFY2_WITH_TIMEOUT(received(), qPrintable(packet.toHex()), 10000);
    }
};

KX_TEST(TestKeyboardPage)
#include "tst_keyboardpage.moc"
