#include "kxtestenv.h"

#include "kxservicestandin.h"
#include "profileuitesthelpers.h"

#include "account/kxuserbutton.h"
#include "app/kexora.h"
#include "common/kxservices.h"
#include "common/uiprompts.h"
#include "edition/kxcoreconfiguration.h"
#include "kxlibrary/zipmanager.h"
#include "profileui/kxprofileeditor.h"
#include "profileui/kxprofilelistwidget.h"
#include "profileui/profilescrubber.h"
#include "profileui/scenecontentservice.h"
#include "profileui/sceneuploaddialog.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QSettings>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTextEdit>
#include <QUrlQuery>

#include <memory>

using namespace ProfileUiTest;

namespace {

// Returns the first visible upload dialog, or null. Hidden ones are passed over, so a dialog that
// was closed but not yet deleted does not count as open; share() and cleanup() both rely on that.
SceneUploadDialog *openDialog()
{
    for (QWidget *widget : QApplication::topLevelWidgets()) {
        if (auto *dialog = qobject_cast<SceneUploadDialog *>(widget); dialog && dialog->isVisible())
            return dialog;
    }
    return nullptr;
}

// Bytes that are not a JSON object give an empty object, so a bad body shows up as empty values in
// the comparisons and not as a parse error.
QJsonObject jsonOf(const QByteArray &body)
{
    return QJsonDocument::fromJson(body).object();
}

} // namespace

// Publishing a profile against a local stand-in of the content service: the catalogue fills the
// form, the service hands out signed upload addresses (the client holds no storage key), the
// package goes up without secrets or local paths, and the entry is registered.
class TestSceneUpload : public QObject
{
    Q_OBJECT

    std::unique_ptr<KXServiceStandIn> server;
    // A member because share() returns while the dialog opened through this editor is still in
    // use; cleanup() releases it after the dialogs.
    std::unique_ptr<KXProfileEditor> editor;

    // The settings object writes its changes out when it goes out of scope, so the file is up to
    // date when this returns.
    void configure(bool withAddress)
    {
        QSettings settings(Utilities::getKexoraConfigFilePath(), QSettings::IniFormat);
        if (withAddress)
            settings.setValue("AccountService/BaseUrl", server->baseUrl());
        else
            settings.remove("AccountService/BaseUrl");
    }

    // The HTTP status is 200 throughout; a refusal is told by the "code" inside the JSON. The two
    // parameters select the failing step: uploadsSigned false withholds the upload addresses, and
    // a saveStatusCode other than 200 turns down the finished entry.
    void routeCatalogue(int saveStatusCode, bool uploadsSigned)
    {
        server->route("POST", "/user/productInfo/productDeviceList",
                      KXServiceStandIn::Reply::with(200, R"({"code":200,"data":[{"deviceUuid":"Bajem90","id":"D90"},)"
                                                         R"({"deviceUuid":"Zatrek77","id":"Z77"}]})"));
        server->route(
            "POST", "/user/productInfo/productTypeList",
            KXServiceStandIn::Reply::with(200, R"({"code":200,"data":[{"id":"T1","namezh":"办公","nameen":"Office"},)"
                                               R"({"id":"T2","namezh":"游戏","nameen":"Games"}]})"));
        // The handler is stored in the server it points to, so a plain pointer suffices and cannot
        // outlive its target there.
        KXServiceStandIn *standIn = server.get();
        server->route("POST", "/user/productInfo/uploadAddress",
                      [standIn, uploadsSigned](const KXServiceStandIn::Request &request) {
                          if (!uploadsSigned)
                              return KXServiceStandIn::Reply::with(200, R"({"code":403})");
                          const QString key = jsonOf(request.body).value("objectKey").toString();
                          const QJsonObject data{{"uploadUrl", standIn->url("/store/" + key)},
                                                 {"publicUrl", "https://cdn.example.test/" + key}};
                          return KXServiceStandIn::Reply::with(
                              200, QJsonDocument(QJsonObject{{"code", 200}, {"data", data}}).toJson());
                      });
        // A saveStatusCode of 500 gives the body {"code":500}, still under HTTP 200.
        server->route("POST", "/user/productInfo/save",
                      KXServiceStandIn::Reply::with(200, QByteArray(R"({"code":)") + QByteArray::number(saveStatusCode)
                                                             + "}"));
    }

