// Keys dragged out of the window with the pointer moved through XTest: runs under xvfb, on a private display of its
// own.
#include "pluginsupport.h"

#include "app/kxapplication.h"
#include "cell/kxactioncanvaslabel.h"
#include "kxlibrary/kxx11input.h"
#include "kxx11gesture.h"

#include <QDragEnterEvent>
#include <QDropEvent>
#include <QGuiApplication>
#include <QMimeData>
#include <QSignalSpy>
#include <QUrl>

// A key dragged out of the window becomes an action package file; opened with the program, the
// package lands on the copy list and pasted onto another key it brings every state's own
// picture. A key that goes while its drag runs takes the drag with it.

namespace {

const QString kModel = QStringLiteral("Bajem90E");
const QString kSerial = QStringLiteral("DRG00040");
const QString kActionId = QStringLiteral("e5e5e5e5-0000-4000-8000-000000000040");

QJsonObject state(const QString &image, const QString &title)
{
    return {{QStringLiteral("Image"), image}, {QStringLiteral("ShowTitle"), false}, {QStringLiteral("Title"), title}};
}

// A hotkey at 0,0 whose three states show a red picture, none of their own, and a blue one.
QJsonObject threeStateKey()
{
    return {{QStringLiteral("ActionID"), kActionId},
            {QStringLiteral("Controller"), QStringLiteral("Keypad")},
            {QStringLiteral("Name"), QStringLiteral("Three looks")},
            {QStringLiteral("Settings"), QJsonObject()},
            {QStringLiteral("State"), 0},
            {QStringLiteral("States"),
             QJsonArray{state(QStringLiteral("one.png"), QStringLiteral("a")), state(QString(), QStringLiteral("b")),
                        state(QStringLiteral("two.png"), QStringLiteral("c"))}},
            {QStringLiteral("UUID"), QStringLiteral("com.brenwick.kexora.system.hotkey")}};
}

// What a file manager does with a dropped file: it copies it into its folder.
class FileManager : public QWidget
{
public:
    explicit FileManager(const QString &folder)
        : m_folder(folder)
    {
        setAcceptDrops(true);
        setWindowTitle(QStringLiteral("Files"));
        resize(220, 160);
    }
    QStringList copied;

protected:
    void dragEnterEvent(QDragEnterEvent *event) override
    {
        if (event->mimeData()->hasUrls())
            event->acceptProposedAction();
    }
    void dragMoveEvent(QDragMoveEvent *event) override { event->acceptProposedAction(); }
    void dropEvent(QDropEvent *event) override
    {
        for (const QUrl &url : event->mimeData()->urls()) {
            const QString target = m_folder + QLatin1Char('/') + QFileInfo(url.toLocalFile()).fileName();
            if (QFile::copy(url.toLocalFile(), target))
                copied.append(target);
        }
        event->acceptProposedAction();
    }

private:
    QString m_folder;
};

QImage picture(const QString &path)
{
    return QImage(path);
}

} // namespace

class TestKeyDragX11 : public QObject
{
    Q_OBJECT

    std::unique_ptr<Assembled::Window> window;
    QString profileFolder;
    QTemporaryDir files;

    KXActionCanvasLabel *key(int column, int row) const
    {
        KXDeviceDisplayWidget *view = window->shownView();
        if (!view)
            return nullptr;
        for (KXActionCanvasLabel *cell : view->getGridCells()) {
            if (cell->record().getColumn() == column && cell->record().getRow() == row
                && cell->record().getController() == QLatin1String("Keypad"))
                return cell;
        }
        return nullptr;
    }

    void start()
    {
        profileFolder = AssembledPlugins::installProfile(kModel, kSerial, {{QStringLiteral("0,0"), threeStateKey()}});
        AssembledPlugins::writePicture(profileFolder + QStringLiteral("/Images/one.png"), Qt::red);
        AssembledPlugins::writePicture(profileFolder + QStringLiteral("/Images/two.png"), Qt::blue);
        QCOMPARE(Assembled::addKeypads(kModel + QLatin1Char(':') + kSerial).size(), 1);
        window = std::make_unique<Assembled::Window>();
        (*window)->move(0, 0);
        QVERIFY(window->waitForKeypad(kModel, kSerial));
        QVERIFY(KXTest::waitForExposed(window->get()));
        QTRY_VERIFY(key(0, 0) && key(0, 0)->record().getActionData().ActionID == kActionId);
    }

