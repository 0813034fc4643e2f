#pragma once

// Finds the texts a user cannot read whole in a window: labels, buttons, check boxes and radio
// buttons whose text is wider than the room they have (or taller, for wrapping labels), texts
// cut short with an ellipsis, read-only fields whose text runs past their frame, spin boxes
// whose step buttons are squashed too small to aim at, drop-downs too narrow for one of their
// choices, and the parts of a row or column that is squeezed below what its parts need, so
// that they lie over one another.

#include <QAbstractButton>
#include <QAbstractScrollArea>
#include <QAbstractSpinBox>
#include <QBoxLayout>
#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QHash>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QScrollBar>
#include <QStringList>
#include <QStyle>
#include <QStyleOptionButton>
#include <QStyleOptionComboBox>
#include <QStyleOptionFrame>
#include <QStyleOptionSpinBox>
#include <QTest>
#include <QTextDocument>
#include <QToolButton>
#include <QWidget>
#include <QWidgetAction>

#include <cmath>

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

// A field or button whose parents cut off its left or right side where nothing scrolls sideways
// to bring it back; an empty text when it shows its whole width. (Parts scrolled out at the top
// or the bottom come back with the scroll bar.)
inline QString cutAtTheSide(QWidget *widget, QWidget *window)
{
    if ((!qobject_cast<QLineEdit *>(widget) && !qobject_cast<QComboBox *>(widget)
         && !qobject_cast<QAbstractButton *>(widget))
        || widget->isWindow())
        return {};
    for (QWidget *above = widget->parentWidget(); above && above != window; above = above->parentWidget()) {
        if (auto *scroller = qobject_cast<QAbstractScrollArea *>(above);
            scroller && scroller->horizontalScrollBar()->isVisible())
            return {};
    }
    const QRect shown = widget->visibleRegion().boundingRect();
    if (shown.isEmpty() || shown.width() >= widget->width())
        return {};
    return describe(widget, QStringLiteral("(its side cut off)"), widget->width(), shown.width());
}

// The least height and width of a spin box's step button.
constexpr int kStepButtonHeight = 8;
constexpr int kStepButtonWidth = 12;

// A read-only field is there to be read: its text fits inside its frame. Empty when it does.
inline QString fieldRunsOver(QLineEdit *edit)
{
    if (!edit->isReadOnly() || edit->displayText().isEmpty() || qobject_cast<QAbstractSpinBox *>(edit->parentWidget()))
        return {};
    QStyleOptionFrame option;
    option.initFrom(edit);
    option.lineWidth = edit->hasFrame() ? edit->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &option, edit) : 0;
    const QMargins margins = edit->textMargins();
    // The field keeps two pixels clear on each side of its text.
    const int room = edit->style()->subElementRect(QStyle::SE_LineEditContents, &option, edit).width() - margins.left()
                     - margins.right() - 4;
    const int need = edit->fontMetrics().horizontalAdvance(edit->displayText());
    return need > room
               ? describe(edit, edit->displayText().left(40), need, room) + QStringLiteral(" (runs past the field)")
               : QString();
}

// The step buttons of a spin box are big enough to aim at. Empty when they are.
inline QString stepButtonsSquashed(QAbstractSpinBox *box)
{
    if (box->buttonSymbols() == QAbstractSpinBox::NoButtons)
        return {};
    QStyleOptionSpinBox option;
    option.initFrom(box);
    option.subControls = QStyle::SC_All;
    option.buttonSymbols = box->buttonSymbols();
    option.frame = box->hasFrame();
    option.stepEnabled = QAbstractSpinBox::StepUpEnabled | QAbstractSpinBox::StepDownEnabled;
    for (const QStyle::SubControl step : {QStyle::SC_SpinBoxUp, QStyle::SC_SpinBoxDown}) {
        const QRect button = box->style()->subControlRect(QStyle::CC_SpinBox, &option, step, box);
        if (button.height() < kStepButtonHeight || button.width() < kStepButtonWidth)
            return describe(box, QStringLiteral("(a step button)"), kStepButtonHeight, button.height())
                   + QStringLiteral(" (%1 x %2)").arg(button.width()).arg(button.height());
    }
    return {};
}

// Where the visible widgets of a layout item lie, in their parent's coordinates (the parent of
// the layout's widget); an empty rectangle when none shows.
inline QRect shownArea(QLayoutItem *item, QWidget *window)
{
    if (QWidget *widget = item->widget())
        return widget->isVisibleTo(window) ? widget->geometry() : QRect();
    QRect area;
    if (QLayout *inner = item->layout()) {
        for (int i = 0; i < inner->count(); ++i)
            area |= shownArea(inner->itemAt(i), window);
    }
    return area;
}

