#include "inspector/forms/kxdelayform.h"

#include "cell/kxactioncanvaslabel.h"
#include "cell/multiactionrunner.h"
#include "common/actionkindnames.h"
#include "inspector/forms/formsupport.h"

#include <QHBoxLayout>
#include <QJsonArray>
#include <QLabel>
#include <QLineEdit>
#include <QRegularExpressionValidator>

KX_REGISTER_INSPECTOR_FORM(KXDelayForm, {ActionKinds::kDelay})

KXDelayForm::KXDelayForm(QWidget *parent)
    : KXInspectorForm(parent)
{
    auto *line = new QHBoxLayout(this);
    line->setContentsMargins(0, 0, 0, 0);
    line->addWidget(InspectorForm::caption(InspectorForm::text("Delay_", QStringLiteral("延迟：")), this));
    m_delay = new QLineEdit(this);
    m_delay->setFixedHeight(24);
    m_delay->setAttribute(Qt::WA_InputMethodEnabled, false);
    m_delay->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]+$")), m_delay));
    line->addWidget(m_delay, 1);
    auto *unit = new QLabel(QStringLiteral("ms"), this);
    unit->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    unit->setFixedHeight(24);
    line->addWidget(unit);
    connect(m_delay, &QLineEdit::textEdited, this, &KXDelayForm::onMultiActionsDelayValueChanged);
}

void KXDelayForm::fill(KXActionCanvasLabel *cell, int itemIndex)
{
    bind(cell, itemIndex);
    if (!cell)
        return;
    QJsonObject settings = cell->record().getMultiActionItemSettingsData(itemIndex);
    const int delay = MultiAction::delayOfSettings(settings);
    if (!settings.contains(QLatin1String("delay")) && itemIndex >= 0
        && itemIndex < cell->record().getActionData().Actions.size()) {
        settings.insert(QStringLiteral("delay"), delay);
        cell->record().setMultiActionItemSettingsData(settings, itemIndex);
    }
    m_delay->setText(QString::number(delay));
}

void KXDelayForm::onMultiActionsDelayValueChanged(const QString &text)
{
    KXActionCanvasLabel *cell = editedCell();
    const int index = editedItemIndex();
    if (!cell || index < 0)
        return;
    bool ok = false;
    int value = text.toInt(&ok);
    if (!ok)
        value = 0;
    QJsonObject settings = cell->record().getMultiActionItemSettingsData(index);
    if (settings.value(QLatin1String("delay")).toInt(0) == value && settings.contains(QLatin1String("delay")))
        return;
    settings.insert(QStringLiteral("delay"), value);
    cell->record().setMultiActionItemSettingsData(settings, index);
    emit settingsEdited();
}
