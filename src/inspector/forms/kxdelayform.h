#pragma once

#include "inspector/kxinspectorform.h"

class QLineEdit;

// The form of a pause between the steps of a multi-action: its length in milliseconds ("delay",
// 1000 when the step has none yet).
class KXDelayForm : public KXInspectorForm
{
    Q_OBJECT

public:
    static constexpr int defaultDelay = 1000;

    explicit KXDelayForm(QWidget *parent = nullptr);
    void fill(KXActionCanvasLabel *cell, int itemIndex) override;
    QLineEdit *delayEdit() const { return m_delay; }

    void onMultiActionsDelayValueChanged(const QString &text);

private:
    QLineEdit *m_delay = nullptr;
};
