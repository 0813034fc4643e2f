/*
 * Turns a model key into the ordered list of cells that its on-screen replica shows. The key and
 * its origin type pick a Family, the family picks a Form, and the form picks one plan function,
 * which adds cells to a shared Plan through Builder. A cell gets its location either from a
 * software index that the location mapper translates or as a fixed number. Cells are listed in the
 * order they are added, so moving a loop in a plan function changes the result. The remaining
 * functions are small stateless rules for page buttons, the starting direction and keyboard
 * pictures.
 */
#include "devicemodel/replicalayout.h"

#include "devicemodel/modelgroups.h"
#include "devicemodel/modelrows.h"
#include "devicemodel/utilities_keylayout_tables.h"
#include "devicemodel/utilities_keylayout.h"
#include "edition/devicedatasheet.h"

#include <QJsonArray>

#include <initializer_list>

namespace ReplicaLayout {

namespace {

// Compares whole strings, letter case included, so each accepted spelling has to be listed.
bool among(const QString &key, std::initializer_list<QStringView> keys)
{
    for (const QStringView &k : keys) {
        if (k == key)
            return true;
    }
    return false;
}

// Builds the cells of one plan.
class Builder
{
public:
    // Both arguments are kept as references, so the plan and the mapper must outlive the builder.
    // plan() meets this by using the builder only within its own call.
    Builder(Plan &plan, const LocationMapper &map)
        : m_plan(plan)
        , m_map(map)
    {
    }

    // A cell whose location comes from its software index.
    PlannedCell &mapped(int index, const QString &controller, QSize size, Group group, int row, int column)
    {
        PlannedCell cell;
        cell.softwareIndex = index;
        // With an empty mapper the location is index + 1, so index 0 gives location 1 and index 14
        // gives location 15.
        cell.location = m_map ? m_map(index) : index + 1;
        return add(cell, controller, size, group, row, column);
    }

    // A cell at a fixed location, never passed through the model's key table.
    PlannedCell &fixed(int location, const QString &controller, QSize size, Group group, int row, int column)
    {
        PlannedCell cell;
        cell.location = location;
        return add(cell, controller, size, group, row, column);
    }

    // A key grid filled row by row, columns left to right; index(row, column) gives the software
    // index of each cell.
    void grid(int rows, int columns, int spacing, QSize size, const std::function<int(int, int)> &index)
    {
        // The geometry describes only the key grid. Cells added outside this method, such as knobs
        // or extra keys, are not counted in it.
        m_plan.gridRows = rows;
        m_plan.gridColumns = columns;
        m_plan.gridSpacing = spacing;
        for (int r = 0; r < rows; ++r) {
            for (int c = 0; c < columns; ++c)
                mapped(index(r, c), keypad(), size, Group::KeyGrid, r, c);
        }
    }

    // Numbers the cells without gaps: in a grid of 3 rows and 5 columns, row 2, column 4 gets
    // index 5 * 2 + 4 = 14.
    void rowMajorGrid(int rows, int columns, int spacing, QSize size)
    {
        grid(rows, columns, spacing, size, [columns](int r, int c) { return columns * r + c; });
    }

    static QString keypad() { return QStringLiteral("Keypad"); }
    static QString knob() { return QStringLiteral("Knob"); }

private:
    // Stores a copy of the cell and returns a reference to that copy, so callers can set further
    // fields on it. The next append may move the list's storage, so the reference must not be used
    // after another cell is added.
    PlannedCell &add(PlannedCell &cell, const QString &controller, QSize size, Group group, int row, int column)
    {
        cell.controller = controller;
        cell.size = size;
        cell.group = group;
        cell.row = row;
        cell.column = column;
        m_plan.cells.append(cell);
        return m_plan.cells.last();
    }

