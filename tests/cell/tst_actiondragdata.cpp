#include "kxtestenv.h"

#include "cell/actiondragdata.h"

#include <QDir>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QMimeData>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>

namespace {

// Lists an archive with Info-ZIP's unzip, a reader that is not ours.
QStringList zipEntries(const QString &archive)
{
    QProcess unzip;
    unzip.start(QStringLiteral("unzip"), {QStringLiteral("-Z1"), archive});
    if (!unzip.waitForFinished(30000) || unzip.exitCode() != 0)
        return {QStringLiteral("<unzip failed>")};
    QStringList lines = QString::fromUtf8(unzip.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts);
    lines.sort();
    return lines;
}

QByteArray zipEntry(const QString &archive, const QString &entry)
{
    QProcess unzip;
    unzip.start(QStringLiteral("unzip"), {QStringLiteral("-p"), archive, entry});
    unzip.waitForFinished(30000);
    return unzip.readAllStandardOutput();
}

ActionData stateAction(const QString &uuid, const QString &name, const QStringList &images)
{
    ActionData action;
    action.UUID = uuid;
    action.Name = name;
    action.ActionID = QStringLiteral("ctx-1");
    for (const QString &image : images)
        action.States.append(QJsonObject{{"Image", image}, {"Title", "t"}});
    return action;
}

} // namespace

class TestActionDragData : public QObject
{
    Q_OBJECT
private slots:
    void catalogueDragCarriesTheEntryInPropertiesOnly()
    {
        ActionDragData::CatalogueEntry entry;
        entry.action = QJsonObject{{"UUID", "com.brenwick.kexora.page.next"}, {"Name", "Next"}};
        entry.manifest = QJsonObject{{"Name", "Pages"}, {"Actions", QJsonArray{entry.action}}};
        entry.pluginsRoot = QStringLiteral("/opt/x/plugins");
        entry.pluginName = QStringLiteral("com.brenwick.kexora.page.kxPlugin");
        std::unique_ptr<QMimeData> data(ActionDragData::createCatalogueMimeData(entry));

        QCOMPARE(data->objectName(), QString("kxAction"));
        QVERIFY(data->formats().isEmpty());
        QVERIFY(data->parent() == nullptr);
        QCOMPARE(data->property("kxActionData").toJsonObject(), entry.action);
        QCOMPARE(data->property("kxPluginData").toJsonObject(), entry.manifest);
        QCOMPARE(data->property("kxPluginName").toString(), entry.pluginName);
        QCOMPARE(data->property("kxPluginDirPath").toString(), QDir::toNativeSeparators(entry.pluginsRoot));
        QVERIFY(ActionDragData::isCatalogueDrag(data.get()));
        QCOMPARE(ActionDragData::catalogueActionData(data.get()).UUID, QString("com.brenwick.kexora.page.next"));
        QVERIFY(ActionDragData::cellDragSource(data.get()) == nullptr);
    }

    void cellDragNamesItsSourceAndOneFile_data()
    {
        QTest::addColumn<QString>("resolved");
        QTest::addColumn<QString>("text");
        QTest::newRow("action") << QString() << QString("kxActionCanvasLabel");
        QTest::newRow("dropped file") << QString("/home/u/doc.txt") << QString("/home/u/doc.txt");
    }
    void cellDragNamesItsSourceAndOneFile()
    {
        QFETCH(QString, resolved);
        QFETCH(QString, text);
        QObject cell;
        QMimeData *data = ActionDragData::createCellMimeData(&cell, resolved, "/tmp/a/Mute_1.KXAction");
        QCOMPARE(data->parent(), &cell);
        QCOMPARE(ActionDragData::cellDragSource(data), &cell);
        QCOMPARE(data->text(), text);
        QCOMPARE(data->urls(), QList<QUrl>{QUrl::fromLocalFile("/tmp/a/Mute_1.KXAction")});
        QVERIFY(data->objectName().isEmpty());
        QVERIFY(!ActionDragData::isCatalogueDrag(data));
    }