// The parts of each row and column of the window (box layouts) that lie over one another: a
// box places its parts side by side, and they meet only when it has less room than they need.
inline QStringList overlapping(QWidget *window)
{
    QStringList found;
    QList<QBoxLayout *> boxes = window->findChildren<QBoxLayout *>();
    if (auto *own = qobject_cast<QBoxLayout *>(window->layout()))
        boxes << own;
    for (QBoxLayout *box : std::as_const(boxes)) {
        QWidget *owner = box->parentWidget();
        if (!owner || (owner != window && !owner->isVisibleTo(window)))
            continue;
        QList<QPair<QRect, QString>> parts;
        for (int i = 0; i < box->count(); ++i) {
            QLayoutItem *item = box->itemAt(i);
            const QRect area = shownArea(item, window);
            if (area.width() <= 1 || area.height() <= 1)
                continue;
            const QString name = item->widget() ? QString::fromLatin1(item->widget()->metaObject()->className())
                                                      + QLatin1Char(' ') + item->widget()->objectName()
                                                : QStringLiteral("a column or row of %1").arg(item->layout()->count());
            for (const auto &earlier : std::as_const(parts)) {
                const QRect common = earlier.first & area;
                if (common.width() > 1 && common.height() > 1)
                    found << QStringLiteral("%1 %2: %3 lies over %4 by %5 x %6")
                                 .arg(QString::fromLatin1(owner->metaObject()->className()), owner->objectName(), name,
                                      earlier.second)
                                 .arg(common.width())
                                 .arg(common.height());
            }
            parts.append({area, name});
        }
    }
    return found;
}

// A drop-down shows whichever entry is chosen whole: its longest entry fits its field. Empty
// when it does.
inline QString choiceSqueezed(QComboBox *box)
{
    if (box->isEditable() || box->count() == 0)
        return {};
    QStyleOptionComboBox option;
    option.initFrom(box);
    option.editable = false;
    option.frame = box->hasFrame();
    option.subControls = QStyle::SC_All;
    const int room =
        box->style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, box).width();
    // A drop-down with no room for words at all is a button that shows a picture.
    if (room < box->fontMetrics().averageCharWidth())
        return {};
    QString longest;
    int need = 0;
    for (int i = 0; i < box->count(); ++i) {
        const int width = box->fontMetrics().horizontalAdvance(box->itemText(i))
                          + (box->itemIcon(i).isNull() ? 0 : box->iconSize().width() + 4);
        if (width > need) {
            need = width;
            longest = box->itemText(i);
        }
    }
    return need > room ? describe(box, longest, need, room) + QStringLiteral(" (a choice of the drop-down)")
                       : QString();
}

// The visible text widgets of the window that do not show their whole text.
inline QStringList inWindow(QWidget *window)
{
    QStringList found = overlapping(window);
    const QChar ellipsis(0x2026);
    for (QWidget *widget : window->findChildren<QWidget *>()) {
        if (!widget->isVisibleTo(window) || widget->width() <= 1 || widget->height() <= 1)
            continue;
        if (const QString cut = cutAtTheSide(widget, window); !cut.isEmpty()) {
            found << cut;
            continue;
        }
        if (auto *edit = qobject_cast<QLineEdit *>(widget)) {
            if (const QString over = fieldRunsOver(edit); !over.isEmpty())
                found << over;
            continue;
        }
        if (auto *box = qobject_cast<QComboBox *>(widget)) {
            if (const QString squeezed = choiceSqueezed(box); !squeezed.isEmpty())
                found << squeezed;
            continue;
        }
        if (auto *box = qobject_cast<QAbstractSpinBox *>(widget)) {
            if (const QString squashed = stepButtonsSquashed(box); !squashed.isEmpty())
                found << squashed;
            continue;
        }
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
        // Push and tool buttons: the text alone, its widest line, with the icon beside it, in
        // the room the style leaves inside the frame and the padding; its lines one above the
        // other in that room's height.
        const QStringList lines = text.split(QLatin1Char('\t')).first().trimmed().split(QLatin1Char('\n'));
        int textNeed = 0;
        for (const QString &line : lines)
            textNeed = qMax(textNeed, button->fontMetrics().horizontalAdvance(line.trimmed()));
        if (!button->icon().isNull())
            textNeed += button->iconSize().width() + 4;
        int room = have - 4;
        int tallRoom = button->height() - 4;
        if (qobject_cast<QPushButton *>(button)) {
            QStyleOptionButton option;
            option.initFrom(button);
            option.text = text;
            const QRect contents = button->style()->subElementRect(QStyle::SE_PushButtonContents, &option, button);
            room = contents.width();
            tallRoom = contents.height();
        }
        const int tall = int(lines.size()) * button->fontMetrics().height();
        if (lines.size() > 1 && tall > tallRoom + 1)
            found << describe(button, text, tall, tallRoom) + QStringLiteral(" (height)");
        else if (textNeed > room)
            found << describe(button, text, textNeed, room);
        // A text touching the frame reads as cut: it keeps a little clear room on each side.
        else if (textNeed + 2 * kClearRoom > have)
            found << describe(button, text, textNeed + 2 * kClearRoom, have) + QStringLiteral(" (edges)");
    }
    return found;
}

