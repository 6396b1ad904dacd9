// Renders the program icon as PNG files for the desktop's icon theme, pixel-doubled
// from the 32 x 32 original: render_icon OUTPUT_FOLDER
#include "assets/assets.h"

#include <QGuiApplication>
#include <QIcon>
#include <QPixmap>

int main(int argc, char** argv)
{
    QGuiApplication app(argc, argv);
    if (argc != 2)
        return 2;
    const QIcon icon = assets::programIcon();
    for (int size : {32, 64, 128}) {
        const QString path = QStringLiteral("%1/%2.png").arg(QString::fromLocal8Bit(argv[1])).arg(size);
        if (!icon.pixmap(size, size).save(path))
            return 1;
    }
    return 0;
}
