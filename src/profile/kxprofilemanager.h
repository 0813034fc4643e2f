#pragma once

#include "profile/actiondata.h"
#include "profile/statesdata.h"
#include "profile/profiledata.h"
#include "kxlibrary/profileinformation.h"
#include "profile/settingsdata.h"

#include <QByteArray>
#include <QHash>
#include <QJsonDocument>
#include <QJsonObject>
#include <QList>
#include <QMap>
#include <QMutex>
#include <QObject>
#include <QRecursiveMutex>
#include <QString>
#include <QStringList>
#include <QtGlobal>

#include <functional>

// The process-wide profile store: the profile folders on disk, the cache of the loaded ones, the
// per-device profile lists with their bound applications, and the backups of the manifests.
// Key cells, device views and editors reach it through instance(). The class is one header with
// one source file per concern (kxprofilemanager_<concern>.cpp).
class KXProfileManager : public QObject
{
    Q_OBJECT
public:
    // ---- Singleton (kxprofilemanager.cpp) ----------------------------------------------------
    static KXProfileManager *instance();
    static void release();

    // ---- Cache of loaded profiles (kxprofilemanager.cpp) -------------------------------------
    // Records are found by id and folder path (ProfileData::isSameProfile). Only the cache is
    // searched; a miss logs "Can not find profile" and gives the empty record.
    ProfileData getProfileData(const QString &kxProfileName, const QString &kxProfilePath);
    // Overwrites the matching record in place, or appends the record.
    void addTemporaryProfileData(const ProfileData &profileData);
    // Caches the record, then writes its manifest.
    bool saveProfileData(const ProfileData &profileData);
    bool removeTemporaryProfileData(const ProfileData &profileData);
    bool removeTemporaryProfileData(const QString &kxProfileName, const QString &kxProfilePath);
    // A copy of every cached record, in order of first insertion.
    QList<ProfileData> cachedProfiles();

    // ---- Manifest files (kxprofilemanager.cpp) -----------------------------------------------
    // Writes the whole manifest as indented JSON. The new content replaces the old one in one
    // step, so a failed or interrupted write leaves the previous file as it was. True when it is
    // on disk now; a write that failed waits with every other unsaved change (KXPendingWrites)
    // and the user is told, unless its folder is gone.
    bool saveProfile(const QString &path, const QJsonDocument &document);
    bool saveProfile(const QString &path, const QJsonObject &object);
    // Whether content for that file waits to be written.
    static bool isWaitingToBeSaved(const QString &path);
    // A file or folder that is there, or waits to be written or made: a profile made while the
    // disk was full is one all the same.
    static bool existsOrWaits(const QString &path);
    // Makes a folder of the profile root, or leaves it waiting to be made; false when it can be
    // neither (its parent is gone).
    static bool makeProfileFolder(const QString &folder);
    // Replaces a file's content in one step (a temporary file renamed over it). False, with a
    // critical log line, when any byte could not be written; the old file then stays as it was.
    static bool writeFileAtomically(const QString &path, const QByteArray &bytes);
    // Whether a write of the user's data failed and waits to be tried again.
    bool hasUnsavedChanges();

    // ---- Names (kxprofilemanager.cpp) --------------------------------------------------------
    // A new ActionID, unique among the actions and steps of every cached profile.
    QString getTheUniqueActionID();
    // Draws a new profile id and creates its folder: in the profile root for an empty parent,
    // else in the parent's "profiles" folder (which must exist or wait to be made). A folder
    // that cannot be made now waits to be made. Empty on failure.
    QString getNewKXProfileName(const QString &parentKXProfileName);
    // Draws a free id (no folder there or waiting) without making its folder; *folder is where
    // it would lie.
    QString drawNewKXProfileName(const QString &parentKXProfileName, QString *folder);
    // A free name "<27 capitals and digits>.<suffix>" in the profile's "Images" folder.
    QString getCustomImagesName(const QString &kxProfilePath, const QString &suffix);

    // Where random texts come from; tests replace it to force collisions. An empty function
    // restores the system's random source.
    using RandomTextSource = std::function<QString(quint32 length, bool upper, bool lower)>;
    static void setRandomTextSourceForTesting(RandomTextSource source);

