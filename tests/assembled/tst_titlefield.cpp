#include "keysupport.h"

#include "inspector/kxpropertyinspectorwidget.h"

#include <QFile>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextCursor>

namespace {

// The key's action as the page's profile stores it.
QJsonObject storedAction(const KXCellRecord &record)
{
    QFile file(record.getCurrentProfilePath() + QStringLiteral("/manifest.json"));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QJsonDocument::fromJson(file.readAll())
        .object()
        .value(QStringLiteral("Actions"))
        .toObject()
        .value(QStringLiteral("%1,%2").arg(record.getColumn()).arg(record.getRow()))
        .toObject();
}

QString storedTitle(const KXActionCanvasLabel *cell)
{
    return storedAction(cell->record())
        .value(QStringLiteral("States"))
        .toArray()
        .first()
        .toObject()
        .value(QStringLiteral("Title"))
        .toString();
}

} // namespace

// The title field of the property inspector, typed into as a user does: what it shows, what the
// profile keeps, and what the replica and the keypad draw agree after every key.
class TestTitleField : public QObject
{
    Q_OBJECT

    std::unique_ptr<Assembled::Window> window;
    std::shared_ptr<KXVirtualDevice> pad;
    KXDeviceDisplayWidget *view = nullptr;

    QPlainTextEdit *field() const { return (*window)->propertyInspector()->titleEdit(); }

    // The replica and the keypad both show a new picture of the key.
    bool redrawn(KXActionCanvasLabel *cell, const QImage &keypadBefore, const QImage &replicaBefore) const
    {
        return KXTest::waitFor(
            [&] {
                const QImage keypad = pad->keyImage(cell->record().getLocation());
                return !keypad.isNull() && keypad != keypadBefore && cell->pixmap().toImage() != replicaBefore;
            },
            5000);
    }

    // Every line of the field lies whole in its visible part.
    bool everyLineInView() const
    {
        QPlainTextEdit *edit = field();
        const QRect visible = edit->viewport()->rect();
        for (QTextBlock block = edit->document()->firstBlock(); block.isValid(); block = block.next()) {
            QTextCursor at(block);
            if (!visible.contains(edit->cursorRect(at)))
                return false;
        }
        return edit->verticalScrollBar()->value() == 0;
    }

private slots:
    void init()
    {
        Assembled::prepare();
        pad = Assembled::addKeypads(QStringLiteral("Xamon49E:TTL00001")).value(0);
        QVERIFY(pad);
        window = std::make_unique<Assembled::Window>();
        view = window->waitForKeypad(QStringLiteral("Xamon49E"), QStringLiteral("TTL00001"));
        QVERIFY(view);
    }
    void cleanup()
    {
        window.reset();
        pad.reset();
    }

    // Enter makes a line break in the title; the field goes on showing and editing the title of
    // every key selected afterwards.
    void enterKeepsTheFieldWorking()
    {
        KXActionCanvasLabel *first = Assembled::keyAt(view, 0, 0);
        KXActionCanvasLabel *second = Assembled::keyAt(view, 1, 0);
        QVERIFY(first && second);
        const QString firstTitle = first->record().getTitle(-1);
        const QString secondTitle = second->record().getTitle(-1);
        QVERIFY(!firstTitle.isEmpty() && !secondTitle.isEmpty() && firstTitle != secondTitle);
        QTRY_VERIFY(!pad->keyImage(first->record().getLocation()).isNull()
                    && !pad->keyImage(second->record().getLocation()).isNull());

        Assembled::selectKey(first);
        QCOMPARE(field()->toPlainText(), firstTitle);
        QImage keypadBefore = pad->keyImage(first->record().getLocation());
        QImage replicaBefore = first->pixmap().toImage();
        field()->setFocus();
        QTest::keyClick(field(), Qt::Key_End, Qt::ControlModifier);
        QTest::keyClick(field(), Qt::Key_Return);
        QTest::keyClicks(field(), QStringLiteral("B"));
        QCOMPARE(storedTitle(first), firstTitle + QStringLiteral("\nB"));
        QVERIFY(redrawn(first, keypadBefore, replicaBefore));

        Assembled::selectKey(second);
        QCOMPARE(field()->toPlainText(), secondTitle);
        // The title's line is the one in view, not the empty space below it.
        QCOMPARE(field()->verticalScrollBar()->value(), 0);
        keypadBefore = pad->keyImage(second->record().getLocation());
        replicaBefore = second->pixmap().toImage();
        field()->setFocus();
        QTest::keyClick(field(), Qt::Key_Home, Qt::ControlModifier);
        QTest::keyClicks(field(), QStringLiteral("A"));
        QCOMPARE(storedTitle(second), QStringLiteral("A") + secondTitle);
        QCOMPARE(second->record().getTitle(-1), QStringLiteral("A") + secondTitle);
        QVERIFY(redrawn(second, keypadBefore, replicaBefore));

        // Back on the first key, its two lines are what the field holds.
        Assembled::selectKey(first);
        QCOMPARE(field()->toPlainText(), firstTitle + QStringLiteral("\nB"));
        QCOMPARE(field()->verticalScrollBar()->value(), 0);
    }

