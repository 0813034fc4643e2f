#include "inspector/forms/kxmouseeventform.h"

#include "cell/kxactioncanvaslabel.h"
#include "common/actionkindnames.h"
#include "controls/kxcomboboxwidget.h"
#include "controls/mouseeventpluginwidget.h"
#include "inspector/forms/formsupport.h"
#include "kxlibrary/hook.h"

#include <QFile>
#include <QScrollArea>
#include <QVBoxLayout>

KX_REGISTER_INSPECTOR_FORM(KXMouseEventForm, {ActionKinds::kMouseEvent})

namespace {

int intValue(const QJsonObject &settings, const char *key, int missing)
{
    const QJsonValue value = settings.value(QLatin1String(key));
    return value.isDouble() ? value.toInt() : missing;
}

} // namespace

KXMouseEventForm::KXMouseEventForm(QWidget *parent)
    : KXInspectorForm(parent)
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    m_scroll = new QScrollArea(this);
    m_scroll->setContextMenuPolicy(Qt::NoContextMenu);
    m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    m_scroll->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    m_scroll->setFrameShape(QFrame::NoFrame);
    m_scroll->setWidgetResizable(true);
    m_scroll->setAlignment(Qt::AlignTop | Qt::AlignLeft);
    QFile sheet(QStringLiteral(":/qss/QScrollArea.qss"));
    const QString sheetText = sheet.open(QIODevice::ReadOnly) ? QString::fromUtf8(sheet.readAll()) : QString();
    m_scroll->setStyleSheet(sheetText
                            + QStringLiteral("QScrollArea {background-color: rgb(45, 45, 45); border: none; }"));
    m_widget = new MouseEventPluginWidget(this);
    m_scroll->setWidget(m_widget);
    layout->addWidget(m_scroll);

    auto same = [this](const char *key, int value) {
        return editedCell() && intValue(editedCell()->record().getSettings(), key, -1) == value
               && editedCell()->record().getSettings().contains(QLatin1String(key));
    };
    connect(m_widget, &MouseEventPluginWidget::sigEventChanged, this, [this, same](int event) {
        if (!editedCell())
            return;
        if (!same("mouseEventIndex", event))
            write({{QStringLiteral("mouseEventIndex"), event}, {QStringLiteral("mouseButtonIndex"), 0}}, true);
        showEventPage(event, 0);
    });
    connect(m_widget, &MouseEventPluginWidget::sigButtonClicked, this, [this](int id) {
        write({{QStringLiteral("mouseRadioButtonIndex"), id}}, false);
    });
    connect(m_widget, &MouseEventPluginWidget::sigButtonChanged, this, [this, same](int button) {
        if (!same("mouseButtonIndex", button))
            write({{QStringLiteral("mouseButtonIndex"), button}}, true);
    });
    connect(m_widget, &MouseEventPluginWidget::sigCoordinateChanged, this, [this, same](int x, int y) {
        if (!(same("xCoordinate", x) && same("yCoordinate", y)))
            write({{QStringLiteral("xCoordinate"), x}, {QStringLiteral("yCoordinate"), y}}, true);
    });
    connect(m_widget, &MouseEventPluginWidget::sigDestCoordinateChanged, this, [this, same](int x, int y) {
        if (!(same("xCoordinateDest", x) && same("yCoordinateDest", y)))
            write({{QStringLiteral("xCoordinateDest"), x}, {QStringLiteral("yCoordinateDest"), y}}, true);
    });
    connect(m_widget, &MouseEventPluginWidget::sigAmountOfWheelMovementChanged, this, [this, same](int amount) {
        if (!same("amountOfWheelMovement", amount))
            write({{QStringLiteral("amountOfWheelMovement"), amount}}, true);
    });
    connect(m_widget, &MouseEventPluginWidget::sigKnobEventChanged, this, [this](int event) {
        if (!editedCell())
            return;
        write({{QStringLiteral("mouseEventIndexKnob"), event}, {QStringLiteral("mouseButtonIndexKnob"), 0}}, true);
        if (event == 0)
            m_widget->showKnobMouseWheelRollWidget(0);
        else if (event == 1)
            m_widget->showKnobMouseMoveWidget();
    });
    connect(m_widget, &MouseEventPluginWidget::sigKnobButtonChanged, this, [this](int button) {
        write({{QStringLiteral("mouseButtonIndexKnob"), button}}, true);
    });
    connect(m_widget, &MouseEventPluginWidget::sigKnobCoordinateChanged, this, [this](int x, int y) {
        write({{QStringLiteral("xCoordinateKnob"), x}, {QStringLiteral("yCoordinateKnob"), y}}, true);
    });
    connect(m_widget, &MouseEventPluginWidget::sigOpenModifier, this, [this](int state) {
        write({{QStringLiteral("openModifier"), state}}, true);
    });
    connect(m_widget, &MouseEventPluginWidget::sigUpdateModifierSetting, this, [this](const QMap<QString, bool> &map) {
        QJsonObject values;
        for (auto it = map.constBegin(); it != map.constEnd(); ++it)
            values.insert(it.key(), it.value());
        write(values, true);
    });
    connect(m_widget, &MouseEventPluginWidget::sigKnobAmountOfWheelMovementChanged, this, [this, same](int amount) {
        if (!same("amountOfWheelMovementknob", amount))
            write({{QStringLiteral("amountOfWheelMovementknob"), amount}}, true);
    });

    Hook *hook = Hook::instance();
    connect(hook, &Hook::sendMousePressValue, this, &KXMouseEventForm::getMousePressValue);
    connect(hook, &Hook::sendCurrentMouseCoordinate, this, &KXMouseEventForm::getCurrentMouseCoordinate);
}

