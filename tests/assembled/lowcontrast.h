#pragma once

// Finds the texts a user cannot read against their own background, measured from what the
// window paints: within each text's rectangle the most common colour is the background, the
// pixel farthest from it in luminance is the text, and the two must stand at least 3:1 apart
// (relative luminance as the web's accessibility guidelines define it). The look is dark, so a
// text's background must be dark too: a light face painted under a text is a patch of another
// look (and, with the palette's light text, unreadable). Labels, buttons, check
// boxes, line and text edits, progress bars, combo boxes, tab bar tabs, list, tree and table items, and menu
// items are measured. Disabled widgets are measured too: the look greys them on purpose, and
// that grey must still be legible. The marks that carry no words are held to the same 3:1
// against the face around them: the indicators of check boxes and radio buttons, checked or
// not, and the handles of sliders.

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QHash>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QRegion>
#include <QRegularExpression>
#include <QStringList>
#include <QStyle>
#include <QStyleOptionButton>
#include <QStyleOptionComboBox>
#include <QStyleOptionSlider>
#include <QTabBar>
#include <QTextEdit>
#include <QTest>
#include <QWidget>

#include <cmath>

namespace LowContrast {

constexpr double least = 3.0;
// The lightest background a text of the dark look stands on (the highlight blue is about 0.2).
constexpr double lightestFace = 0.3;

inline double channel(int value)
{
    const double c = value / 255.0;
    return c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}

inline double luminance(QRgb rgb)
{
    return 0.2126 * channel(qRed(rgb)) + 0.7152 * channel(qGreen(rgb)) + 0.0722 * channel(qBlue(rgb));
}

inline double ratio(QRgb a, QRgb b)
{
    const double la = luminance(a);
    const double lb = luminance(b);
    return (qMax(la, lb) + 0.05) / (qMin(la, lb) + 0.05);
}

struct Reading
{
    QRgb background = 0;
    QRgb text = 0;
    double ratio = 1.0;
};

// The background and the text colour inside `rect` of `picture` (opaque RGB pixels).
inline Reading read(const QImage &picture, const QRect &rect)
{
    Reading reading;
    const QRect area = rect & picture.rect();
    QHash<QRgb, int> counts;
    for (int y = area.top(); y <= area.bottom(); ++y) {
        const QRgb *line = reinterpret_cast<const QRgb *>(picture.constScanLine(y));
        for (int x = area.left(); x <= area.right(); ++x)
            ++counts[line[x] | 0xff000000u];
    }
    int most = -1;
    for (auto it = counts.cbegin(); it != counts.cend(); ++it) {
        if (it.value() > most) {
            most = it.value();
            reading.background = it.key();
        }
    }
    reading.text = reading.background;
    const double backgroundLuminance = luminance(reading.background);
    double farthest = -1;
    for (auto it = counts.cbegin(); it != counts.cend(); ++it) {
        if (it.key() == reading.background)
            continue;
        const double distance = std::abs(luminance(it.key()) - backgroundLuminance);
        if (distance > farthest) {
            farthest = distance;
            reading.text = it.key();
        }
    }
    reading.ratio = ratio(reading.background, reading.text);
    return reading;
}

inline QString describe(const QString &what, const QString &text, const Reading &reading)
{
    return QStringLiteral("%1 \"%2\": text %3 on %4, %5:1")
        .arg(what, text.left(60), QColor(reading.text).name(), QColor(reading.background).name())
        .arg(reading.ratio, 0, 'f', 2);
}

inline QString nameOf(const QWidget *widget)
{
    return QString::fromLatin1(widget->metaObject()->className())
           + (widget->objectName().isEmpty() ? QString() : QLatin1Char(' ') + widget->objectName());
}

// Measures one text rectangle (in the picture's coordinates); appends a finding when unreadable.
inline void check(const QImage &picture, const QRect &rect, const QString &what, const QString &text,
                  QStringList *found)
{
    if (text.trimmed().isEmpty() || rect.width() < 4 || rect.height() < 4)
        return;
    const Reading reading = read(picture, rect);
    if (reading.ratio < least)
        found->append(describe(what, text, reading));
    else if (luminance(reading.background) > lightestFace)
        found->append(describe(what, text, reading) + QStringLiteral(", a light face in the dark look"));
}

// Measures a mark without words (in the picture's coordinates): the face is the most common
// colour of the two pixels around it, the mark the pixel inside farthest from that face.
inline void checkMark(const QImage &picture, const QRect &rect, const QString &what, QStringList *found)
{
    if (rect.width() < 4 || rect.height() < 4)
        return;
    const QRect area = rect & picture.rect();
    const QRect around = rect.adjusted(-2, -2, 2, 2) & picture.rect();
    QHash<QRgb, int> counts;
    for (int y = around.top(); y <= around.bottom(); ++y) {
        for (int x = around.left(); x <= around.right(); ++x) {
            if (!area.contains(x, y))
                ++counts[picture.pixel(x, y) | 0xff000000u];
        }
    }
    Reading reading;
    int most = -1;
    for (auto it = counts.cbegin(); it != counts.cend(); ++it) {
        if (it.value() > most) {
            most = it.value();
            reading.background = it.key();
        }
    }
    reading.text = reading.background;
    double farthest = -1;
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x) {
            const QRgb pixel = picture.pixel(x, y) | 0xff000000u;
            const double distance = std::abs(luminance(pixel) - luminance(reading.background));
            if (distance > farthest) {
                farthest = distance;
                reading.text = pixel;
            }
        }
    }
    reading.ratio = ratio(reading.background, reading.text);
    if (reading.ratio < least)
        found->append(QStringLiteral("%1's mark: %2 on %3, %4:1")
                          .arg(what, QColor(reading.text).name(), QColor(reading.background).name())
                          .arg(reading.ratio, 0, 'f', 2));
}

