#include "controls/mouseeventpluginwidget.h"

#include "common/languageutilities.h"
#include "controls/customselectbutton.h"
#include "controls/kxcomboboxwidget.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

namespace {

LanguageUtilities *language()
{
    return LanguageUtilities::instance();
}

QStringList keyEventList()
{
    return {language()->getTranslation(QStringLiteral("MouseClick"), QStringLiteral("Mouse Click")),
            language()->getTranslation(QStringLiteral("MouseDoubleClick"), QStringLiteral("Mouse Double Click")),
            language()->getTranslation(QStringLiteral("MouseMove"), QStringLiteral("Mouse Move")),
            language()->getTranslation(QStringLiteral("MouseWheelScroll"), QStringLiteral("Mouse Wheel Scroll")),
            language()->getTranslation(QStringLiteral("MouseDrag"), QStringLiteral("Drag and drop with mouse"))};
}

QStringList knobPressList()
{
    return keyEventList().mid(0, 2);
}

QStringList clickButtonList()
{
    return {language()->getTranslation(QStringLiteral("MouseLeftButton"), QStringLiteral("Mouse Left Button")),
            language()->getTranslation(QStringLiteral("MouseRightButton"), QStringLiteral("Mouse Right Button")),
            language()->getTranslation(QStringLiteral("MouseVerticalWheel"), QStringLiteral("Mouse Vertical Wheel")),
            language()->getTranslation(QStringLiteral("MouseHorizontalWheel"),
                                       QStringLiteral("Mouse Horizontal Wheel")),
            language()->getTranslation(QStringLiteral("MouseSideButton1"), QStringLiteral("Mouse Side Button1")),
            language()->getTranslation(QStringLiteral("MouseSideButton2"), QStringLiteral("Mouse Side Button2"))};
}

QStringList wheelList()
{
    return clickButtonList().mid(2, 2);
}

QStringList knobEventList()
{
    return {language()->getTranslation(QStringLiteral("MouseWheelScroll"), QStringLiteral("Mouse Wheel Scroll")),
            language()->getTranslation(QStringLiteral("MouseMove"), QStringLiteral("Mouse Move"))};
}

QLabel *rowLabel(const QString &text, QWidget *parent)
{
    auto *label = new QLabel(text, parent);
    label->setFixedSize(80, 24);
    label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return label;
}

CustomSelectButton *chooser(QWidget *parent)
{
    auto *button = new CustomSelectButton(parent);
    button->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    button->setFixedHeight(24);
    return button;
}

QLineEdit *field(const QString &placeholder, const QString &pattern, QWidget *parent)
{
    auto *edit = new QLineEdit(parent);
    edit->setFixedHeight(24);
    edit->setPlaceholderText(placeholder);
    edit->setContextMenuPolicy(Qt::NoContextMenu);
    edit->setAttribute(Qt::WA_InputMethodEnabled, false);
    edit->setValidator(new QRegularExpressionValidator(QRegularExpression(pattern), edit));
    edit->setStyleSheet(
        QStringLiteral("QLineEdit { color: rgb(255, 255, 255); border: 1px solid rgb(122, 122, 122); }"));
    return edit;
}

QHBoxLayout *row(std::initializer_list<std::pair<QWidget *, int>> items)
{
    auto *layout = new QHBoxLayout;
    layout->setContentsMargins(0, 0, 0, 0);
    for (const auto &item : items)
        layout->addWidget(item.first, item.second);
    return layout;
}

// A start or destination coordinate: -1 for an empty field, 0 for text that does not convert.
int coordinateOf(const QLineEdit *edit)
{
    if (edit->text().isEmpty())
        return -1;
    bool ok = false;
    const int value = edit->text().toInt(&ok, 10);
    return ok ? value : 0;
}

// A growth or wheel amount: 0 for an empty field or text that does not convert.
int amountOf(const QString &text)
{
    bool ok = false;
    const int value = text.toInt(&ok, 10);
    return ok ? value : 0;
}

void setShown(std::initializer_list<QWidget *> widgets, bool shown)
{
    for (QWidget *widget : widgets)
        widget->setVisible(shown);
}

const char *idleCaptureStyle = "QPushButton { background-color: rgb(80, 80, 80); border: 2px solid #2980b9; "
                               "color: white; padding: 5px; border-radius: 5px; }";
const char *capturingStyle = "QPushButton { background-color: #1f77b4; border: 2px solid #1c6691; "
                             "color: white; padding: 5px; border-radius: 5px; }";

} // namespace

