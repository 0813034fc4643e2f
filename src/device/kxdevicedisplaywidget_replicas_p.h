#pragma once

// Shared pieces of the replica builders (the view's _layout and _replicas source files only).

#include "cell/kxactioncanvaslabel.h"
#include "device/kxknobbackground.h"
#include "devicemodel/replicalayout.h"

#include <QBoxLayout>
#include <QGridLayout>
#include <QString>
#include <QWidget>

namespace ReplicaStyle {

inline const QString darkPanel = QStringLiteral(
    "QWidget {    border-width: 2px; border-style: solid; border-color: rgb(71, 71, 71); "
    "border-radius: 12px;   padding: 0px;   background-color: rgb(20, 20, 20);}");
inline const QString smallDarkPanel = QStringLiteral(
    "QWidget {    border-width: 2px; border-style: solid; border-color: rgb(71, 71, 71); "
    "border-radius: 6px;   padding: 0px;   background-color: rgb(20, 20, 20);}");
inline const QString knobCircle = QStringLiteral(
    "QWidget { border: none; background-color: rgb(71, 71, 71); border-radius: 24px; }");
inline const QString transparent = QStringLiteral("QWidget {background-color: transparent;}");
inline const QString darkView = QStringLiteral(
    "QWidget { background-color: rgb(45, 45, 45); }QPushButton {   color: rgb(255, 255, 255);   "
    "background-color: rgb(45, 45, 45);   border: 1px solid rgb(71, 71, 71);   "
    "border-radius: 5px 5px 0px 0px;}QPushButton:hover { background-color: rgb(60, 60, 60); }"
    "QPushButton:focus { outline: none; }");
inline const QString uploadButton = QStringLiteral(
    "QWidget { background-color: transparent;}QPushButton {  color: rgb(255, 255, 255); "
    "background-color: rgb(50, 50, 50); border: 1px solid rgb(122, 122, 122); "
    "border-radius: 5px 5px 0px 0px; padding: 5px;}QPushButton:hover { background-color: rgb(60, 60, 60); }"
    "QPushButton:focus { outline: none; }");
inline const QString lightGray = QStringLiteral(" color: lightgray;");

} // namespace ReplicaStyle

namespace ReplicaParts {

// A cell of a plan with the standard steps that need no view: device, location, size,
// controller and the plan's flags. The view then watches it and lists it (addReplicaCell).
inline KXActionCanvasLabel *newCell(KXDevice *device, const ReplicaLayout::PlannedCell &planned, QWidget *parent,
                                    const QString &styleSheet = QString())
{
    auto *cell = new KXActionCanvasLabel(device, parent);
    if (!styleSheet.isEmpty())
        cell->setStyleSheet(styleSheet);
    if (planned.stripSliceGap >= 0)
        cell->picture().secondSpanGeometry.keyGap = planned.stripSliceGap;
    if (!planned.objectName.isEmpty())
        cell->setObjectName(planned.objectName);
    cell->record().setLocation(planned.location);
    cell->setFixedSize(planned.size);
    cell->record().setController(planned.controller);
    if (planned.keySliceGap >= 0)
        cell->picture().firstSpanGeometry.keyGap = planned.keySliceGap;
    if (!planned.sendsImage)
        cell->picture().setSendImageState(KXCellPicture::SendImageOff);
    if (!planned.acceptsDrops)
        cell->setAcceptDrops(false);
    return cell;
}

inline void addToGrid(QGridLayout *grid, QWidget *widget, int row, int column)
{
    grid->addWidget(widget, row, column, 1, 1, Qt::AlignCenter);
}

// A layout holding one widget centred, with no margins, installed on `owner`.
inline QHBoxLayout *centre(QWidget *owner, QWidget *child, int spacing = -1)
{
    auto *layout = new QHBoxLayout(owner);
    layout->setAlignment(Qt::AlignCenter);
    layout->setContentsMargins(0, 0, 0, 0);
    if (spacing >= 0)
        layout->setSpacing(spacing);
    if (child)
        layout->addWidget(child);
    return layout;
}

// The plain dark disc of a knob without a cell.
inline QWidget *knobDisc(QWidget *parent)
{
    auto *disc = new QWidget(parent);
    disc->setFixedSize(51, 51);
    disc->setStyleSheet(ReplicaStyle::knobCircle);
    return disc;
}

// A knob circle: the knob background of the given size holding the dark disc.
inline KXKnobBackground *knobCircle(const QColor &colour, int size, QWidget *parent)
{
    auto *knob = new KXKnobBackground(colour, parent);
    knob->setFixedSize(size, size);
    centre(knob, knobDisc(knob));
    return knob;
}

// A panel in the dark style with a centred box layout of the given direction.
inline QWidget *darkPanel(QWidget *parent, QSize size, QBoxLayout::Direction direction, int spacing,
                          const QString &style = ReplicaStyle::darkPanel)
{
    auto *panel = new QWidget(parent);
    panel->setFixedSize(size);
    panel->setStyleSheet(style);
    auto *layout = new QBoxLayout(direction);
    layout->setAlignment(Qt::AlignCenter);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(spacing);
    panel->setLayout(layout);
    return panel;
}

inline QBoxLayout *boxOf(QWidget *panel)
{
    return static_cast<QBoxLayout *>(panel->layout());
}

} // namespace ReplicaParts
