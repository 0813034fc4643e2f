// xvfb: the capture tool grabs a real screen and hands its picture over through the clipboard.
#include "kxtestenv.h"

#include "imagecelltesthelpers.h"

#include "common/uiprompts.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>
#include <QSignalSpy>
#include <QTest>

using namespace ImagesTest;

class TestScreenCapture : public QObject
{
    Q_OBJECT

private slots:
    void init()
    {
        KXTest::resetUserData();
        QVERIFY(CellTest::installFixtureProfile());
        KXActionPropertyInspectorLabel::setScreenCaptureProgram(QStringLiteral(KX_SCREENCAPTURETOOL_PATH));
    }

    void cleanup()
    {
        qunsetenv("KEXORA_CAPTURE_REGION");
        KXActionPropertyInspectorLabel::setScreenCaptureProgram(QString());
        KXProfileManager::release();
    }

    void toolResultBecomesTheKeyPicture()
    {
        qputenv("KEXORA_CAPTURE_REGION", "10,10,200,120");
        CellOnPage page("Xustor338V3", "Keypad");
        page.cell->resize(80, 80);
        QWidget window;
        window.show();
        QVERIFY(KXTest::waitForExposed(&window));
        KXActionPropertyInspectorLabel well;
        well.setKexoraWidget(&window);
        well.setActionCanvasLabel(page.cell.get());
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
        QVERIFY(mime);
        QVERIFY(mime->text() != QLatin1String("kexora_screenshot"));
        QVERIFY(mime->hasImage());
    }

    void missingToolRestoresTheWindowWithAMessage()
    {
        KXActionPropertyInspectorLabel::setScreenCaptureProgram(KXTest::homeDir() + QStringLiteral("/no-such-tool"));
        CellOnPage page("Xustor338V3", "Keypad");
        QWidget window;
        window.show();
        QVERIFY(KXTest::waitForExposed(&window));
        KXActionPropertyInspectorLabel well;
        well.setKexoraWidget(&window);
        well.setActionCanvasLabel(page.cell.get());
        UiPrompts::Script script;
        script.then(UiPrompts::Answer::press(QMessageBox::Ok));
        well.startScreenCapture();
        QTRY_COMPARE(script.asked().size(), 1);
        QVERIFY(!window.isMinimized());
    }

    void unmarkedClipboardIsLeftAlone()
    {
        // A tool that ends without a picture (the user pressed Escape).
        const QString tool = KXTest::homeDir() + QStringLiteral("/quiet-tool");
        KXTest::writeFile(tool, "#!/bin/sh\nexit 1\n", true);
        KXActionPropertyInspectorLabel::setScreenCaptureProgram(tool);
        QGuiApplication::clipboard()->setText(QStringLiteral("kexora_screenshot "));
        CellOnPage page("Xustor338V3", "Keypad");
        KXActionPropertyInspectorLabel well;
        well.setActionCanvasLabel(page.cell.get());
        QSignalSpy completed(&well, &KXActionPropertyInspectorLabel::sigScreenshotCompleted);
        QSignalSpy stored(&well, &KXActionPropertyInspectorLabel::sigCustomImageStored);
        well.startScreenCapture();
        QVERIFY(completed.wait(KXTest::waitLimitMs));
        QCOMPARE(stored.count(), 0);
        QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("kexora_screenshot "));
    }
};

KX_TEST(TestScreenCapture)
#include "tst_screencapture.moc"
