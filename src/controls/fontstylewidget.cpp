#include "controls/fontstylewidget.h"

#include "common/languageutilities.h"
#include "common/uiprompts.h"
#include "controls/fontfamilyselectbutton.h"
#include "controls/kxspinbox.h"

#include <QCheckBox>
#include <QPushButton>
#include <QSignalBlocker>
#include <QVBoxLayout>

FontStyleWidget::FontStyleWidget(QWidget *parent)
    : QWidget(parent)
{
    initWidget();
    setWindowFlags(Qt::Popup);
    // The usual size, or wider where the check box's words need it (they are longer in some
    // languages).
    ensurePolished();
    setFixedSize(QSize(300, 150).expandedTo(sizeHint()));
}

FontStyleWidget::~FontStyleWidget() = default;

void FontStyleWidget::initWidget()
{
    setStyleSheet(QStringLiteral("QWidget { background-color: rgb(61, 61, 61); }"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(15, 15, 15, 15);
    m_controls = std::make_unique<TitleStyleControls>(this, layout, true, 16);
    const TitleStyleControls &c = *m_controls;
    connect(c.hideTitle, &QCheckBox::stateChanged, this, &FontStyleWidget::clickedNoShowTitle);
    for (QPushButton *button : {c.bottom, c.center, c.top})
        connect(button, &QPushButton::clicked, this, &FontStyleWidget::clickedFontPositionButton);
    connect(c.restoreDefault, &QPushButton::clicked, this, [this] { emit sendRestoreDefaultTitleStyle(); });
    connect(c.family, &FontFamilySelectButton::selectFontFamily, this, &FontStyleWidget::changedFontFamily);
    connect(c.size, qOverload<int>(&QSpinBox::valueChanged), this, &FontStyleWidget::changedFontSize);
    connect(c.bold, &QPushButton::clicked, this, &FontStyleWidget::clickedBoldButton);
    connect(c.italic, &QPushButton::clicked, this, &FontStyleWidget::clickedItalicButton);
    connect(c.underline, &QPushButton::clicked, this, &FontStyleWidget::clickedUnderLineButton);
    connect(c.color, &QPushButton::clicked, this, &FontStyleWidget::changedFontColor);
}

void FontStyleWidget::initControlState(Qt::CheckState state, int flagFontPosition, QString fontFamily, int fontSize,
                                       bool isBlod, bool isItalic, bool isUnderLine, QColor color)
{
    {
        const QSignalBlocker blocker(m_controls->hideTitle);
        m_controls->hideTitle->setCheckState(state);
    }
    m_controls->showPosition(flagFontPosition);
    m_position = flagFontPosition;
    m_controls->family->showFamily(fontFamily);
    {
        const QSignalBlocker blocker(m_controls->size);
        m_controls->size->setValue(fontSize);
    }
    m_bold = isBlod;
    m_italic = isItalic;
    m_underline = isUnderLine;
    changedBoldStytle();
    changedItalicStyle();
    changedUnderLineStyle();
    if (color.isValid()) {
        m_color = color;
        restyleColor();
    }
}

void FontStyleWidget::restyleColor()
{
    m_red = m_color.red();
    m_green = m_color.green();
    m_blue = m_color.blue();
    m_controls->showColor(m_color);
}

void FontStyleWidget::changedBottomCenterStytle()
{
    m_controls->showPosition(TitleStyle::Bottom);
}
void FontStyleWidget::changedCenterStytle()
{
    m_controls->showPosition(TitleStyle::Middle);
}
void FontStyleWidget::changedTopCenterStytle()
{
    m_controls->showPosition(TitleStyle::Top);
}
void FontStyleWidget::changedBoldStytle()
{
    m_controls->showToggle(m_controls->bold, m_bold);
}
void FontStyleWidget::changedItalicStyle()
{
    m_controls->showToggle(m_controls->italic, m_italic);
}
void FontStyleWidget::changedUnderLineStyle()
{
    m_controls->showToggle(m_controls->underline, m_underline);
}

void FontStyleWidget::clickedNoShowTitle(int)
{
    changeTitleStyle();
}

void FontStyleWidget::clickedFontPositionButton()
{
    QObject *button = sender();
    if (button == m_controls->bottom) {
        m_position = TitleStyle::Bottom;
        changedBottomCenterStytle();
    } else if (button == m_controls->center) {
        m_position = TitleStyle::Middle;
        changedCenterStytle();
    } else if (button == m_controls->top) {
        m_position = TitleStyle::Top;
        changedTopCenterStytle();
    } else {
        return;
    }
    changeTitleStyle();
}

void FontStyleWidget::changedFontFamily(const QString &)
{
    changeTitleStyle();
}

void FontStyleWidget::changedFontSize(int)
{
    changeTitleStyle();
}

void FontStyleWidget::clickedBoldButton()
{
    m_bold = !m_bold;
    changedBoldStytle();
    changeTitleStyle();
}

void FontStyleWidget::clickedItalicButton()
{
    m_italic = !m_italic;
    changedItalicStyle();
    changeTitleStyle();
}

void FontStyleWidget::clickedUnderLineButton()
{
    m_underline = !m_underline;
    changedUnderLineStyle();
    changeTitleStyle();
}

void FontStyleWidget::changedFontColor()
{
    const QString title = LanguageUtilities::instance()->getTranslation(QStringLiteral("SelectColor"),
                                                                        QStringLiteral("Select Color"));
    const QColor chosen = UiPrompts::getColor(m_color, nullptr, title);
    if (chosen.isValid()) {
        m_color = chosen;
        restyleColor();
        changeTitleStyle();
    }
    // The dialog closed the pop-up.
    show();
}

void FontStyleWidget::changeTitleStyle()
{
    emit sendChangeTitleStyle(m_controls->hideTitle->checkState(), m_position, m_controls->family->text(),
                              m_controls->size->value(), m_bold, m_italic, m_underline, m_color);
}
