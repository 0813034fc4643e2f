#pragma once

// Finds the texts a user cannot read whole in a window: labels, buttons, check boxes and radio
// buttons whose text is wider than the room they have (or taller, for wrapping labels), and
// texts cut short with an ellipsis.

#include <QAbstractButton>
#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QStringList>
#include <QStyle>
#include <QStyleOptionButton>
#include <QTextDocument>
#include <QToolButton>
#include <QWidget>

namespace ClippedText {

// The least room a button's text keeps clear of its frame on each side.
constexpr int kClearRoom = 4;

inline QString describe(const QWidget *widget, const QString &text, int need, int have)
{
    return QStringLiteral("%1 %2 \"%3\": needs %4, has %5")
        .arg(QString::fromLatin1(widget->metaObject()->className()), widget->objectName(), text)
        .arg(need)
        .arg(have);
}

// The visible text widgets of the window that do not show their whole text.
inline QStringList inWindow(QWidget *window)
{
    QStringList found;
    const QChar ellipsis(0x2026);
    for (QWidget *widget : window->findChildren<QWidget *>()) {
        if (!widget->isVisibleTo(window) || widget->width() <= 1 || widget->height() <= 1)
            continue;
        if (auto *label = qobject_cast<QLabel *>(widget)) {
            QString text = label->text();
            if (text.trimmed().isEmpty() || !label->pixmap().isNull() || label->movie())
                continue;
            const QRect room = label->contentsRect().adjusted(label->margin(), label->margin(), -label->margin(),
                                                              -label->margin());
            if (text.endsWith(ellipsis) && !label->toolTip().isEmpty() && label->toolTip() != text) {
                found << describe(label, text, -1, room.width());
                continue;
            }
            const bool rich = label->textFormat() == Qt::RichText
                              || (label->textFormat() == Qt::AutoText && Qt::mightBeRichText(text));
            if (label->wordWrap()) {
                const int need = label->heightForWidth(label->width());
                if (need > label->height() + 1)
                    found << describe(label, text, need, label->height());
                continue;
            }
            // A line cut at the top or the bottom is as unreadable as one cut at the side.
            const int lines = rich ? 1 : int(text.count(QLatin1Char('\n'))) + 1;
            const int tall = lines * label->fontMetrics().height();
            if (tall > room.height() + 1) {
                found << describe(label, text, tall, room.height()) + QStringLiteral(" (height)");
                continue;
            }
            int need = 0;
            if (rich) {
                QTextDocument document;
                document.setDefaultFont(label->font());
                document.setHtml(text);
                document.setDocumentMargin(0);
                need = int(document.idealWidth());
            } else {
                for (const QString &line : text.split(QLatin1Char('\n')))
                    need = qMax(need, label->fontMetrics().horizontalAdvance(line));
            }
            if (need > room.width() + 1)
                found << describe(label, text, need, room.width());
            continue;
        }
        auto *button = qobject_cast<QAbstractButton *>(widget);
        if (!button || button->text().trimmed().isEmpty())
            continue;
        const QString text = button->text();
        if (text.endsWith(ellipsis) && !button->toolTip().isEmpty() && button->toolTip() != text
            && !button->toolTip().endsWith(ellipsis)) {
            found << describe(button, text, -1, button->width());
            continue;
        }
        // What the button's own size hint asks for its text and icon, against what it got.
        const int need = button->sizeHint().width();
        const int have = button->width();
        if (qobject_cast<QCheckBox *>(button) || qobject_cast<QRadioButton *>(button)) {
            if (need > have + 1)
                found << describe(button, text, need, have);
            continue;
        }
        // Push and tool buttons: the text alone, with the icon beside it, in the room the style
        // leaves inside the frame and the padding.
        int textNeed = button->fontMetrics().horizontalAdvance(text.split(QLatin1Char('\t')).first().trimmed());
        if (!button->icon().isNull())
            textNeed += button->iconSize().width() + 4;
        int room = have - 4;
        if (qobject_cast<QPushButton *>(button)) {
            QStyleOptionButton option;
            option.initFrom(button);
            option.text = text;
            room = button->style()->subElementRect(QStyle::SE_PushButtonContents, &option, button).width();
        }
        if (textNeed > room)
            found << describe(button, text, textNeed, room);
        // A text touching the frame reads as cut: it keeps a little clear room on each side.
        else if (textNeed + 2 * kClearRoom > have)
            found << describe(button, text, textNeed + 2 * kClearRoom, have) + QStringLiteral(" (edges)");
    }
    return found;
}

} // namespace ClippedText
