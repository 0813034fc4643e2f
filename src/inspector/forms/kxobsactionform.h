#pragma once

#include "inspector/kxinspectorform.h"

#include <QPointer>

#include "streaming/obspropertyinspector.h"

class QVBoxLayout;

// The OBS Studio actions: shows the application's one OBS panel, which offers the scene, source
// or audio input of the action and stores the choice through the canvas. Without a stored OBS
// server the connection window opens first.
class KXOBSActionForm : public KXInspectorForm
{
    Q_OBJECT
public:
    explicit KXOBSActionForm(QWidget *parent = nullptr);
    ~KXOBSActionForm() override;

    void fill(KXActionCanvasLabel *cell, int itemIndex) override;
    void release() override;

private:
    QVBoxLayout *m_layout = nullptr;
    QPointer<OBSPropertyInspector> m_panel;
};
