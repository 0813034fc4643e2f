/*
 * Builds a plain-text report about the computer, the HID devices and the access rights to them,
 * and appends it to a file named by the time. writeReport sets the order and sends every line
 * through a short-lived writer that opens the file, appends, ends the line and closes it, so the
 * lines written so far survive if a later step hangs or crashes. The header, dash and record lines
 * share one table of column widths. accessLines matches the devices to hidraw nodes and udev rules
 * by their USB ids. Write errors are not reported line by line; the file's existence is checked at
 * the end.
 */
#include "update/inspectionreport.h"

#include "common/languageutilities.h"
#include "common/utilities_json.h"
#include "common/utilities_safewrite.h"
#include "common/utilities_system.h"
#include "kxlibrary/kxudevmonitor.h"

#include <QDebug>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QMutexLocker>
#include <QRegularExpression>
#include <QSet>
#include <QStandardPaths>
#include <QSysInfo>

#include <algorithm>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

// If the folder or the file cannot be had, m_file stays closed. Writing and destruction then do
// nothing, so a caller learns of the failure only by looking for the file.
InspectionReportWriter::InspectionReportWriter(const QString &path)
    : m_file(path)
{
    Utilities::makeFoldersSafely(QFileInfo(path).path());
    // Opened through the checked road, like every writer into the application data.
    const int fd = Utilities::openFileSafely(path, O_WRONLY | O_APPEND | O_CREAT,
                                             QFileDevice::ReadOwner | QFileDevice::WriteOwner, nullptr);
    if (fd >= 0 && m_file.open(fd, QIODevice::Append | QIODevice::Text, QFileDevice::AutoCloseHandle))
        m_stream.setDevice(&m_file);
    else if (fd >= 0)
        ::close(fd);
}

InspectionReportWriter::~InspectionReportWriter()
{
    if (!m_file.isOpen())
        return;
    // A writer that received no value adds no blank line, while one given an empty string does,
    // because any write to an open file sets the flag. The stream is flushed before the file
    // closes, or the newline would still sit in its buffer.
    if (m_written)
        m_stream << '\n';
    m_stream.flush();
    m_file.close();
}

InspectionReportWriter &InspectionReportWriter::operator<<(const QString &text)
{
    // The lock covers one value, not a whole chain: two threads sharing a writer cannot split a
    // value but can mix theirs within the line. The other overloads forward here without locking,
    // as QMutex is not recursive and a second lock would hang.
    QMutexLocker locker(&m_lock);
    if (m_file.isOpen()) {
        m_stream << text;
        m_stream.flush();
        m_written = true;
    }
    return *this;
}

InspectionReportWriter &InspectionReportWriter::operator<<(const char *text)
{
    return *this << QString::fromUtf8(text);
}

InspectionReportWriter &InspectionReportWriter::operator<<(qint64 number)
{
    return *this << QString::number(number);
}

