/*
 * Drives the right-click menu of a keypad cell inside a full program window and looks at what
 * opens or starts from it. A test puts a profile and a virtual keypad in place through start(),
 * picks the first visible cell of the wanted controller, and has a prompt script answer the cell's
 * menu. The window is held by the fixture, so the views and cells that tests work with last until
 * cleanup() drops it. Results arrive through the event loop, which is why the checks poll instead
 * of reading state straight after a click.
 */
#include "pluginsupport.h"

#include "background/kxbackgroundlibrarygivram562.h"
#include "background/kxriqualbackgroundstyle.h"
#include "cell/kxactioncanvaslabel.h"
#include "common/uiprompts.h"

#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>

// A key's background menu on the screen models: "Choose File" opens the screen background editor
// on the key's own area, and an interactive background chosen in the library starts its plugin
// behind the keys.

namespace {

QString translated(const char *key)
{
    return LanguageUtilities::instance()->getTranslation(QString::fromLatin1(key), QString());
}

// Right-clicks the cell and chooses the entry of its menu.
void chooseFromMenu(KXActionCanvasLabel *cell, const char *entryKey)
{
    // The answer is queued before the click, so it is already there when the right click brings up
    // the menu. The entry is picked by its translated text, so the key must be one the language
    // tables know.
    UiPrompts::Script script;
    script.then(UiPrompts::Answer::choose(translated(entryKey)));
    QTest::mouseClick(cell, Qt::RightButton, Qt::NoModifier, cell->rect().center());
}

template <typename T>
T *topLevel()
{
    // Hidden windows of the same type are passed over, and null means none is showing yet, which
    // lets a caller poll this until the window appears.
    for (QWidget *widget : QApplication::topLevelWidgets()) {
        if (auto *found = qobject_cast<T *>(widget); found && found->isVisible())
            return found;
    }
    return nullptr;
}

} // namespace

class TestCellBackgrounds : public QObject
{
    Q_OBJECT

    std::unique_ptr<Assembled::Window> window;

    // The profile is written and the keypad added before the window is built, so both are there
    // when the window comes up. Returns null when the keypad was not added; otherwise the result
    // of the wait, which callers check before use.
    KXDeviceDisplayWidget *start(const QString &model, const QString &serial)
    {
        AssembledPlugins::installProfile(model, serial, QJsonObject());
        if (Assembled::addKeypads(model + QLatin1Char(':') + serial).size() != 1)
            return nullptr;
        window = std::make_unique<Assembled::Window>();
        return window->waitForKeypad(model, serial);
    }

    static KXActionCanvasLabel *firstCell(KXDeviceDisplayWidget *view, const QString &controller)
    {
        for (KXActionCanvasLabel *cell : view->getActionCanvasLabelList()) {
            if (cell->record().getController() == controller && cell->isVisible())
                return cell;
        }
        return nullptr;
    }

private slots:
    void init() { Assembled::prepare(); }
    void cleanup()
    {
        // A library window is a top-level widget and is deleted here by type, before the main
        // window goes, so that the next test's topLevel() cannot find one left over.
        for (QWidget *widget : QApplication::topLevelWidgets()) {
            if (qobject_cast<KXBackgroundLibraryGivram562 *>(widget))
                delete widget;
        }
        window.reset();
    }

    // The editor's area list and the area the picture goes to are the cell's own.
    void chooseFileOpensTheEditorOnTheCellsArea_data()
    {
        QTest::addColumn<QString>("controller");
        QTest::addColumn<int>("listEntry");
        QTest::addColumn<bool>("keysArea");
        // The expected values go together: a cell of the "Keypad" controller selects entry 0 of
        // the editor's area list and sets isTop, while a "Knob" cell selects entry 1 and leaves
        // isTop false.
        QTest::newRow("key") << "Keypad" << 0 << true;
        QTest::newRow("knob") << "Knob" << 1 << false;
    }
    void chooseFileOpensTheEditorOnTheCellsArea()
    {
        QFETCH(QString, controller);
        QFETCH(int, listEntry);
        QFETCH(bool, keysArea);
        KXDeviceDisplayWidget *view = start(QStringLiteral("Zatrek77ProE"), QStringLiteral("BGA00040"));
        QVERIFY(view);
        KXActionCanvasLabel *cell = firstCell(view, controller);
        QVERIFY(cell);
        chooseFromMenu(cell, "CapImage");
        KXRiqualBackGroundStyle *editor = nullptr;
        // The editor is fetched anew on each poll, because the view may have none until the menu
        // choice has taken effect.
        QTRY_VERIFY((editor = view->getBackgroundStyle()) && editor->isVisible());
        QCOMPARE(editor->areaList()->currentIndex(), listEntry);
        QCOMPARE(editor->isTop, keysArea);
        QVERIFY(!editor->isFullScreenArea());
        editor->close();
    }

