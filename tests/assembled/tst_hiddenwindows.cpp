// The windows a user opens now and then are made when first opened, not with the main window.
#include "assembledwindow.h"
#include "settingssupport.h"

#include "app/kxdebugger.h"
#include "kxlibrary/kxplatformrecorder.h"
#include "store/kxstore.h"

#include <QApplication>
#include <QLabel>
#include <QTextEdit>

class TestHiddenWindows : public QObject
{
    Q_OBJECT

    template <typename Kind>
    static int topLevelsOf()
    {
        int found = 0;
        for (QWidget *widget : QApplication::topLevelWidgets())
            found += qobject_cast<Kind *>(widget) ? 1 : 0;
        return found;
    }

private slots:
    void init() { Assembled::prepare(); }
    void cleanup() { KXPlatformRecorder::stop(); }

    void madeWhenFirstOpened()
    {
        const QString serial = QStringLiteral("HW000001");
        Assembled::addKeypads(QStringLiteral("Xamon49E:") + serial);
        Assembled::Window window;
        QVERIFY(window.waitForKeypad(QStringLiteral("Xamon49E"), serial));
        // The window is up and its keypad drawn; neither window exists yet.
        QCOMPARE(topLevelsOf<KXStore>(), 0);
        QCOMPARE(topLevelsOf<KXDebugger>(), 0);

        // The debug window: a double click on the settings' version line.
        KXSetting *dialog = SettingsDialog::open(window);
        QVERIFY(dialog);
        QLabel *version = dialog->versionLabel();
        QVERIFY(version && version->isVisible());
        QTest::mouseDClick(version, Qt::LeftButton);
        QCOMPARE(topLevelsOf<KXDebugger>(), 1);
        QTRY_VERIFY(window->debugger()->isVisible());
        // Made once: opened again, it is the same window.
        KXDebugger *first = window->debugger();
        first->hide();
        QTest::mouseDClick(version, Qt::LeftButton);
        QTRY_VERIFY(first->isVisible());
        QCOMPARE(topLevelsOf<KXDebugger>(), 1);
        // Lines reach it from now on.
        emit dialog->sigPrintLog(QStringLiteral("a line for the debug window"));
        QTRY_VERIFY(first->textView()->toPlainText().contains(QStringLiteral("a line for the debug window")));
        first->hide();
        dialog->hide();

        // The store: made (hidden) on first use, and only once.
        KXStore *store = window->storeWindow();
        QVERIFY(store);
        QVERIFY(store->isHidden());
        // A taken port makes it try another one a moment later.
        QTRY_VERIFY_WITH_TIMEOUT(store->isListening(), 10000);
        QCOMPARE(window->storeWindow(), store);
        QCOMPARE(topLevelsOf<KXStore>(), 1);
    }
};

KX_TEST(TestHiddenWindows)
#include "tst_hiddenwindows.moc"
