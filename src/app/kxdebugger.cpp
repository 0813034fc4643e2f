/*
 * Appends time-stamped lines to a text view behind one flag: showEvent opens the gate and
 * closeEvent and hideEvent shut it, so onPrintLog returns at once while the window is not showing.
 */
#include "app/kxdebugger.h"

#include <QCloseEvent>
#include <QDateTime>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>

KXDebugger::KXDebugger(QWidget *parent)
    : QMainWindow(parent)
{
    setWindowFlags(Qt::CustomizeWindowHint | Qt::WindowMinMaxButtonsHint | Qt::WindowCloseButtonHint);

    m_textView = new QTextEdit(this);
    // Counted in text blocks: past 1000 the oldest go from the top. A text holding a line break
    // takes more than one block.
    m_textView->document()->setMaximumBlockCount(maximumLines);
    m_textView->setContextMenuPolicy(Qt::NoContextMenu);
    setCentralWidget(m_textView);

    setWindowTitle(QStringLiteral("Debugger"));
    setMinimumSize(800, 400);
    // The lines take the palette's text colours, as every other window.
    m_hidden = true;
}

void KXDebugger::onPrintLog(const QString &text)
{
    if (m_hidden)
        return;
    // Inserted as plain text: a line is shown as it came, never read as markup.
    QTextDocument *document = m_textView->document();
    QTextCursor cursor(document);
    cursor.movePosition(QTextCursor::End);
    // An empty document already has one block; adding another would leave a blank first line.
    if (!document->isEmpty())
        cursor.insertBlock();
    cursor.insertText(QDateTime::currentDateTime().toString(QStringLiteral("yyyy.MM.dd hh:mm:ss.zzz"))
                      + QLatin1Char(' ') + text);
}

void KXDebugger::closeEvent(QCloseEvent *event)
{
    m_hidden = true;
    QMainWindow::closeEvent(event);
}

void KXDebugger::showEvent(QShowEvent *event)
{
    m_hidden = false;
    QMainWindow::showEvent(event);
}

void KXDebugger::hideEvent(QHideEvent *event)
{
    m_hidden = true;
    QMainWindow::hideEvent(event);
}