QString MouseEventPluginWidget::coordinatePattern()
{
    return QStringLiteral("^(0|-?[1-9][0-9]{0,4})$");
}

QString MouseEventPluginWidget::wheelAmountPattern()
{
    return QStringLiteral("^(0|-?[1-9][0-9]{0,2})$");
}

MouseEventPluginWidget::MouseEventPluginWidget(QWidget *parent)
    : QWidget(parent)
{
    // Press modes.
    m_pressGroup = new QButtonGroup(this);
    m_pressModeRow = new QWidget(this);
    m_pressButtons[0] = new QRadioButton(language()->getTranslation(QStringLiteral("OneClick"),
                                                                    QStringLiteral("Click")),
                                         m_pressModeRow);
    m_pressButtons[1] = new QRadioButton(language()->getTranslation(QStringLiteral("Press"), QStringLiteral("Press")),
                                         m_pressModeRow);
    m_pressButtons[2] = new QRadioButton(language()->getTranslation(QStringLiteral("PutUp"), QStringLiteral("lift")),
                                         m_pressModeRow);
    m_pressButtons[1]->setChecked(true);
    auto *pressLayout = new QHBoxLayout(m_pressModeRow);
    pressLayout->setContentsMargins(0, 0, 0, 0);
    pressLayout->addStretch();
    for (int id = 0; id < 3; ++id) {
        m_pressGroup->addButton(m_pressButtons[id], id);
        pressLayout->addWidget(m_pressButtons[id]);
    }
    pressLayout->addStretch();
    connect(m_pressGroup, &QButtonGroup::buttonClicked, this,
            [this](QAbstractButton *button) { emit sigButtonClicked(m_pressGroup->id(button)); });
    m_pressModeRow->hide();

    // Labels and headings.
    m_eventLabel = rowLabel(language()->getTranslation(QStringLiteral("Event_"), QStringLiteral("Event：")), this);
    m_buttonLabel = rowLabel(language()->getTranslation(QStringLiteral("MouseButton_"), QStringLiteral("Button：")),
                             this);
    m_xLabel = rowLabel(language()->getTranslation(QStringLiteral("xCoordinate_"), QStringLiteral("X-axis：")), this);
    m_yLabel = rowLabel(language()->getTranslation(QStringLiteral("yCoordinate_"), QStringLiteral("Y-axis：")), this);
    m_destXLabel = rowLabel(language()->getTranslation(QStringLiteral("xCoordinate_Dest"),
                                                       QStringLiteral("Target horizontal axis：")),
                            this);
    m_destYLabel = rowLabel(language()->getTranslation(QStringLiteral("yCoordinate_Dest"),
                                                       QStringLiteral("Target vertical axis：")),
                            this);
    const QString wheelText = language()->getTranslation(QStringLiteral("AmountOfWheelMovement_"),
                                                         QStringLiteral("Scroll Amount："));
    m_wheelLabel = rowLabel(wheelText, this);
    m_knobPressHeading = rowLabel(language()->getTranslation(QStringLiteral("KnobClick"), QStringLiteral("Knob Click")),
                                  this);
    m_knobTurnHeading = rowLabel(language()->getTranslation(QStringLiteral("KnobRotation"),
                                                            QStringLiteral("Knob Rotation")),
                                 this);
    m_knobEventLabel = rowLabel(language()->getTranslation(QStringLiteral("Event_"), QStringLiteral("Event：")), this);
    m_knobButtonLabel = rowLabel(language()->getTranslation(QStringLiteral("MouseButton_"), QStringLiteral("Button：")),
                                 this);
    const QString growth = language()->getTranslation(QStringLiteral("AmountOfGrowth"), QStringLiteral("Growth"));
    m_knobXLabel = rowLabel(QStringLiteral("x ") + growth, this);
    m_knobYLabel = rowLabel(QStringLiteral("y ") + growth, this);
    m_knobWheelLabel = rowLabel(wheelText, this);

    // Choosers.
    m_eventChooser = chooser(this);
    m_eventChooser->setItems(keyEventList());
    m_buttonChooser = chooser(this);
    m_buttonChooser->setItems(clickButtonList());
    m_knobEventChooser = chooser(this);
    m_knobEventChooser->setItems(knobEventList());
    m_knobButtonChooser = chooser(this);
    m_knobButtonChooser->setItems(wheelList());
    connect(m_eventChooser, &CustomSelectButton::sigIndexChanged, this, &MouseEventPluginWidget::sigEventChanged);
    connect(m_buttonChooser, &CustomSelectButton::sigIndexChanged, this, &MouseEventPluginWidget::sigButtonChanged);
    connect(m_knobEventChooser, &CustomSelectButton::sigIndexChanged, this,
            &MouseEventPluginWidget::sigKnobEventChanged);
    connect(m_knobButtonChooser, &CustomSelectButton::sigIndexChanged, this,
            &MouseEventPluginWidget::sigKnobButtonChanged);

    // Fields.
    const QString xHint = language()->getTranslation(QStringLiteral("xCoordinateToolTips"), QStringLiteral("X-axis"));
    const QString yHint = language()->getTranslation(QStringLiteral("yCoordinateToolTips"), QStringLiteral("Y-axis"));
    const QString wheelHint = language()->getTranslation(QStringLiteral("AmountOfWheelMovementToolTips"),
                                                         QStringLiteral("Mouse Wheel Movement Amount"));
    m_xField = field(xHint, coordinatePattern(), this);
    m_yField = field(yHint, coordinatePattern(), this);
    m_destXField = field(xHint, coordinatePattern(), this);
    m_destYField = field(yHint, coordinatePattern(), this);
    m_wheelField = field(wheelHint, wheelAmountPattern(), this);
    m_knobXField = field(QStringLiteral("x ") + growth, coordinatePattern(), this);
    m_knobYField = field(QStringLiteral("y ") + growth, coordinatePattern(), this);
    m_knobWheelField = field(wheelHint, wheelAmountPattern(), this);
    connect(m_xField, &QLineEdit::textEdited, this, &MouseEventPluginWidget::coordinateChanged);
    connect(m_yField, &QLineEdit::textEdited, this, &MouseEventPluginWidget::coordinateChanged);
    connect(m_destXField, &QLineEdit::textEdited, this, &MouseEventPluginWidget::destCoordinateChanged);
    connect(m_destYField, &QLineEdit::textEdited, this, &MouseEventPluginWidget::destCoordinateChanged);
    connect(m_wheelField, &QLineEdit::textEdited, this, &MouseEventPluginWidget::amountOfWheelMovementChanged);
    connect(m_knobWheelField, &QLineEdit::textEdited, this, &MouseEventPluginWidget::knobAmountOfWheelMovementChanged);
    connect(m_knobXField, &QLineEdit::textEdited, this, &MouseEventPluginWidget::knobCoordinateChanged);
    connect(m_knobYField, &QLineEdit::textEdited, this, &MouseEventPluginWidget::knobCoordinateChanged);

    // Live position.
    auto *positionIndent = new QLabel(this);
    positionIndent->setFixedSize(80, 24);
    m_positionLabel = new QLabel(this);
    m_positionLabel->setWordWrap(true);
    QFont bold = m_positionLabel->font();
    bold.setWeight(QFont::Bold);
    m_positionLabel->setFont(bold);
    m_positionLabel->setStyleSheet(QStringLiteral("QLabel { color: rgb(255, 255, 255); }"));
    m_positionFormat = language()->getTranslation(QStringLiteral("CurrentMouseCoordinate"),
                                                  QStringLiteral("Current mouse position: X: %1 Y: %2"));

    // Modifier option, capture button, modifier row.
    m_modifierOption = new QCheckBox(language()->getTranslation(QStringLiteral("AddModifier"),
                                                                QStringLiteral("Add Modifier")),
                                     this);
    connect(m_modifierOption, &QCheckBox::stateChanged, this, &MouseEventPluginWidget::modifierOptionChanged);
    m_captureButton = new QPushButton(language()->getTranslation(QStringLiteral("capture"), QStringLiteral("Capture")),
                                      this);
    m_captureButton->setFixedWidth(100);
    connect(m_captureButton, &QPushButton::clicked, this, [this] {
        if (!m_capturing)
            setCaptureStatus(true);
    });
    setCaptureStatus(false);
    m_modifierLabel = rowLabel(language()->getTranslation(QStringLiteral("Modifier"), QStringLiteral("Modifier")),
                               this);
    m_modifierChooser = new KXComboBoxWidget(this);
    m_modifierChooser->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    m_modifierChooser->setFixedHeight(24);
    connect(m_modifierChooser, &KXComboBoxWidget::sigUpdateModifierSetting, this,
            &MouseEventPluginWidget::sigUpdateModifierSetting);
    m_modifierLabel->hide();
    m_modifierChooser->hide();

    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->addWidget(m_pressModeRow);
    column->addWidget(m_knobPressHeading);
    column->addLayout(row({{m_eventLabel, 0}, {m_eventChooser, 0}}));
    column->addLayout(row({{m_buttonLabel, 0}, {m_buttonChooser, 0}}));
    column->addLayout(row({{m_xLabel, 0}, {m_xField, 1}, {m_destXLabel, 0}, {m_destXField, 1}}));
    column->addLayout(row({{m_yLabel, 0}, {m_yField, 1}, {m_destYLabel, 0}, {m_destYField, 1}}));
    column->addLayout(row({{m_wheelLabel, 0}, {m_wheelField, 1}}));
    column->addWidget(m_knobTurnHeading);
    column->addLayout(row({{m_knobEventLabel, 0}, {m_knobEventChooser, 0}}));
    column->addLayout(row({{m_knobButtonLabel, 0}, {m_knobButtonChooser, 0}}));
    column->addLayout(row({{m_knobXLabel, 0}, {m_knobXField, 1}}));
    column->addLayout(row({{m_knobYLabel, 0}, {m_knobYField, 1}}));
    column->addLayout(row({{m_knobWheelLabel, 0}, {m_knobWheelField, 1}}));
    column->addWidget(m_modifierOption);
    column->addLayout(row({{m_modifierLabel, 0}, {m_modifierChooser, 1}}));
    column->addWidget(m_captureButton);
    column->addLayout(row({{positionIndent, 0}, {m_positionLabel, 0}}));
}