    Plan &m_plan;
    const LocationMapper &m_map;
};

const QSize key76(76, 76);
const QSize key64(64, 64);

// Handles the families whose form is KeyGrid. A family given that form without a case here would
// end in the default branch and get a plan with no cells.
void planKeyGrid(Family family, Builder &b)
{
    switch (family) {
    case Family::Xustor338: b.rowMajorGrid(3, 5, 16, key76); break;
    case Family::Kvegev534:
        b.rowMajorGrid(3, 5, 16, key76);
        // The grid has used indexes 0 to 14, so the extra keys continue with 15 to 17 and still
        // pass through the mapper.
        for (int i = 0; i < 3; ++i)
            b.mapped(15 + i, Builder::keypad(), QSize(50, 50), Group::ExtraRow, 0, i);
        break;
    case Family::Xustor338S:
        b.rowMajorGrid(3, 5, 16, key64);
        for (int i = 0; i < 3; ++i) // right of the keys, top to bottom
            b.fixed(16 + i, QStringLiteral("Information"), key64, Group::ScreenPanel, 0, i);
        break;
    case Family::Vavral471_1:
        b.rowMajorGrid(3, 5, 16, key64);
        for (int i = 0; i < 3; ++i) // left of the keys, top to bottom: 18, 17, 16
            b.fixed(18 - i, QStringLiteral("Information"), key64, Group::ScreenPanel, 0, i);
        break;
    case Family::Trobex47:
        b.rowMajorGrid(5, 3, 16, key64);
        for (int i = 0; i < 3; ++i) // above the keys, left to right
            b.fixed(16 + i, QStringLiteral("Information"), key64, Group::ScreenPanel, 0, i);
        break;
    case Family::Vubril233: b.rowMajorGrid(3, 2, 20, key64); break;
    case Family::VubrilDash233: b.rowMajorGrid(3, 2, 20, key76); break;
    case Family::Nuvram142: b.rowMajorGrid(5, 3, 16, key64); break;
    case Family::Bajem90Mini: b.rowMajorGrid(2, 3, 16, key76); break;
    default: break;
    }
}

// The two families of this form differ in grid size: Bajem90 has 4 * 8 = 32 keys and no knobs, the
// other has 15 keys and three knobs at fixed locations.
void planScreenBehindKeys(Family family, Builder &b, Plan &plan)
{
    if (family == Family::Bajem90) {
        b.rowMajorGrid(4, 8, 16, QSize(52, 52));
    } else {
        b.rowMajorGrid(3, 5, 16, key64);
        for (int i = 0; i < 3; ++i) // the knob column, 16 at the top
            b.fixed(16 + i, Builder::knob(), QSize(51, 51), Group::Knob, 0, i);
    }
    // Runs after the cells are added because it edits those already in the plan. The group test
    // leaves knob cells at -1, so they take no key gap.
    for (PlannedCell &cell : plan.cells) {
        if (cell.group == Group::KeyGrid)
            cell.keySliceGap = 16;
    }
}

void planKrezek7(const QString &modelKey, Builder &b)
{
    // The key is needed here because one family covers both sizes: a scene model has two key rows,
    // the others three. Without the skipped indexes the third row would be 6 to 8; with them it is
    // 9 to 11.
    const bool sceneModel = ModelGroups::isKrezek7SceneModel(modelKey);
    // The third row of the three-row models skips the indexes 6 to 8.
    b.grid(sceneModel ? 2 : 3, 3, 20, key76, [](int r, int c) { return 3 * r + c + (r == 2 ? 3 : 0); });
    // The knobs sit at locations 7 to 9 in both sizes. By the plain index + 1 rule these are the
    // locations of the skipped indexes 6 to 8, so keys and knobs do not collide there.
    b.fixed(7, Builder::knob(), QSize(112, 112), Group::Knob, 0, 0); // the big knob
    b.fixed(8, Builder::knob(), QSize(60, 60), Group::Knob, 0, 1);
    b.fixed(9, Builder::knob(), QSize(60, 60), Group::Knob, 0, 2);
}

// Since the strip is added first, a cell's position in the list is not its software index: the key
// with index 0 stands at position 3, after the three strip cells at locations 16 to 18.
void planMequal71(Builder &b)
{
    // The small strip above the keys comes first; its right-hand cell is a knob.
    for (int i = 0; i < 3; ++i) {
        PlannedCell &cell = b.fixed(16 + i, i == 2 ? Builder::knob() : Builder::keypad(), QSize(36, 36),
                                    Group::KnobStrip, 0, i);
        cell.objectName = QStringLiteral("PastedUI_Infomation");
    }
    b.rowMajorGrid(5, 3, 15, QSize(50, 50));
}

void planDrijom52(Builder &b)
{
    // The ten keys take indexes 0 to 9 and the four knob cells continue with 10 to 13, so the
    // strip's mapped indexes depend on the grid's size.
    b.rowMajorGrid(2, 5, 16, key64);
    for (int i = 0; i < 4; ++i)
        b.mapped(10 + i, Builder::knob(), key64, Group::KnobStrip, 0, i);
}

void planZatrek77(Builder &b, Plan &plan)
{
    b.rowMajorGrid(2, 5, 16, key64);
    // This loop must stay before the strip is added. At this point the plan holds only the ten
    // keys; run later, it would give the strip cells a key gap as well.
    for (PlannedCell &cell : plan.cells)
        cell.keySliceGap = 16;
    // The strip gap is set through the returned reference while the cell is still the last one in
    // the list. A gap of 0 means the strip picture is cut without space between cells, while the
    // default -1 would leave the gap unset.
    for (int i = 0; i < 4; ++i)
        b.mapped(10 + i, Builder::knob(), QSize(100, 64), Group::KnobStrip, 0, i).stripSliceGap = 0;
}

void planYiflan8Pro(Builder &b, Plan &plan)
{
    b.rowMajorGrid(2, 3, 6, QSize(46, 46));
    // The knobs follow the six keys with indexes 6 to 8. They are listed like other cells but
    // marked as not sending a picture.
    for (int i = 0; i < 3; ++i) {
        PlannedCell &knob = b.mapped(6 + i, Builder::knob(), QSize(41, 41), Group::Knob, 0, i);
        knob.sendsImage = false;
    }
    // Comes last so that the object name reaches all nine cells, the knobs included.
    for (PlannedCell &cell : plan.cells)
        cell.objectName = QStringLiteral("Yiflan8UKnow");
}

// Lays out 65 cells: panel A takes indexes 0 to 19, panel B 20 to 39, the five keys under the knob
// screen 40 to 44, and panel C 45 to 64. It does not use grid(), so the plan's grid geometry stays
// at 0.
void planXudrak(Builder &b)
{
    const QSize size(48, 48);
    // A panel has two rows of ten keys, numbered row by row from `first`. In panel C, row 1,
    // column 3 gets 45 + 10 + 3 = 58.
    auto panel = [&](int first, Group group) {
        for (int r = 0; r < 2; ++r) {
            for (int c = 0; c < 10; ++c)
                b.mapped(first + 10 * r + c, Builder::keypad(), size, group, r, c);
        }
    };
    panel(0, Group::KeyPanelA);
    panel(20, Group::KeyPanelB);
    for (int i = 0; i < 5; ++i) // under the knob screen, between panels B and C in the numbering
        b.mapped(40 + i, Builder::keypad(), size, Group::KnobRowKeys, 0, i);
    panel(45, Group::KeyPanelC);
}

// Each row of six indexes is split over three groups, so grid() does not fit and the geometry is
// set by hand: only the four middle columns count as the key grid.
void planKvasalVralo88(Builder &b, Plan &plan)
{
    plan.gridRows = 3;
    plan.gridColumns = 4;
    plan.gridSpacing = 16;
    for (int r = 0; r < 3; ++r) {
        for (int c = 0; c < 6; ++c) {
            // In row 1 the indexes run from 6 to 11: 6 goes to the left panel, 7 to 10 become grid
            // columns 0 to 3, and 11 goes to the right panel. The columns are shifted by one
            // because the left panel takes the first position.
            const int index = 6 * r + c;
            if (c == 0)
                b.mapped(index, Builder::knob(), key64, Group::LeftPanel, r, 0);
            else if (c == 5)
                b.mapped(index, Builder::knob(), key64, Group::RightPanel, r, 0);
            else
                b.mapped(index, Builder::keypad(), key64, Group::KeyGrid, r, c - 1);
        }
    }
    // The scene buttons keep their own locations whatever the model's key table says.
    for (int i = 0; i < 7; ++i) {
        // The seven buttons take locations 20 to 26 and refuse drops.
        PlannedCell &button = b.fixed(20 + i, QStringLiteral("btn"), QSize(32, 32), Group::ButtonRow, 0, i);
        button.acceptsDrops = false;
    }
}

} // namespace

// The origin type is cast to int because the other overload compares it with plain numbers, which
// lets a caller pass one without a datasheet lookup.
Family familyOf(const QString &modelKey)
{
    return familyOf(modelKey, static_cast<int>(DeviceDatasheet::getOriginType(modelKey)));
}

// The order of the tests is part of the rule, since a model can satisfy more than one. Origin type
// 10, for example, wins over the key rules below it but not over the ReplicaXustor338 group above
// it. Check a new rule against those before and after it.
Family familyOf(const QString &modelKey, int originType)
{
    if (KXModelTables::isInGroup(modelKey, KXModelTables::ReplicaXustor338))
        return Family::Xustor338;
    if (originType == 10 || ModelGroups::isBajem90Model(modelKey))
        return Family::Bajem90;
    if (ModelGroups::isKvegev534Family(modelKey))
        return Family::Kvegev534;
    if (KXModelTables::layoutSetB().contains(modelKey))
        return Family::Xustor338S;
    if (ModelGroups::isFeflev961Family(modelKey))
        return Family::Feflev961;
    if (among(modelKey, {u"Vavral471-1", u"Vavral471_1V3"}))
        return Family::Vavral471_1;
    if (modelKey == u"Trobex-47")
        return Family::Trobex47;
    if (modelKey == u"Vubril233")
        return Family::Vubril233;
    // Both groups share one family; planKrezek7 tells them apart again by the model key.
    if (ModelGroups::isKrezek7Family(modelKey) || ModelGroups::isKrezek7SceneModel(modelKey))
        return Family::Krezek7;
    if (modelKey == u"Vubril-233")
        return Family::VubrilDash233;
    if (ModelGroups::isZatrek77Family(modelKey))
        return Family::Zatrek77;
    if (ModelGroups::isYiflan8ProFamily(modelKey))
        return Family::Yiflan8Pro;
    if (modelKey == u"Drijom_52")
        return Family::Drijom52;
    if (modelKey == u"Kvasal-Vralo88")
        return Family::KvasalVralo88;
    if (ModelGroups::isNuvram142Family(modelKey))
        return Family::Nuvram142;
    if (ModelGroups::isMequal71Family(modelKey))
        return Family::Mequal71;
    // Has to come before the test for origin type 13: a screen-mode model with that type gets
    // Vipel107, and only the rest reach Type13.
    if (ModelGroups::isScreenModeModel(modelKey))
        return Family::Vipel107;
    if (originType == 13)
        return Family::Type13;
    if (modelKey == u"XUDRAK")
        return Family::Xudrak;
    if (modelKey == u"Bajem90Mini")
        return Family::Bajem90Mini;
    return Family::None;
}

// The switch has no default, so a compiler that warns about unhandled enumerators can point out a
// new family. The return after it covers values outside the enum.
QString familyName(Family family)
{
    switch (family) {
    case Family::None: return QStringLiteral("None");
    case Family::Xustor338: return QStringLiteral("Xustor338");
    case Family::Kvegev534: return QStringLiteral("Kvegev534");
    case Family::Xustor338S: return QStringLiteral("Xustor338S");
    case Family::Vavral471_1: return QStringLiteral("Vavral471-1");
    case Family::Trobex47: return QStringLiteral("Trobex-47");
    case Family::Vubril233: return QStringLiteral("Vubril233");
    case Family::VubrilDash233: return QStringLiteral("Vubril-233");
    case Family::Nuvram142: return QStringLiteral("Nuvram142");
    case Family::Bajem90Mini: return QStringLiteral("Bajem90Mini");
    case Family::Bajem90: return QStringLiteral("Bajem90");
    case Family::Feflev961: return QStringLiteral("Feflev961");
    case Family::Krezek7: return QStringLiteral("Krezek7");
    case Family::Mequal71: return QStringLiteral("Mequal71");
    case Family::Drijom52: return QStringLiteral("Drijom_52");
    case Family::Zatrek77: return QStringLiteral("Zatrek77");
    case Family::Yiflan8Pro: return QStringLiteral("Yiflan8Pro");
    case Family::Xudrak: return QStringLiteral("XUDRAK");
    case Family::KvasalVralo88: return QStringLiteral("Kvasal-Vralo88");
    case Family::Vipel107: return QStringLiteral("Vipel107");
    case Family::Type13: return QStringLiteral("Type13");
    }
    return QString();
}

// A new family does not record the direction until it is added to this list.
bool recordsDisplayDirection(Family family)
{
    switch (family) {
    case Family::Xustor338S:
    case Family::Vavral471_1:
    case Family::Trobex47:
    case Family::Feflev961:
    case Family::Drijom52:
    case Family::Zatrek77: return true;
    default: return false;
    }
}

// Besides the family's own enumerator, a new family needs a case here; otherwise it falls to
// Form::None and its replica has no cells.
Form formOf(Family family)
{
    switch (family) {
    case Family::None: return Form::None;
    case Family::Xustor338:
    case Family::Kvegev534:
    case Family::Xustor338S:
    case Family::Vavral471_1:
    case Family::Trobex47:
    case Family::Vubril233:
    case Family::VubrilDash233:
    case Family::Nuvram142:
    case Family::Bajem90Mini: return Form::KeyGrid;
    case Family::Bajem90:
    case Family::Feflev961: return Form::ScreenBehindKeys;
    case Family::Krezek7: return Form::Krezek7;
    case Family::Mequal71: return Form::Mequal71;
    case Family::Drijom52: return Form::Drijom52;
    case Family::Zatrek77: return Form::TouchStrip;
    case Family::Yiflan8Pro: return Form::Yiflan8Pro;
    case Family::Xudrak: return Form::Xudrak;
    case Family::KvasalVralo88: return Form::SceneButtons;
    case Family::Vipel107: return Form::Vipel107;
    case Family::Type13: return Form::Type13;
    }
    return Form::None;
}

bool hidesStripSlideButtons(const QString &modelKey)
{
    return modelKey == u"JITEMPRO";
}

bool isKrezek7LabelSceneModel(const QString &modelKey)
{
    return modelKey == u"Fijed83Krezek7" || modelKey == u"Fijed83Krezek7V25";
}

// Compares all twelve fields by hand. A field added to PlannedCell must be added here too, or
// plans that differ only in it would count as equal.
bool PlannedCell::operator==(const PlannedCell &other) const
{
    return location == other.location && softwareIndex == other.softwareIndex && controller == other.controller
           && size == other.size && group == other.group && row == other.row && column == other.column
           && objectName == other.objectName && keySliceGap == other.keySliceGap && stripSliceGap == other.stripSliceGap
           && sendsImage == other.sendsImage && acceptsDrops == other.acceptsDrops;
}

// The lambda may hold the key by reference because the mapper is called only while the plan is
// built and is not stored in the result.
Plan plan(const QString &modelKey)
{
    return plan(familyOf(modelKey), modelKey,
                [&modelKey](int index) { return Utilities::mapToDeviceLocation(modelKey, index); });
}

Plan plan(Family family, const QString &modelKey, const LocationMapper &mapLocation)
{
    // Family, direction and form are filled in before any cell. The family is passed on only to
    // forms that serve several families, and the model key only to planKrezek7.
    Plan result;
    result.family = family;
    result.recordsDirection = recordsDisplayDirection(family);
    result.form = formOf(family);
    Builder b(result, mapLocation);
    switch (result.form) {
    case Form::None: break;
    case Form::KeyGrid: planKeyGrid(family, b); break;
    case Form::ScreenBehindKeys: planScreenBehindKeys(family, b, result); break;
    case Form::Krezek7: planKrezek7(modelKey, b); break;
    case Form::Mequal71: planMequal71(b); break;
    case Form::Drijom52: planDrijom52(b); break;
    case Form::TouchStrip: planZatrek77(b, result); break;
    case Form::Yiflan8Pro: planYiflan8Pro(b, result); break;
    case Form::Xudrak: planXudrak(b); break;
    case Form::SceneButtons: planKvasalVralo88(b, result); break;
    case Form::Vipel107: b.rowMajorGrid(3, 4, 16, key76); break;
    case Form::Type13: b.rowMajorGrid(4, 3, 16, key76); break;
    }
    return result;
}

// Builds the whole plan on each call and searches it in order, so the first cell wins if two
// locations share coordinates. The result is a copy and does not depend on the temporary plan.
std::optional<PlannedCell> cellShowing(const QString &modelKey, QPoint coordinates)
{
    // A cell keeps its key under the coordinates of its location, as the page's records do.
    for (const PlannedCell &cell : plan(modelKey).cells) {
        if (Utilities::getCoordinatesByLocation(modelKey, cell.location) == coordinates)
            return cell;
    }
    return std::nullopt;
}

int pageButtonCount(const QJsonObject &pages, const QString &editionId)
{
    // The edition is tested first, so the profile's pages are not read for it.
    if (editionId == u"VRIHO")
        return 6;
    // A missing or non-array value becomes an empty array with size 0, which the next line turns
    // into 1. Three pages give 3.
    const qsizetype count = pages.value(QStringLiteral("Pages")).toArray().size();
    return count > 0 ? int(count) : 1;
}

// Only decides; sending and storing are left to the caller, who reads sendLeftAndStore. `value` is
// ignored when nothing is stored.
DirectionStart directionAtStart(bool stored, int value, bool deviceOpen)
{
    DirectionStart start;
    if (!stored) {
        if (deviceOpen) {
            start.sendLeftAndStore = true;
            start.highlight = DirectionHighlight::Left;
        }
        return start;
    }
    // A stored value such as 2 passes both tests and leaves the highlight at None, with nothing to
    // send.
    if (value == 1)
        start.highlight = DirectionHighlight::Right;
    else if (value == 0)
        start.highlight = DirectionHighlight::Left;
    return start;
}

QString wideKeyboardPicture(int layoutIndex, bool windows)
{
    switch (layoutIndex) {
    case 0:
        return windows ? QStringLiteral(":/images/Yiflan8pro/Gekvi40win.png")
                       : QStringLiteral(":/images/Yiflan8pro/Gekvi40mac.png");
    case 1:
        return windows ? QStringLiteral(":/images/yiflan8_jap_win.png")
                       : QStringLiteral(":/images/yiflan8_jap_mac.png");
    case 2:
        return windows ? QStringLiteral(":/images/yiflan8_eur_win.png")
                       : QStringLiteral(":/images/yiflan8_eur_mac.png");
    default: return QString();
    }
}

// The range test comes first so that an unknown layout stays unknown: 5 with "Yiflan8ProUS"
// remains 5, for which wideKeyboardPicture returns an empty path. Layout 1 with "Yiflan8ProEU"
// becomes 2.
int wideKeyboardLayout(int layoutIndex, const QString &selectedDevice)
{
    if (layoutIndex < 0 || layoutIndex > 2)
        return layoutIndex;
    if (selectedDevice == u"Yiflan8ProUS")
        return 0;
    if (selectedDevice == u"Yiflan8ProEU")
        return 2;
    return layoutIndex;
}

} // namespace ReplicaLayout
