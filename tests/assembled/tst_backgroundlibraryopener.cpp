#include "assembledwindow.h"

#include "background/kxbackgroundlibrary.h"

#include <QApplication>
#include <QLabel>
#include <QPointer>

// The window's opener of the video background library: a window of its own that lists the
// shipped videos, which nobody holds once it is closed.
class TestBackgroundLibraryOpener : public QObject
{
    Q_OBJECT

    static QList<KXBackgroundLibrary *> openLibraries()
    {
        QList<KXBackgroundLibrary *> found;
        for (QWidget *widget : QApplication::topLevelWidgets()) {
            if (auto *library = qobject_cast<KXBackgroundLibrary *>(widget); library && library->isVisible())
                found << library;
        }
        return found;
    }

private slots:
    void init() { Assembled::prepare(); }

    void opensAFreeStandingLibraryThatGoesWhenClosed()
    {
        Assembled::Window window;
        QVERIFY(openLibraries().isEmpty());
        QVERIFY(QMetaObject::invokeMethod(window.get(), "showBackgroundLibraryWindow"));
        QTRY_COMPARE(openLibraries().size(), 1);
        QPointer<KXBackgroundLibrary> library = openLibraries().first();
        QVERIFY(!library->parentWidget());
        QCOMPARE(library->windowTitle(),
                 LanguageUtilities::instance()->getTranslation(QStringLiteral("VideoBackgroundLibrary"), QString()));
        QTRY_VERIFY(library->thumbnailsLoaded());
        QVERIFY(!library->labels().isEmpty());
        for (QLabel *label : library->labels())
            QVERIFY(!label->pixmap().isNull());

        // Closed, it is gone: the window kept no hold of it, and the next call opens a new one.
        library->close();
        QTRY_VERIFY(library.isNull());
        QVERIFY(openLibraries().isEmpty());
        QVERIFY(QMetaObject::invokeMethod(window.get(), "showBackgroundLibraryWindow"));
        QTRY_COMPARE(openLibraries().size(), 1);
        openLibraries().first()->close();
        QTRY_VERIFY(openLibraries().isEmpty());
    }
};

KX_TEST(TestBackgroundLibraryOpener)
#include "tst_backgroundlibraryopener.moc"
