#include "assembledwindow.h"

// A first start as ./run.sh gives it: the default keypad connects on its own and shows the
// pictures of the default profile's first page.
class TestFirstStart : public QObject
{
    Q_OBJECT

private slots:
    void init() { Assembled::prepare(); }

    void defaultKeypadConnectsAndShowsItsPage()
    {
        const auto pads = Assembled::addKeypads(QStringLiteral("Xamon49E:ASM00001"));
        QCOMPARE(pads.size(), 1);
        Assembled::Window window;
        KXDeviceDisplayWidget *view = window.waitForKeypad(QStringLiteral("Xamon49E"), QStringLiteral("ASM00001"));
        QVERIFY(view);
        QCOMPARE(window.shownView(), view);
        // Every key of the first page gets a picture on the keypad.
        QVERIFY(KXTest::waitFor([&] { return !pads.first()->keyImage(1).isNull(); }, 10000));
    }
};

KX_TEST(TestFirstStart)
#include "tst_firststart.moc"
