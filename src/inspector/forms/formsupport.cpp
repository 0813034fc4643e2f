#include "inspector/forms/formsupport.h"

#include "cell/kxactioncanvaslabel.h"
#include "common/languageutilities.h"
#include "profile/kxprofilemanager.h"

#include <QLabel>

namespace InspectorForm {

QString text(const char *key, const QString &defaultText)
{
    return LanguageUtilities::instance()->getTranslation(QLatin1String(key), defaultText);
}

QLabel *caption(const QString &text, QWidget *parent)
{
    auto *label = new QLabel(text, parent);
    label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // 80 pixels, or wider where the language's words need it.
    label->setFixedSize(qMax(80, label->sizeHint().width()), 24);
    return label;
}

QLabel *spacerCaption(QWidget *parent)
{
    auto *label = new QLabel(parent);
    label->setFixedSize(80, 24);
    return label;
}

void store(KXActionCanvasLabel *cell, const QJsonObject &settings, bool replaceRecord)
{
    if (!cell)
        return;
    cell->record().setSettings(settings);
    if (replaceRecord) {
        if (KXProfileManager *profiles = KXProfileManager::instance())
            profiles->tmpActionSettings = {{cell->record().getActionData().coordinates, cell->record().getSettings()}};
    }
}

bool storeValue(KXActionCanvasLabel *cell, const QString &key, const QJsonValue &value, bool replaceRecord)
{
    if (!cell)
        return false;
    QJsonObject settings = cell->record().getSettings();
    if (settings.contains(key) && settings.value(key) == value)
        return false;
    settings.insert(key, value);
    store(cell, settings, replaceRecord);
    return true;
}

} // namespace InspectorForm