    // ---- Folder format (kxprofilemanager.cpp) ------------------------------------------------
    // An action entry with "Name", "Settings", "State", one state in "States" and "UUID"; no
    // "ActionID" and no "Controller".
    QJsonObject prepareActionJsonObject(const QString &name, const QList<SettingsData> &settings, int state,
                                        const StatesData &statesData, const QString &uuid);
    // Ids taken from manifests, settings and lists name exactly one folder: never empty, never
    // holding a separator or "..".
    static bool isValidProfileId(const QString &id);
    // The folder of a page: the main folder itself when the page id is the main id, else the
    // page's folder in the main folder's "profiles". Empty for an invalid id or an empty path.
    static QString pageFolderPath(const QString &mainKXProfileName, const QString &mainKXProfilePath,
                                  const QString &pageKXProfileName);
    // Whether the path lies inside the profile root.
    static bool isInsideProfileRoot(const QString &path);

    // ---- Reading and repairing manifests (kxprofilemanager_manifest.cpp) ---------------------
    // Reads a manifest after repairing it from its backups, with an "Actions" object and the
    // legacy state keys converted. Never fails: an unusable manifest reads as {"Actions": {}}.
    QJsonDocument readProfile(const QString &manifestPath);
    // Replaces an empty or unreadable manifest by its newer good backup.
    void restoreBackup2(QString manifestPath);
    // What can be known again of a profile folder whose manifest is lost (emptied or cut short,
    // no backup): its name and device from the profile lists, from what the damaged bytes still
    // hold, and from the displayed-profile and displayed-device tables; a free name otherwise.
    // Empty for a folder outside the profile root.
    // A rebuild that may have lost keys (the damaged bytes did not hold them all) is kept to be
    // told (sigSceneRebuilt).
    QJsonObject rebuildManifest(const QString &manifestPath, const QByteArray &damaged);
    // A scene whose manifest (its own or one of its pages' or folders') was rebuilt with keys it
    // may no longer hold. It waits until the window has told the user; telling it once is the
    // window's (rebuiltSceneTold).
    struct RebuiltScene
    {
        QString manifestPath;
        QString scene;      // the scene's name
        QString deviceUUID; // its keypad
        QString serialNumber;
        int keys = 0;             // the keys the rebuilt manifest holds
        bool damagedKept = false; // the damaged file lies beside it (a lost one left nothing)
    };
    static QList<RebuiltScene> rebuiltScenesToTell();
    static void rebuiltSceneTold(const QString &manifestPath);
    // Whether a main profile folder without a manifest is a profile that lost it: it has a
    // backup of the manifest, a page, or the profile lists know it.
    static bool isLostProfile(const QString &profileFolder);
    // The pages of a main profile folder that are still whole, in the order they were made:
    // sub-profiles with a readable manifest that are no folder of a key.
    static QStringList intactPageFolders(const QString &profileFolder);
    // Writes the first backup of every manifest of a profile (main, pages, folders) that has
    // none yet, so a profile is never without one, not even in its first minutes.
    void writeFirstBackup(const QString &profileFolder);
    // Whether manifest bytes hold a JSON object with at least one key.
    static bool isUsableManifest(const QByteArray &bytes);

    // ---- The record beside the profiles (kxprofilemanager_record.cpp) ------------------------
    // Every listed profile's name, keypad model and serial number, and each keypad's profile,
    // in "profiles/.profile-lists.json". It outlives a lost settings file or manifest.
    static QString listsRecordPath();
    // What the record knows of a main profile folder; false when nothing.
    static bool recordedProfile(const QString &kxProfileName, ProfileInformation *found);
    // The main profile the keypad (or, failing that, its model) showed last, when its folder is
    // still there; empty otherwise.
    static QString recordedSelection(const QString &deviceUUID, const QString &deviceSerialNumber);
    // Saves a keypad's profile choice in the settings file and in the record.
    void saveSelection(const QString &deviceUUID, const QString &kxProfileName, const QString &kxProfilePath,
                       const QString &deviceSerialNumber, const QString &marker);

    // ---- Backups (kxprofilemanager_backup.cpp) -----------------------------------------------
    // Repairs every page manifest of one main profile from its backups.
    void restoreBackup(QString kxProfileName);
    // The suffix the next backup run writes: ".A.bak" first after every start, then ".B.bak".
    static QString nextBackupSuffix();

