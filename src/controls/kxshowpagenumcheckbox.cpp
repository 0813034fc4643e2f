#include "controls/kxshowpagenumcheckbox.h"

#include "cell/kxactioncanvaslabel.h"
#include "common/actionkindnames.h"
#include "common/utilities_settings.h"
#include "controls/interfaces/editedcellsource.h"
#include "controls/persistedoption.h"
#include "device/kxdevicedisplaywidget.h"

#include <QSignalBlocker>

namespace {

const QString pageGotoKind = ActionKinds::kPageGoto;

} // namespace

KXShowPageNumCheckBox::KXShowPageNumCheckBox(EditedCellSource *propertyInspector, QWidget *parent)
    : QCheckBox(parent)
    , m_propertyInspector(propertyInspector)
{
    setCheckable(true);
    setChecked(GetPersistedCheckState());
    setupSignal();
}

// The key cells read the same key (KXActionCanvasLabel's page-number flag).
QString KXShowPageNumCheckBox::settingsKey()
{
    return QStringLiteral("ShowPageNum/%1%2").arg(Utilities::getCurrentDevice(), Utilities::getCurrentSerialNumber());
}

bool KXShowPageNumCheckBox::GetPersistedCheckState()
{
    return PersistedOption::readFlag(settingsKey(), true);
}

bool KXShowPageNumCheckBox::getPersistedCheckState() const
{
    return GetPersistedCheckState();
}

void KXShowPageNumCheckBox::setPersistedCheckState()
{
    PersistedOption::write(settingsKey(), int(checkState()));
}

bool KXShowPageNumCheckBox::currentCheckState() const
{
    return checkState() != Qt::Unchecked;
}

void KXShowPageNumCheckBox::setupSignal()
{
    connect(this, &QCheckBox::toggled, this, &KXShowPageNumCheckBox::onToggled, Qt::UniqueConnection);
}

void KXShowPageNumCheckBox::onToggled(bool checked)
{
    KXActionCanvasLabel *edited = m_propertyInspector ? m_propertyInspector->editedActionCanvasLabel() : nullptr;
    if (!edited)
        return;
    KXDevice *device = edited->record().getCurrentDevice();
    auto *view = device ? qobject_cast<KXDeviceDisplayWidget *>(device->parent()) : nullptr;
    if (!view)
        return;
    const QList<KXActionCanvasLabel *> cells = view->getActionCanvasLabelList();
    for (KXActionCanvasLabel *cell : cells) {
        cell->record().setPageGotoChecked(checked);
        if (cell->record().getActionUUID().isEmpty() || cell->record().getActionUUID() != pageGotoKind)
            continue;
        cell->picture().clearPageGotoAtionImages();
        // The cell's own requests: recompose on screen, then send to the device.
        cell->redrawThisPixmap();
        cell->sendThisPixmap();
    }
    setPersistedCheckState();
}

void KXShowPageNumCheckBox::paintEvent(QPaintEvent *event)
{
    {
        const QSignalBlocker blocker(this);
        setChecked(GetPersistedCheckState());
    }
    QCheckBox::paintEvent(event);
}