    // Enter at the end of a title starts a line and lifts nothing: until the new line has words
    // the keypad shows the key as it was, and its first line stays clear of the picture above.
    void enterAtTheEndLiftsNothing()
    {
        // The first start's question would take the focus from the field while it is typed in.
        Assembled::dismissUsageQuestion();
        KXActionCanvasLabel *key = Assembled::keyAt(view, 0, 0);
        QVERIFY(key);
        QTRY_VERIFY(!pad->keyImage(key->record().getLocation()).isNull());
        Assembled::selectKey(key);
        field()->setFocus();
        // One key stroke, one new picture.
        QImage keypadBefore = pad->keyImage(key->record().getLocation());
        QImage replicaBefore = key->pixmap().toImage();
        QTest::keyClick(field(), Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(field(), QStringLiteral("W"));
        QVERIFY(redrawn(key, keypadBefore, replicaBefore));
        const QImage oneLine = pad->keyImage(key->record().getLocation());

        // A second line with words, then without them again: the picture comes back.
        QTest::keyClick(field(), Qt::Key_Return);
        QTest::keyClicks(field(), QStringLiteral("c"));
        QTRY_COMPARE(storedTitle(key), QStringLiteral("W\nc"));
        QTRY_VERIFY(pad->keyImage(key->record().getLocation()) != oneLine);
        QTest::keyClick(field(), Qt::Key_Backspace);
        QTRY_COMPARE(storedTitle(key), QStringLiteral("W\n"));
        QTRY_VERIFY_WITH_TIMEOUT(pad->keyImage(key->record().getLocation()) == oneLine, 5000);
    }

    // The field shows every line of the title it edits, and only as many lines as it has: Enter
    // adds a line in view, another key's one-line title brings it back to one line.
    void theFieldShowsEveryLine()
    {
        KXActionCanvasLabel *first = Assembled::keyAt(view, 0, 0);
        KXActionCanvasLabel *second = Assembled::keyAt(view, 1, 0);
        QVERIFY(first && second);
        Assembled::selectKey(second);
        QTRY_COMPARE(field()->toPlainText(), second->record().getTitle(-1));
        const int oneLine = field()->height();

        Assembled::selectKey(first);
        field()->setFocus();
        QTest::keyClick(field(), Qt::Key_End, Qt::ControlModifier);
        QTest::keyClick(field(), Qt::Key_Return);
        QTest::keyClicks(field(), QStringLiteral("B"));
        QTest::keyClick(field(), Qt::Key_Return);
        QTest::keyClicks(field(), QStringLiteral("C"));
        QCOMPARE(field()->document()->blockCount(), 3);
        QTRY_VERIFY(everyLineInView());
        QVERIFY(field()->height() > oneLine);

        Assembled::selectKey(second);
        QTRY_COMPARE(field()->toPlainText(), second->record().getTitle(-1));
        QTRY_COMPARE(field()->height(), oneLine);

        // A stored title of several lines shows whole when its key is selected.
        Assembled::selectKey(first);
        QTRY_COMPARE(field()->document()->blockCount(), 3);
        QTRY_VERIFY(everyLineInView());
    }

    // Editing the title rewrites the stored action whole: the kind of cell it sits on stays.
    void titleEditKeepsTheController()
    {
        KXActionCanvasLabel *cell = Assembled::keyAt(view, 0, 0);
        QVERIFY(cell);
        QCOMPARE(storedAction(cell->record()).value(QStringLiteral("Controller")).toString(), QStringLiteral("Keypad"));
        Assembled::selectKey(cell);
        field()->setFocus();
        QTest::keyClicks(field(), QStringLiteral("Z"));
        QVERIFY(storedTitle(cell).contains(QLatin1Char('Z')));
        QCOMPARE(storedAction(cell->record()).value(QStringLiteral("Controller")).toString(), QStringLiteral("Keypad"));
    }
};

KX_TEST(TestTitleField)
#include "tst_titlefield.moc"
