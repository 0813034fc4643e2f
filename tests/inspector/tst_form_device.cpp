#include "kxtestenv.h"

#include "inspformstesthelpers.h"

#include "common/kxbaseselectbutton.h"
#include "inspector/forms/kxdevicecontrolforms.h"

#include <QSignalSpy>
#include <QTest>

// The brightness and microphone forms: what keys and knobs show, and what a choice stores.
class TestFormDevice : public QObject
{
    Q_OBJECT

    static QString brightness() { return QStringLiteral("com.brenwick.kexora.device.brightness"); }
    static QString microphone() { return QStringLiteral("com.brenwick.kexora.quickcontrol.microphone"); }

private slots:
    void init()
    {
        KXTest::resetUserData();
        QVERIFY(CellTest::installFixtureProfile());
    }
    void cleanup() { KXProfileManager::release(); }

    void brightnessFill_data()
    {
        QTest::addColumn<QString>("controller");
        QTest::addColumn<QJsonObject>("settings");
        QTest::addColumn<bool>("shown");
        QTest::addColumn<int>("selected");

        QTest::newRow("new action brightens") << "Keypad" << QJsonObject() << true << 0;
        QTest::newRow("darken") << "Keypad" << QJsonObject{{"actionIdx", 1}} << true << 1;
        QTest::newRow("negative brightens") << "Keypad" << QJsonObject{{"actionIdx", -3}} << true << 0;
        QTest::newRow("past the entries keeps the last choice")
            << "Keypad" << QJsonObject{{"actionIdx", 5}} << true << 1;
        QTest::newRow("a knob turns instead") << "Knob" << QJsonObject{{"actionIdx", 1}} << false << 0;
    }

    void brightnessFill()
    {
        QFETCH(QString, controller);
        QFETCH(QJsonObject, settings);
        QFETCH(bool, shown);
        QFETCH(int, selected);

        KXDeviceBrightnessForm form;
        // The chooser shows "Darken" from an earlier action.
        form.operationSelect()->setDefaultItem(1);
        KXActionCanvasLabel earlier(nullptr);
        FormTest::placeAction(earlier, brightness(), QJsonObject{{"actionIdx", 1}});
        form.fill(&earlier, -1);

        KXActionCanvasLabel cell(nullptr);
        FormTest::placeAction(cell, brightness(), settings);
        cell.record().setController(controller);
        form.fill(&cell, -1);
        QCOMPARE(form.hasContent(), shown);
        if (shown)
            QCOMPARE(form.operationSelect()->getDefaultItemIndex(), selected);
        // Filling writes nothing.
        QCOMPARE(cell.record().getSettings(), settings);
        QVERIFY(FormTest::lastEdited().isEmpty());
    }

    void brightnessChoiceIsStored()
    {
        KXActionCanvasLabel cell(nullptr);
        FormTest::placeAction(cell, brightness(), QJsonObject{{"other", "kept"}});
        cell.record().setController("Keypad");
        KXDeviceBrightnessForm form;
        form.fill(&cell, -1);
        QSignalSpy edited(&form, &KXInspectorForm::settingsEdited);

        emit form.operationSelect()->sigIndexChanged(1);
        const QJsonObject darken{{"other", "kept"}, {"actionIdx", 1}};
        QCOMPARE(cell.record().getSettings(), darken);
        QCOMPARE(FormTest::storedSettings(), darken);
        QCOMPARE(FormTest::lastEdited(), (QMap<QString, QJsonObject>{{"1,2", darken}}));
        QCOMPARE(edited.size(), 1);

        // The same choice again changes nothing.
        emit form.operationSelect()->sigIndexChanged(1);
        QCOMPARE(edited.size(), 1);
    }

    void brightnessWithoutCellDoesNothing()
    {
        KXDeviceBrightnessForm form;
        QSignalSpy edited(&form, &KXInspectorForm::settingsEdited);
        emit form.operationSelect()->sigIndexChanged(1);
        QVERIFY(edited.isEmpty());
        QVERIFY(FormTest::lastEdited().isEmpty());
    }

    void microphoneShowsRotationOnKnobsOnly_data()
    {
        QTest::addColumn<QString>("controller");
        QTest::addColumn<bool>("rotation");
        QTest::newRow("key") << "Keypad" << false;
        QTest::newRow("knob") << "Knob" << true;
    }

    void microphoneShowsRotationOnKnobsOnly()
    {
        QFETCH(QString, controller);
        QFETCH(bool, rotation);
        KXActionCanvasLabel cell(nullptr);
        FormTest::placeAction(cell, microphone(), QJsonObject());
        cell.record().setController(controller);
        KXMicrophoneForm form;
        form.fill(&cell, -1);
        QCOMPARE(form.showsRotation(), rotation);
        QCOMPARE(cell.record().getSettings(), QJsonObject());
    }
};

KX_TEST(TestFormDevice)
#include "tst_form_device.moc"
