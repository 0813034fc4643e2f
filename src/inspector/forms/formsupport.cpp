#include "inspector/forms/formsupport.h"

#include "cell/cellrecord.h"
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

void store(KXCellRecord &record, const QJsonObject &settings, bool replaceRecord)
{
    record.setSettings(settings);
    if (replaceRecord) {
        if (KXProfileManager *profiles = KXProfileManager::instance())
            profiles->tmpActionSettings = {{record.getActionData().coordinates, record.getSettings()}};
    }
}

bool storeValue(KXCellRecord &record, const QString &key, const QJsonValue &value, bool replaceRecord)
{
    QJsonObject settings = record.getSettings();
    if (settings.contains(key) && settings.value(key) == value)
        return false;
    settings.insert(key, value);
    store(record, settings, replaceRecord);
    return true;
}

} // namespace InspectorForm
