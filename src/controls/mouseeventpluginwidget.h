#pragma once

#include <QMap>
#include <QWidget>

class CustomSelectButton;
class KXComboBoxWidget;
class QButtonGroup;
class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

// The settings form of the mouse-event action: event, button, press mode, coordinates (with a
// capture of the next mouse press on the screen), wheel amounts, modifiers and, for a knob, what
// its press and its turn do. It only shows and reports: every user change leaves as a signal,
// and the owner sets it back through the setters and page operations, which emit nothing unless
// said. Only the exact controller "Knob" gets the knob variant.
class MouseEventPluginWidget : public QWidget
{
    Q_OBJECT

public:
    explicit MouseEventPluginWidget(QWidget *parent = nullptr);
    ~MouseEventPluginWidget() override;

    void setController(const QString &controller);
    QString controller() const { return m_controller; }
    void mouseEventShow();
    void showMouseClickWidget(int buttonIndex);
    void showMouseDoubleClickWidget(int buttonIndex);
    void showMouseMoveWidget();
    void showMouseWheelRollWidget(int buttonIndex);
    void showMouseDragWidget();
    void showKnobMouseWheelRollWidget(int buttonIndex);
    void showKnobMouseMoveWidget();

    void setDefaultMouseEvent(int index);
    void setDefaultMouseEvent(const QString &text);
    void setDefaultMouseButton(int index);
    void setDefaultMouseButton(const QString &text);
    void setKnobDefaultMouseEvent(int index);
    void setKnobDefaultMouseEvent(const QString &text);
    void setKnobDefaultMouseButton(int index);
    void setDefaultMouseRadioButton(int id);
    void clearLineEdit();
    void setXCoordinate(int value);
    void setYCoordinate(int value);
    void setXCoordinateDest(int value);
    void setYCoordinateDest(int value);
    void setKnobXCoordinate(int value);
    void setKnobYCoordinate(int value);
    void setAmountOfWheelMovement(int value);
    void setKnobAmountOfWheelMovement(int value);
    void setOpenModifier(int state);
    void setCaptureStatus(bool capturing);
    bool getCaptureStatus() const { return m_capturing; }
    void updateCaptureCoordinate();

    // The modifier multi-select, for the owner's updatemap and map reads.
    KXComboBoxWidget *modifierChooser() const { return m_modifierChooser; }

    // The controls, for the owner's layout checks and for tests.
    enum class Part {
        PressModeRow,
        EventLabel,
        EventChooser,
        ButtonLabel,
        ButtonChooser,
        XLabel,
        XField,
        YLabel,
        YField,
        DestXLabel,
        DestXField,
        DestYLabel,
        DestYField,
        WheelLabel,
        WheelField,
        PositionLabel,
        KnobPressHeading,
        KnobTurnHeading,
        KnobButtonLabel,
        KnobButtonChooser,
        KnobEventLabel,
        KnobEventChooser,
        KnobXLabel,
        KnobXField,
        KnobYLabel,
        KnobYField,
        KnobWheelLabel,
        KnobWheelField,
        CaptureButton,
        ModifierOption,
        ModifierLabel,
        ModifierChooser
    };
    QWidget *part(Part which) const;
    QRadioButton *pressModeButton(int id) const;

    static QString coordinatePattern();
    static QString wheelAmountPattern();

signals:
    void sigEventChanged(int eventIndex);
    void sigButtonChanged(int buttonIndex);
    void sigCoordinateChanged(int xCoordinate, int yCoordinate);
    void sigDestCoordinateChanged(int xCoordinate, int yCoordinate);
    void sigAmountOfWheelMovementChanged(int amountOfWheelMovement);
    void sigButtonClicked(int id);
    void sigKnobAmountOfWheelMovementChanged(int knobAmountOfWheelMovement);
    void sigUpdateModifierSetting(const QMap<QString, bool> &map);
    void sigKnobEventChanged(int eventIndex);
    void sigOpenModifier(int state);
    void sigKnobButtonChanged(int buttonIndex);
    void sigKnobCoordinateChanged(int xCoordinate, int yCoordinate);

public slots:
    void updateCurrentCoordinateDisplay(int x, int y);

private slots:
    void coordinateChanged(const QString &value);
    void destCoordinateChanged(const QString &value);
    void amountOfWheelMovementChanged(const QString &value);

private:
    void knobAmountOfWheelMovementChanged(const QString &value);
    void knobCoordinateChanged();
    void modifierOptionChanged(int state);
    void showClickPage(int buttonIndex);
    bool isKnob() const;

    QRadioButton *m_pressButtons[3] = {};
    QWidget *m_pressModeRow = nullptr;
    QLabel *m_buttonLabel = nullptr;
    CustomSelectButton *m_buttonChooser = nullptr;
    QLabel *m_eventLabel = nullptr;
    CustomSelectButton *m_eventChooser = nullptr;
    QLabel *m_xLabel = nullptr;
    QLineEdit *m_xField = nullptr;
    QLabel *m_yLabel = nullptr;
    QLineEdit *m_yField = nullptr;
    QLabel *m_destXLabel = nullptr;
    QLineEdit *m_destXField = nullptr;
    QLabel *m_destYLabel = nullptr;
    QLineEdit *m_destYField = nullptr;
    QLabel *m_wheelLabel = nullptr;
    QLineEdit *m_wheelField = nullptr;
    QLabel *m_positionLabel = nullptr;
    QString m_positionFormat;
    QString m_controller;
    QLabel *m_knobPressHeading = nullptr;
    QLabel *m_knobTurnHeading = nullptr;
    QLabel *m_knobButtonLabel = nullptr;
    CustomSelectButton *m_knobButtonChooser = nullptr;
    QLabel *m_knobEventLabel = nullptr;
    CustomSelectButton *m_knobEventChooser = nullptr;
    QLabel *m_knobXLabel = nullptr;
    QLineEdit *m_knobXField = nullptr;
    QLabel *m_knobYLabel = nullptr;
    QLineEdit *m_knobYField = nullptr;
    QLabel *m_knobWheelLabel = nullptr;
    QLineEdit *m_knobWheelField = nullptr;
    QPushButton *m_captureButton = nullptr;
    bool m_capturing = false;
    bool m_destinationNext = false;
    int m_lastX = 0;
    int m_lastY = 0;
    QCheckBox *m_modifierOption = nullptr;
    QLabel *m_modifierLabel = nullptr;
    KXComboBoxWidget *m_modifierChooser = nullptr;
    QButtonGroup *m_pressGroup = nullptr;
};
