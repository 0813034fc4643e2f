#include "inspector/forms/kxdevicecontrolforms.h"

#include "cell/kxactioncanvaslabel.h"
#include "common/actionkindnames.h"
#include "common/kxbaseselectbutton.h"
#include "common/languageutilities.h"
#include "inspector/forms/kxformsupport.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

KX_REGISTER_INSPECTOR_FORM(KXDeviceBrightnessForm, {ActionKinds::kBrightness})
KX_REGISTER_INSPECTOR_FORM(KXMicrophoneForm, {ActionKinds::kMicrophone})

namespace {

const QString kKnob = QStringLiteral("Knob");

QLabel *centredText(QWidget *parent, const QString &text)
{
    auto *label = new QLabel(text, parent);
    label->setFixedHeight(24);
    label->setFixedWidth(330);
    label->setAlignment(Qt::AlignCenter);
    return label;
}

} // namespace

KXDeviceBrightnessForm::KXDeviceBrightnessForm(QWidget *parent)
    : KXInspectorForm(parent)
{
    using namespace KXFormSupport;
    m_row = new QWidget(this);
    auto *row = new QHBoxLayout(m_row);
    row->setContentsMargins(0, 0, 0, 0);
    row->setAlignment(Qt::AlignLeft);
    m_operation = new KXBaseSelectButton(m_row);
    m_operation->setObjectName(QStringLiteral("brightnessOperation"));
    m_operation->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    m_operation->setFixedHeight(24);
    m_operation->addItem(text("Brighten", "变亮"), QString());
    m_operation->addItem(text("Darken", "变暗"), QString());
    m_operation->setDefaultItem(0);
    row->addWidget(caption(m_row, text("Operation_", "操作：")));
    row->addWidget(m_operation);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setAlignment(Qt::AlignTop);
    layout->addWidget(m_row);
    connect(m_operation, &KXBaseSelectButton::sigIndexChanged, this,
            &KXDeviceBrightnessForm::onDeviceBrightnessActionChanged);
}

void KXDeviceBrightnessForm::fill(KXActionCanvasLabel *cell, int itemIndex)
{
    bind(cell, itemIndex);
    if (cell->record().getController() == kKnob) {
        m_row->hide();
        return;
    }
    // An index past the entries leaves the chooser as it was.
    m_operation->setDefaultItem(qMax(cell->picture().getDeviceBrightnessActionIndex(), 0));
    m_row->show();
}

void KXDeviceBrightnessForm::onDeviceBrightnessActionChanged(int index)
{
    KXActionCanvasLabel *cell = editedCell();
    if (!cell || index == cell->picture().getDeviceBrightnessActionIndex())
        return;
    // A step's change stays inside its multi-action: no record of the cell's last edit.
    if (KXFormSupport::storeSetting(cell->record(), QStringLiteral("actionIdx"), index, editedItemIndex() < 0))
        emit settingsEdited();
}

KXMicrophoneForm::KXMicrophoneForm(QWidget *parent)
    : KXInspectorForm(parent)
{
    using namespace KXFormSupport;
    setFixedWidth(520);
    m_rotateCaption = caption(this, text("Rotate", "旋转") + LanguageUtilities::instance()->labelColon());
    m_rotateText = centredText(this, text("Volume", "音量") + QStringLiteral("+/-"));
    m_rotateText->setObjectName(QStringLiteral("microphoneRotate"));
    auto *rotateRow = new QHBoxLayout;
    rotateRow->setContentsMargins(0, 0, 0, 0);
    rotateRow->addWidget(m_rotateCaption);
    rotateRow->addWidget(m_rotateText);
    auto *pressRow = new QHBoxLayout;
    pressRow->setContentsMargins(0, 0, 0, 0);
    pressRow->setAlignment(Qt::AlignLeft);
    pressRow->addWidget(caption(this, text("Press_", "按下：")));
    pressRow->addWidget(centredText(this, text("Mute", "静音")));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    layout->addLayout(rotateRow);
    layout->addLayout(pressRow);
}

void KXMicrophoneForm::fill(KXActionCanvasLabel *cell, int itemIndex)
{
    bind(cell, itemIndex);
    const bool knob = cell->record().getController() == kKnob;
    m_rotateCaption->setVisible(knob);
    m_rotateText->setVisible(knob);
}

bool KXMicrophoneForm::showsRotation() const
{
    return !m_rotateText->isHidden();
}