    // On a single-screen keypad the library's interactive background runs its plugin behind the
    // keys; no editor opens on the plugin's icon.
    void anInteractiveBackgroundFromAKeyStartsItsPlugin()
    {
        QVERIFY2(AssembledPlugins::peerInstalled(), "the ws package is missing: run scripts/install-deps.sh");
        const QString plugin = QStringLiteral("com.example.pictures.kxPlugin");
        const QString folder = AssembledPlugins::installCommandPlugin(plugin, QJsonObject());
        // Qt's JSON arrays and objects are values, so the changed action has to be put back into
        // the array and the array back into the manifest before writing. All of this happens
        // before start(), so the window meets the finished manifest.
        QJsonObject manifest =
            QJsonDocument::fromJson(KXTest::readFile(folder + QStringLiteral("/manifest.json"))).object();
        manifest.insert(QStringLiteral("InteractiveBackground"), true);
        QJsonArray actions = manifest.value(QStringLiteral("Actions")).toArray();
        QJsonObject action = actions.at(0).toObject();
        action.insert(QStringLiteral("Icon"), QStringLiteral("images/waves.png"));
        actions.replace(0, action);
        manifest.insert(QStringLiteral("Actions"), actions);
        KXTest::writeFile(folder + QStringLiteral("/manifest.json"), QJsonDocument(manifest).toJson());
        AssembledPlugins::writePicture(folder + QStringLiteral("/images/waves.png"), Qt::blue);

        // A keypad this user has had before: no calibration question at its connection.
        Utilities::setFirstConnection(QStringLiteral("Feflev961"), QStringLiteral("BGI00040"), false);
        KXDeviceDisplayWidget *view = start(QStringLiteral("Feflev961"), QStringLiteral("BGI00040"));
        QVERIFY(view);
        QSignalSpy heard(KXPluginServer::existingInstance(), &KXPluginServer::sigPrintLog);
        KXActionCanvasLabel *cell = firstCell(view, QStringLiteral("Keypad"));
        QVERIFY(cell);
        chooseFromMenu(cell, "VideoBackgroundLibrary");
        KXBackgroundLibraryGivram562 *library = nullptr;
        QTRY_VERIFY((library = topLevel<KXBackgroundLibraryGivram562>()));
        QCOMPARE(library->interactiveLabels().size(), 1);
        QLabel *entry = library->interactiveLabels().first();
        QTest::mouseClick(entry, Qt::LeftButton, Qt::NoModifier, entry->rect().center());
        QPushButton *apply = nullptr;
        for (QPushButton *button : library->findChildren<QPushButton *>()) {
            if (button->text() == translated("Apply"))
                apply = button;
        }
        QVERIFY(apply);
        // Lines logged up to now are dropped, so a "willAppear" heard before Apply cannot satisfy
        // the wait further down.
        heard.clear();
        apply->click();

        QTRY_COMPARE(view->getInteractiveBackgroundLabel()->record().getActionData().UUID,
                     QStringLiteral("com.example.pictures.show"));
        // The lambda is called again on each poll and scans the lines logged since the click. The
        // match is on the start of the line, so it relies on "event" being the first member of the
        // JSON the plugin echoes. The limit is 30 seconds because a plugin process has to start
        // and connect first.
        QTRY_VERIFY_WITH_TIMEOUT(
            [&] {
                for (const QList<QVariant> &line : heard) {
                    if (line.at(0).toString().startsWith(QStringLiteral("heard {\"event\":\"willAppear\"")))
                        return true;
                }
                return false;
            }(),
            30000);
        // Looked at after the plugin has answered, when the choice has run its course. Having no
        // editor at all is as good as having a hidden one.
        KXRiqualBackGroundStyle *editor = view->getBackgroundStyle();
        QVERIFY(!editor || !editor->isVisible());
    }
};

KX_TEST(TestCellBackgrounds)
#include "tst_cellbackgrounds.moc"
