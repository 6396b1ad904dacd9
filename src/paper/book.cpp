#include "book.h"

#include "messages/messages.h"
#include "pages/page.h"
#include "folders/native_names.h"
#include "raster/error.h"
#include "raster/file_io.h"
#include "sheet.h"

#include <QFileInfo>
#include <QPainter>
#include <QPdfWriter>
#include <QSaveFile>

#include <cerrno>
#include <cstring>
#include <memory>

namespace paper {

namespace {

[[noreturn]] void fail(const QString& message)
{
    throw raster::Error(message.toStdString());
}

// The PDF writer stops writing after a write that falls short (a full disk, a size
// limit) without a word, and the file would be put in place cut off. This passes its
// writes on to the file and asks again for what a short write left: that write fails,
// and the file knows that it failed.
class WholeWrites : public QIODevice {
public:
    explicit WholeWrites(QIODevice& out) : out_(out) { open(QIODevice::WriteOnly | QIODevice::Unbuffered); }

protected:
    qint64 readData(char*, qint64) override { return -1; }
    qint64 writeData(const char* data, qint64 length) override
    {
        qint64 written = 0;
        while (written < length) {
            const qint64 step = out_.write(data + written, length - written);
            if (step <= 0)
                return written > 0 ? written : -1;
            written += step;
        }
        return written;
    }

private:
    QIODevice& out_;
};

std::unique_ptr<pages::Page> readPage(const QString& file)
{
    try {
        return pages::loadPage(native_names::toPath(file));
    } catch (const std::exception& e) {
        fail(msg::text(msg::kPageUnreadable).arg(file, QString::fromUtf8(e.what())));
    }
}

} // namespace

void writeBook(const QString& path, const QStringList& pageFiles, QPageSize::PageSizeId paper)
{
    if (pageFiles.isEmpty())
        fail(msg::text(msg::kNoPages));
    QSaveFile file(path); // flushed to the disk by commit()
    // Unbuffered, so that a write that fails fails at once: a buffered one would fail
    // only when the file is closed, where the save does not look.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        fail(msg::text(msg::kCannotWriteBook).arg(path, file.errorString()));
    WholeWrites output(file);
    QPdfWriter pdf(&output);
    pdf.setResolution(kBookDpi);
    pdf.setPageLayout(QPageLayout(QPageSize(paper), QPageLayout::Portrait, QMarginsF()));
    pdf.setTitle(QFileInfo(path).completeBaseName());
    pdf.setCreator(QStringLiteral("Pimbola"));
    QPainter painter;
    for (const QString& pageFile : pageFiles) {
        const std::unique_ptr<pages::Page> page = readPage(pageFile);
        if (!painter.isActive()) {
            if (!painter.begin(&pdf))
                fail(msg::text(msg::kCannotWriteBook).arg(path, file.errorString()));
        } else {
            pdf.newPage();
        }
        drawOnSheet(painter, page->image(), pdf.pageLayout(), pdf.resolution());
    }
    painter.end();
    if (!file.commit())
        fail(msg::text(msg::kCannotWriteBook).arg(path, file.errorString()));
    // Its new name lives in the folder: without this a power cut can leave none.
    if (!raster::syncFolderOf(native_names::toPath(QFileInfo(path).absoluteFilePath())))
        fail(msg::text(msg::kCannotWriteBook).arg(path, QString::fromLocal8Bit(std::strerror(errno))));
}

} // namespace paper
