// xvfb: the capture tool grabs a real screen and hands its picture over through the clipboard.
#include "kxtestenv.h"

#include "imagecelltesthelpers.h"

#include "common/uiprompts.h"

#include <QClipboard>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImage>
#include <QMimeData>
#include <QProcess>
#include <QSignalSpy>
#include <QTest>

using namespace ImagesTest;

// The tests reach the tool in two ways: through a KXActionPropertyInspectorLabel that launches it,
// and directly as a process with a region on its command line. The program path is set on the
// class, not on an object, so it is shared state: init() points it at the real tool, two tests
// replace it, and cleanup() empties it again.
class TestScreenCapture : public QObject
{
    Q_OBJECT

private slots:
    void init()
    {
        KXTest::resetUserData();
        // When this check fails, Qt Test skips the test function, so no test runs without its
        // profile.
        QVERIFY(CellTest::installFixtureProfile());
        KXActionPropertyInspectorLabel::setScreenCaptureProgram(QStringLiteral(KX_SCREENCAPTURETOOL_PATH));
    }

    void cleanup()
    {
        // Environment variables belong to the whole process and pass to the tools it starts.
        // Clearing it here also covers a test that returned early on a failed check.
        qunsetenv("KEXORA_CAPTURE_REGION");
        KXActionPropertyInspectorLabel::setScreenCaptureProgram(QString());
        KXProfileManager::release();
    }

    void toolResultBecomesTheKeyPicture()
    {
        // The region is 200 by 120 while the key is 80 by 80, so a picture stored at the region's
        // own size would fail the size check below.
        qputenv("KEXORA_CAPTURE_REGION", "10,10,200,120");
        CellOnPage page("Xustor338V3", "Keypad");
        page.cell->resize(80, 80);
        QWidget window;
        window.show();
        QVERIFY(KXTest::waitForExposed(&window));
        KXActionPropertyInspectorLabel well;
        well.setKexoraWidget(&window);
        well.setActionCanvasLabel(page.cell.get());
        // Both spies must be connected before the capture starts, because a spy records nothing
        // emitted earlier.
        QSignalSpy completed(&well, &KXActionPropertyInspectorLabel::sigScreenshotCompleted);
        QSignalSpy stored(&well, &KXActionPropertyInspectorLabel::sigCustomImageStored);
        well.startScreenCapture();
        QTRY_VERIFY(window.isMinimized());
        QVERIFY(stored.wait(KXTest::waitLimitMs));
        QCOMPARE(completed.count(), 1);
        // The tool fitted the region to the key's on-screen size it was given.
        QCOMPARE(CellOnPage::stored(stored.first().first().toString()).size(), QSize(80, 80));
        // The clipboard now holds an ordinary picture, not the tool's marked data.
        const QMimeData *mime = QGuiApplication::clipboard()->mimeData();
        // mimeData() can return null, and this check leaves the test before the pointer is used.
        QVERIFY(mime);
        QVERIFY(mime->text() != QLatin1String("kexora_screenshot"));
        QVERIFY(mime->hasImage());
    }

    // A region given on the command line is four whole numbers on the screen, never empty: any
    // other ends with the reason and leaves no picture, rather than taking the whole screen.
    void regionGivenToTheTool_data()
    {
        QTest::addColumn<QString>("region");
        QTest::addColumn<QString>("reason"); // empty: captured
        QTest::newRow("on the screen") << "10,20,40,30" << QString();
        // Blanks around the numbers are accepted; the row expects the same result as the one
        // without them.
        QTest::newRow("with blanks") << " 10, 20, 40, 30" << QString();
        QTest::newRow("letters") << "a,b,c,d"
                                 << "gives its x as \"a\", which is not a whole number";
        QTest::newRow("three numbers") << "10,20,40"
                                       << "has 3 parts; it takes four";
        QTest::newRow("five numbers") << "10,20,40,30,5"
                                      << "has 5 parts; it takes four";
        QTest::newRow("a fraction") << "10,20,40.5,30"
                                    << "gives its width as \"40.5\", which is not a whole number";
        // A 30 wide region from x -5 would still cover columns 0 to 24, yet it is refused outright
        // and not clipped to the screen.
        QTest::newRow("a negative place") << "-5,0,30,30"
                                          << "starts at x -5: the screen's places count from 0,0";
        QTest::newRow("a number and more") << "10,20,40px,30"
                                           << "gives its width as \"40px\", which is not a whole number";
        // A width of 0 is a whole number, so this row passes the number check and is refused for
        // its size instead.
        QTest::newRow("no width") << "10,20,0,30"
                                  << "is empty: its width is 0";
        QTest::newRow("no height") << "10,20,40,0"
                                   << "is empty: its height is 0";
        QTest::newRow("a negative height") << "10,20,40,-3"
                                           << "is empty: its height is -3";
        // All four numbers are well formed here; only the comparison with the screen can refuse
        // them.
        QTest::newRow("off the screen") << "100000,100000,40,30"
                                        << "outside the screen";
    }