MouseEventPluginWidget::~MouseEventPluginWidget() = default;

bool MouseEventPluginWidget::isKnob() const
{
    return m_controller == QLatin1String("Knob");
}

QWidget *MouseEventPluginWidget::part(Part which) const
{
    switch (which) {
    case Part::PressModeRow: return m_pressModeRow;
    case Part::EventLabel: return m_eventLabel;
    case Part::EventChooser: return m_eventChooser;
    case Part::ButtonLabel: return m_buttonLabel;
    case Part::ButtonChooser: return m_buttonChooser;
    case Part::XLabel: return m_xLabel;
    case Part::XField: return m_xField;
    case Part::YLabel: return m_yLabel;
    case Part::YField: return m_yField;
    case Part::DestXLabel: return m_destXLabel;
    case Part::DestXField: return m_destXField;
    case Part::DestYLabel: return m_destYLabel;
    case Part::DestYField: return m_destYField;
    case Part::WheelLabel: return m_wheelLabel;
    case Part::WheelField: return m_wheelField;
    case Part::PositionLabel: return m_positionLabel;
    case Part::KnobPressHeading: return m_knobPressHeading;
    case Part::KnobTurnHeading: return m_knobTurnHeading;
    case Part::KnobButtonLabel: return m_knobButtonLabel;
    case Part::KnobButtonChooser: return m_knobButtonChooser;
    case Part::KnobEventLabel: return m_knobEventLabel;
    case Part::KnobEventChooser: return m_knobEventChooser;
    case Part::KnobXLabel: return m_knobXLabel;
    case Part::KnobXField: return m_knobXField;
    case Part::KnobYLabel: return m_knobYLabel;
    case Part::KnobYField: return m_knobYField;
    case Part::KnobWheelLabel: return m_knobWheelLabel;
    case Part::KnobWheelField: return m_knobWheelField;
    case Part::CaptureButton: return m_captureButton;
    case Part::ModifierOption: return m_modifierOption;
    case Part::ModifierLabel: return m_modifierLabel;
    case Part::ModifierChooser: return m_modifierChooser;
    }
    return nullptr;
}

