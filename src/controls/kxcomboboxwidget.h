#pragma once

#include <QCheckBox>
#include <QComboBox>
#include <QMap>

class QListWidget;

// A row of the modifier drop-down: any mouse button toggles it, and the release never reaches
// the list, so the drop-down stays open while several boxes are ticked.
class MyCheckBox : public QCheckBox
{
public:
    MyCheckBox(const QString &text, QWidget *parent = nullptr);
    explicit MyCheckBox(QWidget *parent = nullptr);

protected:
    void mouseReleaseEvent(QMouseEvent *event) override;
};

// A combo box whose drop-down lists the modifier keys as check boxes. Closed, it shows the
// chosen names joined by " + " in list order, or "Select Modifiers". Every change of a box
// emits the whole map of name to chosen state.
class KXComboBoxWidget : public QComboBox
{
    Q_OBJECT

public:
    explicit KXComboBoxWidget(QWidget *parent = nullptr);

    void addComboboxItem(const QString &text);
    // Sets every box from the map (a missing name counts as false); each box that changes emits.
    void updatemap(const QMap<QString, bool> &map);
    QMap<QString, bool> modifierMap() const { return m_map; }
    // The text the closed control shows: the chosen names, or empty for the placeholder.
    QString displayedText() const;
    QListWidget *listWidget() const { return m_list; }
    QCheckBox *checkBox(const QString &text) const;

    void showPopup() override;

signals:
    void sigUpdateModifierSetting(const QMap<QString, bool> &map);

public slots:
    void onActivated(int index);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    void onBoxStateChanged(QCheckBox *box, int state);

    QListWidget *m_list = nullptr;
    QString m_displayedText;
    QMap<QString, bool> m_map;
};
