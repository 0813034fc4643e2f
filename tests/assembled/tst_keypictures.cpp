#include "pluginsupport.h"

#include "cell/kxactioncanvaslabel.h"
#include "images/kxactionpropertyinspectorlabel.h"
#include "inspector/kxpropertyinspectorwidget.h"

#include <QLineEdit>
#include <QMouseEvent>
#include <QTimer>

// A key's own picture in the window: a web site whose icon cannot be fetched leaves it alone, and
// a key dragged out is packed without the window doing anything else meanwhile.

namespace {

const QString kModel = QStringLiteral("Bajem90E");
const QString kSerial = QStringLiteral("PIC00040");
const QString kActionId = QStringLiteral("d4d4d4d4-0000-4000-8000-000000000040");
const QString kWebsite = QStringLiteral("com.brenwick.kexora.system.website");

// A website key at 0,0 showing the picture "mine.png" of its profile.
QJsonObject websiteKey()
{
    const QJsonObject state{{QStringLiteral("Image"), QStringLiteral("mine.png")},
                            {QStringLiteral("ShowTitle"), false},
                            {QStringLiteral("Title"), QString()}};
    return {{QStringLiteral("ActionID"), kActionId},
            {QStringLiteral("Controller"), QStringLiteral("Keypad")},
            {QStringLiteral("Name"), QStringLiteral("Website")},
            {QStringLiteral("Settings"), QJsonObject{{QStringLiteral("path"), QStringLiteral("https://example.org")}}},
            {QStringLiteral("State"), 0},
            {QStringLiteral("States"), QJsonArray{state}},
            {QStringLiteral("UUID"), kWebsite}};
}

} // namespace

class TestKeyPictures : public QObject
{
    Q_OBJECT

    std::unique_ptr<Assembled::Window> window;
    QString profileFolder;
    KXActionCanvasLabel *key = nullptr;

    void start()
    {
        profileFolder = AssembledPlugins::installProfile(kModel, kSerial, {{QStringLiteral("0,0"), websiteKey()}});
        AssembledPlugins::writePicture(profileFolder + QStringLiteral("/Images/mine.png"), Qt::red);
        QCOMPARE(Assembled::addKeypads(kModel + QLatin1Char(':') + kSerial).size(), 1);
        window = std::make_unique<Assembled::Window>();
        KXDeviceDisplayWidget *view = window->waitForKeypad(kModel, kSerial);
        QVERIFY(view);
        for (KXActionCanvasLabel *cell : view->getActionCanvasLabelList()) {
            if (cell->record().getActionData().ActionID == kActionId)
                key = cell;
        }
        QVERIFY(key);
    }

private slots:
    void init() { Assembled::prepare(); }
    void cleanup()
    {
        window.reset();
        key = nullptr;
    }

    // The user types the address of a site that does not answer: every attempt fails, and the key
    // keeps the picture the user gave it.
    void anIconThatCannotBeFetchedLeavesTheKeysPicture()
    {
        start();
        QTest::mouseClick(key, Qt::LeftButton, Qt::NoModifier, key->rect().center());
        QLineEdit *address = nullptr;
        QTRY_VERIFY((address = (*window)->propertyInspector()->findChild<QLineEdit *>(QStringLiteral("webAddress")))
                    && address->isVisible());
        address->selectAll();
        // Nothing listens on this machine's web ports.
        QTest::keyClicks(address, QStringLiteral("http://127.0.0.1/"));
        QTRY_COMPARE(key->record().getSettings().value(QStringLiteral("path")).toString(),
                     QStringLiteral("http://127.0.0.1/"));
        // Every attempt has been made and has failed.
        KXActionPropertyInspectorLabel *well = nullptr;
        for (auto *candidate : (*window)->propertyInspector()->findChildren<KXActionPropertyInspectorLabel *>()) {
            if (candidate->isVisible())
                well = candidate;
        }
        QVERIFY(well);
        QTRY_VERIFY(!well->isFetchingWebIcon());
        QVERIFY(KXTest::drainPostedEvents());
        QVERIFY(QFileInfo::exists(profileFolder + QStringLiteral("/Images/mine.png")));
        QCOMPARE(key->record().getActionData().States.at(0).toObject().value(QStringLiteral("Image")).toString(),
                 QStringLiteral("mine.png"));
    }

    // Dragging a key out packs its action while the mouse handler runs, and nothing else of the
    // window runs meanwhile: an event already waiting is handled only afterwards.
    void draggingAKeyOutRunsNothingElseMeanwhile()
    {
        start();
        const QPoint from = key->rect().center();
        QTest::mousePress(key, Qt::LeftButton, Qt::NoModifier, from);
        bool handled = false;
        QTimer::singleShot(0, key, [&handled] { handled = true; });
        const QPoint to = from + QPoint(QApplication::startDragDistance() + 5, 0);
        QMouseEvent move(QEvent::MouseMove, QPointF(to), key->mapToGlobal(QPointF(to)), Qt::NoButton, Qt::LeftButton,
                         Qt::NoModifier);
        QApplication::sendEvent(key, &move);
        QVERIFY(!handled);
        QTRY_VERIFY(handled);
        QTest::mouseRelease(key, Qt::LeftButton, Qt::NoModifier, to);
    }
};

KX_TEST(TestKeyPictures)
#include "tst_keypictures.moc"
