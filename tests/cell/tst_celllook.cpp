#include "kxtestenv.h"

#include "cell/kxactioncanvaslabel.h"
#include "kxlibrary/kxdevice.h"

#include <QList>
#include <QPixmap>
#include <QTest>

namespace {

QString colour(bool clicked)
{
    return clicked ? QStringLiteral("0, 120, 255") : QStringLiteral("71, 71, 71");
}

QString frame(int width, bool clicked, int radius, const QString &tail = QString())
{
    return QStringLiteral("QLabel {    border-width: %1px;   border-style: solid;   border-color: rgb(%2);   "
                          "border-radius: %3px;   background-color: rgb(35, 35, 35);%4}")
        .arg(width)
        .arg(colour(clicked))
        .arg(radius)
        .arg(tail);
}

QString tile(bool clicked, int radius)
{
    return frame(1, clicked, radius, QStringLiteral("background-image: url(:/images/Bajem90/Bajem90Btn.png) ;"));
}

QString flat(bool clicked)
{
    return clicked ? QStringLiteral("QLabel { border: none; background-color: rgb(0, 0, 0); }")
                   : QStringLiteral("QLabel { border: none; background-color: rgb(20, 20, 20); }");
}

QString flatRounded(bool clicked, int radius)
{
    return QStringLiteral("QLabel { border: none; background-color: rgb(%1); border-radius: %2px; }")
        .arg(clicked ? QStringLiteral("0, 0, 0") : QStringLiteral("20, 20, 20"))
        .arg(radius);
}

QString flatRoundedTight(bool clicked, int radius)
{
    return QStringLiteral("QLabel { border: none; background-color: rgb(%1);border-radius: %2px; }")
        .arg(clicked ? QStringLiteral("0, 0, 0") : QStringLiteral("20, 20, 20"))
        .arg(radius);
}

const QString kMarker = QStringLiteral("QLabel { color: red; }");

} // namespace

class TestCellLook : public QObject
{
    Q_OBJECT
private slots:
    void init() { KXTest::resetUserData(); }

    void look_data()
    {
        QTest::addColumn<QString>("model"); // a null text: no device
        QTest::addColumn<QString>("controller");
        QTest::addColumn<bool>("strip");
        QTest::addColumn<int>("location");
        QTest::addColumn<bool>("clicked");
        QTest::addColumn<QSize>("size");
        QTest::addColumn<QString>("style");
        QTest::addColumn<QPointF>("keyFrame");  // width, radius
        QTest::addColumn<QPointF>("knobFrame"); // width, radius

        const QPointF none(-1, -1);
        const QSize s80(80, 80);
        auto row = [](const char *name) -> QTestData & { return QTest::newRow(name); };

        row("strip item, 33 high") << "Zatrek77Pro"
                                   << "Keypad" << true << 5 << false << QSize(100, 33) << frame(2, false, 4) << none
                                   << none;
        row("strip item clicked") << "Zatrek77Pro"
                                  << "Keypad" << true << 5 << true << QSize(100, 33) << frame(2, true, 4) << none
                                  << none;
        row("device gone") << QString() << "Keypad" << false << 1 << false << QSize(72, 72) << frame(3, false, 18)
                           << QPointF(3, 18) << none;
        row("Feflev961 clicked") << "ZETOLGivram562"
                                 << "Keypad" << false << 1 << true << s80
                                 << frame(3, true, 20, QStringLiteral("background: transparent;")) << QPointF(3, 20)
                                 << none;
        row("Bajem90") << "Bajem90"
                       << "Keypad" << false << 1 << false << QSize(100, 100) << tile(false, 12) << QPointF(1, 12)
                       << none;
        row("device family 10") << "ZETOLBajem90"
                                << "Keypad" << false << 1 << true << QSize(100, 100) << tile(true, 12) << QPointF(1, 12)
                                << none;
        row("Bajem90Mini is no member") << "Bajem90Mini"
                                        << "Keypad" << false << 1 << false << QSize(100, 100) << frame(3, false, 25)
                                        << QPointF(3, 25) << none;
        row("Mequal71 key 15") << "Kvasal-Mequal71"
                               << "Keypad" << false << 15 << false << s80 << frame(3, false, 10) << QPointF(3, 20)
                               << none;
        row("Mequal71 key 16") << "JITEMNEO"
                               << "Keypad" << false << 16 << false << s80 << flat(false) << QPointF(3, 20) << none;
        row("Mequal71 key 17 clicked") << "Kevov-289"
                                       << "Keypad" << false << 17 << true << s80 << flat(true) << QPointF(3, 20)
                                       << none;
        row("Yiflan8Pro") << "Yiflan8ProEU"
                          << "Keypad" << false << 3 << false << s80 << frame(1, false, 20) << QPointF(3, 20) << none;
        row("other letter case") << "yiflan8pro"
                                 << "Keypad" << false << 3 << false << s80 << frame(3, false, 20) << QPointF(3, 20)
                                 << none;
        row("information") << "Xustor338V3"
                           << "Information" << false << 1 << false << s80 << flat(false) << none << none;
        row("information clicked") << "Xustor338V3"
                                   << "Information" << false << 1 << true << s80 << flat(true) << none << none;
        row("knob") << "Xustor338V3"
                    << "Knob" << false << 1 << false << s80 << flatRounded(false, 40) << none << none;
        row("button clicked") << "Xustor338V3"
                              << "btn" << false << 1 << true << QSize(60, 30) << flatRounded(true, 30) << none << none;
        row("Zatrek77 knob") << "Kvasal-Zatrek77"
                             << "Knob" << false << 3 << false << s80 << flatRounded(false, 10) << none
                             << QPointF(0, 10);
        row("Zatrek77 knob clicked") << "Trojar254Device"
                                     << "Knob" << false << 1 << true << s80 << flatRounded(true, 10) << none
                                     << QPointF(0, 10);
        row("Zatrek77 key") << "Kvasal-Zatrek77"
                            << "Keypad" << false << 3 << false << s80 << frame(3, false, 20) << QPointF(3, 20) << none;
        row("secondary screen clicked") << "Xustor338V3"
                                        << "SecondaryScreen" << false << 1 << true << s80
                                        << QStringLiteral("QLabel { border: none; background-color: transparent; }")
                                        << none << none;
        row("strip kind keeps its sheet") << "Zatrek77Pro"
                                          << "TouchbarItem" << false << 1 << true << s80 << kMarker << none << none;
        row("Krezek7 key 11, trailing blank")
            << "Kvasal-Krezek7 "
            << "Keypad" << false << 11 << true << s80 << flatRoundedTight(true, 40) << QPointF(3, 20) << none;
        row("Krezek7 key 12") << "Kvasal-Krezek7"
                              << "Keypad" << false << 12 << false << s80 << flatRoundedTight(false, 40)
                              << QPointF(3, 20) << none;
        row("Krezek7 key 9") << "Kvasal-Krezek7"
                             << "Keypad" << false << 9 << false << s80 << frame(3, false, 20) << QPointF(3, 20) << none;
        row("not Krezek7 family") << "Krezek7-R"
                                  << "Keypad" << false << 11 << false << s80 << frame(3, false, 20) << QPointF(3, 20)
                                  << none;
        row("Kvegev534 previous") << "Kvegev534V25"
                                  << "Keypad" << false << 16 << true << s80
                                  << QStringLiteral(
                                         "border-radius: 38px;  border-image:  url(:/images/previousScene.jpg)")
                                  << QPointF(3, 20) << none;
        row("Kvegev534 default") << "Sidvar212"
                                 << "Keypad" << false << 17 << false << s80
                                 << QStringLiteral(
                                        "border-radius: 38px;   border-image:  url( :/images/defaultScene.jpg)")
                                 << QPointF(3, 20) << none;
        row("Kvegev534 next") << "Kvegev534V3"
                              << "Keypad" << false << 18 << false << s80
                              << QStringLiteral("border-radius: 38px;  border-image: url(:/images/nextScene.jpg)")
                              << QPointF(3, 20) << none;
        row("Kvegev534 key 15") << "Kvegev534V3"
                                << "Keypad" << false << 15 << false << s80 << frame(3, false, 20) << QPointF(3, 20)
                                << none;
    }