QRadioButton *MouseEventPluginWidget::pressModeButton(int id) const
{
    return id >= 0 && id < 3 ? m_pressButtons[id] : nullptr;
}

void MouseEventPluginWidget::setController(const QString &controller)
{
    m_controller = controller;
}

void MouseEventPluginWidget::mouseEventShow()
{
    show();
    const bool knob = isKnob();
    m_eventChooser->setItems(knob ? knobPressList() : keyEventList());
    setShown({m_knobPressHeading, m_knobTurnHeading, m_knobEventLabel, m_knobEventChooser, m_knobButtonLabel,
              m_knobButtonChooser},
             knob);
    if (!knob)
        setShown({m_knobXLabel, m_knobXField, m_knobYLabel, m_knobYField, m_knobWheelLabel, m_knobWheelField}, false);
    m_modifierOption->show();
    setShown({m_modifierLabel, m_modifierChooser, m_captureButton}, false);
}

void MouseEventPluginWidget::showClickPage(int buttonIndex)
{
    const bool knob = isKnob();
    m_pressModeRow->setVisible(!knob);
    setShown({m_eventLabel, m_eventChooser, m_buttonLabel, m_buttonChooser, m_modifierOption}, true);
    m_buttonChooser->setItems(clickButtonList());
    m_buttonChooser->setDefaultItem(buttonIndex);
    setShown({m_xLabel, m_xField, m_yLabel, m_yField}, !knob);
    setShown({m_destXLabel, m_destXField, m_destYLabel, m_destYField, m_wheelLabel, m_wheelField}, false);
    if (!knob)
        m_captureButton->show();
}