void KXMouseEventForm::write(const QJsonObject &values, bool replaceRecord)
{
    KXActionCanvasLabel *cell = editedCell();
    if (!cell)
        return;
    QJsonObject settings = cell->record().getSettings();
    for (auto it = values.constBegin(); it != values.constEnd(); ++it)
        settings.insert(it.key(), it.value());
    InspectorForm::store(cell->record(), settings, replaceRecord);
    emit settingsEdited();
}

void KXMouseEventForm::showEventPage(int event, int button)
{
    switch (event) {
    case 0: m_widget->showMouseClickWidget(button); break;
    case 1: m_widget->showMouseDoubleClickWidget(button); break;
    case 2: m_widget->showMouseMoveWidget(); break;
    case 3: m_widget->showMouseWheelRollWidget(button); break;
    case 4: m_widget->showMouseDragWidget(); break;
    default: break;
    }
}

void KXMouseEventForm::release()
{
    // A capture never carries over to the next action shown.
    m_widget->setCaptureStatus(false);
    KXInspectorForm::release();
}

void KXMouseEventForm::fill(KXActionCanvasLabel *cell, int itemIndex)
{
    bind(cell, itemIndex);
    m_widget->setCaptureStatus(false);
    if (!cell)
        return;
    const bool knob = cell->record().getController() == QLatin1String("Knob");
    QJsonObject settings = cell->record().getSettings();
    bool defaults = false;
    auto read = [&](const char *key, int missing) {
        int value = intValue(settings, key, missing);
        if (value < 0) {
            settings.insert(QLatin1String(key), 0);
            defaults = true;
            value = 0;
        }
        return value;
    };

    m_widget->setController(cell->record().getController());
    m_widget->mouseEventShow();
    const QSignalBlocker blocker(m_widget);
    const int event = read("mouseEventIndex", -1);
    m_widget->setDefaultMouseEvent(event);
    const int button = read("mouseButtonIndex", -1);
    m_widget->setDefaultMouseButton(button);
    const int pressMode = read("mouseRadioButtonIndex", -1);
    m_widget->setDefaultMouseRadioButton(pressMode);
    m_widget->clearLineEdit();
    const int x = intValue(settings, "xCoordinate", -1);
    const int y = intValue(settings, "yCoordinate", -1);
    const int destX = intValue(settings, "xCoordinateDest", -1);
    const int destY = intValue(settings, "yCoordinateDest", -1);
    const int wheel = intValue(settings, "amountOfWheelMovement", 0);
    if (x != -1)
        m_widget->setXCoordinate(x);
    if (y != -1)
        m_widget->setYCoordinate(y);
    if (destX != -1)
        m_widget->setXCoordinateDest(destX);
    if (destY != -1)
        m_widget->setYCoordinateDest(destY);
    if (wheel != 0)
        m_widget->setAmountOfWheelMovement(wheel);
    showEventPage(event, button);
    if (knob) {
        const int knobEvent = read("mouseEventIndexKnob", -1);
        m_widget->setKnobDefaultMouseEvent(knobEvent);
        const int knobButton = read("mouseButtonIndexKnob", -1);
        m_widget->setKnobDefaultMouseButton(knobButton);
        const int stepX = intValue(settings, "xCoordinateKnob", 0);
        const int stepY = intValue(settings, "yCoordinateKnob", 0);
        const int knobWheel = intValue(settings, "amountOfWheelMovementknob", 0);
        if (stepX > 0)
            m_widget->setKnobXCoordinate(stepX);
        if (stepY > 0)
            m_widget->setKnobYCoordinate(stepY);
        if (knobWheel != 0)
            m_widget->setKnobAmountOfWheelMovement(knobWheel);
        if (knobEvent == 1)
            m_widget->showKnobMouseMoveWidget();
        else if (knobEvent == 0)
            m_widget->showKnobMouseWheelRollWidget(knobButton);
    }
    m_widget->show();
    m_scroll->show();
    Hook::instance()->enableMouseHook();

    const int modifier = read("openModifier", knob ? 0 : -1);
    m_widget->setOpenModifier(modifier);
    QMap<QString, bool> map = m_widget->modifierChooser()->modifierMap();
    for (auto it = map.begin(); it != map.end(); ++it)
        it.value() = settings.value(it.key()).toBool(false);
    m_widget->modifierChooser()->updatemap(map);

    if (defaults)
        InspectorForm::store(cell->record(), settings, false);
}

void KXMouseEventForm::getMousePressValue(unsigned int button)
{
    Q_UNUSED(button)
    Hook *hook = Hook::instance();
    if (!editedCell() || !hook->isMouseHookEnabled() || !m_widget->isVisible() || !m_widget->getCaptureStatus())
        return;
    m_widget->updateCaptureCoordinate();
}

void KXMouseEventForm::getCurrentMouseCoordinate(int x, int y)
{
    if (m_widget->isVisible())
        m_widget->updateCurrentCoordinateDisplay(x, y);
}
