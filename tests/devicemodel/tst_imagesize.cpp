#include "kxtestenv.h"

#include "common/utilities_settings.h"
#include "devicemodel/utilities_firmwareflags.h"
#include "devicemodel/utilities_imagesize.h"

#include <QSize>
#include <QTest>

namespace {
const QString kFlagEntry = QStringLiteral("Kexora[Tonfov62D]");
}

class TestImageSize : public QObject
{
    Q_OBJECT
private slots:
    void init()
    {
        KXTest::resetUserData();
        Utilities::Dev_firmware_Ver.clear();
    }

    void sizes_data()
    {
        QTest::addColumn<QString>("model");
        QTest::addColumn<QString>("controller");
        QTest::addColumn<QSize>("given");
        QTest::addColumn<int>("touchFlag");
        QTest::addColumn<QSize>("expected");

        const QSize any(90, 40);
        QTest::newRow("1 Xustor338") << "Kexora[Xustor338]"
                                     << "Keypad" << any << 0 << QSize(100, 100);
        QTest::newRow("1 Beprav205") << "Kexora[Beprav205]"
                                     << "Knob" << any << 0 << QSize(100, 100);
        QTest::newRow("2 knob") << "Zatrek77Pro"
                                << "Knob" << any << 1 << QSize(176, 112);
        QTest::newRow("2 knob, no flag") << "Fezud317D"
                                         << "Knob" << QSize(1, 1) << 0 << QSize(176, 112);
        QTest::newRow("2 strip item") << "Zatrek77Pro"
                                      << "Keypad" << any << 1 << QSize(180, 80);
        QTest::newRow("2 key") << "Zatrek77Pro"
                               << "Keypad" << any << 0 << QSize(112, 112);
        QTest::newRow("2 other cell on the strip") << "Zatrek77Pro"
                                                   << "SecondaryScreen" << any << 1 << QSize(112, 112);
        QTest::newRow("2 Xustor338V3") << "Xustor338V3"
                                       << "Keypad" << any << 0 << QSize(112, 112);
        QTest::newRow("3") << "Bajem90Mini"
                           << "Keypad" << any << 0 << QSize(64, 64);
        QTest::newRow("3 Kvegev534V25E") << "Kvegev534V25E"
                                         << "Keypad" << any << 0 << QSize(64, 64);
        QTest::newRow("4") << "Drijom_52"
                           << "Knob" << any << 0 << QSize(100, 100);
        QTest::newRow("4 Sorzu9 key") << "Sorzu9"
                                      << "Keypad" << any << 0 << QSize(100, 100);
        QTest::newRow("4 Sorzu9 screen") << "Sorzu9"
                                         << "SecondaryScreen" << QSize(240, 120) << 0 << QSize(240, 120);
        QTest::newRow("4 Vavral471 screen, no size") << "Vavral471"
                                                     << "SecondaryScreen" << QSize() << 0 << QSize(100, 100);
        QTest::newRow("4 other screen") << "Plezel513"
                                        << "SecondaryScreen" << QSize(240, 120) << 0 << QSize(100, 100);
        QTest::newRow("5") << "Tajen569"
                           << "Keypad" << any << 0 << QSize(60, 60);
        QTest::newRow("6 key") << "Kexora[Xustor338S]"
                               << "Keypad" << any << 0 << QSize(85, 85);
        QTest::newRow("6 information") << "Kexora[Xustor338S]"
                                       << "Information" << any << 0 << QSize(80, 80);
        QTest::newRow("6 last") << "TRAFLAXNuvram142_REVOV"
                                << "Knob" << any << 0 << QSize(85, 85);
        QTest::newRow("7 key") << "Vavral471_1V3"
                               << "Keypad" << any << 0 << QSize(96, 96);
        QTest::newRow("7 information") << "Vavral471_1V3"
                                       << "Information" << any << 0 << QSize(80, 80);
        QTest::newRow("8") << "ZETOLGivram562"
                           << "Information" << any << 0 << QSize(96, 96);
        QTest::newRow("9 36 x 36") << "Kvasal-Mequal71"
                                   << "Keypad" << QSize(36, 36) << 0 << QSize(80, 80);
        QTest::newRow("9 36 x 37") << "Kvasal-Mequal71"
                                   << "Keypad" << QSize(36, 37) << 0 << QSize(96, 96);
        QTest::newRow("10") << "Kvasal-Krezek7"
                            << "Keypad" << any << 0 << QSize(60, 60);
        QTest::newRow("10 Vubril-233") << "Vubril-233"
                                       << "Keypad" << any << 0 << QSize(60, 60);
        QTest::newRow("11 trailing blank") << "Kvasal-Krezek7 "
                                           << "Keypad" << any << 0 << QSize(64, 64);
        QTest::newRow("10 E") << "Kvasal-Krezek7E"
                              << "Keypad" << any << 0 << QSize(60, 60);
        QTest::newRow("11 E trailing blank") << "Kvasal-Krezek7E "
                                             << "Keypad" << any << 0 << QSize(64, 64);
        QTest::newRow("11 Vubril233") << "Vubril233"
                                      << "Keypad" << any << 0 << QSize(64, 64);
        QTest::newRow("12") << "Kexora[Vikel22D]"
                            << "Keypad" << any << 0 << QSize(70, 70);
        QTest::newRow("13 family") << "Bopuv401Device"
                                   << "Keypad" << any << 0 << QSize(80, 80);
        QTest::newRow("14") << "Bajem90"
                            << "Keypad" << any << 0 << QSize(80, 80);
        QTest::newRow("15 family") << "ZETOLBajem90"
                                   << "Keypad" << any << 0 << QSize(80, 80);
        QTest::newRow("16") << "Drazuk639"
                            << "Keypad" << any << 0 << QSize(74, 74);
        QTest::newRow("17 older firmware") << "Vipel107Pro"
                                           << "Keypad" << any << 0 << QSize(70, 70);
        QTest::newRow("17 en dash") << "DAQUO\u2013Horxek32"
                                    << "Keypad" << any << 0 << QSize(70, 70);
        QTest::newRow("18 hyphen instead of en dash") << "DAQUO-Horxek32"
                                                      << "Keypad" << any << 0 << QSize(96, 96);
        QTest::newRow("18 unlisted") << "NoSuchModel"
                                     << "Keypad" << any << 0 << QSize(96, 96);
        QTest::newRow("18 empty key") << ""
                                      << "Knob" << any << 1 << QSize(96, 96);
        QTest::newRow("18 case counts") << "zatrek77pro"
                                        << "Knob" << any << 0 << QSize(96, 96);
    }

