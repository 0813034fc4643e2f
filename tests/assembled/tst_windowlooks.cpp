#include "assembledwindow.h"

#include "profileui/devicesketch.h"
#include "profileui/kxdeviceprofilemanagewidget.h"

#include <QLabel>

// What the main window shows a user matches the keypad in front of them.
class TestWindowLooks : public QObject
{
    Q_OBJECT

private slots:
    void init() { Assembled::prepare(); }

    // The profile panel's picture is the connected model's own layout.
    void panelPictureIsTheModelsLayout_data()
    {
        QTest::addColumn<QString>("model");
        QTest::newRow("keys and side screens") << "Xamon49E";
        QTest::newRow("keys and knob screens") << "Zatrek77ProE";
    }
    void panelPictureIsTheModelsLayout()
    {
        QFETCH(QString, model);
        Assembled::addKeypads(model + QStringLiteral(":LOOKS001"));
        Assembled::Window window;
        QVERIFY(window.waitForKeypad(model, QStringLiteral("LOOKS001")));
        QLabel *picture = window->profilePanel()->equipmentLabel();
        const QImage expected = DeviceSketch::draw(ReplicaLayout::plan(model), QSize(200, 198));
        QVERIFY(!expected.isNull());
        const auto shown = [picture] { return picture->pixmap().toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied); };
        QVERIFY(QTest::qWaitFor([&] { return shown() == expected; }, 5000));
    }
};

KX_TEST(TestWindowLooks)
#include "tst_windowlooks.moc"
