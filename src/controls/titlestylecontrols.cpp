/*
 * Builds the title style widgets and paints their look from the values it is given. The
 * constructor creates them, arranges them in the caller's layout and sets the starting look; the
 * show methods then restyle buttons to match a style. No style is stored here and no signals are
 * connected, so keeping the current values and reacting to clicks is left to the code that uses
 * the block. The widgets belong to the owner widget through Qt's parent chain, and this object
 * only points at them.
 */
#include "controls/titlestylecontrols.h"

#include "common/languageutilities.h"
#include "controls/fontfamilyselectbutton.h"
#include "controls/kxspinbox.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

bool TitleStyle::sameAs(const TitleStyle &other) const
{
    // QColor(255, 0, 0, 128) and QColor(255, 0, 0) are both named "#ff0000" and count as the same
    // colour.
    return state == other.state && position == other.position && family == other.family && size == other.size
           && bold == other.bold && italic == other.italic && underline == other.underline
           && color.name() == other.color.name();
}

QString TitleStyle::alignmentWord(int position)
{
    // Whole values are compared, not single flags: 68 is 4 + 64 and gives "bottom", while 64 alone
    // falls through to "middle".
    if (position == Top)
        return QStringLiteral("top");
    if (position == Bottom)
        return QStringLiteral("bottom");
    return QStringLiteral("middle");
}

namespace {

QPushButton *iconButton(QWidget *parent, const QString &icon, const QString &tip, int width)
{
    auto *button = new QPushButton(parent);
    button->setFixedSize(width, 26);
    button->setIcon(QIcon(icon));
    button->setToolTip(tip);
    return button;
}

QWidget *group(QWidget *parent, const QList<QPushButton *> &buttons)
{
    auto *box = new QWidget(parent);
    // Three buttons of width 36 fill the 108 exactly, as margins and spacing are 0; another count
    // or button width needs a new box width.
    box->setFixedSize(108, 26);
    // This rule reaches the buttons too, but a button's own style sheet takes precedence.
    box->setStyleSheet(QStringLiteral("QWidget { background-color: rgb(85, 85, 85); }"));
    auto *layout = new QHBoxLayout(box);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    for (QPushButton *button : buttons) {
        button->setParent(box);
        layout->addWidget(button);
    }
    return box;
}

} // namespace

