#include "kxtestenv.h"

#include "kxlibrary/kxhidframing.h"

#include <QTest>

namespace {

// A vendor-defined interface: 64-byte input and output reports, no report ids.
const QByteArray plainDescriptor = QByteArray::fromHex("0600ff"
                                                       "0901"
                                                       "a101"
                                                       "1500"
                                                       "26ff00"
                                                       "7508"
                                                       "9540"
                                                       "0901"
                                                       "8102"
                                                       "9540"
                                                       "0901"
                                                       "9102"
                                                       "c0");

// Numbered reports: input 1 (32 bytes); output 2 of two 512-byte fields; output 3 (8 bytes)
// inside a push and pop, after which one more byte belongs to report 2 again.
const QByteArray numberedDescriptor = QByteArray::fromHex("0600ff"
                                                          "0901"
                                                          "a101"
                                                          "7508"
                                                          "8501"
                                                          "9520"
                                                          "0901"
                                                          "8102"
                                                          "8502"
                                                          "960002"
                                                          "0901"
                                                          "9102"
                                                          "0902"
                                                          "9102"
                                                          "a4"
                                                          "8503"
                                                          "7510"
                                                          "9504"
                                                          "0901"
                                                          "9102"
                                                          "b4"
                                                          "0903"
                                                          "9501"
                                                          "9102"
                                                          "c0");

QByteArray bytes(int count, char start = 1)
{
    QByteArray data(count, '\0');
    for (int i = 0; i < count; ++i)
        data[i] = char(start + i);
    return data;
}

} // namespace

class TestKXHidFraming : public QObject
{
    Q_OBJECT
private slots:
    void splitsIntoReports_data()
    {
        QTest::addColumn<int>("dataSize");
        QTest::addColumn<int>("reportLength");
        QTest::addColumn<int>("subtract");
        QTest::addColumn<int>("reports");
        QTest::addColumn<int>("lastDataBytes");
        QTest::newRow("exactly one report") << 64 << 64 << 0 << 1 << 64;
        QTest::newRow("one byte over") << 65 << 64 << 0 << 2 << 1;
        QTest::newRow("short record") << 10 << 64 << 0 << 1 << 10;
        QTest::newRow("two bytes kept free") << 124 << 64 << 2 << 2 << 62;
        QTest::newRow("two bytes kept free, one over") << 125 << 64 << 2 << 3 << 1;
        QTest::newRow("long packet in large reports") << 1024 << 1024 << 0 << 1 << 1024;
        QTest::newRow("long packet in small reports") << 1024 << 64 << 0 << 16 << 64;
    }
    void splitsIntoReports()
    {
        QFETCH(int, dataSize);
        QFETCH(int, reportLength);
        QFETCH(int, subtract);
        QFETCH(int, reports);
        QFETCH(int, lastDataBytes);
        const QByteArray data = bytes(dataSize);
        const QList<QByteArray> out = KXHidFraming::splitIntoReports(data, reportLength, subtract, 0x07);
        QCOMPARE(out.size(), reports);

        const int room = reportLength - subtract;
        QByteArray joined;
        for (int i = 0; i < out.size(); ++i) {
            const QByteArray &report = out.at(i);
            QCOMPARE(report.size(), 1 + reportLength);
            QCOMPARE(quint8(report.at(0)), quint8(0x07));
            const int carried = i + 1 == out.size() ? lastDataBytes : room;
            joined += report.mid(1, carried);
            // Whatever is not data is zero: the bytes kept free and the fill of the last report.
            QCOMPARE(report.mid(1 + carried), QByteArray(reportLength - carried, '\0'));
        }
        QCOMPARE(joined, data);
    }

    void reportIdZeroLeadsEveryReport()
    {
        const QList<QByteArray> out = KXHidFraming::splitIntoReports(bytes(100, 'a'), 64, 0, 0);
        QCOMPARE(out.size(), 2);
        QCOMPARE(out.at(0).at(0), '\0');
        QCOMPARE(out.at(0).at(1), 'a');
        QCOMPARE(out.at(1).at(0), '\0');
        QCOMPARE(out.at(1).at(1), char('a' + 64));
    }

    void nothingToSendGivesNoReports_data()
    {
        QTest::addColumn<int>("dataSize");
        QTest::addColumn<int>("reportLength");
        QTest::addColumn<int>("subtract");
        QTest::newRow("empty record") << 0 << 64 << 0;
        QTest::newRow("no report size") << 10 << 0 << 0;
        QTest::newRow("all room kept free") << 10 << 2 << 2;
    }
    void nothingToSendGivesNoReports()
    {
        QFETCH(int, dataSize);
        QFETCH(int, reportLength);
        QFETCH(int, subtract);
        QVERIFY(KXHidFraming::splitIntoReports(bytes(dataSize), reportLength, subtract, 1).isEmpty());
    }

    void readsOutputReportLength_data()
    {
        QTest::addColumn<QByteArray>("descriptor");
        QTest::addColumn<int>("reportId");
        QTest::addColumn<int>("length");
        QTest::newRow("unnumbered") << plainDescriptor << 0 << 64;
        QTest::newRow("unnumbered, id asked") << plainDescriptor << 2 << -1;
        QTest::newRow("fields of one report, before and after pop") << numberedDescriptor << 2 << 1025;
        QTest::newRow("inside push and pop") << numberedDescriptor << 3 << 8;
        QTest::newRow("input-only id") << numberedDescriptor << 1 << -1;
        QTest::newRow("numbered, id 0 asked") << numberedDescriptor << 0 << -1;
        QTest::newRow("cut short") << plainDescriptor.left(plainDescriptor.size() - 4) << 0 << -1;
        QTest::newRow("empty") << QByteArray() << 0 << -1;
    }
    void readsOutputReportLength()
    {
        QFETCH(QByteArray, descriptor);
        QFETCH(int, reportId);
        QFETCH(int, length);
        QCOMPARE(KXHidFraming::outputReportLength(descriptor, quint8(reportId)), length);
    }
};

KX_TEST(TestKXHidFraming)
#include "tst_kxhidframing.moc"
