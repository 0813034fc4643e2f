#include "cell/kxactioncanvaslabel.h"

#include "common/utilities_settings.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QCoreApplication>
#include <QDialog>

namespace {

QPointer<QDialog> &tipsDialogStore()
{
    static QPointer<QDialog> dialog;
    return dialog;
}

} // namespace

// ---- Motion-graph tips dialog ------------------------------------------------------------------

void KXActionCanvasLabel::attachMotionGraphTipsDialog(QDialog *dialog, QCheckBox *askNoMore, QAbstractButton *okButton)
{
    if (!dialog)
        return;
    tipsDialogStore() = dialog;
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    QObject::connect(dialog, &QObject::destroyed, [] { tipsDialogStore().clear(); });
    if (okButton) {
        const QPointer<QCheckBox> box(askNoMore);
        QObject::connect(okButton, &QAbstractButton::clicked, dialog, [dialog, box] {
            if (box && box->isChecked())
                Utilities::setShowQueryMotionGraphTipsDialogFlag(false);
            dialog->close();
        });
    }
}

QDialog *KXActionCanvasLabel::motionGraphTipsDialog()
{
    return tipsDialogStore().data();
}