namespace InspectionReport {

namespace {

const int widths[] = {5, 8, 8, 20, 10, 8, 30, 10, 15};

// The report is read in a fixed-width font, where the wide letters of the CJK scripts take two
// columns: a column is padded by what it shows, so a translated heading stays over its column.
int shownWidth(const QString &text)
{
    int width = 0;
    // Counts UTF-16 units: "序号" gives 4 and "VID" gives 3. A character outside the basic plane is
    // a surrogate pair, whose halves fall in none of the wide ranges, so it counts 1 + 1 = 2.
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        const bool wide = (u >= 0x1100 && u <= 0x115F) || (u >= 0x2E80 && u <= 0xA4CF) || (u >= 0xAC00 && u <= 0xD7A3)
                          || (u >= 0xF900 && u <= 0xFAFF) || (u >= 0xFE30 && u <= 0xFE4F)
                          || (u >= 0xFF00 && u <= 0xFF60) || (u >= 0xFFE0 && u <= 0xFFE6);
        width += wide ? 2 : 1;
    }
    return width;
}

// Pads on the left, so fields are right-aligned: "序号" shows 4 columns and gets one space in the
// column of 5. A field wider than its column is neither padded nor cut and pushes the rest of its
// line to the right.
QString joined(const QStringList &fields)
{
    QStringList padded;
    for (int i = 0; i < fields.size(); ++i)
        padded << QString(std::max(0, widths[i] - shownWidth(fields.at(i))), QLatin1Char(' ')) + fields.at(i);
    return padded.join(QLatin1Char('|'));
}

// A missing key, a value that is not a number and a number that is not a whole int all give 0, so
// a record is still printed with its columns in place.
int number(const QJsonObject &device, const char *key)
{
    const QJsonValue value = device.value(QLatin1String(key));
    return value.isDouble() ? value.toInt(0) : 0;
}

// Two spaces, "0x" and four digits fill the 8 columns of VID and PID exactly: 4660 gives "
// 0x1234".
QString hexId(int id)
{
    return QStringLiteral("  0x%1").arg(id, 4, 16, QLatin1Char('0'));
}

// Serves as the key by which accessLines matches devices to hidraw nodes. Both sides must be
// formatted here, since the strings are compared as they are.
QString usbId(int vid, int pid)
{
    return QStringLiteral("%1:%2").arg(vid, 4, 16, QLatin1Char('0')).arg(pid, 4, 16, QLatin1Char('0'));
}

// Writes a mode the way ls does. The mask 0400 is the owner's read bit and moves right one bit per
// letter, down to 0001: a character device with mode 0660 gives "crw-rw----". Set-id and sticky
// bits are not shown.
QString modeText(mode_t mode)
{
    QString text = S_ISCHR(mode) ? QStringLiteral("c") : QStringLiteral("-");
    const char *letters = "rwxrwxrwx";
    for (int bit = 0; bit < 9; ++bit)
        text += (mode & (0400 >> bit)) ? QLatin1Char(letters[bit]) : QLatin1Char('-');
    return text;
}

} // namespace

// The help window's openFolder builds the same InspectionReport folder on its own, so a change of
// place has to be made in both.
QString reportPath(const QDateTime &written)
{
    return QDir::toNativeSeparators(QStandardPaths::writableLocation(QStandardPaths::AppDataLocation)
                                    + QStringLiteral("/InspectionReport/InspectionReport-%1.txt")
                                          .arg(written.toString(QStringLiteral("yyyy-MM-dd-hh-mm-ss"))));
}

QString headerLine()
{
    // The USB ids keep their names in every language.
    LanguageUtilities *language = LanguageUtilities::instance();
    return joined(
        {language->getTranslation(QStringLiteral("InspectionReportColumnIndex"), QStringLiteral("序号")),
         QStringLiteral("VID"), QStringLiteral("PID"),
         language->getTranslation(QStringLiteral("InspectionReportColumnSerialNumber"), QStringLiteral("序列号")),
         language->getTranslation(QStringLiteral("InspectionReportColumnUsagePage"), QStringLiteral("用途页")),
         language->getTranslation(QStringLiteral("InspectionReportColumnUsage"), QStringLiteral("用途")),
         language->getTranslation(QStringLiteral("InspectionReportColumnProduct"), QStringLiteral("产品")),
         language->getTranslation(QStringLiteral("InspectionReportColumnInterface"), QStringLiteral("接口")),
         language->getTranslation(QStringLiteral("InspectionReportColumnManufacturer"), QStringLiteral("制造商"))});
}

// Each field is already as wide as its column, so joined adds only the separators.
QString dashLine()
{
    QStringList fields;
    for (int width : widths)
        fields << QString(width, QLatin1Char('-'));
    return joined(fields);
}

// The cuts at 20, 30 and 15 equal the widths of their columns, which keeps a long ASCII string
// from shifting the line. The numbers are not cut.
QString recordLine(int index, const QJsonObject &device)
{
    return joined({QString::number(index), hexId(number(device, "VID")), hexId(number(device, "PID")),
                   device.value(QLatin1String("SerialNumber")).toString().left(20),
                   QString::number(number(device, "UsagePage")), QString::number(number(device, "Usage")),
                   device.value(QLatin1String("ProductString")).toString().left(30),
                   QString::number(number(device, "InterfaceNumber")),
                   device.value(QLatin1String("ManufacturerString")).toString().left(15)});
}

