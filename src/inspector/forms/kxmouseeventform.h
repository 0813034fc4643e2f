#pragma once

#include "inspector/kxinspectorform.h"

#include <QJsonObject>

class MouseEventPluginWidget;
class QScrollArea;

// The form of the mouse-event action: what a key (or a knob's press and its turn) does with the
// mouse. The settings widget reports every change; this form stores it. While the form shows, the
// mouse hook feeds the widget the pointer position so that a point can be captured by clicking.
class KXMouseEventForm : public KXInspectorForm
{
    Q_OBJECT

public:
    explicit KXMouseEventForm(QWidget *parent = nullptr);
    void fill(KXActionCanvasLabel *cell, int itemIndex) override;
    void release() override;

    MouseEventPluginWidget *mouseWidget() const { return m_widget; }

    // The input hook's reports.
    void getMousePressValue(unsigned int button);
    void getCurrentMouseCoordinate(int x, int y);

private:
    // Writes the keys when `changed` says so; the record of the last edit follows when asked.
    void write(const QJsonObject &values, bool replaceRecord);
    void showEventPage(int event, int button);

    QScrollArea *m_scroll = nullptr;
    MouseEventPluginWidget *m_widget = nullptr;
};
