#pragma once

#include "inspector/kxinspectorform.h"

#include <QJsonObject>
#include <QPointer>

class HotkeyCapture;
class KXCellRecord;
class HotkeySelectButton;
class ListenHotKeyInputButton;
class QButtonGroup;
class QLabel;
class QLineEdit;
class QRadioButton;
class QSpinBox;

// What both hotkey forms share: a row is a capture button and a menu button bound to one entry
// of the action's hotkey record ("Coalesce" true, "Hotkeys" three entries). A capture resets the
// entry and, when an ordinary key ends it, stores the combination once; a menu pick stores its
// key, and its modifiers when it names some, and makes the combination the title.
class KXHotkeyFormBase : public KXInspectorForm
{
    Q_OBJECT

public:
    explicit KXHotkeyFormBase(QWidget *parent = nullptr);
    void release() override;

    HotkeyCapture *capture() const { return m_capture; }
    // The entry a row edits, for the cell now edited: on a knob the row's own entry; elsewhere
    // the first, except the second switch row.
    int entryIndexOf(int row) const;

    // The modifier fields of a hotkey entry matched by the names of a menu pick.
    static QString modifierFieldOfName(const QString &name);
    // The combination as the capture buttons show it, or the prompt when there is none.
    static QString shownCombination(const QStringList &names);

protected:
    struct Row
    {
        int row = 0; // 0 turn left / first switch state, 1 turn right / second state, 2 press
        ListenHotKeyInputButton *captureButton = nullptr;
        HotkeySelectButton *menuButton = nullptr;
    };
    // Wires a row's capture and menu button.
    void addRow(int row, ListenHotKeyInputButton *captureButton, HotkeySelectButton *menuButton);
    void showEntry(ListenHotKeyInputButton *button, int entry) const;
    // A menu pick of the row: modifier names, then the key name last.
    void pickFromMenu(int row, const QList<QString> &names);
    bool isKnobCell() const;
    bool refusesFunctionKeys() const;

private:
    void startCapture(int row);
    void storeCaptured(const QStringList &modifierNames, int keyCode);
    const Row *rowOf(int row) const;

    QList<Row> m_rows;
    HotkeyCapture *m_capture = nullptr;
    int m_captureEntry = -1;
    QPointer<KXActionCanvasLabel> m_captureCell;
};

// The form of the hotkey actions: one hotkey on a key (with click modes for the plain hotkey),
// three on a knob (turn left, turn right, press), each with a remark.
class KXHotkeyForm : public KXHotkeyFormBase
{
    Q_OBJECT

public:
    explicit KXHotkeyForm(QWidget *parent = nullptr);
    void fill(KXActionCanvasLabel *cell, int itemIndex) override;

    ListenHotKeyInputButton *captureButton(int row) const { return m_captureButtons[row]; }
    HotkeySelectButton *menuButton(int row) const { return m_menuButtons[row]; }
    QLineEdit *remarkEdit(int row) const { return m_remarks[row]; }
    QLabel *rowCaption(int row) const { return m_captions[row]; }
    QLabel *knobGroupTip() const { return m_knobGroupTip; }
    QWidget *clickModeWidget() const { return m_clickModes; }
    QRadioButton *clickModeButton(int id) const;
    QSpinBox *executionCount() const { return m_executionCount; }
    QLabel *executionCountLabel() const { return m_executionCountLabel; }

private:
    void fillCell(KXCellRecord &record);
    void fillItem(KXCellRecord &record, int itemIndex);
    void showRows(bool turnRows);
    // A key cell's single hotkey row, without remarks.
    void showSingleHotkeyRow(const QString &uuid);
    void fillRemarks(const QJsonObject &settings);

    ListenHotKeyInputButton *m_captureButtons[3] = {};
    HotkeySelectButton *m_menuButtons[3] = {};
    QLineEdit *m_remarks[3] = {};
    QLabel *m_captions[3] = {};
    QLabel *m_knobGroupTip = nullptr;
    QWidget *m_clickModes = nullptr;
    QButtonGroup *m_clickModeGroup = nullptr;
    QLabel *m_executionCountLabel = nullptr;
    QSpinBox *m_executionCount = nullptr;
};

// The form of the hotkey switch: one hotkey for each of its two states.
class KXHotkeySwitchForm : public KXHotkeyFormBase
{
    Q_OBJECT

public:
    explicit KXHotkeySwitchForm(QWidget *parent = nullptr);
    void fill(KXActionCanvasLabel *cell, int itemIndex) override;

    ListenHotKeyInputButton *captureButton(int row) const { return m_captureButtons[row]; }
    HotkeySelectButton *menuButton(int row) const { return m_menuButtons[row]; }

private:
    ListenHotKeyInputButton *m_captureButtons[2] = {};
    HotkeySelectButton *m_menuButtons[2] = {};
};