QStringList accessLines(const QList<QJsonObject> &devices, const Roots &roots)
{
    // Every line is in the interface's language; what it quotes (paths, ids, the udev rule to
    // copy) is not.
    LanguageUtilities *language = LanguageUtilities::instance();
    QStringList lines{
        language->getTranslation(QStringLiteral("InspectionReportLinuxAccess"), QStringLiteral("Linux 访问权限："))};
    QList<QPair<int, int>> ids;
    for (const QJsonObject &device : devices) {
        const QPair<int, int> id{number(device, "VID"), number(device, "PID")};
        // A device with several HID interfaces can appear once for each. Four entries with the
        // same VID and PID give one block of lines below, and the blocks keep the order in which
        // the ids were first seen.
        if (!ids.contains(id))
            ids << id;
    }
    if (ids.isEmpty())
        lines << language->getTranslation(QStringLiteral("InspectionReportNoInterface"),
                                          QStringLiteral("未发现 HID 接口：请检查数据线，并确认 lsusb 能列出该键盘。"));

    // hidraw node -> "vvvv:pppp" of its device.
    QHash<QString, QString> nodes;
    // Keyed by node name, not by id, because one id can own several nodes. QHash has no fixed
    // order, so the node lines of a block may come in any order.
    for (const KXHidrawNode &node : kxReadHidrawNodes(roots.sysClassHidraw))
        nodes.insert(node.node, usbId(node.identity.vendorId, node.identity.productId));

    for (const auto &id : ids) {
        const QString text = usbId(id.first, id.second);
        lines << language->getTranslation(QStringLiteral("InspectionReportUsbId"), QStringLiteral("USB ID %1："))
                     .arg(text);
        bool anyNode = false;
        for (auto it = nodes.cbegin(); it != nodes.cend(); ++it) {
            if (it.value() != text)
                continue;
            // Set before the file is looked at: a node listed in sysfs but absent from the device
            // folder gets its own line and must not also count as no node at all.
            anyNode = true;
            const QString path = QDir(roots.dev).filePath(it.key());
            struct stat info
            {};
            if (::stat(QFile::encodeName(path).constData(), &info) != 0) {
                lines << QStringLiteral("  ")
                             + language
                                   ->getTranslation(QStringLiteral("InspectionReportNodeMissing"),
                                                    QStringLiteral("%1：不存在"))
                                   .arg(path);
                continue;
            }
            // The kernel is asked instead of working it out from the mode, because an access list,
            // such as the one uaccess sets, can grant what owner, group and mode letters do not
            // show. Both reading and writing must be allowed.
            const bool usable = ::access(QFile::encodeName(path).constData(), R_OK | W_OK) == 0;
            const QString facts =
                usable ? language->getTranslation(QStringLiteral("InspectionReportNodeUsable"),
                                                  QStringLiteral("%1：%2 uid %3 gid %4，当前用户可读写：是"))
                       : language->getTranslation(QStringLiteral("InspectionReportNodeNotUsable"),
                                                  QStringLiteral("%1：%2 uid %3 gid %4，当前用户可读写：否"));
            // All four values go into a single arg call, so a percent sign inside the path cannot
            // be mistaken for a later marker.
            lines << QStringLiteral("  ")
                         + facts.arg(path, modeText(info.st_mode), QString::number(info.st_uid),
                                     QString::number(info.st_gid));
        }
        if (!anyNode)
            lines << QStringLiteral("  ")
                         + language->getTranslation(QStringLiteral("InspectionReportNoNode"),
                                                    QStringLiteral("没有属于此 ID 的 hidraw 节点"));

        const QString vendor = QStringLiteral("%1").arg(id.first, 4, 16, QLatin1Char('0'));
        // Finds forms such as ATTRS{idVendor}=="04ab" and ignores case, as a rule may spell the
        // digits 04AB. It searches the text of the file and does not evaluate the rule. The vendor
        // is hex digits only, so it needs no escaping.
        const QRegularExpression namesVendor(QStringLiteral("idVendor\\}?\\s*==\\s*\"%1\"").arg(vendor),
                                             QRegularExpression::CaseInsensitiveOption);
        QStringList rules;
        // A folder that does not exist simply lists no files. Where /lib links to /usr/lib, the
        // same rule file is found, and listed, under both paths.
        for (const QString &folder : roots.udevRuleFolders) {
            const QDir dir(folder);
            for (const QString &name : dir.entryList({QStringLiteral("*.rules")}, QDir::Files, QDir::Name)) {
                QFile rule(dir.filePath(name));
                // A rule file that cannot be opened is passed over as if it did not name the
                // vendor.
                if (rule.open(QIODevice::ReadOnly) && namesVendor.match(QString::fromUtf8(rule.readAll())).hasMatch())
                    rules << dir.filePath(name);
            }
        }
        if (rules.isEmpty()) {
            const QString rule =
                QStringLiteral("SUBSYSTEM==\"hidraw\", ATTRS{idVendor}==\"%1\", TAG+=\"uaccess\"").arg(vendor);
            lines << QStringLiteral("  ")
                         + language
                               ->getTranslation(QStringLiteral("InspectionReportNoRule"),
                                                QStringLiteral("没有指定厂商 %1 的 udev 规则；在 /etc/udev/rules.d 中"
                                                               "加入 %2 这样的规则，即可让已登录的用户访问"))
                               .arg(vendor, rule);
        } else {
            lines << QStringLiteral("  ")
                         + language
                               ->getTranslation(QStringLiteral("InspectionReportRules"),
                                                QStringLiteral("指定厂商 %1 的 udev 规则：%2"))
                               .arg(vendor, rules.join(QStringLiteral(", ")));
        }
    }
    return lines;
}

