/*
 * Tests how the canvas obeys plugin commands that open folders and menus, and how it marks cells
 * whose plugin is gone, using real plugin folders on disk. init() installs the plugins alpha and
 * beta, registers a recorder and creates a canvas with one view, from which two key cells are
 * taken. A typical test places an action on a cell under a context name, creates a Sender for the
 * plugin that is speaking and then calls the canvas handler. The outcome is read from the manifest
 * on disk, signal spies, the message log or the recorder's lines.
 */
#include "kxtestenv.h"

#include "plugincommandstesthelpers.h"

#include "common/utilities_paths.h"

#include <QJsonDocument>
#include <QTemporaryDir>
#include <QTest>

using namespace PluginCommandsTest;

namespace {
const QString kFolderAction = QStringLiteral("com.example.alpha.folder");
const QString kB = QStringLiteral("com.example.beta.act");

// Positions 0,0 and 2,0 hold the folder action and 1,0 holds another one. This lets a test see
// that settings reach every matching entry and leave the other alone.
QJsonObject folderManifest()
{
    const QJsonObject record{{QStringLiteral("UUID"), kFolderAction}, {QStringLiteral("Settings"), QJsonObject()}};
    const QJsonObject other{{QStringLiteral("UUID"), QStringLiteral("com.example.alpha.other")},
                            {QStringLiteral("Settings"), QJsonObject{{QStringLiteral("keep"), true}}}};
    return QJsonObject{{QStringLiteral("Actions"), QJsonObject{{QStringLiteral("0,0"), record},
                                                               {QStringLiteral("1,0"), other},
                                                               {QStringLiteral("2,0"), record}}}};
}

// Text that cannot be parsed gives an empty object, so the caller's comparison fails rather than
// the test crashing.
QJsonObject readJson(const QString &path)
{
    return QJsonDocument::fromJson(KXTest::readFile(path)).object();
}
} // namespace

class TestPluginFolders : public QObject
{
    Q_OBJECT

    Plugins plugins;
    Recorder recorder;
    std::unique_ptr<KXActionCanvasWidget> canvas;
    // Plain pointers into the canvas's view. They are valid only until cleanup() destroys the
    // canvas, and init() fills the list again for the next test.
    QList<KXActionCanvasLabel *> cells;

    QString alpha() const { return plugins.folder(QStringLiteral("alpha")); }

private slots:
    void init()
    {
        KXTest::resetUserData();
        // Plugins the user installed live in the application's plugin folder.
        plugins.root = Utilities::getKexoraPluginsPath();
        QDir().mkpath(plugins.root);
        plugins.install({QStringLiteral("alpha"), QStringLiteral("beta")});
        // Replaced before install(), so lines and settings left by an earlier test are gone when
        // the new canvas starts to use the recorder.
        recorder = Recorder();
        recorder.install(plugins);
        canvas = std::make_unique<KXActionCanvasWidget>();
        cells = keyCells(canvas->createDeviceWidget(QStringLiteral("Xustor338V3"), QStringLiteral("SN1")), 2);
        // The tests use cells 0 and 1 without checking. A failure in init() makes Qt Test skip the
        // test function, so they do not run with too few cells.
        QCOMPARE(cells.size(), 2);
    }
    void cleanup()
    {
        // The canvas goes first, so whatever it calls while being destroyed still finds the
        // services that uninstall() takes away.
        canvas.reset();
        uninstall();
    }

    void openingAFolderWritesItsSettingsFirst()
    {
        const QString manifest = alpha() + QStringLiteral("/F1/manifest.json");
        KXTest::writeFile(manifest, QJsonDocument(folderManifest()).toJson());
        // The cell's ProfileUUID names the subfolder of the sender's plugin, here alpha/F1, whose
        // manifest was written above.
        place(cells.at(0), kFolderAction, QStringLiteral("ctx1"), 1,
              QJsonObject{{QStringLiteral("ProfileUUID"), QStringLiteral("F1")}});
        QSignalSpy opened(&cells.at(0)->runner(), &KXCellRunner::doubleClickedFolderAction);
        const QJsonObject settings{{QStringLiteral("mode"), 2}};

        Sender sender(QStringLiteral("uuid-alpha"), alpha());
        canvas->onSwitchFolderProfile(sent(QStringLiteral("ctx1")), kFolderAction, QStringLiteral("dev"), settings);

        const QJsonObject actions = readJson(manifest).value(QStringLiteral("Actions")).toObject();
        // Both entries with the folder action started with empty Settings and now hold the sent
        // ones. The entry at 1,0 has another action id and keeps its own.
        QCOMPARE(actions.value(QStringLiteral("0,0")).toObject().value(QStringLiteral("Settings")).toObject(),
                 settings);
        QCOMPARE(actions.value(QStringLiteral("2,0")).toObject().value(QStringLiteral("Settings")).toObject(),
                 settings);
        QCOMPARE(actions.value(QStringLiteral("1,0")).toObject().value(QStringLiteral("Settings")).toObject(),
                 QJsonObject({{QStringLiteral("keep"), true}}));
        QCOMPARE(opened.count(), 1);
        QCOMPARE(opened.at(0).at(1).toBool(), true);
    }

