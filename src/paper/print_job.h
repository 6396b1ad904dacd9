#pragma once

class QImage;
class QPrinter;

namespace paper {

// Prints a picture on one sheet of a printer set up by the print dialog, laid out as
// the book lays out its pages. Raises raster::Error when the printer or the file
// printed to cannot be opened, or the print system refuses the job.
void printPicture(QPrinter& printer, const QImage& picture);

} // namespace paper
