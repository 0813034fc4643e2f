#pragma once

#include <QJsonObject>
#include <QString>

class KXCellRecord;
class QBoxLayout;
class QHBoxLayout;
class QLabel;
class QWidget;

// Small shared pieces of the settings forms.
namespace KXFormSupport {

// The translated text of a key, with the default shown when no language file has it.
QString text(const char *key, const char *fallback);

// A row caption: 80 x 24, right-aligned and vertically centred.
QLabel *caption(QWidget *parent, const QString &text);

// A horizontal row without margins holding a caption and a field (stretch 1).
QHBoxLayout *captionRow(QWidget *parent, const QString &text, QWidget *field);

// Writes one settings key of the edited cell's record (or of its selected step) when its value
// differs from the stored one and, with `remember`, keeps the settings as the last edited record
// of the cell's position. False when the value was already stored.
bool storeSetting(KXCellRecord &record, const QString &key, const QJsonValue &value, bool remember = true);

// Replaces the profile store's last edited record with the cell's settings.
void rememberEditedSettings(const KXCellRecord &record, const QJsonObject &settings);

}