    // Presses on the key and glides the pointer onto the target; `during` runs once the drag is
    // under way, and without it the button goes up once the target is told of the drag.
    static bool dragOnto(QWidget *from, QWidget *onto, const std::function<void()> &during = {})
    {
        const auto centre = [](QWidget *widget) { return widget->mapToGlobal(widget->rect().center()); };
        KXTest::X11Gesture gesture;
        gesture.moveTo(from).press();
        if (during) {
            gesture.glideTo([=] { return (centre(from) + centre(onto)) / 2; }, 6).then(during);
            gesture.glideTo(onto, 6);
        } else {
            gesture.glideTo(onto);
        }
        if (!during)
            gesture.waitForEvent(onto, {QEvent::DragEnter, QEvent::DragMove});
        gesture.release();
        const bool played = gesture.play();
        if (!played)
            qWarning().noquote() << gesture.failure();
        return played;
    }

private slots:
    void initTestCase()
    {
        QCOMPARE(QGuiApplication::platformName(), QStringLiteral("xcb"));
        QVERIFY(KXX11Input::isAvailable());
    }
    void init() { Assembled::prepare(); }
    void cleanup() { window.reset(); }

    void aPackageDraggedOutKeepsEveryStatesOwnPicture()
    {
        start();
        FileManager manager(files.path());
        manager.move(1000, 800);
        manager.show();
        QVERIFY(KXTest::waitForExposed(&manager));
        // The gesture ends once the drag's own loop gave the button's release back.
        QVERIFY(dragOnto(key(0, 0), &manager));
        QTRY_COMPARE(manager.copied.size(), 1);
        QVERIFY(manager.copied.first().endsWith(QStringLiteral(".KXAction")));

        // Opened with the program: a second start hands the file over.
        QSignalSpy copied(window->get(), &Kexora::sigActionPackageCopied);
        Assembled::handOver(*window, manager.copied.first());
        QTRY_COMPARE_WITH_TIMEOUT(copied.count(), 1, 10000);

        KXActionCanvasLabel *empty = key(1, 0);
        QVERIFY(empty && empty->record().getActionData().UUID.isEmpty());
        QTest::mouseClick(empty, Qt::LeftButton, Qt::NoModifier, empty->rect().center());
        QTest::keyClick(window->get(), Qt::Key_V, Qt::ControlModifier);
        QTRY_COMPARE(empty->record().getActionData().Name, QStringLiteral("Three looks"));

        const QJsonArray states = empty->record().getActionData().States;
        QCOMPARE(states.size(), 3);
        const QString first = states.at(0).toObject().value(QStringLiteral("Image")).toString();
        const QString third = states.at(2).toObject().value(QStringLiteral("Image")).toString();
        // Copies of the package's pictures, not the dragged key's own files.
        QVERIFY(first != QStringLiteral("one.png") && third != QStringLiteral("two.png"));
        QVERIFY(AssembledPlugins::isReddish(
            AssembledPlugins::middle(picture(profileFolder + QStringLiteral("/Images/") + first))));
        QVERIFY(AssembledPlugins::isBluish(
            AssembledPlugins::middle(picture(profileFolder + QStringLiteral("/Images/") + third))));
        // The state without a picture of its own borrows none.
        QCOMPARE(states.at(1).toObject().value(QStringLiteral("Image")).toString(), QString());
    }

    // The window goes while a key's drag runs: the drag ends with it, nothing is dropped, and
    // nothing the key owned is used afterwards.
    void aKeyThatGoesDuringItsDragEndsTheDrag()
    {
        start();
        FileManager manager(files.path());
        manager.move(1000, 800);
        manager.show();
        QVERIFY(KXTest::waitForExposed(&manager));
        bool gone = false;
        // The pointer goes on to the file manager and the button up there after the window went.
        QVERIFY(dragOnto(key(0, 0), &manager, [this, &gone] {
            window.reset();
            gone = true;
        }));
        QVERIFY(gone);
        QVERIFY(KXTest::drainPostedEvents());
        QVERIFY(manager.copied.isEmpty());
    }
};

KX_TEST(TestKeyDragX11)
#include "tst_keydragx11.moc"
