// A title typed through XTest while its saves fail: runs under xvfb, on a private display of its own.
#include "keysupport.h"

#include "inspector/kxpropertyinspectorwidget.h"
#include "kxlibrary/kxx11input.h"
#include "profile/kxprofilemanager.h"
#include "profileui/kxpages.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QMessageBox>
#include <QMimeData>
#include <QPlainTextEdit>

// The notice that changes could not be saved comes while the user types: it shows, and every
// key typed still goes into the field. A page added while its folder cannot be written is there
// all the same, and Retry writes it once it can be.
class TestSaveNotice : public QObject
{
    Q_OBJECT

    static QMessageBox *notice()
    {
        const QString title = LanguageUtilities::instance()->getTranslation(QStringLiteral("SaveFailedTitle"),
                                                                            QString());
        for (QWidget *widget : QApplication::topLevelWidgets()) {
            auto *box = qobject_cast<QMessageBox *>(widget);
            if (box && box->isVisible() && box->windowTitle() == title)
                return box;
        }
        return nullptr;
    }

private slots:
    void initTestCase()
    {
        QCOMPARE(QGuiApplication::platformName(), QStringLiteral("xcb"));
        QVERIFY(KXX11Input::isAvailable());
    }

    void init() { Assembled::prepare(); }

    void aFailedSaveLeavesTheKeyboardWithTheField()
    {
        Assembled::addKeypads(QStringLiteral("Xamon49E:NTC00001"));
        Assembled::Window window;
        KXDeviceDisplayWidget *view = window.waitForKeypad(QStringLiteral("Xamon49E"), QStringLiteral("NTC00001"));
        QVERIFY(view);
        Assembled::dismissUsageQuestion();
        KXActionCanvasLabel *cell = Assembled::keyAt(view, 0, 0);
        QVERIFY(cell);
        Assembled::selectKey(cell);
        QPlainTextEdit *field = window->propertyInspector()->titleEdit();
        const QString before = field->toPlainText();

        // The page's manifest is now a link leading out of the data: every save of it is refused.
        const QString manifest = cell->record().getCurrentProfilePath() + QStringLiteral("/manifest.json");
        const QString outside = KXTest::homeDir() + QStringLiteral("/outside.json");
        KXTest::writeFile(outside, "{}");
        QVERIFY(QFile::remove(manifest));
        QVERIFY(QFile::link(outside, manifest));

        window->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(window.get()));
        field->setFocus();
        QTest::keyClick(field, Qt::Key_End, Qt::ControlModifier);
        QTRY_VERIFY(field->hasFocus());

