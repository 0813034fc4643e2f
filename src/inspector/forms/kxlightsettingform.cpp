#include "inspector/forms/kxlightsettingform.h"

#include "common/languageutilities.h"
#include "common/uiprompts.h"
#include "device/kxlightknolabel.h"
#include "inspector/forms/kxformsupport.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

KXLightSettingForm::KXLightSettingForm(QWidget *parent)
    : QWidget(parent)
{
    using namespace KXFormSupport;
    m_swatch = new QPushButton(this);
    m_swatch->setObjectName(QStringLiteral("lightSwatch"));
    m_swatch->setFixedSize(36, 26);
    m_swatch->setStyleSheet(QStringLiteral("QPushButton { background-color: rgb(%1, %2, %3); border: none; }")
                                .arg(m_colour.red())
                                .arg(m_colour.green())
                                .arg(m_colour.blue()));
    m_restore = new QPushButton(text("RestoreDefault", "恢复默认"), this);
    m_restore->setObjectName(QStringLiteral("lightRestore"));
    m_restore->setFixedSize(160, 24);
    m_restore->setStyleSheet(QStringLiteral(
        "QPushButton {    background-color:  rgb(80, 80, 80);    border: 1px solid #2980b9;    color: white;    "
        "border-radius: 5px;}QPushButton:hover {    background-color:  rgb(55, 55, 55);    border: 2px solid "
        "#1c6691;}QPushButton:pressed {    background-color: #1f77b4;    border: 2px solid #1c6691;}"));

    auto row = [this](const QString &label, QWidget *control) {
        QHBoxLayout *layout = captionRow(this, label, nullptr);
        layout->addWidget(control);
        layout->addStretch();
        return layout;
    };
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setAlignment(Qt::AlignTop);
    layout->addLayout(row(text("RGB：", "RGB："), m_swatch));
    layout->addLayout(row(text("ResetLight", "重置灯光") + LanguageUtilities::instance()->labelColon(), m_restore));

    connect(m_swatch, &QPushButton::clicked, this, &KXLightSettingForm::pickColour);
    connect(m_restore, &QPushButton::clicked, this, &KXLightSettingForm::restoreDefault);
}

void KXLightSettingForm::showLightSettingWidget(KXLightKnoLabel *light)
{
    m_light = light;
    if (!light)
        return;
    show();
    m_swatch->show();
    showColour(light->getbackgroundColor());
}

void KXLightSettingForm::showColour(const QColor &colour)
{
    m_colour = colour;
    m_swatch->setStyleSheet(
        QStringLiteral("background-color: rgb(%1, %2, %3);").arg(colour.red()).arg(colour.green()).arg(colour.blue()));
}

void KXLightSettingForm::pickColour()
{
    const QColor colour = UiPrompts::getColor(m_colour, nullptr, KXFormSupport::text("SelectColor", "选择颜色"));
    if (!colour.isValid())
        return;
    showColour(colour);
    // The light may have gone with its device view.
    if (m_light)
        m_light->setLightColor(colour);
}

void KXLightSettingForm::restoreDefault()
{
    showColour(QColor(QStringLiteral("#000000")));
    if (m_light)
        m_light->setLightColor(m_colour);
}
