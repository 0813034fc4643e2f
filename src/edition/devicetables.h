#pragma once

#include "edition/devicedatasheet.h"

#include <QString>
#include <QStringView>
#include <QtGlobal>

// The constant device tables behind KXCoreConfiguration and DeviceDatasheet. Model keys and
// display names are kept exactly as the products spell them: blanks at either end, the en dash,
// "™" and CJK text are part of the strings. Rows keep their order where order decides a lookup.
namespace KXDeviceTables {

// A read-only view of one constant table.
template <typename T>
struct Rows
{
    const T *first = nullptr;
    qsizetype count = 0;
    const T *begin() const { return first; }
    const T *end() const { return first + count; }
    qsizetype size() const { return count; }
    const T &operator[](qsizetype i) const { return first[i]; }
};

template <typename T, qsizetype N>
constexpr Rows<T> rowsOf(const T (&rows)[N])
{
    return Rows<T>{rows, N};
}

struct KeyAndName
{
    QStringView key;
    QStringView name;
};

// A model whose display name depends on the running edition: the first candidate that the
// edition supports, else the fallback.
struct EditionNamedModel
{
    QStringView key;
    Rows<QStringView> candidates;
    QStringView fallback;
};

// ---- Display names --------------------------------------------------------------------------
// Models whose display name is the key itself.
Rows<QStringView> sameNameModels();
// Models with a display name of their own.
Rows<KeyAndName> ownNameModels();
// The three models named by the running edition.
Rows<EditionNamedModel> editionNamedModels();
// The entry of a model named by the edition, or null.
const EditionNamedModel *findEditionNamedModel(QStringView key);
// The first candidate that the running edition supports, else the fallback. Every refused
// candidate is a negative support decision, with its effects.
QString chooseEditionName(const EditionNamedModel &model);
// Further names of the reverse lookup (name -> key), beyond the fixed display names.
Rows<KeyAndName> extraReverseNames();

// ---- Catalogue ------------------------------------------------------------------------------
struct CatalogueEntry
{
    QStringView key;
    QStringView name;
    int columns;
    int rows;
};
// The catalogue's grids of the three models named by the edition.
struct CatalogueGrid
{
    QStringView key;
    int columns;
    int rows;
};
Rows<CatalogueEntry> catalogueFixedEntries();
Rows<CatalogueGrid> catalogueEditionNamedGrids();

// ---- Key grid list of getDeviceInfoSize -----------------------------------------------------
// One step of the ordered list: a model key, or (when family is not Unmapped) a family test.
struct GridStep
{
    QStringView key;
    DeviceOriginType family;
    int columns;
    int rows;
};
Rows<GridStep> gridSteps();

// ---- Names known to the firmware update tool ------------------------------------------------
// One table for both lookups of an update-tool name: the edition configuration's (which falls
// back to the display name) and the device model tables' (which falls back to "UnKnow"). They
// know mostly the same rows; each row says which of them knows it.
enum UpdateToolLookups : unsigned {
    CatalogueLookup = 1,   // KXCoreConfiguration::GetDevNameFromUpdateTool
    ModelTablesLookup = 2, // Utilities::GetDevNameFromUpdateTool
    BothLookups = CatalogueLookup | ModelTablesLookup,
};
struct UpdateToolName
{
    QStringView key;
    QStringView name; // empty: the model key itself
    unsigned lookups;
};
Rows<UpdateToolName> updateToolNames();
// The rows one lookup knows: the models named by their own key, and the renamed models.
Rows<QStringView> updateToolSameNames(UpdateToolLookups lookup);
Rows<KeyAndName> updateToolRenames(UpdateToolLookups lookup);

// ---- USB ids and families -------------------------------------------------------------------
struct VpidRow
{
    QStringView uuid;
    quint32 vid;
    quint32 pid;
};
Rows<VpidRow> vpidRows();

struct FamilyRow
{
    QStringView key;
    DeviceOriginType type;
};
Rows<FamilyRow> familyRows();

} // namespace KXDeviceTables
