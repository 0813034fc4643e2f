#pragma once

#include <QJsonObject>
#include <QString>

class KXCellRecord;
class QLabel;
class QWidget;

// What the settings forms share: translated texts, the 80 x 24 caption that begins each row, and
// the one way a changed setting is stored.
namespace InspectorForm {

QString text(const char *key, const QString &defaultText);
// A caption aligned right and centred vertically, 80 x 24.
QLabel *caption(const QString &text, QWidget *parent);
// An empty 80 x 24 label that keeps the caption column when a row has none.
QLabel *spacerCaption(QWidget *parent);

// Stores the settings of the cell (of its selected step when one is selected) and, when asked,
// makes them the last-edited settings record of the profile store (the cell's coordinates to
// its new settings), which the device view reads when it loads the page again.
void store(KXCellRecord &record, const QJsonObject &settings, bool replaceRecord);
// Sets one key when it differs from the stored value; true when it wrote.
bool storeValue(KXCellRecord &record, const QString &key, const QJsonValue &value, bool replaceRecord);

} // namespace InspectorForm
