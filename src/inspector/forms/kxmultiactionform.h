#pragma once

#include "controls/interfaces/editedcellsource.h"
#include "inspector/kxinspectorform.h"

class CustomSelectButton;
class HotKeyChecker;
class KXCellRecord;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTimer;

// The multi-actions themselves (routine, random, carousel, toggle, wheel, trigger, knob
// operating group): whether and how a routine loops, how many items it holds, how fast a
// carousel turns, and the arrow that opens the multi-action editor.
class KXMultiActionForm : public KXInspectorForm, public EditedCellSource
{
    Q_OBJECT
public:
    static constexpr int kStepTimeRestartMs = 1000;

    explicit KXMultiActionForm(QWidget *parent = nullptr);
    void fill(KXActionCanvasLabel *cell, int itemIndex) override;
    KXActionCanvasLabel *editedActionCanvasLabel() const override { return editedCell(); }

    // The editor has the multi-action as a whole selected: item count and loop settings; the
    // loop group only for a random multi-action.
    void showMultiActionConfigWidget(KXActionCanvasLabel *cell);

    CustomSelectButton *loopSelect() const { return m_loop; }
    QLineEdit *cycleNumberField() const { return m_cycleNumber; }
    QLineEdit *cycleDelayField() const { return m_cycleDelay; }
    QRadioButton *cycleModePress() const { return m_modePress; }
    QRadioButton *cycleModeRelease() const { return m_modeRelease; }
    QLineEdit *stepTimeField() const { return m_stepTime; }
    QPushButton *arrowButton() const { return m_arrow; }
    bool showsLoopGroup() const;
    bool showsCycleSettings() const;
    bool showsContents() const;
    bool showsCurrentStep() const;
    bool showsStepTime() const;
    QString itemCountText() const;
    QString currentStepText() const;
    QLabel *runningStepLine() const override { return m_currentStep; }
    QString tipText() const;

    // The arrow's target for the cell's own action.
    void showDirWidget();

private:
    void onLoopChanged(int index);
    void onStepTimeChanged();
    void restartCarousel();
    void fillLoop(const KXCellRecord &record, bool showSelector);
    void writeInt(const char *key, int value);
    void showCount(const KXCellRecord &record);

    HotKeyChecker *m_safeHotkey = nullptr;
    QWidget *m_loopGroup = nullptr;
    QWidget *m_loopRow = nullptr;
    QLabel *m_loopLabel = nullptr;
    CustomSelectButton *m_loop = nullptr;
    QLabel *m_currentStep = nullptr;
    QWidget *m_cycleSettings = nullptr;
    QLineEdit *m_cycleNumber = nullptr;
    QLineEdit *m_cycleDelay = nullptr;
    QRadioButton *m_modePress = nullptr;
    QRadioButton *m_modeRelease = nullptr;
    QWidget *m_contents = nullptr;
    QLabel *m_count = nullptr;
    QPushButton *m_arrow = nullptr;
    QLabel *m_stepTimeLabel = nullptr;
    QLineEdit *m_stepTime = nullptr;
    QLabel *m_triggerTip = nullptr;
    QTimer *m_restart = nullptr;
};