    // Shares the profile of the three pages, which now holds a password and a local path.
    SceneUploadDialog *share()
    {
        // JSON objects are values here, not references, so the changed action has to be inserted
        // back into "Actions", and that into the manifest, before the file is written.
        QJsonObject manifest = manifestOnDisk(mainPath());
        QJsonObject actions = manifest.value("Actions").toObject();
        QJsonObject action = actions.value("0,0").toObject();
        // Two values that must not be published and one that must: the site is an ordinary web
        // address, which shows that the settings are filtered and not thrown away whole.
        action.insert("Settings", QJsonObject{{"path", "/home/publisher/private/notes.txt"},
                                              {"password", "hunter2"},
                                              {"site", "https://example.test/page"}});
        actions.insert("0,0", action);
        manifest.insert("Actions", actions);
        KXTest::writeFile(mainPath() + "/manifest.json", QJsonDocument(manifest).toJson());

        editor = std::make_unique<KXProfileEditor>();
        editor->initProfileListWidget();
        editor->listWidget()->setCurrentRow(0);
        editor->shareSelectedScene();
        SceneUploadDialog *dialog = nullptr;
        // The lambda both looks for the dialog and stores it. A timeout is reported as null
        // because QVERIFY cannot be used in a function that returns a value; the callers verify
        // the pointer themselves.
        if (!KXTest::waitFor([&] { return (dialog = openDialog()) != nullptr; }, 10000))
            return nullptr;
        return dialog;
    }

private slots:
    void initTestCase() { LanguageUtilities::instance()->initLanguage(KXCoreConfiguration::getSoftwareUUID()); }
    void init()
    {
        QVERIFY(installPagesProfile());
        listPagesProfile();
        server = std::make_unique<KXServiceStandIn>();
        // Needs the server from the line above, whose base address it writes to the settings.
        configure(true);
        Kexora::installSceneUploadServices(nullptr);
        // The sign-in state is static and outlives a single test, so cleanup() clears it again.
        // The name given here is the author expected in the saved entry.
        KXUserButton::isLoginState = true;
        KXUserButton::loginName = QStringLiteral("Ada");
        KXUserButton::loginImageUrl = QStringLiteral("https://img.example.test/ada.png");
    }
    void cleanup()
    {
        // Closing hides the dialog, so openDialog() moves on to the next one and the loop ends.
        while (SceneUploadDialog *dialog = openDialog())
            dialog->close();
        // Objects released with deleteLater() normally wait for an event loop. Sending these
        // events now deletes them while the editor and the server still exist.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        editor.reset();
        server.reset();
        KXServices::provide<SceneContentService>(nullptr);
        KXUserButton::isLoginState = false;
        KXUserButton::loginName.clear();
        KXUserButton::loginImageUrl.clear();
    }

