#include "profile/fileinformation.h"

#include "common/utilities_json.h"

#include <QFileInfo>

namespace {

// A folder dropped from a file manager may end in a separator; its facts are those of the
// folder itself (the path members keep the text as given).
QString withoutTrailingSeparators(const QString &path)
{
    QString trimmed = path;
    while (trimmed.size() > 1 && trimmed.endsWith(QLatin1Char('/')))
        trimmed.chop(1);
    return trimmed;
}

bool isApplicationEntry(const QFileInfo &info)
{
    return info.isFile() && info.suffix() == QLatin1String("desktop");
}

} // namespace

FileInformation::FileInformation(const QString &name, const QString &fileName, const QString &filePath,
                                 const QString &sourcePath, const QString &targetPath, const QString &folderPath,
                                 const QPixmap &icon)
    : name(name)
    , fileName(fileName)
    , filePath(filePath)
    , sourcePath(sourcePath)
    , targetPath(targetPath)
    , folderPath(folderPath)
    , icon(icon)
{
}

FileInformation FileInformation::getFileInformation(const QString &path)
{
    const QFileInfo info(withoutTrailingSeparators(path));

    FileInformation record;
    record.name = info.baseName();
    record.fileName = info.fileName();
    record.filePath = path;
    record.sourcePath = path;
    record.targetPath = path;
    record.folderPath = info.path();

    // An application entry counts as a program whatever its mode bits: it is opened through its
    // real file, as a program is.
    if (info.isExecutable() || info.isShortcut() || info.isSymLink() || isApplicationEntry(info)) {
        const QString canonical = info.canonicalFilePath();
        if (!canonical.isEmpty() && QFileInfo::exists(canonical))
            record.targetPath = canonical;
        record.fileName = QFileInfo(withoutTrailingSeparators(record.targetPath)).fileName();
        record.icon = Utilities::getApplicationIcon(record.targetPath);
    } else {
        record.icon = Utilities::getApplicationIcon(path);
    }

    if (isApplicationEntry(QFileInfo(record.targetPath))) {
        const QString applicationName = Utilities::getApplicationFileName(record.targetPath);
        record.name = applicationName;
        record.fileName = applicationName;
    }
    return record;
}