    // ---- Settings of every stored action (kxprofilemanager_settingsedit.cpp) -----------------
    // Offers the settings of every stored action, on a key or a step of one, in every profile
    // folder of the profile root (main profiles with all their pages and folders, key
    // sub-profiles) and every cached profile. The edit gets the action's UUID, its ActionID and
    // its settings and says whether it changed them. Each manifest that changed is written once,
    // in one step, and its cached record changes with it; the manifest paths written come back.
    // A manifest that cannot be read as an object is left alone.
    using SettingsEdit = std::function<bool(const QString &actionUUID, const QString &actionID, QJsonObject &settings)>;
    QStringList editStoredActionSettings(const SettingsEdit &edit);

    // ---- Per-device profile lists and bound applications (kxprofilemanager_lists.cpp) -------
    void insertManifestProfileName(const ProfileInformation &profileInformation);
    void removeManifestProfileName(const ProfileInformation &profileInformation);
    void renameManifestProfileName(const ProfileInformation &profileInformation);
    void saveProfileAppIdentifier(const ProfileInformation &profileInformation);
    // The entries of one physical device (and the test profiles); claims unclaimed entries for
    // a non-empty serial number.
    QList<ProfileInformation> getDeviceSerialNumberProfileNameList(QString deviceUUID, QString deviceSerialNumber);
    // The model's list in the display order kept in "DataCache.db".
    QList<ProfileInformation> getProfileInformationList(const QString &deviceUUID);
    QHash<QString, QList<ProfileInformation>> getManifestProfileNameList();
    void updateDeviceProfileData(const QString &deviceUUID, QList<ProfileInformation> list);
    void updateOrderdeviceUUIDManifestProfileNameList(const QString &deviceUUID, const QList<QString> &kxProfileNames);
    bool existedProfileName(const ProfileInformation &profileInformation);
    QString getNewManifestProfileName(const QString &deviceUUID);
    QString getNewManifestProfileCopyName(const QString &deviceUUID, const QString &name,
                                          const QString &deviceSerialNumber);
    // Models whose new profiles are themes.
    static bool isThemeDevice(const QString &deviceUUID);

    // ---- Pages list and theme background (kxprofilemanager_pages.cpp) ------------------------
    // The "Pages" object of the cached manifest; empty when missing or not cached.
    QJsonObject getProfilePages(const QString &kxProfileName, const QString &kxProfilePath);
    // The cached record, as getProfileData gives it.
    ProfileData getProfilePages_ProfileData(const QString &kxProfileName, const QString &kxProfilePath);
    // Replaces the whole "Pages" object of a cached profile, in the cache and in its manifest.
    void saveProfilePages(const QJsonObject &pages, const QString &kxProfileName, const QString &kxProfilePath);
    // The theme values of a profile: written into the manifest of the given folder (inside the
    // profile root, with a manifest), and into the cached record when the profile is cached.
    void saveThemeBackground(const QString &themeBackground, const QString &kxProfileName,
                             const QString &kxProfilePath);
    void saveThemeBackgroundCover(const QString &themeBackgroundCover, const QString &kxProfileName,
                                  const QString &kxProfilePath);
    void saveThemeRotateAngle(int angle, const QString &kxProfileName, const QString &kxProfilePath);

    // ---- Creating, enumerating, loading and switching profiles ------------------------------
    // (kxprofilemanager_create.cpp, _current.cpp, _load.cpp, _switch.cpp)
    // A new, empty main profile of a device: its folders, its manifest, its cache record and its
    // list entry. The empty record for an unsupported model or when a folder or the manifest
    // cannot be made; nothing half-made stays behind then.
    ProfileData createProfile(const QString &deviceUUID, const QString &deviceSerialNumber);
    // The key sub-profile "btn_<model>" of the fixed buttons, in the profile root: made on the
    // first call, read and cached on every later one.
    ProfileData createBtnProfile(const QString &deviceUUID, const QString &deviceSerialNumber);

    // The manifest of the current device's selected main profile. A selection that names no
    // usable profile is replaced by the device's fallback profile. Empty when there is no
    // current device.
    QJsonDocument loadCurrentProfileData();
    // The cached record of the current page of that profile; the main profile itself when its
    // page list names no other page.
    ProfileData loadCurrentPagesProfileData();
    // The folder names of the main profiles in the profile root, oldest first.
    QList<QString> getAllMainKXProfileNames();
    // The page ids of the selected main profile, in page order, read from its manifest on disk.
    QList<QString> getAllPageKXProfileNames();
    // The selection of the current device: folder name and folder path, empty when none.
    QString getCurrentMainKXProfileName();
    QString getCurrentMainKXProfilePath();
    // The folder paths of getAllPageKXProfileNames, in the same order.
    QList<QString> getAllPageKXProfilePaths();