    void look()
    {
        QFETCH(QString, model);
        QFETCH(QString, controller);
        QFETCH(bool, strip);
        QFETCH(int, location);
        QFETCH(bool, clicked);
        QFETCH(QSize, size);
        QFETCH(QString, style);
        QFETCH(QPointF, keyFrame);
        QFETCH(QPointF, knobFrame);

        KXDevice device;
        device.setCurrentDeviceUUID(model);
        KXActionCanvasLabel cell(model.isNull() ? nullptr : &device);
        cell.setFixedSize(size);
        cell.record().setLocation(location);
        cell.isTouchbarItem = strip;
        // Start from unset frame values, so that a row also shows which step wrote them.
        cell.picture().firstSpanGeometry = KXCellPicture::SpanGeometry();
        cell.picture().secondSpanGeometry = KXCellPicture::SpanGeometry();
        cell.setStyleSheet(kMarker);

        cell.record().setController(controller);
        if (clicked)
            cell.changeToClickStyles();

        QCOMPARE(cell.styleSheet(), style);
        QCOMPARE(cell.picture().firstSpanGeometry.frameWidth, keyFrame.x());
        QCOMPARE(cell.picture().firstSpanGeometry.cornerRadius, keyFrame.y());
        QCOMPARE(cell.picture().secondSpanGeometry.frameWidth, knobFrame.x());
        QCOMPARE(cell.picture().secondSpanGeometry.cornerRadius, knobFrame.y());
        QCOMPARE(cell.isOnClickStyles(), clicked);
    }

    // A new cell already has the released key look; a release after a click restores it, and the
    // look follows the size at the time of the call, not later resizes.
    void newCellAndRelease()
    {
        KXActionCanvasLabel cell(nullptr);
        QCOMPARE(cell.styleSheet(), frame(3, false, cell.width() / 4));
        cell.setFixedSize(64, 64);
        cell.changeToClickStyles();
        QCOMPARE(cell.styleSheet(), frame(3, true, 16));
        cell.setFixedSize(96, 96);
        QCOMPARE(cell.styleSheet(), frame(3, true, 16));
        cell.changeToReleaseStyles();
        QCOMPARE(cell.styleSheet(), frame(3, false, 24));
        QCOMPARE(cell.picture().firstSpanGeometry.cornerRadius, 24.0);
    }

    void lookPicturesAreCompiledIn_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QSize>("size");
        QTest::newRow("tile") << ":/images/Bajem90/Bajem90Btn.png" << QSize(60, 60);
        QTest::newRow("previous") << ":/images/previousScene.jpg" << QSize(76, 76);
        QTest::newRow("default") << ":/images/defaultScene.jpg" << QSize(76, 76);
        QTest::newRow("next") << ":/images/nextScene.jpg" << QSize(76, 76);
    }
    void lookPicturesAreCompiledIn()
    {
        QFETCH(QString, path);
        QFETCH(QSize, size);
        QCOMPARE(QPixmap(path).size(), size);
    }
};

KX_TEST(TestCellLook)
#include "tst_celllook.moc"