Written writeReport(const Enumerator &enumerate, const Roots &roots, const QDateTime &written)
{
    // Worked out once, so all lines go to one file even when the clock moves on while the report
    // is written.
    const QString path = reportPath(written);
    // The temporary writer dies at the end of the statement, which adds the newline and closes the
    // file before the next line begins.
    auto line = [&path](const QString &text) { InspectionReportWriter(path) << text; };
    line(Utilities::getSysInfo());
    line(QSysInfo::kernelVersion());
    line(QStringLiteral(" "));
    line(Utilities::getMotherboardInfo());
    line(QStringLiteral(" "));
    line(Utilities::getChipInfo());
    line(QStringLiteral(" "));
    QElapsedTimer timer;
    timer.start();
    LanguageUtilities *language = LanguageUtilities::instance();
    // Written before the devices are listed, so a report that stops here shows which step did not
    // return. The timer is already running, so the elapsed time also includes writing this line
    // and the count.
    line(language->getTranslation(QStringLiteral("InspectionReportConnecting"), QStringLiteral("正在连接设备...")));
    // An empty function gives an empty list; calling it would throw std::bad_function_call.
    const QList<QJsonObject> devices = enumerate ? enumerate() : QList<QJsonObject>();
    line(language->getTranslation(QStringLiteral("InspectionReportDeviceCount"), QStringLiteral("设备数量：%1"))
             .arg(devices.size()));
    line(language->getTranslation(QStringLiteral("InspectionReportElapsed"), QStringLiteral("耗时：%1 毫秒"))
             .arg(timer.elapsed()));
    line(QStringLiteral(" "));
    line(headerLine());
    line(dashLine());
    for (int i = 0; i < devices.size(); ++i)
        line(recordLine(i, devices.at(i)));
    line(QStringLiteral(" "));
    for (const QString &access : accessLines(devices, roots))
        line(access);
    // The writers keep their failures to themselves, so success is judged by the file being there.
    // It does not prove that every line went in.
    const bool ok = QFileInfo(path).isFile();
    if (!ok)
        qWarning().noquote() << "The connection report could not be written to" << path;
    return {path, ok};
}

QString outcomeText(const Written &report)
{
    LanguageUtilities *language = LanguageUtilities::instance();
    return report.ok ? language
                           ->getTranslation(QStringLiteral("ConnectionReportWritten"),
                                            QStringLiteral("连接检测报告已写入：\n%1"))
                           .arg(report.path)
                     : language
                           ->getTranslation(QStringLiteral("ConnectionReportNotWritten"),
                                            QStringLiteral("无法写入连接检测报告：\n%1"))
                           .arg(report.path);
}

} // namespace InspectionReport
