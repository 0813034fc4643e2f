#pragma once

#include "profile/actiondata.h"
#include "profile/plugindata.h"

#include <QLabel>
#include <QList>
#include <QPointer>
#include <QWidget>

class KXActionCanvasLabel;
class KXDevice;
class KXMultiActionTriggerWidget;

// One of the action trigger's three slots: a live key cell showing the step at the slot's
// location (0 press, 1 turn decreasing, 2 turn increasing) and a picture naming the gesture.
// Actions are dropped, pasted, copied and deleted on the key cell with its own handling; the slot
// writes every change back into the trigger cell's steps.
class KXMultiActionTriggerQLabel : public QLabel
{
    Q_OBJECT
public:
    explicit KXMultiActionTriggerQLabel(QWidget *parent = nullptr);
    ~KXMultiActionTriggerQLabel() override;

    void setLocation(int location);
    int getLocation() const { return m_location; }
    // The action trigger cell whose step this slot edits.
    void setMultiActionCell(KXActionCanvasLabel *cell);
    KXActionCanvasLabel *multiActionCell() const;
    KXActionCanvasLabel *keyCell() const { return m_keyCell; }
    QLabel *indicatorLabel() const { return m_indicator; }

    // Stores an action as the slot's step, keeping the slot's step id when the action is the
    // one the step already holds.
    void addMultiActionItem(const PluginData &plugin, const ActionData &action);
    // Places an action on the key cell without storing it.
    void setActionData(ActionData action);
    ActionData getActionData() const;
    bool haveAction() const;
    void updateImage();
    // Puts the stored step at the slot's location back on the key cell.
    void reloadFromStep();

public slots:
    // The key cell's action was deleted: the step becomes empty.
    void onTriggeredDeleteItemAction();

signals:
    void sigClecked(KXMultiActionTriggerQLabel *triggerLabel);
    void sigMultiActionCurrentItemChanged(int location, const QString &actionUUID);
    void sigUpdateTriggerLabelListData(ActionData inActionData);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    void refreshFromWidget();

    KXActionCanvasLabel *m_keyCell = nullptr;
    QLabel *m_indicator = nullptr;
    QPointer<KXActionCanvasLabel> m_multiActionCell;
    int m_location = -1;
    KXDevice *m_device = nullptr;
};

// The editor of an action trigger's three steps: the left, middle and right slots side by side.
class KXMultiActionTriggerWidget : public QWidget
{
    Q_OBJECT
public:
    explicit KXMultiActionTriggerWidget(QWidget *parent = nullptr);
    ~KXMultiActionTriggerWidget() override;

    void setMultiActionPointer(QObject *cell);
    KXActionCanvasLabel *multiActionCell() const;
    // Left (location 1), middle (0), right (2), in this order.
    QList<KXMultiActionTriggerQLabel *> slotList() const { return m_slots; }
    // An action double-clicked in the action list goes to the first slot without a step, in
    // step order (press, turn decreasing, turn increasing), as if dropped there, and that slot is
    // selected. False when there is no trigger or every slot holds an action.
    bool addToFirstEmptySlot(const ActionData &action);

public slots:
    void actionTriggerQLabeled(KXMultiActionTriggerQLabel *pressed);
    void updateTriggerLabelListData(ActionData action);

signals:
    void sigMultiActionCurrentItemChanged(int location, const QString &actionUUID);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    KXMultiActionTriggerQLabel *makeSlot(int location, QPoint position, const QString &picture);

    QPointer<KXActionCanvasLabel> m_cell;
    KXMultiActionTriggerQLabel *m_left = nullptr;
    KXMultiActionTriggerQLabel *m_middle = nullptr;
    KXMultiActionTriggerQLabel *m_right = nullptr;
    QList<KXMultiActionTriggerQLabel *> m_slots;
};