void MouseEventPluginWidget::showMouseClickWidget(int buttonIndex)
{
    showClickPage(buttonIndex);
}

void MouseEventPluginWidget::showMouseDoubleClickWidget(int buttonIndex)
{
    showClickPage(buttonIndex);
}

void MouseEventPluginWidget::showMouseMoveWidget()
{
    setShown({m_pressModeRow, m_buttonLabel, m_buttonChooser, m_destXLabel, m_destXField, m_destYLabel, m_destYField,
              m_wheelLabel, m_wheelField, m_captureButton},
             false);
    setShown({m_eventLabel, m_eventChooser, m_xLabel, m_xField, m_yLabel, m_yField, m_modifierOption}, true);
}

void MouseEventPluginWidget::showMouseWheelRollWidget(int buttonIndex)
{
    setShown({m_pressModeRow, m_xLabel, m_xField, m_yLabel, m_yField, m_destXLabel, m_destXField, m_destYLabel,
              m_destYField, m_captureButton},
             false);
    setShown({m_eventLabel, m_eventChooser, m_buttonLabel, m_buttonChooser, m_wheelLabel, m_wheelField,
              m_modifierOption},
             true);
    m_buttonChooser->setItems(wheelList());
    m_buttonChooser->setDefaultItem(buttonIndex);
}

void MouseEventPluginWidget::showMouseDragWidget()
{
    setShown({m_pressModeRow, m_buttonLabel, m_buttonChooser, m_wheelLabel, m_wheelField, m_modifierOption,
              m_modifierLabel, m_modifierChooser},
             false);
    setShown({m_eventLabel, m_eventChooser, m_xLabel, m_xField, m_yLabel, m_yField, m_destXLabel, m_destXField,
              m_destYLabel, m_destYField, m_captureButton},
             true);
    m_modifierOption->setChecked(false);
    modifierOptionChanged(Qt::Unchecked);
}

void MouseEventPluginWidget::showKnobMouseWheelRollWidget(int buttonIndex)
{
    setShown({m_knobEventLabel, m_knobEventChooser, m_knobButtonLabel, m_knobButtonChooser, m_knobWheelLabel,
              m_knobWheelField},
             true);
    setShown({m_knobXLabel, m_knobXField, m_knobYLabel, m_knobYField}, false);
    m_knobButtonChooser->setItems(wheelList());
    m_knobButtonChooser->setDefaultItem(buttonIndex);
}

void MouseEventPluginWidget::showKnobMouseMoveWidget()
{
    setShown({m_pressModeRow, m_knobButtonLabel, m_knobButtonChooser, m_knobWheelLabel, m_knobWheelField}, false);
    setShown({m_knobEventLabel, m_knobEventChooser, m_knobXLabel, m_knobXField, m_knobYLabel, m_knobYField}, true);
}

void MouseEventPluginWidget::setDefaultMouseEvent(int index)
{
    m_eventChooser->setDefaultItem(index);
}
void MouseEventPluginWidget::setDefaultMouseEvent(const QString &text)
{
    m_eventChooser->setDefaultItem(text);
}
void MouseEventPluginWidget::setDefaultMouseButton(int index)
{
    m_buttonChooser->setDefaultItem(index);
}
void MouseEventPluginWidget::setDefaultMouseButton(const QString &text)
{
    m_buttonChooser->setDefaultItem(text);
}
void MouseEventPluginWidget::setKnobDefaultMouseEvent(int index)
{
    m_knobEventChooser->setDefaultItem(index);
}
void MouseEventPluginWidget::setKnobDefaultMouseEvent(const QString &text)
{
    m_knobEventChooser->setDefaultItem(text);
}
void MouseEventPluginWidget::setKnobDefaultMouseButton(int index)
{
    m_knobButtonChooser->setDefaultItem(index);
}