// Where a slider draws that part of itself now (its handle, its groove), in its own coordinates.
inline QRect sliderPart(QSlider *slider, QStyle::SubControl part)
{
    QStyleOptionSlider option;
    option.initFrom(slider);
    option.orientation = slider->orientation();
    option.minimum = slider->minimum();
    option.maximum = slider->maximum();
    option.sliderPosition = slider->sliderPosition();
    option.sliderValue = slider->value();
    option.singleStep = slider->singleStep();
    option.pageStep = slider->pageStep();
    option.tickPosition = slider->tickPosition();
    option.tickInterval = slider->tickInterval();
    option.upsideDown = slider->orientation() == Qt::Horizontal
                            ? slider->invertedAppearance() != (option.direction == Qt::RightToLeft)
                            : !slider->invertedAppearance();
    option.subControls = QStyle::SC_All;
    return slider->style()->subControlRect(QStyle::CC_Slider, &option, part, slider);
}

// Where a check box or radio button paints its indicator, or a slider its handle, in the
// widget's own coordinates; empty for other widgets.
inline QRect markRect(QWidget *widget)
{
    if (auto *slider = qobject_cast<QSlider *>(widget))
        return sliderPart(slider, QStyle::SC_SliderHandle);
    auto *button = qobject_cast<QAbstractButton *>(widget);
    if (!button || !(qobject_cast<QCheckBox *>(button) || qobject_cast<QRadioButton *>(button)))
        return {};
    QStyleOptionButton option;
    option.initFrom(button);
    option.text = button->text();
    return button->style()->subElementRect(qobject_cast<QCheckBox *>(button) ? QStyle::SE_CheckBoxIndicator
                                                                             : QStyle::SE_RadioButtonIndicator,
                                           &option, button);
}

// Where a widget draws its text, in its own coordinates, and the text; an empty text for a
// widget that shows none. Frames and rounded corners are left out, so only the face counts.
inline QRect textRect(QWidget *widget, QString *text)
{
    text->clear();
    if (auto *label = qobject_cast<QLabel *>(widget)) {
        if (!label->pixmap().isNull() || label->movie())
            return {};
        *text = label->text();
        // Rich text can be a picture alone.
        if (label->textFormat() != Qt::PlainText && Qt::mightBeRichText(*text)) {
            QString plain = *text;
            plain.remove(QRegularExpression(QStringLiteral("<[^>]*>")));
            plain.replace(QStringLiteral("&nbsp;"), QStringLiteral(" "));
            *text = plain;
        }
        return label->contentsRect().adjusted(label->margin(), label->margin(), -label->margin(), -label->margin());
    }
    if (auto *button = qobject_cast<QAbstractButton *>(widget)) {
        *text = button->text();
        QStyleOptionButton option;
        option.initFrom(button);
        option.text = button->text();
        if (qobject_cast<QCheckBox *>(button))
            return button->style()->subElementRect(QStyle::SE_CheckBoxContents, &option, button);
        if (qobject_cast<QRadioButton *>(button))
            return button->style()->subElementRect(QStyle::SE_RadioButtonContents, &option, button);
        return button->rect().adjusted(4, 4, -4, -4);
    }
    if (auto *edit = qobject_cast<QLineEdit *>(widget)) {
        *text = edit->echoMode() == QLineEdit::Normal ? edit->text() : QString();
        return edit->rect().adjusted(3, 3, -3, -3);
    }
    if (auto *edit = qobject_cast<QTextEdit *>(widget)) {
        *text = edit->toPlainText();
        return edit->viewport()->geometry().adjusted(2, 2, -2, -2);
    }
    if (auto *edit = qobject_cast<QPlainTextEdit *>(widget)) {
        *text = edit->toPlainText();
        return edit->viewport()->geometry().adjusted(2, 2, -2, -2);
    }
    if (auto *bar = qobject_cast<QProgressBar *>(widget)) {
        *text = bar->isTextVisible() ? bar->text() : QString();
        return bar->rect().adjusted(2, 2, -2, -2);
    }
    if (auto *combo = qobject_cast<QComboBox *>(widget)) {
        *text = combo->currentText();
        QStyleOptionComboBox option;
        option.initFrom(combo);
        option.editable = combo->isEditable();
        return combo->style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, combo);
    }
    return {};
}