    void publishesWithoutSecretsOrKeys()
    {
        routeCatalogue(200, true);
        SceneUploadDialog *dialog = share();
        QVERIFY(dialog);
        QCOMPARE(dialog->nameEdit()->text(), QStringLiteral("Pages"));
        // The lists arrive over the network after the dialog is shown, hence the waiting
        // comparison. Two entries match the two types in the catalogue.
        QTRY_COMPARE(dialog->typeBox()->count(), 2);
        QCOMPARE(dialog->typeBox()->itemText(0), QStringLiteral("Office"));
        // "D90" is the id the catalogue gives for the device "Bajem90".
        QCOMPARE(dialog->deviceId(), QStringLiteral("D90"));
        // Both lists ask for the product type of this family.
        QCOMPARE(server->requests("POST", "/user/productInfo/productTypeList").first().query, QStringLiteral("type=5"));
        // The picture also becomes ready some time after opening. Submitting waits for it, since
        // two uploads are expected below.
        QTRY_VERIFY(!dialog->avatarPath().isEmpty());

        dialog->introductionEdit()->setPlainText(QStringLiteral("Three pages"));
        // Selects "Games", whose catalogue id "T2" must come back as the type of the saved entry.
        dialog->typeBox()->setCurrentIndex(1);
        UiPrompts::Script script;
        script.then(UiPrompts::Answer::press(QMessageBox::Ok));
        // The spy has to exist before the click, or a finished signal sent early would be missed.
        QSignalSpy closed(dialog, &QDialog::finished);
        dialog->submitButton()->click();
        QTRY_COMPARE(closed.size(), 1);
        QCOMPARE(script.asked().size(), 1);
        QVERIFY(script.asked().first().text.contains("submitted for review"));

        // Two objects went to the addresses the service signed; no storage credential travelled.
        const QHash<QString, QByteArray> objects = server->objects();
        QCOMPARE(objects.size(), 2);
        int puts = 0;
        for (const KXServiceStandIn::Request &request : server->requests()) {
            if (request.method != "PUT")
                continue;
            ++puts;
            // The signed address is itself the permission to upload, so a request carrying an
            // authorization header would mean the client sent a credential of its own.
            QVERIFY(!request.hasHeader("authorization"));
            QVERIFY(request.path.startsWith("/store/marketplace/kexora/scene/"));
        }
        QCOMPARE(puts, 2);
        QString packageObject;
        // The full key is not known in advance, so the package is found by its folder; the other
        // object is the picture, under "/scene/avatar/".
        for (auto it = objects.cbegin(); it != objects.cend(); ++it) {
            if (it.key().contains("/scene/product/"))
                packageObject = it.key();
        }
        QVERIFY(packageObject.endsWith("/Pages.KXProfile"));

        // The registered entry points at the public addresses and names the right things.
        const QJsonObject entry = jsonOf(server->requests("POST", "/user/productInfo/save").first().body);
        QCOMPARE(entry.value("name").toString(), QStringLiteral("Pages"));
        QCOMPARE(entry.value("type").toString(), QStringLiteral("T2"));
        QCOMPARE(entry.value("device").toString(), QStringLiteral("D90"));
        QCOMPARE(entry.value("productType").toInt(), 5);
        QCOMPARE(entry.value("author").toString(), QStringLiteral("Ada"));
        // JSON numbers are read as doubles, hence the conversion. The size must be that of the
        // uploaded package, not of the profile folder it was made from.
        QCOMPARE(qint64(entry.value("size").toDouble()), qint64(objects.value(packageObject).size()));
        QVERIFY(entry.value("download")
                    .toString()
                    .startsWith("https://cdn.example.test/marketplace/kexora/scene/product/"));
        QVERIFY(
            entry.value("headUrl").toString().startsWith("https://cdn.example.test/marketplace/kexora/scene/avatar/"));
        QCOMPARE(server->requests("POST", "/user/productInfo/save").first().header("Lang"), QByteArray());

        // The published package holds the profile, but neither the password nor the path.
        QTemporaryDir unpacked;
        // The stored bytes are written to a file and unpacked with the application's own zip code,
        // which reports its end by a signal; the manifest can be read only after that.
        const QString archive = unpacked.filePath("published.zip");
        KXTest::writeFile(archive, objects.value(packageObject));
        ZipManager zip(ZipManager::UnPackLibrary);
        QSignalSpy done(&zip, &ZipManager::unPackageFinish);
        zip.unPackage(archive, unpacked.filePath("out"), "utf-8", QString(), false);
        QTRY_COMPARE(done.size(), 1);
        const QJsonObject published = manifestOnDisk(unpacked.filePath("out"));
        const QJsonObject settings =
            published.value("Actions").toObject().value("0,0").toObject().value("Settings").toObject();
        // toString() gives an empty string for a missing key as well as for an emptied one, so
        // either way of removing the value passes. The same holds for the path and the serial
        // number.
        QCOMPARE(settings.value("password").toString(), QString());
        QCOMPARE(settings.value("path").toString(), QString());
        QCOMPARE(settings.value("site").toString(), QStringLiteral("https://example.test/page"));
        QCOMPARE(published.value("DeviceSerialNumber").toString(), QString());
        QCOMPARE(published.value("Pages").toObject().value("Pages").toArray().size(), 3);
        // The profile itself keeps what the user stored.
        QCOMPARE(manifestOnDisk(mainPath())
                     .value("Actions")
                     .toObject()
                     .value("0,0")
                     .toObject()
                     .value("Settings")
                     .toObject()
                     .value("password")
                     .toString(),
                 QStringLiteral("hunter2"));
    }

    // The number of uploads shows how far a submission got. With code 500 both files are already
    // stored when the entry is refused, giving 2; without signed addresses nothing can be sent,
    // giving 0; an empty introduction is caught before any upload, also 0.
    void refusalsKeepTheForm_data()
    {
        QTest::addColumn<int>("saveCode");
        QTest::addColumn<bool>("signedUploads");
        QTest::addColumn<QString>("introduction");
        QTest::addColumn<QString>("told"); // the text the user is shown
        QTest::addColumn<int>("puts");     // uploads that reached the storage
        QTest::newRow("service refuses the entry") << 500 << true << "Intro"
                                                   << "could not be uploaded" << 2;
        QTest::newRow("no upload address handed out") << 200 << false << "Intro"
                                                      << "could not be uploaded" << 0;
        QTest::newRow("introduction missing") << 200 << true << ""
                                              << "fields are empty" << 0;
    }
    void refusalsKeepTheForm()
    {
        QFETCH(int, saveCode);
        QFETCH(bool, signedUploads);
        QFETCH(QString, introduction);
        QFETCH(QString, told);
        QFETCH(int, puts);
        routeCatalogue(saveCode, signedUploads);
        SceneUploadDialog *dialog = share();
        QVERIFY(dialog);
        QTRY_COMPARE(dialog->typeBox()->count(), 2);
        QTRY_VERIFY(!dialog->avatarPath().isEmpty());
        dialog->introductionEdit()->setPlainText(introduction);
        // No answers are queued: the script is here to record the single message the refusal
        // shows.
        UiPrompts::Script script;
        dialog->submitButton()->click();
        QTRY_COMPARE(script.asked().size(), 1);
        QVERIFY2(script.asked().first().text.contains(told), qPrintable(script.asked().first().text));
        QVERIFY(dialog->isVisible());
        // The button may come back after the message was shown, so this waits. With the dialog
        // open, the text intact and the button enabled, the user can try again.
        QTRY_VERIFY(dialog->submitButton()->isEnabled());
        QCOMPARE(dialog->introductionEdit()->toPlainText(), introduction);
        QCOMPARE(server->objects().size(), puts);
    }

