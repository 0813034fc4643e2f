/*
 * Builds the controls of the tool row and leaves their signals to the caller. The widgets belong
 * to the given parent, so the pointers handed back are for use, not for deletion. addZoomTools()
 * puts its controls into the row itself, while makeSnapBox() and pictureButton() leave that to
 * their caller.
 */
#include "background/placementtools.h"

#include "background/riqualslider.h"
#include "common/languageutilities.h"

#include <QBoxLayout>
#include <QCheckBox>
#include <QPushButton>

namespace PlacementTools {

QPushButton *pictureButton(QWidget *parent, const QString &normal, const QString &hover, const QString &pressed)
{
    auto *button = new QPushButton(parent);
    button->setFixedSize(20, 20);
    // A pressed button is usually hovered too, and of equally specific rules the last one wins, so
    // the pressed rule has to stay last. The three-argument arg() fills the places in one pass, so
    // a percent sign in a path is not replaced again.
    button->setStyleSheet(QStringLiteral("QPushButton { border: none; background: transparent; padding: 0px;"
                                         " image: url(%1); }"
                                         "QPushButton:hover { image: url(%2); }"
                                         "QPushButton:pressed { image: url(%3); }")
                              .arg(normal, hover, pressed));
    return button;
}

QCheckBox *makeSnapBox(QWidget *parent)
{
    auto *box = new QCheckBox(LanguageUtilities::instance()->getTranslation(
                                  QStringLiteral("BackGroundStyle_ImageAlignment"), QStringLiteral("图像贴靠")),
                              parent);
    // The editor reads this state at each drag move, so snapping is on until the user clears the
    // box.
    box->setChecked(true);
    box->setStyleSheet(QStringLiteral("color: white;"));
    return box;
}

ZoomTools addZoomTools(QHBoxLayout *row, QWidget *parent)
{
    ZoomTools tools;
    row->addSpacing(5);
    tools.slider = new RiqualSlider(parent);
    tools.slider->setGrooveHeight(3);
    tools.slider->setHandleRadius(6);
    tools.slider->setFocusPolicy(Qt::StrongFocus);
    // A starting range; placing a picture replaces it with the calibrated one.
    tools.slider->setRange(1, 100);
    row->addWidget(tools.slider);
    row->addSpacing(5);
    tools.widthFit = pictureButton(parent, QStringLiteral(":/images/RiqualBackGroundStyle/Default_W.png"),
                                   QStringLiteral(":/images/RiqualBackGroundStyle/fouc_W.png"),
                                   QStringLiteral(":/images/RiqualBackGroundStyle/click_W.png"));
    tools.heightFit = pictureButton(parent, QStringLiteral(":/images/RiqualBackGroundStyle/Default_H.png"),
                                    QStringLiteral(":/images/RiqualBackGroundStyle/fouc_H.png"),
                                    QStringLiteral(":/images/RiqualBackGroundStyle/click_H.png"));
    tools.defaultFit = pictureButton(parent, QStringLiteral(":/images/RiqualBackGroundStyle/Default.png"),
                                     QStringLiteral(":/images/RiqualBackGroundStyle/fouc_Default.png"),
                                     QStringLiteral(":/images/RiqualBackGroundStyle/click_Default.png"));
    for (QPushButton *button : {tools.widthFit, tools.heightFit, tools.defaultFit}) {
        row->addWidget(button);
        row->addSpacing(5);
    }
    // Takes up the spare width, keeping the tools together; a widget appended later would land
    // beyond it.
    row->addStretch();
    return tools;
}

} // namespace PlacementTools
