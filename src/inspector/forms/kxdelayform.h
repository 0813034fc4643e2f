#pragma once

#include "inspector/kxinspectorform.h"

class QLineEdit;

// The form of a pause between the steps of a multi-action: its length in milliseconds ("delay";
// a step without one gets the default delay of every step, stored as the form shows it).
class KXDelayForm : public KXInspectorForm
{
    Q_OBJECT

public:
    explicit KXDelayForm(QWidget *parent = nullptr);
    void fill(KXActionCanvasLabel *cell, int itemIndex) override;
    QLineEdit *delayEdit() const { return m_delay; }

    void onMultiActionsDelayValueChanged(const QString &text);

private:
    QLineEdit *m_delay = nullptr;
};
