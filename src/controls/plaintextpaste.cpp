/*
 * Reduces pasted or dropped data to plain text, using its HTML only when it has no text form.
 */
#include "controls/plaintextpaste.h"

#include <QMimeData>
#include <QTextDocumentFragment>

namespace PlainTextPaste {

QString textOf(const QMimeData *data, int maxLength)
{
    if (!data)
        return QString();
    QString text;
    if (data->hasText())
        text = data->text();
    else if (data->hasHtml())
        text = QTextDocumentFragment::fromHtml(data->html()).toPlainText();
    // A limit of 0 gives an empty text.
    if (maxLength >= 0 && text.size() > maxLength)
        text.truncate(maxLength);
    return text;
}

} // namespace PlainTextPaste
