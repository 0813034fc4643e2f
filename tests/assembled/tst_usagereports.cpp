#include "assembledwindow.h"

#include "kxservicestandin.h"

#include "account/kxuserbutton.h"
#include "account/kxuserinfoanddeviceinfoupload.h"
#include "app/kxcrashupload.h"
#include "app/kxnotificationwidget.h"
#include "common/utilities_paths.h"

#include <QAbstractButton>
#include <QDateTime>
#include <QMenu>
#include <QMessageBox>
#include <QScopeGuard>
#include <QSettings>
#include <QTimer>
#include <QUrlQuery>

#include <chrono>
#include <future>
#include <utility>

// Usage reports against a local stand-in of the telemetry service: the first start asks the
// user, and only a yes lets the run's start and its keypads be reported; a later start follows
// the answer without asking again, and reports the keypads found at start once its record is
// back.

namespace {

QMessageBox *usageQuestion()
{
    for (QWidget *widget : QApplication::topLevelWidgets()) {
        auto *box = qobject_cast<QMessageBox *>(widget);
        if (box && box->objectName() == QLatin1String("KXUsageReportsQuestion") && box->isVisible())
            return box;
    }
    return nullptr;
}

} // namespace

class TestUsageReports : public QObject
{
    Q_OBJECT

    std::unique_ptr<KXServiceStandIn> service;

private slots:
    void init()
    {
        Assembled::prepare();
        service = std::make_unique<KXServiceStandIn>();
        QSettings(Utilities::getKexoraConfigFilePath(), QSettings::IniFormat)
            .setValue(QStringLiteral("TelemetryService/BaseUrl"), service->baseUrl());
    }
    void cleanup() { service.reset(); }

    void firstStartAsksAndFollowsTheAnswer_data()
    {
        QTest::addColumn<int>("answer");
        QTest::addColumn<bool>("reported");
        QTest::newRow("yes") << int(QMessageBox::Yes) << true;
        QTest::newRow("no") << int(QMessageBox::No) << false;
    }
    void firstStartAsksAndFollowsTheAnswer()
    {
        QFETCH(int, answer);
        QFETCH(bool, reported);
        Assembled::addKeypads(QStringLiteral("Bajem90E:REP00001"));
        Assembled::Window window;
        QMessageBox *question = nullptr;
        QTRY_VERIFY((question = usageQuestion()));
        // The window goes on while the question waits: the keypad is taken in.
        QVERIFY(window.waitForKeypad(QStringLiteral("Bajem90E"), QStringLiteral("REP00001")));
        QVERIFY(service->requests("POST", QStringLiteral("/software/add")).isEmpty());
        QTest::mouseClick(question->button(QMessageBox::StandardButton(answer)), Qt::LeftButton);
        QTRY_VERIFY(!usageQuestion());
        QCOMPARE(KXUserInfoAndDeviceInfoUpload::storedConsent(), reported);
        QCOMPARE(KXCrashUpload::hasConsent(), reported);
        if (reported) {
            QTRY_COMPARE(service->requests("POST", QStringLiteral("/software/add")).size(), 1);
            // The keypad that came while the question waited is reported with the run, once.
            QTRY_COMPARE(service->requests("POST", QStringLiteral("/device/add")).size(), 1);
            const QJsonObject device =
                QJsonDocument::fromJson(service->requests("POST", QStringLiteral("/device/add")).first().body).object();
            QCOMPARE(device.value(QStringLiteral("serialNumber")).toString(), QStringLiteral("REP00001"));
            QVERIFY(KXTest::passDelay(300));
            QCOMPARE(service->requests("POST", QStringLiteral("/device/add")).size(), 1);
        } else {
            QVERIFY(KXTest::passDelay(500));
            QVERIFY(service->requests().isEmpty());
        }
    }

    // A first start with a keypad sold for mainland China while the program speaks English: the
    // sales-region question holds the input, so the usage question waits until it is answered
    // instead of covering it, and then comes in front.
    void theUsageQuestionWaitsForTheRegionQuestion()
    {
        Assembled::addKeypads(QStringLiteral("Bajem90:CNREG001"));
        Assembled::Log log;
        bool usageShownMeanwhile = false;
        bool regionHeldTheInput = true;
        bool regionAnswered = false;
        // The region question runs its own event loop: it is watched from a timer.
        QTimer watch;
        watch.setInterval(10);
        connect(&watch, &QTimer::timeout, this, [&] {
            QMessageBox *region = nullptr;
            for (QWidget *widget : QApplication::topLevelWidgets()) {
                if (widget->objectName() == QLatin1String("KXRegionPrompt") && widget->isVisible())
                    region = qobject_cast<QMessageBox *>(widget);
            }
            if (!region || regionAnswered)
                return;
            regionHeldTheInput = regionHeldTheInput && QApplication::activeModalWidget() == region;
            usageShownMeanwhile = usageShownMeanwhile || usageQuestion();
            // Answered once the usage question has been asked.
            if (log.contains(QStringLiteral("Asking about usage reports"))) {
                regionAnswered = true;
                QTest::keyClick(region, Qt::Key_Escape);
            }
        });
        watch.start();
        Assembled::Window window;
        QTRY_VERIFY_WITH_TIMEOUT(regionAnswered, 30000);
        QVERIFY(regionHeldTheInput);
        QVERIFY(!usageShownMeanwhile);
        QTRY_VERIFY(usageQuestion());
        QVERIFY(!QApplication::activeModalWidget());
        usageQuestion()->reject();
    }

