/*
 * Draws a tab from two labels laid out inside a push button, one for the picture and one for the
 * text. Each label is hidden while it has nothing to show, so that the other is centred alone. The
 * selected state is kept as a flag and shown by swapping the whole style sheet.
 */
#include "common/kxcontrollerbutton.h"

#include <QHBoxLayout>
#include <QLabel>

KXControllerButton::KXControllerButton(QWidget *parent)
    : QPushButton(parent)
{
    m_iconLabel = new QLabel(this);
    m_iconLabel->hide();
    m_textLabel = new QLabel(this);
    // A push button does not wrap its own text, hence the label. Plain labels ignore mouse
    // presses, so a click on one still reaches the button.
    m_textLabel->setWordWrap(true);
    m_textLabel->hide();
    auto *layout = new QHBoxLayout(this);
    layout->setAlignment(Qt::AlignCenter);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(4);
    layout->addWidget(m_iconLabel);
    layout->addWidget(m_textLabel);
}

void KXControllerButton::setDisplayIcon(const QString &path)
{
    const QPixmap picture(path);
    m_iconLabel->setPixmap(picture);
    // A path that cannot be loaded gives a null picture, which clears the earlier one and hides
    // the label.
    m_iconLabel->setVisible(!picture.isNull());
}

QPixmap KXControllerButton::displayIcon() const
{
    return m_iconLabel->pixmap();
}

void KXControllerButton::setDisplayText(const QString &text)
{
    m_textLabel->setText(text);
    m_textLabel->setToolTip(text);
    m_textLabel->setVisible(!text.isEmpty());
}

QString KXControllerButton::displayText() const
{
    return m_textLabel->text();
}

void KXControllerButton::changeStyles(bool selected)
{
    m_selected = selected;
    if (selected) {
        // Set on the button, the sheet also styles its child labels; their transparent background
        // lets the button's own colour and hover colour show through.
        setStyleSheet(QStringLiteral(
            "QPushButton { border: none; border-radius: 10px; background-color: palette(button); color: palette(button-text); border-bottom: 3px solid palette(highlight); }"
            "QPushButton:hover { border: none; border-radius: 10px; background-color: palette(mid); color: palette(button-text); border-bottom: 3px solid palette(highlight); }"
            "QLabel { border: none; background-color: transparent; color: palette(button-text); }"
            "QLabel:hover { border: none; background-color: transparent; color: palette(button-text); }"));
        return;
    }
    setStyleSheet(
        QStringLiteral(
            "QPushButton { border: none; border-radius: 10px; background-color: %1; color: rgb(150, 150, 150); }"
            "QPushButton:hover { border: none; border-radius: 10px; background-color: rgb(55, 55, 55); color: rgb(170, 170, 170); }"
            "QLabel { border: none; background-color: transparent; color: rgb(150, 150, 150); }"
            "QLabel:hover { border: none; background-color: transparent; color: rgb(170, 170, 170); }")
            .arg(m_backgroundColor));
}

bool KXControllerButton::isOnClickStyles() const
{
    return m_selected;
}

void KXControllerButton::paintEvent(QPaintEvent *event)
{
    QPushButton::paintEvent(event);
}
