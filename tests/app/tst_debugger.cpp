#include "kxtestenv.h"

#include "app/kxdebugger.h"

#include <QRegularExpression>
#include <QTest>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextEdit>

class TestDebugger : public QObject
{
    Q_OBJECT

    static QStringList lines(const KXDebugger &debugger)
    {
        return debugger.textView()->toPlainText().split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    }

private slots:
    void linesArriveOnlyWhileShown()
    {
        KXDebugger debugger;
        debugger.onPrintLog(QStringLiteral("before the first show"));
        debugger.show();
        QVERIFY(KXTest::waitForExposed(&debugger));
        QVERIFY(lines(debugger).isEmpty());

        debugger.onPrintLog(QStringLiteral("<b>shown</b> as it came"));
        debugger.hide();
        debugger.onPrintLog(QStringLiteral("while hidden"));
        debugger.show();
        debugger.close();
        debugger.onPrintLog(QStringLiteral("after closing"));

        const QStringList shown = lines(debugger);
        QCOMPARE(shown.size(), 1);
        QVERIFY2(QRegularExpression(
                     QStringLiteral("^\\d{4}\\.\\d\\d\\.\\d\\d \\d\\d:\\d\\d:\\d\\d\\.\\d{3} <b>shown</b> as it came$"))
                     .match(shown.first())
                     .hasMatch(),
                 qPrintable(shown.first()));
    }

    void keepsTheNewestThousandLines()
    {
        KXDebugger debugger;
        debugger.show();
        for (int i = 1; i <= 1005; ++i)
            debugger.onPrintLog(QStringLiteral("line %1").arg(i));
        const QStringList shown = lines(debugger);
        QCOMPARE(shown.size(), 1000);
        QVERIFY(shown.first().endsWith(QLatin1String(" line 6")));
        QVERIFY(shown.last().endsWith(QLatin1String(" line 1005")));
    }

    void windowLooks()
    {
        KXDebugger debugger;
        QCOMPARE(debugger.windowTitle(), QStringLiteral("Debugger"));
        QCOMPARE(debugger.minimumSize(), QSize(800, 400));
        QCOMPARE(debugger.textView()->contextMenuPolicy(), Qt::NoContextMenu);
        QVERIFY(debugger.windowFlags().testFlag(Qt::WindowCloseButtonHint));
        QVERIFY(debugger.windowFlags().testFlag(Qt::WindowMinMaxButtonsHint));
    }
};

KX_TEST(TestDebugger)
#include "tst_debugger.moc"
