// GoogleTest main for tests that draw text or read fonts: Qt wants its application.
#include <QGuiApplication>
#include <gtest/gtest.h>

#ifdef PIMBOLA_IMPORT_HELPER_DIR
#include "import/helper_location.h"
#include "support/built_files.h"
#endif

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
#ifdef PIMBOLA_IMPORT_HELPER_DIR
    importer::setHelperFolder(testing_support::builtHelperFolder(PIMBOLA_IMPORT_HELPER_DIR)); // the build folder's, as the program's
#endif
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