// The part of `rect` (in `widget`'s coordinates) the window shows of it, in the window's
// coordinates: what its parents clip and what widgets stacked above it cover (a tip sliding over
// the window) are left out, since their pixels are not its own. Of a part cut in pieces, the
// largest piece.
inline QRect shownPart(QWidget *window, QWidget *widget, const QRect &rect)
{
    const QRect clipped = rect & widget->visibleRegion().boundingRect();
    QRegion shown(QRect(widget->mapTo(window, clipped.topLeft()), clipped.size()));
    for (QWidget *level = widget; level && level != window && !shown.isEmpty(); level = level->parentWidget()) {
        QWidget *parent = level->parentWidget();
        if (!parent)
            break;
        const QObjectList &siblings = parent->children();
        for (qsizetype i = siblings.indexOf(level) + 1; i < siblings.size(); ++i) {
            auto *above = qobject_cast<QWidget *>(siblings.at(i));
            if (above && !above->isWindow() && above->isVisible())
                shown -= QRect(parent->mapTo(window, above->geometry().topLeft()), above->size());
        }
    }
    QRect largest;
    for (const QRect &piece : shown) {
        if (piece.width() * piece.height() > largest.width() * largest.height())
            largest = piece;
    }
    return largest;
}

// The shown items of a view, each measured in its cell.
inline void checkItems(const QImage &picture, QWidget *window, QAbstractItemView *view, QStringList *found)
{
    QAbstractItemModel *model = view->model();
    if (!model)
        return;
    QWidget *viewport = view->viewport();
    const QRect shown = viewport->rect();
    QList<QModelIndex> parents{view->rootIndex()};
    int measured = 0;
    while (!parents.isEmpty() && measured < 200) {
        const QModelIndex parent = parents.takeFirst();
        for (int row = 0; row < model->rowCount(parent) && measured < 200; ++row) {
            for (int column = 0; column < model->columnCount(parent); ++column) {
                const QModelIndex index = model->index(row, column, parent);
                if (column == 0 && model->hasChildren(index))
                    parents.append(index);
                const QRect cell = view->visualRect(index) & shown;
                if (cell.isEmpty())
                    continue;
                ++measured;
                const QRect inWindow = shownPart(window, viewport, cell);
                check(picture, inWindow.adjusted(1, 1, -1, -1), nameOf(view) + QStringLiteral(" item"),
                      index.data(Qt::DisplayRole).toString(), found);
            }
        }
    }
}

// Every visible text of the window, and of its item views and tab bars, as painted now.
inline QStringList inWindow(QWidget *window)
{
    QStringList found;
    const QImage picture = window->grab().toImage().convertToFormat(QImage::Format_RGB32);
    for (QWidget *widget : window->findChildren<QWidget *>()) {
        // Pop-ups and dialogs parented here are windows of their own, measured on their own.
        if (widget->isWindow() || !widget->isVisibleTo(window) || widget->width() <= 1 || widget->height() <= 1
            || widget->visibleRegion().isEmpty())
            continue;
        if (auto *view = qobject_cast<QAbstractItemView *>(widget)) {
            checkItems(picture, window, view, &found);
            continue;
        }
        if (auto *tabs = qobject_cast<QTabBar *>(widget)) {
            for (int i = 0; i < tabs->count(); ++i) {
                if (!tabs->isTabVisible(i))
                    continue;
                check(picture, shownPart(window, tabs, tabs->tabRect(i).adjusted(3, 3, -3, -3)),
                      nameOf(tabs) + QStringLiteral(" tab"), tabs->tabText(i), &found);
            }
            continue;
        }
        if (const QRect mark = markRect(widget); !mark.isEmpty()) {
            // A mark partly covered is not measured: the face around it would be another widget's.
            const QRect shown = shownPart(window, widget, mark);
            if (shown.size() == (mark & widget->visibleRegion().boundingRect()).size())
                checkMark(picture, shown, nameOf(widget), &found);
        }
        QString text;
        const QRect rect = textRect(widget, &text);
        if (text.trimmed().isEmpty())
            continue;
        check(picture, shownPart(window, widget, rect), nameOf(widget), text, &found);
    }
    return found;
}

// Every text entry of a menu, as it would open (the menu need not be on screen).
inline QStringList inMenu(QMenu *menu)
{
    QStringList found;
    const bool wasShown = menu->isVisible();
    if (!wasShown) {
        menu->popup(QPoint(0, 0));
        if (!KXTest::waitForExposed(menu))
            return {QStringLiteral("menu \"%1\" did not open").arg(menu->title())};
    }
    const QImage picture = menu->grab().toImage().convertToFormat(QImage::Format_RGB32);
    for (QAction *action : menu->actions()) {
        if (!action->isVisible() || action->isSeparator() || action->text().trimmed().isEmpty())
            continue;
        check(picture, menu->actionGeometry(action).adjusted(2, 1, -2, -1),
              QStringLiteral("menu \"%1\" entry").arg(menu->title()), action->text(), &found);
    }
    // Widgets set into the menu (headings, switches).
    for (const QString &line : inWindow(menu))
        found.append(QStringLiteral("menu: ") + line);
    if (!wasShown)
        menu->hide();
    return found;
}

} // namespace LowContrast
