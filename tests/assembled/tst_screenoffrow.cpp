#include "settingssupport.h"

#include "common/kxsettings.h"
#include "edition/devicedatasheet.h"
#include "settings/lightstriprows.h"

#include <QCheckBox>

// "LED Sleep Follow" as a caller outside the Device tab reads it: the choice the keypad's row
// shows and stores, and the models that have the row, by name and by USB ids.
class TestScreenOffRow : public QObject
{
    Q_OBJECT

private slots:
    void init() { Assembled::prepare(); }

    // The row of a keypad that never chose shows it following the system, and so does the
    // stored choice; a click on the row changes both, for that keypad alone.
    void storedChoiceIsTheRows()
    {
        const QString model = QStringLiteral("Bajem90");
        const QString serial = QStringLiteral("SOF00001");
        Assembled::knownKeypad(model, serial);
        const auto pad = Assembled::addKeypads(model + QLatin1Char(':') + serial).value(0);
        Assembled::Window window;
        QVERIFY(pad && window.waitForKeypad(model, serial));
        Assembled::dismissUsageQuestion();
        QVERIFY(SettingsDialog::waitForDialogDevice(serial));
        KXSetting *dialog = SettingsDialog::openDeviceTab(window);
        QVERIFY(dialog);
        ScreenOffDisconnectOption *row = dialog->screenOffDisconnectRow();
        QVERIFY(row);
        QTRY_VERIFY(row->isVisible());
        QVERIFY(row->isChecked());
        QVERIFY(ScreenOffDisconnectOption::currentChecked(model, serial));

        QTest::mouseClick(row->checkBox(), Qt::LeftButton);
        QVERIFY(!row->isChecked());
        QVERIFY(!ScreenOffDisconnectOption::currentChecked(model, serial));
        QCOMPARE(KXSettings::instance().value(QStringLiteral("DisconnectOnScreenOff/Bajem90SOF00001")).toBool(), false);
        // Another keypad of the model has made no choice.
        QVERIFY(ScreenOffDisconnectOption::currentChecked(model, QStringLiteral("SOF00002")));

        QTest::mouseClick(row->checkBox(), Qt::LeftButton);
        QVERIFY(row->isChecked());
        QVERIFY(ScreenOffDisconnectOption::currentChecked(model, serial));
    }

    // Models without the row have no choice to follow, whatever is stored under their key.
    void choiceOfModels_data()
    {
        QTest::addColumn<QString>("model");
        QTest::addColumn<QVariant>("stored"); // invalid: nothing stored
        QTest::addColumn<bool>("checked");
        QTest::newRow("Kvegev534V3, nothing stored") << "Kvegev534V3" << QVariant() << true;
        QTest::newRow("Kvegev534V3, stays on") << "Kvegev534V3" << QVariant(false) << false;
        QTest::newRow("ZETOLBajem90, follows") << "ZETOLBajem90" << QVariant(true) << true;
        QTest::newRow("Xamon49E has no row") << "Xamon49E" << QVariant(true) << false;
        QTest::newRow("Bajem90Mini has no row") << "Bajem90Mini" << QVariant(true) << false;
        QTest::newRow("names are exact") << "bajem90" << QVariant(true) << false;
    }
    void choiceOfModels()
    {
        QFETCH(QString, model);
        QFETCH(QVariant, stored);
        QFETCH(bool, checked);
        const QString serial = QStringLiteral("SOF00003");
        if (stored.isValid())
            KXSettings::instance().setValue(QStringLiteral("DisconnectOnScreenOff/") + model + serial, stored);
        QCOMPARE(ScreenOffDisconnectOption::currentChecked(model, serial), checked);
    }

    // The ten models with the row by their USB ids; the catalogue names each pair's model, which
    // has the row by name too.
    void usbIds_data()
    {
        QTest::addColumn<uint>("vendorId");
        QTest::addColumn<uint>("productId");
        QTest::addColumn<bool>("supported");
        const QList<QPair<uint, uint>> supported = {{0x5548, 0x1000}, {0x5548, 0x1012}, {0x6603, 0x1012},
                                                    {0x0400, 0x3003}, {0x0B00, 0x3004}, {0x1500, 0x3008},
                                                    {0x5548, 0x1034}, {0x5548, 0x1028}, {0x5548, 0x1031},
                                                    {0x0300, 0x3016}};
        for (const auto &ids : supported) {
            QTest::addRow("%04x:%04x", ids.first, ids.second) << ids.first << ids.second << true;
        }
        const QPair<quint32, quint32> mini = DeviceDatasheet::getDeviceVpidByUUID(QStringLiteral("Bajem90Mini"));
        QTest::newRow("Bajem90Mini") << uint(mini.first) << uint(mini.second) << false;
        QTest::newRow("Hirvil61Mequal71V25") << 0x0B00u << 0x3002u << false;
        QTest::newRow("ids swapped") << 0x1000u << 0x5548u << false;
        QTest::newRow("vendor of one, product of another") << 0x0400u << 0x3004u << false;
        QTest::newRow("no ids") << 0u << 0u << false;
    }
    void usbIds()
    {
        QFETCH(uint, vendorId);
        QFETCH(uint, productId);
        QFETCH(bool, supported);
        QCOMPARE(ScreenOffDisconnectOption::screenOffCheckBoxSupported(vendorId, productId), supported);
        if (!supported)
            return;
        QString model;
        for (const VpidEntry &row : DeviceDatasheet::Vpid2UUID_Datasheet()) {
            if (row.vid == vendorId && row.pid == productId)
                model = row.uuid;
        }
        QVERIFY2(ScreenOffDisconnectOption::screenOffCheckBoxSupported(model), qPrintable(model));
    }
};

KX_TEST(TestScreenOffRow)
#include "tst_screenoffrow.moc"