TitleStyleControls::TitleStyleControls(QWidget *owner, QVBoxLayout *layout, bool withRestoreButton, int initialSize)
{
    LanguageUtilities *language = LanguageUtilities::instance();
    hideTitle = new QCheckBox(language->getTranslation(QStringLiteral("DoNotShowTitle"),
                                                       QStringLiteral("Do Not Show Title")),
                              owner);
    hideTitle->setFixedHeight(26);
    hideTitle->setToolTip(language->getTranslation(QStringLiteral("DoNotShowTitleToolTips"),
                                                   QStringLiteral("Do Not Show Title Tool Tips")));
    hideTitle->setStyleSheet(
        QStringLiteral("QCheckBox { color: rgb(255, 255, 255); }QCheckBox::indicator { width: 18px; height: 18px; }"
                       "QCheckBox:focus { outline: none; }"));
    bottom = iconButton(owner, QStringLiteral(":/images/bottom.png"),
                        language->getTranslation(QStringLiteral("Bottom"), QStringLiteral("Center Bottom")), 36);
    center = iconButton(owner, QStringLiteral(":/images/center.png"),
                        language->getTranslation(QStringLiteral("Center"), QStringLiteral("Center")), 36);
    top = iconButton(owner, QStringLiteral(":/images/top.png"),
                     language->getTranslation(QStringLiteral("Top"), QStringLiteral("Center Top ")), 36);
    QWidget *positions = group(owner, {bottom, center, top});

    auto *firstRow = new QHBoxLayout;
    firstRow->addWidget(hideTitle);
    firstRow->addWidget(positions);
    if (withRestoreButton) {
        restoreDefault = iconButton(owner, QStringLiteral(":/images/XostolReset1.png"),
                                    language->getTranslation(QStringLiteral("RestoreDefault"),
                                                             QStringLiteral("Restore Default")),
                                    40);
        // This button stands outside the groups and showPosition leaves it alone, so it gets its
        // full look here, hover and pressed included.
        restoreDefault->setStyleSheet(QStringLiteral(
            "QPushButton { background-color: rgb(85, 85, 85); border: none; border-radius: 4px ; }"
            "QPushButton:hover { background-color: rgb(100, 100, 100); }QPushButton:pressed { background-color: rgb(40, 40, 40); }"));
        firstRow->addWidget(restoreDefault);
    }
    layout->addLayout(firstRow);

    family = new FontFamilySelectButton(owner);
    family->setFixedHeight(26);
    layout->addWidget(family);

    size = new KXSpinBox(owner);
    size->setFixedSize(45, 26);
    size->setToolTip(language->getTranslation(QStringLiteral("FontSize"), QStringLiteral("Font Size")));
    size->setRange(6, 42);
    size->setSingleStep(1);
    // A spin box keeps its value within the range, so an initialSize of 50 would show as 42 and
    // one of 4 as 6.
    size->setValue(initialSize);
    size->setPrefix(QString());
    size->enableDeselect(true);
    size->setStyleSheet(QStringLiteral(
        "QSpinBox { color: rgb(255, 255, 255); background-color: rgb(85, 85, 85); }"
        "QSpinBox::up-button { image: url(:/images/arrow_up_icon.png); background-color: rgb(85, 85, 85); border-width: 2px; }"
        "QSpinBox::down-button { image: url(:/images/arrow_down_icon.png); background-color: rgb(85, 85, 85); border-width: 2px; }"
        "QSpinBox::up-button:hover, QSpinBox::down-button:hover { background-color: rgb(100, 100, 100); }"
        "QSpinBox::up-button:pressed, QSpinBox::down-button:pressed { background-color: rgb(90, 90, 90); }"));
    unit = new QLabel(QStringLiteral("pt"), owner);
    bold = iconButton(owner, QStringLiteral(":/images/bold.png"),
                      language->getTranslation(QStringLiteral("Bold"), QStringLiteral("Bold")), 36);
    italic = iconButton(owner, QStringLiteral(":/images/italic.png"),
                        language->getTranslation(QStringLiteral("Italic"), QStringLiteral("Italic")), 36);
    underline = iconButton(owner, QStringLiteral(":/images/underline.png"),
                           language->getTranslation(QStringLiteral("UnderLine"), QStringLiteral("UnderLine")), 36);
    QWidget *styles = group(owner, {bold, italic, underline});
    color = new QPushButton(owner);
    color->setFixedSize(36, 26);
    color->setToolTip(language->getTranslation(QStringLiteral("Color"), QStringLiteral("Color")));

    auto *sizeBox = new QHBoxLayout;
    // Without spacing of its own, this inner row leaves just the 5 pixels added between number and
    // unit; the stretch in the outer row pushes the style buttons and the colour to the right.
    sizeBox->setSpacing(0);
    sizeBox->addWidget(size);
    sizeBox->addSpacing(5);
    sizeBox->addWidget(unit);
    auto *thirdRow = new QHBoxLayout;
    thirdRow->addLayout(sizeBox);
    thirdRow->addStretch();
    thirdRow->addWidget(styles);
    thirdRow->addWidget(color);
    layout->addLayout(thirdRow);

    // The starting look matches the defaults of TitleStyle: bottom, no toggles, white. It is set
    // last because the show methods need the buttons to exist.
    showPosition(TitleStyle::Bottom);
    for (QPushButton *toggle : {bold, italic, underline})
        showToggle(toggle, false);
    color->setStyleSheet(QStringLiteral("QPushButton { background-color: rgb(255, 255, 255); border: none; }"));
}

// There is no hover rule, so an active button stays blue under the mouse.
QString TitleStyleControls::activeStyle()
{
    return QStringLiteral("QPushButton { background-color: rgb(0, 120, 255); border: none; }"
                          "QPushButton:pressed { background-color: rgb(40, 40, 40); }");
}

// The pressed rule stands after the hover rule because a button pressed with the mouse is hovered
// too, and of two equally specific rules the last one wins.
QString TitleStyleControls::idleStyle()
{
    return QStringLiteral("QPushButton { background-color: rgb(85, 85, 85); border: none; }"
                          "QPushButton:hover { background-color: rgb(100, 100, 100); }"
                          "QPushButton:pressed { background-color: rgb(40, 40, 40); }");
}

// Restyling all three together keeps exactly one of them active. Only the full values 68, 132 and
// 36 pass; 64 would leave the previous look in place.
void TitleStyleControls::showPosition(int position)
{
    if (position != TitleStyle::Bottom && position != TitleStyle::Middle && position != TitleStyle::Top)
        return;
    bottom->setStyleSheet(position == TitleStyle::Bottom ? activeStyle() : idleStyle());
    center->setStyleSheet(position == TitleStyle::Middle ? activeStyle() : idleStyle());
    top->setStyleSheet(position == TitleStyle::Top ? activeStyle() : idleStyle());
}

// Changes the look only: the buttons are not made checkable here, so the caller has to keep
// whether the style is on. The button must not be null.
void TitleStyleControls::showToggle(QPushButton *button, bool on)
{
    button->setStyleSheet(on ? activeStyle() : idleStyle());
}

// Alpha is dropped: QColor(255, 0, 0, 128) gives "rgb(255, 0, 0)" and shows as solid red.
void TitleStyleControls::showColor(const QColor &value)
{
    color->setStyleSheet(
        QStringLiteral("background-color: rgb(%1, %2, %3);").arg(value.red()).arg(value.green()).arg(value.blue()));
}
