#pragma once

#include "import/import_job.h"
#include "import/outcome.h"
#include "import/page_cap.h"

#include <QString>
#include <QStringList>

#include <memory>

namespace importer {

// An import of picture files (PNG, JPEG, BMP, GIF, WebP, TIFF, SVG, PDF: one page per
// PDF page) into colouring pages in `folder`, one page at a time, in the files' order.
// Each page is named after its file with ".bmp" ("FILE page 07.bmp" for a PDF's
// pages); a name already taken there or in one of `otherPageFolders` (whose pages the
// new one would hide) gets " 2", " 3", … appended; nothing existing is ever
// overwritten. A file or a PDF page that fails does not stop the others.
//
// The program opens each file itself and hands it to import helpers
// (helper/helper_main.cpp), confined processes that decode it and send back the page's
// mask; this process alone writes pages (helper_import.h). Up to `helpers` of them work
// side by side (0: one for each core, at most four). A helper that falls silent or
// runs past its file's time (import_tuning.h) is ended, and its file fails as taking
// too long. Makes `folder` when it is missing; raises raster::Error with the system's
// reason when it cannot be made or written into, or when there is no helper.
// A file gives the pages of `pages` (by default its first 300); the outcome's leftOut
// names a file that has more.
std::unique_ptr<ImportJob> startImport(const QStringList& files, const QString& folder,
                                       const QStringList& otherPageFolders = {}, int helpers = 0,
                                       PageRange pages = {});

// The same import made to its end at once.
Outcome importFiles(const QStringList& files, const QString& folder, const QStringList& otherPageFolders = {});

} // namespace importer
