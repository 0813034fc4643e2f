#include "inspector/forms/kxformsupport.h"

#include "cell/cellrecord.h"
#include "common/languageutilities.h"
#include "profile/kxprofilemanager.h"

#include <QHBoxLayout>
#include <QLabel>

namespace KXFormSupport {

QString text(const char *key, const char *fallback)
{
    return LanguageUtilities::instance()->getTranslation(QString::fromLatin1(key), QString::fromUtf8(fallback),
                                                         QString());
}

QLabel *caption(QWidget *parent, const QString &text)
{
    auto *label = new QLabel(text, parent);
    label->setFixedSize(80, 24);
    label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return label;
}

QHBoxLayout *captionRow(QWidget *parent, const QString &text, QWidget *field)
{
    auto *row = new QHBoxLayout;
    row->setContentsMargins(0, 0, 0, 0);
    row->addWidget(caption(parent, text));
    if (field)
        row->addWidget(field, 1);
    return row;
}

bool storeSetting(KXCellRecord &record, const QString &key, const QJsonValue &value, bool remember)
{
    QJsonObject settings = record.getSettings();
    const QJsonValue stored = settings.value(key);
    // A missing text counts as the empty text.
    if (stored == value || (value.isString() && stored.isUndefined() && value.toString().isEmpty()))
        return false;
    settings.insert(key, value);
    record.setSettings(settings);
    if (remember)
        rememberEditedSettings(record, settings);
    return true;
}

void rememberEditedSettings(const KXCellRecord &record, const QJsonObject &settings)
{
    QMap<QString, QJsonObject> edited;
    edited.insert(record.getActionData().coordinates, settings);
    KXProfileManager::instance()->tmpActionSettings = edited;
}

}
