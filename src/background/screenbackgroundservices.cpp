/*
 * Connects a device view to its background video thread and its background editor. Both need a
 * view with a current device and report failure through false or null. The view is told of each
 * new thread or editor, and an editor it already had is scheduled for deletion first.
 */
#include "background/interfaces/screenbackgroundservices.h"

#include "background/kxriqualbackgroundstyle.h"
#include "background/videodecoderthread.h"
#include "common/windowplacement.h"
#include "device/kxdevicedisplaywidget.h"

namespace ScreenBackgrounds {

bool startVideo(KXDeviceDisplayWidget *view, int area, const QString &path, const VedioFloatPair &pair)
{
    if (!view || !view->getCurrentDevice())
        return false;
    auto *thread = new VideoDecoderThread(path, area, nullptr, view->getCurrentDevice().data(), pair);
    // Registered before it starts, so the view already holds the thread when it begins to run.
    view->setVideoDecoderThread(area, thread);
    thread->start(QThread::InheritPriority);
    return true;
}

KXRiqualBackGroundStyle *newEditor(KXDeviceDisplayWidget *view, int isTop)
{
    if (!view || !view->getCurrentDevice())
        return nullptr;
    if (KXRiqualBackGroundStyle *old = view->getBackgroundStyle())
        old->deleteLater();
    auto *editor = new KXRiqualBackGroundStyle(view->getCurrentDevice().data());
    view->setBackgroundStyle(editor);
    // Has to be set while the editor is still hidden, as Qt ignores a change of modality on a
    // visible window. A negative isTop leaves the editor's own area choice alone.
    editor->setWindowModality(Qt::ApplicationModal);
    // The area list shows the area the picture goes to.
    if (isTop >= 0)
        editor->setSelectArea(isTop != 0 ? 0 : 1);
    WindowPlacement::centreOn(editor, view);
    return editor;
}

KXRiqualBackGroundStyle *openEditor(KXDeviceDisplayWidget *view, const QString &path, int isTop)
{
    KXRiqualBackGroundStyle *editor = newEditor(view, isTop);
    if (!editor)
        return nullptr;
    editor->show();
    editor->InitImage(path);
    return editor;
}

} // namespace ScreenBackgrounds
