#include "controls/kxdroptextedit.h"

#include "controls/plaintextpaste.h"

#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileInfo>
#include <QMimeData>
#include <QUrl>

KXDropTextEdit::KXDropTextEdit(QWidget *parent)
    : QTextEdit(parent)
{
    setAcceptRichText(false);
}

QString KXDropTextEdit::droppedPath(const QMimeData *data)
{
    if (!data)
        return QString();
    // File managers hand over percent-encoded addresses: decode them, so that names with blanks
    // or letters outside ASCII are found.
    const QList<QUrl> urls = data->urls();
    if (!urls.isEmpty())
        return urls.first().isLocalFile() ? urls.first().toLocalFile() : QString();
    const QString text = data->text().trimmed();
    if (!text.startsWith(QLatin1String("file:///")))
        return QString();
    return QUrl(text).toLocalFile();
}

void KXDropTextEdit::dragEnterEvent(QDragEnterEvent *event)
{
    if (event->source() == this) {
        event->ignore();
        return;
    }
    event->acceptProposedAction();
}

void KXDropTextEdit::dropEvent(QDropEvent *event)
{
    if (event->source() == this) {
        event->ignore();
        return;
    }
    const QString path = droppedPath(event->mimeData());
    const QFileInfo info(path);
    if (path.isEmpty() || !info.exists()) {
        event->ignore();
        return;
    }
    const bool resolve = info.isSymLink() || (info.isFile() && info.isExecutable());
    setPlainText(resolve ? info.canonicalFilePath() : path);
    event->acceptProposedAction();
}

bool KXDropTextEdit::canInsertFromMimeData(const QMimeData *source) const
{
    return !PlainTextPaste::textOf(source).isEmpty();
}

void KXDropTextEdit::insertFromMimeData(const QMimeData *source)
{
    const QString text = PlainTextPaste::textOf(source, maximumPathLength);
    if (!text.isEmpty())
        textCursor().insertText(text);
}