    void packageFileName_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("expected");
        QTest::newRow("plain") << "Mute"
                               << "Mute_20250303090507.KXAction";
        QTest::newRow("separators") << "../../etc/x"
                                    << ".._.._etc_x_20250303090507.KXAction";
        QTest::newRow("dots only") << ".."
                                   << "___20250303090507.KXAction";
        QTest::newRow("empty") << ""
                               << "_20250303090507.KXAction";
    }
    void packageFileName()
    {
        QFETCH(QString, name);
        QFETCH(QString, expected);
        const QDateTime when(QDate(2025, 3, 3), QTime(9, 5, 7));
        QCOMPARE(ActionPackage::packageFileName(name, when), expected);
    }

    void packageHoldsManifestImagesAndTheChildProfile()
    {
        QTemporaryDir profile;
        const QString current = profile.path() + "/main.kxProfile/profiles/PAGE1";
        const QString main = profile.path() + "/main.kxProfile";
        KXTest::writeFile(current + "/Images/on.png", "PNG-on");
        KXTest::writeFile(current + "/Images/off.png", "PNG-off");
        KXTest::writeFile(profile.path() + "/secret.png", "outside");
        KXTest::writeFile(main + "/profiles/CHILD1/manifest.json", "{\"Name\":\"child\"}");
        KXTest::writeFile(main + "/profiles/CHILD2/manifest.json", "{\"Name\":\"other\"}");

        ActionData action = stateAction("com.brenwick.kexora.profile.openchild", "Folder",
                                        {"on.png", "", "missing.png", "../../secret.png", "off.png"});
        action.Settings = QJsonObject{{"ProfileUUID", "CHILD1"}};
        action.Controller = "Keypad";

        ActionPackage package;
        const QDateTime when(QDate(2025, 3, 3), QTime(9, 5, 7));
        QVERIFY(package.build(action, "Knob", current, main, when));
        QCOMPARE(QFileInfo(package.packagePath()).fileName(), QString("Folder_20250303090507.KXAction"));
        QVERIFY(QFileInfo(package.packagePath()).isFile());

        const QStringList entries = zipEntries(package.packagePath());
        QVERIFY2(entries.contains("manifest.json"), qPrintable(entries.join(',')));
        QVERIFY(entries.contains("Images/on.png"));
        QVERIFY(entries.contains("Images/off.png"));
        QVERIFY(entries.contains("profiles/CHILD1/manifest.json"));
        QVERIFY(!entries.contains("profiles/CHILD2/manifest.json"));
        for (const QString &e : entries)
            QVERIFY2(!e.contains("secret") && !e.startsWith("KXAction"), qPrintable(e));
        QCOMPARE(zipEntry(package.packagePath(), "Images/on.png"), QByteArray("PNG-on"));

        const QJsonObject manifest = QJsonDocument::fromJson(zipEntry(package.packagePath(), "manifest.json")).object();
        QCOMPARE(manifest.value("Controller").toString(), QString("Knob"));
        QCOMPARE(manifest.value("UUID").toString(), QString("com.brenwick.kexora.profile.openchild"));
        QCOMPARE(manifest.value("Settings").toObject().value("ProfileUUID").toString(), QString("CHILD1"));

        // Read back through our reader.
        ActionData back;
        std::unique_ptr<QTemporaryDir> keep;
        QString folder;
        QVERIFY(ActionPackage::read(package.packagePath(), &back, &keep, &folder));
        QCOMPARE(back.UUID, action.UUID);
        QCOMPARE(back.Controller, QString("Knob"));
        QVERIFY(QFileInfo(folder + "/profiles/CHILD1/manifest.json").isFile());
    }

    void folderActionWithoutChildIdCopiesNoPages()
    {
        QTemporaryDir profile;
        KXTest::writeFile(profile.path() + "/m/profiles/P1/manifest.json", "{}");
        ActionPackage package;
        QVERIFY(package.build(stateAction("com.brenwick.kexora.profile.openchild", "F", {""}), "Keypad",
                              profile.path() + "/m/profiles/P1", profile.path() + "/m"));
        for (const QString &e : zipEntries(package.packagePath()))
            QVERIFY2(!e.startsWith("profiles/P1"), qPrintable(e));
    }

    void passwordStaysOutOfThePackage()
    {
        ActionData action = stateAction("com.brenwick.kexora.system.password", "Pw", {""});
        action.Settings = QJsonObject{{"pastedText", "hunter2"}, {"isSendingEnter", true}};
        ActionPackage package;
        QVERIFY(package.build(action, "Keypad", QString(), QString()));
        const QByteArray manifest = zipEntry(package.packagePath(), "manifest.json");
        QVERIFY(!manifest.contains("hunter2"));
        QVERIFY(manifest.contains("isSendingEnter"));
    }

    void twoPackagesOfOneSecondLiveApart()
    {
        const ActionData action = stateAction("com.brenwick.kexora.system.website", "Web", {""});
        const QDateTime when(QDate(2025, 1, 1), QTime(1, 2, 3));
        auto a = std::make_unique<ActionPackage>();
        ActionPackage b;
        QVERIFY(a->build(action, "Keypad", QString(), QString(), when));
        QVERIFY(b.build(action, "Keypad", QString(), QString(), when));
        QCOMPARE(QFileInfo(a->packagePath()).fileName(), QFileInfo(b.packagePath()).fileName());
        QVERIFY(a->packagePath() != b.packagePath());
        const QString first = a->packagePath();
        a.reset();
        QVERIFY(!QFileInfo::exists(first));
        QVERIFY(QFileInfo(b.packagePath()).isFile());
    }

    void readerTakesASingleTopFolderAndRefusesHostileArchives()
    {
        QTemporaryDir dir;
        // A package made by another packer, with its entries under one top folder.
        KXTest::writeFile(dir.path() + "/src/KXAction/manifest.json",
                          "{\"UUID\":\"com.brenwick.kexora.page.next\",\"Name\":\"Next\"}");
        QProcess zip;
        zip.setWorkingDirectory(dir.path() + "/src");
        zip.start("zip", {"-qr", dir.path() + "/top.KXAction", "KXAction"});
        QVERIFY(zip.waitForFinished(30000) && zip.exitCode() == 0);
        ActionData read;
        QVERIFY(ActionPackage::read(dir.path() + "/top.KXAction", &read));
        QCOMPARE(read.UUID, QString("com.brenwick.kexora.page.next"));

        // An entry climbing out of the target is refused as a whole.
        KXTest::writeFile(dir.path() + "/evil/a/manifest.json", "{\"UUID\":\"x\"}");
        QProcess evil;
        evil.setWorkingDirectory(dir.path() + "/evil/a");
        evil.start("python3", {"-c",
                               "import zipfile,sys\n"
                               "z=zipfile.ZipFile(sys.argv[1],'w')\n"
                               "z.write('manifest.json','manifest.json')\n"
                               "z.writestr('../../escaped.txt','x')\n"
                               "z.close()\n",
                               dir.path() + "/evil.KXAction"});
        QVERIFY(evil.waitForFinished(30000) && evil.exitCode() == 0);
        QVERIFY(!ActionPackage::read(dir.path() + "/evil.KXAction", &read));
        QVERIFY(!ActionPackage::read(dir.path() + "/nothing.KXAction", &read));
    }
};

KX_TEST(TestActionDragData)
#include "tst_actiondragdata.moc"