namespace Detail {

inline double lightness(QRgb rgb)
{
    return 0.2126 * qRed(rgb) + 0.7152 * qGreen(rgb) + 0.0722 * qBlue(rgb);
}

// The first and the last column of `row` in `picture` that carry ink: pixels that stand well
// apart from the row's most common colour (its background). {-1, -1} for a blank row.
inline QPair<int, int> inkColumns(const QImage &picture, const QRect &row)
{
    const QRect area = row & picture.rect();
    QHash<QRgb, int> counts;
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x)
            ++counts[picture.pixel(x, y) | 0xff000000u];
    }
    QRgb background = 0;
    int most = -1;
    for (auto it = counts.cbegin(); it != counts.cend(); ++it) {
        if (it.value() > most) {
            most = it.value();
            background = it.key();
        }
    }
    int first = -1;
    int last = -1;
    for (int x = area.left(); x <= area.right(); ++x) {
        for (int y = area.top(); y <= area.bottom(); ++y) {
            if (std::abs(lightness(picture.pixel(x, y)) - lightness(background)) > 60) {
                if (first < 0)
                    first = x;
                last = x;
                break;
            }
        }
    }
    return {first, last};
}

} // namespace Detail

// The entries of a menu that a user cannot read whole: words wider than their row, and
// submenu arrows that run into their entry's words. Each submenu is opened as a user opens it,
// with the pointer resting on its entry, and read the same way; widgets set into a menu are
// read as in a window. Each line is led by `where`.
inline QStringList inMenu(QMenu *menu, const QString &where)
{
    QStringList found;
    const bool wasShown = menu->isVisible();
    if (!wasShown) {
        menu->popup(QPoint(0, 0));
        if (!KXTest::waitForExposed(menu))
            return {where + QStringLiteral(": the menu did not open")};
    }
    if (!KXTest::settle())
        return {where + QStringLiteral(": the menu was not laid out")};
    const QImage picture = menu->grab().toImage().convertToFormat(QImage::Format_RGB32);
    const qreal scale = picture.devicePixelRatio();
    QList<QMenu *> submenus;
    for (QAction *action : menu->actions()) {
        if (!action->isVisible() || action->isSeparator() || action->text().trimmed().isEmpty())
            continue;
        if (auto *widgetAction = qobject_cast<QWidgetAction *>(action); widgetAction && widgetAction->defaultWidget())
            continue;
        QString words = action->text().split(QLatin1Char('\t')).first();
        words.remove(QRegularExpression(QStringLiteral("&(?!&)")));
        const QRect row = menu->actionGeometry(action);
        const QRect inPicture(QPoint(int(row.left() * scale), int(row.top() * scale)),
                              QSize(int(row.width() * scale), int(row.height() * scale)));
        const QPair<int, int> ink = Detail::inkColumns(picture, inPicture);
        const int need = int(std::ceil(menu->fontMetrics().horizontalAdvance(words) * scale));
        const QString line = where + QStringLiteral(": menu entry \"%1\"").arg(words);
        if (ink.first < 0) {
            found << line + QStringLiteral(" shows nothing");
            continue;
        }
        const int wordsEnd = ink.first + need;
        if (wordsEnd > inPicture.right() - kClearRoom) {
            found
                << line
                       + QStringLiteral(": needs %1, has %2").arg(need).arg(inPicture.right() - kClearRoom - ink.first);
            continue;
        }
        if (action->menu()) {
            // The arrow is the last ink of the row; clear room stands between it and the words.
            if (ink.second - wordsEnd < kClearRoom + 3)
                found << line
                             + QStringLiteral(": the submenu arrow runs into the words (words end at %1, ink at %2)")
                                   .arg(wordsEnd)
                                   .arg(ink.second);
            submenus << action->menu();
        }
    }
    for (const QString &line : inWindow(menu))
        found << where + QStringLiteral(": ") + line;
    for (QMenu *submenu : std::as_const(submenus)) {
        const QRect row = menu->actionGeometry(submenu->menuAction());
        // The pointer comes to rest on the entry; a user who sees nothing open clicks it. (A menu
        // may hold back a submenu for a moment while the pointer seems to head for another.)
        bool opened = false;
        for (int attempt = 0; attempt < 3 && !opened; ++attempt) {
            QTest::mouseMove(menu, QPoint(row.center().x(), row.top() - 2));
            QTest::mouseMove(menu, row.center());
            if (attempt > 0)
                QTest::mouseClick(menu, Qt::LeftButton, Qt::NoModifier, row.center());
            opened = KXTest::waitFor([submenu] { return submenu->isVisible(); });
        }
        if (!opened) {
            found << where
                         + QStringLiteral(
                               ": the submenu \"%1\" did not open (its entry at %2,%3 %4 x %5 of a menu of %6 x %7)")
                               .arg(submenu->title())
                               .arg(row.x())
                               .arg(row.y())
                               .arg(row.width())
                               .arg(row.height())
                               .arg(menu->width())
                               .arg(menu->height());
            continue;
        }
        found << inMenu(submenu, where + QStringLiteral(" > ") + submenu->menuAction()->text());
        submenu->hide();
    }
    if (!wasShown)
        menu->hide();
    return found;
}

} // namespace ClippedText
