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

// Usage reports against a local stand-in of the telemetry service: the first start asks the
// user, and only a yes lets the run's start and its keypads be reported; a later start follows
// the answer without asking again.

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
    // reported.
    void aLaterStartFollowsTheAnswer()
    {
        KXUserInfoAndDeviceInfoUpload::setConsent(true);
        Assembled::addKeypads(QStringLiteral("Bajem90E:REP00002"));
        Assembled::Window window;
        QTRY_COMPARE(service->requests("POST", QStringLiteral("/software/add")).size(), 1);
        QVERIFY(window.waitForKeypad(QStringLiteral("Bajem90E"), QStringLiteral("REP00002")));
        // The keypad was connected before the start's record came back: its next connection
        // is reported.
        // A keypad is reported once in two seconds at most: the reports' clock is moved on past
        // them while the keypad is out.
        KXUserInfoAndDeviceInfoUpload *reports = KXUserInfoAndDeviceInfoUpload::instance();
        qint64 ahead = 0;
        reports->setClock([&ahead] { return QDateTime::currentMSecsSinceEpoch() + ahead; });
        const auto ownClock = qScopeGuard(
            [reports] { reports->setClock([] { return QDateTime::currentMSecsSinceEpoch(); }); });
        QVERIFY(Assembled::control({{QStringLiteral("cmd"), QStringLiteral("unplug")},
                                    {QStringLiteral("serial"), QStringLiteral("REP00002")}}));
        QTRY_VERIFY(!KXVirtualDevices::find(QStringLiteral("REP00002"))->isOpen());
        ahead = 2100;
        QVERIFY(Assembled::control({{QStringLiteral("cmd"), QStringLiteral("replug")},
                                    {QStringLiteral("serial"), QStringLiteral("REP00002")}}));
        QTRY_VERIFY(!service->requests("POST", QStringLiteral("/device/add")).isEmpty());
        const QJsonObject device =
            QJsonDocument::fromJson(service->requests("POST", QStringLiteral("/device/add")).last().body).object();
        QCOMPARE(device.value(QStringLiteral("serialNumber")).toString(), QStringLiteral("REP00002"));
        QVERIFY(!usageQuestion());
    }
};

KX_TEST(TestUsageReports)
#include "tst_usagereports.moc"