    // Without an address nothing is asked of the network and the user is told so.
    void notConfiguredSaysSo()
    {
        // init() installed the services while the address was still set. The message expected
        // below therefore depends on the address being looked up when sharing starts, not when the
        // services are installed.
        configure(false);
        UiPrompts::Script script;
        editor = std::make_unique<KXProfileEditor>();
        editor->initProfileListWidget();
        editor->listWidget()->setCurrentRow(0);
        editor->shareSelectedScene();
        QCOMPARE(script.asked().size(), 1);
        QVERIFY(script.asked().first().text.contains("No address is set up for the content service"));
        QVERIFY(script.asked().first().text.contains("settings file"));
        QVERIFY(!openDialog());

        // The second half skips the editor and submits from a dialog built directly, so the check
        // has to exist in the dialog too. The introduction is filled in because an empty one is
        // refused for a reason of its own.
        SceneUploadDialog dialog;
        dialog.introductionEdit()->setPlainText("x");
        dialog.submit();
        QCOMPARE(script.asked().size(), 2);
        QVERIFY(script.asked().at(1).text.contains("No address is set up for the content service"));
        // Covers both attempts: neither the editor's nor the dialog's may have sent a request.
        QCOMPARE(server->requests().size(), 0);
    }

    // Sharing needs a signed-in user.
    void signedOutIsAskedToSignIn()
    {
        // init() signed the user in and set the address, so the missing sign-in is the one thing
        // that can stop the sharing here.
        KXUserButton::isLoginState = false;
        UiPrompts::Script script;
        editor = std::make_unique<KXProfileEditor>();
        editor->initProfileListWidget();
        editor->listWidget()->setCurrentRow(0);
        editor->shareSelectedScene();
        QCOMPARE(script.asked().size(), 1);
        QCOMPARE(script.asked().first().text, QStringLiteral("Please log in"));
        QCOMPARE(server->requests().size(), 0);
    }

    // Some rows turn on the value and some on the key. Under the same key "path" a web address is
    // kept, while "/usr/bin/editor" and a drive path are dropped. "hunter2" and "abc" look
    // harmless and go because of the names "password" and "accessToken". A bare file name such as
    // "ABCDEF.png" leads to no folder and stays.
    void scrubbing_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("value");
        QTest::addColumn<bool>("kept");
        QTest::newRow("web address") << "path"
                                     << "https://example.test/a" << true;
        QTest::newRow("absolute path") << "path"
                                       << "/usr/bin/editor" << false;
        QTest::newRow("home path") << "file"
                                   << "~/notes.txt" << false;
        QTest::newRow("file address") << "url"
                                      << "file:///home/x/a.txt" << false;
        QTest::newRow("drive path") << "path"
                                    << "C:\\Users\\x\\a.exe" << false;
        QTest::newRow("password") << "password"
                                  << "hunter2" << false;
        QTest::newRow("token by name") << "accessToken"
                                       << "abc" << false;
        QTest::newRow("plain text") << "Title"
                                    << "Hello" << true;
        QTest::newRow("image file name") << "Image"
                                         << "ABCDEF.png" << true;
    }
    void scrubbing()
    {
        QFETCH(QString, key);
        QFETCH(QString, value);
        QFETCH(bool, kept);
        // The smallest manifest that holds a setting where the real ones do: an action at "0,0"
        // with one key under "Settings".
        const QJsonObject manifest{
            {"Actions", QJsonObject{{"0,0", QJsonObject{{"Settings", QJsonObject{{key, value}}}}}}}};
        const QJsonObject scrubbed = ProfileScrubber::scrubbedManifest(manifest);
        const QString after = scrubbed.value("Actions")
                                  .toObject()
                                  .value("0,0")
                                  .toObject()
                                  .value("Settings")
                                  .toObject()
                                  .value(key)
                                  .toString();
        // A dropped value reads as an empty string whether the key was removed or its value
        // blanked.
        QCOMPARE(after, kept ? value : QString());
    }
};

KX_TEST(TestSceneUpload)
#include "tst_sceneupload.moc"
