/*
 * Builds a temporary home, points the environment at it, then runs the registered classes one
 * after another under a single QApplication. The environment has to be set before that object
 * exists, since Qt takes its platform and folders from it. The exit status is non-zero when a
 * class fails or when none matches the name asked for.
 */
#include "kxtestenv.h"

#include <QApplication>
#include <QDir>
#include <QTemporaryDir>
#include <QTest>
#include <cstdio>
#include <cstring>

// Shared main of every test executable: isolates the user folders before Qt computes any path,
// then runs the registered test classes.
int main(int argc, char **argv)
{
    QTemporaryDir home(QDir::tempPath() + QStringLiteral("/kexora-test-XXXXXX"));
    if (!home.isValid()) {
        std::fprintf(stderr, "cannot create a temporary home\n");
        return 1;
    }
    const QByteArray root = home.path().toUtf8();
    qputenv("HOME", root);
    qputenv("XDG_DATA_HOME", root + "/.local/share");
    qputenv("XDG_CONFIG_HOME", root + "/.config");
    qputenv("XDG_CACHE_HOME", root + "/.cache");
    qputenv("XDG_RUNTIME_DIR", root + "/runtime");
    QDir().mkpath(home.path() + QStringLiteral("/runtime"));
    QFile::setPermissions(home.path() + QStringLiteral("/runtime"),
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    // Tests never reach the desktop keyring: the secrets store keeps its key in the test home.
    qputenv("KEXORA_SECRETS_KEYRING", "off");
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") && qEnvironmentVariableIsEmpty("DISPLAY"))
        qputenv("QT_QPA_PLATFORM", "offscreen");

    QString only;
    std::vector<char *> args;
    for (int i = 0; i < argc; ++i) {
        // The option and its value are kept from Qt; as the last argument, with no value after it,
        // it is passed on.
        if (std::strcmp(argv[i], "--kx-only") == 0 && i + 1 < argc) {
            only = QString::fromUtf8(argv[++i]);
            continue;
        }
        args.push_back(argv[i]);
    }
    // Counted before the closing null is added. QApplication keeps a reference to this count and
    // may remove its own options, so qExec() gets what is left.
    int qtArgc = int(args.size());
    args.push_back(nullptr);

    QApplication::setOrganizationName(QStringLiteral("Brenwick"));
    QApplication::setApplicationName(QStringLiteral("Kexora"));
    QApplication app(qtArgc, args.data());

    int status = 0;
    bool ran = false;
    for (const auto &entry : KXTest::registry()) {
        if (!only.isEmpty() && entry.file != only)
            continue;
        ran = true;
        QObject *test = entry.create();
        // Or-ing keeps an earlier failure: results 0, 2 and 0 give 2.
        status |= QTest::qExec(test, qtArgc, args.data());
        delete test;
    }
    if (!ran) {
        std::fprintf(stderr, "no test registered under '%s'\n", qPrintable(only));
        return 1;
    }
    return status;
}