    void folderIdsThatLeaveThePluginAreRefused_data()
    {
        QTest::addColumn<QString>("folderId");
        // Taken from alpha's folder, ".." is the folder that holds all plugins. The other two rows
        // both lead to beta: in the last one "F1/.." only returns to alpha before the path climbs
        // out.
        QTest::newRow("parent") << "..";
        QTest::newRow("climbs into another plugin") << "../beta";
        QTest::newRow("nested") << "F1/../../beta";
    }
    void folderIdsThatLeaveThePluginAreRefused()
    {
        QFETCH(QString, folderId);
        const QString victim = plugins.folder(QStringLiteral("beta")) + QStringLiteral("/manifest.json");
        const QByteArray original = QJsonDocument(folderManifest()).toJson();
        // The manifest in beta contains the very action that is sent, so a write that got through
        // would change it.
        KXTest::writeFile(victim, original);
        place(cells.at(0), kFolderAction, QStringLiteral("ctx1"), 1,
              QJsonObject{{QStringLiteral("ProfileUUID"), folderId}});
        QSignalSpy opened(&cells.at(0)->runner(), &KXCellRunner::doubleClickedFolderAction);
        KXTest::MessageLog log({QtWarningMsg});
        Sender sender(QStringLiteral("uuid-alpha"), alpha());
        canvas->onSwitchFolderProfile(sent(QStringLiteral("ctx1")), kFolderAction, QStringLiteral("dev"),
                                      QJsonObject{{QStringLiteral("x"), 1}});
        // The raw bytes are compared, so even rewriting the file with equal content in another
        // format would fail. For the ".." row, which does not lead to this file, the warning and
        // the unopened folder are the telling checks.
        QCOMPARE(KXTest::readFile(victim), original);
        QCOMPARE(opened.count(), 0);
        QVERIFY(log.has(QtWarningMsg, QStringLiteral("onSwitchToFolderProfile refused")));
    }

    void anotherPluginsFolderActionIsRefused()
    {
        const QString manifest = alpha() + QStringLiteral("/F1/manifest.json");
        const QByteArray original = QJsonDocument(folderManifest()).toJson();
        KXTest::writeFile(manifest, original);
        place(cells.at(0), kFolderAction, QStringLiteral("ctx1"), 1,
              QJsonObject{{QStringLiteral("ProfileUUID"), QStringLiteral("F1")}});
        KXTest::MessageLog log({QtWarningMsg});
        // The context, action and folder id are all valid. Only the sender differs: beta speaks
        // for a cell that holds alpha's action, and alpha's manifest must stay as it was.
        Sender sender(QStringLiteral("uuid-beta"), plugins.folder(QStringLiteral("beta")));
        canvas->onSwitchFolderProfile(sent(QStringLiteral("ctx1")), kFolderAction, QString(),
                                      QJsonObject{{QStringLiteral("x"), 1}});
        QCOMPARE(KXTest::readFile(manifest), original);
    }

    void missingFolderIdIsLogged()
    {
        // Placed without settings, so the cell has no ProfileUUID. This is reported as
        // information, not as a warning, and no folder opens.
        place(cells.at(0), kFolderAction, QStringLiteral("ctx1"), 1);
        QSignalSpy opened(&cells.at(0)->runner(), &KXCellRunner::doubleClickedFolderAction);
        KXTest::MessageLog log({QtInfoMsg});
        Sender sender(QStringLiteral("uuid-alpha"), alpha());
        canvas->onSwitchFolderProfile(sent(QStringLiteral("ctx1")), kFolderAction, QString(), QJsonObject());
        QVERIFY(log.has(QtInfoMsg, QStringLiteral("onSwitchFolderProfile profileName is empty")));
        QCOMPARE(opened.count(), 0);
    }

    void builtInPluginFoldersAreNotWritten()
    {
        QTemporaryDir builtIn;
        // A second plugin root outside the application's plugin folder, holding its own copy of
        // alpha.
        Plugins shipped{builtIn.path()};
        shipped.install({QStringLiteral("alpha")});
        const QString manifest = shipped.folder(QStringLiteral("alpha")) + QStringLiteral("/F1/manifest.json");
        const QByteArray original = QJsonDocument(folderManifest()).toJson();
        KXTest::writeFile(manifest, original);
        place(cells.at(0), kFolderAction, QStringLiteral("ctx1"), 1,
              QJsonObject{{QStringLiteral("ProfileUUID"), QStringLiteral("F1")}});
        QSignalSpy opened(&cells.at(0)->runner(), &KXCellRunner::doubleClickedFolderAction);
        // The sender's folder is the one in the second root, so the manifest looked up is the one
        // written there.
        Sender sender(QStringLiteral("uuid-alpha"), shipped.folder(QStringLiteral("alpha")));
        canvas->onSwitchFolderProfile(sent(QStringLiteral("ctx1")), kFolderAction, QString(),
                                      QJsonObject{{QStringLiteral("x"), 1}});
        // The sent settings are dropped, but the command is not refused as a whole: the folder
        // still opens once.
        QCOMPARE(KXTest::readFile(manifest), original);
        QCOMPARE(opened.count(), 1);
    }

