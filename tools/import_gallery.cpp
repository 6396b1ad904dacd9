// Writes the pictures that picture import is judged on into a folder, one file a
// picture, named by kind: black-and-white drawings (thin and thick lines, black fills,
// silhouettes, a near-white tint, light grey shading) clean, as scans and in pencil,
// colour pictures flat and shaded, and photos. The
// same files every run, to import with two builds and lay side by side.
// Usage: import_gallery FOLDER
#include "support/colour_scenes.h"
#include "support/ink_drawings.h"
#include "support/line_drawing.h"
#include "support/photographed_sheets.h"
#include "support/photo_scenes.h"

#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QRegularExpression>

#include <cstdio>

namespace {

// A file name from a description: lower case, words joined by dashes.
QString slug(const QString& text)
{
    QString out;
    for (const QChar c : text.toLower())
        out += c.isLetterOrNumber() ? c : QChar(u'-');
    while (out.contains(QStringLiteral("--")))
        out.replace(QStringLiteral("--"), QStringLiteral("-"));
    return out.remove(QRegularExpression(QStringLiteral("^-|-$")));
}

bool save(const QDir& dir, const QString& name, const QImage& image, const char* format, int quality = -1)
{
    const QString path = dir.filePath(name);
    if (image.save(path, format, quality))
        return true;
    std::fprintf(stderr, "import_gallery: cannot write %s\n", qPrintable(path));
    return false;
}

} // namespace

int main(int argc, char** argv)
{
    QGuiApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: import_gallery FOLDER\n");
        return 2;
    }
    QDir dir(QString::fromLocal8Bit(argv[1]));
    if (!dir.mkpath(QStringLiteral("."))) {
        std::fprintf(stderr, "import_gallery: cannot make %s\n", argv[1]);
        return 1;
    }
    using namespace testing_support;
    bool ok = true;
    for (const InkDrawing& drawing : inkDrawings())
        for (const Rendering rendering : {Rendering::AntiAliased, Rendering::Scan}) {
            const bool scan = rendering == Rendering::Scan;
            const QString name = QStringLiteral("bw-%1%2.%3").arg(slug(drawing.name), scan ? QStringLiteral("-scan") : QString(),
                                                                  scan ? QStringLiteral("jpg") : QStringLiteral("png"));
            ok &= save(dir, name, inkPicture(drawing, rendering).image, scan ? "JPEG" : "PNG", 100);
        }
    for (const InkDrawing& drawing : pencilDrawings())
        ok &= save(dir, QStringLiteral("bw-%1-pencil.jpg").arg(slug(drawing.name)), inkPicture(drawing, Rendering::Pencil).image, "JPEG", 100);
    const QColor tinted(235, 225, 200);
    const struct {
        const char* name;
        Spoiling how;
    } lineDrawings[] = {
        {"bw-thin-lines.png", {.width = 1000, .lineWidth = 4}},
        {"bw-hair-lines.png", {.width = 2400, .lineWidth = 0.5}},
        {"bw-thin-lines-scan.jpg",
         {.width = 1600, .lineWidth = 3, .paper = tinted, .shadow = 0.6, .noise = 14, .jpegQuality = 60, .dust = 300}},
        {"bw-gaps-scaled-noise.jpg", {.width = 1400, .lineWidth = 3, .gapWidth = 7, .scaledWidth = 900, .noise = 8, .jpegQuality = 50}},
        {"colour-lines-filled.jpg", {.width = 1000, .lineWidth = 4, .colours = true, .jpegQuality = 80}},
    };
    for (const auto& d : lineDrawings)
        ok &= save(dir, QString::fromLatin1(d.name), spoiltPicture(d.how), QByteArray(d.name).endsWith("jpg") ? "JPEG" : "PNG", 100);
    for (const ColourScene& scene : colourScenes()) {
        const QString kind = scene.photo ? QStringLiteral("photo-") : QStringLiteral("colour-");
        ok &= save(dir, kind + slug(scene.name) + QStringLiteral(".png"), colourPicture(scene, 1200), "PNG");
        if (!scene.transparent)
            ok &= save(dir, kind + slug(scene.name) + QStringLiteral("-small.jpg"), colourPicture(scene, 500), "JPEG", 50);
    }
    // The drawings photographed with a phone: the paper filling the frame, and the
    // sheet lying on a wooden table (now and then light oak), turned a little, now and
    // then beside a mug.
    for (std::size_t i = 0; i < inkDrawings().size(); ++i) {
        const InkDrawing& drawing = inkDrawings()[i];
        const QString name = QStringLiteral("bw-%1-photographed").arg(slug(drawing.name));
        ok &= save(dir, name + QStringLiteral(".jpg"), photographedDrawing(drawing, {.onTable = false}).image, "JPEG", 95);
        Photographing onTable{.turn = i % 2 ? -3.0 : 5.0, .slant = 0.02 + 0.01 * double(i % 3), .mug = i % 2 == 0};
        if (i % 3 == 2)
            onTable.wood = QColor(215, 175, 125); // light oak
        ok &= save(dir, name + QStringLiteral("-on-a-table.jpg"), photographedDrawing(drawing, onTable).image, "JPEG", 95);
    }
    for (const PhotoScene& scene : photoScenes()) {
        const cv::Mat& bgr = scene.bgr;
        const QImage photo(bgr.data, bgr.cols, bgr.rows, int(bgr.step), QImage::Format_BGR888);
        ok &= save(dir, QStringLiteral("photo-") + slug(QString::fromStdString(scene.name)) + QStringLiteral(".jpg"), photo, "JPEG", 90);
    }
    return ok ? 0 : 1;
}
