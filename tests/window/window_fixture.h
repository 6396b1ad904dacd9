#pragma once

#include "controls/bit_button.h"
#include "controls/picture_control.h"
#include "help/help_window.h"
#include "main/main_window.h"
#include "raster/bitmap.h"
#include "support/bytes.h"

#include <QRegion>
#include <QStringList>
#include <QTest>
#include <QTimer>

#include <initializer_list>
#include <memory>

// Readable failure output for Qt strings.
inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }
inline void PrintTo(const QStringList& l, std::ostream* os) { *os << '[' << l.join(QStringLiteral(", ")).toStdString() << ']'; }
inline void PrintTo(const QRegion& r, std::ostream* os)
{
    for (const QRect& rect : r)
        *os << '(' << rect.x() << ',' << rect.y() << ' ' << rect.width() << 'x' << rect.height() << ')';
}

namespace window_testing {

// A program folder of our own: Images/, Voices/, Save/ and readme.txt.
class ProgramFolder {
public:
    ProgramFolder();
    QString path() const; // ends in "/"
    std::filesystem::path operator/(const std::string& relative) const { return dir_ / relative; }

    // A white 24-bit page with a black frame and a black cross through its middle,
    // which divides it into four closed areas.
    void addPage(const std::string& name, int width = 40, int height = 30);
    // Such a page under each name.
    void addPages(std::initializer_list<const char*> names)
    {
        for (const char* name : names)
            addPage(name);
    }
    void addBytes(const std::string& relative, const testing_support::Bytes& bytes);

private:
    testing_support::TempDir dir_;
};

raster::Bitmap framedPage(int width, int height);

// A soft-edged ring on grey paper, 500 × 400, saved as `name` in `dir`: its middle is
// one closed area.
QString ringPicture(const testing_support::TempDir& dir, const std::string& name);

// The main window as start-up makes it, shown, with its about window.
struct Program {
    explicit Program(const ProgramFolder& folder);
    explicit Program(const ProgramFolders& folders);
    std::unique_ptr<TfmMain> main;
    TfmHelp& help() const { return main->help(); }
};

// Clicks as a user does: the cursor moves there first, since handlers read it.
void clickAt(QWidget* widget, QPoint local, Qt::MouseButton button = Qt::LeftButton);
void doubleClickAt(QWidget* widget, QPoint local);

// Texts of the message boxes that appear while an action runs; each is closed with
// its default button as soon as it shows.
QStringList messagesDuring(const std::function<void()>& action);

// Clicks the save button and answers the dialog when it shows: types a name and
// confirms it, or cancels when the name is empty. Returns the folder the dialog showed.
// With completionOpen, waits for the name box's completion list before confirming and
// tells whether it opened. whileOpen runs once the dialog shows, before it is answered.
QString saveWith(TfmMain& w, const QString& typed, QString* proposed = nullptr, bool* completionOpen = nullptr,
                 const std::function<void()>& whileOpen = {});

// The colour a page view shows at a view pixel, from the page picture it holds.
raster::TColor pagePixel(TfmMain& w, int x, int y);

} // namespace window_testing
