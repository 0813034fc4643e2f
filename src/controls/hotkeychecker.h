#pragma once

#include <QJsonArray>
#include <QWidget>

#include <memory>

class EditedCellSource;
class KXActionCanvasLabel;

// The safe-hotkey row of the property inspector and the check behind it: a routine whose
// hotkey steps press keys and never lift them leaves them held down. The check is off in this
// system: safe() always answers true and the row always stays hidden; the rest is the
// component's complete interface.
class HotKeyChecker : public QWidget
{
    Q_OBJECT

public:
    explicit HotKeyChecker(EditedCellSource *propertyInspector, QWidget *parent = nullptr);
    ~HotKeyChecker() override;

    static bool safe(KXActionCanvasLabel *cell);
    // Whether the cell's routine leaves keys pressed after its last step.
    static bool shouldShow(KXActionCanvasLabel *cell);
    // The same on a routine's steps.
    static bool leavesKeysPressed(const QJsonArray &steps);
    static bool getPersistedCheckState(const QString &actionId);
    static bool GetPersistedCheckState(const QString &actionId);
    static void setPersistedCheckState(const QString &actionId, bool checked);
    static void showRoutineIncompleteWarning(QWidget *parent);

    void setupSignals() const;
    void setVisible(bool visible) override;

    QString actionId() const;

protected:
    void showEvent(QShowEvent *event) override;

private:
    struct PImpl;
    std::unique_ptr<PImpl> d;
};