    // Loads one main profile folder of the profile root (its id ends in ".kxProfile") into the
    // cache, repairing its page list, translating a default scene name and marking keyboard
    // profiles, then loads every sub-profile of its "profiles" folder. The empty record for a
    // refused id or a folder without manifest.
    ProfileData loadProfile(const QString &kxProfileName);
    // Gives a profile that still carries the name of a built-in default scene, in any language,
    // that scene's name in the current language. True when the name was replaced.
    bool needToTranslateProfileName(ProfileData &profileData);
    // Loads one page or folder sub-profile of a main profile into the cache.
    ProfileData loadFolderActionProfile(const QString &mainKXProfileName, const QString &subKXProfileName);
    // Loads a profile folder that lies anywhere (a plugin's own folder), given its full path.
    ProfileData loadPluginFolderActionProfile(const QString &kxProfileName, const QString &kxProfilePath);
    // The cached profile of the given main profile that holds the folder key opening the folder
    // sub-profile; the empty record when none does.
    ProfileData getFolderProfileData(const QString &subKXProfileName, const QString &mainKXProfilePath);

    // The profile a device falls back to when it has no usable choice: its default profile
    // (bound to every application, "*"), else its first usable profile, else a new one. The
    // profile named excludedProfileName (one about to go) is never taken. The empty entry when
    // no profile could be made. Nothing is saved.
    ProfileInformation fallbackProfile(const QString &deviceUUID, const QString &deviceSerialNumber,
                                       const QString &excludedProfileName = QString());

    // A profile choice, made in this one place: the profile named (id and folder path), or the
    // device's fallback profile when none is named, is switched to (switchProfile, with the page
    // when page is given) and saved as the device's choice with the test-profile marker. The
    // profile now chosen comes back for the view to show; the empty record when nothing was
    // switched ("PIN_Spec_Path").
    ProfileData selectProfile(const QString &deviceUUID, const QString &deviceSerialNumber,
                              const QString &kxProfileName, const QString &kxProfilePath,
                              const QString &marker = QString(), int page = 0);
    // The keypad that takes the view made before any keypad of its model connected: the
    // profiles no keypad owns yet were installed for that view, so they become this keypad's
    // before a keypad behind it lists the model's profiles and claims them. The keypad keeps its
    // own choice; one without a choice keeps the profile the view shows (shownName and
    // shownPath) when that is now its own, or gets its fallback. The choice comes back.
    ProfileData adoptUnownedProfiles(const QString &deviceUUID, const QString &deviceSerialNumber,
                                     const QString &shownName, const QString &shownPath);

    // Makes the profile (id and folder path) the device's profile when it belongs to that
    // device: the model matches and the serial number matches, or the profile is a test profile
    // or still unclaimed (it is claimed then). Otherwise the device gets a new profile, recorded
    // as its selection, and the id and path name it on return. The folder path "PIN_Spec_Path"
    // switches nothing.
    ProfileData switchProfile(const QString &deviceUUID, QString &kxProfileName, QString &kxProfilePath,
                              const QString &deviceSerialNumber);
    // The same, and then the page at the 1-based position of the profile's page list becomes
    // its current page (a position outside the list leaves the current page as it is).
    ProfileData switchProfile(const QString &deviceUUID, QString &kxProfileName, QString &kxProfilePath,
                              const QString &deviceSerialNumber, int page);


    // ---- Page and folder sub-profiles, deleting, import and export ---------------------------
    // (kxprofilemanager_pagesub.cpp, _folder.cpp, _delete.cpp, _import.cpp, _importload.cpp,
    // _export.cpp)

