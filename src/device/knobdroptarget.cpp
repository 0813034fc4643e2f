/*
 * Filters the events of a knob widget and hands drag-enter and drop events to a cell elsewhere,
 * which decides whether to accept them. The answer to the enter is remembered and governs the
 * moves and the drop that follow, until the drag leaves or drops.
 */
#include "device/knobdroptarget.h"

#include "cell/kxactioncanvaslabel.h"
#include "common/languageutilities.h"

#include <QDragEnterEvent>
#include <QDropEvent>
#include <QWidget>

KnobDropTarget::KnobDropTarget(QWidget *knob, KXActionCanvasLabel *cell)
    : QObject(knob)
    , m_cell(cell)
{
}

KXActionCanvasLabel *KnobDropTarget::cell() const
{
    return m_cell.data();
}

KnobDropTarget *KnobDropTarget::attach(QWidget *knob, KXActionCanvasLabel *cell)
{
    if (!knob || !cell)
        return nullptr;
    auto *target = new KnobDropTarget(knob, cell);
    // Without this Qt sends the knob no drag events, and the filter would have nothing to forward.
    knob->setAcceptDrops(true);
    knob->installEventFilter(target);
    knob->setToolTip(LanguageUtilities::instance()->getTranslation(
        QStringLiteral("KnobDropTips"), QStringLiteral("Drop a knob action here to set what this knob does.")));
    return target;
}

bool KnobDropTarget::eventFilter(QObject *watched, QEvent *event)
{
    switch (event->type()) {
    case QEvent::DragEnter: {
        auto *enter = static_cast<QDragEnterEvent *>(event);
        m_entered = false;
        if (m_cell) {
            m_cell->dragEnterEventPublic(enter);
            // The cell's own answer counts; a refused enter also refuses the drop.
            m_entered = enter->isAccepted();
        } else {
            enter->ignore();
        }
        return true;
    }
    // The cell is tested again because the guarded pointer turns null if the cell is destroyed
    // during the drag.
    case QEvent::DragMove: event->setAccepted(m_entered && m_cell); return true;
    case QEvent::DragLeave: m_entered = false; return true;
    case QEvent::Drop: {
        auto *drop = static_cast<QDropEvent *>(event);
        if (m_entered && m_cell)
            m_cell->dropEventPublic(drop);
        else
            drop->ignore();
        m_entered = false;
        return true;
    }
    default: return QObject::eventFilter(watched, event);
    }
}
