/*
 * Checks the small input and display widgets one at a time: a hex editor, a path field, a search
 * box, a clickable label, a spin box and a loading box. Input arrives as simulated keys, mouse
 * clicks, clipboard contents or hand-made drop events, and the result is read from the text, the
 * signals or the error boxes recorded by UiPrompts::Script. The two text fields filter keystrokes,
 * pastes and drops by different routes, so each route has its own table of rows. Every test that
 * pastes fills the process-wide clipboard first.
 */
#include "kxtestenv.h"

#include "common/uiprompts.h"
#include "controls/clickablelabel.h"
#include "controls/kxdroptextedit.h"
#include "common/kxsearchbox.h"
#include "controls/kxspinbox.h"
#include "controls/kxtextedit.h"
#include "controls/loadingbox.h"

#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QDropEvent>
#include <QImage>
#include <QLineEdit>
#include <QMimeData>
#include <QPointer>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTextCursor>
#include <QTextDocument>
#include <QUrl>

namespace {

// Types one step: a single character, or "<Return>", "<Backspace>", "<Ctrl+V>", "<Ctrl+A>".
void typeStep(QWidget *widget, const QString &step)
{
    // Named keys are matched as whole strings. A step without a branch of its own is typed
    // character by character, so a new named key needs a branch here.
    if (step == "<Return>")
        QTest::keyClick(widget, Qt::Key_Return);
    else if (step == "<Escape>")
        QTest::keyClick(widget, Qt::Key_Escape);
    else if (step == "<Backspace>")
        QTest::keyClick(widget, Qt::Key_Backspace);
    else if (step == "<End>")
        QTest::keyClick(widget, Qt::Key_End);
    else if (step == "<Ctrl+V>")
        QTest::keyClick(widget, Qt::Key_V, Qt::ControlModifier);
    else
        QTest::keyClicks(widget, step);
}

// Plays a drag the way a widget sees it: first the enter event, and the drop only if that was
// accepted. It returns true only when both are accepted. The events do not take over the data,
// which still belongs to the caller.
bool drop(QWidget *target, QMimeData *data)
{
    QDragEnterEvent enter(QPoint(5, 5), Qt::CopyAction, data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(target, &enter);
    if (!enter.isAccepted())
        return false;
    QDropEvent dropEvent(QPointF(5, 5), Qt::CopyAction, data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(target, &dropEvent);
    return dropEvent.isAccepted();
}

} // namespace

class TestSmallWidgets : public QObject
{
    Q_OBJECT
private slots:
    // Hex pairs as they are typed; anything else shows the error box and changes nothing.
    void hexFieldKeystrokes_data()
    {
        QTest::addColumn<QString>("start");
        QTest::addColumn<QStringList>("steps");
        QTest::addColumn<QString>("expected");
        QTest::addColumn<int>("errors");
        // A blank goes in before the first digit of each new pair, and the letters keep their
        // case.
        QTest::newRow("pairs") << "" << QStringList{"0", "1", "a", "F"} << "01 aF" << 0;
        QTest::newRow("letter beyond F") << "" << QStringList{"G"} << "" << 1;
        // The cursor stands at the start after setPlainText(), so rows that begin with text press
        // End first.
        QTest::newRow("punctuation") << "01" << QStringList{"<End>", "-"} << "01" << 1;
        QTest::newRow("Return") << "" << QStringList{"<Return>"} << "" << 1;
        // The shortcut is dropped without an error box, unlike a wrong character. Pasting by other
        // means is covered by the paste rows.
        QTest::newRow("paste key swallowed") << "" << QStringList{"<Ctrl+V>"} << "" << 0;
        QTest::newRow("backspace") << "01" << QStringList{"<End>", "<Backspace>"} << "0" << 0;
        // "d" completes the pair started by "c", and "e" then opens a third one after a new blank:
        // "ab c" becomes "ab cd" and then "ab cd e".
        QTest::newRow("fourth character") << "ab c" << QStringList{"<End>", "d", "e"} << "ab cd e" << 0;
    }
    void hexFieldKeystrokes()
    {
        QFETCH(QString, start);
        QFETCH(QStringList, steps);
        QFETCH(QString, expected);
        QFETCH(int, errors);
        // Valid hex on purpose: if the paste shortcut got through, "0a" would appear in the field
        // and fail that row.
        QApplication::clipboard()->setText("0a");
        KXTextEdit edit;
        edit.setPlainText(start);
        QCOMPARE(edit.textFormatting(), KXTextEdit::HexadecimalPairs);
        // Stands ready before the first key, as a refused key opens the error box while it is
        // being handled.
        UiPrompts::Script script;
        for (const QString &step : steps)
            typeStep(&edit, step);
        QCOMPARE(edit.toPlainText(), expected);
        QCOMPARE(script.asked().size(), errors);
        if (errors) {
            QCOMPARE(script.asked().first().kind, UiPrompts::Kind::Error);
            QCOMPARE(script.asked().first().title, QString("Error"));
        }
    }

    // A paste or drop (context menu, middle button, drag) follows the keystroke rule: plain hex
    // digits go in grouped; any other character refuses the whole paste; markup and pictures
    // never go in.
    void hexFieldPastes_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("html");
        QTest::addColumn<bool>("image");
        QTest::addColumn<QString>("expected");
        QTest::addColumn<int>("errors");
        QTest::newRow("digits") << "0a1B"
                                << "" << false << "0a 1B" << 0;
        // Blanks and line breaks are not refused. The digits are regrouped from the start,
        // whatever the spacing of the source.
        QTest::newRow("digits with blanks") << "0a 1B\n2c"
                                            << "" << false << "0a 1B 2c" << 0;
        QTest::newRow("other characters") << "0a zz"
                                          << "" << false << "" << 1;
        // With only markup on offer, its plain text "abcd" is used and grouped as "ab cd"; bold
        // and italic are lost.
        QTest::newRow("rich text only") << ""
                                        << "<b>ab</b><i>cd</i>" << false << "ab cd" << 0;
        // The letters of "hello" that are no hex digits refuse the whole text, so not even its "e"
        // goes in.
        QTest::newRow("rich text with markup only") << ""
                                                    << "<b>hello</b>" << false << "" << 1;
        // A picture holds no text to judge, so it is ignored without an error box.
        QTest::newRow("picture") << ""
                                 << "" << true << "" << 0;
    }
    void hexFieldPastes()
    {
        QFETCH(QString, text);
        QFETCH(QString, html);
        QFETCH(bool, image);
        QFETCH(QString, expected);
        QFETCH(int, errors);
        auto *data = new QMimeData;
        // Each format is added only when the row names it. An empty text entry beside the HTML
        // could change which of the two the field reads.
        if (!text.isEmpty())
            data->setText(text);
        if (!html.isEmpty())
            data->setHtml(html);
        if (image) {
            QImage picture(8, 8, QImage::Format_ARGB32);
            picture.fill(Qt::red);
            data->setImageData(picture);
        }
        // The clipboard takes ownership of the data, so it must not be deleted here, unlike the
        // data in the drop test.
        QApplication::clipboard()->setMimeData(data);
        KXTextEdit edit;
        UiPrompts::Script script;
        edit.paste();
        QCOMPARE(edit.toPlainText(), expected);
        QCOMPARE(script.asked().size(), errors);
        // A bold or italic fragment would leave its format at the end of the text, so the weight
        // is read there.
        QTextCursor cursor(edit.document());
        cursor.movePosition(QTextCursor::End);
        QCOMPARE(cursor.charFormat().fontWeight(), int(QFont::Normal));
    }

    // A drop names a file or folder: addresses are decoded, links resolved; anything else is
    // ignored and the text stays.
    void pathFieldDrops_data()
    {
        QTest::addColumn<QString>("kind");     // url, text
        QTest::addColumn<QString>("relative"); // the entry in the temporary folder
        QTest::addColumn<QString>("expected"); // relative to the folder; "-" the text stays
        QTest::newRow("plain file") << "url"
                                    << "notes.txt"
                                    << "notes.txt";
        QTest::newRow("blank and letters outside ASCII") << "url"
                                                         << "my fïles/b d.txt"
                                                         << "my fïles/b d.txt";
        // In an address an unescaped "#" starts the fragment. The name survives only if the field
        // decodes the address as a local file and does not cut the string.
        QTest::newRow("hash sign") << "url"
                                   << "a#b.txt"
                                   << "a#b.txt";
        QTest::newRow("link to a folder resolved") << "url"
                                                   << "link"
                                                   << "my fïles";
        QTest::newRow("text address") << "text"
                                      << "notes.txt"
                                      << "notes.txt";
        // This name is never written to the folder, so a well-formed address alone is not enough:
        // the entry must exist.
        QTest::newRow("missing file") << "url"
                                      << "gone.txt"
                                      << "-";
        QTest::newRow("web link") << "web"
                                  << ""
                                  << "-";
        QTest::newRow("plain words") << "words"
                                     << ""
                                     << "-";
    }
    void pathFieldDrops()
    {
        QFETCH(QString, kind);
        QFETCH(QString, relative);
        QFETCH(QString, expected);
        QTemporaryDir folder;
        // The temporary folder may itself lie behind a link. The field resolves links, so the
        // expected paths have to start from the resolved folder.
        const QString root = QDir(folder.path()).canonicalPath();
        KXTest::writeFile(root + "/notes.txt", "n");
        KXTest::writeFile(root + "/my fïles/b d.txt", "b");
        KXTest::writeFile(root + "/a#b.txt", "h");
        QVERIFY(QFile::link(root + "/my fïles", root + "/link"));

        KXDropTextEdit edit;
        // A known text, so that a refused drop can be told from one that cleared the field.
        edit.setPlainText("before");
        auto *data = new QMimeData;
        if (kind == "url")
            data->setUrls({QUrl::fromLocalFile(root + "/" + relative)});
        else if (kind == "text")
            data->setText("file://" + root + "/" + relative);
        else if (kind == "web")
            data->setUrls({QUrl("https://example.com/a.txt")});
        else
            data->setText("some words");
        // In a scroll area such as a text edit the viewport receives the drag events, so they are
        // sent there and not to the edit.
        const bool accepted = drop(edit.viewport(), data);
        // "-" stands for a refused drop: the text is still "before" and the result must be false.
        // Otherwise the path replaces the old text entirely.
        QCOMPARE(edit.toPlainText(), expected == "-" ? QString("before") : root + "/" + expected);
        QCOMPARE(accepted, expected != "-");
        delete data;
    }

    void pathFieldPastesPlainTextOnly()
    {
        auto *data = new QMimeData;
        // Only HTML is offered, so the field has to extract the path itself and leave the bold
        // behind.
        data->setHtml("<b>/home/user</b>");
        QApplication::clipboard()->setMimeData(data);
        KXDropTextEdit edit;
        edit.paste();
        QCOMPARE(edit.toPlainText(), QString("/home/user"));
        QTextCursor cursor(edit.document());
        cursor.movePosition(QTextCursor::End);
        QCOMPARE(cursor.charFormat().fontWeight(), int(QFont::Normal));
        // Longer than the limit, so the paste must be cut to exactly maximumPathLength characters
        // and not refused. The field is cleared first to keep the earlier path out of the count.
        QApplication::clipboard()->setText(QString(5000, QLatin1Char('x')));
        edit.clear();
        edit.paste();
        QCOMPARE(edit.toPlainText().size(), KXDropTextEdit::maximumPathLength);
    }

    void searchBox()
    {
        KXSearchBox box;
        box.show();
        QSignalSpy searched(&box, &KXSearchBox::sigSearchContentChanged);
        QSignalSpy cancelled(&box, &KXSearchBox::sigCancelSearch);
        QVERIFY(box.clearButton()->isHidden());
        QCOMPARE(box.placeholderText(), QString("Search"));
        QTest::keyClicks(&box, "k");
        QCOMPARE(searched.size(), 1);
        QCOMPARE(searched.first().first().toString(), QString("k"));
        QVERIFY(!box.clearButton()->isHidden());
        // The right margin equals the width of the clear button, which keeps long text from
        // running underneath it.
        QCOMPARE(box.textMargins().right(), box.clearButton()->width());
        // One click empties the text, hides the button again and reports a single cancel.
        QTest::mouseClick(box.clearButton(), Qt::LeftButton);
        QVERIFY(box.text().isEmpty());
        QVERIFY(box.clearButton()->isHidden());
        QCOMPARE(cancelled.size(), 1);
    }

    void clickableLabel()
    {
        QWidget window;
        window.resize(200, 100);
        auto *label = new ClickableLabel(&window);
        label->setGeometry(0, 0, 50, 20);
        window.show();
        QSignalSpy clicked(label, &ClickableLabel::clicked);
        QTest::mouseClick(label, Qt::RightButton);
        QCOMPARE(clicked.size(), 0);
        QTest::mousePress(label, Qt::LeftButton, {}, QPoint(5, 5));
        // The point lies far outside the 50 by 20 label. A click is counted when the left button
        // is released, wherever the pointer is by then.
        QTest::mouseRelease(label, Qt::LeftButton, {}, QPoint(150, 80));
        QCOMPARE(clicked.size(), 1);
    }

    void spinBoxDeselects()
    {
        KXSpinBox box;
        box.setRange(6, 42);
        box.setValue(16);
        QCOMPARE(box.contextMenuPolicy(), Qt::NoContextMenu);
        auto *edit = box.findChild<QLineEdit *>();
        // Shows first that a selection works by default, so the later checks prove the effect of
        // the switch.
        edit->selectAll();
        QVERIFY(edit->hasSelectedText());
        box.enableDeselect(true);
        // With the switch on, a selection is gone by the time selectAll() returns. Turning it off
        // restores normal selecting.
        edit->selectAll();
        QVERIFY(!edit->hasSelectedText());
        box.enableDeselect(false);
        edit->selectAll();
        QVERIFY(edit->hasSelectedText());
    }

    void loadingBoxSpinsAndEndsItself()
    {
        // QPointer becomes null when the object is deleted, which is how the end of the test can
        // see that the box has removed itself.
        QPointer<LoadingBox> box = new LoadingBox;
        QCOMPARE(box->sizeHint(), QSize(160, 120));
        box->start();
        // Starting twice must be harmless: the interval and the step checked below stay the same.
        box->start();
        QVERIFY(box->isVisible());
        QVERIFY(box->isSpinning());
        QCOMPARE(box->spinInterval(), 16);
        // Keeps the event loop running until at least two steps of 6 degrees have passed. The
        // exact angle depends on timing, so the next check only asks for a multiple of 6.
        QTRY_VERIFY(box->angle() >= 12);
        QCOMPARE(box->angle() % 6, 0);
        // No delete follows, because stop() makes the box dispose of itself. Callers must not use
        // a plain pointer to it once the event loop runs again.
        box->stop();
        QVERIFY(box); // deleted at the next turn of the event loop, not at once
        QTRY_VERIFY(!box);
    }
};

KX_TEST(TestSmallWidgets)
#include "tst_smallwidgets.moc"
