#pragma once

#include <QString>

class QMimeData;

// What a text field takes from pasted or dropped data: its plain text only. Rich text loses its
// markup, images and other data give nothing, and a limit (when not negative) cuts the text.
namespace PlainTextPaste {

QString textOf(const QMimeData *data, int maxLength = -1);

} // namespace PlainTextPaste
