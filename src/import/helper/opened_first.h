#pragma once

#include <QString>

namespace importer {

// Where the kernel has no Landlock, the helper's cell lets no file be opened at all
// (confinement.h). What decoding opens as it goes is opened here first, before the
// cell: every Qt image reader's plugin, and for pictures drawn with Qt's fonts (SVG
// text) the fonts that fontconfig finds for the usual families. Text in a font not
// opened here is drawn with one that was; a PDF's fonts are its own, and one it does
// not hold is left out of the page.
void openWhatDecodingNeeds(bool withFonts);

} // namespace importer
