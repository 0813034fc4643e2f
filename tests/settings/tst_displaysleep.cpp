// The X server's screen-saver time read as the computer's display-sleep time: runs under xvfb, on a private display of
// its own, whose screen saver the test sets.
#include "settingstestsupport.h"

// Xlib last: its macros would clash with Qt's headers.
#include <X11/Xlib.h>

class TestDisplaySleep : public QObject
{
    Q_OBJECT

    Display *m_display = nullptr;

private slots:
    void initTestCase()
    {
        m_display = XOpenDisplay(nullptr);
        QVERIFY(m_display);
    }
    void cleanupTestCase()
    {
        if (m_display)
            XCloseDisplay(m_display);
    }

    void screenSaverTime_data()
    {
        QTest::addColumn<int>("seconds");
        QTest::addColumn<int>("milliseconds");
        QTest::newRow("seven minutes") << 420 << 420000;
        QTest::newRow("one second") << 1 << 1000;
        QTest::newRow("never") << 0 << 0;
    }
    void screenSaverTime()
    {
        QFETCH(int, seconds);
        QFETCH(int, milliseconds);
        XSetScreenSaver(m_display, seconds, 0, DefaultBlanking, DefaultExposures);
        XSync(m_display, False);
        QCOMPARE(GetACSleepTimeout(), milliseconds);
    }
};

KX_TEST(TestDisplaySleep)
#include "tst_displaysleep.moc"
