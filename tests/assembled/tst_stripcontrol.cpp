#include "assembledwindow.h"

#include "app/kxdebugger.h"
#include "canvas/canvasinputroutes.h"
#include "canvas/kxactioncanvaswidget.h"

#include <QDir>
#include <QRadioButton>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTemporaryDir>

// kxvirtualctl's knob and strip commands on a strip keypad of this edition, as the window reads
// them: knobs by their number, taps under each knob and swipes as the strip reports them.
class TestStripControl : public QObject
{
    Q_OBJECT

    const QString serial = QStringLiteral("STR00001");

private slots:
    void init() { Assembled::prepare(); }

    void commandsReachTheWindow_data()
    {
        QTest::addColumn<QJsonObject>("request");
        QTest::addColumn<QString>("heard");
        QTest::newRow("turn the first knob") << QJsonObject{{"cmd", "turn"}, {"knob", 1}} << QStringLiteral("1旋钮加");
        QTest::newRow("turn the fourth knob back")
            << QJsonObject{{"cmd", "turn"}, {"knob", 4}, {"steps", -1}} << QStringLiteral("4旋钮减");
        QTest::newRow("press the second knob")
            << QJsonObject{{"cmd", "press"}, {"knob", 2}} << QStringLiteral("2旋钮被按下");
        QTest::newRow("tap at the left end")
            << QJsonObject{{"cmd", "tap"}, {"x", 10}} << QStringLiteral("1旋钮对应触摸屏按下");
        QTest::newRow("tap at the right end")
            << QJsonObject{{"cmd", "tap"}, {"x", 790}} << QStringLiteral("4旋钮对应触摸屏按下");
        QTest::newRow("swipe left") << QJsonObject{{"cmd", "slide"}, {"direction", "left"}}
                                    << QStringLiteral("触摸屏左划");
    }
    void commandsReachTheWindow()
    {
        QFETCH(QJsonObject, request);
        QFETCH(QString, heard);
        Assembled::addKeypads(QStringLiteral("Golval80EPro:") + serial);
        Assembled::Window window;
        QVERIFY(window.waitForKeypad(QStringLiteral("Golval80EPro"), serial));
        // The lines are written while someone reads them: the user opens the debug window.
        window->debugger()->show();
        QSignalSpy lines(window->actionCanvas(), &KXActionCanvasWidget::sigPrintLog);
        request.insert(QStringLiteral("serial"), serial);
        QJsonObject answer;
        QVERIFY2(Assembled::control(request, &answer), qPrintable(answer.value("error").toString()));
        // The window writes the line in the interface's language (English here).
        const QString shown = CanvasInput::englishLogLine(heard);
        QVERIFY(shown != heard);
        QTRY_VERIFY([&] {
            for (const QList<QVariant> &line : lines) {
                if (line.value(0).toString() == shown)
                    return true;
            }
            return false;
        }());
    }

    // In strip mode the strip's picture is a background of the keypad's screen; dump writes it
    // beside the key images.
    void dumpWritesTheStripsPicture()
    {
        Assembled::addKeypads(QStringLiteral("Golval80EPro:") + serial);
        Assembled::Window window;
        KXDeviceDisplayWidget *view = window.waitForKeypad(QStringLiteral("Golval80EPro"), serial);
        QVERIFY(view);
        QRadioButton *stripMode = nullptr;
        for (QRadioButton *button : view->findChildren<QRadioButton *>()) {
            if (button->text()
                == LanguageUtilities::instance()->getTranslation(QStringLiteral("TouchbarMode"), QString()))
                stripMode = button;
        }
        QVERIFY(stripMode);
        QTest::mouseClick(stripMode, Qt::LeftButton, Qt::NoModifier, QPoint(5, 5));
        // The switch redraws the keypad (clearing its screen first) more than once: dump until a
        // dump finds the strip's picture with the keys.
        QTemporaryDir dir;
        QStringList files;
        auto dumped = [&] {
            QDir(dir.path()).removeRecursively();
            QJsonObject answer;
            if (!Assembled::control({{"cmd", "dump"}, {"serial", serial}, {"dir", dir.path()}}, &answer))
                return false;
            files = QDir(dir.path()).entryList({QStringLiteral("*.png")});
            return files.contains(QStringLiteral("background_0.png"))
                   && !files.filter(QRegularExpression(QStringLiteral("^key_[0-9]+\\.png$"))).isEmpty();
        };
        QTRY_VERIFY2(dumped(), qPrintable(files.join(' ')));
        QCOMPARE(QImage(dir.filePath(QStringLiteral("background_0.png"))).size(),
                 KXVirtualDevices::find(serial)->screen().backgrounds.value(0).size());
    }
};

KX_TEST(TestStripControl)
#include "tst_stripcontrol.moc"
