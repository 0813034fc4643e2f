#include "controls/kxtextedit.h"

#include "common/languageutilities.h"
#include "controls/plaintextpaste.h"
#include "common/custommessagebox.h"

#include <QKeyEvent>
#include <QRegularExpression>
#include <QTextCursor>

namespace {

bool isHexDigit(QChar c)
{
    return (c >= QLatin1Char('0') && c <= QLatin1Char('9')) || (c >= QLatin1Char('a') && c <= QLatin1Char('f'))
           || (c >= QLatin1Char('A') && c <= QLatin1Char('F'));
}

bool passesUnchanged(int key)
{
    switch (key) {
    case Qt::Key_Tab:
    case Qt::Key_Backspace:
    case Qt::Key_Insert:
    case Qt::Key_Delete:
    case Qt::Key_Pause:
    case Qt::Key_Home:
    case Qt::Key_End:
    case Qt::Key_Left:
    case Qt::Key_Up:
    case Qt::Key_Right:
    case Qt::Key_Down:
    case Qt::Key_PageUp:
    case Qt::Key_PageDown:
    case Qt::Key_Shift:
    case Qt::Key_Control:
    case Qt::Key_Meta:
    case Qt::Key_Alt:
    case Qt::Key_CapsLock:
    case Qt::Key_NumLock:
    case Qt::Key_ScrollLock:
    case Qt::Key_Menu: return true;
    default: return false;
    }
}

} // namespace

KXTextEdit::KXTextEdit(QWidget *parent)
    : QTextEdit(parent)
{
    setAcceptRichText(false);
}

void KXTextEdit::setTextFormatting(TextFormatting mode)
{
    m_formatting = mode;
}

void KXTextEdit::showFormatError()
{
    LanguageUtilities *language = LanguageUtilities::instance();
    CustomMessageBox::showError(
        language, nullptr, language->getTranslation(QStringLiteral("Error"), QStringLiteral("Error")),
        language->getTranslation(QStringLiteral("PleaseEnterCorrectFormat"),
                                 QStringLiteral("Please Enter The Correct Format 0-9 a-f A-F, For Example01 0a 0F")));
}

void KXTextEdit::insertDigit(QChar digit)
{
    // Only the end of the text decides whether a space goes first, wherever the cursor stands.
    const QString plain = toPlainText();
    const qsizetype n = plain.size();
    QTextCursor cursor = textCursor();
    if (n == 2 || (n >= 3 && plain.at(n - 2) != QLatin1Char(' ')))
        cursor.insertText(QStringLiteral(" "));
    cursor.insertText(QString(digit));
    setTextCursor(cursor);
}

void KXTextEdit::keyPressEvent(QKeyEvent *event)
{
    if (passesUnchanged(event->key())) {
        QTextEdit::keyPressEvent(event);
        return;
    }
    if (event->modifiers() == Qt::ControlModifier) {
        if (event->key() == Qt::Key_A || event->key() == Qt::Key_C) {
            QTextEdit::keyPressEvent(event);
            return;
        }
        if (event->key() == Qt::Key_V) {
            event->accept();
            return;
        }
    }
    const QString typed = event->text();
    if (typed.size() != 1 || !isHexDigit(typed.at(0))) {
        event->ignore();
        showFormatError();
        return;
    }
    insertDigit(typed.at(0));
    event->accept();
}

bool KXTextEdit::canInsertFromMimeData(const QMimeData *source) const
{
    return !PlainTextPaste::textOf(source).isEmpty();
}

// A paste (context menu, middle button) or a drop takes hex digits only, grouped as if typed;
// white space between them is dropped. Anything else is refused whole, with the error box.
void KXTextEdit::insertFromMimeData(const QMimeData *source)
{
    QString digits = PlainTextPaste::textOf(source);
    digits.remove(QRegularExpression(QStringLiteral("\\s")));
    if (digits.isEmpty())
        return;
    for (const QChar c : std::as_const(digits)) {
        if (!isHexDigit(c)) {
            showFormatError();
            return;
        }
    }
    for (const QChar c : std::as_const(digits))
        insertDigit(c);
}