    // A new page of a main profile holding the given actions, plus the page-change action that
    // the profile's pages already hold, at the same place. The caller lists the page in
    // "Pages". The empty record on failure, with nothing left on disk.
    ProfileData createPageProfile(const QString &deviceUUID, const QString &mainKXProfileName, QJsonObject actions);
    // The same for a pasted page: its actions get new ids, and each folder key a copy of its
    // folder (a key whose folder cannot be copied opens none), so no two pages share a folder.
    ProfileData copyPageProfile(const QString &deviceUUID, const QString &mainKXProfileName, QJsonObject actions);
    // A new folder sub-profile holding only its back-to-parent key. The caller writes the id
    // into the folder key's "ProfileUUID".
    ProfileData createFolderActionProfile(const QString &deviceUUID, const QString &mainKXProfileName);
    // Copies a folder sub-profile into the target folder (made by the caller) with the folders
    // its own folder keys open, each action with a new id. False on any failure, on a folder id
    // that could leave the profile root and on folder keys that lead back into their own
    // folder; the nested copies made so far are removed again.
    bool pasteFolderActionKXProfile(const QString &sourceMainKXProfilePath, const QString &sourceKXProfileName,
                                    const QString &targetMainKXProfilePath, const QString &targetKXProfileName);
    // Both folders in the current device's selected main profile.
    bool pasteFolderActionKXProfile(const QString &sourceKXProfileName, const QString &targetKXProfileName);
    // Position key of the back-to-parent action in a new folder of the model.
    static QString folderBackKey(const QString &deviceUUID);
    // The picture of back-to-parent keys: the built-in plugin's one in the application's
    // resource folder, else the copy compiled into the program.
    static QString backButtonPicturePath();
    // Gives a copied action entry a new "ActionID", and each of its steps one as well.
    void renewActionIDs(QJsonObject &entry);

    // Delete a main profile, or one page or folder sub-profile with the folders its folder keys
    // open (a chain of any length, cycles included). Ids must name a folder inside the profile
    // root. True when the folder existed and is gone; cache records go with their folders.
    bool deleteProfile(const QString &kxProfileName);
    bool deletePageProfile(const QString &pageKXProfileName, const QString &mainKXProfileName);
    bool deleteFolderActionProfile(const QString &folderKXProfileName, const QString &mainKXProfileName);

    // Loads an unpacked package under its new id: page list and name adapted, serial number
    // cleared, every action id renewed; caches it with its sub-profiles.
    ProfileData loadImportedProfile(const QString &kxProfileName);
    // Moves a folder sub-profile of an imported profile to a new id, following its folder keys.
    ProfileData loadImportedFolderActionProfile(const QString &mainKXProfileName, const QString &oldKXProfileName,
                                                const QString &newKXProfileName);

    // Start unpacking a package into a new profile folder; true when started. The outcome
    // arrives as sigImportProfile (a profile of the current device's model) or a new list entry,
    // or as sigImportProfileFailed (told in the window) with nothing left behind. The flag
    // form (false does nothing) removes the package once it has become a profile.
    bool importProfile(const QString &path);
    bool importProfile(const QString &path, bool removePackage);
    // Imports every package in the model's folder of test profiles in the resource folder.
    void importTestProfile(QString deviceUUID);
    // Moves an imported profile of the current device's hardware family onto the current device.
    void importOriginalProfile(ProfileData &profileData);
    // An imported keyboard profile named "Keyboard" whose list name had to change is renamed
    // "Keyboard_" and loses its keyboard mark.
    void importYiflan8MultiKeyboradProfile(ProfileData &profileData, ProfileInformation &profileInformation);
    // Whether a package with this file suffix is taken; the current-device form takes fewer.
    static bool isImportableSuffix(const QString &suffix, bool currentDeviceForm);

    // Starts packing a folder into a package at the target path; true when started. The outcome
    // arrives as sigExportProfileFinished.
    bool exportProfile(const QString &sourceFolder, const QString &targetPath);

public slots:
    // Tries every write that failed again, in order, with its newest content; also done by the
    // next change.
    void retryUnsavedChanges();

    // ---- Backups (kxprofilemanager_backup.cpp) -----------------------------------------------
    // Writes one generation of backups; run by the main window's backup thread.
    void backupProfile();

