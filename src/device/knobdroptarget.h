#pragma once

#include <QObject>
#include <QPointer>

class KXActionCanvasLabel;
class QWidget;

// A knob drawn without a cell of its own (a plain knob or a light control under a strip of
// knob screens) takes what is dropped on it for the knob: the drag and the drop go to the cell
// that holds the knob's action, under the same rules as a drop on that cell.
class KnobDropTarget : public QObject
{
    Q_OBJECT
public:
    // Makes `knob` take drops for `cell`; the target lives as long as the knob.
    static KnobDropTarget *attach(QWidget *knob, KXActionCanvasLabel *cell);

    KXActionCanvasLabel *cell() const;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    KnobDropTarget(QWidget *knob, KXActionCanvasLabel *cell);

    QPointer<KXActionCanvasLabel> m_cell;
    bool m_entered = false;
};
