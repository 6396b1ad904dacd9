#include "print_job.h"

#include "messages/messages.h"
#include "raster/error.h"
#include "sheet.h"

#include <QPainter>
#include <QPrinter>

#include <dlfcn.h>

namespace paper {

namespace {

// CUPS's statuses up to this one are successes (IPP_STATUS_OK_CONFLICTING).
constexpr int kLastSuccess = 0x0002;

// Qt hands the job to CUPS as the painter ends and drops CUPS's answer. The CUPS
// library it printed through is loaded by then and keeps the last answer of this
// thread; asked here without linking it, so that the program starts without it.
QString refusalOfLastJob()
{
    void* cups = dlopen("libcups.so.2", RTLD_NOW | RTLD_NOLOAD);
    if (!cups)
        return {};
    QString refusal;
    const auto lastError = reinterpret_cast<int (*)()>(dlsym(cups, "cupsLastError"));
    const auto lastErrorString = reinterpret_cast<const char* (*)()>(dlsym(cups, "cupsLastErrorString"));
    if (lastError && lastErrorString && lastError() > kLastSuccess)
        refusal = QString::fromUtf8(lastErrorString());
    dlclose(cups);
    return refusal;
}

} // namespace

void printPicture(QPrinter& printer, const QImage& picture)
{
    const bool toFile = !printer.outputFileName().isEmpty();
    QPainter painter;
    if (!painter.begin(&printer)) {
        throw raster::Error((toFile ? msg::text(msg::kCannotPrintToFile).arg(printer.outputFileName())
                                    : msg::text(msg::kPrinterUnreachable).arg(printer.printerName()))
                                .toStdString());
    }
    drawOnSheet(painter, picture, printer.pageLayout(), printer.resolution());
    painter.end();
    if (!toFile) {
        if (const QString refusal = refusalOfLastJob(); !refusal.isEmpty())
            throw raster::Error(msg::text(msg::kPrintingRefused).arg(refusal).toStdString());
    }
}

} // namespace paper