    // ---- Actions inside a stored profile (kxprofilemanager_actions.cpp) -----------------------
    // A cell's action in the manifest of the profile it shows (named by id and folder path, and
    // found in the cache). The action's coordinates are its place: "column,row", or
    // "touchbarSubitems,<n>" for item n of the touch strip's "touchbar" entry (which must exist).
    // An action of a fixed button (Controller "btn") goes to the key sub-profile named by its
    // Icon instead. False, with a critical log line, when nothing could be stored.
    //
    // Into the cached manifest only, with the title and image a plugin set; the next write of
    // that manifest takes it to disk.
    bool onUpdateActionTmpData(const QString &tmpCurrentProfileName, const QString &tmpCurrentProfilePath,
                               const ActionData &actionData);
    // Into the cached manifest and the manifest file.
    bool onInsertAction(const QString &tmpCurrentProfileName, const QString &tmpCurrentProfilePath,
                        const ActionData &actionData);
    // Forgets the entry at "column,row". True also when there was none; false when the profile
    // is not cached.
    bool onRemoveAction(const QString &tmpCurrentProfileName, const QString &tmpCurrentProfilePath, qint32 column,
                        qint32 row);
    // The entry at "column,row" with its nested steps and plugin-set title and image; a record
    // whose coordinates are the position and whose fields are empty when there is no entry, and
    // an unplaced default record ("-1,-1") when the profile is not cached.
    ActionData onGetAction(const QString &tmpProfileName, const QString &tmpProfilePath, qint32 column, qint32 row);
    // On a device of the keyboard family (the current device), stores the family's three default
    // actions into the profile; does nothing on other devices.
    void addYiflan8ProDefaultActionsToProfile(const QString &kxProfileName, const QString &kxProfilePath);


    // ---- Import slots (kxprofilemanager_import.cpp) ----------------------------------------
    // Imports a package for the current device without announcing it, named like any import.
    bool onImportProfile_CurrentDev(QString profile);

signals:
    // A write of the user's data (a manifest, a folder, the settings, an import) failed where
    // every write had worked: said once for a run of failures, with the folder and the reason in
    // words. The changes stay in the window and wait to be saved.
    void sigSaveFailed(const QString &folder, const QString &reason);
    // Every write that had failed is now saved.
    void sigUnsavedChangesSaved();
    // A scene was rebuilt with keys it may no longer hold (rebuiltScenesToTell); from any thread.
    void sigSceneRebuilt();
    // An import that was started and then failed; nothing of it is left in the profile root.
    void sigImportProfileFailed(const QString &packagePath, const QString &reason);
    // An import that was started and became the profile in that folder.
    void sigImportProfileFinished(const QString &packagePath, const QString &profileFolder);
    // The end of an export: whether the package now lies at the target path.
    void sigExportProfileFinished(bool ok, const QString &targetPath);

signals:
    void sigImportProfile(QString deviceUUID, ProfileInformation profileInformation);
    bool sigImportProfile_CurrentDev(QString profile);

public:
    // Scratch records of the property inspector and the device view; the store neither reads,
    // writes nor saves them.
    QMap<QString, QJsonObject> tmpActionSettings; // cell coordinates -> settings last edited
    QMap<QString, int> tmpPageIndexes;            // cell coordinates -> 0-based page index chosen
    QJsonObject openAppsGreySettings;             // settings of the first open-applications action
    // How many profiles the profile panel lists for the device shown; written by the panel. Key
    // cells refuse the profile-rotate action while it is below 2.
    int displayedProfileCount = 0;

private:
    explicit KXProfileManager(QObject *parent = nullptr);
    ~KXProfileManager() override;

    // Random text from the current source.
    static QString randomText(quint32 length, bool upper, bool lower);
    // Registers or unregisters an entry's bound applications with the front-application monitor.
    static void registerApplications(const ProfileInformation &profileInformation);
    static void unregisterApplications(const ProfileInformation &profileInformation);
    // Shared procedure of renaming and storing the bound applications.
    void replaceListedProfile(const ProfileInformation &profileInformation, bool bindings);
    // The listed entry of a profile folder id, if any list holds it.
    bool findListedProfile(const QString &kxProfileName, ProfileInformation *found);

    static KXProfileManager *instancePointer;

    static QJsonObject readListsRecord();
    // Writes the record from the lists (unchanged records are not written again), with the
    // keypad's choice when one is given.
    void writeListsRecord(const QString &deviceUUID = QString(), const QString &deviceSerialNumber = QString(),
                          const QString &selectedProfileName = QString());

    QList<ProfileData> profileDataList;
    QRecursiveMutex profileDataMutex; // guards profileDataList
    QHash<QString, QList<ProfileInformation>> deviceUUIDManifestProfileNameList;
    // Guards deviceUUIDManifestProfileNameList: the main thread changes it while the backup
    // thread copies it. Held only around reading or replacing the hash, never across a call out.
    QMutex profileListMutex;
};