    void sizes()
    {
        QFETCH(QString, model);
        QFETCH(QString, controller);
        QFETCH(QSize, given);
        QFETCH(int, touchFlag);
        QFETCH(QSize, expected);
        QCOMPARE(Utilities::getDeviceSize(model, controller, given, touchFlag), expected);
    }

    void largeIconsChangeOnlyTheirModels()
    {
        QCOMPARE(Utilities::useLargeIcon(), false);
        Utilities::saveUseLargeIconFlags(true);
        QCOMPARE(Utilities::useLargeIcon(), true);
        QCOMPARE(Utilities::getDeviceSize("Kexora[Xustor338]", "Keypad", QSize(), 0), QSize(126, 126));
        QCOMPARE(Utilities::getDeviceSize("Kexora[Beprav205]", "Keypad", QSize(), 0), QSize(126, 126));
        QCOMPARE(Utilities::getDeviceSize("Kexora[Xustor338V2]", "Keypad", QSize(), 0), QSize(100, 100));
        Utilities::saveUseLargeIconFlags(false);
        QCOMPARE(Utilities::getDeviceSize("Kexora[Xustor338]", "Keypad", QSize(), 0), QSize(100, 100));
    }

    void newerFirmwareShrinksTheWholeFamily()
    {
        Utilities::Dev_firmware_Ver.insert(kFlagEntry, true);
        QCOMPARE(Utilities::getDeviceSize("Vipel107Pro", "Keypad", QSize(), 0), QSize(64, 64));
        QCOMPARE(Utilities::getDeviceSize("FovkerLikye12", "Keypad", QSize(), 0), QSize(64, 64));
        // A flag under the model's own key is not what decides.
        Utilities::Dev_firmware_Ver.insert(kFlagEntry, false);
        Utilities::Dev_firmware_Ver.insert(QStringLiteral("Vipel107Pro"), true);
        QCOMPARE(Utilities::getDeviceSize("Vipel107Pro", "Keypad", QSize(), 0), QSize(70, 70));
    }
};

KX_TEST(TestImageSize)
#include "tst_imagesize.moc"
