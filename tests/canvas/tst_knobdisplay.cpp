#include "kxtestenv.h"
#include "kxviewservicesstandin.h"

#include "canvasmediatesthelpers.h"

#include "canvas/knobvaluedisplay.h"
#include "common/actionkindnames.h"

#include <QSignalSpy>
#include <QTest>

using namespace CanvasMediaTest;

namespace {

const QString brightness = QString::fromLatin1(KnobValueDisplay::brightnessAction);
const QString microphone = QString::fromLatin1(KnobValueDisplay::microphoneAction);

} // namespace

class TestKnobDisplay : public QObject
{
    Q_OBJECT

    KXViewServicesStandIn viewServices;

private slots:
    void init()
    {
        KXTest::resetUserData();
        KXVirtualDevices::clear();
        viewServices.microphone = -1;
    }
    void cleanup() { KXVirtualDevices::clear(); }

    void knobStripModelsAreTheListedOnes()
    {
        QVERIFY(KnobValueDisplay::isKnobStripModel(QStringLiteral("Zatrek77Pro")));
        QVERIFY(KnobValueDisplay::isKnobStripModel(QStringLiteral("Kvasal-Zatrek77E")));
        QVERIFY(!KnobValueDisplay::isKnobStripModel(QStringLiteral("zatrek77pro")));
        QVERIFY(!KnobValueDisplay::isKnobStripModel(QStringLiteral("Kvasal-Krezek7")));
        QCOMPARE(KnobValueDisplay::valueText(40), QStringLiteral("40%"));
        QCOMPARE(KnobValueDisplay::valueText(-1), QStringLiteral("?"));
    }

    // A brightness knob turned on a device with a serial number: the value shows as text except
    // on the knob-strip models, and the cell is composed and sent again in both cases.
    void brightnessKnobShowsItsValue_data()
    {
        QTest::addColumn<QString>("model");
        QTest::addColumn<bool>("current");
        QTest::addColumn<QString>("text");
        QTest::newRow("knob model") << "Kvasal-Krezek7" << true << "40%";
        QTest::newRow("knob-strip model") << "Zatrek77Pro" << true << "";
        QTest::newRow("no current view") << "Kvasal-Krezek7" << false << "?";
    }
    void brightnessKnobShowsItsValue()
    {
        QFETCH(QString, model);
        QFETCH(bool, current);
        QFETCH(QString, text);

        QVERIFY(KXVirtualDevices::add(model, QStringLiteral("SN7"), nullptr, false));
        TestCanvas canvas;
        KXDeviceDisplayWidget *view = canvas.createDeviceWidget(model, QStringLiteral("SN7"));
        const QPointer<KXDevice> device = openOnPad(view, model, QStringLiteral("SN7"));
        QVERIFY(device && device->isHidDeviceOpen());
        device->setBrightness(40);
        if (current)
            canvas.setCurrentView(view);

        const QList<KXActionCanvasLabel *> knobs = knobCells(view);
        QVERIFY(knobs.size() >= 2);
        placeAction(knobs.at(0), brightness);
        placeAction(knobs.at(1), microphone);
        QSignalSpy composed(knobs.at(0), &KXActionCanvasLabel::sigUpdateThisPixmap);
        QSignalSpy sent(knobs.at(0), &KXActionCanvasLabel::sigSendThisPixmap);
        QSignalSpy otherSent(knobs.at(1), &KXActionCanvasLabel::sigSendThisPixmap);

        // As a brightness knob announces it, through the canvas wiring of the cell.
        emit knobs.at(0)->runner().sigUpdateDeviceBrightnessDisplay(device.data());

        QCOMPARE(knobs.at(0)->record().getTmpDisplayString(), text);
        QCOMPARE(composed.count(), 1);
        QCOMPARE(sent.count(), 1);
        QCOMPARE(otherSent.count(), 0);
        QCOMPARE(knobs.at(1)->record().getTmpDisplayString(), QString());
    }

