// The keyboard's own settings page in the window's web view: runs under xvfb (web engine).
#include "assembledwindow.h"

#include "kxwebpagetest.h"

#include "cefview/qtcefviewwidget.h"
#include "cell/kxactioncanvaslabel.h"
#include "inspector/kxpropertyinspectorwidget.h"
#include "keysupport.h"
#include "device/devicepacket.h"
#include "keyboard/yiflan8prowebwidget.h"
#include "profileui/kxdeviceprofilemanagewidget.h"

// A new keyboard starts on the keyboard profile the program ships for it and shows the shipped
// settings page under its keys; every change the user makes there is a query the window answers
// in upper case, and reaches the keyboard.
class TestKeyboardPage : public QObject
{
    Q_OBJECT

    QCefContext *context = nullptr;
    std::unique_ptr<Assembled::Window> window;
    std::shared_ptr<KXVirtualDevice> pad;
    QtCefViewWidget *web = nullptr;

    static QVariant run(QtCefViewWidget *view, const QString &code) { return KXWebPageTest::evaluate(view, code); }

    // A new user plugs in the keyboard: the window provisions its profiles on its own.
    void open(const QString &model)
    {
        Assembled::prepare();
        const QString serial = QStringLiteral("KBW00001");
        pad = Assembled::addKeypads(model + QLatin1Char(':') + serial).value(0);
        QVERIFY(pad);
        window = std::make_unique<Assembled::Window>(context);
        KXDeviceDisplayWidget *view = window->waitForKeypad(model, serial);
        QVERIFY(view);
        QTRY_VERIFY_WITH_TIMEOUT(window->shownView() == view && view->getCurrentDevice()->isHidDeviceOpen(), 10000);
        // The scene it shows is the shipped keyboard profile.
        QTRY_COMPARE((*window)->profilePanel()->entryOf((*window)->profilePanel()->getCurrentClickedButton()).name,
                     QStringLiteral("Keyboard"));
        auto *page = view->findChild<Yiflan8proWebWidget *>();
        QVERIFY(page);
        QTRY_VERIFY_WITH_TIMEOUT(page->isVisible(), 10000);
        web = page->findChild<QtCefViewWidget *>();
        QVERIFY(web);
        // The shipped page, copied into the application data, with its settings.
        QVERIFY(QFileInfo::exists(KeyboardWebBundle::pageFile()));
        QCOMPARE(KeyboardWebBundle::localVersion(), QStringLiteral("1.1.0"));
        QTRY_VERIFY_WITH_TIMEOUT(run(web, QStringLiteral("document.querySelectorAll('#styles .choice').length")).toInt()
                                     == 5,
                                 20000);
        QCOMPARE(run(web, QStringLiteral("document.getElementById('light-mode').options.length")).toInt(), 10);
    }

    // Runs the page change and waits for the page's answer and the keyboard's packet.
    void change(const QString &code, const QString &status, const QByteArray &packet)
    {
        QVERIFY(web && pad);
        const quint64 before = pad->recordCount();
        run(web, code);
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

    static QString slider(const char *id, const QString &value)
    {
        return QStringLiteral("var s = document.getElementById('%1'); s.value = %2; "
                              "s.dispatchEvent(new Event('change'));")
            .arg(QLatin1String(id), value);
    }

private slots:
    // The window hands the web engine back when it closes: one window for the whole run.
    void initTestCase()
    {
        context = KXWebPageTest::startWebEngine();
        open(QStringLiteral("Yiflan8ProUS"));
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
        QTest::newRow("effect") << slider.arg("light-mode").arg("'7'") << "Effect: Effect 8"
                                << DevicePacket::lightingMode(7);
        const QString layout = QStringLiteral("document.querySelector('.choice[data-value=\"%1\"]').click();");
        QTest::newRow("layout windows") << layout.arg("windows") << "Layout: Windows"
                                        << DevicePacket::keyboardSystem(true);
        QTest::newRow("layout mac") << layout.arg("mac") << "Layout: Mac" << DevicePacket::keyboardSystem(false);
        QTest::newRow("key-cap style") << "document.querySelector('#styles .choice[data-value=\"3\"]').click();"
                                       << "Key-cap style: Style 3" << DevicePacket::styleSelectQueued(2);
    }

    void settingReachesTheKeyboard()
    {
        QFETCH(QString, change);
        QFETCH(QString, status);
        QFETCH(QByteArray, packet);
        this->change(change, status, packet);
    }

    // The page stands under the keyboard's keys, in the property inspector's place: a key chosen
    // for editing gets the inspector, and the button under the keys brings the page back.
    void keysStayEditableBesideThePage()
    {
        KXDeviceDisplayWidget *view = window->shownView();
        QVERIFY(view);
        auto *page = view->findChild<Yiflan8proWebWidget *>();
        QVERIFY(page && page->isVisible());
        KXPropertyInspectorWidget *inspector = (*window)->propertyInspector();
        QVERIFY(!inspector->isVisible());
        const auto placed = [this](QWidget *widget) {
            return QRect(widget->mapTo(window->get(), QPoint(0, 0)), widget->size());
        };
        KXActionCanvasLabel *key = nullptr;
        for (KXActionCanvasLabel *cell : view->skinKeyCells()) {
            QVERIFY(cell->isVisible());
            QVERIFY2(!placed(cell).intersects(placed(page)), qPrintable(cell->record().getTitle(0)));
            key = cell;
        }
        QVERIFY(key);

        Assembled::selectKey(key);
        QTRY_VERIFY(inspector->editedCell() == key && inspector->isVisible());
        QVERIFY(!page->isVisible());
        QPushButton *back = view->keyboardSettingsButton();
        QVERIFY(back && back->isVisible());
        QTest::mouseClick(back, Qt::LeftButton);
        QTRY_VERIFY(page->isVisible() && !inspector->isVisible());
        QVERIFY(!back->isVisible());
    }
};

KX_TEST(TestKeyboardPage)
#include "tst_keyboardpage.moc"
