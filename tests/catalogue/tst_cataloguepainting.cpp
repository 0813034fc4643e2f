#include "cataloguetestsupport.h"

#include "catalogue/pluginmarks.h"

#include <QImage>
#include <QPainter>
#include <QStyleOptionViewItem>
#include <QTest>

using namespace CatalogueTest;

namespace {

// Paints one row through the list's painter into an image, as the view would.
void paintRow(KXActionTreeWidget &tree, QTreeWidgetItem *row, bool mouseOver, const QRect &rect = QRect(0, 0, 260, 40))
{
    QImage image(rect.right() + 1, rect.bottom() + 1, QImage::Format_ARGB32);
    QPainter painter(&image);
    QStyleOptionViewItem option;
    option.rect = rect;
    option.state = QStyle::State_Enabled;
    if (mouseOver)
        option.state |= QStyle::State_MouseOver;
    const QModelIndex index = tree.model()->index(tree.indexOfTopLevelItem(row->parent() ? row->parent() : row), 0);
    const QModelIndex target = row->parent() ? tree.model()->index(row->parent()->indexOfChild(row), 0, index) : index;
    static_cast<QAbstractItemView &>(tree).itemDelegate()->paint(&painter, option, target);
}

} // namespace

// The painter's side effects: the new marks go once the pointer has been over a row, and a
// pending click on a box in the hidden-actions mode turns that box over once.
class TestCataloguePainting : public QObject
{
    Q_OBJECT
private slots:
    void pointerOverARowClearsItsNewMark()
    {
        freshStart();
        writeInstalledPlugin("org.example.clock.kxPlugin",
                             manifest("Clock", "1.0",
                                      {action("org.example.clock.a", "A"), action("org.example.clock.b", "B")},
                                      "Clocks"));
        Catalogue catalogue;
        KXActionTreeWidget &tree = *catalogue.tree;
        QTreeWidgetItem *a = findRow(tree, "org.example.clock.a");
        paintRow(tree, a, false);
        QVERIFY(PluginMarks::isNew("org.example.clock.kxPlugin", "org.example.clock.a"));
        paintRow(tree, a, true);
        QVERIFY(!PluginMarks::isNew("org.example.clock.kxPlugin", "org.example.clock.a"));
        QVERIFY(PluginMarks::isNew("org.example.clock.kxPlugin", "org.example.clock.b"));
    }

    void marksColumnFollowsTheToggle()
    {
        freshStart();
        Catalogue catalogue;
        KXActionTreeWidget &tree = *catalogue.tree;
        QTreeWidgetItem *row = findRow(tree, "com.brenwick.kexora.page.next");
        paintRow(tree, row, false);
        QCOMPARE(catalogue.bar->toggle->markColumnWidth, 0);
        catalogue.bar->toggle->onToggled(true);
        paintRow(tree, row, false);
        QCOMPARE(catalogue.bar->toggle->markColumnWidth, 25);
    }

    void pendingClickTurnsTheBoxOverOnce_data()
    {
        QTest::addColumn<QPoint>("press");
        QTest::addColumn<int>("value");
        // The action row's box lies at (19, cy - 7), 16 by 16, with cy = 19 for a 40-pixel row.
        QTest::newRow("one pixel inside") << QPoint(20, 13) << 1;
        QTest::newRow("on the left edge") << QPoint(19, 15) << 0;
        QTest::newRow("on the top edge") << QPoint(25, 12) << 0;
        QTest::newRow("beside the box") << QPoint(60, 20) << 0;
    }
    void pendingClickTurnsTheBoxOverOnce()
    {
        QFETCH(QPoint, press);
        QFETCH(int, value);
        freshStart();
        Catalogue catalogue;
        KXActionTreeWidget &tree = *catalogue.tree;
        catalogue.bar->toggle->onToggled(true);
        QTreeWidgetItem *row = findRow(tree, "com.brenwick.kexora.page.next");
        const QString folder = row->data(0, KXActionTreeWidget::PluginFolderRole).toString();
        const QString name = row->data(0, KXActionTreeWidget::NameRole).toString();
        tree.clickedCategoryName = name;
        tree.pressPosition = press;
        paintRow(tree, row, false);
        QCOMPARE(tree.actionStateMap.value(folder).value(name), value);
        paintRow(tree, row, false);
        QCOMPARE(tree.actionStateMap.value(folder).value(name), value);
    }

    void categoryBoxTicksEveryActionOfItsPlugins()
    {
        freshStart();
        Catalogue catalogue;
        KXActionTreeWidget &tree = *catalogue.tree;
        tree.applyStoredActionState();
        catalogue.bar->toggle->onToggled(true);
        QTreeWidgetItem *next = findRow(tree, "com.brenwick.kexora.page.next");
        QTreeWidgetItem *category = next->parent();
        const QString categoryName = category->data(0, KXActionTreeWidget::NameRole).toString();
        tree.clickedCategoryName = categoryName;
        tree.pressPosition = QPoint(10, 20); // inside the category's box at (7, cy - 7)
        paintRow(tree, category, false, QRect(0, 0, 260, 50));
        QCOMPARE(tree.actionStateMap.value(categoryName).value(categoryName), 1);
        const QString folder = next->data(0, KXActionTreeWidget::PluginFolderRole).toString();
        QCOMPARE(tree.actionStateMap.value(folder).value(next->data(0, KXActionTreeWidget::NameRole).toString()), 1);
        // The box of an action of another category is left alone.
        QTreeWidgetItem *website = findRow(tree, "com.brenwick.kexora.system.website");
        QCOMPARE(tree.actionStateMap.value(website->data(0, KXActionTreeWidget::PluginFolderRole).toString())
                     .value(website->data(0, KXActionTreeWidget::NameRole).toString()),
                 0);
    }
};

KX_TEST(TestCataloguePainting)
#include "tst_cataloguepainting.moc"