    void regionGivenToTheTool()
    {
        QFETCH(QString, region);
        QFETCH(QString, reason);
        const QString output = KXTest::homeDir() + QStringLiteral("/capture.png");
        // With any earlier file gone, a picture found afterwards can only come from this run.
        QFile::remove(output);
        QProcess tool;
        // The arguments go to the program as a list with no shell between, so the row with blanks
        // arrives as one region argument.
        tool.start(QStringLiteral(KX_SCREENCAPTURETOOL_PATH),
                   {QStringLiteral("-targetQSize"), QStringLiteral("40,30"), QStringLiteral("-region"), region,
                    QStringLiteral("-output"), output});
        // The exit code and the complete error text are only available once the process has ended.
        QVERIFY(tool.waitForFinished(KXTest::waitLimitMs));
        const QString error = QString::fromLocal8Bit(tool.readAllStandardError());
        if (reason.isEmpty()) {
            QCOMPARE(tool.exitCode(), 0);
            // The accepted rows ask for a 40 by 30 region and a 40 by 30 target, so the expected
            // size needs no scaling.
            QCOMPARE(QImage(output).size(), QSize(40, 30));
            return;
        }
        QCOMPARE(tool.exitCode(), 2);
        // The message has to quote the region exactly as it was given, besides naming the reason.
        QVERIFY2(error.contains(reason) && error.contains(region), qPrintable(error));
        QVERIFY(!QFileInfo::exists(output));
    }

    void missingToolRestoresTheWindowWithAMessage()
    {
        // This replaces the path set by init() with a file that does not exist, so the process
        // cannot start.
        KXActionPropertyInspectorLabel::setScreenCaptureProgram(KXTest::homeDir() + QStringLiteral("/no-such-tool"));
        CellOnPage page("Xustor338V3", "Keypad");
        QWidget window;
        window.show();
        QVERIFY(KXTest::waitForExposed(&window));
        KXActionPropertyInspectorLabel well;
        well.setKexoraWidget(&window);
        well.setActionCanvasLabel(page.cell.get());
        // The scripted answer must be in place before the capture starts, or the message box would
        // have nothing to press Ok for it.
        UiPrompts::Script script;
        script.then(UiPrompts::Answer::press(QMessageBox::Ok));
        well.startScreenCapture();
        QTRY_COMPARE(script.asked().size(), 1);
        // Checked only after the message has been asked, when the failure has been handled.
        QVERIFY(!window.isMinimized());
    }

    void unmarkedClipboardIsLeftAlone()
    {
        // A tool that ends without a picture (the user pressed Escape).
        const QString tool = KXTest::homeDir() + QStringLiteral("/quiet-tool");
        // The script ignores its arguments, never touches the clipboard and ends with exit code 1.
        KXTest::writeFile(tool, "#!/bin/sh\nexit 1\n", true);
        KXActionPropertyInspectorLabel::setScreenCaptureProgram(tool);
        // The trailing blank makes this text differ from the mark "kexora_screenshot" by one
        // character, so a loose comparison would take it for the tool's data.
        QGuiApplication::clipboard()->setText(QStringLiteral("kexora_screenshot "));
        CellOnPage page("Xustor338V3", "Keypad");
        KXActionPropertyInspectorLabel well;
        well.setActionCanvasLabel(page.cell.get());
        QSignalSpy completed(&well, &KXActionPropertyInspectorLabel::sigScreenshotCompleted);
        QSignalSpy stored(&well, &KXActionPropertyInspectorLabel::sigCustomImageStored);
        well.startScreenCapture();
        // The completed signal is expected even without a picture. Waiting for it gives the zero
        // count below its meaning: the capture is over, not merely still running.
        QVERIFY(completed.wait(KXTest::waitLimitMs));
        QCOMPARE(stored.count(), 0);
        QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("kexora_screenshot "));
    }
};

KX_TEST(TestScreenCapture)
#include "tst_screencapture.moc"