    void menuCommandsNeedTheirCell()
    {
        place(cells.at(0), kFolderAction, QStringLiteral("ctx1"), 1);
        QSignalSpy menu(cells.at(0), &KXActionCanvasLabel::doubleClickedFolderTouchbarAction);
        QSignalSpy back(&cells.at(0)->runner(), &KXCellRunner::doubleClickedReturnAction);
        QSignalSpy gathering(cells.at(0), &KXActionCanvasLabel::sigTouchbarEnterGatheringEvent);
        Sender sender(QStringLiteral("uuid-alpha"), alpha());
        // The first call uses a context that no cell has. The second uses the right context with
        // another action id. Both must match before a command has any effect.
        canvas->onTouchbarFolderProfile(sent(QStringLiteral("nope")), kFolderAction, QString(), QJsonArray{1});
        canvas->onTouchbarEnterGatheringEvent(sent(QStringLiteral("ctx1")), QStringLiteral("com.example.alpha.other"),
                                              QString());
        QCOMPARE(menu.count() + gathering.count(), 0);
        canvas->onTouchbarFolderProfile(sent(QStringLiteral("ctx1")), kFolderAction, QString(), QJsonArray{1});
        canvas->onTouchbarEnterGatheringEvent(sent(QStringLiteral("ctx1")), kFolderAction, QString());
        // Last: the view goes back to the parent page on it.
        canvas->onSwitchFromFolderProfile(sent(QStringLiteral("ctx1")), kFolderAction, QString());
        QCOMPARE(menu.count(), 1);
        // The plugin's array is handed on unchanged as the signal's first argument.
        QCOMPARE(menu.at(0).at(0).toJsonArray(), QJsonArray{1});
        QCOMPARE(back.count(), 1);
        QCOMPARE(gathering.count(), 1);
    }

    void removedPluginsAreMarked()
    {
        place(cells.at(0), QStringLiteral("com.example.alpha.act"), QStringLiteral("ctxA"));
        place(cells.at(1), kB, QStringLiteral("ctxB"));
        // A manifest with a single action, even an empty one, is enough for the plugin to have
        // actions in this test.
        recorder.thirdPartyManifest = QJsonObject{{QStringLiteral("Actions"), QJsonArray{QJsonObject()}}};
        // A reference, so each assignment to listed below changes what the recorder reports as the
        // store's devices.
        QStringList &listed = recorder.storeDevices;

        // The store lists another model only: the cell is marked; beta's cell is left alone.
        listed = {QStringLiteral("Vipel107V3")};
        canvas->isPluginHaveBeenDeleted(QString(), QStringLiteral("alpha"), plugins.root);
        // The first number tells whether the cell is marked as removed and the second whether
        // notice is given. take() also empties the recorder, so each comparison sees only the
        // lines since the last one.
        QCOMPARE(recorder.take(), QStringList{QStringLiteral("pluginRemoved ctxA 1 1")});
        listed = {QStringLiteral("Xustor338V3")};
        canvas->isPluginHaveBeenDeleted(QString(), QStringLiteral("alpha"), plugins.root);
        // The store now lists this view's model, so the same call clears the mark that the
        // previous one set.
        QCOMPARE(recorder.take(), QStringList{QStringLiteral("pluginRemoved ctxA 0 1")});

        // The folder is gone: removed with notice. Loading never marks.
        QDir(alpha()).removeRecursively();
        canvas->isPluginHaveBeenDeleted(QString(), QStringLiteral("alpha"), plugins.root);
        // The store still lists the model here, so the mark comes from the deleted folder alone.
        QCOMPARE(recorder.take(), QStringList{QStringLiteral("pluginRemoved ctxA 1 1")});
        // With the folder gone, loading reports nothing. Once the folder is back, the same call
        // clears the mark, and without notice, hence 0 0.
        canvas->onPluginLoaded(QStringLiteral("alpha"), plugins.root);
        QCOMPARE(recorder.take(), QStringList());
        QDir().mkpath(alpha());
        canvas->onPluginLoaded(QStringLiteral("alpha"), plugins.root);
        QCOMPARE(recorder.take(), QStringList{QStringLiteral("pluginRemoved ctxA 0 0")});

        // Without a plugin name only the device's cells are redrawn.
        QSignalSpy redraw(cells.at(1), &KXActionCanvasLabel::sigUpdateThisPixmap);
        // The first argument selects the device by its model. The redraw is seen on beta's cell,
        // which the calls for alpha left alone, and no cell is marked.
        canvas->isPluginHaveBeenDeleted(QStringLiteral("Xustor338V3"), QString(), QString());
        QCOMPARE(redraw.count(), 1);
        QCOMPARE(recorder.take(), QStringList());
    }
};

KX_TEST(TestPluginFolders)
#include "tst_pluginfolders.moc"