        const QString typed = QStringLiteral("FullDisk1");
        QVERIFY(KXX11Input::typeText(typed.left(1)));
        QTRY_COMPARE_WITH_TIMEOUT(field->toPlainText(), before + typed.left(1), 10000);
        // Told at once, while the user goes on typing.
        QTRY_VERIFY_WITH_TIMEOUT(notice() != nullptr, 10000);
        QVERIFY(QTest::qWaitForWindowExposed(notice()));
        for (qsizetype i = 1; i < typed.size(); ++i) {
            QVERIFY(KXX11Input::typeText(typed.mid(i, 1)));
            QTRY_COMPARE_WITH_TIMEOUT(field->toPlainText(), before + typed.left(i + 1), 10000);
        }
        QVERIFY(field->hasFocus());
        QVERIFY(notice()->isVisible());
        // The title waits to be saved; the user's file outside is as it was.
        QVERIFY(KXProfileManager::instance()->hasUnsavedChanges());
        QCOMPARE(KXTest::readFile(outside), QByteArray("{}"));
        QFile::remove(manifest);
        notice()->close();
    }

    // An application dropped on an empty key: its icon becomes the key's picture in the page's
    // Images folder, which is now a link to a folder outside the data. Nothing lands there; the
    // picture waits and the user is told. With the folder back, the next change writes it, and
    // the notice goes by itself.
    void aKeyPictureThatWaitsIsWrittenByTheNextChange()
    {
        Assembled::addKeypads(QStringLiteral("Bajem90E:NTC00003"));
        Assembled::Window window;
        KXDeviceDisplayWidget *view = window.waitForKeypad(QStringLiteral("Bajem90E"), QStringLiteral("NTC00003"));
        QVERIFY(view);
        Assembled::dismissUsageQuestion();
        KXActionCanvasLabel *cell = nullptr;
        for (int row = 0; row < 4 && !cell; ++row) {
            for (int column = 0; column < 8 && !cell; ++column) {
                KXActionCanvasLabel *key = Assembled::keyAt(view, column, row);
                if (key && key->record().getActionData().UUID.isEmpty())
                    cell = key;
            }
        }
        QVERIFY(cell);

        QImage icon(32, 32, QImage::Format_RGB32);
        icon.fill(Qt::darkCyan);
        const QString iconFile = KXTest::homeDir() + QStringLiteral("/linked-icon.png");
        QVERIFY(icon.save(iconFile));
        const QString entry = KXTest::homeDir() + QStringLiteral("/linked.desktop");
        KXTest::writeFile(entry, QStringLiteral("[Desktop Entry]\nType=Application\nName=Linked\nExec=true\nIcon=%1\n")
                                     .arg(iconFile)
                                     .toUtf8());

        const QString images = cell->record().getCurrentProfilePath() + QStringLiteral("/Images");
        const QString outside = KXTest::homeDir() + QStringLiteral("/outside-images");
        QVERIFY(QDir().mkpath(images));
        QVERIFY(QDir().rename(images, outside));
        QVERIFY(QFile::link(outside, images));
        const QStringList outsideBefore = QDir(outside).entryList(QDir::AllEntries | QDir::Hidden
                                                                  | QDir::NoDotAndDotDot);

        QMimeData mime;
        mime.setUrls({QUrl::fromLocalFile(entry)});
        mime.setText(QUrl::fromLocalFile(entry).toString());
        QDragEnterEvent enter(QPoint(5, 5), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(cell, &enter);
        QVERIFY(enter.isAccepted());
        QDropEvent drop(QPointF(5, 5), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(cell, &drop);

        QTRY_VERIFY_WITH_TIMEOUT(notice() != nullptr, 10000);
        const QString picture =
            cell->record().getActionData().States.at(0).toObject().value(QStringLiteral("Image")).toString();
        QVERIFY2(picture.endsWith(QLatin1String(".png")) && !picture.contains(QLatin1Char('/')), qPrintable(picture));
        QCOMPARE(QDir(outside).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot), outsideBefore);
        QVERIFY(KXProfileManager::instance()->hasUnsavedChanges());

        QVERIFY(QFile::remove(images));
        QVERIFY(QDir().rename(outside, images));
        Assembled::selectKey(cell);
        QPlainTextEdit *field = window->propertyInspector()->titleEdit();
        QTRY_VERIFY(field->isEnabled());
        QTest::keyClicks(field, QStringLiteral("X"));
        QTRY_VERIFY_WITH_TIMEOUT(!KXProfileManager::instance()->hasUnsavedChanges(), 10000);
        QTRY_VERIFY_WITH_TIMEOUT(notice() == nullptr, 10000);
        QVERIFY(QImage(images + QLatin1Char('/') + picture).size() == icon.size());
    }

    void aPageAddedThatCannotBeWrittenIsSavedByRetry()
    {
        Assembled::addKeypads(QStringLiteral("Xamon49E:NTC00002"));
        Assembled::Window window;
        KXDeviceDisplayWidget *view = window.waitForKeypad(QStringLiteral("Xamon49E"), QStringLiteral("NTC00002"));
        QVERIFY(view);
        Assembled::dismissUsageQuestion();
        KXActionCanvasLabel *cell = Assembled::keyAt(view, 0, 0);
        QVERIFY(cell);
        const QString main = cell->record().getCurrentProfilePath();
        const QString mainId = QFileInfo(main).fileName();
        const auto pageList = [&] {
            QStringList ids;
            for (const QJsonValue &id :
                 KXProfileManager::instance()->getProfilePages(mainId, main).value(QStringLiteral("Pages")).toArray())
                ids << id.toString();
            return ids;
        };
        const QStringList before = pageList();
        QVERIFY(!before.isEmpty());

        // The folder of the pages is a link to a folder outside the data, which holds them now.
        const QString pagesFolder = main + QStringLiteral("/profiles");
        const QString outside = KXTest::homeDir() + QStringLiteral("/outside-pages");
        QVERIFY(QDir().rename(pagesFolder, outside));
        QVERIFY(QFile::link(outside, pagesFolder));
        const QStringList outsideBefore = QDir(outside).entryList(QDir::AllEntries | QDir::NoDotAndDotDot);

        auto *pages = qobject_cast<KXPages *>(view->getPageBar());
        QVERIFY(pages && pages->addPageButton);
        QTest::mouseClick(pages->addPageButton, Qt::LeftButton);
        // Told, and the page is there in the window, although nothing of it is on disk.
        QTRY_VERIFY_WITH_TIMEOUT(notice() != nullptr, 10000);
        QTRY_COMPARE(pageList().size(), before.size() + 1);
        const QString added = pageList().constLast();
        QCOMPARE(QDir(outside).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), outsideBefore);
        QVERIFY(KXProfileManager::instance()->hasUnsavedChanges());

        // The folder comes back in place; Retry writes the page, then the page list.
        QVERIFY(QFile::remove(pagesFolder));
        QVERIFY(QDir().rename(outside, pagesFolder));
        QAbstractButton *retry = nullptr;
        for (QAbstractButton *button : notice()->buttons()) {
            if (notice()->standardButton(button) == QMessageBox::Retry)
                retry = button;
        }
        QVERIFY(retry);
        QTest::mouseClick(retry, Qt::LeftButton);
        QTRY_VERIFY_WITH_TIMEOUT(!KXProfileManager::instance()->hasUnsavedChanges(), 10000);
        QVERIFY(QFileInfo(pagesFolder + QLatin1Char('/') + added + QStringLiteral("/manifest.json")).isFile());
        const QJsonArray onDisk = QJsonDocument::fromJson(KXTest::readFile(main + QStringLiteral("/manifest.json")))
                                      .object()
                                      .value(QStringLiteral("Pages"))
                                      .toObject()
                                      .value(QStringLiteral("Pages"))
                                      .toArray();
        QVERIFY(onDisk.contains(QJsonValue(added)));
    }
};

KX_TEST(TestSaveNotice)
#include "tst_savenotice.moc"
