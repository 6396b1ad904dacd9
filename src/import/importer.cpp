#include "importer.h"

#include "colourart/page_mask.h"
#include "lineart/line_art.h"
#include "messages.h"
#include "new_pages_folder.h"
#include "picture_files.h"
#include "raster/bmp_codec.h"
#include "raster/error.h"

#include <QFileInfo>

#include <atomic>

namespace importer {

namespace {

// Longer names are cut: a file name has at most 255 bytes.
constexpr qsizetype kMaxBaseBytes = 200;

// The page's name without ".bmp": the file's, never hidden, never empty, and short
// enough for the file system with a number and ".bmp" after it.
QString baseNameOf(const QString& path)
{
    QString name = QFileInfo(path).completeBaseName();
    while (name.startsWith(u'.'))
        name.remove(0, 1);
    while (name.toUtf8().size() > kMaxBaseBytes)
        name.chop(name.size() >= 2 && name.back().isLowSurrogate() ? 2 : 1);
    return name.trimmed().isEmpty() ? QStringLiteral("page") : name;
}

QString pageName(const QString& path, int index, int count)
{
    const QString base = baseNameOf(path);
    if (count == 1)
        return base;
    const int digits = int(QString::number(count).size());
    return QStringLiteral("%1 page %2").arg(base, QStringLiteral("%1").arg(index + 1, digits, 10, QChar(u'0')));
}

class FilesImport final : public ImportJob {
public:
    FilesImport(const QStringList& files, const QString& folder, const QStringList& otherPageFolders)
        : files_(files), folder_(folder, otherPageFolders)
    {
        for (const QString& file : files)
            pageCount_ += PictureFile::countPages(file);
    }

    int pageCount() const noexcept override { return pageCount_; }

    void cancel() noexcept override { cancelled_ = true; }

    bool makeNextPage(Outcome& outcome) noexcept override
    {
        if (cancelled_)
            return false;
        if (!file_ && nextFile_ == files_.size())
            return false;
        try {
            if (!file_)
                openNextFile();
            const int index = page_++;
            const int count = file_->pageCount();
            const std::unique_ptr<PictureFile> closing = page_ == count ? std::move(file_) : nullptr; // after its last page
            PictureFile& file = closing ? *closing : *file_;
            const QImage picture = file.page(index, lineart::workingSize(1, 1).width); // the measuring size
            if (cancelled_)
                return false;
            const std::vector<std::uint8_t> bytes = raster::encodeBmp(colouringPage(picture));
            NewPagesFolder::PendingPage pending = folder_.write(bytes);
            if (cancelled_)
                return false; // the page in progress leaves nothing
            outcome.written << folder_.publish(std::move(pending), pageName(path_, index, count));
        } catch (const std::exception& e) {
            outcome.failures << msg::text(msg::kFileFailed).arg(path_, QString::fromUtf8(e.what()));
        } catch (...) {
            outcome.failures << msg::text(msg::kFileFailed).arg(path_, QStringLiteral("Unknown error."));
        }
        return true;
    }

private:
    void openNextFile()
    {
        path_ = files_[nextFile_++];
        page_ = 0;
        file_ = PictureFile::open(path_, cancelled_);
    }

    QStringList files_;
    NewPagesFolder folder_;
    int pageCount_ = 0;
    std::atomic<bool> cancelled_ = false;
    qsizetype nextFile_ = 0;
    std::unique_ptr<PictureFile> file_; // the file being made into pages
    QString path_;                      // its path
    int page_ = 0;                      // its next page
};

} // namespace

raster::Bitmap colouringPage(const QImage& picture)
{
    // RGB32 (what JPEG and most scans decode to) already is ARGB32 with opaque alpha:
    // no copy of the whole picture.
    const QImage argb = picture.format() == QImage::Format_RGB32 ? picture : picture.convertToFormat(QImage::Format_ARGB32);
    return lineart::toPage(colourart::pageMask(reinterpret_cast<const std::uint32_t*>(argb.constBits()), argb.width(),
                                               argb.height(), std::size_t(argb.bytesPerLine() / 4)));
}

std::unique_ptr<ImportJob> startImport(const QStringList& files, const QString& folder, const QStringList& otherPageFolders)
{
    return std::make_unique<FilesImport>(files, folder, otherPageFolders);
}

Outcome importFiles(const QStringList& files, const QString& folder, const QStringList& otherPageFolders)
{
    Outcome outcome;
    const std::unique_ptr<ImportJob> job = startImport(files, folder, otherPageFolders);
    while (job->makeNextPage(outcome)) {
    }
    return outcome;
}

} // namespace importer