    void microphoneKnobShowsTheSystemVolume()
    {
        viewServices.microphone = 65;
        QVERIFY(KXVirtualDevices::add(QStringLiteral("Kvasal-Krezek7"), QStringLiteral("SN8"), nullptr, false));
        TestCanvas canvas;
        KXDeviceDisplayWidget *view = canvas.createDeviceWidget(QStringLiteral("Kvasal-Krezek7"),
                                                                QStringLiteral("SN8"));
        const QPointer<KXDevice> device = openOnPad(view, QStringLiteral("Kvasal-Krezek7"), QStringLiteral("SN8"));
        QVERIFY(device);
        const QList<KXActionCanvasLabel *> knobs = knobCells(view);
        QVERIFY(!knobs.isEmpty());
        placeAction(knobs.at(0), microphone);

        emit knobs.at(0)->runner().sigUpdateActionMicrophoneDisplay(device.data());
        QCOMPARE(knobs.at(0)->record().getTmpDisplayString(), QStringLiteral("65%"));
    }

    // The settings dialog's brightness reaches a knob group whose current item is the brightness
    // action: its text is set and it is sent, but not composed again.
    void settingsBrightnessSendsAGroupWithoutComposingIt()
    {
        QVERIFY(KXVirtualDevices::add(QStringLiteral("Kvasal-Krezek7"), QStringLiteral("SN9"), nullptr, false));
        TestCanvas canvas;
        KXDeviceDisplayWidget *view = canvas.createDeviceWidget(QStringLiteral("Kvasal-Krezek7"),
                                                                QStringLiteral("SN9"));
        const QPointer<KXDevice> device = openOnPad(view, QStringLiteral("Kvasal-Krezek7"), QStringLiteral("SN9"));
        QVERIFY(device);
        device->setBrightness(70);
        canvas.setCurrentView(view);
        const QList<KXActionCanvasLabel *> knobs = knobCells(view);
        QVERIFY(!knobs.isEmpty());
        const QJsonArray items{QJsonObject{{"UUID", brightness}, {"ActionID", "ITEM"}}};
        placeAction(knobs.at(0), QString(ActionKinds::kKnobGroup), {}, QStringLiteral("GROUP"), items);
        knobs.at(0)->record().setMultiActionItemIndex(0);
        QCOMPARE(knobs.at(0)->record().getActionUUID(), brightness);
        QSignalSpy composed(knobs.at(0), &KXActionCanvasLabel::sigUpdateThisPixmap);
        QSignalSpy sent(knobs.at(0), &KXActionCanvasLabel::sigSendThisPixmap);

        canvas.onUpdateDeviceBrightnessDisplay();

        QCOMPARE(knobs.at(0)->record().getTmpDisplayString(), QStringLiteral("70%"));
        QCOMPARE(composed.count(), 0);
        QCOMPARE(sent.count(), 1);
    }

    // On a knob-strip model a knob group shows its current item: composed when that item is a
    // value kind, only sent otherwise.
    void stripProgressFollowsTheGroupItem_data()
    {
        QTest::addColumn<QString>("itemUUID");
        QTest::addColumn<int>("composedCount");
        QTest::newRow("microphone item") << microphone << 1;
        QTest::newRow("other item") << "com.brenwick.kexora.system.hotkey" << 0;
    }
    void stripProgressFollowsTheGroupItem()
    {
        QFETCH(QString, itemUUID);
        QFETCH(int, composedCount);
        QVERIFY(KXVirtualDevices::add(QStringLiteral("Zatrek77Pro"), QStringLiteral("SN10"), nullptr, false));
        TestCanvas canvas;
        KXDeviceDisplayWidget *view = canvas.createDeviceWidget(QStringLiteral("Zatrek77Pro"), QStringLiteral("SN10"));
        const QPointer<KXDevice> device = openOnPad(view, QStringLiteral("Zatrek77Pro"), QStringLiteral("SN10"));
        QVERIFY(device);
        const QList<KXActionCanvasLabel *> knobs = knobCells(view);
        QVERIFY(!knobs.isEmpty());
        const QJsonArray items{QJsonObject{{"UUID", itemUUID}, {"ActionID", "ITEM"}}};
        placeAction(knobs.at(0), QString(ActionKinds::kKnobGroup), QJsonObject{{"Index", 0}}, QStringLiteral("GROUP"),
                    items);
        QSignalSpy composed(knobs.at(0), &KXActionCanvasLabel::sigUpdateThisPixmap);
        QSignalSpy sent(knobs.at(0), &KXActionCanvasLabel::sigSendThisPixmap);

        canvas.onUpdateActionProgressDisplay(device.data());

        QCOMPARE(composed.count(), composedCount);
        QCOMPARE(sent.count(), 1);
        QCOMPARE(knobs.at(0)->record().getTmpDisplayString(), QString());
    }
};

KX_TEST(TestKnobDisplay)
#include "tst_knobdisplay.moc"