void MouseEventPluginWidget::setDefaultMouseRadioButton(int id)
{
    if (id >= 0 && id < 3)
        m_pressButtons[id]->setChecked(true);
}

void MouseEventPluginWidget::clearLineEdit()
{
    for (QLineEdit *edit :
         {m_xField, m_yField, m_destXField, m_destYField, m_wheelField, m_knobXField, m_knobYField, m_knobWheelField})
        edit->clear();
}

void MouseEventPluginWidget::setXCoordinate(int value)
{
    m_xField->setText(QString::number(value));
}
void MouseEventPluginWidget::setYCoordinate(int value)
{
    m_yField->setText(QString::number(value));
}
void MouseEventPluginWidget::setXCoordinateDest(int value)
{
    m_destXField->setText(QString::number(value));
}
void MouseEventPluginWidget::setYCoordinateDest(int value)
{
    m_destYField->setText(QString::number(value));
}
void MouseEventPluginWidget::setKnobXCoordinate(int value)
{
    m_knobXField->setText(QString::number(value));
}
void MouseEventPluginWidget::setKnobYCoordinate(int value)
{
    m_knobYField->setText(QString::number(value));
}
void MouseEventPluginWidget::setAmountOfWheelMovement(int value)
{
    m_wheelField->setText(QString::number(value));
}
void MouseEventPluginWidget::setKnobAmountOfWheelMovement(int value)
{
    m_knobWheelField->setText(QString::number(value));
}

void MouseEventPluginWidget::setOpenModifier(int state)
{
    m_modifierOption->setChecked(state != 0);
    setShown({m_modifierLabel, m_modifierChooser}, state != 0);
}

void MouseEventPluginWidget::setCaptureStatus(bool capturing)
{
    m_capturing = capturing;
    m_captureButton->setStyleSheet(QString::fromLatin1(capturing ? capturingStyle : idleCaptureStyle));
}

void MouseEventPluginWidget::updateCaptureCoordinate()
{
    if (!m_capturing)
        return;
    const QString x = QString::number(m_lastX);
    const QString y = QString::number(m_lastY);
    if (m_eventChooser->getDefaultItemIndex() == 4) {
        if (m_destinationNext) {
            m_destXField->setText(x);
            m_destYField->setText(y);
            destCoordinateChanged(x);
        } else {
            m_xField->setText(x);
            m_yField->setText(y);
            coordinateChanged(x);
        }
        m_destinationNext = !m_destinationNext;
    } else {
        m_xField->setText(x);
        m_yField->setText(y);
        coordinateChanged(x);
    }
    setCaptureStatus(false);
}

void MouseEventPluginWidget::updateCurrentCoordinateDisplay(int x, int y)
{
    m_lastX = x;
    m_lastY = y;
    m_positionLabel->setText(m_positionFormat.arg(x).arg(y));
}

void MouseEventPluginWidget::coordinateChanged(const QString &)
{
    emit sigCoordinateChanged(coordinateOf(m_xField), coordinateOf(m_yField));
}

void MouseEventPluginWidget::destCoordinateChanged(const QString &)
{
    emit sigDestCoordinateChanged(coordinateOf(m_destXField), coordinateOf(m_destYField));
}

void MouseEventPluginWidget::amountOfWheelMovementChanged(const QString &value)
{
    emit sigAmountOfWheelMovementChanged(amountOf(value));
}

void MouseEventPluginWidget::knobAmountOfWheelMovementChanged(const QString &value)
{
    emit sigKnobAmountOfWheelMovementChanged(amountOf(value));
}

void MouseEventPluginWidget::knobCoordinateChanged()
{
    emit sigKnobCoordinateChanged(amountOf(m_knobXField->text()), amountOf(m_knobYField->text()));
}

void MouseEventPluginWidget::modifierOptionChanged(int state)
{
    setShown({m_modifierLabel, m_modifierChooser}, state != 0);
    emit sigOpenModifier(state);
}