    // The account menu or the notices list opened as the window comes up stays open when the
    // usage question falls due: the question waits until it closes, and then comes.
    void theUsageQuestionWaitsForAnOpenPopup_data()
    {
        QTest::addColumn<bool>("menu");
        QTest::newRow("the account menu") << true;
        QTest::newRow("the notices") << false;
    }
    void theUsageQuestionWaitsForAnOpenPopup()
    {
        QFETCH(bool, menu);
        Assembled::Log log;
        Assembled::Window window;
        // The question is due a moment after this show; nothing has run since.
        auto *notices = window->findChild<KXNotificationWidget *>();
        QVERIFY(notices);
        auto open = [&]() -> QWidget * {
            if (menu)
                return qobject_cast<QMenu *>(QApplication::activePopupWidget());
            return notices->isVisible() ? notices : nullptr;
        };
        bool asked = false;
        bool openWhenAsked = false;
        bool shownMeanwhile = false;
        // The menu runs its own event loop: it is watched from a timer.
        QTimer watch;
        watch.setInterval(10);
        connect(&watch, &QTimer::timeout, this, [&] {
            if (asked)
                return;
            shownMeanwhile = shownMeanwhile || Assembled::usageQuestion();
            if (!log.contains(QStringLiteral("Asking about usage reports")))
                return;
            asked = true;
            QWidget *popup = open();
            openWhenAsked = popup != nullptr;
            shownMeanwhile = shownMeanwhile || Assembled::usageQuestion();
            // Closed as a user closes it: Escape for the menu, a click beside the list.
            if (menu && popup)
                QTest::keyClick(popup, Qt::Key_Escape);
            else if (popup)
                QTest::mouseClick(window->findChild<QWidget *>(QStringLiteral("KXToolbarWidget")), Qt::LeftButton);
        });
        watch.start();
        QWidget *opener = menu ? static_cast<QWidget *>(window->findChild<KXUserButton *>())
                               : window->findChild<KXNotificationButton *>();
        QVERIFY(opener && opener->isVisible());
        QTest::mouseClick(opener, Qt::LeftButton);
        QTRY_VERIFY_WITH_TIMEOUT(asked, 30000);
        QVERIFY(openWhenAsked);
        QVERIFY(!shownMeanwhile);
        QTRY_VERIFY(!open());
        QTRY_VERIFY(Assembled::usageQuestion());
        Assembled::usageQuestion()->reject();
    }

    // A user who agreed before is not asked; the run and every keypad that connects are
    // reported: a keypad found at start once the run's record comes back, a keypad that comes
    // later as it comes.
    void aLaterStartFollowsTheAnswer()
    {
        KXUserInfoAndDeviceInfoUpload::setConsent(true);
        // The run's record comes back only once the keypad is in.
        std::promise<void> keypadIn;
        const std::shared_future<void> recordMayReturn = keypadIn.get_future().share();
        service->route("POST", QStringLiteral("/software/add"), [recordMayReturn](const KXServiceStandIn::Request &) {
            recordMayReturn.wait_for(std::chrono::minutes(2));
            return KXServiceStandIn::Reply::with(200, R"({"code":200,"data":{"ipId":"17","id":"905"}})");
        });
        bool released = false;
        const auto release = [&] {
            if (!std::exchange(released, true))
                keypadIn.set_value();
        };
        const auto releaseAtTheEnd = qScopeGuard(release);
        // A keypad is reported once in two seconds at most: the reports' clock stands still
        // unless the test moves it on.
        qint64 now = QDateTime::currentMSecsSinceEpoch();
        KXUserInfoAndDeviceInfoUpload::instance()->setClock([&now] { return now; });
        const auto deviceReports = [this] { return service->requests("POST", QStringLiteral("/device/add")); };
        const auto plugAgain = [] {
            return Assembled::control({{QStringLiteral("cmd"), QStringLiteral("unplug")},
                                       {QStringLiteral("serial"), QStringLiteral("REP00002")}})
                   && KXTest::waitFor([] { return !KXVirtualDevices::find(QStringLiteral("REP00002"))->isOpen(); })
                   && Assembled::control({{QStringLiteral("cmd"), QStringLiteral("replug")},
                                          {QStringLiteral("serial"), QStringLiteral("REP00002")}});
        };

        Assembled::addKeypads(QStringLiteral("Bajem90E:REP00002"));
        Assembled::Window window;
        QVERIFY(window.waitForKeypad(QStringLiteral("Bajem90E"), QStringLiteral("REP00002")));
        QTRY_COMPARE(service->requests("POST", QStringLiteral("/software/add")).size(), 1);
        QVERIFY(deviceReports().isEmpty());
        release();
        QTRY_COMPARE(deviceReports().size(), 1);
        const QJsonObject device = QJsonDocument::fromJson(deviceReports().first().body).object();
        QCOMPARE(device.value(QStringLiteral("serialNumber")).toString(), QStringLiteral("REP00002"));
        QCOMPARE(device.value(QStringLiteral("softwareId")).toString(), QStringLiteral("905"));

        // Plugged in again at once: the same visit.
        QVERIFY(plugAgain());
        QVERIFY(window.waitForKeypad(QStringLiteral("Bajem90E"), QStringLiteral("REP00002")));
        // Plugged in again later: reported as it comes.
        now += 2100;
        QVERIFY(plugAgain());
        QTRY_COMPARE(deviceReports().size(), 2);
        QVERIFY(KXTest::passDelay(300));
        QCOMPARE(deviceReports().size(), 2);
        QCOMPARE(QJsonDocument::fromJson(deviceReports().last().body).object(), device);
        QCOMPARE(service->requests("POST", QStringLiteral("/software/add")).size(), 1);
        QVERIFY(!usageQuestion());
    }
};

KX_TEST(TestUsageReports)
#include "tst_usagereports.moc"
