/*
 * Dresses a button and a dialog that the caller has already created. Both functions set looks,
 * texts and flags on the object they are given and keep no state, so ownership, signal connections
 * and showing stay with the caller.
 */
#include "keyboard/keycapskincontrols.h"

#include "common/languageutilities.h"

#include <QIcon>
#include <QImage>
#include <QInputDialog>
#include <QPainter>
#include <QPalette>
#include <QPixmap>
#include <QPushButton>
#include <QString>

namespace {

QString translated(const QString &key, const QString &fallback)
{
    return LanguageUtilities::instance()->getTranslation(key, fallback);
}

} // namespace

void KeycapSkinControls::setUpApplyButton(QPushButton *button, const QString &toolTip)
{
    const QString mark = QStringLiteral(":/images/apply.png");
    QIcon icon(mark);
    QImage greyed = QImage(mark).convertToFormat(QImage::Format_ARGB32_Premultiplied);
    // An image that fails to load is null and cannot be painted on; the icon then has no disabled
    // picture of its own.
    if (!greyed.isNull()) {
        QPainter painter(&greyed);
        // SourceIn keeps the alpha of the mark and replaces its colour, so the fill tints the
        // shape and leaves its surroundings transparent. The colour is read once, so a later
        // palette change does not reach this picture.
        painter.setCompositionMode(QPainter::CompositionMode_SourceIn);
        painter.fillRect(greyed.rect(), button->palette().color(QPalette::Disabled, QPalette::ButtonText));
        painter.end();
        icon.addPixmap(QPixmap::fromImage(greyed), QIcon::Disabled);
    }
    button->setFixedSize(28, 30);
    button->setIcon(icon);
    button->setIconSize(QSize(28, 28));
    button->setToolTip(toolTip);
    button->setStyleSheet(QStringLiteral("QPushButton { border-style: outset; border-radius: 3px; padding: 6px; } "
                                         "QPushButton:hover { background-color: palette(highlight); } "
                                         "QPushButton:pressed { background-color: palette(dark); }"));
}

void KeycapSkinControls::setUpSlotChoice(QInputDialog *dialog)
{
    // A zero-width space gives a title that is not empty yet shows no text.
    dialog->setWindowTitle(QString(QChar(0x200B)));
    dialog->setLabelText(translated(QStringLiteral("ReplaceTips"), QStringLiteral("选择您要替换的皮肤风格")));
    dialog->setOkButtonText(translated(QStringLiteral("Ok"), QStringLiteral("确认")));
    dialog->setCancelButtonText(translated(QStringLiteral("Cancel"), QStringLiteral("取消")));
    // Changing the flags hides a visible window in Qt, so this setup belongs before the dialog is
    // shown. CustomizeWindowHint turns off the default title-bar buttons, leaving those named
    // here.
    dialog->setWindowFlags((Qt::Window | Qt::WindowTitleHint | Qt::CustomizeWindowHint | Qt::WindowCloseButtonHint)
                           & ~Qt::WindowMinimizeButtonHint & ~Qt::WindowMaximizeButtonHint);
    dialog->setModal(true);
    // The user can pick an entry but not type one, so the answer is one of the items the caller
    // put in.
    dialog->setComboBoxEditable(false);
    // The dark look's palette, so the dialog reads as the window's other dialogs do.
    dialog->setStyleSheet(QStringLiteral(
        "QDialog { background-color: palette(window); color: palette(window-text); border: 1px solid palette(light); "
        "border-radius: 8px; } QLabel { font-size: 14px; color: palette(window-text); qproperty-alignment: "
        "AlignCenter; } QComboBox { background-color: palette(button); color: palette(button-text); border: 1px solid "
        "palette(light); border-radius: 4px; padding: 2px; } QPushButton { background-color: palette(button); color: "
        "palette(button-text); border: 1px solid palette(light); border-radius: 4px; padding: 4px; min-width: 60px; } "
        "QPushButton:hover { background-color: palette(midlight); } QPushButton:pressed { background-color: "
        "palette(dark); }"));
}
