#pragma once

#include "profile/actiondata.h"

#include <QDateTime>
#include <QJsonObject>
#include <QString>
#include <QTemporaryDir>

#include <memory>

class QDrag;
class QMimeData;
class QObject;

// The forms in which an action travels by drag and drop.
//
// - Catalogue drag: a QMimeData without any MIME format, object name "kxAction", the chosen
//   catalogue entry in four dynamic properties ("kxActionData": the manifest's action object,
//   "kxPluginData": the whole manifest, "kxPluginDirPath": the folder holding the plugin folder,
//   "kxPluginName": the plugin folder name). Nothing outside the application can read it.
// - Cell drag: a QMimeData whose parent object is the source cell, with a text (the cell's
//   resolved file path, else the marker "kxActionCanvasLabel") and exactly one file URL, that
//   of an action package; to other applications it is a plain drag of one file. The first cell
//   that accepts it names it "kxActionCanvasLabel".
// - Action package (ActionPackage below): a zip file "<Name>_yyyyMMddhhmmss.KXAction" holding
//   "manifest.json", "Images" and, for a folder action, "profiles/<id>" at its top level.
namespace ActionDragData {

inline constexpr const char *CatalogueObjectName = "kxAction";
inline constexpr const char *CellObjectName = "kxActionCanvasLabel";
inline constexpr const char *CellMarkerText = "kxActionCanvasLabel";
inline constexpr const char *ActionDataProperty = "kxActionData";
inline constexpr const char *PluginDataProperty = "kxPluginData";
inline constexpr const char *PluginDirPathProperty = "kxPluginDirPath";
inline constexpr const char *PluginNameProperty = "kxPluginName";

// One catalogue entry as a drag carries it.
struct CatalogueEntry
{
    QJsonObject action;   // the action's object of the manifest's "Actions"
    QJsonObject manifest; // the whole plugin manifest
    QString pluginsRoot;  // the folder that holds the plugin folder (native separators)
    QString pluginName;   // the plugin folder name, not the action UUID
};

// The data of a catalogue drag; the caller (the QDrag) owns it.
QMimeData *createCatalogueMimeData(const CatalogueEntry &entry);
bool isCatalogueDrag(const QMimeData *mimeData);
// The entry a catalogue drag carries; empty members for anything else.
CatalogueEntry readCatalogueDrag(const QMimeData *mimeData);
// The carried action read with the manifest-form reader.
ActionData catalogueActionData(const QMimeData *mimeData);

// The data of a cell drag, parented to the source cell; packagePath is the action package file.
QMimeData *createCellMimeData(QObject *sourceCell, const QString &resolvedTargetPath, const QString &packagePath);
// The source cell of a cell drag (its parent object); null for other data.
QObject *cellDragSource(const QMimeData *mimeData);

// A cell drag while it runs. The drag may outlive its cell (a keypad unplugged, a view closed
// during the drag): a cell that goes calls cellGoing, which ends the drag and hands its data to
// the drag alone, so that nothing is deleted twice and no target takes a drag of a cell that is
// gone.
class RunningCellDrag
{
public:
    explicit RunningCellDrag(QDrag *drag);
    ~RunningCellDrag();
    RunningCellDrag(const RunningCellDrag &) = delete;
    RunningCellDrag &operator=(const RunningCellDrag &) = delete;
};
void cellGoing(QObject *cell);

} // namespace ActionDragData

// One action package, built for one drag of a cell. The temporary folder that holds the work
// folder and the package lives as long as this object.
class ActionPackage
{
public:
    ActionPackage();
    ~ActionPackage();
    ActionPackage(const ActionPackage &) = delete;
    ActionPackage &operator=(const ActionPackage &) = delete;

    // "<Name>_yyyyMMddhhmmss.KXAction". Characters that cannot stand in a file name (separators,
    // control characters, and a name made only of dots) become "_", so the file always lies in
    // the folder it is written to.
    static QString packageFileName(const QString &actionName, const QDateTime &when);

    // Whether a state's image name may be looked up in a profile's "Images" folder: a plain
    // file name, never a path.
    static bool isPlainImageName(const QString &name);

    // Builds the package of a cell's action: the record with its Controller set to the cell's
    // controller written as "manifest.json" (profile form, indented), the state images found in
    // currentProfileFolder/Images copied to "Images", and for a folder action the child profile
    // mainProfileFolder/profiles/<Settings "ProfileUUID"> copied to "profiles/<id>" (nothing
    // when the action names no child). Secrets typed into a password action stay behind.
    // Packs on the calling thread without an event loop, so the file exists when this returns
    // true and nothing else runs meanwhile. False, with a log line,
    // when a folder cannot be made or the archive cannot be written.
    bool build(const ActionData &action, const QString &controller, const QString &currentProfileFolder,
               const QString &mainProfileFolder, const QDateTime &when = QDateTime::currentDateTime());

    QString packagePath() const { return m_packagePath; }
    QString workFolder() const;

    // Reads an action package: unpacks it safely into a temporary folder and reads
    // "manifest.json" at the top or inside a single top folder. The unpacked folder (with its
    // "Images" and "profiles") is kept in *unpackedFolder's owner, which the caller keeps as
    // long as it needs the files. False when the archive is damaged, hostile or holds no
    // action.
    static bool read(const QString &packageFile, ActionData *action,
                     std::unique_ptr<QTemporaryDir> *unpackedFolder = nullptr, QString *actionFolder = nullptr);

private:
    std::unique_ptr<QTemporaryDir> m_dir;
    QString m_packagePath;
};
