/*
 * Checks how readme bytes become text and how the about window is laid out, loads its text,
 * reports failures and closes. Showing the window blocks the caller in a nested event loop until
 * the window closes, so the test cannot reach it by plain calls after the click. The helpers
 * showAbout and stillOpenAfter therefore start a timer first, and its tick reads or drives the
 * window and then closes it. The window tests prepare a folder on disk, open a program or main
 * window over it, and compare texts, positions and collected messages.
 */
#include "controls/file_name_label.h"
#include "help/help_layout.h"
#include "help/readme_text.h"
#include "support/fifo.h"
#include "window_fixture.h"

#include <QApplication>
#include <QLabel>
#include <QTextEdit>
#include <gtest/gtest.h>

using namespace window_testing;

namespace {

TEST(ReadmeText, DecodesUtf8OrWindows1251AndEveryLineBreak)
{
    struct Case { QByteArray bytes; QString text; };
    // The fourth case begins 0xCF 0xF0. The second byte cannot continue a UTF-8 sequence, so the
    // whole input has to be read as Windows-1251. Two CR LF pairs must give two breaks, not four,
    // and the explicit length 3 keeps the zero byte at which a plain literal would end.
    const Case cases[] = {
        {"a\r\nb\rc\nd", "a\nb\nc\nd"},
        {"\r\n\r\n", "\n\n"},
        {"\xd0\x9f\xd1\x80\xd0\xb8\xd0\xb2\xd0\xb5\xd1\x82", QString::fromUtf8("Привет")},
        {"\xcf\xf0\xe8\xe2\xe5\xf2 \xb8\xea\xe0", QString::fromUtf8("Привет ёка")},
        {"\xef\xbb\xbfhi", QChar(0xFEFF) + QStringLiteral("hi")}, // the mark stays a character
        {QByteArray("a\0b", 3), QString::fromUtf8("a\0b", 3)},
    };
    for (const Case& c : cases)
        EXPECT_EQ(readmeText(c.bytes), c.text) << c.bytes.toHex().toStdString();
}

// Shows the about window as the help button does; closes it once it is up.
QStringList showAbout(Program& program, QString* memoText = nullptr, QPoint* place = nullptr)
{
    QTimer closer;
    QObject::connect(&closer, &QTimer::timeout, [&] {
        // While a message box is the active modal widget the tick does nothing, and a later tick
        // closes the about window once it is on top. Text and position are copied before the
        // close.
        if (QApplication::activeModalWidget() == &program.help()) {
            if (memoText)
                *memoText = program.help().Memo1->toPlainText();
            if (place)
                *place = program.help().pos();
            program.help().btnExitClick(program.help().btnExit);
        }
    });
    // The timer repeats every 10 ms and stops when it goes out of scope, after the click handler
    // has returned.
    closer.start(10);
    return messagesDuring([&] { program.main->btnHelpClick(program.main->btnHelp); });
}

TEST(AboutWindow, LayoutAndLabels)
{
    ProgramFolder folder;
    Program program(folder);
    TfmHelp& h = program.help();
    EXPECT_EQ(h.windowTitle(), QString::fromUtf8("О программе"));
    EXPECT_EQ(h.size(), QSize(741, 518));
    EXPECT_EQ(h.Memo1->geometry(), QRect(8, 8, 529, 504));
    EXPECT_TRUE(h.Memo1->isReadOnly());
    EXPECT_EQ(h.btnExit->geometry(), QRect(664, 471, 68, 41));
    EXPECT_EQ(h.Label1->text(), "Pimbola");
    EXPECT_EQ(h.Label2->text(), QString::fromUtf8("раскраска"));
    EXPECT_EQ(h.Label3->text(), QString::fromUtf8("Версия 1.0"));
    for (const help_layout::Label& row : help_layout::kLabels) {
        auto* label = h.findChild<QLabel*>(row.name);
        // A missing label must end the test here, because the next checks dereference the pointer.
        ASSERT_TRUE(label) << row.name;
        EXPECT_EQ(label->pos(), QPoint(row.left, row.top)) << row.name;
        EXPECT_EQ(label->font().pixelSize(), row.pixelSize) << row.name;
        EXPECT_EQ(label->font().family(), QStringLiteral("Times New Roman")) << "the main window's family";
        EXPECT_FALSE(label->text().isEmpty());
    }
    EXPECT_FALSE(h.isVisible());
}

TEST(AboutWindow, ReadsTheTextAtEveryShowingAndKeepsItWhenTheFileGoes)
{
    ProgramFolder folder;
    folder.addBytes("readme.txt", {'o', 'n', 'e', '\r', '\n', 't', 'w', 'o'});
    Program program(folder);
    QString text;
    QPoint place;
    EXPECT_TRUE(showAbout(program, &text, &place).isEmpty());
    EXPECT_EQ(text, "one\ntwo");
    // The first showing has a fixed place. The second one below must come up where move put the
    // window, so showing it again may not reposition it.
    EXPECT_EQ(place, QPoint(223, 208));
    EXPECT_FALSE(program.help().isVisible());

    folder.addBytes("readme.txt", {'t', 'h', 'r', 'e', 'e'});
    program.help().move(300, 250); // the user moved it
    showAbout(program, &text, &place);
    EXPECT_EQ(text, "three");
    EXPECT_EQ(place, QPoint(300, 250));

    std::filesystem::remove(folder / "readme.txt");
    const QStringList messages = showAbout(program, &text);
    const QString path = program.main->folders().readmeFile();
    EXPECT_EQ(messages, QStringList{"window_tests|Cannot open file \"" + path + "\". No such file or directory.|3"});
    // A failed read leaves the text of the last good one, here from the second showing.
    EXPECT_EQ(text, "three");

    {
        // Opening a FIFO for reading normally blocks until a writer appears, which would freeze
        // the window. The program has to refuse it with an error at once.
        testing_support::FifoGuard fifo(folder / "readme.txt");
        EXPECT_EQ(showAbout(program, &text),
                  QStringList{"window_tests|Cannot open file \"" + path + "\". Invalid argument.|3"});
        EXPECT_FALSE(fifo.hadToRelease()) << "the about window waited for a writer";
        EXPECT_EQ(text, "three");
    }
    std::filesystem::remove(folder / "readme.txt");

    // An empty file is a successful read, so it clears the text, unlike the failures above that
    // keep it.
    folder.addBytes("readme.txt", {});
    showAbout(program, &text);
    EXPECT_EQ(text, "");
}

TEST(AboutWindow, ATextBeyondItsCapacityIsReportedAndBinaryBytesShowAsText)
{
    ProgramFolder folder;
    folder.addBytes("readme.txt", {'k', 'e', 'p', 't'});
    Program program(folder);
    QString text;
    showAbout(program, &text);
    ASSERT_EQ(text, "kept");

    // One byte more than the box takes: a sparse file, so the test stays cheap.
    std::filesystem::resize_file(folder / "readme.txt", std::uintmax_t(help_layout::kMemoCapacityBytes) + 1);
    EXPECT_EQ(showAbout(program, &text), QStringList{"window_tests|Text exceeds memo capacity.|3"});
    EXPECT_EQ(text, "kept");

    testing_support::Bytes binary;
    // Gives a fixed byte pattern: i = 0 yields 0, and i = 1 yields 7919 >> 3 = 989, cut to 221.
    // The largest product, 4095 * 7919, still fits an int.
    for (int i = 0; i < 4096; ++i)
        binary.push_back(std::uint8_t((i * 7919) >> 3));
    folder.addBytes("readme.txt", binary);
    EXPECT_TRUE(showAbout(program, &text).isEmpty());
    // A lower bound is used because a CR LF pair in the bytes merges into one character.
    EXPECT_GT(text.size(), 3000) << "shown as text, whatever it says";
}

// Runs an action while the about window is up, then closes it if it is still open.
// Returns whether the action left it open.
bool stillOpenAfter(TfmMain& w, const std::function<void(TfmHelp&)>& action)
{
    bool open = false, acted = false;
    QTimer probe;
    QObject::connect(&probe, &QTimer::timeout, [&] {
        if (acted || !w.help().isVisible())
            return;
        // Set before the action, since processEvents below can let the timer fire again inside
        // this tick and the action must run once.
        acted = true;
        action(w.help());
        // Delivers what the action left queued, so that the visibility read next reflects its
        // outcome.
        QApplication::processEvents();
        open = w.help().isVisible();
        // Without this an action that leaves the window open, such as Escape, would keep
        // btnHelpClick from returning.
        w.help().close();
    });
    probe.start(10);
    w.btnHelpClick(w.btnHelp);
    EXPECT_TRUE(acted) << "the about window never showed";
    return open;
}

TEST(AboutWindow, IsModalOverTheMainWindow)
{
    ProgramFolder folder;
    folder.addPage("a.bmp");
    folder.addPage("b.bmp");
    Program program(folder);
    TfmMain& w = *program.main;
    // Clicks through the window system, as a user's come, so that modality applies.
    const auto clickNext = [&] {
        QTest::mouseClick(w.windowHandle(), Qt::LeftButton, {}, w.btnNext->geometry().center());
    };
    stillOpenAfter(w, [&](TfmHelp&) { clickNext(); });
    EXPECT_EQ(w.lFileName->text(), QStringLiteral("a.bmp")) << "the page turned under the about window";
    // The control for the check above: the same click does turn the page now, so it was the modal
    // window that held it back and not a missed position.
    clickNext();
    EXPECT_EQ(w.lFileName->text(), QStringLiteral("b.bmp")) << "the same click turns it once the window is closed";
}

TEST(AboutWindow, ClosesByItsExitButtonAndItsTitleBarButNotByEscape)
{
    struct Case { const char* name; std::function<void(TfmHelp&)> action; bool staysOpen; };
    // All cases share one program, so the window must also open again after each way of closing
    // it.
    const Case cases[] = {
        {"Escape", [](TfmHelp& h) { QTest::keyClick(h.windowHandle(), Qt::Key_Escape); }, true},
        {"the Exit button", [](TfmHelp& h) { QTest::mouseClick(h.btnExit, Qt::LeftButton); }, false},
        {"the title bar's close button", [](TfmHelp& h) { h.windowHandle()->close(); }, false},
    };
    ProgramFolder folder;
    Program program(folder);
    for (const Case& c : cases)
        EXPECT_EQ(stillOpenAfter(*program.main, c.action), c.staysOpen) << c.name;
}

TEST(AboutWindow, EachMainWindowShowsItsOwn)
{
    ProgramFolder folder;
    for (int i = 0; i < 2; ++i) { // the second main window after the first is gone
        TfmMain w(folder.path());
        w.showCentred();
        // The action is empty; the real check is inside the helper, which fails if this main
        // window's about window did not show.
        stillOpenAfter(w, [](TfmHelp&) {});
    }
}

} // namespace
