// GoogleTest main for widget tests: the application with its default error handler,
// on Qt's offscreen platform with a screen larger than the main window.
#include "app/application.h"
#include "import/helper_location.h"
#include "support/built_files.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>
#include <unistd.h>

int main(int argc, char** argv)
{
    // One file a process: tests run in parallel, and a shared one could be read half-written.
    const QString config = QDir::temp().filePath(QStringLiteral("pimbola-offscreen-%1.json").arg(getpid()));
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        QFile file(config);
        if (file.open(QIODevice::WriteOnly))
            file.write(R"({"windowFrameMargins":false,"screens":[{"name":"s","x":0,"y":0,"width":1280,"height":1024,)"
                       R"("logicalDpi":96,"logicalBaseDpi":96,"dpr":1}]})");
        qputenv("QT_QPA_PLATFORM", ("offscreen:configfile=" + config).toUtf8());
    }
    Application app(argc, argv);
    importer::setHelperFolder(testing_support::builtHelperFolder(PIMBOLA_IMPORT_HELPER_DIR)); // the build folder's, as the program's
    ::testing::InitGoogleTest(&argc, argv);
    const int status = RUN_ALL_TESTS();
    QFile::remove(config);
    return status;
}
