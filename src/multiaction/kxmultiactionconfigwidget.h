#pragma once

#include "profile/actiondata.h"
#include "profile/plugindata.h"

#include <QPoint>
#include <QPointer>
#include <QWidget>

class KXMultiActionListWidget;
class KXMultiActionTriggerWidget;
class QLabel;
class QPushButton;

// The multi-action editor: it takes the place of the device canvas while a key's multi-action
// is edited. A header whose button names the kind and leads back, then the step list (or, for
// the action trigger, its three slots), and two round buttons beside the list that move the
// current step up and down.
class KXMultiActionConfigWidget : public QWidget
{
    Q_OBJECT
public:
    explicit KXMultiActionConfigWidget(QWidget *parent = nullptr);

    // The caption and the trigger mode from a kind index (0 routine .. 5 action trigger); any
    // other index keeps the caption and leaves trigger mode.
    void setTextIndex(int index);
    // The cell to edit, or nullptr; goes to the slots in trigger mode, else to the step list.
    void setMultiActionPointer(QObject *cell);
    bool isTriggerMode() const { return m_triggerMode; }
    QObject *editedCell() const { return m_cell.data(); }

    KXMultiActionListWidget *stepList() const { return m_list; }
    KXMultiActionTriggerWidget *triggerWidget() const { return m_trigger; }
    QPushButton *returnButton() const { return m_returnButton; }
    QPushButton *upButton() const { return m_upButton; }
    QPushButton *downButton() const { return m_downButton; }

public slots:
    void setMultiActionTitle(const QString &title, int itmeIndex);

signals:
    void sigMultiActionCurrentItemChanged(int itemRow, const QString &actionUUID);
    void sigMultiActionConfigCompleted();
    void sigShowMultiActionDelaysConfigWidget();
    void sigHideMultiActionDelaysConfigWidget();
    void sigAddMultiActionItem(PluginData &inPluginData, ActionData &inActionData, QPoint eventPos);
    void sigDeleteMultiActionItemData();

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void announceCurrentItem(int itemRow, const QString &actionUUID);
    void onAddMultiActionItem(PluginData &plugin, ActionData &action, QPoint eventPos);

    QWidget *m_header = nullptr;
    QPushButton *m_returnButton = nullptr;
    QLabel *m_titleLabel = nullptr;
    KXMultiActionListWidget *m_list = nullptr;
    QPointer<QObject> m_cell;
    bool m_triggerMode = false;
    KXMultiActionTriggerWidget *m_trigger = nullptr;
    QPushButton *m_upButton = nullptr;
    QPushButton *m_downButton = nullptr;
};
