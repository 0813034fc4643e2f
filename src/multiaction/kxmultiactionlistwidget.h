#pragma once

#include "profile/actiondata.h"
#include "profile/fileinformation.h"
#include "profile/plugindata.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QList>
#include <QListWidget>
#include <QPoint>
#include <QPointer>

class DelayLineEdit;
class QDropEvent;
class KXActionCanvasLabel;
class QLabel;
class QMenu;
class QPushButton;

// The steps of one multi-action, one row each, while the multi-action editor is open. The rows
// are a view of the edited cell's "Actions" array: every operation changes a row and its step
// together and the cell stores the action at once, so row i always shows step i.
//
// kxmultiactionlistwidget.cpp       loading, rows, adding, storing, delays, the current step
// kxmultiactionlistwidget_edit.cpp  mouse, keys, menus, moves, drags and drops, copy, paste,
//                                   delete
class KXMultiActionListWidget : public QListWidget
{
    Q_OBJECT
public:
    explicit KXMultiActionListWidget(QWidget *parent = nullptr);
    ~KXMultiActionListWidget() override;

    // ---- Model side (kxmultiactionlistwidget.cpp) -------------------------------------------
    // The cell whose steps are edited (nullptr: none); rebuilds every row. The list lets go of
    // a cell that is destroyed while it is edited.
    void setMultiActionPointer(QObject *cell);
    KXActionCanvasLabel *editedCell() const;
    // The subtitle of a row, as the inspector's title edit changes it.
    void setMultiActionTitle(const QString &title, int row);
    void useAddMultiActionItem(const PluginData &plugin, const ActionData &action, QPoint point);
    void deleteMultiActionItemData();

    // A catalogue action becomes a new step at the drop point (viewport coordinates), with the
    // starting settings of its kind.
    void addMultiActionItem(const PluginData &plugin, const ActionData &action, QPoint dropPoint);
    // An action record becomes the last step, keeping its settings.
    void addWholeMultiActionItem(const PluginData &plugin, const ActionData &action, QPoint point);
    QListWidgetItem *addCustomItemWidget(const QJsonObject &step, const QString &iconPath, const QString &text,
                                         const QString &subtitle);
    QListWidgetItem *insertCustomItemWidget(int row, const QJsonObject &step, const QString &iconPath,
                                            const QString &text, const QString &subtitle);
    void addMultiActionItemData(const QJsonObject &step);
    void insertMultiActionItemData(int index, const QJsonObject &step);
    void removeMultiActionItemData(int index);
    void swapMultiActionItemData(int from, int to);
    QString getItemActionUUID(int row) const;

    // The inline delay editors of a routine's rows.
    void UpDateDelay();
    void addInlineEditor(QListWidgetItem *item);
    void WriteDelayJson(int row, int delay);
    QList<DelayLineEdit *> delayEditors() const { return m_delayEditors; }
    QList<QPushButton *> delayUpButtons() const { return m_upButtons; }
    QList<QPushButton *> delayDownButtons() const { return m_downButtons; }

    // ---- Editing (kxmultiactionlistwidget_edit.cpp) -----------------------------------------
    bool havePasteData() const;
    void moveCurrentItem(int delta);
    // Finishes a drag of one of the list's own rows; the remembered press position names it.
    void handleItemDragAndDrop(QDropEvent *event);
    // Reads a dragged "file:///" text: true when it names an existing file, folder or link;
    // info receives the path and the name to show.
    bool constructDragExternalFileInformation(QString &text, bool &isFile, bool &isLink, FileInformation &info);
    // The "Open" step of a dropped file.
    void constructDropExternalActionData(PluginData &plugin, ActionData &action, bool isLink, FileInformation &info);
    // The menus, built anew each time; exposed so that tests can read their entries.
    QMenu *contextMenu() const { return m_menu; }
    void fillItemMenu();
    void fillEmptyAreaMenu();

public slots:
    void onTriggeredCopyItemAction();
    void onTriggeredPasteItemAction();
    void onTriggeredDeleteItemAction();
    void showItemRightClickMenu(const QPoint &globalPos);
    void showItemRightClickMenu();
    void showMenu(const QPoint &globalPos);
    void showMenu();
    void onCurrentItemChanged(QListWidgetItem *current, QListWidgetItem *previous);
    void onItemPressed(QListWidgetItem *item);

signals:
    // The step the inspector is to show: -1 with the multi-action's own UUID for the
    // multi-action itself.
    void sigMultiActionCurrentItemChanged(int itemRow, const QString &actionUUID);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dragMoveEvent(QDragMoveEvent *event) override;
    void dropEvent(QDropEvent *event) override;

private:
    // What a step's row shows: icon path, text and subtitle.
    struct RowLook
    {
        QString iconPath;
        QString text;
        QString subtitle;
    };
    RowLook lookOfStoredStep(const QJsonObject &step) const;
    RowLook lookOfNewStep(const PluginData &plugin, const ActionData &action) const;
    QString categoryOf(const PluginData &plugin, const QString &actionUUID) const;
    bool isRoutine() const;
    QString cellKind() const;
    // Tells the cell and the inspector which step is current; -1 for the multi-action itself.
    void announceCurrentStep(int row);
    void applyIndexAfterAdd();
    void placeInlineEditors(int row);
    void clearInlineEditors();
    QJsonObject openAppsSettings() const;
    bool isOwnRowDrag(const QDropEvent *event) const;
    void updateEmptyHint();

    QMenu *m_menu = nullptr;
    QLabel *m_emptyHint = nullptr;
    QPointer<KXActionCanvasLabel> m_cell;
    int m_rowHeight = 40;
    QPoint m_pressPosition;
    QList<DelayLineEdit *> m_delayEditors;
    QList<QPushButton *> m_upButtons;
    QList<QPushButton *> m_downButtons;
    // The file a drag brings, from its drag-enter to its drop.
    bool m_dragIsFile = false;
    bool m_dragIsLink = false;
    FileInformation m_dragFile;
};
